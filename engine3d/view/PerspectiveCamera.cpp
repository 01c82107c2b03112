/*
 * Perspective camera: screen x and z are view x and z scaled, divided by the view depth y, then
 * offset by centre. SetViewAngle derives the scale from the clip width. Project divides by depth
 * and Unproject multiplies by it. ClipSegment finds where a segment meets the planes through the
 * eye that the screen edges define. TransformVertices fills the current vertex buffer as the
 * parallel camera does.
 */
#include "engine3d/view/PerspectiveCamera.h"

#include <cmath>

#include "engine3d/texture/VECT.h"

PerspectiveCamera::PerspectiveCamera(Canvas* canvas, int width, int height)
    : Camera(canvas, width, height)
{
    viewAngle.Clear();
}

PerspectiveCamera::~PerspectiveCamera() = default;

void PerspectiveCamera::SetViewAngle(float radians)
{
    // Example: clipLeft 0, clipRight 320 and an angle of π/2 give tan(π/4) = 1, so s = 320. The
    // negative z scale makes larger view z give smaller screen y.
    float s = static_cast<float>((clipRight - clipLeft) / std::tan(static_cast<double>(radians) / 2.0));
    scale.Set(s, 1.0f, -s);
    viewAngle.Set(radians);
}

void PerspectiveCamera::Project(const Vector& v, ProjectedVertex& out) const
{
    // Points at or behind the eye use a fixed factor instead of dividing.
    float w = v.y > 0.001f ? 1.0f / v.y : 1000.0f;
    out.x = scale.x * v.x * w + centre.x;
    out.depth = v.y;
    out.y = scale.z * v.z * w + centre.z;
}

void PerspectiveCamera::Unproject(const ProjectedVertex& p, Vector& out) const
{
    // Multiplying by depth undoes Project's division, but only for depths above 0.001, where
    // Project did not use the fixed factor.
    out.Set((p.x - centre.x) * p.depth / scale.x, p.depth, (p.y - centre.z) * p.depth / scale.z);
}

void PerspectiveCamera::ClipSegment(int planeBit, const Vector& a, const Vector& b, Vector& out,
                                    float& t) const
{
    Vector d = b - a;
    switch (planeBit) {
    case kClipLeft:
    case kClipRight: {
        float c = planeBit == kClipLeft ? clipLeft : clipRight;
        // The edge plane is scale.x·x/y + centre.x = c, that is y = k·x; putting a + t·d into it
        // and solving gives t.
        float k = scale.x / (c - centre.x);
        t = (k * a.x - a.y) / (d.y - k * d.x);
        out = a + d * t;
        break;
    }
    case kClipBelow:
    case kClipAbove: {
        float c = planeBit == kClipBelow ? clipBottom : clipTop;
        float k = scale.z / (c - centre.z);
        t = (k * a.z - a.y) / (d.y - k * d.z);
        out = a + d * t;
        break;
    }
    case kClipNear:
    case kClipFar: {
        float p = planeBit == kClipNear ? nearPlane : farPlane;
        t = (p - a.y) / d.y;
        out.Set(a.x + t * d.x, p, a.z + t * d.z);
        break;
    }
    default:
        break;
    }
}

void PerspectiveCamera::TransformVertices(const Vector& modelPosition, const Matrix& modelRotation,
                                          const Vector* vertices, int count)
{
    int n = PrepareTransform(modelPosition, modelRotation, count);
    VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    const Matrix& m = combinedRotation;
    for (int i = 0; i < n; ++i) {
        const Vector& v = vertices[i];
        Vector& view = vb.viewPositions[i];
        view.x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + relativePosition.x;
        view.y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + relativePosition.y;
        view.z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + relativePosition.z;
        ProjectToScreen(view, vb.projected[i], vb.screenPoints[i]);
        vb.clipCodes[i] = ClipCode(vb.projected[i]);
    }
}
