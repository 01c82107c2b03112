#include "objects/groundvehicle/SOB_GroundVehicle.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/Intersect.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/KindSquadron.h"
#include "objects/groundvehicle/SquadronGroundVehicle.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/render/SurfaceShadow.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

// The single-precision pi of the system's constants.
constexpr float Pi = 3.141592741012573f;

float Read(DescriptionReader& reader, const char* key, const char* message)
{
    return static_cast<float>(reader.GetFloat(key, message));
}

// Degrees to radians, in the program's single-precision steps.
float Radians(double degrees)
{
    return static_cast<float>(degrees * 3.1415927f * 0.005555555555555555);
}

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

// The explosions of one wreck step: variant and spread factor.
struct Blast {
    std::int32_t variant;
    float spread;
};

} // namespace

SOB_GroundVehicle::SOB_GroundVehicle(SquadronGroundVehicle& owner, std::int32_t memberIndex,
                                     std::int32_t subKindNumber)
    : vehicleSquadron(&owner)
{
    SetKind(KindGroundVehicle, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
    ownVoice_ = std::make_unique<SoundVoice>(this);
    voice = ownVoice_.get();
}

SOB_GroundVehicle::~SOB_GroundVehicle()
{
    shadow = nullptr;
    ownShadow_.reset();
    voice = nullptr;
    ownVoice_.reset();
}

void SOB_GroundVehicle::ParseDescription(DescriptionReader& reader)
{
    // 1. The collection's model, flat shaded; the node owns a copy of it.
    reader.SelectSection("CLUSTER");
    node->SetModel(RequiredModel(reader.GetString("Base", "SOB_GroundVehicle::ParseDescription no base name")).Clone());
    node->shadingMode = 1;
    // 2.
    reader.SelectSection("Size");
    const float scale = Read(reader, "Scale", "SOB_GroundVehicle::ParseDescription no scale");
    node->Scale(1, scale, scale, scale);
    // 3.
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    // 4.
    reader.SelectSection("Collision");
    radiusScale = Read(reader, "RadiusScale", "SOB_GroundVehicle::ParseDescription no radiusscale");
    // 5.
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(kinematics, reader);
    minClimbingAngle =
        Radians(reader.GetFloat("MinClimbingAngle", "SOB_GroundVehicle::ParseDescription no MinClimbingAngle"));
    maxClimbingAngle =
        Radians(reader.GetFloat("MaxClimbingAngle", "SOB_GroundVehicle::ParseDescription no MaxClimbingAngle"));
    velocityIncrease = Read(reader, "VelocityIncrease", "SOB_GroundVehicle::ParseDescription no VelocityIncrease");
    velocityDecrease = Read(reader, "VelocityDecrease", "SOB_GroundVehicle::ParseDescription no VelocityDecrease");
    // 6. A dark spot under the vehicle (kind 4).
    reader.SelectSection("Shadow");
    ownShadow_ = std::make_unique<SurfaceShadow>(4, -3.0f, 1.0f);
    ownShadow_->ReadKeys(reader);
    shadow = ownShadow_.get();
    // 7.
    ParseNoiseClass(reader);
}

void SOB_GroundVehicle::SetState(std::int32_t code)
{
    vehicleState.Set(scenario->Time(), code);
}

void SOB_GroundVehicle::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    // 2. On the squadron's point, on the ground.
    const Vector& p = squadron->position;
    const Vector at(p.x, p.y, KindSquadron::GroundUnder(owner, p.x, p.y));
    node->SetMotion(&at, nullptr, 0.0f);
    if (Surface* surface = owner.GetSurface())
        surface->Query().FollowGround(*node);
    // 3.
    lastTrailTime = 0.0f;
    trailInterval = 0.0f;
    orderIndex = -1;
    NextOrder();
    // 4.
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
    // 5. The engine, looping.
    ownVoice_->Start(scenario, EngineSample, 0, -1, -1, 0);
}

const SOB_Order* SOB_GroundVehicle::CurrentOrder() const
{
    if (orderIndex < 0 || orderIndex >= SOB_Order::Orders)
        return nullptr;
    return &vehicleSquadron->orders[static_cast<std::size_t>(orderIndex)];
}

