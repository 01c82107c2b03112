// A tank: a tracked vehicle that drives over the sea floor on its
// squadron's orders, steering by yaw while the floor gives it height, pitch
// and roll, slower uphill and faster downhill, throwing up dust behind its
// tracks. It carries a gun turret (SOB_GunTurret) or a fixed gun that only
// pitches (the hull aims it), a decoy launcher against torpedoes, a shadow
// and an engine sound. On attack orders it searches its area, swings about
// its target to an align point, then makes its attack run.
//
// States (mode x 256 + step):
//   0, 1        wait                    768-770    disabled: report, brake 5 s, stand
//   256, 257    go to                   1024-1031  attack: start, search, widen, note
//   512, 513    patrol                             the target's heading, align point,
//   1280-1283   ambush: start, approach,           align, draw the run, run
//               turn and settle, lie     1792, 1793 go to and report arrival
//   2048-2050   infiltrate: pick,        2304-2310  destroyed: the wreck steps
//               approach, stay           2560       parked
//
// Description (the squadron's dtyp file), in this order: Size Scale;
// CLUSTER Base; GunTurret (Name, Alpha, PatchNumber, RelativePositionX/Y/Z,
// Plane) when the section is there, else CLUSTER Gun and StaticGun, Engine,
// VolleyGun for the fixed gun; CLUSTER GunOffsetX/Y/Z; Defense; Offense;
// Collision RadiusScale; Kinematics (the limits, MinClimbingAngle and
// MaxClimbingAngle in degrees, VelocityIncrease, VelocityDecrease); Attack
// (AlignProbabilityHook, -Cross, -Retain, -Change, -Hit, Min/MaxAlignRadius,
// Min/MaxAlignTime, Min/MaxAttackTime); Shadow (Brightness, Range);
// BuzzerMagazine; Noise Level. A missing key keeps the previous value of its
// type.
//
// Mended: a ring of eight empty orders made the search for the next order
// run for ever; here one pass finds none and the state stays as it was. The
// attack waypoints carry no height: they are reached when the tank is
// within 2 x MaxVelocity of them horizontally (a test in space could never
// be met by a waypoint far below or above the hull on a slope). A Plane
// outside the three stops the mission before it starts (SOB_GunTurret). A
// patrol whose time runs out searches no more in that frame: searching on
// under the next order, it could start an attack that a wait or go-to order
// never ended.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/armament/Armament.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/objects/Volley.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"

#include <cstdint>
#include <memory>

class BuzzerMagazine;
class ModelNode;
class SOB_Engine;
class SOB_GunTurret;
class SOB_Order;
class SoundVoice;
class SquadronTank;
class SurfaceShadow;
class Weapon_Gun;

class SOB_Tank : public ScenarioObject {
public:
    enum Code : std::int32_t {
        WaitStart = 0,
        Waiting = 1,
        GoToStart = 256,
        GoingTo = 257,
        PatrolStart = 512,
        Patrolling = 513,
        DisabledStart = 768,
        Stopping = 769,
        Stopped = 770,
        AttackStart = 1024,
        Searching = 1025,
        Widening = 1026,
        NoteHeading = 1027,
        ChooseAlign = 1028,
        Aligning = 1029,
        DrawRun = 1030,
        Running = 1031,
        AmbushStart = 1280,
        AmbushApproach = 1281,
        AmbushSettle = 1282,
        AmbushLying = 1283,
        ArriveStart = 1792,
        Arriving = 1793,
        InfiltrateStart = 2048,
        Approaching = 2049,
        Staying = 2050,
        DestroyedStart = 2304,
        Dead = 2310,
        Parked = 2560,
    };
    static constexpr std::int32_t EngineSample = 24;
    // The dust's two looks, taken half of the time each.
    static constexpr std::int32_t DustVariant = 30;
    static constexpr std::int32_t OtherDustVariant = 36;
    // A disabled tank brakes this long before it stands (s).
    static constexpr float StopTime = 5.0f;
    // The fixed gun's stops: -15 degrees at rest, -5 while aiming, +90.
    static constexpr float RestLowStop = -0.2617994f;
    static constexpr float AimLowStop = -0.08726647f;
    static constexpr float HighStop = 1.5707964f;
    // The cosine of the fixed gun's firing cone (about 14 degrees), strict.
    static constexpr float FireCosine = 0.97f;
    // The model-node kind of the fixed gun.
    static constexpr std::int32_t GunNodeKind = 2;

