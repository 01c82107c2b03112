// The bearing, range, interception, pitch-speed and height-band operations
// of the steering toolbox.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

// The width of one terrain cell, read from the x scale of the object's scenario surface.
float CellWidth(const ScenarioObject& object)
{
    return object.scenario->GetSurface()->Scale().x;
}

float Max3(float a, float b, float c)
{
    const float ab = a > b ? a : b;
    return ab > c ? ab : c;
}

} // namespace

SteeringHelper::SteeringHelper() = default;

// Rotates the horizontal offset into the heading frame: with heading pi / 2 (cosine 0, sine 1), a
// point 10 units west (dx = -10) gives (0, 10), straight ahead.
Vector SteeringHelper::HeadingFrameOffset(const ModelNode& node, const Vector& point)
{
    const float dx = point.x - node.position.x;
    const float dy = point.y - node.position.y;
    const float c = node.heading.cosine;
    const float s = node.heading.sine;
    return Vector(c * dx + s * dy, c * dy - s * dx, 0.0f);
}

float SteeringHelper::AngleToPoint(const ScenarioObject& object, const Vector& point, Vector& localOffset) const
{
    localOffset = HeadingFrameOffset(object.Node(), point);
    // atan2(-x, y) makes the bearing positive to the left: an offset of (5, 0), right of the
    // object, gives -pi / 2.
    return std::atan2(-localOffset.x, localOffset.y);
}

std::int32_t SteeringHelper::IsWithin(const ScenarioObject& object, const Vector& point, float radius) const
{
    const Vector d = point - object.Node().position;
    // Squared lengths are compared, so no square root is taken.
    return d.SquaredLength() < radius * radius ? 1 : 0;
}

std::int32_t SteeringHelper::IsWithinHorizontal(const ScenarioObject& object, const Vector& point,
                                                float radius) const
{
    const Vector d = point - object.Node().position;
    return d.x * d.x + d.y * d.y < radius * radius ? 1 : 0;
}

std::int32_t SteeringHelper::IsArrived(const ScenarioObject& object, const Vector& point, float radius) const
{
    // Radius 10 with a node radius of 30 and cells of 40 tests against max(10, 30, 50) = 50.
    return IsWithin(object, point, Max3(radius, object.Node().radius, 1.25f * CellWidth(object)));
}

std::int32_t SteeringHelper::IsArrivedHorizontal(const ScenarioObject& object, const Vector& point,
                                                 float radius) const
{
    return IsWithinHorizontal(object, point, Max3(radius, object.Node().radiusXY, 1.25f * CellWidth(object)));
}

std::int32_t SteeringHelper::IntersectRaySphere(const Vector& shooter, float projectileSpeed,
                                                const Vector& targetPosition, const Vector& targetVelocity,
                                                Vector& outPoint, float& outTime) const
{
    // |D + V t| = s t with D = P - Q: (|V|^2 - s^2) t^2 + 2 (D . V) t + |D|^2 = 0.
    const Vector d = targetPosition - shooter;
    const float dv = Dot(d, targetVelocity);
    const float dd = d.SquaredLength();
    const float a = targetVelocity.SquaredLength() - projectileSpeed * projectileSpeed;
    float t = 0.0f;
    if (a == 0.0f) {
        // A projectile exactly as fast as the target: the quadratic term
        // vanishes (the original divided by zero here). The linear equation
        // 2 (D . V) t + |D|^2 = 0 has its one root, or none.
        if (dv != 0.0f)
            t = -dd / (2.0f * dv);
        else if (dd != 0.0f)
            return 0;
        // With dv and dd both 0 the target already sits on the shooter and t stays 0; a negative
        // root means the meeting lies in the past.
        if (!(t >= 0.0f))
            return 0;
    } else {
        // Dividing by a leaves t^2 + 2 b t + k |D|^2 = 0, whose roots are -b +- sqrt(b^2 - k
        // |D|^2).
        const float k = 1.0f / a;
        const float b = k * dv;
        const float disc = b * b - k * dd;
        if (disc < 0.0f)
            return 0;
        const float r = std::sqrt(disc);
        const float t1 = r - b;
        const float t2 = -b - r;
        // The smaller root that is not negative is taken. A still target 100 units away with s =
        // 10 gives a = -100, b = 0, disc = 100 and roots 10 and -10, so t = 10.
        if (t1 < 0.0f) {
            if (t2 < 0.0f)
                return 0;
            t = t2;
        } else if (t2 < 0.0f) {
            t = t1;
        } else {
            t = t1 < t2 ? t1 : t2;
        }
    }
    const Vector point = targetPosition + targetVelocity * t;
    // A nearly equal speed may put the meeting beyond every float.
    if (!std::isfinite(t) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return 0;
    outTime = t;
    outPoint = point;
    return 1;
}

float SteeringHelper::PitchScaledSpeed(const ModelNode& node, float speed, float noseDownFactor,
                                       float noseUpFactor) const
{
    // m21 is the z of the forward axis: c = -0.5 with a nose-down factor of 0.4 gives 1.2 times
    // the speed.
    const float c = node.worldRotation.m21;
    const float k = c < 0.0f ? noseDownFactor : noseUpFactor;
    return speed * (1.0f - c * k);
}

void SteeringHelper::ClampHeightBand(Vector& point, Surface& surface, float minimum, float maximum) const
{
    const float g = surface.Query().GroundHeight(point.x, point.y);
    // The lower bound is checked first, so when minimum exceeds maximum the point ends on ground +
    // minimum.
    if (point.z < g + minimum)
        point.z = g + minimum;
    else if (point.z > g + maximum)
        point.z = g + maximum;
}
