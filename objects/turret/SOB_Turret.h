// The self-directed gun turret that rides on a bomber (and on the blocks of
// a cargo ship): a scenario object of its own (kind bit 0x80000, subtype
// 170, its carrier's party) with its own sensor and lock. It follows the
// order its carrier runs, searches its front half by random turns, locks an
// enemy it senses (or one that shot at it), aims at the lead point and fires
// its one or two arm guns in the rhythm of its volley. Its first shock
// shield exhausted disables it; its first kinetic shield exhausted starts
// its own explosion sequence, after which the grid's update ends it.
//
// The carrier owns it, hands it its running order (order, last order none)
// and calls Operate once per frame while it lives; the grid calls Update,
// Park and Wake.
//
// State code = mode x 256 + step (SOB_State):
//   0      0, 1, 2          waiting (wait order, or no order in 1)
//   1      256-261, 263-264 searching (262 is never reached)
//   2      512-516          attacking (516: target locked, aim and fire)
//   3      768-770          disabled
//   4      1024-1030        destroyed
//
// Member file sections, read in this order (no key is tested for presence):
//   Size (Scale), CLUSTER (Body, ArmR, ArmL, Body/ArmR offsets), StaticGun
//   and Engine for ArmR, CLUSTER again (ArmL offsets), StaticGun and Engine
//   for ArmL, Defense, Offense, Collision, VolleyGun, Kinematics (limits,
//   SoftBodyAdjust, SoftArmRAdjust), Noise, Sensor (sen, senr).
//
// Mended: every step reads ArmR (pitch, gun, shot speed, firing axis), yet
// a description could name it "no". Such a file stops the mission before
// it starts with the kinds' message, "SCENARIO ERROR: Movable<n>: turret
// <file> has no ArmR", and the program's end with code 0.
#pragma once

#include "base/strings/TextString.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/objects/Volley.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"

#include <cstdint>
#include <memory>

class DescriptionReader;
class ModelNode;
class SOB_Engine;
class SOB_Order;
class SoundVoice;
class Squadron;
class Weapon_Gun;

class SOB_Turret : public ScenarioObject {
public:
    static constexpr std::uint32_t KindTurret = 0x80000;
    static constexpr std::int32_t SubKindTurret = 170;
    static constexpr std::int32_t VoiceSample = 21;

    enum Mode : std::int32_t { ModeWait = 0, ModeSearch = 1, ModeAttack = 2, ModeDisabled = 3, ModeDestroyed = 4 };
    static constexpr std::int32_t WaitStart = 0, Idle = 1, Waiting = 2;
    static constexpr std::int32_t PatrolStart = 256, GoToStart = 257, ArriveStart = 258, InfiltrateStart = 259,
                                  EscortStart = 260, SearchTurn = 261, SearchPauseStart = 263, SearchPause = 264;
    static constexpr std::int32_t AttackStart = 512, AttackTurn = 513, AttackPauseStart = 514, AttackPause = 515,
                                  Engaged = 516;
    static constexpr std::int32_t DisabledStart = 768, Lowering = 769, Lowered = 770;
    static constexpr std::int32_t DestroyedStart = 1024, DestroyedEnd = 1030;

    // Aiming limits of ArmR's pitch (radians): the float nearest -2 degrees
    // and pi/2; TurnTo holds it in [0, pi/2]. The disabled arm is driven
    // toward -14 degrees.
    static constexpr float LowStop = -0.034906585f;
    static constexpr float HighStop = 1.5707964f;
    static constexpr float DisabledPitch = -0.2443461f;

    // The base, sensor, state, lock and volley; kind 0x80000 with the
    // subtype and the squadron's party; the file read (ParseDescription);
    // the voice. `fileName` is the full DOS name ("vfx\sobjects\" + Name +
    // ".des"); the squadron is the carrier's and may be null in tests.
    SOB_Turret(const TextString& fileName, ScenarioObject* carrier, Squadron* squadron, std::int32_t memberIndex,
               std::int32_t subKindNumber);
    // The models leave the arm and body nodes first; then the nodes, guns,
    // engines and voice go before the base.
    ~SOB_Turret() override;

