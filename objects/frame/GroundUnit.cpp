#include "objects/frame/GroundUnit.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/Intersect.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/KindSquadron.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

// The single-precision pi of the system's constants.
constexpr float Pi = 3.141592741012573f;

float HorizontalDistance(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Bearings are measured from +y, positive toward -x.
float Bearing(const Vector& from, const Vector& to)
{
    return std::atan2(-(to.x - from.x), to.y - from.y);
}

// Degrees to radians, in the program's single-precision steps.
float Radians(double degrees)
{
    return static_cast<float>(degrees * 3.1415927f * 0.005555555555555555);
}

} // namespace

void GroundUnit::ReadKinematics(DescriptionReader& reader, Kinematics& kinematics, float& minClimbingAngle,
                                float& maxClimbingAngle, float& velocityIncrease, float& velocityDecrease)
{
    Kinematics::ParseLimits(kinematics, reader);
    minClimbingAngle = Radians(reader.GetFloat("MinClimbingAngle", "GroundUnit::ReadKinematics no MinClimbingAngle"));
    maxClimbingAngle = Radians(reader.GetFloat("MaxClimbingAngle", "GroundUnit::ReadKinematics no MaxClimbingAngle"));
    velocityIncrease =
        static_cast<float>(reader.GetFloat("VelocityIncrease", "GroundUnit::ReadKinematics no VelocityIncrease"));
    velocityDecrease =
        static_cast<float>(reader.GetFloat("VelocityDecrease", "GroundUnit::ReadKinematics no VelocityDecrease"));
}

void GroundUnit::FollowGround(ScenarioObject& unit)
{
    if (Surface* surface = unit.scenario->GetSurface())
        surface->Query().FollowGround(unit.Node());
}

void GroundUnit::PlaceOnSquadronPoint(ScenarioObject& unit)
{
    const Vector& p = unit.squadron->position;
    const Vector at(p.x, p.y, KindSquadron::GroundUnder(*unit.scenario, p.x, p.y));
    unit.Node().SetMotion(&at, nullptr, 0.0f);
    FollowGround(unit);
}

void GroundUnit::EnterWorld(ScenarioObject& unit)
{
    Scenario& scenario = *unit.scenario;
    unit.torpedoLockers.SetCapacity(scenario.AttackerLockCapacity());
    unit.otherLockers.SetCapacity(scenario.AttackerLockCapacity());
    if (ObjectGrid* grid = scenario.Grid())
        unit.WorldObject::EnterWorld(*grid);
}

bool GroundUnit::GoTo(ScenarioObject& unit, Kinematics& kinematics, const Vector& point, float radius, bool reports,
                      float speed, const Slope& slope)
{
    const bool arrived = unit.scenario->Steering().IsWithinHorizontal(unit, point, radius) != 0;
    if (arrived && reports && unit.squadron != nullptr)
        unit.squadron->MemberArrived(unit);
    Drive(unit, kinematics, point, speed, &slope);
    return arrived;
}

void GroundUnit::Drive(ScenarioObject& unit, Kinematics& kinematics, const Vector& point, float speed,
                       const Slope* slope)
{
    unit.SteerToPoint(ModelNode::kAxisX, kinematics, point);
    if (slope != nullptr)
        speed = unit.scenario->Steering().PitchScaledSpeed(unit.Node(), speed, slope->increase, slope->decrease);
    unit.ControlSpeed(kinematics, speed);
    unit.ApplyForces(kinematics);
    FollowGround(unit);
}

void GroundUnit::Brake(ScenarioObject& unit, Kinematics& kinematics)
{
    unit.ControlSpeed(kinematics, 0.0f);
    unit.ApplyForces(kinematics);
    FollowGround(unit);
}

float GroundUnit::PatrolPoint(const Vector& at, const Vector& centre, float R, Vector& out)
{
    const float d = HorizontalDistance(at, centre);
    // 1. The leg's length: from the far side of the circle back to it, at
    //    least half its radius.
    float low = 0.5f * R;
    if (d >= R && d - R > low)
        low = d - R;
    const float high = R + d;
    const float r = low + AsinAcosTables::RandomUnit() * (high - low);
    // 2. A bearing on the arc of the patrol circle that the leg can reach,
    //    on the centre's side (a full turn added to the negative end when
    //    the centre's bearing lies outside the two); any bearing when the
    //    circles do not meet.
    Vector p1(0.0f, 0.0f, 0.0f);
    Vector p2(0.0f, 0.0f, 0.0f);
    float b;
    if (IntersectCirclesXY(Sphere_3D(at, r), Sphere_3D(centre, R), p1, p2) != 0) {
        float b1 = Bearing(at, p1);
        float b2 = Bearing(at, p2);
        const float bc = Bearing(at, centre);
        const float lo0 = std::fmin(b1, b2);
        const float hi0 = std::fmax(b1, b2);
        if (!(bc >= lo0 && bc <= hi0)) {
            if (b1 < 0.0f)
                b1 += 2.0f * Pi;
            if (b2 < 0.0f)
                b2 += 2.0f * Pi;
        }
        const float lo = std::fmin(b1, b2);
        const float hi = std::fmax(b1, b2);
        b = lo + AsinAcosTables::RandomUnit() * (hi - lo);
    } else {
        b = AsinAcosTables::RandomUnit() * 6.283185482025146f - Pi;
    }
    // 3.
    out = Vector(at.x - r * std::sin(b), at.y + r * std::cos(b), at.z);
    return r;
}

Vector GroundUnit::ContactPoint(const ScenarioObject& unit, const ScenarioObject& target)
{
    const Vector& t = target.Node().position;
    const Vector& at = unit.Node().position;
    float dx = at.x - t.x;
    float dy = at.y - t.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    const float distance = target.Node().radius + 0.5f * unit.Node().radius;
    return Vector(t.x + dx * distance, t.y + dy * distance, t.z);
}

