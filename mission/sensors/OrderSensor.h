// How a computer-controlled object (towers, tanks, craft, bombers, turrets,
// torpedoes) perceives the other scenario objects. Five kinds of
// perception: 0 sight (range and a clear line over the sea floor), 1
// listening (range and loudness), 2 active (range alone; the owner is one
// noise unit louder while it is on), 3 decoy (only the buzzer decoys), 4
// listening with decoys; 99 is off, any other kind perceives nothing.
//
// A plain record of nine words, a member of its owner, copied word by word
// where a template is copied (a torpedo's sensor at launch). It owns neither
// its owner nor its target.
//
// Every comparison is strict: an object exactly at the range is not
// perceived, and of two equal candidates of a scan the earlier one in the
// frame's snapshot wins.
#pragma once

#include <cstdint>

class DescriptionReader;
class ScenarioObject;

class OrderSensor {
public:
    static constexpr std::int32_t Sight = 0;
    static constexpr std::int32_t Listening = 1;
    static constexpr std::int32_t Active = 2;
    static constexpr std::int32_t Decoy = 3;
    static constexpr std::int32_t ListeningWithDecoys = 4;
    static constexpr std::int32_t Off = 99;
    // The kinds the sight, listening, active and listening-with-decoys scans
    // consider: torpedo, gun tower, tank, craft, bomber, ground vehicle,
    // mine, torpedo tower, building, turret and module block.
    static constexpr std::uint32_t DefaultKindMask = 0x1C7C70;
    // The buzzer decoys (debris sub-kinds 56 and 57; not 58 or 59) and the
    // plume a torpedo trails, which the listening scans hear whatever the
    // kind mask says.
    static constexpr std::int32_t BuzzerA = 56;
    static constexpr std::int32_t BuzzerB = 57;
    static constexpr std::int32_t TorpedoPlume = 60;

    // No owner, no target, the default kind mask, last scan at 0; then kind
    // 1 with range 3200 (scan interval 1.5 s).
    OrderSensor();

    void SetOwner(ScenarioObject* object) { owner = object; }
    // baseRange := range := r, noiseThreshold := 1500 / r^2; the owner's
    // noise follows the change into or out of the active kind (2 from or to
    // 0, 1, 3, 4: -500 or +500; every other change, 99 included, leaves it);
    // the scan interval 1.5 s for kinds 0-2, 0.7 s for 3 and 4, unchanged
    // otherwise; then the kind.
    void SetKindAndRange(std::int32_t newKind, float r);
    // The keys "sen" (kind) and "senr" (range in units of 32) of the
    // reader's current section.
    void ParseDescription(DescriptionReader& reader);

    // 1 when the sensor perceives the candidate now: an owner, a living
    // candidate, the owner's attitude toward its party equal to the
    // relation asked, and the test of the kind.
    std::int32_t Senses(const ScenarioObject* candidate, std::int32_t relation) const;
    // The candidate while it is perceived, else the periodic scan; kind 99
    // clears the target. Stored and returned.
    ScenarioObject* FindTarget(ScenarioObject* candidate, std::int32_t relation);
    // The periodic scan: at most once per scan interval a pass over the
    // frame's snapshot; in between the last target, dropped when it is no
    // longer alive. Stored and returned (no owner or kind 99: none, the
    // target left as it was).
    ScenarioObject* ScanTargets(std::int32_t relation);
    // Of two objects the one nearer to the owner (b on equal distances); a
    // when b is none, b when a is none; none without owner.
    ScenarioObject* Nearer(ScenarioObject* a, ScenarioObject* b) const;

    // --- the nine words ----------------------------------------------------------
    std::int32_t kind = Listening;
    ScenarioObject* owner = nullptr;
    ScenarioObject* target = nullptr;
    float baseRange = 0.0f;
    // The working range of every test; the kinds may widen it for a while.
    float range = 0.0f;
    // 1500 / baseRange^2, set with the range (a change of the working range
    // alone leaves it).
    float noiseThreshold = 0.0f;
    std::uint32_t kindMask = DefaultKindMask;
    float lastScanTime = 0.0f;
    float scanInterval = 0.0f;

private:
    // The scan of the sensor's kind over the snapshot; none when nothing
    // qualifies.
    ScenarioObject* Scan(std::int32_t relation) const;
    // Whether the sea floor leaves the line between the two points, each
    // raised by half its node's radius, clear.
    bool LineIsClear(const ScenarioObject& other) const;
    std::int32_t Related(const ScenarioObject& other, std::int32_t relation) const;
};
