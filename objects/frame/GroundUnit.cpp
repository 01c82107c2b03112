/*
 * Holds the shared behaviour of ground units as static steps that take the unit, its kinematics,
 * its state and the kind's own code numbers as arguments, so each kind keeps its own codes and
 * stored values. Drive and Brake underlie every moving step: they steer, set the speed, apply the
 * forces and follow the ground, in that order. An order step works out its start on an entered
 * code, then sets the running code. The wreck steps move a code on by one for each explosion step.
 * SetCode stamps every change with the scenario's time, and the timed steps measure from that
 * stamp.
 */
#include "objects/frame/GroundUnit.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/Intersect.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/KindSquadron.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/render/SurfaceShadow.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

// The single-precision pi of the system's constants.
constexpr float Pi = 3.141592741012573f;

float HorizontalDistance(const Vector& a, const Vector& b)
{
    // Only x and y count, so a unit on a slope measures the distance over the floor plan.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Bearings are measured from +y, positive toward -x.
float Bearing(const Vector& from, const Vector& to)
{
    // Example: a point straight ahead on +y has bearing 0, a point toward -x has +pi/2, and one
    // toward +x has -pi/2. PatrolPoint inverts this with x - r sin b and y + r cos b.
    return std::atan2(-(to.x - from.x), to.y - from.y);
}

// Degrees to radians, in the program's single-precision steps.
float Radians(double degrees)
{
    // Multiplying by 0.00555... divides by 180: 90 degrees gives about 1.5708.
    return static_cast<float>(degrees * 3.1415927f * 0.005555555555555555);
}

// The state change, stamped with the unit's scenario time.
void SetCode(const ScenarioObject& unit, SOB_State& state, std::int32_t code)
{
    state.Set(unit.scenario->Time(), code);
}

} // namespace

void GroundUnit::Enlist(ScenarioObject& unit, Squadron& owner, std::uint32_t kindBit, std::int32_t memberIndex,
                        std::int32_t subKindNumber, std::unique_ptr<SoundVoice>& ownVoice)
{
    // The unit takes the squadron's party.
    unit.SetKind(kindBit, subKindNumber, owner.party);
    unit.InitCollisionMask();
    unit.squadron = &owner;
    unit.index = memberIndex;
    // ownVoice owns the voice and unit.voice only points to it, so the two must be cleared
    // together, as Discharge does.
    ownVoice = std::make_unique<SoundVoice>(&unit);
    unit.voice = ownVoice.get();
}

void GroundUnit::Discharge(ScenarioObject& unit, std::unique_ptr<SurfaceShadow>& ownShadow,
                           std::unique_ptr<SoundVoice>& ownVoice)
{
    // Each pointer is cleared before its owned object is freed, so the unit never points at a
    // freed shadow or voice.
    unit.shadow = nullptr;
    ownShadow.reset();
    unit.voice = nullptr;
    ownVoice.reset();
}

void GroundUnit::ReadShadow(DescriptionReader& reader, ScenarioObject& unit, std::unique_ptr<SurfaceShadow>& ownShadow)
{
    // The section is selected first so that ReadKeys reads the shadow's keys from Shadow.
    reader.SelectSection("Shadow");
    ownShadow = std::make_unique<SurfaceShadow>(4, -3.0f, 1.0f);
    ownShadow->ReadKeys(reader);
    unit.shadow = ownShadow.get();
}

const SOB_Order* GroundUnit::CurrentOrder(const OrderRing& orders, std::int32_t index)
{
    // An index outside the ring gives null. Each step below has its own fallback for a null order:
    // a zero wait, or keeping the point it already has.
    if (index < 0 || index >= SOB_Order::Orders)
        return nullptr;
    return &orders[static_cast<std::size_t>(index)];
}

