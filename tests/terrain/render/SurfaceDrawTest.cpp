// The terrain renderer, through its emit trace: the footprint, the sector
// and strip order, quad or triangles, clip rejection and clipped drawing,
// the objects of a cell, the footprint limit, and the floor's repetition.
#include "terrain/surface/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "terrain/render/SurfaceDrawTrace.h"
#include "terrain/render/SurfaceObjects.h"
#include "terrain/render/SurfaceRenderState.h"
#include "terrain/render/SurfaceShadow.h"
#include "terrain/surface/ObjectCellBuckets.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/SurfaceFixtures.h"

namespace {

namespace d = fixturegen::demosurface;
using Emit = SurfaceDrawTrace::Emit;

// Everything the renderer reports, in order.
struct Event {
    enum Type { Frame, Cell, Object } type;
    int32_t pos = 0;
    int32_t kind = 0;
    Emit how = Emit::Rejected;
    int32_t clipAnd = 0, clipOr = 0;
    int result = 0;
    const ModelNode* node = nullptr;
    float distance2 = 0.0f;
    int32_t sector = 0, w = 0, h = 0, firstX = 0, firstY = 0;
    bool operator==(const Event& o) const
    {
        return type == o.type && pos == o.pos && kind == o.kind && how == o.how && clipAnd == o.clipAnd &&
               clipOr == o.clipOr && result == o.result && node == o.node && sector == o.sector && w == o.w &&
               h == o.h;
    }
};

class Recorder final : public SurfaceDrawTrace {
public:
    std::vector<Event> events;
    void Frame(int32_t firstX, int32_t firstY, int32_t w, int32_t h, int32_t sector, int drawn) override
    {
        Event e{Event::Frame};
        e.firstX = firstX;
        e.firstY = firstY;
        e.w = w;
        e.h = h;
        e.sector = sector;
        e.result = drawn;
        events.push_back(e);
    }
    void Cell(int32_t pos, int32_t kind, Emit how, int32_t clipAnd, int32_t clipOr, int result) override
    {
        Event e{Event::Cell};
        e.pos = pos;
        e.kind = kind;
        e.how = how;
        e.clipAnd = clipAnd;
        e.clipOr = clipOr;
        e.result = result;
        events.push_back(e);
    }
    void Object(int32_t pos, const ModelNode* node, float distance2) override
    {
        Event e{Event::Object};
        e.pos = pos;
        e.node = node;
        e.distance2 = distance2;
        events.push_back(e);
    }
    const Event& FrameEvent() const { return events.front(); }
    std::vector<Event> Of(Event::Type type) const
    {
        std::vector<Event> out;
        std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const Event& e) { return e.type == type; });
        return out;
    }
};

// Objects placed by hand: a model node per object, alive, in the cell of
// its position.
class HandObjects final : public SurfaceObjects {
public:
    explicit HandObjects(const Vector& cellSize) : cellSize_(cellSize) {}
    ModelNode* Add(Object_3D& model, const Vector& position, SurfaceShadow* shadow = nullptr)
    {
        nodes_.push_back(std::make_unique<ModelNode>());
        ModelNode* node = nodes_.back().get();
        node->SetModel(model.Clone());
        node->SetMotion(&position, nullptr, 0.0f);
        node->UpdateTransform(0);
        shadows_.push_back(shadow);
        return node;
    }
    int32_t Count() const override { return static_cast<int32_t>(nodes_.size()); }
    SurfaceObject At(int32_t i) const override
    {
        SurfaceObject o;
        ModelNode* node = nodes_[static_cast<size_t>(i)].get();
        o.object = reinterpret_cast<WorldObject*>(node); // passed through only
        o.node = node;
        o.cell = SOB_TerrainReference(TruncateToInt(std::floor(node->position.x / cellSize_.x)),
                                      TruncateToInt(std::floor(node->position.y / cellSize_.y)));
        o.shadow = shadows_[static_cast<size_t>(i)];
        o.state = 1;
        return o;
    }
    Vector CellSize() const override { return cellSize_; }

private:
    Vector cellSize_;
    std::vector<std::unique_ptr<ModelNode>> nodes_;
    std::vector<SurfaceShadow*> shadows_;
};

class SurfaceDraw : public terraintest::SurfaceTest {
protected:
    static constexpr int kWidth = 640, kHeight = 480;

