// The behaviour of a computer-controlled craft (the scout, and the bomber
// with its turrets on top): a state machine driven by the eight orders of
// its squadron, with the modes wait, go to, patrol, combat, ambush, escort,
// go to with an arrival report, infiltration and self-destruction, the two
// damage modes (disabled by shock, wrecked by kinetic damage) and the parked
// state.
//
// State code = mode x 256 + step (SOB_State). Modes:
//
//   mode  codes       meaning                    entered from
//   0     0, 1        wait                       order type 1
//   1     256, 257    go to a map cell           order type 2
//   2     512, 513    patrol                     order type 3; back from combat
//   3     768-770     disabled                   the damage check (shock)
//   4     1024-1033   combat                     order type 4; a lock in 2, 5, 6
//   5     1280-1282   ambush                     order type 6; back from combat
//   6     1536-1538   escort                     order type 5; back from combat
//   7     1792, 1793  go to and report arrival   order type 9
//   8     2048-2050   infiltrate                 order type 10
//   9     2304-2311   wreck                      the damage check (kinetic); mode 10
//   10    2560-2563   self-destruction order     order type 11
//   11    2816        parked                     Park
//
// Every transition goes through SetState, takes effect at once and in the
// order made: when several happen in one frame the last one stands (an order
// condition that fires in the frame the damage check set 768 starts the next
// order instead, and the check sets 768 again in the next frame).
//
// The kind derives from this class, gives its member files (the craft's
// sections read by ParseHull and ParseFittings, the kind's own between
// them), the birth and the orders (a ring of eight of its squadron,
// CraftSquadron).
// Random numbers are the system's generator scaled by 1/32768, each draw
// separate and in the order written.
//
// Faults of the original mended here:
// - A ring of eight empty orders made the order search loop for ever. The
//   search makes one pass over the ring; finding no order it keeps the
//   state (a craft born so waits where it is).
// - The ambush silenced the craft when it settled (1282) and gave the noise
//   back only when a lock ended the wait; a craft whose ambush ended by its
//   timer, its condition, parking or damage stayed silent for the rest of
//   the mission. Every way out of 1282 gives the noise back.
// - A patrol whose time ran out in a frame went on to look for a target
//   under the next order and could enter combat there; under an order
//   whose combat has no tail (wait, go to) the craft then never gave the
//   target up. The patrol looks only while it goes on.
// - An infiltration whose target died went on with the frame after the
//   next order had started: the craft staying close then set its approach
//   again over the next order's start, and that order ended in the next
//   frame without ever running. The frame ends with the next order.
// - A lost order (7 or 8 keep the state) could leave a craft in combat with
//   its lock released; the combat steps that need a target then read none.
//   Without a target those steps do nothing (the order tail decides).
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/armament/Armament.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/objects/Volley.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"

#include <array>
#include <cstdint>
#include <memory>

class BuzzerMagazine;
class DescriptionReader;
class ModelNode;
class Scenario;
class SOB_Engine;
class SOB_Order;
class SoundVoice;
class Squadron;
class TorpedoMagazine;
class Weapon_Gun;

class AICraft : public ScenarioObject {
public:
    enum Mode : std::int32_t {
        ModeWait = 0,
        ModeGoTo = 1,
        ModePatrol = 2,
        ModeDisabled = 3,
        ModeCombat = 4,
        ModeAmbush = 5,
        ModeEscort = 6,
        ModeGoToArrive = 7,
        ModeInfiltrate = 8,
        ModeWreck = 9,
        ModeExplodeOrder = 10,
        ModeParked = 11,
    };
    // The state codes the code names.
    static constexpr std::int32_t Waiting = 1;
    static constexpr std::int32_t GoToStart = 256, GoingTo = 257;
    static constexpr std::int32_t PatrolStart = 512, Patrolling = 513;
    static constexpr std::int32_t DisabledStart = 768, Tumbling = 769, Hanging = 770;
    static constexpr std::int32_t HuntStart = 1024, Hunting = 1025, CombatStart = 1026, ChooseSide = 1027,
                                  Aligning = 1028, PrepareAttack = 1029, StraightAttack = 1030,
                                  LowAttack = 1031, ChooseBreakAway = 1032, BreakingAway = 1033;
    static constexpr std::int32_t AmbushStart = 1280, AmbushApproach = 1281, AmbushWaiting = 1282;
    static constexpr std::int32_t EscortStart = 1536, EscortJoining = 1537, EscortHolding = 1538;
    static constexpr std::int32_t ArriveStart = 1792, Arriving = 1793;
    static constexpr std::int32_t InfiltrateStart = 2048, InfiltrateApproach = 2049, InfiltrateClose = 2050;
    static constexpr std::int32_t WreckStart = 2304, WreckEnd = 2309, WreckSinking = 2310, WreckDone = 2311;
    static constexpr std::int32_t ExplodeStart = 2560, ExplodeTimed = 2561, ExplodeWaitInfiltrated = 2562,
                                  ExplodeCountdown = 2563;
    static constexpr std::int32_t ParkedCode = 2816;
    // Quadrants of a target: front, back, left, right.
    enum Quadrant : std::int32_t { Front = 0, Back = 1, Left = 2, Right = 3 };
    // The bioscout, whose wreck throws none of the debris 52-54 in 2309.
    static constexpr std::int32_t SubKindBioscout = 117;

