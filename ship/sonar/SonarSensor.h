// The player ship's sonar. Every frame it lists the scenario objects around
// the viewer that the ship's displays may show, decides which of them are
// heard passively or detected by the active sonar, colours them for the
// displays, identifies the ship's current target at close range, and keeps
// the lock slots through which the ship and its turrets hold targets.
//
// Units: squared distances in description units of 32 world units; a
// contact's range is its squared distance from the viewer / 1024.
//
// Sonar types 0 to 3 (4 behaves as 3) differ in how far they hear (the
// factor f of the loudness threshold 1500 / (f r)^2), how soon the active
// sonar answers and which details they report:
//
//     type  f    ping delay  detail  IFF  extra 1  extra 2
//     0     1.4  12 s        0       0    0        0
//     1     1.6  10 s        1       1    0        0
//     2     1.8   8 s        1       1    1        1
//     3, 4  2.0   6 s        1       1    1        1
//
// For every type range2 = activeLimit2 = r^2, passiveLimit2 = 4 r^2 and
// identifyLimit2 = 0.04 r^2 (0.2 r). With the ship's r = 180 a type 0
// hears noise n out to 252 sqrt(n / 1500) units, a type 3 out to
// 360 sqrt(n / 1500), neither beyond 360 units (11,520 world units).
//
// The arrays are allocated once at construction; a scan allocates nothing
// and its lookups are linear over the list.
//
// Two faults of the original are mended here:
// - The ping time was not given a value at construction, so the ping sound
//   compared the time with an unset value until the first activation. It
//   starts in the far future: no ping sounds before the first StartActive.
// - A type above 4 has no constants of its own; SetType with a type outside
//   0 to 4 keeps the previous type and everything that goes with it.
#pragma once

#include "engine3d/math/Angle.h"

#include <cstdint>
#include <memory>

class Scenario;
class ScenarioObject;

struct SonarContact {
    // Flag bits.
    static constexpr std::uint32_t Detected = 0x2;   // by the active sonar
    static constexpr std::uint32_t Heard = 0x4;      // passively (always for navigation points)
    static constexpr std::uint32_t Identified = 0x8;
    static constexpr std::uint32_t PartyKnown = 0x10;
    static constexpr std::uint32_t Extra1 = 0x20;
    static constexpr std::uint32_t Extra2 = 0x40;
    static constexpr std::uint32_t Detail = 0x80;

    ScenarioObject* object = nullptr;
    // The object's noise level / range (0 for range 0).
    float loudness = 0.0f;
    std::uint32_t flags = 0;
    // 16-bit 5-6-5 display colour.
    std::int32_t colour = 0;
    // Squared distance from the viewer / 1024.
    float range = 0.0f;

    // Heard or detected: what the displays and the ship's commands take.
    bool IsDetected() const { return (flags & (Detected | Heard)) != 0; }
};

struct SonarLockSlot {
    // State values: free, held, lost; during a scan bit 0x4 marks an object
    // found in that scan.
    static constexpr std::int32_t Free = 0;
    static constexpr std::int32_t Held = 1;
    static constexpr std::int32_t Lost = 2;
    static constexpr std::int32_t Found = 4;

    ScenarioObject* object = nullptr;
    // The object's index in the contact list at the last scan; -1 when free.
    std::int32_t contact = -1;
    std::int32_t state = Free;
};

class SonarSensor {
public:
    // Display colours (5-6-5).
    static constexpr std::int32_t ListedColour = 0x22F3;
    static constexpr std::int32_t FriendColour = 0x4407;
    static constexpr std::int32_t EnemyColour = 0xA060;
    static constexpr std::int32_t TargetColour = 0x8C71;
    static constexpr std::int32_t TorpedoColourA = 0xF860;
    static constexpr std::int32_t TorpedoColourB = 0xA000;
    // Seconds between the torpedo colour changes.
    static constexpr float BlinkInterval = 0.15f;
    // Samples: the ping once the active sonar answers, switching it off.
    static constexpr std::int32_t PingSample = 64;
    static constexpr std::int32_t StopSample = 65;
    // The ship's sonar: 2048 contacts, 4 lock slots, 40 degrees of cone.
    static constexpr std::int32_t ShipContactCapacity = 2048;
    static constexpr std::int32_t ShipLockCapacity = 4;
    static constexpr float ShipCone = 0.698132f;
    // The range of a new sonar before SetType.
    static constexpr float DefaultRange = 110.0f;