    void SetUp() override
    {
        SurfaceTest::SetUp();
        view_.SetAttachment(new SpanMask(kWidth, kHeight));
        camera.SetViewAngle(70.0f * 3.14159265f / 180.0f);
        camera.nearPlane = 16.0f;
        SetFar(9000.0f);
        camera.depthCue.SetBrightness(1.0f);
        VECT& vect = RenderContext();
        vect.lightingOn = 1;
        vect.frontToBack = 1;
        SetRasterTextureMode(1);
        vect.lightScale = 2097152.0f;
        vect.ambientBrightness = 0.3f;
        Shading(2);
        Write(fixturegen::SurfaceDataSet());
        Write(fixturegen::SurfaceObjectDataSet());
        surface = std::make_unique<Surface>();
        surface->ParseDescription(TextString(fixturegen::kSurfaceDescription), d::HeightStep, 0);
        surface->SetDrawTrace(&trace);
    }
    void TearDown() override
    {
        surface.reset();
        RenderContext().rasterView.SetCamera(nullptr);
        SurfaceTest::TearDown();
    }

    void SetFar(float far)
    {
        camera.farPlane = far;
        camera.depthCue.SetRange(200.0f, far, 2.0f);
        RenderContext().cueingBackPlane = far;
        RenderContext().cueingBackPlaneReciprocal = 1.0f / far;
    }
    static void Shading(int32_t mode)
    {
        RenderContext().shadingMode = mode;
        SetRasterShadingMode(mode);
    }
    void Look(const Vector& eye, float heading, float pitch)
    {
        camera.position = eye;
        camera.heading.Set(heading);
        camera.pitch.Set(pitch);
        camera.roll.Set(0.0f);
        camera.UpdateView();
    }
    // The eye over the plain west of the ridge.
    static Vector Eye() { return Vector(140.5f * d::CellSize, 100.5f * d::CellSize, 20.0f * d::HeightStep + 800.0f); }
    void Draw(const SurfaceObjects& objects)
    {
        trace.events.clear();
        view_.Attachment()->ResetRows();
        RenderContext().rasterView.SetCamera(&camera);
        surface->Draw(objects, camera);
    }
    void Draw()
    {
        HandObjects none(surface->Scale());
        Draw(none);
    }
    Object_3D& Crate()
    {
        return *dynamic_cast<Object_3D*>(RenderContext().models->Get(TextString("sfcrate.mod")));
    }
    uint64_t Hash() const
    {
        uint64_t h = 0xCBF29CE484222325ull;
        for (int32_t i = 0; i < 2 * kWidth * kHeight; ++i) {
            h ^= pixels_.Pixels()[i];
            h *= 0x100000001B3ull;
        }
        return h;
    }
    // The cells (lowest corners) of the cell events, each once, in order.
    std::vector<int32_t> CellOrder() const
    {
        std::vector<int32_t> order;
        for (const Event& e : trace.Of(Event::Cell))
            if (order.empty() || order.back() != e.pos)
                order.push_back(e.pos);
        return order;
    }
    int32_t W() const { return surface->RenderState().w; }
    int32_t H() const { return surface->RenderState().h; }

    PixelBuffer pixels_{2 * kWidth, kHeight};
    Canvas view_{&pixels_, 0, 0, kWidth, kHeight};
    PerspectiveCamera camera{&view_, kWidth, kHeight};
    std::unique_ptr<Surface> surface;
    Recorder trace;
};

