// The player's submarine as a scenario object. It is the one object of a
// mission that the scenario description does not describe: the hand-over
// file dat\save\fightin.des ([Ship], one section ShipMounting<n> per
// equipment place, [Defect]) and the ship-type description
// "vfx\sobjects\" + Name + ".des" that it names give its motion limits,
// model, armour, weapons and equipment.
//
// The scenario constructs exactly one, calls ParseDescription with the
// hand-over reader and then Birth; the world grid updates it every frame;
// at the end of the mission WriteFightResult writes its blocks of
// dat\save\fightout.des. The scenario owns it and destroys it first among
// its parts.
//
// Hull: the four kinetic shields of the ship's Defense are the hull zones
// 0 front, 1 left, 2 back, 3 right. A ship description with fewer shields
// has fewer zones; a zone it lacks is read as zone 0 wherever one zone is
// named (the reader of a malformed description never indexes past the
// shields).
//
// Ship state (SOB_State, mode = code / 256): 0 alive; 256, 257, 258, 259,
// 260, 261, 266, 264 the destruction sequence in that order; 512 destroyed,
// where the ship stays for the rest of the mission.
//
// Faults of the original mended here:
// - The rest of the ship assumed a gun, a magazine, a sonar and an engine.
//   A hand-over without such a mounting gets gun model 14, an empty
//   magazine (no model, no torpedo), sonar type 0 and engine type 0; turret
//   mountings beyond the second are skipped.
// - A ship model that the model collection cannot supply ends the program
//   with the file layer's open error naming "vfx\module\" + its name.
// - A hull zone whose maximum is 0 has the ratio 0 (no division by zero).
#pragma once

#include "engine3d/math/Angle.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/SpinSet.h"
#include "engine3d/math/Vector.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>
#include <memory>

class CPIT_MasterHUD;
class DamageControl;
class HandOverText;
class Object_3D;
class RepairUnit;
class SOB_Engine;
class Shield;
class SonarSensor;
class Weapon_Gun;
class Weapon_TorpedoMagazine;
class Weapon_Turret;

class SOB_Player : public ScenarioObject {
public:
    // The fixed collides-with mask: shot, gun tower, tank, trash, ground
    // plan, ship, bomber, ground vehicle, mine, torpedo tower, building,
    // turret and module block.
    static constexpr std::uint32_t CollisionMask = 0x1C7DE1;
    // Kinds the sonar never lists: shots, explosions, bubbles, debris,
    // ground plans, tubes, mines, trigger zones, turrets and cargo ships.
    static constexpr std::uint32_t SonarExclusion = 0x2A230F;
    static constexpr float SonarRange = 180.0f;
    static constexpr float SonarCone = 0.69813174f;
    // The hull zones.
    static constexpr std::int32_t Front = 0;
    static constexpr std::int32_t Left = 1;
    static constexpr std::int32_t Back = 2;
    static constexpr std::int32_t Right = 3;
    static constexpr std::int32_t HullZones = 4;
    // Ship states.
    static constexpr std::int32_t StateAlive = 0;
    static constexpr std::int32_t StateExploding = 256;
    static constexpr std::int32_t StateWreckShown = 264;
    static constexpr std::int32_t StateWreckVanishing = 266;
    static constexpr std::int32_t StateDestroyed = 512;
    // Support modes of the steering: free, bottom (keel down), top.
    static constexpr std::int32_t SupportFree = 0;
    static constexpr std::int32_t SupportBottom = 1;
    static constexpr std::int32_t SupportTop = 2;
    // Mounting types of the hand-over file.
    static constexpr std::int32_t MountingMagazine = 0;
    static constexpr std::int32_t MountingGun = 1;
    static constexpr std::int32_t MountingTurret = 2;
    static constexpr std::int32_t MountingEquipment = 3;
    static constexpr std::int32_t MountingEngine = 4;
    // The first and last ship type (item code) that writes a result block.
    static constexpr std::int32_t FirstShipType = 2049;
    static constexpr std::int32_t LastShipType = 2052;
    // The engine sound: sample 11, looping.
    static constexpr std::int32_t EngineSample = 11;

