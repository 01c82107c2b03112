// A camera: turns world-space geometry into screen positions for one canvas.
//
// It holds the eye position and orientation, the projection (scale and
// centre), the screen clip bounds, the near and far depth planes and the
// depth cue of the model lighting. View space is x right, y forward (depth),
// z up; a projected point keeps the slots (screen x, depth, screen y), screen
// y growing downward.
//
// Screen outcode bits: 0x01 left, 0x02 right, 0x04 below (beyond the bottom
// bound), 0x08 above, 0x10 nearer than nearPlane, 0x20 farther than farPlane.
//
// Record (180 bytes, little-endian): viewHeading, viewPitch, viewRoll (20
// bytes each), userWord (4), position, relativePosition (12 each), heading,
// pitch, roll (20 each), scale, centre (12 each), nearPlane, farPlane (4 each).
// The offsets, matrices, canvas, depth cue, clip bounds and halfHeight are
// not stored.
#pragma once

#include <cstdint>

#include "base/persistence/PersistentObject.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/Vector.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/raster/ScreenPoint.h"
#include "engine3d/texture/DepthCue_3D.h"

class Canvas;

class Camera : public PersistentObject {
public:
    static constexpr int kClipLeft = 0x01;
    static constexpr int kClipRight = 0x02;
    static constexpr int kClipBelow = 0x04;
    static constexpr int kClipAbove = 0x08;
    static constexpr int kClipNear = 0x10;
    static constexpr int kClipFar = 0x20;

    // Angles 0, matrices identity, scale (1, 0, -1), position 0; with a
    // canvas (of the given size in pixels) the viewport and the centre are
    // set from it. nearPlane and farPlane are left for the owner to set.
    explicit Camera(Canvas* canvas = nullptr, int width = 0, int height = 0);
    ~Camera() override;

    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // screen := canvas; clip bounds 0.5, 0.5, width - 0.5, height - 0.99.
    void SetViewport(Canvas* canvas, int width, int height);
    // centre := (0.5 width, 1.0, 0.5 height).
    void SetCentre(int width, int height);
    // Flag 1 halves clipBottom, the vertical scale and the vertical centre
    // (once); flag 0 doubles them back; anything else changes nothing.
    void SetHalfHeight(int flag);
    // Rebuilds the matrices from heading, pitch and roll (plus the offsets)
    // unless they are bit for bit those the matrices were built from.
    void UpdateView();
    // Turns the view by the offsets of the direction bits (0x10 ahead,
    // 0x20 behind, 0x01 left, 0x02 right, 0x08 up, 0x04 down) and rebuilds.
    void SetViewDirection(int bits);
    // The screen outcode of a projected point; points on a bound are inside.
    int ClipCode(const ProjectedVertex& p) const;

    // The record above; Read always rebuilds the matrices afterwards. 1 when
    // the whole record was transferred; Read changes nothing when it is cut
    // short.
    int Read(File& file) override;
    int Write(File& file) override;

    // Cuts the view-space segment a-b at the plane of planeBit: t, then the point.
    virtual void ClipSegment(int planeBit, const Vector& a, const Vector& b, Vector& out,
                             float& t) const = 0;
    // Transforms the vertices of a model at position P with rotation R into
    // the current vertex buffer (view positions, projections, screen points
    // and clip codes, from slot 0 on).
    virtual void TransformVertices(const Vector& modelPosition, const Matrix& modelRotation,
                                   const Vector* vertices, int count) = 0;
    // A projected point back into view space.
    virtual void Unproject(const ProjectedVertex& p, Vector& out) const = 0;
    // Project, then the screen point truncated toward zero (its first word
    // left alone).
    virtual void ProjectToScreen(const Vector& v, ProjectedVertex& out, ScreenPoint& sp) const
    {
        Project(v, out);
        sp.x = TruncateToInt(out.x);
        sp.y = TruncateToInt(out.y);
    }
    // A view-space point onto the screen.
    virtual void Project(const Vector& v, ProjectedVertex& out) const = 0;

    Angle viewHeading, viewPitch, viewRoll;
    uint8_t userWord[4];
    Matrix rotation;          // camera to world
    Matrix inverseRotation;   // world to camera
    Matrix combinedRotation;  // scratch: inverseRotation x the current model's rotation
    Angle headingOffset, pitchOffset, rollOffset;
    Vector position;
    Vector relativePosition;  // scratch: the current model's origin in view space
    Angle heading, pitch, roll;
    Canvas* screen;           // not owned
    DepthCue_3D depthCue;
    Vector scale;
    Vector centre;
    float nearPlane, farPlane;
    float clipLeft, clipTop, clipRight, clipBottom;
    int32_t halfHeight;

protected:
    // Steps 1 and 2 of the vertex transform: relativePosition and
    // combinedRotation for the model; returns the number of vertices that fit
    // the current vertex buffer.
    int PrepareTransform(const Vector& modelPosition, const Matrix& modelRotation, int count);
    // Rebuilds the matrices whatever the angles hold.
    void RebuildView();
};