std::int32_t GroundUnit::NextOrder(const OrderRing& orders, std::int32_t& index, const OrderEntries& entries)
{
    // The entry of each type (escort, the cardinal orders and explode have
    // none: taken, the state kept).
    const std::int32_t codes[SOB_Order::Explode + 1] = {
        -1, entries.wait, entries.goTo, entries.patrol, entries.patrolEngage, -1,
        entries.ambush, -1, -1, entries.goToArrive, entries.goToInfiltrate, -1,
    };
    // One pass over the ring at most: a ring of empty orders has none to
    // take, and the unit keeps its state (the program searched for ever).
    for (std::int32_t n = 0; n < SOB_Order::Orders; ++n) {
        // (index + 1) AND 7: the ring.
        index = (index + 1) & (SOB_Order::Orders - 1);
        // Example: from index 7 the search looks at slot 0 first; an order of type 2 there returns
        // entries.goTo and leaves index at 0.
        const std::int32_t type = orders[static_cast<std::size_t>(index)].type;
        if (type == SOB_Order::Empty)
            continue;
        // A type below Empty or above Explode also gives -1, though index has already moved to
        // that order.
        return type > SOB_Order::Empty && type <= SOB_Order::Explode ? codes[type] : -1;
    }
    // After a full pass index is back where it started, since eight steps around the ring return
    // to it.
    return -1;
}

bool GroundUnit::OrderEnds(const ScenarioObject& unit, const SOB_Order* order)
{
    // A null order, or an order without a condition, never ends by condition.
    return order != nullptr && order->condition != nullptr && order->condition->Check(*unit.scenario) != 0;
}

void GroundUnit::CheckDamage(ScenarioObject& unit, SOB_State& state, std::int32_t mode, std::int32_t lastOrderMode,
                             std::int32_t disabledStart, std::int32_t wreckStart)
{
    // Only modes up to lastOrderMode are checked. In later modes these codes are not set again, so
    // their state time is not restamped each frame.
    if (mode > lastOrderMode)
        return;
    // Spent shock strength gives the disabled code unless the mode is 3. Kinetic strength is
    // checked afterwards and wins, so a unit with both spent ends in the wreck code.
    if (unit.defense.Shock(0).strength <= 0 && mode != 3)
        SetCode(unit, state, disabledStart);
    if (unit.defense.Kinetic(0).strength <= 0)
        SetCode(unit, state, wreckStart);
}

std::int32_t GroundUnit::EndFrame(ScenarioObject& unit, const SOB_State& state, std::int32_t done)
{
    // The hit is reported before the done check, so a hit on the unit's last frame still reaches
    // the squadron.
    if (unit.defense.Kinetic(0).change < 0 && unit.squadron != nullptr)
        unit.squadron->MemberHit(unit);
    if (state.code == done) {
        // Returning 1 tells the caller that the unit has died this frame.
        unit.Die();
        return 1;
    }
    return 0;
}

void GroundUnit::ReadKinematics(DescriptionReader& reader, Kinematics& kinematics, float& minClimbingAngle,
                                float& maxClimbingAngle, float& velocityIncrease, float& velocityDecrease)
{
    Kinematics::ParseLimits(kinematics, reader);
    // The climbing angles are read in degrees and stored in radians; the velocity values are kept
    // as read.
    minClimbingAngle = Radians(reader.GetFloat("MinClimbingAngle", "GroundUnit::ReadKinematics no MinClimbingAngle"));
    maxClimbingAngle = Radians(reader.GetFloat("MaxClimbingAngle", "GroundUnit::ReadKinematics no MaxClimbingAngle"));
    velocityIncrease =
        static_cast<float>(reader.GetFloat("VelocityIncrease", "GroundUnit::ReadKinematics no VelocityIncrease"));
    velocityDecrease =
        static_cast<float>(reader.GetFloat("VelocityDecrease", "GroundUnit::ReadKinematics no VelocityDecrease"));
}

void GroundUnit::FollowGround(ScenarioObject& unit)
{
    // Without a surface the unit keeps its height.
    if (Surface* surface = unit.scenario->GetSurface())
        surface->Query().FollowGround(unit.Node());
}

void GroundUnit::PlaceOnSquadronPoint(ScenarioObject& unit)
{
    const Vector& p = unit.squadron->position;
    // The unit is placed on the ground under the squadron's position and then fitted to the
    // surface.
    const Vector at(p.x, p.y, KindSquadron::GroundUnder(*unit.scenario, p.x, p.y));
    unit.Node().SetMotion(&at, nullptr, 0.0f);
    FollowGround(unit);
}

