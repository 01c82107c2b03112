/*
 * Runs one ground vehicle as a state machine over vehicleState.mode, handing most of the work to
 * GroundUnit helpers. ParseDescription reads the model, scale, defences, collision radius,
 * kinematics and shadow. Birth places the vehicle on the squadron's point and takes its first
 * order, which sets the starting state. Each Update applies damage first, then moves to the next
 * order when the current one ends, then runs the mode's handler and closes the frame through
 * GroundUnit::EndFrame. Orders come from the owning SquadronGroundVehicle's shared list, indexed
 * by orderIndex.
 */
#include "objects/groundvehicle/SOB_GroundVehicle.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/GroundUnit.h"
#include "objects/groundvehicle/SquadronGroundVehicle.h"
#include "terrain/render/SurfaceShadow.h"

namespace {

float Read(DescriptionReader& reader, const char* key, const char* message)
{
    return static_cast<float>(reader.GetFloat(key, message));
}

} // namespace

SOB_GroundVehicle::SOB_GroundVehicle(SquadronGroundVehicle& owner, std::int32_t memberIndex,
                                     std::int32_t subKindNumber)
    : vehicleSquadron(&owner)
{
    // Enlist takes ownVoice_, which Birth starts and the destructor hands to Discharge together
    // with the shadow set up by ReadShadow.
    GroundUnit::Enlist(*this, owner, KindGroundVehicle, memberIndex, subKindNumber, ownVoice_);
}

SOB_GroundVehicle::~SOB_GroundVehicle()
{
    GroundUnit::Discharge(*this, ownShadow_, ownVoice_);
}

void SOB_GroundVehicle::ParseDescription(DescriptionReader& reader)
{
    // 1. The collection's model, flat shaded; the node owns a copy of it.
    reader.SelectSection("CLUSTER");
    node->SetModel(RequiredModel(ModelName(reader, "Base", "SOB_GroundVehicle::ParseDescription no base name")).Clone());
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
    // 6. A dark spot under the vehicle.
    GroundUnit::ReadShadow(reader, *this, ownShadow_);
    // 7.
    ParseNoiseClass(reader);
}

void SOB_GroundVehicle::SetState(std::int32_t code)
{
    // Records the code together with the scenario's current time; scenario is used directly, so
    // this is only called once it is set.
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
    // -1 makes the first NextOrder land on order 0, in the same way that Wake steps back one to
    // land on the current order again.
    orderIndex = -1;
    NextOrder();
    // 4.
    GroundUnit::EnterWorld(*this);
    // 5. The engine, looping.
    ownVoice_->Start(scenario, EngineSample, 0, -1, -1, 0);
}

const SOB_Order* SOB_GroundVehicle::CurrentOrder() const
{
    return GroundUnit::CurrentOrder(vehicleSquadron->orders, orderIndex);
}

void SOB_GroundVehicle::NextOrder()
{
    // Patrol and engage and ambush are taken but change nothing.
    static constexpr GroundUnit::OrderEntries entries{WaitStart, GoToStart, PatrolStart, -1, -1, ArriveStart,
                                                      InfiltrateStart};
    const std::int32_t code = GroundUnit::NextOrder(vehicleSquadron->orders, orderIndex, entries);
    // A negative code leaves vehicleState as it is.
    if (code >= 0)
        SetState(code);
}

void SOB_GroundVehicle::DriveToward(const Vector& point)
{
    // Slower uphill, faster downhill: the nose's climb scales the speed.
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    // The target speed is maxVelocity times speedFactor, which GoToOrder, StartPatrol and
    // StartInfiltration receive by reference.
    GroundUnit::Drive(*this, kinematics, point, kinematics.maxVelocity * speedFactor, &slope);
}

void SOB_GroundVehicle::Brake()
{
    GroundUnit::Brake(*this, kinematics);
}

std::int32_t SOB_GroundVehicle::Update(float)
{
    // The mode is taken before damage, so a vehicle disabled or wrecked this frame still has its
    // order checked as in its old mode.
    const std::int32_t modeBefore = vehicleState.mode;
    // 1. Shock first, then the hull (the hull also ends a disabled vehicle).
    GroundUnit::CheckDamage(*this, vehicleState, modeBefore, 5, DisabledStart, WreckStart);
    // 2. The order's end condition, for the modes that follow orders (as
    //    they were before step 1).
    const bool followsOrder =
        modeBefore == 0 || modeBefore == 1 || modeBefore == 2 || modeBefore == 4 || modeBefore == 5;
    if (followsOrder && GroundUnit::OrderEnds(*this, CurrentOrder()))
        NextOrder();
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
    // 4. and 5.
    return GroundUnit::EndFrame(*this, vehicleState, WreckDone);
}

