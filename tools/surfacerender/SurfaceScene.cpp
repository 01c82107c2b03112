/*
 * Builds the demo sea floor: the surface is made from its description text, and the standing
 * models are loaded through the shared render context, each with its shadow. Each frame is drawn
 * through the perspective camera into a 16-bit canvas whose span mask tracks open pixels; it is
 * then hashed or widened to 24-bit colour for a TGA file. The scene also serves as the renderer's
 * object list, giving out each standing model with its node, shadow and ground cell. SceneDataSet
 * must have been written under the current directory before Load, and Load must come before
 * Render.
 */
#include "tools/surfacerender/SurfaceScene.h"

#include "base/description/DescriptionReader.h"
#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <cmath>

namespace surfacedemo {

namespace {

namespace d = fixturegen::demosurface;

// The view angle is 70 degrees in radians. kLightFront is where SetFarPlane starts the depth cue
// range.
constexpr float kViewAngle = 70.0f * 3.14159265f / 180.0f;
constexpr float kNear = 16.0f;
constexpr float kLightFront = 200.0f;
// The eye: above the plain just west of the ridge, at the middle of cell
// (140, 100), 800 units over the ground.
constexpr float kEyeCellX = 140.5f, kEyeCellY = 100.5f, kEyeHeight = 800.0f;

} // namespace

std::vector<Pose> StandardPoses()
{
    std::vector<Pose> poses;
    // Pitch -0.25 comes first, so poses 0..15 look down less than 16..31. The heading is
    // k*0.39269908 plus 0.1, so k=4 gives about 1.671.
    for (float pitch : {-0.25f, -0.7f})
        for (int k = 0; k < 16; ++k)
            poses.push_back({static_cast<float>(k) * 0.39269908f + 0.1f, pitch});
    return poses;
}

fixturegen::DataSet SceneDataSet()
{
    fixturegen::DataSet set = fixturegen::SurfaceDataSet();
    const fixturegen::DataSet objects = fixturegen::SurfaceObjectDataSet();
    // The object files are appended after the surface's, each under its DOS path.
    for (const fixturegen::DataFile& f : objects.Files())
        set.Add(f.dosPath, f.bytes);
    return set;
}

Vector SurfaceScene::Eye()
{
    // The height is the plain's level in height steps times the step, plus 800.
    return Vector(kEyeCellX * d::CellSize, kEyeCellY * d::CellSize,
                  static_cast<float>(d::Plain) * d::HeightStep + kEyeHeight);
}

SurfaceScene::SurfaceScene()
    : pixels_(2 * kWidth, kHeight), view_(&pixels_, 0, 0, kWidth, kHeight), camera_(&view_, kWidth, kHeight)
{
    // Render resets this mask before each frame and fills the pixels left open after it.
    view_.SetAttachment(new SpanMask(kWidth, kHeight));
    camera_.SetViewAngle(kViewAngle);
    camera_.nearPlane = kNear;
    camera_.depthCue.SetBrightness(1.0f);
    camera_.position = Eye();
}

SurfaceScene::~SurfaceScene()
{
    // The objects and the surface go first. The shared raster view is cleared only while it still
    // points at this camera, so it is not left pointing at a destroyed one.
    objects_.clear();
    surface_.reset();
    if (RenderContext().rasterView.camera == &camera_)
        RenderContext().rasterView.SetCamera(nullptr);
}

int SurfaceScene::Load()
{
    // The classes are registered before the collections load models and shades by name.
    RegisterBaseClasses();
    RegisterEngine3dClasses();
    // As the mission sets the engine up: 16-bit colour, lighting, front to
    // back through the coverage rows, perspective subdivision 5, full light.
    VECT& vect = RenderContext();
    vect.textures->directory = "vfx\\texture\\";
    vect.shadeTables->directory = "vfx\\texture\\";
    vect.models->directory = "vfx\\module\\";
    vect.SetColourMode(2);
    vect.lightingOn = 1;
    vect.frontToBack = 1;
    vect.affineMapping = 1;
    SetRasterTextureMode(1);
    vect.rasterView.subdivision = 5;
    vect.lightScale = 2097152.0f;
    vect.ambientBrightness = 0.3f;
    vect.shadingMode = 2;
    SetRasterShadingMode(2);
    // This sets the camera's far plane as well as the context's cueing plane; camera_ already
    // exists from the constructor.
    SetFarPlane(kFarPlane);

    surface_ = std::make_unique<Surface>();
    // The surface is built from the fixture description text, with heights scaled by the demo
    // height step.
    surface_->ParseDescription(TextString(fixturegen::kSurfaceDescription), d::HeightStep, 0);
    for (const fixturegen::DemoStandingObject& o : fixturegen::DemoStandingObjects()) {
        // Ground vehicles start with a shadow of -3 and range 1 and read
        // their description's [Shadow] section at once.
        auto shadow = std::make_unique<SurfaceShadow>(4, -3.0f, 1.0f);
        DescriptionReader reader;
        const TextString name = TextString("vfx\\sobjects\\") + o.description.c_str();
        if (reader.Load(name.CStr()) && reader.SelectSection("Shadow"))
            shadow->ReadKeys(reader);
        // One object that fails stops Load with 0; the objects placed before it stay in objects_.
        if (!Place(o.model, o.vertexX, o.vertexY, o.heading, std::move(shadow)))
            return 0;
    }
    return 1;
}

int SurfaceScene::Place(const std::string& model, int32_t x, int32_t y, float heading,
                        std::unique_ptr<SurfaceShadow> shadow)
{
    // The collection loads the model by name. Anything that is not an Object_3D counts as missing.
    auto* loaded = dynamic_cast<Object_3D*>(RenderContext().models->Get(TextString(model.c_str())));
    if (loaded == nullptr)
        return 0;
    Standing s;
    s.node = std::make_unique<ModelNode>();
    // Each standing object gets its own clone, so AddCrates can place the same model many times.
    s.node->SetModel(loaded->Clone());
    const Vector scale = surface_->Scale();
    // The ground height at the map vertex is scaled by scale.z; x and y are the vertex indices
    // times the cell size, so the model stands on the floor.
    const float ground = static_cast<float>(SurfaceMaps::At(surface_->Maps()->Height(), x, y)) * scale.z;
    const Vector position(static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y, ground);
    const Vector angles(heading, 0.0f, 0.0f);
    s.node->SetMotion(&position, nullptr, 0.0f);
    s.node->SetOrientation(&angles, nullptr, 0.0f);
    s.node->UpdateTransform(0);
    s.shadow = std::move(shadow);
    objects_.push_back(std::move(s));
    return 1;
}

void SurfaceScene::AddCrates(int n)
{
    // side is the smallest square that holds n. For n=5, side is 3: x goes to 137, 139 and 141,
    // over rows 97 and 99.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        const int32_t x = static_cast<int32_t>(kEyeCellX) - side + 2 * (i % side);
        const int32_t y = static_cast<int32_t>(kEyeCellY) - side + 2 * (i / side);
        // Place's result is not checked, so a crate that fails to load is left out.
        Place("sfcrate.mod", x, y, 0.3f * static_cast<float>(i), std::make_unique<SurfaceShadow>(4, -3.0f, 900.0f));
    }
}

