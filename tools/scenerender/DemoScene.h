// The engine's demo scene: the fixture generator's data set loaded through
// the render context's collections, a tree of model nodes (textured cubes at
// several distances and angles, a ball riding on one of them, a model with a
// transparent lattice) and a perspective camera, drawn front to back into a
// 640 x 480 16-bit canvas with its coverage mask, the open pixels filled
// with the fog colour afterwards: one frame as the mission draws its view.
//
// The scene renderer program and the tests that pin its frames use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/view/PerspectiveCamera.h"

namespace demo {

struct FrameSettings {
    const char* name;
    int32_t affine;   // 1 affine texture mapping, 0 perspective
    int32_t shading;  // 1 flat, 2 gouraud
    float time;       // seconds of the scene's slow turning
};

// The four frames the tests pin: affine and perspective, flat and gouraud,
// at the same moment.
std::vector<FrameSettings> StandardFrames();

class DemoScene {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    DemoScene();
    ~DemoScene();

    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Writes the engine data set below the directory `root` (a relative
    // host directory, made when missing) and sets the render context up as
    // the mission does (16-bit colour, front to back, lighting), its
    // collections loading from root\texture\ and root\module\; then builds
    // the node tree. 0 when a model cannot be loaded.
    int Load(const std::string& root);
    // Draws one frame into the canvas.
    void Render(const FrameSettings& frame);

    const PixelBuffer& Pixels() const { return pixels_; }
    Canvas& View() { return view_; }
    // FNV-1a of the frame's pixel bytes.
    uint64_t Hash() const;
    // The 5:6:5 colour the open pixels are filled with.
    static uint16_t Background();

    // Writes the frame as an uncompressed 24-bit TGA picture (first line at
    // the top), created in the current directory through the engine's file
    // layer. 1 when written.
    int WriteTga(const char* name) const;

private:
    void Place(float time);

    PixelBuffer pixels_;
    Canvas view_;
    PerspectiveCamera camera_;
    ModelNode root_;
    std::vector<std::unique_ptr<ModelNode>> nodes_;
};

} // namespace demo
