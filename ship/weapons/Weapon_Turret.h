// One of the (at most two) turrets of the player's ship: a gun of its own on
// a mount that aims by itself.
//
// Without software (software 9) a turret only holds fire or fires together
// with the main gun. With software 0-8 it scans for targets among the
// objects locked on the ship, locks one through the ship's sonar, waits the
// software's lock time and fires volleys of vollsho + 1 aimed shots with a
// pause of volldel seconds between volleys. The software groups:
//
//     0, 1, 2  against torpedoes: the torpedoes locked on the ship
//     3, 4, 5  against craft: the other objects locked on the ship
//     6, 7, 8  against both: the torpedoes while any is locked, else craft
//     9        none
//
// A turret serves one half of the view: side 0 the targets above the
// cockpit camera's horizontal plane, any other side those below it.
//
// States:
//
//     0 ready wait    a shot has left; waits until the gun is ready again
//     1 scan          looks for a target every `scan` seconds
//     2 volley        fires at the locked target
//     3 defect        never set; its texts show while the gun is defective
//     4 empty         the gun has no ammunition left
//     5 locking       a target is locked; waits `lock` seconds
//     6 hold          never fires
//     7 main gun      fires whenever the main gun fires (FireStep)
//     8 volley pause  waits `volldel` seconds between volleys
//
// States 4 and 6 are left only through SetMode. The turret also writes its
// lines on the cockpit's weapon monitors in the cockpit fonts.
#pragma once

#include "engine3d/math/Vector.h"

#include <cstdint>
#include <memory>

class Canvas;
class DescriptionReader;
class ModelNode;
class SOB_Engine;
class ScenarioObject;
class SonarSensor;
class Weapon_Gun;
struct SoftwarePrototype;

class Weapon_Turret {
public:
    enum State : std::int32_t {
        ReadyWait = 0,
        Scan = 1,
        Volley = 2,
        Defect = 3,
        Empty = 4,
        Locking = 5,
        Hold = 6,
        MainGun = 7,
        VolleyPause = 8,
    };
    static constexpr std::int32_t StateCount = 9;
    // The software value of a turret without software.
    static constexpr std::int32_t NoSoftware = 9;
    // Played when a target is locked.
    static constexpr std::int32_t LockSample = 21;
    // What the turret prints as its short name (code page 866).
    static constexpr const char* ShortName = "\x8f\x93\x8b\x8c";

    // Lock slot -1, no locked or assigned target, main-gun flag 0, no gun;
    // the turret tables are read on the program's first turret. Software,
    // state, side, next time and volley shots are set by ParseDescription.
    explicit Weapon_Turret(ScenarioObject* owner);
    // Deletes the gun, which gives its prototype's picture back (unless its
    // model is 14 or 15).
    ~Weapon_Turret();
    Weapon_Turret(const Weapon_Turret&) = delete;
    Weapon_Turret& operator=(const Weapon_Turret&) = delete;

    // Fills the TurretState and Software tables once per program.
    static void ReadPrototypes();

    // A new gun of the ship (model 15, condition 1.0) with its muzzle points
    // from the ship description's mounting section.
    void CreateGun(DescriptionReader& shipReader);
    // From the hand-over file's mounting section: software (9 without the
    // key), Side (not tested), the gun's model; then state 1 with the next
    // scan at once when the gun has ammunition, else state 4.
    void ParseDescription(DescriptionReader& reader);

    // The frame's step with the ship's node and engine.
    void Update(ModelNode& node, SOB_Engine* engine);
    // The player's command: 0 hold, 1 with the main gun, 2 the ship's
    // current target, 3 free choice. 1 when accepted.
    std::int32_t SetMode(std::int32_t mode);
    // Fires with the main gun in state 7 only (from the ship's node, with
    // the engine of the last update); 1 when a shot left.
    std::int32_t FireStep();

    // Gives the sonar lock slot back: 1 when one was held, else 0.
    std::int32_t DropLock();
    // The lock test of the update: drops the lock (back to state 1) when
    // the sonar lost it, the target left the turret's side or the sea floor
    // hides it, or the software's group no longer wants it.
    void CheckLock();
    // The sea floor does not cut the line from the ship to the object's aim
    // point.
    std::int32_t HasLineOfSight(const ScenarioObject& object) const;
    bool IsOnSide(const ScenarioObject* object) const;
    std::int32_t IsLockInvalid() const;
    // After a shot: state 0 and 1 while the gun has ammunition; else the
    // lock dropped, state 4 and 0.
    std::int32_t AfterShot();
    // One shot at the target with the aiming quality hit: always 1 (a shot
    // that cannot meet the target does not leave, but counts).
    std::int32_t AimAndFire(ScenarioObject* target, ModelNode& node, SOB_Engine* engine, float hit);
    // The point a shot of quality hit aims at: the target's centre (raised
    // by half its radius for the kinds standing on their base) with a random
    // offset in the target's axes that grows as hit falls. Draws three random
    // numbers.
    Vector AimPoint(const ScenarioObject& target, float hit) const;

    // The monitor lines.
    void DrawInfo(Canvas& canvas);
    void DrawShortName(Canvas& canvas);
    void DrawAmmo(Canvas& canvas);
    void DrawStateShort(Canvas& canvas);
    void DrawSoftwareName(Canvas& canvas);
    void UseHighlightFont(Canvas& canvas);
    void UseNormalFont(Canvas& canvas);

    // The software's record; none outside 0-9.
    const SoftwarePrototype* Software() const;
    Weapon_Gun* Gun() const { return gun.get(); }

    // --- the members, in the system's order -------------------------------
    ScenarioObject* owner;
    std::unique_ptr<Weapon_Gun> gun;
    std::int32_t software = NoSoftware;
    std::int32_t state = Scan;
    std::int32_t side = 0;
    float nextTime = 0.0f;
    std::int32_t volleyShots = 0;
    ScenarioObject* lockedTarget = nullptr;
    std::int32_t lockSlot = -1;
    ScenarioObject* assignedTarget = nullptr;
    std::int32_t mainGunFlag = 0;

private:
    // The ship's engine as the last update was given it: FireStep's shots
    // take their energy from it.
    SOB_Engine* engine_ = nullptr;

    float Now() const;
    SonarSensor* Sonar() const;
    // The scan of state 1.
    void ScanForTarget(const SoftwarePrototype& prototype);
    // Locks the object through the sonar: state 5 and the lock sample.
    bool TryLock(ScenarioObject* object, const SoftwarePrototype& prototype);
    // The volley step of state 2.
    void FireVolleyShot(ModelNode& node, SOB_Engine* engine, const SoftwarePrototype& prototype);
    // The lock dropped by CheckLock: state 1, next scan after `scan`.
    void LoseLock();
    bool GroupKeepsLock(const ScenarioObject& target) const;
    // The gun is ready to fire (gun state 0).
    bool GunReady() const;
    bool GunHasAmmunition() const;
};
