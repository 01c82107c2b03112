// The rotating gun mount of a gun tower (and of the tanks that carry one): a
// body that turns in azimuth under the turret's own node, and one or two
// arms on it that turn in elevation, each arm with a gun and the engine that
// feeds it. It is a scenario object of its own (kind 0x10000, sub-kind 131,
// its carrier's party) but never enters the world grid and belongs to no
// squadron: its carrier builds it, gives it birth, updates it at the start
// of its own update and destroys it.
//
// The carrier drives it by six commands, each of which sets a state code
// (mode x 256 + step; all but PointTo work as the torpedo turret's,
// CommandedTurret):
//
//   Hold (time-out)          0 entered -> 1 holding -> 2 time-out passed
//   Rest                     256 -> 257 turning to (0, 0) -> 258 at rest
//   TurnTo (azimuth)         512 -> 513 turning to (azimuth, 0) -> 514
//   PointTo (az, elevation)  768 -> 769 turning -> 770 pointed
//   Attack (lock)            1024 -> 1025 attacking in the front half
//   AttackSector (code, lock) 1280 -> 1281 attacking in the sector's half
//
// The entry step of each command moves on at once in the same frame. Angles
// are taken in the turret node's axes (relative to the carrier): heading 0
// ahead, positive to the left; pitch positive upward.
//
// Sector codes: 0 front (centre 0), 2 right (-pi/2), 4 back (-pi), 6 left
// (+pi/2); any other code has centre 0 and no limit.
//
// Description (the carrier gives "vfx\sobjects\" + name + ".des"), read in
// this order: CLUSTER Body, ArmR, ArmL (model names, an arm "no" for none),
// BodyOffsetX/Y/Z, ArmROffsetX/Y/Z; StaticGun (ArmR's muzzle points);
// CLUSTER ArmLOffsetX/Y/Z; StaticGun again for ArmL; VolleyGun; Kinematics
// (the limits, the keys ending in A for the body's yaw, in B for the arms'
// pitch; SoftBodyAdjust and SoftArmRAdjust, "no" for direct turning). A
// missing key keeps the previous value of its type.
//
// ArmR is required: it steers, gives the shot speed and the firing
// direction. Mended: a description whose ArmR is "no" had no defined
// behaviour; here it stops the mission before it starts with the kinds'
// message ("SCENARIO ERROR: Movable<n>: no member for ArmR no", exit 0).
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/Volley.h"
#include "objects/frame/CommandedTurret.h"

#include <cstdint>
#include <memory>

class Armament;
class DescriptionReader;
class ModelNode;
class SOB_Engine;
class TargetLock;
class TextString;
class Weapon_Gun;

class SOB_GunTurret : public CommandedTurret {
public:
    // The states (mode x 256 + step).
    enum Code : std::int32_t {
        HoldEntered = 0,
        Holding = 1,
        HoldTimedOut = 2,
        RestEntered = 256,
        Resting = 257,
        AtRest = 258,
        TurnEntered = 512,
        Turning = 513,
        Turned = 514,
        PointEntered = 768,
        Pointing = 769,
        Pointed = 770,
        AttackEntered = 1024,
        Attacking = 1025,
        SectorEntered = 1280,
        AttackingSector = 1281,
        Finished = 1538,
    };
    // The arm stops: -15 to +90 degrees for fixed angles, -5 to +90 while
    // aiming at a target.
    static constexpr float LowStop = -0.2617994f;
    static constexpr float AimLowStop = -0.08726647f;
    static constexpr float HighStop = 1.5707964f;
    // The cosine of the firing cone (about 14 degrees); strictly greater.
    static constexpr float FireCosine = 0.97f;
    // The hold time-out given at birth, seconds.
    static constexpr float BirthHoldTimeOut = 100000.0f;