// Looking north in fight's main view (front to back): sector 8, rows from
// the southernmost up, in each row the cells from east to west, each cell
// as triangles A and B; a cell's objects nearest first, before its row.
TEST_F(SurfaceDraw, HeadingZeroGivesSectorEightRowsFromTheSouthCellsEastToWest)
{
    Look(Eye(), 0.0f, -0.3f);
    HandObjects objects(surface->Scale());
    // Three crates in cell (141, 103), pulled toward the eye by 0.49 cells
    // they stay in it; added farthest first.
    const float z = 20.0f * d::HeightStep;
    ModelNode* far = objects.Add(Crate(), Vector(141.8f * d::CellSize, 103.9f * d::CellSize, z));
    ModelNode* middle = objects.Add(Crate(), Vector(141.5f * d::CellSize, 103.75f * d::CellSize, z));
    ModelNode* near = objects.Add(Crate(), Vector(141.2f * d::CellSize, 103.6f * d::CellSize, z));
    Draw(objects);

    ASSERT_EQ(trace.FrameEvent().type, Event::Frame);
    EXPECT_EQ(trace.FrameEvent().sector, 8);
    EXPECT_EQ(trace.FrameEvent().result, 1);
    const int32_t w = W(), h = H();
    std::vector<int32_t> expected;
    for (int32_t r = 0; r <= h - 2; ++r)
        for (int32_t c = w - 2; c >= 0; --c)
            expected.push_back(r * w + c);
    EXPECT_EQ(CellOrder(), expected);
    const std::vector<Event> cells = trace.Of(Event::Cell);
    ASSERT_EQ(cells.size(), 2 * expected.size());
    for (size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(cells[i].kind, static_cast<int32_t>(i % 2)) << "A then B";

    const std::vector<Event> drawn = trace.Of(Event::Object);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].node, near);
    EXPECT_EQ(drawn[1].node, middle);
    EXPECT_EQ(drawn[2].node, far);
    const SurfaceFootprint& fp = surface->RenderState().footprint;
    const int32_t pos = (103 - fp.firstY) * w + (141 - fp.firstX);
    for (const Event& e : drawn)
        EXPECT_EQ(e.pos, pos);
    // The objects come right after the cells of the row before theirs.
    const auto first = std::find_if(trace.events.begin(), trace.events.end(),
                                    [](const Event& e) { return e.type == Event::Object; });
    ASSERT_NE(first, trace.events.begin());
    EXPECT_EQ((first - 1)->pos, (103 - fp.firstY - 1) * w + 0);
    EXPECT_EQ((first + 3)->pos, (103 - fp.firstY) * w + w - 2);

    // Drawing back to front, the farthest first.
    RenderContext().frontToBack = 0;
    SetRasterTextureMode(0);
    Draw(objects);
    const std::vector<Event> back = trace.Of(Event::Object);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].node, far);
    EXPECT_EQ(back[2].node, near);
    EXPECT_EQ(trace.FrameEvent().sector, 0);
}

TEST_F(SurfaceDraw, HeadingsGiveTheirSectors)
{
    struct Case {
        float heading;
        int32_t frontToBack;
        int32_t sector;
    };
    const Case cases[] = {
        {-0.1f, 0, 15}, {-0.1f, 1, 7}, {0.0f, 0, 0}, {0.4f, 0, 1}, {0.4f, 1, 9}, {3.0f, 0, 7}, {-3.0f, 0, 8},
        // Just below 2 pi the product rounds to 16: sector 0, not a frame
        // without strips.
        {-1e-7f, 0, 0}, {-1e-7f, 1, 8},
    };
    ASSERT_EQ(TruncateToInt((-1e-7f + 6.2831853f) * 2.546479f), 16);
    for (const Case& c : cases) {
        RenderContext().frontToBack = c.frontToBack;
        Look(Eye(), c.heading, -0.3f);
        Draw();
        EXPECT_EQ(trace.FrameEvent().sector, c.sector) << c.heading << " " << c.frontToBack;
        EXPECT_FALSE(trace.Of(Event::Cell).empty()) << c.heading;
    }
}

