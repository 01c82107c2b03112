// Patches: their records against records built by hand, the patch factory,
// corner resolution and geometry, clip flags and facing, clipping against
// the view planes in 3D and drawing through the span-buffer view, and the
// split by a plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "engine3d/math/Plane_3D.h"
#include "engine3d/math/VertexArray_3D.h"
#include "engine3d/model/PatchNorm_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/engine3d/support/RasterFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/PatchFixtures.h"

using namespace fixturegen;
using testsupport::ScratchDirectory;

namespace {

// Fixed-point one: Textured scales texel coordinates by it (0.5 texel becomes 32768), and a vertex
// light of 12 * kOne comes back as 12 in a drawn pixel's high byte.
constexpr int32_t kOne = 1 << 16;

// Each test gets a fresh render context whose raster view draws through `camera` onto the 64x48
// `surface`, plus one texture and shade table that every mapping built by Textured points at.
class PatchTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, and CreateRenderContext must come before any
        // RenderContext() call below; TearDown destroys the context in the reverse order.
        MachineTest::SetUp();
        CreateRenderContext();
        rastertest::ResetRaster();
        VECT& vect = RenderContext();
        // In colour mode 2 the untextured PatchNorm_3D patches refuse to draw (see
        // DrawChoosesTheDrawerByModes), so only PatchPatt_3D reaches the surface.
        vect.SetColourMode(2);
        // Flat shading is set on both the context and the raster state so that they agree; tests
        // that switch modes change only the context.
        vect.shadingMode = 1;
        SetRasterShadingMode(1);
        camera.SetViewport(nullptr, 64, 48);
        // The centre is the middle of the 64x48 viewport. A view point maps to centre + scale *
        // (x, z) / y, with z negated so that up is smaller screen y: (-0.3, 3, 0.3) lands at
        // (25.6, 17.6).
        camera.centre.Set(32.0f, 1.0f, 24.0f);
        camera.scale.Set(64.0f, 1.0f, -64.0f);
        // With the near plane at depth 1, any vertex with view y below 1 gets the near clip bit,
        // which the clipping tests depend on.
        camera.nearPlane = 1.0f;
        camera.farPlane = 1000.0f;
        // The span-buffer view must know the camera and the target raster before any patch draws
        // through it.
        vect.rasterView.SetCamera(&camera);
        vect.rasterView.SetSurface(surface.Raster());
        // Each texel stores its own coordinates mod 16 in the low byte, so a drawn pixel's low
        // byte shows which texel was sampled and its high byte carries the light level.
        texture = rastertest::MakeTexture([](int x, int y) { return ((y & 15) << 4) | (x & 15); });
        table = rastertest::MakeLevelTable16();
    }
    void TearDown() override
    {
        // The render context is destroyed before the base teardown, mirroring SetUp.
        DestroyRenderContext();
        MachineTest::TearDown();
    }

    // Vertex i of the vertex buffer at a view position, projected and coded.
    void Vertex(int32_t i, const Vector& view, int32_t light = 0)
    {
        // Writes straight into the current vertex buffer, skipping any model transform, so a test
        // can set view-space positions by hand; projection, clip code and light stay consistent
        // for ClipFlags, IsFacing and the clippers.
        VertexBuffer& vb = *RenderContext().currentVertexBuffer;
        vb.viewPositions[i] = view;
        camera.ProjectToScreen(view, vb.projected[i], vb.screenPoints[i]);
        // The clip code comes from the projected vertex, so a view y below the near plane's 1 sets
        // the near bit.
        vb.clipCodes[i] = camera.ClipCode(vb.projected[i]);
        vb.lights[i] = light;
    }

    // A textured patch over vertices 0..n-1 with (u, v) in texels.
    std::unique_ptr<PatchPatt_3D> Textured(const std::vector<std::pair<float, float>>& uv)
    {
        // The mapping is handed to the patch by AllocateCornersMapped; the test deletes a mapping
        // itself only after DetachMapping.
        auto mapping = new TextureMapping();
        mapping->SetCount(static_cast<int32_t>(uv.size()));
        // Texel coordinates become fixed point: (10, 20) is stored as (655360, 1310720).
        for (size_t i = 0; i < uv.size(); ++i)
            mapping->Block()->pairs[i] = {static_cast<int32_t>(uv[i].first * kOne),
                                          static_cast<int32_t>(uv[i].second * kOne)};
        // The texture and the shade table stay owned by the fixture and outlive the patch within a
        // test.
        mapping->Block()->texture = texture.get();
        mapping->Block()->shadeTable = table.get();
        auto patch = std::make_unique<PatchPatt_3D>();
        // One texture pair per corner; a record whose mapping has fewer pairs than corners is
        // refused by the factory.
        patch->AllocateCornersMapped(mapping, static_cast<int32_t>(uv.size()));
        for (int32_t i = 0; i < static_cast<int32_t>(uv.size()); ++i)
            patch->Corner(i)->vertex = i;
        patch->SetLightIndex(0);
        return patch;
    }

    // Round-trips bytes through a scratch file and the patch factory. endPosition reports where
    // the stream stopped, so a test can check that the whole record was consumed.
    static std::unique_ptr<Patch_3D> ReadPatch(const std::vector<uint8_t>& bytes, int32_t* endPosition = nullptr)
    {
        ScratchDirectory::WriteBytes("patch.bin", bytes);
        File file;
        file.Open("patch.bin");
        auto patch = Patch_3D::CreateFromStream(file);
        if (endPosition != nullptr)
            *endPosition = file.Tell();
        return patch;
    }

    // The inner scope closes and destroys the output file before ReadBytes reads it back; Write
    // must report 1.
    static std::vector<uint8_t> Written(Patch_3D& patch)
    {
        {
            File out;
            out.Create("out.bin");
            EXPECT_EQ(patch.Write(out), 1);
            out.Close();
        }
        return ScratchDirectory::ReadBytes("out.bin");
    }

    // Its size matches the camera's 64x48 viewport, so every projected row and column is a surface
    // pixel.
    rastertest::Surface surface{2, 64, 48};
    std::unique_ptr<Texture_3D> texture;
    std::unique_ptr<ShadeTable_3D> table;
    PerspectiveCamera camera;
};

} // namespace