void GroundUnit::EnterWorld(ScenarioObject& unit)
{
    Scenario& scenario = *unit.scenario;
    // Both locker lists are sized before the unit enters the grid; without a grid the capacities
    // are still set, but the unit stays out of the world.
    unit.torpedoLockers.SetCapacity(scenario.AttackerLockCapacity());
    unit.otherLockers.SetCapacity(scenario.AttackerLockCapacity());
    if (ObjectGrid* grid = scenario.Grid())
        unit.WorldObject::EnterWorld(*grid);
}

bool GroundUnit::GoTo(ScenarioObject& unit, Kinematics& kinematics, const Vector& point, float radius, bool reports,
                      float speed, const Slope& slope)
{
    // Arrival is tested before the drive, so it uses the position from the start of the frame, and
    // the unit keeps driving toward the point after it arrives.
    const bool arrived = unit.scenario->Steering().IsWithinHorizontal(unit, point, radius) != 0;
    // MemberArrived is sent on every frame the unit is within the radius, not only the first one.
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
    // The circle of radius r about the unit meets the patrol circle at p1 and p2; the bearings to
    // these two points bound the arc.
    if (IntersectCirclesXY(Sphere_3D(at, r), Sphere_3D(centre, R), p1, p2) != 0) {
        float b1 = Bearing(at, p1);
        float b2 = Bearing(at, p2);
        const float bc = Bearing(at, centre);
        const float lo0 = std::fmin(b1, b2);
        const float hi0 = std::fmax(b1, b2);
        // Example: bearings 3.0 and -3.0 with the centre at pi. The centre lies outside the two,
        // so -3.0 becomes 3.28 and b is drawn from 3.0 to 3.28, the short arc through pi.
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
        // Uniform from -pi to pi.
        b = AsinAcosTables::RandomUnit() * 6.283185482025146f - Pi;
    }
    // 3.
    out = Vector(at.x - r * std::sin(b), at.y + r * std::cos(b), at.z);
    // r is returned so that the caller can time the leg.
    return r;
}

Vector GroundUnit::ContactPoint(const ScenarioObject& unit, const ScenarioObject& target)
{
    const Vector& t = target.Node().position;
    const Vector& at = unit.Node().position;
    float dx = at.x - t.x;
    float dy = at.y - t.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // When the unit stands exactly on the target's centre, the direction stays (0, 0) and the
    // point is the target's centre.
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    // The horizontal radii: the point lies on the floor plan, just outside
    // the target's hull, whatever the heights of the two.
    const float distance = target.Node().radiusXY + 0.5f * unit.Node().radiusXY;
    // Example: a target with radiusXY 10 and a unit with radiusXY 4, the unit lying due east: the
    // point is 12 east of the target.
    return Vector(t.x + dx * distance, t.y + dy * distance, t.z);
}