// A planar cell (fold 0) is one quad in sectors 0-3 and 12-15 and
// triangles A, B in 4-11; a folded one is B then A or A then B; fold bytes
// other than 0 and 1 follow the orders' rules: nothing in the quad orders,
// both triangles in the others unless the byte is 3.
TEST_F(SurfaceDraw, QuadOrTrianglesBySectorAndFold)
{
    RenderContext().frontToBack = 0;
    // Two cells of the plain near the eye get fold bytes 2 and 3; one gets 1.
    Texture_3D& fold = surface->Maps()->Fold();
    SurfaceMaps::At(fold, 139, 101) = 2;
    SurfaceMaps::At(fold, 141, 101) = 3;
    SurfaceMaps::At(fold, 140, 99) = 1;
    for (int32_t sector = 0; sector < 16; ++sector) {
        Look(Eye(), (static_cast<float>(sector) + 0.5f) / 2.546479f, -0.6f);
        Draw();
        ASSERT_EQ(trace.FrameEvent().sector, sector);
        const bool quads = sector < 4 || sector >= 12;
        const SurfaceRenderState& rs = surface->RenderState();
        const int32_t w = rs.w;
        auto posOf = [&](int32_t x, int32_t y) { return (y - rs.footprint.firstY) * w + x - rs.footprint.firstX; };
        std::vector<std::vector<int32_t>> kinds(static_cast<size_t>(rs.vertexCount));
        for (const Event& e : trace.Of(Event::Cell))
            kinds[static_cast<size_t>(e.pos)].push_back(e.kind);
        for (int32_t r = 0; r < rs.h - 1; ++r) {
            for (int32_t c = 0; c < w - 1; ++c) {
                const int32_t pos = r * w + c;
                const uint8_t f = rs.fold[static_cast<size_t>(pos)];
                std::vector<int32_t> want;
                if (quads)
                    want = f == 0 ? std::vector<int32_t>{2} : f == 1 ? std::vector<int32_t>{1, 0} : std::vector<int32_t>{};
                else
                    want = f == 3 ? std::vector<int32_t>{} : std::vector<int32_t>{0, 1};
                ASSERT_EQ(kinds[static_cast<size_t>(pos)], want) << "sector " << sector << " fold " << int(f);
            }
        }
        EXPECT_EQ(rs.fold[static_cast<size_t>(posOf(139, 101))], 2);
        EXPECT_EQ(kinds[static_cast<size_t>(posOf(141, 101))], std::vector<int32_t>{});
        EXPECT_EQ(kinds[static_cast<size_t>(posOf(140, 99))],
                  quads ? std::vector<int32_t>({1, 0}) : std::vector<int32_t>({0, 1}));
        EXPECT_EQ(kinds[static_cast<size_t>(posOf(140, 100))],
                  quads ? std::vector<int32_t>({2}) : std::vector<int32_t>({0, 1}));
    }
}

// A polygon with every corner left of the screen is rejected before it is
// prepared; one with a corner beyond the far plane is drawn clipped.
TEST_F(SurfaceDraw, ClipRejectionAndClippedDrawing)
{
    SetFar(4000.0f);
    Look(Eye(), 0.7f, -0.3f);
    Draw();
    const std::vector<Event> cells = trace.Of(Event::Cell);
    int leftRejected = 0, farClipped = 0, farDrawn = 0;
    for (const Event& e : cells) {
        if (e.clipAnd != 0) {
            EXPECT_EQ(e.how, Emit::Rejected);
            EXPECT_EQ(e.result, 0);
        }
        if (e.clipAnd & Camera::kClipLeft)
            ++leftRejected;
        if (e.clipAnd == 0 && (e.clipOr & Camera::kClipFar)) {
            EXPECT_EQ(e.how, Emit::Clipped);
            ++farClipped;
            farDrawn += e.result != 0 ? 1 : 0;
        }
        if (e.clipOr == 0) {
            EXPECT_TRUE(e.how == Emit::Unclipped || e.how == Emit::BackFacing);
        }
    }
    EXPECT_GT(leftRejected, 0);
    EXPECT_GT(farClipped, 0);
    EXPECT_GT(farDrawn, 0);

    // The frame leaves the camera's ranges and the engine's vertex buffer
    // as they were.
    EXPECT_EQ(camera.farPlane, 4000.0f);
    float front = 0, back = 0, power = 0;
    camera.depthCue.GetRange(front, back, power);
    EXPECT_EQ(back, 4000.0f);
    EXPECT_EQ(RenderContext().cueingBackPlane, 4000.0f);
    EXPECT_EQ(RenderContext().currentVertexBuffer, &RenderContext().vertexBuffer);
}

// Looking straight down onto cells 1 unit wide and 2000 long, the far plane
// chosen so that the footprint is W x H = 512 x 4 = 2048 vertices, or
// 683 x 3 = 2049: the first is drawn (every visible cell crosses the top and
// bottom of the screen and is clipped, its new vertices after the 2048
// footprint vertices), the second not at all.
class SurfaceDrawLimit : public SurfaceDraw {
protected:
    // The far plane whose footprint is `columns` vertices wide.
    float FarFor(int64_t columns)
    {
        float lo = 20.0f, hi = 100000.0f;
        for (int i = 0; i < 200; ++i) {
            const float mid = 0.5f * (lo + hi);
            camera.farPlane = mid;
            const int64_t w = surface->ComputeFootprint(camera).w;
            if (w == columns)
                return mid;
            (w < columns ? lo : hi) = mid;
        }
        return 0.0f;
    }
};