GroundUnit::Infiltration GroundUnit::Infiltrate(ScenarioObject& unit, Kinematics& kinematics, ScenarioObject* target,
                                                std::int32_t targetSection, bool staying, float speed,
                                                const Slope& slope, float& timeLeft)
{
    if (target == nullptr || target->state == ScenarioObject::Destroyed)
        return Infiltration::Gone;
    SteeringHelper& steering = unit.scenario->Steering();
    const Vector point = ContactPoint(unit, *target);
    const float radius = unit.Node().radius;
    if (!staying) {
        const Infiltration next =
            steering.IsWithinHorizontal(unit, point, radius) != 0 ? Infiltration::Stay : Infiltration::Approach;
        Drive(unit, kinematics, point, speed, &slope);
        return next;
    }
    // Counted only while it stays beside the target; leaving keeps the time
    // already spent.
    Infiltration next = Infiltration::Stay;
    if (steering.IsWithinHorizontal(unit, point, 1.5f * radius) != 0) {
        timeLeft -= unit.scenario->TimeStep();
        if (timeLeft < 0.0f) {
            if (Squadron* theirs = KindSquadron::OrderSquadron(unit.scenario, targetSection))
                theirs->MemberInfiltrated(unit);
            next = Infiltration::Infiltrated;
        }
    } else {
        next = Infiltration::Approach;
    }
    Brake(unit, kinematics);
    return next;
}

void GroundUnit::TrackDust(ScenarioObject& unit, const Kinematics& kinematics, const DustLook& look, float& lastTime,
                           float& interval)
{
    const float now = unit.scenario->Time();
    // 1.
    if (!(now - lastTime > interval))
        return;
    lastTime = now;
    interval = AsinAcosTables::RandomUnit() * look.intervalSpan + look.intervalLow;
    const ModelNode& node = unit.Node();
    const Object_3D* model = node.GetModel();
    if (model == nullptr)
        return;
    const Box_3D& box = model->Box();
    // 2. Beside one track: 0.6 to 1.1 of the half width, either side.
    float lateral = 0.6f * box.max.x + AsinAcosTables::RandomUnit() * (1.1f * box.max.x - 0.6f * box.max.x);
    if (AsinAcosTables::RandomUnit() < 0.5f)
        lateral = -lateral;
    // 3. At the rear, on the ground.
    Vector forward(0.0f, 0.0f, 0.0f);
    Vector right(0.0f, 0.0f, 0.0f);
    node.worldRotation.GetColumnY(forward);
    node.worldRotation.GetColumnX(right);
    Vector point = node.position;
    point.x += forward.x * box.min.y + right.x * lateral;
    point.y += forward.y * box.min.y + right.y * lateral;
    point.z = KindSquadron::GroundUnder(*unit.scenario, point.x, point.y);
    // 4. As large as the unit is fast: a standing unit's puff is 0.
    const float size = (kinematics.maxVelocity > 0.0f ? node.speed / kinematics.maxVelocity : 0.0f) * box.max.z *
                       (0.8f + 0.2f * AsinAcosTables::RandomUnit());
    // 5.
    std::int32_t variant = look.variant;
    if (look.otherVariant >= 0 && !(AsinAcosTables::RandomUnit() < 0.5f))
        variant = look.otherVariant;
    if (SOB_ExplosionServer* explosions = unit.scenario->GetExplosionServer())
        explosions->SpawnScaled(point, 0.0f, size, variant, ScenarioObject::NoParty);
}

bool GroundUnit::WreckStep(ScenarioObject& unit, std::int32_t k, float inState)
{
    // The explosions of one step: variant and spread factor.
    struct Blast {
        std::int32_t variant;
        float spread;
    };
    struct Step {
        float delay;
        Blast blasts[3];
        std::int32_t count;
    };
    static const Step steps[WreckSteps] = {
        {0.0f, {{10, 0.6f}, {13, 0.6f}, {13, 0.6f}}, 3},
        {0.4f, {{14, 0.5f}, {0, 0.0f}, {0, 0.0f}}, 1},
        {0.5f, {{11, 0.4f}, {14, 0.4f}, {14, 0.7f}}, 3},
        {0.4f, {{15, 0.3f}, {0, 0.0f}, {0, 0.0f}}, 1},
        {0.3f, {{15, 0.6f}, {12, 0.6f}, {0, 0.0f}}, 2},
        {0.4f, {{12, 0.1f}, {12, 0.4f}, {0, 0.0f}}, 2},
    };
    if (k < 0 || k >= WreckSteps)
        return false;
    const Step& step = steps[k];
    if (k != 0 && !(inState > step.delay))
        return false;
    if (SOB_ExplosionServer* explosions = unit.scenario->GetExplosionServer())
        for (std::int32_t n = 0; n < step.count; ++n)
            explosions->SpawnScattered(unit.Node(), step.blasts[n].variant, step.blasts[n].spread);
    // Elevations: a fifth of pi to two fifths, up to a fifth, up to a half.
    if (k == 2)
        for (std::int32_t variant : {40, 40, 39, 41, 41})
            KindSquadron::ThrowDebris(unit, variant, 0.6283185f, 1.2566371f);
    if (k == WreckSteps - 1) {
        for (std::int32_t variant : {40, 40, 40, 39, 41, 41})
            KindSquadron::ThrowDebris(unit, variant, 0.0f, 0.6283185f);
        for (std::int32_t variant : {52, 53, 54})
            KindSquadron::ThrowDebris(unit, variant, 0.0f, 1.5707964f);
    }
    return true;
}