// The header's outline flag, light index and flat light are parsed but not kept, so the first
// write-back equals a record built with a default header.
TEST_F(PatchTest, UntexturedRecordRoundTrip)
{
    // Each corner holds vertex, key (`second`) and light; a light of -1 is kept as stored.
    const std::vector<PatchCorner> corners = {{3, 30, 5 * kOne}, {1, 10, 0}, {2, 20, -1}};
    PatchHeader h;
    h.outline = 1;
    h.lightIndex = 9;
    h.flatLight = 7 * kOne;
    int32_t end = 0;
    auto patch = ReadPatch(UntexturedPatchRecord(200, corners, h), &end);
    ASSERT_NE(patch, nullptr);
    // The read stops right after the three corners: 2 + 20 + 36 bytes.
    EXPECT_EQ(end, 2 + 20 + 36);
    // Tag 0 gives the untextured PatchNorm_3D; the textured record below gives tag 1.
    EXPECT_EQ(patch->TypeTag(), 0);
    auto& norm = static_cast<PatchNorm_3D&>(*patch);
    EXPECT_EQ(norm.CornerCount(), 3);
    EXPECT_EQ(norm.GetColour(), 200);
    // Only the count and the colour are kept from the header.
    EXPECT_EQ(norm.GetFlags(), 0);
    EXPECT_EQ(norm.GetLightIndex(), 0);
    EXPECT_EQ(norm.Corner(0)->vertex, 3);
    EXPECT_EQ(norm.Corner(0)->second, 30);
    EXPECT_EQ(norm.Corner(0)->light, 5 * kOne);
    EXPECT_EQ(norm.Corner(2)->light, -1);
    EXPECT_EQ(norm.Corner(3), nullptr);
    EXPECT_EQ(Written(norm), UntexturedPatchRecord(200, corners));
    // The header as it stands is written.
    norm.SetLightIndex(4);
    norm.SetFlags(1);
    PatchHeader h2;
    h2.outline = 1;
    h2.lightIndex = 4;
    EXPECT_EQ(Written(norm), UntexturedPatchRecord(200, corners, h2));
}