void SurfaceScene::SetShading(int32_t mode)
{
    VECT& vect = RenderContext();
    vect.shadingMode = mode;
    SetRasterShadingMode(mode);
    if (surface_ == nullptr)
        return;
    // Gouraud loads the normals only when they are not held yet, and any other mode frees them.
    // Before Load, only the context changes.
    if (mode == 2 && surface_->VertexNormals() == nullptr)
        surface_->LoadVertexNormals(fixturegen::kSurfaceNormals);
    else if (mode != 2)
        surface_->ReleaseVertexNormals();
}

void SurfaceScene::SetFarPlane(float far)
{
    VECT& vect = RenderContext();
    camera_.farPlane = far;
    // The depth cue runs from the light front to the far plane. The reciprocal is stored together
    // with the plane so the two stay in step.
    camera_.depthCue.SetRange(kLightFront, far, 2.0f);
    vect.cueingBackPlane = far;
    vect.cueingBackPlaneReciprocal = 1.0f / far;
}

SurfaceObject SurfaceScene::At(int32_t i) const
{
    const Standing& s = objects_[static_cast<size_t>(i)];
    SurfaceObject o;
    // The renderer only passes the object through: the node stands for it.
    o.object = reinterpret_cast<WorldObject*>(s.node.get());
    o.node = s.node.get();
    const Vector scale = surface_->Scale();
    // The cell comes from the node's world position, floored so that negative coordinates fall in
    // the lower cell.
    o.cell = SOB_TerrainReference(static_cast<int32_t>(std::floor(s.node->position.x / scale.x)),
                                  static_cast<int32_t>(std::floor(s.node->position.y / scale.y)));
    o.shadow = s.shadow.get();
    o.state = 1;
    return o;
}

