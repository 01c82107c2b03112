// The span-buffer renderer: textured polygons drawn front to back into a
// 16-bit canvas through its coverage rows, each screen pixel written at most
// once per frame.
//
// One RasterView lives in the render context. The owner of a view binds its
// camera (SetCamera); the textured patches then hand it their polygons, whose
// corners index the render context's current vertex buffer (projected
// positions, view positions and lights). Four operations: affine or
// perspective-correct texture mapping, each with a flat light or a light per
// corner. The operations set up the left and right edge chains and hand the
// polygon to a span filler (SpanFillers.h).
//
// Edge rule: an edge from top point T to bottom point B (screen y down)
// covers the lines trunc(T.y) + 1 .. trunc(B.y); its x is taken at each of
// those lines, and line F is drawn on canvas row F - 1. On each line the
// pixels xl = floor(left x) .. floor(right x) - 1 are covered. A polygon
// whose first line would land above row 0 is not drawn.
#pragma once

#include <cstdint>

#include "engine3d/math/Vector.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/raster/RasterState.h"

class Camera;
class Canvas;
class PatchPatt_3D;
class VertexBuffer;

// The most corners a polygon may have when it reaches a drawer, also after
// the patches' clipping in 3D (the per-corner arrays and each edge chain hold
// this many). The clipper skips a polygon that would have more.
constexpr int kMaxPolygonCorners = 12;

// One edge of a chain. lineCount -1 ends a chain.
struct SpanEdge {
    int32_t firstLine = 0;  // trunc(top y) + 1
    int32_t light = 0;      // 16.16, at the first line
    int32_t x = 0;          // 16.16, at the first line
    int32_t u = 0, v = 0;   // 16.16, at the first line (affine edges)
    int32_t lightStep = 0;
    int32_t xStep = 0;
    int32_t uStep = 0, vStep = 0;
    int32_t lineCount = -1;  // trunc(bottom y) - trunc(top y)
};

class RasterView {
public:
    // Fills the reciprocal table; no camera; half height off; subdivision 4.
    RasterView();
    ~RasterView();

    RasterView(const RasterView&) = delete;
    RasterView& operator=(const RasterView&) = delete;

    // Binds the camera and its canvas, re-applies the half-height flag to the
    // rasteriser and the camera, and takes the camera's projection.
    void SetCamera(Camera* camera);
    // Draws onto a surface that is no canvas (tests, tools); the camera stays.
    void SetSurface(const RasterSurface& surface);
    // Both half-height flags and, with a camera, the camera's.
    void SetHalfHeight(int32_t flag);
    int32_t GetHalfHeight() const;

    // Perspective set-up from corners 0..2 of the polygon: their view
    // positions and (u, v). 0 (and the gradients marked unusable, so that the
    // perspective operations draw nothing) when the texture coordinates of
    // the three corners are collinear or a corner is outside the vertex
    // buffer; 1 otherwise.
    int SetTextureGradients(const CornerBlock& block);
    int SetTextureGradients(const PatchPatt_3D& patch);
    // The same from three given (u, v) pairs in texels (x, y of each vector)
    // and three view positions.
    int SetGradientsFrom(const Vector* textureCoordinates, const Vector* positions);
    bool GradientsUsable() const { return gradientsUsable_; }
    // (u, v) in texels at a projected point, from the current gradients.
    void TextureAt(const ProjectedVertex& p, float& u, float& v) const;
    // The view-space point of the texture plane at (u, v) in texels.
    void PlanePointAt(float u, float v, Vector& out) const;
    // The constant gradients of an affine triangle: corners' texture
    // coordinates (16.16 held as floats, x and y of each vector), projected
    // positions [and lights].
    void SetAffineGradients(const Vector* textureCoordinates, const ProjectedVertex* projected);
    void SetAffineGouraudGradients(const Vector* textureCoordinates, const ProjectedVertex* projected,
                                   const float* lights);
    // The line numerators one line further down.
    void StepLine();
    // (u, v) in 16.16 at screen x on the current line (truncated products).
    void TextureAtX(int32_t x, int32_t& u, int32_t& v) const;