    // The [Attack] values, in the order the record keeps them (the
    // description lists them in another order). Probabilities 0-1, radii in
    // world units, times in seconds, gammas in radians.
    struct AttackData {
        float alignFront = 0.0f, alignBack = 0.0f, alignLeft = 0.0f, alignRight = 0.0f;
        float minAlignRadius = 0.0f, maxAlignRadius = 0.0f;
        float minAlignGamma = 0.0f, maxAlignGamma = 0.0f;
        float minAlignTime = 0.0f, maxAlignTime = 0.0f;
        float attackHit = 0.0f, attackTurn = 0.0f;
        float minAttackTime = 0.0f, maxAttackTime = 0.0f;
        float flightHit = 0.0f;
        float flightUL = 0.0f, flightUR = 0.0f, flightDL = 0.0f, flightDR = 0.0f;
        float minFlightRadius = 0.0f, maxFlightRadius = 0.0f;
        float minFlightTime = 0.0f, maxFlightTime = 0.0f;
        float alignTorpedo = 0.0f, attackTorpedo = 0.0f, flightTorpedo = 0.0f;
    };

    // The base, the sensor's and the lock's owner, state 0, order index -1,
    // no orders, weapons or engine yet (the kind makes them).
    AICraft();
    // The magazines, gun, engine and engine voice go before the base.
    ~AICraft() override;

    // One frame at `now`, in this order: the buzzer magazine (modes 2, 4, 5,
    // 6); the damage check (every mode but 9 and 11); the current order's
    // condition (modes 0-2, 4-8 and 10, as they were at the frame's start),
    // which starts the next order when it fires; the handler of the mode as
    // it is now (none in 11); the gun's and the engine's step; the hit report
    // when kinetic shield 0 fell. 1 (after Die) in state 2311, else 0.
    std::int32_t Update(float now) override;
    // All of Update but the wreck's end: a kind that carries more runs it
    // and then its own parts.
    void Behave(float now);
    // Modes 0-2 and 4-8: the lock released, the sensor back to its base
    // range, state 2816 and 1 (park it). Modes 3, 9, 10 and 11: 0.
    std::int32_t Park(float now) override;
    // The current order starts again from its start state; 1.
    std::int32_t Wake(float now) override;
    // The lock released and the sensor at its base range, then the base.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &behaviour; }
    const OrderSensor* OwnSensor() const override { return &sensor; }
    const Armament* OwnArmament() const override { return &armament; }

    // --- orders (AICraftOrders.cpp) ---------------------------------------------
    // The lock released, the sensor at its base range, the sink factor 0;
    // the ring stepped on (one pass at most) to the next order whose type is
    // not 0, whose start state is set: 1 -> 0, 2 -> 256, 3 -> 512, 4 -> 1024,
    // 5 -> 1536, 6 -> 1280, 9 -> 1792, 10 -> 2048, 11 -> 2560; types 7, 8 and
    // any other leave the state.
    virtual void NextOrder();
    // The order at the index; null before the first order (index -1) or
    // without a ring.
    const SOB_Order* CurrentOrder() const;
    static std::int32_t StartState(std::int32_t orderType);

    void WaitMode();
    // Modes 1 and 7; mode 7 reports the arrival to its squadron.
    void GotoMode();
    void PatrolMode();
    void AmbushMode();
    void EscortMode();
    void InfiltrateMode();
    void ExplodeOrderMode();

    // --- combat (AICraftCombat.cpp) ---------------------------------------------
    void CombatMode();
    // A volley shot at the locked target: 1 when a shot left the gun.
    std::int32_t FireGun();
    // A torpedo at the locked target from the magazine (the armament
    // counts it): the magazine's answer; 0 without magazine or target.
    std::int32_t LaunchTorpedo();

