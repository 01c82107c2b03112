// The player's torpedo launcher: twelve slots of torpedoes, the magazine
// prototype fitted to the ship, a state with its timings and a lock on the
// ship's current target that guided torpedoes need before they may leave.
//
// A launch fills a launch record and hands it to the scenario's torpedo
// server, which sets the torpedo going. The magazine prints its panel and
// status texts on the cockpit's monitors in the cockpit fonts. A plain
// class without virtual operations. (The computer's craft launch with the
// other launcher class, TorpedoMagazine.)
//
// Torpedo kinds (the Torpedo prototypes, 0-21; 22 marks an empty slot):
// unguided kinds 0, 1, 16, 17, 18 and 21 leave straight ahead without a
// target; guided kinds 2-15, 19 and 20 leave only while the lock state is 3
// and carry the ship's current target. The torpedo server knows a launched
// torpedo by its type, the kind + 61.
//
// States: 0 ready, 1 reloading, 2 never entered, 3 defect, 4 empty,
// 5 changing the torpedo (2.0 s). After every launch without the unlimited
// flag the next torpedo comes 2.0 s (state 5) plus the prototype's
// rearmingtime (state 1) later, whatever its kind.
//
// Lock states: 0 none, 1 locking, 2 searching, 3 locked. They run only in
// states 0 and 5; states 1 and 4 keep the lock cleared, state 3 leaves it
// as it is. The lock rules follow the locktype of the loaded torpedo's
// prototype: 0 locks at once, 1 needs a detected sonar contact and the
// prototype's lockdelay, any other value never locks. A new target always
// passes through searching.
//
// Faults of the original mended here:
// - The torpedo kinds of the hand-over file were used as table indices
//   without a range test, and a kind of 22 was counted though its slot
//   stayed empty, so that the search for the next filled slot could find
//   none and never end. A kind outside 0-21 is neither loaded nor counted
//   (the torpedoes that follow it move up one slot), and every search for
//   a filled slot stops after one pass over the twelve slots.
// - A magazine model outside 0-7 (the hand-over file's "no magazine" is 8)
//   indexed past the magazine table. Such a magazine has no prototype: it
//   takes no picture, loads no torpedoes and stays empty.
// - The magazines that cockpit panels construct never get a model, and
//   their destruction gave back pictures they never took. A magazine gives
//   back exactly the pictures it took, once each, whatever it launched
//   since.
#pragma once

#include "engine3d/math/Vector.h"
#include "ship/weapons/WeaponPrototypeTables.h"

#include <array>
#include <cstdint>

class Canvas;
class DescriptionReader;
class ScenarioObject;
class SonarSensor;

class Weapon_TorpedoMagazine {
public:
    enum State : std::int32_t {
        Ready = 0,
        Reloading = 1,
        Unused = 2,
        Defect = 3,
        Empty = 4,
        Changing = 5,
    };
    enum LockState : std::int32_t {
        LockNone = 0,
        Locking = 1,
        Searching = 2,
        Locked = 3,
    };
    static constexpr std::int32_t SlotCount = 12;
    static constexpr std::int32_t EmptySlot = WeaponPrototypeTables::EmptyTorpedo;
    // The torpedo server's type of kind 0.
    static constexpr std::int32_t FirstTorpedoType = 61;
    // How long a change of the torpedo in the tube takes (s).
    static constexpr float ChangeTime = 2.0f;
    // A torpedo leaves this much faster than the ship.
    static constexpr float LaunchSpeed = 256.0f;
    // A guided torpedo starts toward the point this far ahead of the ship.
    static constexpr float AimDistance = 1600.0f;
    // Samples: the launch, the reload starting (on the daemon's third
    // voice), ready again, and the two of a completed lock.
    static constexpr std::int32_t LaunchSample = 14;
    static constexpr std::int32_t ReloadSample = 20;
    static constexpr std::int32_t ReadySample = 77;
    static constexpr std::int32_t LockSample = 9;
    static constexpr std::int32_t LockedSample = 67;
    // Where the panel without a monitor draws the selected torpedo on the
    // cockpit picture.
    static constexpr std::int32_t CockpitPictureX = 8;
    static constexpr std::int32_t CockpitPictureY = 73;
    // The cockpit's normal and highlight fonts.
    static constexpr const char* NormalFont = "cpit1ahc.fnt";
    static constexpr const char* HighlightFont = "cpit1bhc.fnt";
    // "П У С Т О" (empty), code page 866.
    static constexpr const char* EmptyText = "\x8f \x93 \x91 \x92 \x8e";

    // Reads the torpedo family of the prototype tables on the program's
    // first construction of a magazine; every slot empty, condition 1.0,
    // unlimited flag 0. The owner may be null (a panel's own magazine, which
    // is only destroyed again). No model until ParseModel.
    explicit Weapon_TorpedoMagazine(ScenarioObject* owner);
    // Gives back the pictures ParseModel took.
    ~Weapon_TorpedoMagazine();
    Weapon_TorpedoMagazine(const Weapon_TorpedoMagazine&) = delete;
    Weapon_TorpedoMagazine& operator=(const Weapon_TorpedoMagazine&) = delete;