TEST_F(PatchTest, TexturedRecordRoundTrip)
{
    MappingFields m;
    m.name = "Rock";
    m.kind = 4;
    // Four pairs for three corners are accepted; only fewer pairs than corners are refused.
    m.pairs = {{0, 0}, {kOne, 2 * kOne}, {3, 4}, {5, 6}};
    const std::vector<PatchCorner> corners = {{0, 100, 0}, {1, 101, 0}, {2, 102, kOne}};
    PatchHeader h;
    h.lightIndex = 2;
    h.flatLight = 3;
    int32_t end = 0;
    const std::vector<uint8_t> bytes = TexturedPatchRecord(m, corners, h);
    auto patch = ReadPatch(bytes, &end);
    ASSERT_NE(patch, nullptr);
    // The read consumes the whole record, mapping included.
    EXPECT_EQ(end, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(patch->TypeTag(), 1);
    auto& patt = static_cast<PatchPatt_3D&>(*patch);
    EXPECT_EQ(patt.CornerCount(), 3);
    ASSERT_NE(patt.Mapping(), nullptr);
    // The name is stored upper-case on read ("Rock" becomes "ROCK") but written back in lower
    // case, hence `lower` below.
    EXPECT_STREQ(patt.Mapping()->TextureName(), "ROCK");
    EXPECT_EQ(patt.Mapping()->Count(), 4);
    // The patch's block shares the mapping's texture block rather than holding a copy.
    EXPECT_EQ(patt.Block()->textureBlock, patt.Mapping()->Block());
    EXPECT_EQ(patt.Block()->textureBlock->kind, 4);
    EXPECT_EQ(patt.Corner(1)->second, 101);
    EXPECT_EQ(patt.GetLightIndex(), 0);
    MappingFields lower = m;
    lower.name = "rock";
    EXPECT_EQ(Written(patt), TexturedPatchRecord(lower, corners));
}

TEST_F(PatchTest, FactoryRefusals)
{
    MappingFields m;
    m.name = "rock";
    m.pairs = {{0, 0}, {1, 1}};
    const std::vector<PatchCorner> three = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    // Dropping the last four bytes cuts the final corner short.
    std::vector<uint8_t> cut = TexturedPatchRecord(MappingFields{"rock", 0, {{0, 0}, {1, 1}, {2, 2}}}, three);
    cut.resize(cut.size() - 4);
    std::vector<uint8_t> tag2 = UntexturedPatchRecord(1, three);
    // Tag 2 is neither of the two tags the factory knows, 0 and 1.
    tag2[0] = 2;
    PatchHeader negative;
    // A corner count far beyond the bytes that follow.
    negative.countOverride = 0x7FFFFFFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"unknown tag", tag2},
        {"mapping with fewer pairs than corners", TexturedPatchRecord(m, three)},
        {"corners cut short", cut},
        {"corner count beyond the data", UntexturedPatchRecord(1, three, negative)},
        {"header cut short", {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // A few bytes before the record: the stream goes back to the tag.
        std::vector<uint8_t> bytes(3 + c.bytes.size(), 9);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + 3);
        ScratchDirectory::WriteBytes("patch.bin", bytes);
        File file;
        file.Open("patch.bin");
        file.SeekSet(3);
        EXPECT_EQ(Patch_3D::CreateFromStream(file), nullptr) << c.what;
        EXPECT_EQ(file.Tell(), 3) << c.what;
    }
}