void SOB_GroundVehicle::NextOrder()
{
    // One pass over the ring at most: a ring of empty orders has none to
    // take, and the vehicle keeps its state (the program searched for ever).
    for (std::int32_t step = 0; step < SOB_Order::Orders; ++step) {
        orderIndex = (orderIndex + 1) & 7;
        switch (vehicleSquadron->orders[static_cast<std::size_t>(orderIndex)].type) {
        case SOB_Order::Empty:
            continue;
        case SOB_Order::Wait:
            SetState(WaitStart);
            return;
        case SOB_Order::GoTo:
            SetState(GoToStart);
            return;
        case SOB_Order::Patrol:
            SetState(PatrolStart);
            return;
        case SOB_Order::GoToArrive:
            SetState(ArriveStart);
            return;
        case SOB_Order::GoToInfiltrate:
            SetState(InfiltrateStart);
            return;
        default:
            // Orders of other kinds are taken but change nothing.
            return;
        }
    }
}

Vector SOB_GroundVehicle::CellCentre(const SOB_Order& order) const
{
    return KindSquadron::OrderCellCentre(*scenario, order);
}

void SOB_GroundVehicle::DriveToward(const Vector& point)
{
    SteerToPoint(ModelNode::kAxisX, kinematics, point);
    // Slower uphill, faster downhill: the nose's climb scales the speed.
    ControlSpeed(kinematics, scenario->Steering().PitchScaledSpeed(*node, kinematics.maxVelocity * speedFactor,
                                                                   velocityIncrease, velocityDecrease));
    ApplyForces(kinematics);
    if (Surface* surface = scenario->GetSurface())
        surface->Query().FollowGround(*node);
}

void SOB_GroundVehicle::Brake()
{
    ControlSpeed(kinematics, 0.0f);
    ApplyForces(kinematics);
    if (Surface* surface = scenario->GetSurface())
        surface->Query().FollowGround(*node);
}