    // Kind 0x40, the sub-kind of the dtyp and the squadron's party; the
    // squadron's armament; the engine's voice.
    SOB_Tank(SquadronTank& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_Tank() override;

    void ParseDescription(DescriptionReader& reader) override;
    // On the squadron's point, on the ground; the first order; the turret's
    // birth; the engine; into the world.
    void Birth(Scenario& scenario) override;
    // The weapons' own steps, the decoys, the damage checks, the order's end
    // condition, the mode, the hit report; 1 when the wreck is over and the
    // tank is gone.
    std::int32_t Update(float now) override;
    // Parks in modes 0-2 and 4-8 (1); disabled, destroyed or parked: 0.
    std::int32_t Park(float now) override;
    // Restarts the current order from its first state.
    std::int32_t Wake(float now) override;
    // The lock released, the common death.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &tankState; }
    const OrderSensor* OwnSensor() const override { return &sensor; }
    const Armament* OwnArmament() const override { return &armament; }

    // Releases the lock and starts the next order of nonzero type after the
    // current one (the ring wraps); types 5, 7, 8 and 11 are taken but leave
    // the state. One pass at most.
    void NextOrder();
    const SOB_Order* CurrentOrder() const;
    std::int32_t Code() const { return tankState.code; }

    // The fixed gun's two poses: toward pitch 0 (held to [-15, +90]
    // degrees), or toward the locked target's elevation when it lies ahead
    // (held to [-5, +90]); nothing without a fixed gun.
    void RestFixedGun();
    void AimFixedGun();
    // The fixed gun's shot at the locked target when the muzzle points at
    // it within the cone and the volley is in a fire step; the volley
    // restarts otherwise. 1 when a shot left.
    std::int32_t FireFixedGun();

    // --- the members, in the system's order ---------------------------------------
    Kinematics limits;
    Armament armament;
    OrderSensor sensor;
    SOB_State tankState;
    TargetLock lock;
    Vector steerPoint{0.0f, 0.0f, 0.0f};
    float speedFactor = 0.0f;
    float waitTimeLeft = 0.0f;
    Vector goToPoint{0.0f, 0.0f, 0.0f};
    float patrolTimeLeft = 0.0f;
    Vector patrolCentre{0.0f, 0.0f, 0.0f};
    Vector patrolPoint{0.0f, 0.0f, 0.0f};
    float patrolLegTimeLeft = 0.0f;
    float attackLegTimeLeft = 0.0f;
    float attackTimeLeft = 0.0f;
    float attackRadius = 0.0f;
    Vector attackCentre{0.0f, 0.0f, 0.0f};
    Vector attackPoint{0.0f, 0.0f, 0.0f};
    ScenarioObject* enemyCandidate = nullptr;
    float alignProbabilityHook = 0.0f;
    float alignProbabilityCross = 0.0f;
    float alignProbabilityRetain = 0.0f;
    float alignProbabilityChange = 0.0f;
    float alignProbabilityHit = 0.0f;
    Vector alignOffset{0.0f, 0.0f, 0.0f};
    float targetHeading = 0.0f;
    float alignDistance = 0.0f;
    float alignSpeed = 0.0f;
    float minAlignRadius = 0.0f;
    float maxAlignRadius = 0.0f;
    float minAlignTime = 0.0f;
    float maxAlignTime = 0.0f;
    float alignTime = 0.0f;
    float attackSpeed = 0.0f;
    float minAttackTime = 0.0f;
    float maxAttackTime = 0.0f;
    float attackTime = 0.0f;
    ScenarioObject* ambushCandidate = nullptr;
    Vector ambushPoint{0.0f, 0.0f, 0.0f};
    float ambushTimeLeft = 0.0f;
    float savedNoise = 0.0f;
    float ambushHeading = 0.0f;
    float stepDelay = 0.0f;
    float dustTime = 0.0f;
    float dustInterval = 0.0f;
    float minClimbingAngle = 0.0f;
    float maxClimbingAngle = 0.0f;
    float velocityIncrease = 0.0f;
    float velocityDecrease = 0.0f;
    float bandLow = 0.0f;
    float bandHigh = 0.0f;
    float infiltrationTimeLeft = 0.0f;
    ScenarioObject* infiltrationTarget = nullptr;
    std::unique_ptr<SOB_GunTurret> turret;
    std::unique_ptr<ModelNode> gunNode;
    Volley volley;
    std::unique_ptr<Weapon_Gun> gun;
    std::unique_ptr<BuzzerMagazine> decoys;
    std::unique_ptr<SOB_Engine> gunEngine;
    SquadronTank* tankSquadron;
    std::int32_t orderIndex = -1;
    ScenarioObject* attacker = nullptr;
    // The hull's scale (Size Scale).
    float scaleFactor = 1.0f;
    // The align side chosen last: 0 hook, 1 cross, 2 retain, 3 change; and
    // whether its swing was made negative (for the trace and the tests).
    std::int32_t alignCase = 0;
    bool alignNegative = false;

private:
    void SetState(std::int32_t code);
    float InState() const;
    float Dt() const;
    // The steps of the modes.
    void WaitMode();
    void GoToMode(bool reports);
    void PatrolMode();
    void DisabledMode();
    void AttackMode();
    void AttackTail();
    void AmbushMode();
    void InfiltrateMode();
    void DestroyedMode();
    // The fixed gun's pitch held to [low, +90 degrees].
    void ClampGun(float low);
    // The turret or the fixed gun at rest (modes 0, 1, 2, 7 and 8).
    void RestWeapons();
    // The search of patrol, attack search and ambush: the attacker of this
    // frame when the sensor perceives it at twice the range, else the scan.
    void Search();
    // Keeping the locked target in attack mode (order types 3, 4 and 6);
    // the candidate is the order's enemy (null for type 3).
    void KeepTarget(std::int32_t orderType, ScenarioObject* candidate);
    // The align point of the current offset about the target.
    Vector AlignPoint() const;
    void ChooseAlignPoint();
    // The steering point that keeps clear of the floor's steep parts and of
    // the ground objects ahead.
    const Vector& Avoiding(const Vector& goal);
    // One frame of driving toward the point at the speed, slope-corrected.
    void DriveToward(const Vector& point, float speed);
    // Steering and the speed control only (the attack and ambush modes
    // integrate once in their common tail).
    void SteerToward(const Vector& point, float speed, bool slope);
    void Brake();
    void NextPatrolPoint();
    void NextAttackPoint();
    void TrackDust();
    float HorizontalDistanceTo(const Vector& p) const;

    std::unique_ptr<SurfaceShadow> ownShadow_;
    std::unique_ptr<SoundVoice> ownVoice_;
};
