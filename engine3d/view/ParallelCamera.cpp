/*
 * Orthographic camera: view-space x and z map linearly onto the screen through scale and centre,
 * while view y is kept as depth with no division. Project and Unproject invert each other.
 * ClipSegment inverts the same mapping to place the screen clip edges back in view space.
 * TransformVertices writes view positions, projections and clip codes into the render context's
 * current vertex buffer.
 */
#include "engine3d/view/ParallelCamera.h"

#include "engine3d/texture/VECT.h"

ParallelCamera::ParallelCamera(Canvas* canvas, int width, int height)
    : Camera(canvas, width, height)
{
}

ParallelCamera::~ParallelCamera() = default;

void ParallelCamera::Project(const Vector& v, ProjectedVertex& out) const
{
    // Example: with scale.x 2 and centre.x 160, v.x 10 gives out.x 180, and Unproject turns 180
    // back into (180 − 160) / 2 = 10.
    out.x = scale.x * v.x + centre.x;
    out.depth = v.y;
    out.y = scale.z * v.z + centre.z;
}

void ParallelCamera::Unproject(const ProjectedVertex& p, Vector& out) const
{
    out.Set((p.x - centre.x) / scale.x, p.depth, (p.y - centre.z) / scale.z);
}

void ParallelCamera::ClipSegment(int planeBit, const Vector& a, const Vector& b, Vector& out,
                                 float& t) const
{
    Vector d = b - a;
    switch (planeBit) {
    case kClipLeft:
    case kClipRight: {
        float c = planeBit == kClipLeft ? clipLeft : clipRight;
        // The screen edge c becomes a view-space x by inverting Project. t is the fraction along
        // a→b at which x reaches it, so a t in [0, 1] puts the crossing on the segment.
        float xs = (c - centre.x) / scale.x;
        t = (xs - a.x) / d.x;
        out.Set(xs, a.y + t * d.y, a.z + t * d.z);
        break;
    }
    case kClipBelow:
    case kClipAbove: {
        float c = planeBit == kClipBelow ? clipBottom : clipTop;
        float zs = (c - centre.z) / scale.z;
        t = (zs - a.z) / d.z;
        out.Set(a.x + t * d.x, a.y + t * d.y, zs);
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

void ParallelCamera::TransformVertices(const Vector& modelPosition, const Matrix& modelRotation,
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
        // Clip codes are read from the projected vertex, so they must be computed after
        // ProjectToScreen has filled it.
        vb.clipCodes[i] = ClipCode(vb.projected[i]);
    }
}
