// The terrain renderer's working state, held by the Surface and rebuilt
// every frame: the footprint of the frame, the linear copies of the map
// bytes under it, the camera-space cell steps, the frame's camera and
// objects, the polygon being emitted and the per-cell sort of objects.
#pragma once

#include "engine3d/math/Matrix.h"
#include "engine3d/math/Vector.h"

#include <array>
#include <cstdint>
#include <utility>

class Camera;
class ModelNode;
class PatchPatt_3D;
class SurfaceDrawTrace;
class SurfaceObjects;
class SurfaceShadow;

// The rectangle of map cells a camera can see: first to last cell (both
// inclusive, each widened by one cell), W x H vertices, and the world box
// it was taken from.
struct SurfaceFootprint {
    Vector minimum{0.0f, 0.0f, 0.0f};
    Vector maximum{0.0f, 0.0f, 0.0f};
    int32_t firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    int64_t w = 0, h = 0;
    int64_t Vertices() const { return w * h; }
};

struct SurfaceRenderState {
    static constexpr int kVertices = 2048;

    // Per footprint vertex: the fold flag, height, tile slot and tile
    // orientation of its map vertex (the cell whose lowest corner it is).
    std::array<uint8_t, kVertices> fold{};
    std::array<uint8_t, kVertices> height{};
    std::array<uint8_t, kVertices> slot{};
    std::array<uint8_t, kVertices> orientation{};
    int32_t vertexCount = 0;
    SurfaceFootprint footprint;
    int32_t w = 0, h = 0;
    Matrix cameraRotation;
    PatchPatt_3D* patch = nullptr;
    Camera* camera = nullptr;
    const SurfaceObjects* objects = nullptr;
    int32_t clipAnd = 0, clipOr = 0;
    // Camera-space steps of one cell east, one cell north, one height step.
    Vector east{0.0f, 0.0f, 0.0f};
    Vector north{0.0f, 0.0f, 0.0f};
    Vector up{0.0f, 0.0f, 0.0f};
    // The footprint's first vertex at height 0, in camera space.
    Vector origin{0.0f, 0.0f, 0.0f};
    // The objects of one cell with their squared distances from the eye.
    std::array<std::pair<float, ModelNode*>, kVertices> sort{};
    // The shadows of the frame's objects, in the order they were applied.
    std::array<SurfaceShadow*, kVertices> shadows{};
    int32_t shadowCount = 0;
    SurfaceDrawTrace* trace = nullptr;
};
