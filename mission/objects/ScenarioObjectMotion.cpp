// The motion model of the scenario objects: per-frame linear accelerations
// on the model node (thrust along the heading, sinking, water current,
// friction), integrated by the node, and angular steering that turns a node
// toward a point or by given errors under the limits of a Kinematics
// record. dt is the scenario's time step of the frame. The accelerations
// written here are consumed and cleared by the node's integration.
#include "mission/objects/ScenarioObject.h"

#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/Kinematics.h"
#include "mission/scenario/Scenario.h"
#include "mission/steering/SteeringHelper.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>
#include <limits>

namespace {

constexpr float OneDegree = 0.0174533f;
constexpr float HalfDegree = 0.00872665f;
constexpr std::int32_t AxisFlags[3] = {ModelNode::kAxisX, ModelNode::kAxisY, ModelNode::kAxisZ};

// The damping of a rate or velocity component: -k x value, but at most the
// whole value in one frame when k x dt exceeds 1 (never reversed).
float Damping(float k, float value, float dt)
{
    return k * dt <= 1.0f ? -(k * value) : -(value / dt);
}

void ClampRates(ModelNode& node, const Kinematics& k)
{
    for (int i = 0; i < 3; ++i) {
        float& rate = node.angularVelocity[i];
        if (rate > k.maxAngleVel[i])
            rate = k.maxAngleVel[i];
        else if (rate < -k.maxAngleVel[i])
            rate = -k.maxAngleVel[i];
    }
}

// Whether a direction, given by its components across an axis and along
// it, lies so plainly within one degree of the axis that the steering need
// not know its angle: along > 0 and |across| x 58.8 <= along, at most
// atan(1 / 58.8) = 0.974 degree off. The margin to one degree (0.0005 rad,
// 2.6 %) dwarfs the rounding of the product and of the arc tangent, so
// that the angle the arc tangent would give lies in the dead band too.
// The smaller number is the one multiplied, so that no product underflows
// and the test holds for the tiniest offsets; a zero, an infinite or a NaN
// along fails it (atan2 of -0 along is pi).
bool PlainlyWithinOneDegree(float across, float along)
{
    return along > 0.0f && along <= std::numeric_limits<float>::max() && std::fabs(across) * 58.8f <= along;
}

// Steps 4 to 9 of the steering toward a point: angular accelerations from
// the errors, the rate damping, the roll that follows the turn rate, the
// integration and the rate limits.
std::int32_t SteerNode(std::int32_t flags, ModelNode& node, const Kinematics& k, float yawError, float pitchError,
                       float dt)
{
    std::int32_t result = 1;
    const float errors[2] = {yawError, pitchError};
    for (int i = 0; i < 2; ++i) {
        if (!(flags & AxisFlags[i]))
            continue;
        if (std::fabs(errors[i]) > OneDegree) {
            node.angularAcceleration[i] = k.maxAngleAccel[i] * errors[i] / Angle::kPi;
            result = 0;
        }
        node.angularAcceleration[i] += Damping(k.angleFriction[i], node.angularVelocity[i], dt);
    }
    // The node banks with its turn rate and levels out when it stops turning.
    if (flags & ModelNode::kAxisZ)
        node.angularVelocity[2] = node.angularVelocity[0] - node.roll.value;
    node.IntegrateRotation(flags, dt);
    ClampRates(node, k);
    return result;
}

} // namespace

const Vector& ScenarioObject::CurrentHere() const
{
    return scenario->GetSurface()->Query().CurrentAt(cell.refx, cell.refy);
}

void ScenarioObject::ApplyForces(const Kinematics& k)
{
    ModelNode& n = *node;
    const float dt = scenario->TimeStep();
    Vector axes[3];
    n.worldRotation.GetColumnX(axes[0]);
    n.worldRotation.GetColumnY(axes[1]);
    n.worldRotation.GetColumnZ(axes[2]);
    Vector a = n.acceleration + axes[1] * k.thrust;
    if (sinkFactor != 0.0f)
        a.z += sinkFactor * SinkAcceleration;
    if (currentFactor != 0.0f)
        a = a + CurrentHere() * currentFactor;
    // Friction along the object's own axes, turned back to world axes.
    for (int i = 0; i < 3; ++i)
        a = a + axes[i] * Damping(k.friction[i], Dot(axes[i], n.velocity), dt);
    n.acceleration = a;
    n.Integrate(ModelNode::kAllAxes, dt);
}

void ScenarioObject::ApplyBuoyancyAndCurrent(std::int32_t flags)
{
    ModelNode& n = *node;
    const float dt = scenario->TimeStep();
    if ((flags & ModelNode::kModeMask) == 0) {
        if (sinkFactor != 0.0f)
            n.acceleration.z += sinkFactor * SinkAcceleration;
        if (currentFactor != 0.0f)
            n.acceleration = n.acceleration + CurrentHere() * currentFactor;
        if (friction != 0.0f) {
            if (friction * dt <= 1.0f)
                n.acceleration = n.acceleration - n.velocity * friction;
            else
                n.acceleration = n.acceleration - n.velocity * (1.0f / dt);
        }
    }
    n.Integrate(flags, dt);
}