std::int32_t SOB_GroundVehicle::Update(float)
{
    const std::int32_t modeBefore = vehicleState.mode;
    // 1. Shock first, then the hull (the hull also ends a disabled vehicle).
    if (modeBefore <= 5) {
        if (defense.Shock(0).strength <= 0 && modeBefore != 3)
            SetState(DisabledStart);
        if (defense.Kinetic(0).strength <= 0)
            SetState(WreckStart);
    }
    // 2. The order's end condition, for the modes that follow orders (as
    //    they were before step 1).
    if (modeBefore == 0 || modeBefore == 1 || modeBefore == 2 || modeBefore == 4 || modeBefore == 5) {
        const SOB_Order* order = CurrentOrder();
        if (order != nullptr && order->condition != nullptr && order->condition->Check(*scenario) != 0)
            NextOrder();
    }
    // 3.
    switch (vehicleState.mode) {
    case 0:
        WaitMode();
        break;
    case 1:
        GotoMode(false);
        break;
    case 2:
        PatrolMode();
        break;
    case 3:
        DisabledMode();
        break;
    case 4:
        GotoMode(true);
        break;
    case 5:
        InfiltrateMode();
        break;
    case 6:
        WreckMode();
        break;
    default:
        // 7: parked.
        break;
    }
    // 4.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    // 5.
    if (vehicleState.code == WreckDone) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_GroundVehicle::WaitMode()
{
    if (vehicleState.code == WaitStart) {
        const SOB_Order* order = CurrentOrder();
        waitTimeLeft = order != nullptr ? order->duration : 0.0f;
        SetState(Waiting);
    }
    Brake();
    waitTimeLeft -= scenario->TimeStep();
    if (waitTimeLeft < 0.0f)
        NextOrder();
}

void SOB_GroundVehicle::GotoMode(bool reports)
{
    if ((vehicleState.code & 0xff) == 0) {
        if (const SOB_Order* order = CurrentOrder()) {
            targetPoint = CellCentre(*order);
            speedFactor = order->velocity * 0.01f;
        }
        SetState(reports ? Arriving : GoingTo);
    }
    // Go to ends within MaxVelocity; go to and report within the hull.
    const float radius = reports ? node->radius : kinematics.maxVelocity;
    if (scenario->Steering().IsWithinHorizontal(*this, targetPoint, radius) != 0) {
        if (reports && squadron != nullptr)
            squadron->MemberArrived(*this);
        NextOrder();
    }
    DriveToward(targetPoint);
    EmitTrail();
}

void SOB_GroundVehicle::PatrolMode()
{
    SteeringHelper& steering = scenario->Steering();
    const float dt = scenario->TimeStep();
    if (vehicleState.code == PatrolStart) {
        if (const SOB_Order* order = CurrentOrder()) {
            patrolCentre = CellCentre(*order);
            patrolTimeLeft = order->duration;
            speedFactor = order->velocity * 0.01f;
        }
        patrolTarget = patrolCentre;
        // The first leg may take four times as long as driving it straight.
        legTimeLeft = HorizontalDistance(node->position, patrolCentre) / (kinematics.maxVelocity * speedFactor * 0.25f);
        SetState(Patrolling);
    }
    steerPoint = patrolTarget;
    steering.FlyToPointBand(*this, minClimbingAngle, maxClimbingAngle, patrolTarget, steerPoint, 1);
    DriveToward(steerPoint);
    if (steering.IsWithinHorizontal(*this, patrolTarget, kinematics.maxVelocity) != 0)
        NextPatrolPoint();
    legTimeLeft -= dt;
    if (legTimeLeft < 0.0f)
        NextPatrolPoint();
    patrolTimeLeft -= dt;
    if (patrolTimeLeft < 0.0f)
        NextOrder();
    EmitTrail();
}

void SOB_GroundVehicle::NextPatrolPoint()
{
    const SOB_Order* order = CurrentOrder();
    const float R = (order != nullptr ? order->radius : 0.0f) * 32.0f;
    const float velocity = order != nullptr ? order->velocity : 0.0f;
    const Vector& at = node->position;
    const float d = HorizontalDistance(at, patrolCentre);
    // 1. The leg's length: from the far side of the circle back to it, at
    //    least half its radius.
    float low = 0.5f * R;
    if (d >= R && d - R > low)
        low = d - R;
    const float high = R + d;
    const float r = low + AsinAcosTables::RandomUnit() * (high - low);
    // 2., 3. A bearing on the arc of the patrol circle that the leg can
    //    reach, on the centre's side; 4. any bearing when they do not meet.
    Vector p1(0.0f, 0.0f, 0.0f);
    Vector p2(0.0f, 0.0f, 0.0f);
    float b;
    if (IntersectCirclesXY(Sphere_3D(at, r), Sphere_3D(patrolCentre, R), p1, p2) != 0) {
        float b1 = Bearing(at, p1);
        float b2 = Bearing(at, p2);
        const float bc = Bearing(at, patrolCentre);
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
    // 5.
    patrolTarget = Vector(at.x - r * std::sin(b), at.y + r * std::cos(b), at.z);
    legTimeLeft = r / (kinematics.maxVelocity * velocity * 0.01f * 0.25f);
}

void SOB_GroundVehicle::DisabledMode()
{
    if (vehicleState.code == DisabledStart) {
        if (squadron != nullptr)
            squadron->MemberDisabled(*this);
        SetState(Stopping);
    }
    if (vehicleState.code == Stopping) {
        Brake();
        if (scenario->Time() - vehicleState.time > StopTime)
            SetState(Frozen);
    }
    // 770: it stays where it stopped, no forces.
}

Vector SOB_GroundVehicle::ApproachPoint() const
{
    // From the target toward the vehicle, horizontally, just outside the
    // target's hull, at the target's height.
    const Vector& t = infiltrationTarget->Node().position;
    const Vector& at = node->position;
    float dx = at.x - t.x;
    float dy = at.y - t.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    const float distance = infiltrationTarget->Node().radius + 0.5f * node->radius;
    return Vector(t.x + dx * distance, t.y + dy * distance, t.z);
}

void SOB_GroundVehicle::InfiltrateMode()
{
    SteeringHelper& steering = scenario->Steering();
    const SOB_Order* order = CurrentOrder();
    const std::int32_t enemy = order != nullptr ? order->enemy : 0;
    if (vehicleState.code == InfiltrateStart) {
        speedFactor = (order != nullptr ? order->velocity : 0.0f) * 0.01f;
        infiltrationTimeLeft = order != nullptr ? order->duration : 0.0f;
        infiltrationTarget = KindSquadron::RandomLiveMemberOf(scenario, enemy);
        if (infiltrationTarget == nullptr) {
            NextOrder();
            return;
        }
        SetState(Approaching);
        ApplyForces(kinematics);
        if (Surface* surface = scenario->GetSurface())
            surface->Query().FollowGround(*node);
        EmitTrail();
        return;
    }
    if (infiltrationTarget == nullptr || infiltrationTarget->state == Destroyed) {
        NextOrder();
        return;
    }
    targetPoint = ApproachPoint();
    if (vehicleState.code == Approaching) {
        if (steering.IsWithinHorizontal(*this, targetPoint, node->radius) != 0)
            SetState(Staying);
        DriveToward(targetPoint);
    } else {
        // Counted only while it stays beside the target; leaving keeps the
        // time already spent.
        if (steering.IsWithinHorizontal(*this, targetPoint, 1.5f * node->radius) != 0) {
            infiltrationTimeLeft -= scenario->TimeStep();
            if (infiltrationTimeLeft < 0.0f) {
                if (Squadron* theirs = KindSquadron::OrderSquadron(scenario, enemy))
                    theirs->MemberInfiltrated(*this);
                NextOrder();
            }
        } else {
            SetState(Approaching);
        }
        Brake();
    }
    EmitTrail();
}

void SOB_GroundVehicle::WreckMode()
{
    // Braking, the turn stopped.
    SteerByError(ModelNode::kAxisX, kinematics, 0, 0.0f, 0.0f);
    Brake();
    struct Step {
        float delay;
        Blast blasts[3];
        std::int32_t count;
    };
    static const Step steps[] = {
        {0.0f, {{10, 0.6f}, {13, 0.6f}, {13, 0.6f}}, 3}, // 1536
        {0.4f, {{14, 0.5f}, {0, 0.0f}, {0, 0.0f}}, 1},   // 1537
        {0.5f, {{11, 0.4f}, {14, 0.4f}, {14, 0.7f}}, 3}, // 1538
        {0.4f, {{15, 0.3f}, {0, 0.0f}, {0, 0.0f}}, 1},   // 1539
        {0.3f, {{15, 0.6f}, {12, 0.6f}, {0, 0.0f}}, 2},  // 1540
        {0.4f, {{12, 0.1f}, {12, 0.4f}, {0, 0.0f}}, 2},  // 1541
    };
    const std::int32_t code = vehicleState.code;
    if (code < WreckStart || code >= WreckDone)
        return;
    const Step& step = steps[code - WreckStart];
    if (code != WreckStart && !(scenario->Time() - vehicleState.time > step.delay))
        return;
    if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
        for (std::int32_t k = 0; k < step.count; ++k)
            explosions->SpawnScattered(*node, step.blasts[k].variant, step.blasts[k].spread);
    // Elevations: a fifth of pi to two fifths, up to a fifth, up to a half.
    if (code == WreckStart + 2)
        for (std::int32_t variant : {40, 40, 39, 41, 41})
            KindSquadron::ThrowDebris(*this, variant, 0.6283185f, 1.2566371f);
    if (code == WreckDone - 1) {
        for (std::int32_t variant : {40, 40, 40, 39, 41, 41})
            KindSquadron::ThrowDebris(*this, variant, 0.0f, 0.6283185f);
        for (std::int32_t variant : {52, 53, 54})
            KindSquadron::ThrowDebris(*this, variant, 0.0f, 1.5707964f);
    }
    SetState(code + 1);
}

void SOB_GroundVehicle::EmitTrail()
{
    const float now = scenario->Time();
    // 1. A puff every 0.16 to 0.30 s.
    if (!(now - lastTrailTime > trailInterval))
        return;
    lastTrailTime = now;
    trailInterval = AsinAcosTables::RandomUnit() * 0.14f + 0.16f;
    const Object_3D* model = node->GetModel();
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
    node->worldRotation.GetColumnY(forward);
    node->worldRotation.GetColumnX(right);
    Vector point = node->position;
    point.x += forward.x * box.min.y + right.x * lateral;
    point.y += forward.y * box.min.y + right.y * lateral;
    point.z = KindSquadron::GroundUnder(*scenario, point.x, point.y);
    // 4. As large as the vehicle is fast: a standing vehicle's puff is 0.
    const float size = (kinematics.maxVelocity > 0.0f ? node->speed / kinematics.maxVelocity : 0.0f) * box.max.z *
                       (0.8f + 0.2f * AsinAcosTables::RandomUnit());
    // 5.
    if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
        explosions->SpawnScaled(point, 0.0f, size, TrailVariant, NoParty);
}

std::int32_t SOB_GroundVehicle::Park(float now)
{
    (void)ScenarioObject::Park(now);
    const std::int32_t mode = vehicleState.mode;
    if (mode == 3 || mode >= 6)
        return 0;
    vehicleState.Set(now, Parked);
    return 1;
}

std::int32_t SOB_GroundVehicle::Wake(float now)
{
    (void)ScenarioObject::Wake(now);
    // The current order again from its first state.
    orderIndex -= 1;
    NextOrder();
    return 1;
}