void SOB_GroundVehicle::WaitMode()
{
    // Wait returns true when the wait ends, and the next order follows.
    if (GroundUnit::Wait(*this, kinematics, vehicleState, WaitStart, Waiting, CurrentOrder(), waitTimeLeft))
        NextOrder();
}

void SOB_GroundVehicle::GotoMode(bool reports)
{
    // Go to ends within MaxVelocity; go to and report within the hull.
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    // reports picks the Arriving code and the end within the hull; mode 4 passes true and mode 1
    // passes false.
    if (GroundUnit::GoToOrder(*this, kinematics, vehicleState, reports ? Arriving : GoingTo, CurrentOrder(), reports,
                              slope, targetPoint, speedFactor))
        NextOrder();
    EmitTrail();
}

void SOB_GroundVehicle::PatrolMode()
{
    SteeringHelper& steering = scenario->Steering();
    // The first leg may take four times as long as driving it straight.
    if (vehicleState.code == PatrolStart)
        GroundUnit::StartPatrol(*this, kinematics, vehicleState, Patrolling, CurrentOrder(), patrolCentre,
                                patrolTimeLeft, speedFactor, patrolTarget, legTimeLeft);
    // steerPoint is reset to the target each frame before FlyToPointBand adjusts it to the climb
    // band.
    steerPoint = patrolTarget;
    steering.FlyToPointBand(*this, minClimbingAngle, maxClimbingAngle, patrolTarget, steerPoint, 1);
    DriveToward(steerPoint);
    // Reached within MaxVelocity.
    const bool reached = steering.IsWithinHorizontal(*this, patrolTarget, kinematics.maxVelocity) != 0;
    if (GroundUnit::PatrolLegs(*this, kinematics, CurrentOrder(), reached, patrolCentre, patrolTarget, legTimeLeft,
                               patrolTimeLeft))
        NextOrder();
    EmitTrail();
}

void SOB_GroundVehicle::NextPatrolPoint()
{
    GroundUnit::NextPatrolLeg(*this, kinematics, CurrentOrder(), patrolCentre, patrolTarget, legTimeLeft);
}

void SOB_GroundVehicle::DisabledMode()
{
    // DisabledStart is handled once: the squadron is told, then the state moves to Stopping, so
    // later frames skip this block.
    if (vehicleState.code == DisabledStart) {
        if (squadron != nullptr)
            squadron->MemberDisabled(*this);
        SetState(Stopping);
    }
    // Braking for StopTime s; then 770: it stays where it stopped, no forces.
    GroundUnit::StopDisabled(*this, kinematics, vehicleState, Stopping, Frozen, StopTime);
}

void SOB_GroundVehicle::InfiltrateMode()
{
    const SOB_Order* order = CurrentOrder();
    if (vehicleState.code == InfiltrateStart) {
        // If the start fails, the vehicle moves on to the next order at once; otherwise this first
        // frame only applies forces and follows the ground.
        if (!GroundUnit::StartInfiltration(*this, vehicleState, Approaching, order, speedFactor,
                                           infiltrationTimeLeft, infiltrationTarget)) {
            NextOrder();
            return;
        }
        ApplyForces(kinematics);
        GroundUnit::FollowGround(*this);
        EmitTrail();
        return;
    }
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    const GroundUnit::Infiltration answer =
        GroundUnit::InfiltrationStep(*this, kinematics, vehicleState, Approaching, Staying, infiltrationTarget, order,
                                     kinematics.maxVelocity * speedFactor, slope, infiltrationTimeLeft);
    // Gone and Infiltrated both move on to the next order; only Gone also skips the trail.
    if (answer == GroundUnit::Infiltration::Gone || answer == GroundUnit::Infiltration::Infiltrated)
        NextOrder();
    // A target gone ends the step here, without a trail.
    if (answer == GroundUnit::Infiltration::Gone)
        return;
    EmitTrail();
}

void SOB_GroundVehicle::WreckMode()
{
    // Braking, the turn stopped.
    SteerByError(ModelNode::kAxisX, kinematics, 0, 0.0f, 0.0f);
    Brake();
    // GroundUnit's wreck helper ends in WreckDone, the code that EndFrame receives.
    GroundUnit::WreckSequence(*this, vehicleState, WreckStart, WreckDone);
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
    // Mode 6 on: wrecked or parked.
    return GroundUnit::Park(vehicleState, now, 6, Parked) ? 1 : 0;
}

std::int32_t SOB_GroundVehicle::Wake(float now)
{
    (void)ScenarioObject::Wake(now);
    // The current order again from its first state.
    orderIndex -= 1;
    NextOrder();
    // Wake always reports 1, unlike Park.
    return 1;
}
