#include "objects/groundvehicle/SOB_GroundVehicle.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/GroundUnit.h"
#include "objects/frame/KindSquadron.h"
#include "objects/groundvehicle/SquadronGroundVehicle.h"
#include "terrain/render/SurfaceShadow.h"

#include <cmath>

namespace {

float Read(DescriptionReader& reader, const char* key, const char* message)
{
    return static_cast<float>(reader.GetFloat(key, message));
}

float HorizontalDistance(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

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
    GroundUnit::ReadKinematics(reader, kinematics, minClimbingAngle, maxClimbingAngle, velocityIncrease,
                               velocityDecrease);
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
    GroundUnit::PlaceOnSquadronPoint(*this);
    // 3.
    lastTrailTime = 0.0f;
    trailInterval = 0.0f;
    orderIndex = -1;
    NextOrder();
    // 4.
    GroundUnit::EnterWorld(*this);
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
    // Slower uphill, faster downhill: the nose's climb scales the speed.
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    GroundUnit::Drive(*this, kinematics, point, kinematics.maxVelocity * speedFactor, &slope);
}

void SOB_GroundVehicle::Brake()
{
    GroundUnit::Brake(*this, kinematics);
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
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    if (GroundUnit::GoTo(*this, kinematics, targetPoint, radius, reports, kinematics.maxVelocity * speedFactor, slope))
        NextOrder();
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
    const float r = GroundUnit::PatrolPoint(node->position, patrolCentre, R, patrolTarget);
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


void SOB_GroundVehicle::InfiltrateMode()
{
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
        GroundUnit::FollowGround(*this);
        EmitTrail();
        return;
    }
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    switch (GroundUnit::Infiltrate(*this, kinematics, infiltrationTarget, enemy, vehicleState.code == Staying,
                                   kinematics.maxVelocity * speedFactor, slope, infiltrationTimeLeft)) {
    case GroundUnit::Infiltration::Gone:
        NextOrder();
        return;
    case GroundUnit::Infiltration::Infiltrated:
        NextOrder();
        break;
    case GroundUnit::Infiltration::Approach:
        if (vehicleState.code != Approaching)
            SetState(Approaching);
        break;
    case GroundUnit::Infiltration::Stay:
        if (vehicleState.code != Staying)
            SetState(Staying);
        break;
    }
    EmitTrail();
}

void SOB_GroundVehicle::WreckMode()
{
    // Braking, the turn stopped.
    SteerByError(ModelNode::kAxisX, kinematics, 0, 0.0f, 0.0f);
    Brake();
    const std::int32_t code = vehicleState.code;
    if (code < WreckStart || code >= WreckDone)
        return;
    if (GroundUnit::WreckStep(*this, code - WreckStart, scenario->Time() - vehicleState.time))
        SetState(code + 1);
}

void SOB_GroundVehicle::EmitTrail()
{
    // A puff every 0.16 to 0.30 s.
    static constexpr GroundUnit::DustLook look{0.16f, 0.14f, TrailVariant, -1};
    GroundUnit::TrackDust(*this, kinematics, look, lastTrailTime, trailInterval);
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