// `second` holds a position key, and ResolveCorners replaces each corner's vertex with that key's
// index in the array. Key 50 at index 0 shifts keys 10..13 to indices 1..4, showing that indices
// rather than keys are written.
TEST_F(PatchTest, CornerResolutionAndGeometry)
{
    auto patch = Textured({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    VertexArray_3D positions;
    positions.Add(50, 9, 9, 9);
    positions.Add(10, 0, 0, 0);
    positions.Add(11, 2, 0, 0);
    positions.Add(12, 2, 2, 0);
    positions.Add(13, 0, 2, 0);
    for (int i = 0; i < 4; ++i)
        patch->Corner(i)->second = 10 + i;
    ASSERT_EQ(patch->ResolveCorners(positions), 1);
    EXPECT_EQ(patch->Corner(0)->vertex, 1);
    EXPECT_EQ(patch->Corner(3)->vertex, 4);

    Vector c;
    // Returns the number of corners averaged; the centroid of the 2x2 square is (1, 1).
    EXPECT_EQ(patch->Centroid(positions, c), 4);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    Vector n;
    ASSERT_EQ(patch->ComputeNormal(positions, n), 1);
    // (p0 - p1) x (p2 - p1) = (-2, 0, 0) x (0, 2, 0) = (0, 0, -4).
    EXPECT_FLOAT_EQ(n.z, -1.0f);
    // Distances are of the corners' positions from the origin: (2, 2, 0) gives sqrt(8) and (0, 0,
    // 0) gives 0, while key 50's (9, 9, 9) is not a corner and is ignored.
    EXPECT_FLOAT_EQ(patch->MaxCornerDistance(positions), std::sqrt(8.0f));
    EXPECT_FLOAT_EQ(patch->MinCornerDistance(positions), 0.0f);

    Plane_3D plane;
    EXPECT_EQ(patch->ComputePlane(positions.Vectors(), positions.Count(), plane), 4);
    EXPECT_EQ(patch->ContainsPoint(positions.Vectors(), positions.Count(), plane, Vector(1, 1, 0)), 1);
    EXPECT_EQ(patch->ContainsPoint(positions.Vectors(), positions.Count(), plane, Vector(0, 1, 0)), 1);  // on an edge
    EXPECT_EQ(patch->ContainsPoint(positions.Vectors(), positions.Count(), plane, Vector(3, 1, 0)), 0);

    // A key that is not there: resolution stops at it.
    patch->Corner(2)->second = 99;
    patch->Corner(3)->vertex = 77;
    EXPECT_EQ(patch->ResolveCorners(positions), 0);
    EXPECT_EQ(patch->Corner(3)->vertex, 77);
}

// Low 16 bits are the OR of the corners' clip codes and the high bits their AND: 0x11, 0x13 and
// 0x01 give OR 0x13 and AND 0x01. Swapping in 0x08 gives OR 0x1B and AND 0.
TEST_F(PatchTest, ClipFlagsAndFacing)
{
    auto patch = Textured({{0, 0}, {1, 0}, {1, 1}});
    const int32_t codes[4] = {0x11, 0x13, 0x01, 0x08};
    patch->Corner(0)->vertex = 0;
    patch->Corner(1)->vertex = 1;
    patch->Corner(2)->vertex = 2;
    // OR 0x13, AND 0x01.
    EXPECT_EQ(patch->ClipFlags(codes, 4), 0x13 | 0x01 << 16);
    patch->Corner(2)->vertex = 3;
    EXPECT_EQ(patch->ClipFlags(codes, 4), 0x1B);
    // A corner outside the array counts as outside everything.
    patch->Corner(2)->vertex = 4;
    EXPECT_EQ(patch->ClipFlags(codes, 4), 0x3F | 0x11 << 16);

    // Facing: clockwise on the screen (y down) or collinear.
    struct Case {
        float xy[3][2];
        int facing;
    };
    const Case cases[] = {
        {{{10, 10}, {20, 10}, {20, 20}}, 1},
        {{{10, 10}, {20, 20}, {20, 10}}, 0},
        {{{10, 10}, {15, 15}, {20, 20}}, 1},
    };
    VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            // The projected vertex is {x, depth, y}; only x and y matter for facing.
            vb.projected[i] = ProjectedVertex{c.xy[i][0], 5.0f, c.xy[i][1]};
            patch->Corner(i)->vertex = i;
        }
        EXPECT_EQ(patch->IsFacing(), c.facing);
    }
    // A two-corner line has no area and always counts as facing.
    PatchNorm_3D line;
    line.AllocateCorners(3, 2);
    EXPECT_EQ(line.IsFacing(), 1);
}

