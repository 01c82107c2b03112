// One gun mount: the player's main gun, the gun of each player turret and
// the guns of the computer's craft that carry one.
//
// It holds the mount's muzzle points (in the owner's model coordinates), the
// gun prototype fitted to it, its state, ammunition and condition. Firing
// throws shots from the scenario's shot server in the barrel pattern of the
// prototype; energy guns (prototypes 0-5) draw power from the owner's
// engine, ammunition guns (6-13) count their ammunition once per barrel
// cycle. A random defect test on the system's generator runs before each
// shot. The gun also prints its panel and status lines on the cockpit's
// monitors in the cockpit fonts.
//
// States: 0 ready, 1 rearming (ammunition gun), 2 never entered, 3 defect,
// 4 empty, 5 recharging (energy gun).
//
// Barrel patterns (offsets (dx, dz) in model coordinates, in order; one
// cycle uses one muzzle point, the next cycle the other):
//
//     prototype  shot kind  barrels
//     0          1          (0, 0)                                     energy
//     1          1          (+24, 0) (-24, 0)                          energy
//     2          2          (0, 0)                                     energy
//     3          2          (+24, 0) (-24, 0)                          energy
//     4          2          (+24, 0) (-24, -25.6) (+24, -25.6) (-24, 0) energy
//     5          3          (0, 0)                                     energy
//     6, 7, 8    4, 5, 6    (+24, 0) (-24, 0)                          ammunition
//     9          6          (+24, 0) (-24, 0) (0, +24)                 ammunition
//     10         6          (+24, 0) (-24, -25.6) (+24, -25.6) (-24, 0) ammunition
//     11, 12, 13 4, 5, 6    (0, 0)                                     ammunition
//
// An energy gun takes energydemand / barrels per cycle from the engine with
// every barrel and recharges after it; an ammunition gun fires the earlier
// barrels of a cycle at once (the state stays 0) and counts one round and
// rearms after the last one.
//
// Faults of the original mended here:
// - A description without any muzzle point gave a muzzle count of 0, and
//   the mean point and the muzzle index were then divided and wrapped by 0.
//   Such a gun keeps the mean point (0, 0, 0) and refuses every shot.
// - A gun whose model was never set (15), or set to a number the tables do
//   not hold, indexed past the gun table: it refuses every shot, does
//   nothing in its update, takes and gives back no picture and prints
//   "----" as its ammunition, as a gun of model 14 does.
#pragma once

#include "engine3d/math/Vector.h"
#include "ship/weapons/WeaponPrototypeTables.h"

#include <cstdint>

class Canvas;
class DescriptionReader;
class ModelNode;
class SOB_Engine;
class SOB_ShootServer;
class ScenarioObject;

class Weapon_Gun {
public:
    enum State : std::int32_t {
        Ready = 0,
        Rearming = 1,
        Unused = 2,
        Defect = 3,
        Empty = 4,
        Recharging = 5,
    };
    static constexpr std::int32_t MaxMuzzles = 2;
    // The cockpit's normal and highlight fonts.
    static constexpr const char* NormalFont = "cpit1ahc.fnt";
    static constexpr const char* HighlightFont = "cpit1bhc.fnt";
    // What an energy gun prints as its ammunition (code page 866).
    static constexpr const char* EnergyText = "\x9d\x8d\x85\x90";

    // Reads the gun family of the prototype tables on the program's first
    // construction of a gun; model 15, condition 1.0, every muzzle point
    // (0, 0, 0), no muzzle point counted. The owner may be null (a panel's
    // own gun, which is only destroyed again).
    explicit Weapon_Gun(ScenarioObject* owner);
    // Gives the prototype's picture back unless the model is 14 or 15.
    ~Weapon_Gun();
    Weapon_Gun(const Weapon_Gun&) = delete;
    Weapon_Gun& operator=(const Weapon_Gun&) = delete;

    // Fills the Gun and GunState tables on the first call of the program.
    static void ReadPrototypes();

    // The muzzle points from the current section: Relative0X/Y/Z and
    // Relative1X/Y/Z, each point only when its X key exists; the mean of
    // those read; barrel phase 0.
    void ParseDescription(DescriptionReader& reader);
    // The key "model" of the current section when found, else 14; then
    // SetModel.
    void ParseModel(DescriptionReader& reader);
    // model := m; the prototype's picture taken (unless 14); the default
    // ammunition; state 0 with ammunition, else 4; barrel phase 0.
    void SetModel(std::int32_t m);
    void LoadPicture();
    void ReleasePicture();
    // Multiplies the muzzle points and their mean by s.
    void ScaleMounting(float s);

    // One barrel shot from the node (the owner's, or a turret head's); the
    // node's forward axis without a direction. 1 when a shot left; 0 when
    // refused or when a defect started.
    std::int32_t Fire(ModelNode& node, SOB_Engine* engine, const Vector* direction);
    // The per-frame state step.
    void Update(ModelNode& node, SOB_Engine* engine);
    // The accounting and defect steps of Fire on their own.
    void CountShot();
    void DrawEnergy(SOB_Engine* engine, float factor);
    std::int32_t CheckDefect();

    // The velocity and range of the prototype's shot kind (0 without a
    // shot server).
    float GetShotVelocity() const;
    float GetShotRange() const;
    // The shot kind (1-6) of a prototype.
    static std::int32_t ShotKind(std::int32_t model);
    // The barrels of one cycle of a prototype (0 for no prototype).
    static std::int32_t BarrelCount(std::int32_t model);

    // Panel output on a monitor's canvas.
    void DrawInfo(Canvas& canvas);
    void DrawLongName(Canvas& canvas);
    void DrawShortName(Canvas& canvas);
    void DrawAmmo(Canvas& canvas);
    void DrawStateShort(Canvas& canvas);
    // The highlight font for states 1-4, and the normal font back.
    void SetStateFont(Canvas& canvas);
    void ResetStateFont(Canvas& canvas);

    // True while the model names a prototype of the table (0-13).
    bool HasPrototype() const { return model >= 0 && model < WeaponPrototypeTables::NoGun; }
    const GunPrototype* Prototype() const;

    // --- the members, in the system's order -------------------------------
    ScenarioObject* owner;
    std::int32_t model = WeaponPrototypeTables::GunNotSet;
    std::int32_t state = Ready;
    Vector muzzle[MaxMuzzles];
    Vector meanMuzzle;
    std::int32_t muzzleCount = 0;
    std::int32_t muzzleIndex = 0;
    std::int32_t ammunition = 0;
    float stateEndTime = 0.0f;
    float condition = 1.0f;
    std::int32_t unlimited = 0;
    std::int32_t barrelPhase = 0;

private:
    float Now() const;
    // The owner's scenario's shot server, or none (no owner, no scenario).
    SOB_ShootServer* ShotServer() const;
    // The model holds a picture of the table (0-14; 14's is none).
    bool HoldsPicture() const { return model >= 0 && model <= WeaponPrototypeTables::NoGun; }
};
