/*
 * Owns the per-vertex, per-patch and extra-word arrays of the vertex buffer, sized together by
 * Allocate and freed together by Release; the three counts are the capacities that the accessors
 * report.
 */
#include "engine3d/texture/VertexBuffer.h"

#include <cassert>

VertexBuffer::VertexBuffer() : vertexCount(0), patchCount(0), extraCount(0) {}

VertexBuffer::~VertexBuffer()
{
    Release();
}

void VertexBuffer::Allocate(int n, int m, int k)
{
    // Releasing first means a repeated call never keeps arrays of the earlier size.
    Release();
    assert(n >= 0 && m >= 0 && k >= 0);
    // With a negative size (assert off), everything stays released and every capacity reads 0.
    if (n < 0 || m < 0 || k < 0)
        return;
    viewPositions.reset(new Vector[n]);
    clipCodes.reset(new int32_t[n]);
    projected.reset(new ProjectedVertex[n]);
    screenPoints.reset(new ScreenPoint[n]);
    lights.reset(new int32_t[n]);
    patchVisible.reset(new int32_t[m]);
    patchClipOr.reset(new int32_t[m]);
    patchClipAnd.reset(new int32_t[m]);
    extra.reset(new int32_t[k]);
    // The counts are set only after every array exists.
    vertexCount = n;
    patchCount = m;
    extraCount = k;
}

void VertexBuffer::Release()
{
    viewPositions.reset();
    clipCodes.reset();
    projected.reset();
    screenPoints.reset();
    lights.reset();
    patchVisible.reset();
    patchClipOr.reset();
    patchClipAnd.reset();
    extra.reset();
    vertexCount = patchCount = extraCount = 0;
}
