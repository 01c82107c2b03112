// A ground vehicle: drives over the sea floor on its squadron's orders,
// steering by yaw only while the floor gives it height, pitch and roll;
// slower uphill and faster downhill by its VelocityDecrease and
// VelocityIncrease; kicks up trail puffs behind it while it drives. No
// weapons. Disabled when its shock shield is gone, wrecked in a sequence of
// explosions and debris when its hull is gone.
//
// States (mode x 256 + step):
//   0, 1          wait               768, 769, 770  disabled: report, stop, frozen
//   256, 257      go to              1024, 1025     go to and report arrival
//   512, 513      patrol             1280-1282      infiltrate: pick, approach, stay
//   1536-1542     wreck, removed at 1542            1792 parked
//
// Member file sections, in reading order: CLUSTER (Base), Size (Scale),
// Defense, Offense, Collision (RadiusScale), Kinematics (the limits,
// MinClimbingAngle and MaxClimbingAngle in degrees, VelocityIncrease,
// VelocityDecrease), Shadow (Brightness, Range), Noise (Level). Missing keys
// leave what the reader held.
//
// Mended: a ring of eight empty orders made the search for the next order
// run for ever; here one pass finds none and the state stays as it was.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"

#include <cstdint>
#include <memory>

class SquadronGroundVehicle;
class SOB_Order;

class SOB_GroundVehicle : public ScenarioObject {
public:
    static constexpr std::int32_t WaitStart = 0;
    static constexpr std::int32_t Waiting = 1;
    static constexpr std::int32_t GoToStart = 256;
    static constexpr std::int32_t GoingTo = 257;
    static constexpr std::int32_t PatrolStart = 512;
    static constexpr std::int32_t Patrolling = 513;
    static constexpr std::int32_t DisabledStart = 768;
    static constexpr std::int32_t Stopping = 769;
    static constexpr std::int32_t Frozen = 770;
    static constexpr std::int32_t ArriveStart = 1024;
    static constexpr std::int32_t Arriving = 1025;
    static constexpr std::int32_t InfiltrateStart = 1280;
    static constexpr std::int32_t Approaching = 1281;
    static constexpr std::int32_t Staying = 1282;
    static constexpr std::int32_t WreckStart = 1536;
    static constexpr std::int32_t WreckDone = 1542;
    static constexpr std::int32_t Parked = 1792;
    static constexpr std::int32_t EngineSample = 24;
    static constexpr std::int32_t TrailVariant = 30;
    // A disabled vehicle brakes this long before it freezes (s).
    static constexpr float StopTime = 5.0f;

    SOB_GroundVehicle(SquadronGroundVehicle& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_GroundVehicle() override;

    void ParseDescription(DescriptionReader& reader) override;
    // On the squadron's point, on the ground; the first order; its engine
    // sound; into the world.
    void Birth(Scenario& scenario) override;
    // Damage checks, the order's end condition, the mode, hits; 1 when the
    // wreck is over and the vehicle is gone.
    std::int32_t Update(float now) override;
    // Parks in modes 0, 1, 2, 4, 5 (1); disabled, wrecked or parked: 0.
    std::int32_t Park(float now) override;
    // Restarts the current order from its first state (fresh timers).
    std::int32_t Wake(float now) override;
    const SOB_State* BehaviourState() const override { return &vehicleState; }
    ScenarioObject* CurrentTarget() const override { return infiltrationTarget; }

    // The next order of non-zero type after the current one (the ring wraps);
    // its start state for the types the vehicle drives, the state unchanged
    // for the others. One pass at most.
    void NextOrder();
    const SOB_Order* CurrentOrder() const;

    // --- the fields, in the system's order ---------------------------------------
    SOB_State vehicleState;
    Kinematics kinematics;
    Vector steerPoint{0.0f, 0.0f, 0.0f};
    float waitTimeLeft = 0.0f;
    Vector targetPoint{0.0f, 0.0f, 0.0f};
    float speedFactor = 0.0f;
    float patrolTimeLeft = 0.0f;
    Vector patrolCentre{0.0f, 0.0f, 0.0f};
    Vector patrolTarget{0.0f, 0.0f, 0.0f};
    float legTimeLeft = 0.0f;
    SquadronGroundVehicle* vehicleSquadron;
    std::int32_t orderIndex = -1;
    float minClimbingAngle = 0.0f;
    float maxClimbingAngle = 0.0f;
    float velocityIncrease = 0.0f;
    float velocityDecrease = 0.0f;
    float lastTrailTime = 0.0f;
    float trailInterval = 0.0f;
    float infiltrationTimeLeft = 0.0f;
    ScenarioObject* infiltrationTarget = nullptr;

private:
    void WaitMode();
    void GotoMode(bool reports);
    void PatrolMode();
    void DisabledMode();
    void InfiltrateMode();
    void WreckMode();
    void NextPatrolPoint();
    void EmitTrail();

    void SetState(std::int32_t code);
    // One frame toward the point (yaw only, the speed scaled by the slope),
    // or braking to a stop; both end on the ground.
    void DriveToward(const Vector& point);
    void Brake();

    std::unique_ptr<SurfaceShadow> ownShadow_;
    std::unique_ptr<SoundVoice> ownVoice_;
};
