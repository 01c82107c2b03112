// The demo sea floor on the screen: the fixture generator's demo surface
// with its three test objects standing on it (each with the shadow or light
// spot its description gives), drawn by the terrain renderer through a
// perspective camera into a 640 x 480 16-bit canvas with its coverage mask,
// the open pixels filled with the fog colour afterwards: one frame as the
// mission draws its view.
//
// The surfacerender program, the tests that pin its frames and the
// renderer's benchmark use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "terrain/render/SurfaceObjects.h"
#include "terrain/render/SurfaceShadow.h"
#include "tools/fixturegen/DataSet.h"

class Surface;

namespace surfacedemo {

// A camera pose: heading and pitch in radians.
struct Pose {
    float heading;
    float pitch;
};

// The 32 poses of the pinned frames: 16 headings (a sixteenth of a turn
// apart, each a little past a sector's start) at 2 pitches.
std::vector<Pose> StandardPoses();

// What the scene loads: the demo surface and the standing objects.
fixturegen::DataSet SceneDataSet();

class SurfaceScene final : public SurfaceObjects {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // The camera's far plane: a footprint of a few hundred vertices.
    static constexpr float kFarPlane = 9000.0f;

    SurfaceScene();
    ~SurfaceScene() override;
    SurfaceScene(const SurfaceScene&) = delete;
    SurfaceScene& operator=(const SurfaceScene&) = delete;

    // Sets the render context up as the mission does (16-bit colour, front
    // to back, lighting, collections under vfx\ of the current directory,
    // where SceneDataSet must have been written), loads the demo surface and
    // places the three objects. 0 when a model cannot be loaded.
    int Load();
    // 1 flat, 2 gouraud: the surface keeps vertex normals only in gouraud
    // shading.
    void SetShading(int32_t mode);
    // The far plane and the ranges that go with it.
    void SetFarPlane(float far);
    // n more crates on the plain around the camera's spot (for the
    // benchmark): a grid of them 2 cells apart.
    void AddCrates(int n);
    // Draws one frame from the camera's spot at the pose.
    void Render(const Pose& pose);

    const PixelBuffer& Pixels() const { return pixels_; }
    Canvas& View() { return view_; }
    PerspectiveCamera& Camera() { return camera_; }
    Surface& Floor() { return *surface_; }
    // FNV-1a of the frame's pixel bytes.
    uint64_t Hash() const;
    static uint16_t Background();
    // The frame as 0x00RRGGBB pixels, top row first.
    std::vector<uint32_t> Rgb() const;
    // An uncompressed 24-bit TGA picture at the host path.
    bool WriteTga(const std::string& path) const;

    // The objects as the renderer reads them.
    int32_t Count() const override { return static_cast<int32_t>(objects_.size()); }
    SurfaceObject At(int32_t i) const override;
    Vector CellSize() const override;

    // Where the camera stands: above the plain west of the ridge.
    static Vector Eye();

private:
    struct Standing {
        std::unique_ptr<ModelNode> node;
        std::unique_ptr<SurfaceShadow> shadow;
    };
    // A node with a copy of the model at map vertex (x, y) on the ground.
    int Place(const std::string& model, int32_t x, int32_t y, float heading, std::unique_ptr<SurfaceShadow> shadow);

    PixelBuffer pixels_;
    Canvas view_;
    PerspectiveCamera camera_;
    std::unique_ptr<Surface> surface_;
    std::vector<Standing> objects_;
};

} // namespace surfacedemo