    // Builds the turret for the carrier and reads the description file
    // (a DOS name): kind 0x10000, sub-kind 131, the carrier's party.
    SOB_GunTurret(const TextString& file, ScenarioObject* carrier, ModelNode* carrierNode, const Armament& armament,
                  float scale);
    ~SOB_GunTurret() override;

    // The turret a carrier's description names in its GunTurret section
    // (Name, Alpha, PatchNumber, RelativePositionX/Y/Z, Plane "xy", "zx" or
    // "yz" without regard to case), built for the carrier, scaled by s and
    // mounted on the patch of the carrier node's model as a child of it.
    // Mended: a Plane outside the three (its code was left undefined) and a
    // patch the model lacks (the turret stood unplaced) stop the mission
    // before it starts with the kinds' message.
    static std::unique_ptr<SOB_GunTurret> Mount(DescriptionReader& reader, ScenarioObject& carrier,
                                                ModelNode& carrierNode, const Armament& armament, float s);

    void ParseDescription(DescriptionReader& reader) override;
    // The scenario and its time, hold time-out 100000 s, state 0; not into
    // the grid.
    void Birth(Scenario& scenario) override;
    // One step of the state machine at the scenario time, then each arm's
    // gun and engine (ArmR first); 1 only in state 1538.
    std::int32_t Update(float now) override;

    // The commands.
    void Hold(float timeOut);
    void Rest();
    void TurnTo(float azimuth);
    void PointTo(float azimuth, float elevation);
    void AttackSector(std::int32_t sector, TargetLock* lock);

    // ArmR's mean muzzle point in world coordinates; with ArmL, the mean of
    // both arms' points.
    Vector MuzzlePoint() const;
    // Where a shot from the muzzle meets the locked target; the target's
    // position when it cannot.
    Vector LeadPoint(const Vector& muzzle) const;
    // Turns body and ArmR toward fixed angles (always by acceleration); the
    // arm held to [-15, +90] degrees; 1 when both are within a degree.
    std::int32_t SteerTo(float azimuth, float elevation);
    // Turns toward the locked target's lead point within the sector.
    std::int32_t AimAtTarget(std::int32_t sector) override;
    // Fires the arms when ArmR points at the lead point within the cone and
    // the volley is in a fire step; restarts the volley otherwise.
    void FireWhenAligned();

    // Declared beside the enum Code, which hides the name in the base.
    std::int32_t Code() const { return turretState.code; }
    std::int32_t Mode() const { return turretState.mode; }

    // --- the members, in the system's order ---------------------------------------
    Kinematics limits;
    std::unique_ptr<ModelNode> body;
    std::unique_ptr<ModelNode> armL;
    std::unique_ptr<ModelNode> armR;
    ScenarioObject* carrier;
    ModelNode* carrierNode;
    Volley volley;
    const Armament* armament;
    std::unique_ptr<Weapon_Gun> armRGun;
    std::unique_ptr<SOB_Engine> armREngine;
    std::unique_ptr<Weapon_Gun> armLGun;
    std::unique_ptr<SOB_Engine> armLEngine;
    float scale;
    float holdTimeOut = BirthHoldTimeOut;
    float commandedAzimuth = 0.0f;
    float commandedElevation = 0.0f;
    std::int32_t attackSector = 0;
    std::int32_t softBody = 1;
    std::int32_t softArm = 1;

private:
    // The rest's and the turn's steering: the arm level.
    std::int32_t SteerToHeading(float heading) override { return SteerTo(heading, 0.0f); }
    void FireAtTarget() override { FireWhenAligned(); }
    // The arm held between the stops, its pitch speed zeroed at either;
    // ArmL then copies ArmR's pitch and angular velocities.
    void ClampArm(float low);
    // One arm: node, model, offset (read from the keys), gun and engine.
    void BuildArm(DescriptionReader& reader, const TextString& model, std::int32_t nodeKind, const char* prefix,
                  std::unique_ptr<ModelNode>& arm, std::unique_ptr<Weapon_Gun>& gun,
                  std::unique_ptr<SOB_Engine>& engine);
};