Vector SurfaceScene::CellSize() const
{
    return surface_->Scale();
}

void SurfaceScene::Render(const Pose& pose)
{
    VECT& vect = RenderContext();
    // The eye is reset every frame, so a pose only turns the camera and never moves it.
    camera_.position = Eye();
    camera_.heading.Set(pose.heading);
    camera_.pitch.Set(pose.pitch);
    camera_.roll.Set(0.0f);
    camera_.UpdateView();
    // A new frame: every pixel open; the floor and its objects front to
    // back, each pixel written once; then the pixels still open get the
    // background.
    SpanMask& mask = *view_.Attachment();
    mask.ResetRows();
    // The shared raster view is pointed at this camera before the surface draws.
    vect.rasterView.SetCamera(&camera_);
    surface_->Draw(*this, camera_);
    // Only the pixels the mask still shows open get the fog colour.
    mask.Fill(view_, 1, Background());
}

uint16_t SurfaceScene::Background()
{
    return fixturegen::Pack565(fixturegen::kFogColour[0], fixturegen::kFogColour[1], fixturegen::kFogColour[2]);
}

uint64_t SurfaceScene::Hash() const
{
    // Every byte of the buffer is folded in memory order, two per pixel, so the same frame always
    // gives the same hash.
    uint64_t h = 0xCBF29CE484222325ull;
    const uint8_t* p = pixels_.Pixels();
    for (int32_t i = 0; i < 2 * kWidth * kHeight; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

std::vector<uint32_t> SurfaceScene::Rgb() const
{
    std::vector<uint32_t> rgb(static_cast<size_t>(kWidth) * kHeight);
    const uint8_t* p = pixels_.Pixels();
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Each pixel is 565, low byte first: red in the top 5 bits, green in the middle 6, blue in
        // the low 5.
        const uint32_t v = static_cast<uint32_t>(p[2 * i] | p[2 * i + 1] << 8);
        // Red 31 gives (7905+15)/31 = 255, and red 16 gives (4080+15)/31 = 132.
        const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        // Each component widened to 8 bits as the display card's scanout
        // does: rounded to the nearest of 0..255.
        rgb[i] = ((r * 255 + 15) / 31) << 16 | ((g * 255 + 31) / 63) << 8 | (b * 255 + 15) / 31;
    }
    return rgb;
}

bool SurfaceScene::WriteTga(const std::string& path) const
{
    // Rgb converts the frame anew on each call, and the canvas pixels stay untouched.
    return fixturegen::TgaFile(Rgb(), kWidth, kHeight).SaveTo(path);
}

} // namespace surfacedemo
