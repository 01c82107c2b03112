// The per-vertex and per-patch arrays of the model being drawn.
//
// A camera transforms and projects a model's vertices into slots 0 .. N-1;
// the clippers append their new vertices from N on. Allocated once and reused
// by every model and every frame: drawing allocates nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine3d/math/Vector.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/raster/ScreenPoint.h"

class VertexBuffer {
public:
    VertexBuffer();
    ~VertexBuffer();

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Releases the arrays, then allocates n vertices, m patches and k extra words.
    void Allocate(int n, int m, int k);
    // Frees every array; all become null.
    void Release();

    int VertexCapacity() const { return vertexCount; }
    int PatchCapacity() const { return patchCount; }
    int ExtraCapacity() const { return extraCount; }

    // Per vertex.
    std::unique_ptr<Vector[]> viewPositions;
    std::unique_ptr<int32_t[]> clipCodes;
    std::unique_ptr<ProjectedVertex[]> projected;
    std::unique_ptr<ScreenPoint[]> screenPoints;
    std::unique_ptr<int32_t[]> lights;  // 16.16 light levels
    // Per patch.
    std::unique_ptr<int32_t[]> patchVisible;
    std::unique_ptr<int32_t[]> patchClipOr;
    std::unique_ptr<int32_t[]> patchClipAnd;
    // Model-node words.
    std::unique_ptr<int32_t[]> extra;

private:
    int vertexCount;
    int patchCount;
    int extraCount;
};
