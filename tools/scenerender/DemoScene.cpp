/*
 * Builds a fixed tree of model nodes from a placement table, renders it through a perspective
 * camera into a 16-bit canvas, and reports the frame as a hash or a TGA picture. Load must run
 * before Render: it writes the data set, registers the persistence classes, points the shared
 * render context at the data and gives each node a clone of its model. Render sets each node's
 * angles for the frame's time, draws the tree with the coverage mask reset, then fills the pixels
 * left open. Hash and WriteTga read the same buffer, two bytes per pixel.
 */
#include "tools/scenerender/DemoScene.h"

#include <vector>

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "tools/fixturegen/DataSet.h"

namespace demo {

namespace {

// One node of the scene: its model, its parent (-1: the scene's root), its
// offset from the parent, its angles at time 0 and how fast it turns.
struct Placement {
    // Looked up by name in the render context's model collection; Load fails when it is missing or
    // not an Object_3D.
    const char* model;
    // An index into this table, used to index nodes_ while it is still being built, so it must
    // name an earlier entry: the ball at index 4 rides on entry 3.
    int parent;
    float x, y, z;
    float heading, pitch, roll;
    float spin;  // radians of heading per second
};

// Place pairs entry i with nodes_[i], so this order is also the order nodes are created in.
const Placement kPlacements[] = {
    {"cube.mod", -1, -130.0f, 220.0f, 10.0f, 0.6f, 0.35f, 0.0f, 0.5f},
    {"cube.mod", -1, 170.0f, 430.0f, 40.0f, -0.5f, 0.0f, 0.45f, -0.3f},
    {"cube.mod", -1, -40.0f, 820.0f, 120.0f, 1.1f, -0.4f, 0.2f, 0.2f},
    {"cube.mod", -1, 360.0f, 1250.0f, -30.0f, 0.25f, 0.0f, 0.0f, 0.1f},
    {"ball.mod", 3, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    {"mixed.mod", -1, -330.0f, 520.0f, -10.0f, -0.3f, 0.0f, 0.0f, 0.0f},
    {"cube.mod", -1, -560.0f, 1900.0f, 160.0f, 2.0f, 0.5f, 0.0f, 0.05f},
    {"ball.mod", -1, 80.0f, 600.0f, -110.0f, 0.0f, 0.0f, 0.0f, 0.3f},
};

constexpr float kViewAngle = 1.4f;
constexpr float kFront = 100.0f;
constexpr float kBack = 3000.0f;

} // namespace

// Fields are name, affine, shading, time; all four frames use time 0, so only the mapping and
// shading differ.
std::vector<FrameSettings> StandardFrames()
{
    return {
        {"affine-flat", 1, 1, 0.0f},
        {"affine-gouraud", 1, 2, 0.0f},
        {"perspective-flat", 0, 1, 0.0f},
        {"perspective-gouraud", 0, 2, 0.0f},
    };
}

// The buffer is 2 * kWidth bytes wide, two per pixel, while the canvas and camera cover kWidth x
// kHeight pixels.
DemoScene::DemoScene()
    : pixels_(2 * kWidth, kHeight), view_(&pixels_, 0, 0, kWidth, kHeight), camera_(&view_, kWidth, kHeight)
{
    view_.SetAttachment(new SpanMask(kWidth, kHeight));
    camera_.SetViewAngle(kViewAngle);
    camera_.nearPlane = 10.0f;
    camera_.farPlane = 4000.0f;
    // The same kFront and kBack feed the context's cueing back plane in Load.
    camera_.depthCue.SetRange(kFront, kBack, 1.0f);
    camera_.depthCue.SetBrightness(1.0f);
    camera_.position.Set(0.0f, -260.0f, 90.0f);
    camera_.heading.Set(0.0f);
    camera_.pitch.Set(-0.1f);
    camera_.roll.Set(0.0f);
    // Called last, once the angles, planes and position are all set.
    camera_.UpdateView();
}

DemoScene::~DemoScene()
{
    // The nodes own their models' copies; the render context's collections
    // keep the loaded ones until the context goes.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        it->reset();
    // The render context is shared, so its camera is cleared only when it still points at this
    // scene's camera.
    if (RenderContext().rasterView.camera == &camera_)
        RenderContext().rasterView.SetCamera(nullptr);
}

int DemoScene::Load(const std::string& root)
{
    // Fails before the render context or the classes are touched.
    if (!fixturegen::EngineDataSet().WriteTo(root))
        return 0;
    RegisterBaseClasses();
    RegisterEngine3dClasses();

    // As the mission sets the engine up: 16-bit colour, lighting, front to
    // back through the coverage rows, perspective subdivision 5.
    VECT& vect = RenderContext();
    // The directories are built with backslashes: "out/data" becomes "out\data", then gets "\" and
    // the subdirectory.
    std::string dos = root;
    for (char& c : dos) {
        if (c == '/')
            c = '\\';
    }
    vect.textures->directory = TextString((dos + "\\" + fixturegen::kTextureDirectory).c_str());
    vect.shadeTables->directory = TextString((dos + "\\" + fixturegen::kTextureDirectory).c_str());
    vect.models->directory = TextString((dos + "\\" + fixturegen::kModelDirectory).c_str());
    vect.SetColourMode(2);
    vect.lightingOn = 1;
    vect.frontToBack = 1;
    SetRasterTextureMode(1);
    vect.rasterView.subdivision = 5;
    vect.lightScale = 2097152.0f;
    vect.ambientBrightness = 0.25f;
    vect.cueingBackPlane = kBack;
    vect.cueingBackPlaneReciprocal = 1.0f / kBack;

    for (const Placement& p : kPlacements) {
        auto* model = dynamic_cast<Object_3D*>(vect.models->Get(TextString(p.model)));
        if (model == nullptr)
            return 0;
        auto node = std::make_unique<ModelNode>();
        // Each node draws its own clone, so several nodes can share one loaded model.
        node->SetModel(model->Clone());
        ModelNode& parent = p.parent < 0 ? root_ : *nodes_[static_cast<size_t>(p.parent)];
        // Ownership stays in nodes_; on failure the nodes built so far are kept and 0 is returned.
        if (!parent.AddChild(node.get()))
            return 0;
        const Vector offset(p.x, p.y, p.z);
        // The offset is set once; only the angles change per frame, in Place.
        node->SetMotion(&offset, nullptr, 0.0f);
        nodes_.push_back(std::move(node));
    }
    return 1;
}

void DemoScene::Place(float time)
{
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Placement& p = kPlacements[i];
        // Heading grows linearly with time: entry 0 at time 2 has 0.6 + 0.5 * 2 = 1.6 radians.
        const Vector angles(p.heading + p.spin * time, p.pitch, p.roll);
        nodes_[i]->SetOrientation(&angles, nullptr, 0.0f);
    }
    // Runs after every node has its new angles, so each child is combined with its parent's
    // current orientation.
    root_.UpdateTransform(0);
}

void DemoScene::Render(const FrameSettings& frame)
{
    Place(frame.time);
    VECT& vect = RenderContext();
    vect.affineMapping = frame.affine;
    vect.shadingMode = frame.shading;
    SetRasterShadingMode(frame.shading);
    // A new frame: every pixel open; the nodes nearest first, each pixel
    // written once; then the pixels still open get the background.
    SpanMask& mask = *view_.Attachment();
    // Without this reset, pixels covered in the previous frame would stay closed.
    mask.ResetRows();
    vect.rasterView.SetCamera(&camera_);
    root_.Draw(camera_);
    mask.Fill(view_, 1, Background());
}

uint16_t DemoScene::Background()
{
    return fixturegen::Pack565(fixturegen::kFogColour[0], fixturegen::kFogColour[1], fixturegen::kFogColour[2]);
}

uint64_t DemoScene::Hash() const
{
    // 64-bit FNV-1a: start at the offset basis, then xor in each byte and multiply by the FNV
    // prime.
    uint64_t h = 0xCBF29CE484222325ull;
    const uint8_t* p = pixels_.Pixels();
    for (int32_t i = 0; i < 2 * kWidth * kHeight; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

int DemoScene::WriteTga(const char* name) const
{
    // Image type 2 is uncompressed true colour; width and height are little-endian, 24 bits per
    // pixel, and descriptor 0x20 puts the first row at the top.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(kWidth & 0xFF), static_cast<uint8_t>(kWidth >> 8),
                                static_cast<uint8_t>(kHeight & 0xFF), static_cast<uint8_t>(kHeight >> 8),
                                24, 0x20};
    // Through a temporary file beside the target, renamed over it once the
    // picture is whole.
    SafeFileWriter out(name);
    if (!out.Begin())
        return 0;
    File& file = out.Out();
    int ok = file.WriteBlock(header, sizeof header);
    std::vector<uint8_t> line(3 * kWidth);
    for (int32_t y = 0; y < kHeight && ok; ++y) {
        const uint8_t* row = pixels_.Pixels() + static_cast<size_t>(y) * 2 * kWidth;
        for (int32_t x = 0; x < kWidth; ++x) {
            // Pixels are little-endian 5:6:5: bytes 0x1F, 0xF8 give 0xF81F, so r = 31, g = 0, b =
            // 31.
            const uint32_t v = static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
            const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            // Blue, green, red, each widened to 8 bits.
            line[static_cast<size_t>(3 * x)] = static_cast<uint8_t>(b << 3 | b >> 2);
            line[static_cast<size_t>(3 * x + 1)] = static_cast<uint8_t>(g << 2 | g >> 4);
            line[static_cast<size_t>(3 * x + 2)] = static_cast<uint8_t>(r << 3 | r >> 2);
        }
        ok = file.WriteBlock(line.data(), line.size());
    }
    // Commit runs only when every block was written, so a failed write never replaces the target.
    return ok && out.Commit() ? 1 : 0;
}

} // namespace demo
