// The decoy launcher of the computer's scouts, bombers and tanks: while a
// torpedo locked on the owner comes within range it ejects a buzzer (a
// decoy torpedoes may follow, from the debris pool) with a probability,
// then waits a delay.
//
// A check (Update), called by the owner every frame, with now = the owner's
// time:
//   1. type 2 never ejects;
//   2. nothing until the check interval passed since the last check; last
//      check := now;
//   3. no torpedo locked on the owner: the interval becomes the idle wait;
//   4. the nearest locked torpedo not nearer than the eject range: nothing;
//   5. a draw rand/32768 not below the eject probability: nothing;
//   6. from the mount point, or with the mount point (0, 0, 0) from (0,
//      minimum y of the owner's model box, 0), in world coordinates;
//   7. along 2 x up - forward of the owner's node, at the eject velocity,
//      plus the node's velocity, with the owner's party;
//   8. type 0: variant 57 with chance 0.4, else 59; type 1: 56 with chance
//      0.9, else 58;
//   9. the interval becomes the eject delay; 1.
// So an unthreatened craft checks about once a second, and after an
// ejection waits the eject delay before the next.
#pragma once

#include "engine3d/math/Vector.h"

#include <cstdint>

class DescriptionReader;
class ModelNode;
class ScenarioObject;

class BuzzerMagazine {
public:
    static constexpr std::int32_t NeverEjects = 2;

    // Mount point (0, 0, 0), probability 1.0, range 1600, delay 2.0, idle
    // wait 1.0, last check 0, type 0; velocity and interval unset (0).
    explicit BuzzerMagazine(ScenarioObject* owner);

    // The section the owner selected: Type; RelativeX, RelativeY,
    // RelativeZ; EjectRange (x 32 into world units); EjectProbability;
    // EjectDelay; idle wait := interval := min(EjectDelay, 1.0);
    // EjectVelocity. No key is tested for presence. An eject velocity of 0
    // (or not a number) in a magazine that may eject ends the program with
    // "FILE SIZE ERROR: <file> [<section>] EjectVelocity ERRNO: 22".
    void ParseDescription(DescriptionReader& reader);
    // The mount point times the owner's size scale.
    void ScaleMounting(float factor);

    // One check (above); 1 when it ran to its end.
    std::int32_t Update(const ModelNode& node);

    // --- the fields, in the system's order ---------------------------------------
    Vector mount{0.0f, 0.0f, 0.0f};
    float ejectProbability = 1.0f;
    float ejectRange = 1600.0f;
    float ejectVelocity = 0.0f;
    float ejectDelay = 2.0f;
    float idleWait = 1.0f;
    float checkInterval = 0.0f;
    float lastCheck = 0.0f;
    ScenarioObject* owner;
    std::int32_t type = 0;
};