    // Kind 0x400 (the scouts' bit), sub-kind 115, party 8, the fixed mask;
    // the node at the origin at rest; the sway spins (4, at most 1 rad/s);
    // every member at its initial value; the engine voice.
    SOB_Player();
    // Weapons (giving back their pictures), voice, sonar, damage control,
    // repair unit and engine.
    ~SOB_Player() override;

    // --- the object's operations -----------------------------------------
    // The hand-over reader (dat\save\fightin.des, already loaded); the ship
    // description is loaded by a reader of its own. The scenario must be
    // set (the difficulty, the sonar and the repair unit need it).
    void ParseDescription(DescriptionReader& handOver) override;
    // The per-frame update (SOB_PlayerUpdate.cpp); 0.
    std::int32_t Update(float now) override;
    // ScenarioObject::Birth; the engine sound; the transform; the attacker
    // capacity of the scenario; into the grid; ship state 0.
    void Birth(Scenario& owner) override;
    ScenarioObject* CurrentTarget() const override { return currentTarget; }
    SonarSensor* GetSonar() const override { return sonar_.get(); }

    // The equipment (type 3) and engine (type 4) steps of the mounting loop
    // on the hand-over reader positioned on the mounting section.
    void ReadEquipmentMounting(DescriptionReader& handOver);
    void ReadEngineMounting(DescriptionReader& handOver);
    // Attaches the ship model when none is attached, or detaches it (kept).
    void ShowModel();
    void HideModel();

    // --- the update's steps (SOB_PlayerUpdate.cpp) ---------------------------
    // The attitude step from the cockpit's two axes, each -1, 0 or +1.
    void Steer(float x, float y);
    void ApplyCurrentSway();
    // The destruction sequence, states 256-266 and 264.
    void UpdateDestruction();
    // Keeps the ship 48 units off the sea floor along the ground normal.
    void KeepAboveGround();
    // The ship's share of the ground: water-surface nearness from its height.
    void UpdateSurfaceNearness();
    // Step 10: the head-up display's current symbol.
    void ShowCurrentSymbol();
    // Step 15: the torpedo threat and the symbol of craft locked on the
    // ship, with their warning sounds.
    void UpdateThreatDisplay();
    // The cockpit's head-up display; none without a cockpit.
    CPIT_MasterHUD* Hud() const;

    // --- the mission result (SOB_PlayerResult.cpp) -------------------------------
    // Takes back the difficulty-0 doubling, applies the repair unit's
    // end-of-mission repair and writes [TorpedoMagazine], [BuzzerMagazine]
    // and [Defect] for ship types 2049-2052.
    void WriteFightResult(HandOverText& out);

    // --- hull and equipment ------------------------------------------------------
    // The zones the ship has (at most 4; 0 when the description gave no
    // kinetic shield).
    std::int32_t HullZoneCount() const;
    // Zone i; a zone the ship lacks reads as zone 0.
    Shield& Zone(std::int32_t i);
    const Shield& Zone(std::int32_t i) const;
    // current / maximum as floats; 0 for a maximum of 0.
    float ZoneRatio(std::int32_t i) const;
    static float Ratio(const Shield& zone);
    // The conditions of the weapons, 0..1; null where the ship has no such
    // weapon (a turret slot that is empty).
    float* GunCondition();
    float* MagazineCondition();
    float* TurretGunCondition(std::int32_t slot);
    bool HasTurret(std::int32_t slot) const;
    // The torpedo kind in a magazine slot, 0-21, or 22 for an empty one
    // (every slot of a ship without a magazine).
    static constexpr std::int32_t MagazineSlots = 12;
    std::int32_t MagazineSlot(std::int32_t slot) const;

    Weapon_Gun* Gun() const { return gun_.get(); }
    Weapon_TorpedoMagazine* Magazine() const { return magazine_.get(); }
    // Turret slot 0 (turret 1) or 1 (turret 2); null when empty.
    Weapon_Turret* Turret(std::int32_t slot) const;
    SOB_Engine* Engine() const { return engine_.get(); }
    SonarSensor* Sonar() const { return sonar_.get(); }
    DamageControl* GetDamageControl() const { return damageControl_.get(); }
    RepairUnit* GetRepairUnit() const { return repairUnit_.get(); }
    SoundVoice* EngineVoice() const { return voice; }
    // The ship model, attached to the node or not.
    Object_3D* ShipModel() const { return shipModel_; }
    const Kinematics& GetKinematics() const { return kinematics; }
    Kinematics& GetKinematics() { return kinematics; }
    const SOB_State& ShipState() const { return shipState; }
    SOB_State& ShipState() { return shipState; }