    // --- damage (AICraftDamage.cpp) ---------------------------------------------
    // Shock shield 0 at 0 or below outside mode 3: 768; then kinetic shield
    // 0 at 0 or below: 2304 (kinetic exhaustion wins).
    void CheckDamage();
    virtual void DisabledMode();
    virtual void WreckMode();
    // A timed step of the wreck (2304-2308).
    struct WreckStep {
        struct Blast {
            std::int32_t variant;
            float spread;
        };
        std::array<Blast, 3> explosions;
        std::int32_t count;
        bool firstPieces;
        float interval;
    };
    static const WreckStep& WreckStepOf(std::int32_t code);
    // The timed step of 2304-2308 when it is due in this frame (2304 at
    // once, drawing whether the wreck sinks and keeping its speed; a later
    // step once the previous step's wait is over): its explosions and, in
    // 2306, the first set of pieces. Null when none is due.
    const WreckStep* DueWreckStep();
    // The hull of a wreck that stays: sink factor 0, braking to a stop, the
    // nose levelled by half its pitch, the forces applied.
    void HoldWreck();
    // One frame of a wreck sinking under way: sink factor -0.5, the nose
    // turned down along its path, a random spin of up to 3 on each axis,
    // 70 % of the speed it had when the wreck began, the forces applied.
    void SinkWreck();

    // --- manoeuvres (AICraftManoeuvres.cpp) -------------------------------------
    // a or b, one half each (rand() < 16384 gives a).
    static float RandomOf(float a, float b);
    // 0 front with the probability front, 2 left, 3 right; back (1) takes
    // the rest.
    static std::int32_t PickQuadrant(float front, float left, float right);
    // The side of the node the point lies on, horizontally: front within 30
    // degrees of its forward axis, back within 30 degrees of the rear, else
    // left or right.
    static std::int32_t TargetQuadrant(const ModelNode& node, const Vector& point);
    // An offset of a quadrant in a target's axes (x right, y forward, z up):
    // the angle of the quadrant's sector, the elevation and the length drawn
    // within their bounds.
    static Vector RandomFlightDirection(std::int32_t quadrant, float minRadius, float maxRadius, float minGamma,
                                        float maxGamma);
    // The patrol's next waypoint, within the patrol circle and its band.
    void NextPatrolPoint();

    // --- shared steps -----------------------------------------------------------
    // The state change (SOB_State::Set at the craft's now); leaving the
    // ambush's silent wait gives the noise back.
    void SetState(std::int32_t code);
    float TimeInState() const { return time - behaviour.time; }
    float Now() const { return time; }
    // The steering point toward p within [ground + minimum, ground +
    // maximum] (look-ahead avoid), the turn toward it and the thrust toward
    // the speed. The forces are the mode's to apply, once per frame.
    void FlySteer(const Vector& p, float minimum, float maximum, std::int32_t avoid, float speed);
    // The order's band: [node radius x 0.599 + minHeight, maxHeight].
    float BandLow() const;
    // The order's band (mih, mah x 32) and speed factor (vel x 0.01).
    void TakeBand(const SOB_Order& order);
    // The band, the timer := dur, and the order's cell point raised by the
    // band's minimum height (the centre of a patrol, hunt or ambush).
    Vector TakeArea(const SOB_Order& order, float& timer);
    // An order's map cell point, z the ground there.
    Vector CellPoint(const SOB_Order& order) const;
    float GroundHeight(float x, float y) const;
    // The attacker of this frame stored; it is locked when sensed at twice
    // the base range, else the sensor's scan target is locked. Whether a
    // target is locked now.
    bool AcquireTarget();
    // Kinetic shield 0 changed in this frame (a hit).
    bool HitThisFrame() const;

    // --- what the kinds share of their making -------------------------------------
    // Kind bit, sub-kind and the squadron's party, the collision mask, the
    // squadron's ring of orders and its armament, and the engine voice.
    void TakeSquadron(std::uint32_t kindBit, std::int32_t subKindNumber, const Squadron& owner,
                      const SOB_Order* ring, const Armament& squadronArmament);
    // The member file of a craft up to its torpedo magazine, in this order
    // (no key is tested for presence: a missing one repeats the reader's
    // previous value of its type): CLUSTER Base; Size Scale (the hull now,
    // the mountings as they are read); Defense; Offense; Collision
    // RadiusScale; Kinematics (the limits, the climbing angles in degrees,
    // VelocityIncrease, VelocityDecrease); Attack; StaticGun; Engine;
    // VolleyGun; TorpedoMagazine. `owner` names the reading class in the
    // getters' messages.
    void ParseHull(DescriptionReader& reader, const char* owner);
    // The rest: BuzzerMagazine, Noise, and the lock's owner.
    void ParseFittings(DescriptionReader& reader);
    // The base's birth, then the craft over its squadron's cell centre, two
    // radii above the floor (the entry's pz is not used).
    void BirthOverCell(Scenario& scenario);