TEST_F(SurfaceDrawLimit, TwoThousandFortyEightVerticesDrawTwoThousandFortyNineNothing)
{
    surface->SetScale(Vector(1.0f, 2000.0f, 1.0f));
    Shading(1);
    // The eye on a cell boundary or in the middle of a cell: the footprint
    // has an even or an odd number of columns, 4 or 3 rows.
    struct Case {
        float x, y;
        int64_t columns;
        int64_t rows;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 512, 4}, Case{0.5f, 1000.0f, 683, 3}}) {
        Look(Vector(c.x, c.y, 400.0f), 0.0f, -1.5707964f);
        const float far = FarFor(c.columns);
        ASSERT_GT(far, 0.0f);
        SetFar(far);
        const SurfaceFootprint fp = surface->ComputeFootprint(camera);
        ASSERT_EQ(fp.w, c.columns);
        ASSERT_EQ(fp.h, c.rows);
        HandObjects objects(surface->Scale());
        SurfaceShadow shadow(4, -3.0f, 5.0f);
        objects.Add(Crate(), Vector(c.x + 0.25f, c.y + 1.0f, 255.0f), &shadow);
        Draw(objects);
        const bool drawn = fp.Vertices() <= 2048;
        EXPECT_EQ(trace.FrameEvent().result, drawn ? 1 : 0) << fp.Vertices();
        EXPECT_EQ(trace.Of(Event::Object).size(), drawn ? 1u : 0u);
        EXPECT_EQ(shadow.BoundSurface(), drawn ? surface.get() : nullptr);
        const std::vector<Event> cells = trace.Of(Event::Cell);
        if (!drawn) {
            EXPECT_TRUE(cells.empty());
            continue;
        }
        int clippedDrawn = 0;
        for (const Event& e : cells)
            clippedDrawn += e.how == Emit::Clipped && e.result != 0 ? 1 : 0;
        EXPECT_GT(clippedDrawn, 100);
    }
}

// A camera far beyond the map's cell range, or at a position that is not a
// number, draws nothing (its footprint does not convert).
TEST_F(SurfaceDraw, AnEyeBeyondTheCellRangeDrawsNothing)
{
    for (const Vector& eye : {Vector(1e13f, 0.0f, 1000.0f), Vector(std::nanf(""), 0.0f, 1000.0f)}) {
        Look(eye, 0.3f, -0.3f);
        Draw();
        EXPECT_EQ(trace.FrameEvent().result, 0);
        EXPECT_EQ(trace.events.size(), 1u);
    }
}

// Objects bucketed in the footprint's last column or row are never drawn:
// no strip visits those cells.
TEST_F(SurfaceDraw, ObjectsInTheLastColumnOrRowAreNotDrawn)
{
    Look(Eye(), 0.3f, -0.3f);
    Draw();
    const SurfaceFootprint fp = surface->RenderState().footprint;
    HandObjects objects(surface->Scale());
    const float z = 20.0f * d::HeightStep;
    // Far toward the edges of their cells, so that the pull toward the eye
    // keeps them there.
    objects.Add(Crate(), Vector((static_cast<float>(fp.lastX) + 0.95f) * d::CellSize, 101.5f * d::CellSize, z));
    objects.Add(Crate(), Vector(140.5f * d::CellSize, (static_cast<float>(fp.lastY) + 0.95f) * d::CellSize, z));
    ModelNode* inside = objects.Add(Crate(), Vector(140.5f * d::CellSize, 103.5f * d::CellSize, z));
    Draw(objects);
    EXPECT_EQ(surface->Buckets().Count(), 3);
    const std::vector<Event> drawn = trace.Of(Event::Object);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].node, inside);
}