    // Both arrays allocated; every lock slot free; type 0 with range 110 and
    // a cone of 40 degrees; passive listening on, active sonar off, both
    // filters off; the torpedo colour 0xA060 until its first change.
    SonarSensor(ScenarioObject* owner, Scenario* scenario, std::int32_t contactCapacity, std::int32_t lockCapacity);
    ~SonarSensor();
    SonarSensor(const SonarSensor&) = delete;
    SonarSensor& operator=(const SonarSensor&) = delete;

    // The type's constants for the range r; the cone is kept for the
    // displays (no operation of the sonar looks at it). excludedKinds := 0.
    // A type outside 0-4 changes nothing.
    void SetType(std::int32_t type, float range, const Angle& cone);
    // The per-frame pass (while the ship is alive).
    void Scan();

    // The first free slot takes the object when it is in the contact list
    // of the last scan: 1 with the slot in outSlot. 0 when every slot is in
    // use or the object is not listed.
    std::int32_t Lock(ScenarioObject* object, std::int32_t& outSlot);
    // 0 when no slot is in use at all; 1 for slot -1 (nothing to do); 0 when
    // the slot is neither held nor lost (or no slot of this sonar); else the
    // slot is freed: 1.
    std::int32_t Unlock(std::int32_t slot);
    std::int32_t IsLockHeld(std::int32_t slot) const;
    std::int32_t IsLockLost(std::int32_t slot) const;
    // The contact entry at the slot's contact index; none for slot -1. For a
    // lost slot the entry may hold another object: callers compare it.
    const SonarContact* LockedContact(std::int32_t slot) const;
    std::int32_t IsContact(const ScenarioObject* object) const;
    // Switches the active sonar on: the owner 500 louder, the ping sound and
    // the active detection pingDelay seconds from now. (Callers call it only
    // while it is off.)
    void StartActive();
    // Switches it off: the owner 500 quieter, sample 65. (Only while on.)
    void StopActive();

    const SonarContact& Contact(std::int32_t i) const { return contacts[static_cast<std::size_t>(i)]; }
    const SonarLockSlot& LockSlot(std::int32_t i) const { return lockSlots[static_cast<std::size_t>(i)]; }

    // --- the members, in the system's order -----------------------------
    Scenario* scenario;
    ScenarioObject* owner;
    std::int32_t type = 0;
    // Kind bits never listed (the ship sets 0x2A230F after typing).
    std::uint32_t excludedKinds = 0;
    std::int32_t passiveOn = 1;
    std::int32_t activeOn = 0;
    // Friendly objects (navigation points excepted) and friendly torpedoes
    // are not listed while these are set.
    std::int32_t hideFriends = 0;
    std::int32_t hideFriendlyTorpedoes = 0;
    float range2 = 0.0f;
    float passiveLimit2 = 0.0f;
    float threshold = 0.0f;
    float activeLimit2 = 0.0f;
    float identifyLimit2 = 0.0f;
    float pingDelay = 0.0f;
    float pingNoise = 500.0f;
    Angle cone;
    std::int32_t reportDetail = 0;
    std::int32_t reportIff = 0;
    std::int32_t reportExtra1 = 0;
    std::int32_t reportExtra2 = 0;
    std::unique_ptr<SonarLockSlot[]> lockSlots;
    std::int32_t lockCount = 0;
    std::int32_t lockCapacity;
    std::unique_ptr<SonarContact[]> contacts;
    std::int32_t contactCount = 0;
    std::int32_t contactCapacity;
    float pingTime;
    std::int32_t pingSounded = 0;
    float blinkTime = 0.0f;
    std::int32_t blinkColour = EnemyColour;

private:
    bool IsFriendly(const ScenarioObject& object) const;
    bool ValidSlot(std::int32_t slot) const { return slot >= 0 && slot < lockCapacity; }
    void List();
    void Classify(SonarContact& contact, float now);
};