// A clone resets flags and light index to 0 but deep-copies corners and mapping: a distinct
// mapping with equal content.
TEST_F(PatchTest, CloneCopiesCornersAndMapping)
{
    auto patch = Textured({{0, 0}, {1, 0}, {1, 1}});
    patch->SetFlags(1);
    patch->SetLightIndex(6);
    patch->Corner(1)->second = 42;
    auto copy = patch->Clone();
    auto& patt = static_cast<PatchPatt_3D&>(*copy);
    EXPECT_EQ(patt.GetFlags(), 0);
    EXPECT_EQ(patt.GetLightIndex(), 0);
    EXPECT_EQ(patt.Corner(1)->second, 42);
    ASSERT_NE(patt.Mapping(), nullptr);
    EXPECT_NE(patt.Mapping(), patch->Mapping());
    EXPECT_EQ(patt.Mapping()->Equals(*patch->Mapping()), 1);

    PatchNorm_3D norm;
    // Arguments are colour 77 and two corners.
    norm.AllocateCorners(77, 2);
    norm.Corner(1)->vertex = 5;
    auto normCopy = norm.Clone();
    EXPECT_EQ(static_cast<PatchNorm_3D&>(*normCopy).GetColour(), 77);
    EXPECT_EQ(normCopy->Corner(1)->vertex, 5);

    // A detached mapping belongs to the caller; the block stays.
    TextureMapping* detached = patch->DetachMapping();
    EXPECT_EQ(patch->Mapping(), nullptr);
    EXPECT_EQ(patch->Block()->textureBlock, detached->Block());
    delete detached;
}

// A triangle with corner 2 behind the near plane (depth 1): the near pass
// cuts edges 2-0 and 1-2 at depth 1, at t = 0.5 each, into vertices 3 and 4,
// and the polygon becomes the scratch patch of four corners 3, 0, 1, 4.
TEST_F(PatchTest, TriangleBehindTheNearPlaneIsClippedIntoFourCorners)
{
    Vertex(0, Vector(-0.3f, 3.0f, 0.3f), 10 * kOne);
    Vertex(1, Vector(0.3f, 3.0f, 0.3f), 20 * kOne);
    Vertex(2, Vector(0.0f, -1.0f, -0.3f), 30 * kOne);
    auto patch = Textured({{0, 0}, {10, 0}, {5, 20}});
    VECT& vect = RenderContext();
    VertexBuffer& vb = *vect.currentVertexBuffer;
    // The OR holds the near bit 0x10 set by vertex 2; the AND is 0 because vertices 0 and 1 are in
    // front.
    EXPECT_EQ(patch->ClipFlags(vb.clipCodes.get(), vb.VertexCapacity()) & 0x10, 0x10);
    EXPECT_EQ(patch->ClipFlags(vb.clipCodes.get(), vb.VertexCapacity()) >> 16, 0);

    vect.shadingMode = 2;
    // f is the next free vertex slot: the two cuts take 3 and 4, leaving 5.
    int32_t f = 3;
    PatchPatt_3D* near = PatchPatt_3D::ClipToPlane(*patch, camera, Camera::kClipNear, f);
    // The result lives in the context's scratch patch, not a new allocation.
    ASSERT_EQ(near, vect.scratchPatt[3].get());
    EXPECT_EQ(f, 5);
    EXPECT_EQ(near->Corner(0)->vertex, 3);
    EXPECT_EQ(near->Corner(1)->vertex, 0);
    EXPECT_EQ(near->Corner(2)->vertex, 1);
    EXPECT_EQ(near->Corner(3)->vertex, 4);
    EXPECT_FLOAT_EQ(vb.viewPositions[3].y, 1.0f);
    EXPECT_NEAR(vb.viewPositions[3].x, -0.15f, 1e-6);
    EXPECT_EQ(vb.clipCodes[3] & 0x10, 0);
    EXPECT_EQ(vb.lights[3], 20 * kOne);  // halfway from 30 to 10
    EXPECT_EQ(vb.lights[4], 25 * kOne);
    // Cut 3 is the midpoint of corners 2 (5, 20) and 0 (0, 0), so (2.5, 10); cut 4 is the midpoint
    // of corners 1 (10, 0) and 2, so (7.5, 10).
    const std::vector<TexturePair>& pairs = near->Mapping()->Block()->pairs;
    EXPECT_EQ(pairs[0].u, 5 * kOne / 2);
    EXPECT_EQ(pairs[0].v, 10 * kOne);
    EXPECT_EQ(pairs[3].u, 15 * kOne / 2);
    EXPECT_EQ(pairs[3].v, 10 * kOne);

    // The whole clip and draw: affine and perspective, flat.
    vect.shadingMode = 1;
    for (int affine = 1; affine >= 0; --affine) {
        vect.affineMapping = affine;
        surface.Clear();
        surface.Mask().ResetRows();
        // The second argument is the first free vertex slot, here 3 for a three-vertex patch.
        ASSERT_EQ(patch->DrawClipped(camera, 3), 1) << affine;
        // The trapezoid (22.4, 24), (25.6, 17.6), (38.4, 17.6), (41.6, 24):
        // lines 18..24 on rows 17..23.
        for (int32_t y = 0; y < 48; ++y)
            EXPECT_EQ(surface.Runs(y).empty(), y < 17 || y > 23) << affine << " row " << y;
        EXPECT_EQ(vect.scratchPatt[3]->GetLightIndex(), 0);
        if (!affine) {
            // The perspective clipper takes new (u, v) from the texture plane.
            // (Every pass starts its output with the input's last corner, so
            // the corners have turned round by now.)
            const PatchPatt_3D& out = *vect.scratchPatt[3];
            int32_t at = 0;
            // The corner made from vertex 3 is looked up because the passes have rotated the
            // corner order.
            while (at < 3 && out.Corner(at)->vertex != 3)
                ++at;
            ASSERT_EQ(out.Corner(at)->vertex, 3);
            const TexturePair& p = out.Mapping()->Block()->pairs[static_cast<size_t>(at)];
            // A tolerance of 4 fixed-point units allows for rounding on the perspective path.
            EXPECT_NEAR(p.u, 5 * kOne / 2, 4);
            EXPECT_NEAR(p.v, 10 * kOne, 4);
        }
    }
}