// The floor repeats every 256 cells: the same picture and the same polygons
// from an eye 256 cells further east, or north.
TEST_F(SurfaceDraw, TheFloorRepeatsEvery256Cells)
{
    surface->SetScale(Vector(4.0f, 4.0f, 1.0f));
    SetFar(150.0f);
    struct Case {
        Vector shift;
        float pitch;
    };
    for (const Case& c : {Case{Vector(1024.0f, 0.0f, 0.0f), -0.3f}, Case{Vector(0.0f, 1024.0f, 0.0f), 0.0f}}) {
        const Vector eye(100.5f * 4.0f, 90.25f * 4.0f, 300.0f);
        Look(eye, 0.0f, c.pitch);
        Draw();
        const std::vector<Event> first = trace.events;
        const uint64_t hash = Hash();
        ASSERT_GT(trace.Of(Event::Cell).size(), 100u);
        Look(eye + c.shift, 0.0f, c.pitch);
        Draw();
        EXPECT_EQ(trace.FrameEvent().firstX - first.front().firstX, c.shift.x > 0 ? 256 : 0);
        EXPECT_EQ(trace.FrameEvent().firstY - first.front().firstY, c.shift.y > 0 ? 256 : 0);
        EXPECT_TRUE(trace.events == first);
        EXPECT_EQ(Hash(), hash);
    }
}

// Every vertex light lies within 2048..2095104; at master brightness 0 (the
// start of the opening fade) every one is 2048.
TEST_F(SurfaceDraw, VertexLightsStayWithinTheirBounds)
{
    for (float scale : {2097152.0f, 0.0f}) {
        RenderContext().lightScale = scale;
        for (float heading : {0.2f, 2.0f, 4.0f}) {
            Look(Eye(), heading, -0.5f);
            Draw();
            const SurfaceRenderState& rs = surface->RenderState();
            ASSERT_GT(rs.vertexCount, 0);
            int32_t low = INT32_MAX, high = INT32_MIN;
            for (int32_t i = 0; i < rs.vertexCount; ++i) {
                low = std::min(low, surface->Vertices().lights[i]);
                high = std::max(high, surface->Vertices().lights[i]);
            }
            EXPECT_GE(low, 2048);
            EXPECT_LE(high, 2095104);
            if (scale == 0.0f)
                EXPECT_EQ(high, 2048);
            else
                EXPECT_GT(high, 2048);
        }
    }
}

// The shadows of the frame's objects are on the normals while the lights
// are computed and off them afterwards, every normal back bit for bit.
TEST_F(SurfaceDraw, ShadowsDarkenTheirCornersForTheFrameOnly)
{
    Look(Eye(), 0.0f, -0.5f);
    Draw();
    const SurfaceRenderState& rs = surface->RenderState();
    const int32_t pos = (103 - rs.footprint.firstY) * rs.w + (141 - rs.footprint.firstX);
    const int32_t lit = surface->Vertices().lights[pos];
    std::vector<Vector> before(surface->VertexNormals(), surface->VertexNormals() + 65536);

    SurfaceShadow shadow(4, -3.0f, 900.0f), spot(4, 2.5f, 900.0f);
    HandObjects objects(surface->Scale());
    objects.Add(Crate(), Vector(141.0f * d::CellSize, 103.0f * d::CellSize, 720.0f), &shadow);
    objects.Add(Crate(), Vector(141.3f * d::CellSize, 103.2f * d::CellSize, 720.0f), &spot);
    Draw(objects);
    // -3 at the corner, then +2.5 at 0.36 cells: the corner ends darker.
    EXPECT_LT(surface->Vertices().lights[pos], lit);
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(std::memcmp(&surface->VertexNormals()[i], &before[i], sizeof(Vector)), 0) << i;
    EXPECT_FALSE(shadow.Applied());
    EXPECT_FALSE(spot.Applied());
}

// More objects than the tables hold: the first 2047 of the list are drawn
// (nearest first), the rest not this frame, and nothing is overwritten.
TEST_F(SurfaceDraw, ObjectsBeyondTheTablesAreNotDrawn)
{
    Look(Eye(), 0.0f, -0.3f);
    HandObjects objects(surface->Scale());
    const float z = 20.0f * d::HeightStep;
    for (int i = 0; i < 2100; ++i)
        objects.Add(Crate(), Vector((141.1f + 0.0004f * static_cast<float>(i)) * d::CellSize, 103.9f * d::CellSize, z));
    Draw(objects);
    EXPECT_EQ(surface->Buckets().Count(), 2047);
    const std::vector<Event> drawn = trace.Of(Event::Object);
    ASSERT_EQ(drawn.size(), 2047u);
    for (size_t i = 1; i < drawn.size(); ++i)
        ASSERT_LE(drawn[i - 1].distance2, drawn[i].distance2);
    EXPECT_FALSE(trace.Of(Event::Cell).empty());
}

} // namespace