std::int32_t ScenarioObject::ControlSpeed(Kinematics& k, float target)
{
    const ModelNode& n = *node;
    const float dt = scenario->TimeStep();
    Vector forward;
    n.worldRotation.GetColumnY(forward);
    const float v = Dot(n.velocity, forward);
    const float tolerance = 0.01f * target + 0.001f;
    const float d = target - v;
    if (std::fabs(d) <= tolerance) {
        k.thrust = 0.0f;
        return 1;
    }
    if (d >= 0.0f)
        k.thrust = k.maxAccel * dt > d ? d / dt : k.maxAccel;
    else
        // With a negative maxRetard the object brakes at most at that rate
        // and never past the target.
        k.thrust = k.maxRetard * dt >= d ? k.maxRetard : d / dt;
    return 0;
}

std::int32_t ScenarioObject::SteerToPoint(std::int32_t flags, const Kinematics& k, const Vector& point)
{
    ModelNode& n = *node;
    // An error within one degree only leaves its axis alone (SteerNode's
    // dead band): its value is never used. An object on course, as most
    // are in most frames, is recognised without the arc tangent, which is
    // the dearest step of the steering; the error is then 0, which steers
    // alike. Outside the plain cases the angle is computed as ever.
    float yawError = 0.0f;
    float pitchError = 0.0f;
    if (flags & ModelNode::kAxisX) {
        // The bearing of AngleToPoint: atan2(-right, ahead) of the offset
        // in the heading frame.
        const Vector local = SteeringHelper::HeadingFrameOffset(n, point);
        if (!PlainlyWithinOneDegree(local.x, local.y))
            yawError = std::atan2(-local.x, local.y);
    }
    if (flags & ModelNode::kAxisY) {
        const float dx = point.x - n.position.x;
        const float dy = point.y - n.position.y;
        const float rise = point.z - n.position.z;
        const float horizontal = std::sqrt(dx * dx + dy * dy);
        // With the pitch at 0 the error is the elevation itself (x - 0 is
        // x), so the plain test applies to it directly.
        if (n.pitch.value != 0.0f || !PlainlyWithinOneDegree(rise, horizontal))
            pitchError = std::atan2(rise, horizontal) - n.pitch.value;
    }
    return SteerNode(flags, n, k, yawError, pitchError, scenario->TimeStep());
}

std::int32_t ScenarioObject::SteerByError(std::int32_t flags, const Kinematics& k, std::int32_t, float yawError,
                                          float pitchError)
{
    return SteerNode(flags, *node, k, yawError, pitchError, scenario->TimeStep());
}

std::int32_t ScenarioObject::SteerNodeByError(std::int32_t flags, ModelNode& target, const Kinematics& k,
                                              float yawError, float pitchError)
{
    return SteerNode(flags, target, k, yawError, pitchError, scenario->TimeStep());
}

std::int32_t ScenarioObject::TurnNodeDirect(std::int32_t flags, ModelNode& target, const Kinematics& k,
                                            const Vector& angles)
{
    const float dt = scenario->TimeStep();
    const float differences[3] = {angles.x, angles.y, angles.z};
    std::int32_t result = 1;
    for (int i = 0; i < 3; ++i)
        target.angularVelocity[i] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (!(flags & AxisFlags[i]))
            continue;
        const float d = differences[i];
        const float size = std::fabs(d);
        // Within half a degree the axis does not turn (dead band).
        if (size > HalfDegree) {
            const float rate = size < k.maxAngleVel[i] * dt ? size / dt : k.maxAngleVel[i];
            target.angularVelocity[i] = d < 0.0f ? -rate : rate;
            result = 0;
        }
    }
    // Velocity only: the angles advance by rate x dt, so a small difference
    // is closed in exactly one frame.
    target.IntegrateRotation((flags & ~ModelNode::kModeMask) | 1, dt);
    ClampRates(target, k);
    return result;
}

void ScenarioObject::SetMotion(const Vector* position, const Vector* direction, float speed, std::int32_t,
                               std::int32_t)
{
    node->SetMotion(position, direction, speed);
}

void ScenarioObject::SetOrientation(const Vector* angles, const Vector* spin, float spinSpeed)
{
    node->SetOrientation(angles, spin, spinSpeed);
}

void ScenarioObject::SetPosition(std::int32_t axes, const Vector& position)
{
    node->SetPosition(axes, position);
}

void ScenarioObject::Translate(std::int32_t axes, const Vector& offset)
{
    node->Translate(axes, offset);
}

void ScenarioObject::IntegrateRotation(std::int32_t flags)
{
    node->IntegrateRotation(flags, scenario->TimeStep());
}