    // Fills the TorpedoMagazine, Torpedo and TorpedoMagazineState tables on
    // the first call of the program.
    static void ReadPrototypes();

    // The mount point from the current section of the ship description:
    // RelativeX, RelativeY, RelativeZ (no presence test: a missing key gives
    // the reader's previous float).
    void ParseDescription(DescriptionReader& reader);
    // The model and the torpedoes from the current section, the hand-over
    // file's magazine mounting: "Model", then Torpedo0, Torpedo1, ... up to
    // Torpedo11, stopping at the first missing key. Slot 0 loaded and
    // selected; state 0 with torpedoes, else 4; no lock.
    void ParseModel(DescriptionReader& reader);

    // Launches the torpedo in the tube: 1 when it left, 0 when refused or
    // when a defect started.
    std::int32_t Fire();
    // The step after every launch.
    void NextTorpedo();
    // The player's choice of the next torpedo: 0 when the magazine is
    // empty, else 1.
    std::int32_t SelectNextTorpedo();
    // The per-frame step with the ship's sonar and its current target's lock
    // slot (-1: none).
    void Update(const SonarSensor* sonar, std::int32_t lockSlot);
    // The lock step alone.
    void UpdateLock(const SonarSensor* sonar, std::int32_t lockSlot);
    // The defect test of Fire alone: 1 when a defect started.
    std::int32_t CheckDefect();
    void ClearLock();
    // The seconds until a lock in progress completes, shown by the head-up
    // display: 0 unless the state is 0 and the lock state 1.
    float GetLockTimeLeft() const;

    // The picture steps: a prototype's picture taken from the image library
    // (converted once for the 15-bit colour mode) and given back. The
    // torpedo steps do nothing for the empty kind 22 (or any other number
    // outside 0-21), the magazine steps nothing outside 0-7.
    static void LoadMagazinePicture(std::int32_t model);
    static void LoadTorpedoPicture(std::int32_t kind);
    static void ReleaseMagazinePicture(std::int32_t model);
    static void ReleaseTorpedoPicture(std::int32_t kind);

    // Panel output. Without a canvas DrawInfo draws the selected torpedo's
    // picture on the cockpit picture; with one, the whole panel.
    void DrawInfo(Canvas* canvas);
    void DrawLongName(Canvas& canvas);
    void DrawShortName(Canvas& canvas);
    void DrawTorpedoShortName(Canvas& canvas);
    void DrawStateShort(Canvas& canvas);
    // The highlight font for states 1-5, and the normal font back.
    void SetStateFont(Canvas& canvas);
    void ResetStateFont(Canvas& canvas);

    // The torpedo kinds by how they leave.
    static bool IsUnguided(std::int32_t kind);
    static bool IsGuided(std::int32_t kind);
    // A kind of the Torpedo table that a slot may hold (0-21).
    static bool IsTorpedo(std::int32_t kind) { return kind >= 0 && kind < EmptySlot; }
    // The magazine prototype, none for a model outside 0-7.
    const TorpedoMagazinePrototype* Prototype() const;

    // --- the members, in the system's order -------------------------------
    ScenarioObject* owner;
    std::int32_t model = -1;
    std::int32_t state = Empty;
    Vector mountPoint{0.0f, 0.0f, 0.0f};
    std::array<std::int32_t, SlotCount> slots;
    std::int32_t count = 0;
    std::int32_t loadedSlot = 0;
    std::int32_t selectedSlot = 0;
    float stateEndTime = 0.0f;
    std::int32_t lockState = LockNone;
    ScenarioObject* lockTarget = nullptr;
    float lockTime = 0.0f;
    float condition = 1.0f;
    std::int32_t unlimited = 0;

private:
    float Now() const;
    // Plays a sample on the owner's scenario's sound daemon.
    void Play(std::int32_t sample) const;
    // Starts the reload sound on the daemon's third voice.
    void StartReloadSound() const;
    // The next slot after `from` that holds a torpedo, after at most one
    // pass over the slots; -1 when there is none.
    std::int32_t NextFilledSlot(std::int32_t from) const;
    // The prototype of the kind in a slot (the empty kind's record for an
    // empty slot).
    static const TorpedoPrototype& TorpedoOf(std::int32_t kind);
    // Gives back what ParseModel took.
    void ReleasePictures();

    // The pictures this magazine took: the model's (-1: none) and, per
    // slot, the kind's (22: none). They are given back from here, not from
    // the slots, which launches empty.
    std::int32_t pictureModel_ = -1;
    std::array<std::int32_t, SlotCount> pictureKinds_;
};