    // 1 (after Die) in state 1030, else 0.
    std::int32_t Update(float now) override;
    // Modes 0-2: lock released, last order none, wait timer 1e6, state 1,
    // answer 1. Modes 3 and 4: 0.
    std::int32_t Park(float now) override;
    // Wait timer 1e6, lock released, state 1; 1.
    std::int32_t Wake(float now) override;
    void ParseDescription(DescriptionReader& reader) override;
    // Linked to the carrier's node (when not mounted as a child), the base's
    // birth, into the grid with its node left to the carrier, the locker
    // lists sized, no order, wait timer 1e6, state 1.
    void Birth(Scenario& scenario) override;
    // Lock released; no squadron loss is counted.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &behaviour; }
    const OrderSensor* OwnSensor() const override { return &sensor; }
    ScenarioObject* CurrentTarget() const override { return lock.target; }

    // The behaviour step of one frame (the carrier calls it while alive).
    void Operate();
    // Lock released, wait timer 1e6, state 1 (the carriers' park).
    void Reset();
    // One frame of turning toward heading and pitch (radians, by
    // acceleration); 1 when both are within one degree.
    std::int32_t TurnTo(float heading, float pitch);
    // The world position of ArmR's mean muzzle point, or the midpoint of
    // both arms' when ArmL exists.
    void MuzzlePoint(Vector& out) const;
    void StartVoice();
    void StopVoice();

    void SetState(std::int32_t code);
    float TimeInState() const { return time - behaviour.time; }

    // --- the members, in the system's order ---------------------------------
    Kinematics limits;
    OrderSensor sensor;
    SOB_State behaviour;
    TargetLock lock;
    float waitTimer = 1.0e6f;
    float patrolSense = 0.0f;
    float patrolHeading = 0.0f;
    float patrolTimer = 0.0f;
    float patrolPause = 0.0f;
    float attackSense = 0.0f;
    float attackHeading = 0.0f;
    float attackTimer = 0.0f;
    float attackPause = 0.0f;
    ScenarioObject* candidate = nullptr;
    float stepDelay = 0.0f;
    ModelNode* body = nullptr;
    ModelNode* armL = nullptr;
    ModelNode* armR = nullptr;
    ScenarioObject* carrier = nullptr;
    Volley volley;
    std::unique_ptr<Weapon_Gun> armRGun;
    std::unique_ptr<SOB_Engine> armREngine;
    std::unique_ptr<Weapon_Gun> armLGun;
    std::unique_ptr<SOB_Engine> armLEngine;
    std::int32_t softBody = 1;
    std::int32_t softArm = 1;
    const SOB_Order* order = nullptr;
    const SOB_Order* lastOrder = nullptr;
    float scale = 1.0f;

    // Steps 1 and 2 of Operate: the start state of a new order (none: state
    // 1; 1 -> 0, 2 -> 257, 3 -> 256, 4 -> 512, 5 -> 260, 9 -> 258, 10 ->
    // 259, any other 1), then shock shield 0 exhausted outside mode 3: 768,
    // kinetic shield 0 exhausted: 1024.
    void TakeOrder();
    void CheckDamage();

private:
    void WaitMode();
    void SearchMode();
    void AttackMode();
    void DisabledMode();
    void DestroyedMode();
    // Retaliation: the shooter of this frame's hit, when sensed as an enemy,
    // and the current target: the nearer is locked.
    void Retaliate();
    // Retaliation and the sensor's pick; a granted lock gives 516.
    void Acquire();
    // Unlocked, wait timer 1e6, state 1.
    void Idle1();
    // The lead point of the locked target seen from the muzzle (its
    // position when the shot cannot catch it).
    Vector LeadPoint(const Vector& muzzle) const;
    void Aim();
    void FireTest();
    // ArmL follows ArmR's pitch and rates.
    void CopyArm();

    std::unique_ptr<ModelNode> bodyNode_, armRNode_, armLNode_;
    std::unique_ptr<SoundVoice> voice_;
    TextString fileName_;
};