    // The four polygon operations. 1 when the polygon went to a filler, 0
    // when nothing was drawn: a chain came out empty, the polygon has fewer
    // than 3 or more than kMaxPolygonCorners corners, a corner lies outside
    // the vertex buffer, there is no texture or 16-bit shading table, no
    // surface with coverage rows, or (perspective) the gradients are
    // unusable. n: the perspective subdivision exponent (exact division every
    // 2^n pixels), 0..10.
    int DrawPerspectiveFlat(CornerBlock& block, int n);
    int DrawPerspectiveGouraud(CornerBlock& block, int n);
    int DrawAffineFlat(CornerBlock& block);
    int DrawAffineGouraud(CornerBlock& block);
    // DrawPerspectiveFlat with the corner positions of the previous polygon.
    int DrawPerspectiveFlatPrepared(CornerBlock& block, int n);

    // Edge set-up from corner a (top) to corner b (bottom) of the current
    // polygon: appends at `at` and answers the next record, or `at` when the
    // edge covers no line.
    SpanEdge* AddEdge(SpanEdge* at, int a, int b);
    SpanEdge* AddEdgeLight(SpanEdge* at, int a, int b);
    SpanEdge* AddEdgeUV(SpanEdge* at, int a, int b);
    SpanEdge* AddEdgeUVLight(SpanEdge* at, int a, int b);

    // The surface the fillers draw on: the bound camera's canvas, or the
    // surface given by SetSurface.
    RasterSurface Surface() const;

    // Projection of the bound camera.
    int32_t centreXInt = 0;
    int32_t centreYInt = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float xFactor = 0.0f;  // 65536 / horizontal scale
    float yFactor = 0.0f;  // 65536 / vertical scale
    // Exact perspective division every 2^subdivision pixels.
    int32_t subdivision = 4;

    // Perspective state: corner 0's (u, v) in 16.16, the line numerators of
    // u, v and the denominator at the current line (at x = centre x), and
    // the nine gradients (u per x, per line, constant; v ...; denominator ...).
    int32_t u0 = 0, v0 = 0;
    float lineU = 0.0f, lineV = 0.0f, lineD = 0.0f;
    float uPerX = 0.0f, uPerLine = 0.0f, uConst = 0.0f;
    float vPerX = 0.0f, vPerLine = 0.0f, vConst = 0.0f;
    float dPerX = 0.0f, dPerLine = 0.0f, dConst = 0.0f;
    float du1 = 0.0f, dv1 = 0.0f, du2 = 0.0f, dv2 = 0.0f;
    Vector axisU, axisV;
    // The constant gradients of the current affine triangle.
    float dudx = 0.0f, dvdx = 0.0f, dldx = 0.0f;
    int32_t dudxInt = 0, dvdxInt = 0, dldxInt = 0;

    Canvas* canvas = nullptr;
    Camera* camera = nullptr;

    // The chains of the current polygon (one record more than edges, for the
    // end mark).
    SpanEdge left[kMaxPolygonCorners + 1];
    SpanEdge right[kMaxPolygonCorners + 1];
    // Per corner: texture coordinates (perspective: corners 0..2 in texels;
    // affine: 16.16 as floats), projected positions, view positions of
    // corners 0..2, lights (16.16 as floats).
    Vector cornerTexture[kMaxPolygonCorners];
    ProjectedVertex cornerProjected[kMaxPolygonCorners];
    Vector cornerPosition[3];
    float cornerLight[kMaxPolygonCorners] = {};

private:
    // Copies the corners' projected positions (and lights) of the polygon;
    // false when the polygon cannot be drawn.
    bool LoadCorners(const CornerBlock& block, const VertexBuffer& vb, bool vertexLights);
    // Builds both chains for the current corners with the given edge maker;
    // false when either chain came out empty.
    template <class MakeEdge>
    bool BuildChains(int n, MakeEdge&& make);
    bool CanDraw(const CornerBlock& block) const;
    int DrawPerspective(CornerBlock& block, int n, bool refreshCorners, bool gouraudLights);

    int cornerCount_ = 0;
    bool gradientsUsable_ = false;
    bool surfaceSet_ = false;
    RasterSurface surface_;
};