TEST_F(PatchTest, ClippingLimits)
{
    // A patch entirely in front of the near plane leaves no corner.
    Vertex(0, Vector(-0.3f, 0.5f, 0.3f));
    Vertex(1, Vector(0.3f, 0.5f, 0.3f));
    Vertex(2, Vector(0.0f, 0.2f, -0.3f));
    auto behind = Textured({{0, 0}, {10, 0}, {5, 20}});
    // The AND's near bit shows all three corners behind the near plane, so nothing is drawn.
    EXPECT_EQ(behind->ClipFlags(RenderContext().currentVertexBuffer->clipCodes.get(), VECT::kVertices) >> 16 & 0x10,
              0x10);
    EXPECT_EQ(behind->DrawClipped(camera, 3), 0);

    // A full vertex buffer: the cut that needs a new slot ends the clipping.
    Vertex(0, Vector(-0.3f, 3.0f, 0.3f));
    Vertex(1, Vector(0.3f, 3.0f, 0.3f));
    Vertex(2, Vector(0.0f, -1.0f, -0.3f));
    auto triangle = Textured({{0, 0}, {10, 0}, {5, 20}});
    // Starting f this close to VECT::kVertices leaves too few slots for both cuts, so ClipToPlane
    // returns null and DrawClipped draws nothing.
    int32_t f = VECT::kVertices - 1;
    EXPECT_EQ(PatchPatt_3D::ClipToPlane(*triangle, camera, Camera::kClipNear, f), nullptr);
    EXPECT_EQ(triangle->DrawClipped(camera, VECT::kVertices), 0);
    EXPECT_EQ(surface.TouchedCount(), 0);

    // Twelve corners inside the view are drawn; thirteen are more than the
    // drawers hold and are skipped.
    for (int n : {12, 13}) {
        std::vector<std::pair<float, float>> uv;
        for (int i = 0; i < n; ++i) {
            // Angles run negative, so the screen points go right, then down, then round clockwise
            // on the y-down screen, which IsFacing accepts.
            const float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            Vertex(i, Vector(0.3f * std::cos(a), 3.0f, 0.3f * std::sin(a)));
            // The texture coordinates trace a circle of radius 10 around texel (20, 20).
            uv.push_back({std::cos(a) * 10 + 20, std::sin(a) * 10 + 20});
        }
        auto polygon = Textured(uv);
        ASSERT_EQ(polygon->IsFacing(), 1);
        surface.Clear();
        surface.Mask().ResetRows();
        EXPECT_EQ(polygon->DrawClipped(camera, n), n == 12 ? 1 : 0) << n;
        EXPECT_EQ(surface.TouchedCount() > 0, n == 12) << n;
    }
}