GroundUnit::Infiltration GroundUnit::Infiltrate(ScenarioObject& unit, Kinematics& kinematics, ScenarioObject* target,
                                                std::int32_t targetSection, bool staying, float speed,
                                                const Slope& slope, float& timeLeft)
{
    // A null or destroyed target ends the infiltration before any steering.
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
    // Staying allows 1.5 radii, more than the radius used while approaching, so a small drift
    // after arrival does not send the unit back to approach.
    if (steering.IsWithinHorizontal(unit, point, 1.5f * radius) != 0) {
        timeLeft -= unit.scenario->TimeStep();
        if (timeLeft < 0.0f) {
            // Once the time is below zero, every later staying frame returns Infiltrated and tells
            // the squadron of the order's enemy section again.
            if (Squadron* theirs = KindSquadron::OrderSquadron(unit.scenario, targetSection))
                theirs->MemberInfiltrated(unit);
            next = Infiltration::Infiltrated;
        }
    } else {
        next = Infiltration::Approach;
    }
    // A staying unit brakes whatever the answer is.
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
    // Each puff draws the next interval, from intervalLow to intervalLow + intervalSpan.
    interval = AsinAcosTables::RandomUnit() * look.intervalSpan + look.intervalLow;
    const ModelNode& node = unit.Node();
    const Object_3D* model = node.GetModel();
    // The time was already taken, so a unit without a model still waits a full interval before the
    // next try.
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
    // box.min.y is the rear of the model along its forward axis, so the puff is placed behind the
    // unit.
    point.x += forward.x * box.min.y + right.x * lateral;
    point.y += forward.y * box.min.y + right.y * lateral;
    point.z = KindSquadron::GroundUnder(*unit.scenario, point.x, point.y);
    // 4. As large as the unit is fast: a standing unit's puff is 0.
    const float size = (kinematics.maxVelocity > 0.0f ? node.speed / kinematics.maxVelocity : 0.0f) * box.max.z *
                       (0.8f + 0.2f * AsinAcosTables::RandomUnit());
    // 5.
    std::int32_t variant = look.variant;
    // An otherVariant below 0 means only the one variant; otherwise each variant is taken about
    // half the time.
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
    // Each row is one step: its delay, up to three blasts, and how many of those blasts are used.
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
    // Step 0 fires at once. Every later step waits until more than its delay has passed since the
    // current code was set, which WreckSequence did on the step before.
    if (k != 0 && !(inState > step.delay))
        return false;
    // Without an explosion server the step still counts as done, and the debris is still thrown.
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

bool GroundUnit::Wait(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state, std::int32_t start,
                      std::int32_t waiting, const SOB_Order* order, float& timeLeft)
{
    if (state.code == start) {
        // The duration is taken only on the start code, so the countdown carries across frames; a
        // null order gives 0, and the wait ends on its first frame.
        timeLeft = order != nullptr ? order->duration : 0.0f;
        SetCode(unit, state, waiting);
    }
    Brake(unit, kinematics);
    timeLeft -= unit.scenario->TimeStep();
    return timeLeft < 0.0f;
}

bool GroundUnit::GoToOrder(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state, std::int32_t going,
                           const SOB_Order* order, bool reports, const Slope& slope, Vector& point,
                           float& speedFactor)
{
    // Step 0 of any mode takes the order's cell and speed once; later frames keep the stored point
    // and factor.
    if ((state.code & 0xff) == 0) {
        if (order != nullptr) {
            point = KindSquadron::OrderCellCentre(*unit.scenario, *order);
            // velocity is a percentage: 50 gives half the top speed.
            speedFactor = order->velocity * 0.01f;
        }
        SetCode(unit, state, going);
    }
    // Without reports the arrival radius is the top speed itself, and the squadron is not told of
    // the arrival.
    const float radius = reports ? unit.Node().radius : kinematics.maxVelocity;
    return GoTo(unit, kinematics, point, radius, reports, kinematics.maxVelocity * speedFactor, slope);
}

void GroundUnit::StartPatrol(ScenarioObject& unit, const Kinematics& kinematics, SOB_State& state,
                             std::int32_t patrolling, const SOB_Order* order, Vector& centre, float& timeLeft,
                             float& speedFactor, Vector& waypoint, float& legTimeLeft)
{
    if (order != nullptr) {
        centre = KindSquadron::OrderCellCentre(*unit.scenario, *order);
        timeLeft = order->duration;
        speedFactor = order->velocity * 0.01f;
    }
    waypoint = centre;
    // The quarter speed: four times the time the straight drive takes.
    legTimeLeft = HorizontalDistance(unit.Node().position, centre) / (kinematics.maxVelocity * speedFactor * 0.25f);
    SetCode(unit, state, patrolling);
}

void GroundUnit::NextPatrolLeg(const ScenarioObject& unit, const Kinematics& kinematics, const SOB_Order* order,
                               const Vector& centre, Vector& waypoint, float& legTimeLeft)
{
    // The order's radius is multiplied by 32; a null order gives a radius and a speed of 0.
    const float R = (order != nullptr ? order->radius : 0.0f) * 32.0f;
    const float velocity = order != nullptr ? order->velocity : 0.0f;
    const float r = PatrolPoint(unit.Node().position, centre, R, waypoint);
    // Four times the travel time at the order's speed.
    legTimeLeft = r / (kinematics.maxVelocity * velocity * 0.01f * 0.25f);
}

bool GroundUnit::PatrolLegs(const ScenarioObject& unit, const Kinematics& kinematics, const SOB_Order* order,
                            bool reached, const Vector& centre, Vector& waypoint, float& legTimeLeft,
                            float& timeLeft)
{
    const float dt = unit.scenario->TimeStep();
    // Reaching the waypoint picks a new leg, yet that leg's countdown is still reduced in the same
    // frame.
    if (reached)
        NextPatrolLeg(unit, kinematics, order, centre, waypoint, legTimeLeft);
    legTimeLeft -= dt;
    if (legTimeLeft < 0.0f)
        NextPatrolLeg(unit, kinematics, order, centre, waypoint, legTimeLeft);
    timeLeft -= dt;
    // The patrol as a whole ends when its own time runs out, whatever the legs are doing.
    return timeLeft < 0.0f;
}

bool GroundUnit::StartInfiltration(ScenarioObject& unit, SOB_State& state, std::int32_t approaching,
                                   const SOB_Order* order, float& speedFactor, float& timeLeft,
                                   ScenarioObject*& target)
{
    // The factor and time are set even when no target is found; then the function returns false
    // and the code stays as it was.
    speedFactor = (order != nullptr ? order->velocity : 0.0f) * 0.01f;
    timeLeft = order != nullptr ? order->duration : 0.0f;
    // A null order searches section 0.
    target = KindSquadron::RandomLiveMemberOf(unit.scenario, order != nullptr ? order->enemy : 0);
    if (target == nullptr)
        return false;
    SetCode(unit, state, approaching);
    return true;
}

GroundUnit::Infiltration GroundUnit::InfiltrationStep(ScenarioObject& unit, Kinematics& kinematics,
                                                      SOB_State& state, std::int32_t approaching,
                                                      std::int32_t staying, ScenarioObject* target,
                                                      const SOB_Order* order, float speed, const Slope& slope,
                                                      float& timeLeft)
{
    const std::int32_t enemy = order != nullptr ? order->enemy : 0;
    const Infiltration answer =
        Infiltrate(unit, kinematics, target, enemy, state.code == staying, speed, slope, timeLeft);
    // The step's time runs from the frame it changed.
    if (answer == Infiltration::Approach && state.code != approaching)
        SetCode(unit, state, approaching);
    else if (answer == Infiltration::Stay && state.code != staying)
        SetCode(unit, state, staying);
    // Infiltrated and Gone leave the code to the caller.
    return answer;
}

void GroundUnit::StopDisabled(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state, std::int32_t stopping,
                              std::int32_t stopped, float stopTime)
{
    // Only the stopping code is worked: the unit brakes until more than stopTime has passed since
    // that code was set.
    if (state.code != stopping)
        return;
    Brake(unit, kinematics);
    if (unit.scenario->Time() - state.time > stopTime)
        SetCode(unit, state, stopped);
}

void GroundUnit::WreckSequence(ScenarioObject& unit, SOB_State& state, std::int32_t first, std::int32_t done)
{
    const std::int32_t code = state.code;
    // Codes from first to done - 1 are the wreck steps, with k = code - first; for example, first
    // + 2 runs step 2, which throws debris.
    if (code < first || code >= done)
        return;
    if (WreckStep(unit, code - first, unit.scenario->Time() - state.time))
        SetCode(unit, state, code + 1);
}

bool GroundUnit::Park(SOB_State& state, float now, std::int32_t wreckMode, std::int32_t parked)
{
    // Mode 3 and every mode from wreckMode up are not parked; the answer tells whether the code
    // changed.
    if (state.mode == 3 || state.mode >= wreckMode)
        return false;
    // No unit is passed, so the caller's time stamps the code.
    state.Set(now, parked);
    return true;
}