    // --- the members, in the system's order ------------------------------------
    Angle headingStep, pitchStep, rollStep;
    float rollRate = 0.0f;
    float pitchRate = 0.0f;
    Matrix stepRotation;
    std::int32_t supportMode = SupportBottom;
    float bottomAlphaSupport = 0.0f;
    float freeAlphaSupport = 0.0f;
    float topAlphaSupport = 0.0f;
    float rollCenterVelocity = 0.0f;
    Vector forwardMotion{0.0f, 0.0f, 0.0f};
    // Signed: negative while the ship moves backwards.
    float forwardSpeed = 0.0f;
    float throttleFactor = 1.0f;
    float throttleSetPoint = 0.0f;
    Kinematics kinematics;
    std::int32_t buzzerKind = 1;
    std::int32_t buzzerCount = 10;
    ScenarioObject* currentTarget = nullptr;
    std::int32_t targetLockSlot = -1;
    std::int32_t fullAheadKey = 0;
    std::int32_t fullAsternKey = 0;
    // 0 at 3200 or more below the water surface, 1 at the surface, above 1
    // above it.
    float surfaceNearness = 0.0f;
    // The goal notices of the mission's end.
    std::int32_t completedCue = 0;
    std::int32_t secondCue = 0;
    float completedCueTime = 0.0f;
    float nextFailedCueTime = 0.0f;
    std::int32_t failedCueCount = 0;
    // The item code of the ship, 2049-2052.
    std::int32_t shipType = 0;
    std::int32_t invulnerable = 0;
    std::int32_t boosterFitted = 0;
    std::int32_t boosting = 0;
    float lastBoostDrainTime = 0.0f;
    std::int32_t engineRunning = 1;
    float nextEngineToggleTime = 0.0f;
    // The noise level after the equipment was read: what switching the
    // engine off takes away.
    float engineNoise = 0.0f;
    std::int32_t silatorFitted = 0;
    std::int32_t nrsFitted = 0;
    // 0-3, 4 none (any other value is kept and adds nothing).
    std::int32_t armourClass = 4;
    ScenarioObject* lastLaunchedTorpedo = nullptr;
    SOB_State shipState;
    // The length of the current destruction step.
    float stepDuration = 0.0f;
    float baseAcceleration = 0.0f;
    float baseRetardation = 0.0f;
    float cruiseSpeed = 0.0f;
    std::int32_t fullAsternReleased = 1;
    std::int32_t fullAheadReleased = 1;
    // The current sway's offsets of heading, pitch and roll.
    float swayOffset[3] = {0.0f, 0.0f, 0.0f};
    SpinSet sway;
    float currentAmplitude[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t previousAttackerCount = 0;

    // --- the pilot's commands (SOB_PlayerCommands.cpp) -------------------------
    // The cockpit's keys and the joystick call these; they only change the
    // ship's state, which the update turns into motion and sound.
    //
    // Throttle states: cruise (both released flags 1, set-point = cruise
    // speed), full ahead (set-point MaxVelocity, acceleration x 1.5), full
    // astern (set-point MinVelocity, retardation x 3), boost (set-point twice
    // MaxVelocity, acceleration x 2.5; counts as full ahead). The later key
    // wins; releasing one key while the other is held goes over to the held
    // one. Nothing of the throttle acts while the engine is off.
    static constexpr float CruiseStep = 88.8889f;
    static constexpr float BoostStartPower = 0.8f;
    static constexpr float BoostStartCost = 0.15f;
    static constexpr float BoostDrainPerSecond = 1.2f;
    static constexpr float BoostEndPower = 0.05f;
    static constexpr float EngineToggleDelay = 5.0f;
    // Samples: target locked, booster, engine on, engine off.
    static constexpr std::int32_t TargetSample = 7;
    static constexpr std::int32_t BoosterSample = 29;
    static constexpr std::int32_t EngineOnSample = 31;
    static constexpr std::int32_t EngineOffSample = 32;
    // The buzzer decoys: debris variants 56 (nine times in ten) and 58.
    static constexpr std::int32_t BuzzerVariant = 56;
    static constexpr std::int32_t RareBuzzerVariant = 58;
    static constexpr float BuzzerSpeed = 400.0f;

    // Throttle operations: 0 switches on, 1 switches off; any other value
    // is only stored in the state's flag.
    void Accelerate(std::int32_t a);
    void Decelerate(std::int32_t a);
    void Boost(std::int32_t a);
    void AcceleratePressed();
    void AccelerateReleased();
    void DeceleratePressed();
    void DecelerateReleased();
    // Every frame while the booster key is held; when it is let go.
    void BoosterHeld();
    void BoosterReleased();
    // Cruise speed by delta units per second, in MinVelocity..MaxVelocity;
    // ignored while full ahead, full astern or a boost is active.
    void ChangeCruiseSpeed(float delta);
    // The cruise speed and the set-point it keeps := 0.
    void StopCruise();
    // 1 when switched; 0 within 5 s of the last switch.
    std::int32_t ToggleEngine();
    void FireGuns();
    void FireTorpedo();
    void EjectBuzzer();
    // The target commands. Every change of target goes through SetTarget:
    // 1 when the object is (or already was) the target, 0 when the sonar
    // could not lock it (the ship then has no target).
    std::int32_t SetTarget(ScenarioObject* object);
    void TargetMonitorSelection();
    void TargetNext();
    std::int32_t TargetNextInList(const LockerList& lockers);
    void TargetNextAttacker();
    void TargetNextTorpedo();
    void TargetNearestAttacker();
    // The selected navigation point's first live member (a cargo ship's
    // first live block) becomes the target; nothing without a selected
    // point or a live member.
    void TargetNavPoint();
    // candidate's serial - current's serial; keeps the lowest serial below
    // the current one in lower (where the round starts again) and the
    // nearest above it in higher.
    static std::int32_t RankCandidate(const ScenarioObject* current, ScenarioObject* candidate,
                                      ScenarioObject*& lower, ScenarioObject*& higher);

private:
    // Plays a sample on one of the sound daemon's own voices (nothing
    // without a scenario or a daemon).
    void PlaySample(std::int32_t sample) const;
    // Ends a boost and goes back to the state of the held keys.
    void EndBoost();
    void ReadKinematics(DescriptionReader& ship);
    void ReadModel(DescriptionReader& ship);
    void ReadMountings(DescriptionReader& handOver, DescriptionReader& ship);
    void ReadDefects(DescriptionReader& handOver);
    // The parts a hand-over may lack, so that the rest of the ship finds
    // them (see the header).
    void SupplyMissingParts();
    void CreateSonar(std::int32_t type);
    // A new random kick of the wreck (linear and angular).
    void Tumble();
    // Wreckage pieces of the variant thrown from the ship within the
    // distance fractions of its radius and the pitch range.
    void Wreckage(std::int32_t variant, std::int32_t count, float pitchMin, float pitchMax);
    // The bow or stern explosion of state 266.
    void EndExplosion(float forward);
    void PlayMissionCues(float now);
    void WriteTorpedoes(HandOverText& out);

    std::unique_ptr<SOB_Engine> engine_;
    std::unique_ptr<Weapon_Gun> gun_;
    std::unique_ptr<Weapon_TorpedoMagazine> magazine_;
    std::unique_ptr<Weapon_Turret> turrets_[2];
    std::unique_ptr<SonarSensor> sonar_;
    std::unique_ptr<DamageControl> damageControl_;
    std::unique_ptr<RepairUnit> repairUnit_;
    std::unique_ptr<SoundVoice> engineVoice_;
    // The model: owned by the node while shown, here while hidden.
    Object_3D* shipModel_ = nullptr;
    std::unique_ptr<Object_3D> hiddenModel_;
};
