// A camera that divides by depth.
#pragma once

#include "engine3d/view/Camera.h"

// final: the vertex loop's projection calls resolve to this class's own
// projection and are inlined (TransformVertices runs for every drawn model).
class PerspectiveCamera final : public Camera {
public:
    explicit PerspectiveCamera(Canvas* canvas = nullptr, int width = 0, int height = 0);
    ~PerspectiveCamera() override;

    // Sets the full horizontal view angle: s = (clipRight - clipLeft) / tan(angle / 2),
    // scale = (s, 1.0, -s) at full height.
    void SetViewAngle(float radians);

    void ClipSegment(int planeBit, const Vector& a, const Vector& b, Vector& out,
                     float& t) const override;
    void TransformVertices(const Vector& modelPosition, const Matrix& modelRotation,
                           const Vector* vertices, int count) override;
    void Unproject(const ProjectedVertex& p, Vector& out) const override;
    void Project(const Vector& v, ProjectedVertex& out) const override;

    Angle viewAngle;
};
