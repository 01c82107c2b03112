#include "engine3d/model/ModelNode.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine3d/math/Intersect.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/Patch_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/Camera.h"

namespace {

float& Component(Vector& v, int k)
{
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

// The axis flag of component k (x or heading, y or pitch, z or roll).
int32_t AxisFlag(int k)
{
    return ModelNode::kAxisX << k;
}

float Length(const Vector& v)
{
    return std::sqrt(v.SquaredLength());
}

// The angle's sign flipped in place: radians negated, sine and negated sine
// exchanged, cosines kept (exact, unlike recomputing the sine of -value).
void Negate(Angle& a)
{
    a.value = -a.value;
    const float s = a.sine;
    a.sine = a.negSine;
    a.negSine = s;
}

} // namespace

ModelNode::ModelNode(int32_t kind_)
    : kind(kind_), offset(0.0f, 0.0f, 0.0f), acceleration(0.0f, 0.0f, 0.0f), velocity(0.0f, 0.0f, 0.0f),
      displacement(0.0f, 0.0f, 0.0f), previousPosition(0.0f, 0.0f, 0.0f), position(0.0f, 0.0f, 0.0f),
      forward(0.0f, 1.0f, 0.0f), root_(this)
{
}

ModelNode::~ModelNode()
{
    // A node must not outlive in its relatives' pointers: the children become
    // roots (keeping their last world positions) and the node leaves its
    // parent, whose tree then measures its radii without it.
    for (int i = 0; i < childCount_; ++i) {
        ModelNode* child = children_[i];
        children_[i] = nullptr;
        child->parent_ = nullptr;
        child->root_ = child;
        child->PropagateRoot();
    }
    childCount_ = 0;
    if (parent_ != nullptr)
        parent_->RemoveChild(this);
    model_.reset();
}

int ModelNode::Read(File&)
{
    return 1;
}

int ModelNode::Write(File&)
{
    return 1;
}

// --- Tree ----------------------------------------------------------------------

int ModelNode::Attach(ModelNode* child, bool radii)
{
    if (child == nullptr || childCount_ == kMaxChildren)
        return 0;
    children_[childCount_++] = child;
    child->parent_ = this;
    child->root_ = root_;
    root_->PropagateRoot();
    if (radii) {
        root_->ComputeRadius();
        root_->ComputeRadiusXY();
    }
    return 1;
}

int ModelNode::Detach(ModelNode* child, bool radii)
{
    int at = -1;
    for (int i = 0; i < childCount_; ++i) {
        if (children_[i] == child) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return 0;
    children_[at] = children_[childCount_ - 1];
    children_[childCount_ - 1] = nullptr;
    child->parent_ = nullptr;
    child->root_ = child;
    child->PropagateRoot();
    if (radii) {
        child->ComputeRadius();
        child->ComputeRadiusXY();
    }
    --childCount_;
    if (radii) {
        root_->ComputeRadius();
        root_->ComputeRadiusXY();
    }
    return 1;
}

int ModelNode::AddChild(ModelNode* child)
{
    return Attach(child, true);
}

int ModelNode::LinkChild(ModelNode* child)
{
    return Attach(child, false);
}

int ModelNode::RemoveChild(ModelNode* child)
{
    return Detach(child, true);
}

int ModelNode::UnlinkChild(ModelNode* child)
{
    return Detach(child, false);
}

void ModelNode::SetModel(std::unique_ptr<Object_3D> model)
{
    model_ = std::move(model);
    ComputeRadius();
    ComputeRadiusXY();
}

std::unique_ptr<Object_3D> ModelNode::DetachModel()
{
    return std::move(model_);
}

void ModelNode::Scale(int onlySelf, float sx, float sy, float sz)
{
    if (model_)
        model_->Scale(sx, sy, sz);
    offset.Set(offset.x * sx, offset.y * sy, offset.z * sz);
    if (!onlySelf) {
        for (int i = 0; i < childCount_; ++i)
            children_[i]->Scale(0, sx, sy, sz);
    }
    ComputeRadius();
    ComputeRadiusXY();
}

ModelNode** ModelNode::Flatten(int onlySelf, ModelNode** out, ModelNode** end)
{
    if (out == end)
        return out;
    *out++ = this;
    if (!onlySelf) {
        for (int i = 0; i < childCount_; ++i)
            out = children_[i]->Flatten(0, out, end);
    }
    return out;
}

float ModelNode::ComputeRadius()
{
    float reach = 0.0f;
    for (int i = 0; i < childCount_; ++i) {
        ModelNode* child = children_[i];
        const float r = child->ComputeRadius() + Length(child->offset);
        if (r > reach)
            reach = r;
    }
    modelRadius = model_ ? model_->ComputeRadius() : 0.0f;
    radius = modelRadius > reach ? modelRadius : reach;
    return radius;
}

float ModelNode::ComputeRadiusXY()
{
    float reach = 0.0f;
    for (int i = 0; i < childCount_; ++i) {
        ModelNode* child = children_[i];
        const Vector& o = child->offset;
        const float r = child->ComputeRadiusXY() + std::sqrt(o.x * o.x + o.y * o.y);
        if (r > reach)
            reach = r;
    }
    modelRadiusXY = model_ ? model_->ComputeRadiusXY() : 0.0f;
    radiusXY = modelRadiusXY > reach ? modelRadiusXY : reach;
    return radiusXY;
}

void ModelNode::PropagateRoot()
{
    for (int i = 0; i < childCount_; ++i) {
        children_[i]->root_ = root_;
        children_[i]->PropagateRoot();
    }
}

// --- Transforms ----------------------------------------------------------------

void ModelNode::RebuildLocalRotation()
{
    // Most nodes do not turn every frame: the matrix is rebuilt only when
    // the radians changed since the last build.
    if (heading.value != builtHeading || pitch.value != builtPitch || roll.value != builtRoll) {
        localRotation.SetRotation(heading, pitch, roll);
        builtHeading = heading.value;
        builtPitch = pitch.value;
        builtRoll = roll.value;
    }
}

void ModelNode::FollowParent(int onlySelf)
{
    RebuildLocalRotation();
    if (parent_ != nullptr) {
        worldRotation.SetProduct(parent_->worldRotation, localRotation);
        worldRotation.GetColumnY(forward);
        previousPosition = position;
        position = parent_->worldRotation.Apply(offset) + parent_->position;
        displacement = position - previousPosition;
    } else {
        // A root's position is moved only by the motion operations.
        worldRotation = localRotation;
        worldRotation.GetColumnY(forward);
    }
    if (!onlySelf) {
        for (int i = 0; i < childCount_; ++i)
            children_[i]->FollowParent(0);
    }
}

void ModelNode::UpdateTransform(int onlySelf)
{
    FollowParent(onlySelf);
}

void ModelNode::LocalToWorld(const Vector& local, Vector& world) const
{
    world = worldRotation.Apply(local) + position;
}

void ModelNode::WorldToLocal(const Vector& world, Vector& local) const
{
    // The transpose of the node's own rotation, built from the negated
    // angles in reverse order.
    Angle h, p, r;
    h.Assign(heading);
    p.Assign(pitch);
    r.Assign(roll);
    Negate(h);
    Negate(p);
    Negate(r);
    Matrix m;
    m.SetRotationInverse(h, p, r);
    local = m.Apply(world - position);
}

int ModelNode::PlaceCamera(Camera& camera) const
{
    camera.position = position;
    camera.heading.Assign(heading);
    camera.pitch.Assign(pitch);
    camera.roll.Assign(roll);
    camera.UpdateView();
    return 1;
}

void ModelNode::TakeCameraAngles(const Camera& camera)
{
    heading.Assign(camera.heading);
    pitch.Assign(camera.pitch);
}

void ModelNode::DrawModel(Camera& camera)
{
    if (!model_)
        return;
    if (shadingMode == kContextShading) {
        model_->Draw(position, worldRotation, camera);
        return;
    }
    // The node's own shading mode for its model only.
    VECT& vect = RenderContext();
    const int32_t previous = vect.shadingMode;
    vect.shadingMode = shadingMode;
    SetRasterShadingMode(shadingMode);
    model_->Draw(position, worldRotation, camera);
    vect.shadingMode = previous;
    SetRasterShadingMode(previous);
}

void ModelNode::Draw(Camera& camera)
{
    if (childCount_ == 0) {
        DrawModel(camera);
        return;
    }
    // The node and its flattened subtree, at most kMaxDrawNodes of them (the
    // list lives on the stack: drawing allocates nothing).
    ModelNode* nodes[kMaxDrawNodes];
    float distances[kMaxDrawNodes];
    ModelNode** end = Flatten(0, nodes, nodes + kMaxDrawNodes);
    const int n = static_cast<int>(end - nodes);
    for (int i = 0; i < n; ++i)
        distances[i] = (nodes[i]->position - camera.position).SquaredLength();
    // Adjacent swaps until a pass swaps nothing; equal distances keep their
    // order. Front to back (texture mode 1) draws the nearest first.
    const bool nearestFirst = GetRasterState().textureMode == 1;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            const bool swap = nearestFirst ? distances[i] > distances[i + 1] : distances[i] < distances[i + 1];
            if (swap) {
                std::swap(distances[i], distances[i + 1]);
                std::swap(nodes[i], nodes[i + 1]);
                swapped = true;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        nodes[i]->DrawModel(camera);
}

int ModelNode::MountOnPatch(const ModelNode& parent, const Vector& relative, float alpha, int32_t plane,
                            int32_t patchKey)
{
    const Object_3D* model = parent.GetModel();
    if (model == nullptr)
        return 0;
    const Patch_3D* patch = model->FindPatch(patchKey);
    if (patch == nullptr)
        return 0;
    const VertexArray_3D& positions = model->Positions();
    Plane_3D patchPlane;
    if (patch->ComputePlane(positions.Vectors(), positions.Count(), patchPlane) < 3)
        return 0;

    // A line along a model axis through two components of the relative
    // position, and a second one moved by alpha.
    const float s = std::sin(alpha), c = std::cos(alpha);
    Vector a, b, direction;
    switch (plane) {
    case 0:
        a.Set(relative.x, relative.y, 0.0f);
        b.Set(relative.x - s, relative.y + c, 0.0f);
        direction.Set(0.0f, 0.0f, 1.0f);
        break;
    case 1:
        a.Set(relative.x, 0.0f, relative.z);
        b.Set(relative.x - s, 0.0f, relative.z + c);
        direction.Set(0.0f, 1.0f, 0.0f);
        break;
    case 2:
        a.Set(0.0f, relative.y, relative.z);
        b.Set(0.0f, relative.y + c, relative.z + s);
        direction.Set(1.0f, 0.0f, 0.0f);
        break;
    default:
        return 0;
    }
    Vector p0, p1;
    float t = 0.0f;
    if (!IntersectRayPlane(Ray_3D(a, a + direction), patchPlane, p0, t) ||
        !IntersectRayPlane(Ray_3D(b, b + direction), patchPlane, p1, t))
        return 0;

    offset = p0;
    Vector f = p1 - p0;
    f.Normalize();
    const Vector up = patchPlane.Normal();
    // The right axis completes forward and up to a rotation: forward x up.
    // (The other order, up x forward, gives the mirror image of a rotation,
    // whose angles rebuild a frame tilted the other way on a sloping patch.)
    const Vector right = Cross(f, up);
    worldRotation.m00 = right.x;
    worldRotation.m10 = right.y;
    worldRotation.m20 = right.z;
    worldRotation.m01 = f.x;
    worldRotation.m11 = f.y;
    worldRotation.m21 = f.z;
    worldRotation.m02 = up.x;
    worldRotation.m12 = up.y;
    worldRotation.m22 = up.z;
    forward = f;
    // The angles of that rotation: the next UpdateTransform rebuilds it
    // relative to the parent.
    worldRotation.GetAngles(heading, pitch, roll);
    return 1;
}

// --- Aiming --------------------------------------------------------------------

void ModelNode::AimAngles(const Vector& pivot, const Vector& target, float& azimuth, float& elevation) const
{
    Vector right, up;
    worldRotation.GetColumnX(right);
    worldRotation.GetColumnZ(up);
    // The foot of the target on the horizontal plane through the pivot.
    Plane_3D horizontal;
    horizontal.SetPointNormal(pivot, up);
    Vector foot = target;
    float tUp = 0.0f;
    IntersectRayPlane(Ray_3D(target, target + up), horizontal, foot, tUp);
    Vector h = foot - pivot;
    const float length = Length(h);
    float cosine = Dot(forward, h * (1.0f / length));
    // Rounding may take the cosine of a target straight ahead or behind a
    // hair past 1; the arc cosine of that would not be a number.
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    azimuth = std::acos(cosine);
    // The side: the target lies to the right when the ray from it along the
    // right axis meets the vertical plane behind its start.
    Plane_3D vertical;
    vertical.SetPointNormal(pivot, right);
    Vector onPlane;
    float tRight = 0.0f;
    IntersectRayPlane(Ray_3D(target, target + right), vertical, onPlane, tRight);
    if (tRight < 0.0f)
        azimuth = -azimuth;
    elevation = std::atan(-tUp / length);
}

void ModelNode::AzimuthTo(const Vector& pivot, const Vector& target, float& azimuth) const
{
    float elevation = 0.0f;
    AimAngles(pivot, target, azimuth, elevation);
}

void ModelNode::ElevationTo(const Vector& pivot, const Vector& target, float& elevation) const
{
    float azimuth = 0.0f;
    AimAngles(pivot, target, azimuth, elevation);
}

void ModelNode::TurnAngleTo(const Vector& point, float& turn) const
{
    const float worldHeading = std::atan2(-worldRotation.m01, worldRotation.m11);
    const float dx = point.x - position.x, dy = point.y - position.y;
    const float targetHeading = std::atan2(-dx, dy);
    turn = Angle(worldHeading).DeltaTo(targetHeading);
}

// --- Motion --------------------------------------------------------------------

void ModelNode::SetPosition(int32_t axes, const Vector& v)
{
    if (parent_ != nullptr)
        return;
    previousPosition = position;
    Vector value = v;
    for (int k = 0; k < 3; ++k) {
        if (!(axes & AxisFlag(k)))
            continue;
        const float old = Component(position, k);
        Component(position, k) = Component(value, k);
        Component(displacement, k) = Component(position, k) - old;
    }
}

void ModelNode::Translate(int32_t axes, const Vector& v)
{
    Vector step = v;
    if (parent_ != nullptr) {
        for (int k = 0; k < 3; ++k) {
            if (axes & AxisFlag(k))
                Component(offset, k) += Component(step, k);
        }
        return;
    }
    previousPosition = position;
    for (int k = 0; k < 3; ++k) {
        if (axes & AxisFlag(k)) {
            Component(position, k) += Component(step, k);
            Component(displacement, k) = Component(step, k);
        }
    }
}

void ModelNode::SetMotion(const Vector* at, const Vector* direction, float newSpeed)
{
    if (at != nullptr) {
        if (parent_ != nullptr) {
            offset = *at;
        } else {
            // A jump: no movement is recorded.
            position = *at;
            previousPosition = *at;
            displacement.Set(0.0f, 0.0f, 0.0f);
        }
    }
    if (direction != nullptr) {
        const float length = Length(*direction);
        if (length != 0.0f) {
            velocity = *direction * (newSpeed / length);
            speed = newSpeed;
        } else {
            velocity.Set(0.0f, 0.0f, 0.0f);
            speed = 0.0f;
        }
    }
    acceleration.Set(0.0f, 0.0f, 0.0f);
}

void ModelNode::SetOrientation(const Vector* angles, const Vector* spin, float spinSpeed)
{
    if (angles != nullptr) {
        heading.Set(angles->x);
        pitch.Set(angles->y);
        roll.Set(angles->z);
        RebuildLocalRotation();
        if (parent_ == nullptr) {
            worldRotation = localRotation;
            worldRotation.GetColumnY(forward);
        }
    }
    if (spin != nullptr) {
        const float length = Length(*spin);
        for (int k = 0; k < 3; ++k)
            angularVelocity[k] = 0.0f;
        if (length != 0.0f) {
            angularVelocity[0] = spin->x * spinSpeed / length;
            angularVelocity[1] = spin->y * spinSpeed / length;
            angularVelocity[2] = spin->z * spinSpeed / length;
        }
    }
    for (int k = 0; k < 3; ++k)
        angularAcceleration[k] = 0.0f;
}

void ModelNode::Integrate(int32_t modeAndAxes, float dt)
{
    const bool root = parent_ == nullptr;
    Vector& target = root ? position : offset;
    if (root)
        previousPosition = position;
    const int32_t mode = modeAndAxes & kModeMask;
    if (mode == 0) {
        for (int k = 0; k < 3; ++k) {
            if (!(modeAndAxes & AxisFlag(k)))
                continue;
            const float a = Component(acceleration, k);
            float& v = Component(velocity, k);
            v = v + a * dt;
            // The position gains half a dt squared of acceleration on top of
            // the step with the updated velocity.
            Component(target, k) = Component(target, k) + v * dt + a * (0.5f * dt * dt);
        }
        speed = Length(velocity);
    } else if (mode == 1) {
        for (int k = 0; k < 3; ++k) {
            if (modeAndAxes & AxisFlag(k))
                Component(target, k) = Component(target, k) + Component(velocity, k) * dt;
        }
    }
    if (root)
        displacement = position - previousPosition;
    acceleration.Set(0.0f, 0.0f, 0.0f);
}

void ModelNode::Turn(Angle& angle, TrigMemo& memo, float delta)
{
    // Most nodes do not turn about every axis every frame, and the sine and
    // cosine in double precision are the dearest part of a step. They are
    // skipped only where computing them could not change a bit: the wrapped
    // sum is the present value, the present value is the memo's, and the
    // cached numbers are the memo's, so that Add would write exactly the
    // numbers that are there. Anything else (another value, a -0 turned
    // into +0, numbers written by others, such as GetAngles) goes through
    // Add. Bits are compared, never values, so that signed zeros and NaNs
    // count as they are.
    float r = angle.value + delta;
    if (!(r >= -Angle::kPi && r < Angle::kPi))
        r = Angle::Wrap(r);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(r);
    if (bits == std::bit_cast<std::uint32_t>(angle.value) && bits == std::bit_cast<std::uint32_t>(memo.value) &&
        std::bit_cast<std::uint32_t>(angle.sine) == std::bit_cast<std::uint32_t>(memo.sine) &&
        std::bit_cast<std::uint32_t>(angle.negSine) == std::bit_cast<std::uint32_t>(-memo.sine) &&
        std::bit_cast<std::uint32_t>(angle.cosine) == std::bit_cast<std::uint32_t>(memo.cosine) &&
        std::bit_cast<std::uint32_t>(angle.cosine2) == std::bit_cast<std::uint32_t>(memo.cosine))
        return;
    angle.Add(delta);
    memo.value = angle.value;
    memo.sine = angle.sine;
    memo.cosine = angle.cosine;
}

void ModelNode::IntegrateRotation(int32_t modeAndAxes, float dt)
{
    Angle* angles[3] = {&heading, &pitch, &roll};
    const int32_t mode = modeAndAxes & kModeMask;
    for (int k = 0; k < 3; ++k) {
        if (!(modeAndAxes & AxisFlag(k)))
            continue;
        if (mode == 0) {
            const float a = angularAcceleration[k];
            angularVelocity[k] = angularVelocity[k] + a * dt;
            Turn(*angles[k], trig_[k], angularVelocity[k] * dt + a * (0.5f * dt * dt));
        } else if (mode == 1) {
            Turn(*angles[k], trig_[k], angularVelocity[k] * dt);
        }
    }
    RebuildLocalRotation();
    if (parent_ == nullptr) {
        worldRotation = localRotation;
        worldRotation.GetColumnY(forward);
    }
    for (int k = 0; k < 3; ++k)
        angularAcceleration[k] = 0.0f;
}

void ModelNode::StopRotation(int32_t axes)
{
    for (int k = 0; k < 3; ++k) {
        if (axes & AxisFlag(k)) {
            angularAcceleration[k] = 0.0f;
            angularVelocity[k] = 0.0f;
        }
    }
}

void ModelNode::StopMotion(int32_t axes)
{
    for (int k = 0; k < 3; ++k) {
        if (axes & AxisFlag(k)) {
            Component(acceleration, k) = 0.0f;
            Component(velocity, k) = 0.0f;
        }
    }
    speed = Length(velocity);
}