TEST_F(PatchTest, DrawChoosesTheDrawerByModes)
{
    Vertex(0, Vector(-0.3f, 3.0f, 0.3f), 12 * kOne);
    Vertex(1, Vector(0.3f, 3.0f, 0.3f), 12 * kOne);
    Vertex(2, Vector(0.3f, 3.0f, -0.3f), 12 * kOne);
    auto patch = Textured({{0, 0}, {10, 0}, {10, 10}});
    VECT& vect = RenderContext();
    struct Case {
        int affine;
        int shading;
        int result;
    };
    // Affine mapping draws with shading 1 or 2 and refuses 0; perspective draws with 1 or 2 and
    // refuses 3; a result of 1 means pixels were written.
    const Case cases[] = {{1, 1, 1}, {1, 2, 1}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, {0, 3, 0}};
    for (const Case& c : cases) {
        vect.affineMapping = c.affine;
        vect.shadingMode = c.shading;
        surface.Clear();
        surface.Mask().ResetRows();
        EXPECT_EQ(patch->Draw(camera), c.result) << c.affine << " " << c.shading;
        EXPECT_EQ(surface.TouchedCount() > 0, c.result == 1);
        if (c.result == 1) {
            // Level 12 from the light slots, whichever path.
            const auto runs = surface.Runs(20);
            ASSERT_FALSE(runs.empty());
            // The high byte of a pixel in row 20's first run is the light level 12, whichever
            // drawer ran.
            EXPECT_EQ(surface.At(runs.front().second, 20) >> 8, 12u);
        }
    }
    // No texture: never drawn.
    vect.shadingMode = 1;
    // Without a texture both Draw and DrawClipped return 0 and leave the surface untouched.
    patch->Block()->textureBlock->texture = nullptr;
    surface.Clear();
    surface.Mask().ResetRows();
    EXPECT_EQ(patch->Draw(camera), 0);
    EXPECT_EQ(patch->DrawClipped(camera, 3), 0);
    EXPECT_EQ(surface.TouchedCount(), 0);

    // Untextured patches draw in 8-bit colour only.
    PatchNorm_3D norm;
    // Colour 5 and three corners; in SetUp's colour mode 2 both draws return 0.
    norm.AllocateCorners(5, 3);
    for (int i = 0; i < 3; ++i)
        norm.Corner(i)->vertex = i;
    EXPECT_EQ(norm.Draw(camera), 0);
    EXPECT_EQ(norm.DrawClipped(camera, 3), 0);
}

TEST_F(PatchTest, SplitByPlane)
{
    auto patch = Textured({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    patch->Mapping()->SetTextureName("rock");
    const Vector positions[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    VertexArray_3D target;
    target.Add(7, 2, 0, 0);

    // x >= 1 keeps the right half: corners 1, 2 and the two cuts at x = 1.
    const Plane_3D right(1, 0, 0, -1);
    auto half = patch->SplitByPlane(right, positions, 4, target);
    ASSERT_NE(half, nullptr);
    auto& patt = static_cast<PatchPatt_3D&>(*half);
    ASSERT_EQ(patt.CornerCount(), 4);
    // Corner (2, 0, 0) keeps the key it has in the target; the others are
    // added under 8, 9, 10.
    EXPECT_EQ(patt.Corner(1)->second, 7);
    // Only (2, 0, 0) was already in the target, under key 7; the three other positions are added,
    // making four entries.
    EXPECT_EQ(target.Count(), 4);
    const std::vector<TexturePair>& pairs = patt.Mapping()->Block()->pairs;
    EXPECT_EQ(pairs[0].u, 5 * kOne);
    EXPECT_EQ(pairs[0].v, 0);
    EXPECT_EQ(pairs[1].u, 10 * kOne);
    EXPECT_STREQ(patt.Mapping()->TextureName(), "ROCK");

    // Wholly on the positive side: a copy; wholly negative: null.
    EXPECT_NE(patch->SplitByPlane(Plane_3D(1, 0, 0, 5), positions, 4, target), nullptr);
    EXPECT_EQ(patch->SplitByPlane(Plane_3D(1, 0, 0, -5), positions, 4, target), nullptr);
    // A corner outside the positions: null.
    patch->Corner(3)->vertex = 4;
    EXPECT_EQ(patch->SplitByPlane(right, positions, 4, target), nullptr);
    // The untextured patch does not split.
    PatchNorm_3D norm;
    norm.AllocateCorners(1, 3);
    EXPECT_EQ(norm.SplitByPlane(right, positions, 4, target), nullptr);
}