    // --- the members ----------------------------------------------------------------
    Kinematics kinematics;
    // Copied from the squadron; the torpedo count runs down.
    Armament armament;
    OrderSensor sensor;
    SOB_State behaviour;
    TargetLock lock;
    // The squadron's ring of eight orders (owned by the squadron).
    const SOB_Order* orders = nullptr;
    std::int32_t orderIndex = -1;
    // The current order's height band over the ground and vel x 0.01.
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float speedFactor = 0.0f;
    AttackData attack;
    float minClimbingAngle = 0.0f, maxClimbingAngle = 0.0f;
    float velocityIncrease = 0.0f, velocityDecrease = 0.0f;
    Volley volley;
    std::unique_ptr<Weapon_Gun> gun;
    std::unique_ptr<SOB_Engine> engine;
    std::unique_ptr<TorpedoMagazine> torpedoMagazine;
    std::unique_ptr<BuzzerMagazine> buzzerMagazine;
    // The craft whose shot or torpedo last hit this one.
    ScenarioObject* attacker = nullptr;

    // Order working data, by mode.
    float waitTimer = 0.0f;
    Vector gotoTarget{0.0f, 0.0f, 0.0f};
    float heightOffset = 0.0f;
    float patrolTimer = 0.0f;
    float patrolRadius = 0.0f;
    Vector patrolCentre{0.0f, 0.0f, 0.0f};
    Vector patrolWaypoint{0.0f, 0.0f, 0.0f};
    Vector ambushPoint{0.0f, 0.0f, 0.0f};
    float ambushTimer = 0.0f;
    float ambushHeading = 0.0f;
    ScenarioObject* ambushTarget = nullptr;
    float savedNoise = 0.0f;
    Vector escortOffset{0.0f, 0.0f, 0.0f};
    float escortRange = 0.0f;
    float escortTimer = 0.0f;
    ScenarioObject* leader = nullptr;
    ScenarioObject* leaderObject = nullptr;
    float bestDistance2 = 0.0f;
    std::int32_t stuck = 0;
    float infiltrationTimer = 0.0f;
    ScenarioObject* infiltrationTarget = nullptr;

    // Combat working data.
    Vector huntCentre{0.0f, 0.0f, 0.0f};
    float huntRadius = 0.0f;
    float huntTimer = 0.0f;
    Vector huntWaypoint{0.0f, 0.0f, 0.0f};
    ScenarioObject* huntedMember = nullptr;
    std::int32_t quadrant = Front;
    Vector alignOffset{0.0f, 0.0f, 0.0f};
    Vector alignPoint{0.0f, 0.0f, 0.0f};
    float alignTime = 0.0f;
    std::int32_t alignTorpedo = 0;
    Vector startPosition{0.0f, 0.0f, 0.0f};
    float startDistance = 0.0f;
    float attackTime = 0.0f;
    float attackSpeed = 0.0f;
    float flightRadius = 0.0f;
    std::int32_t shotCount = 0;
    std::int32_t fleeOnHit = 0;
    std::int32_t attackTorpedo = 0;
    Vector flightVector{0.0f, 0.0f, 0.0f};
    Vector flightPoint{0.0f, 0.0f, 0.0f};
    float flightTime = 0.0f;
    float lastFrontCheck = 0.0f;

    // Wreck working data.
    std::int32_t sinking = 0;
    float wreckInterval = 0.0f;
    float savedSpeed = 0.0f;

    // The size scale of the description (hull and mountings).
    float sizeScale = 1.0f;
    // The engine's sound (the kind starts it at birth).
    std::unique_ptr<SoundVoice> engineVoice;

private:
    // The combat steps of the attack (1030, 1031): the break-off tests, the
    // gun and the torpedo.
    void AttackTests();
    // The order tail of combat, by the current order's type.
    void CombatTail();
    // The tail's tests of hunt and ambush: the preferred member kept or
    // taken, a lost target sent back to the given state.
    void KeepPreferredTarget(ScenarioObject* preferred, std::int32_t lostState);
    // The nearer of the attacker and the locked target is locked when the
    // attacker is sensed as an enemy.
    void SwitchToNearerAttacker();
    // A one-frame jolt of the wreck: random linear and angular acceleration.
    void WreckJolt();
    // The explosions and debris of 2309 (with the subtype test) or of the
    // sinking wreck's end (without).
    void WreckFinale(bool subtypeTest);
    void Debris(std::int32_t variant, float pitchLow, float pitchHigh);
    // 1 while the noise is held at 0 by the ambush.
    std::int32_t silenced_ = 0;
};
