// The torpedo launcher of the computer's scouts, bombers and torpedo
// turrets: up to six launch points on the owner's model, a reload time
// with a random part and the aiming rules that decide when a torpedo
// leaves. The torpedoes come from the scenario's torpedo pool and fly on
// their own. (The player's ship has its own magazine, Weapon_TorpedoMagazine.)
//
// A launch attempt (Launch, LaunchWithLineOfSight), with now = the owner's
// time:
//   1. nothing unless more than the reload delay passed since the last
//      attempt and the armament still has torpedoes;
//   2. reload delay := 2.0 + 1.5 x rand/32768, last launch := now: from here
//      a failed aim does not give the time back;
//   3. P = the next launch point in world coordinates;
//   4. c = the cosine between the horizontal line from P to the target and
//      the launcher's horizontal forward axis;
//   5. straight runners (types 0 and 1) need c >= 0.95; guided ones c >=
//      0.7 (0.93 with line of sight) and a target whose torpedo lockers are
//      not full; with line of sight the segment from P to the target must
//      not touch the sea floor;
//   6. the torpedo leaves P along the forward axis at the launcher's speed
//      + 256 (SOB_TorpedoServer::Launch);
//   7. one torpedo fewer (whether or not the pool had one), the next point.
//
// Mended: a description without any launch point made the mean a division
// by the count 0 and a launch cycle over no points. Such a magazine keeps
// its mean at (0, 0, 0) and never launches.
#pragma once

#include "engine3d/math/Vector.h"

#include <array>
#include <cstdint>

class Armament;
class DescriptionReader;
class ModelNode;
class ScenarioObject;

class TorpedoMagazine {
public:
    static constexpr std::int32_t MaxPoints = 6;
    // The cosine thresholds of the horizontal aim.
    static constexpr float StraightThreshold = 0.95f;
    static constexpr float GuidedThreshold = 0.7f;
    static constexpr float GuidedLineOfSightThreshold = 0.93f;
    // The launch speed above the launcher's own.
    static constexpr float LaunchSpeed = 256.0f;

    // Points and mean at (0, 0, 0), none read, next 0, last launch 0,
    // reload delay 2.0.
    explicit TorpedoMagazine(ScenarioObject* owner);

    // The section the owner selected: for i = 0..5 the point i when the key
    // "Relative" i "X" is there (X, Y, Z as floats), their mean.
    void ParseDescription(DescriptionReader& reader);
    // The six points and the mean times the owner's size scale.
    void ScaleMounting(float factor);

    // One attempt; 1 when a torpedo was handed to the pool. target may be
    // null (a torpedo without a lock); targetNode gives the aim.
    std::int32_t Launch(Armament& armament, const ModelNode& launcher, ScenarioObject* target,
                        const ModelNode& targetNode);
    // The torpedo turrets' attempt: a target is needed, the guided
    // threshold is 0.93 and the line from the launch point to the target
    // must stay clear of the sea floor.
    std::int32_t LaunchWithLineOfSight(Armament& armament, const ModelNode& launcher, ScenarioObject* target,
                                       const ModelNode& targetNode);

    // --- the fields, in the system's order ---------------------------------------
    ScenarioObject* owner;
    std::array<Vector, MaxPoints> points{};
    Vector mean{0.0f, 0.0f, 0.0f};
    std::int32_t pointCount = 0;
    std::int32_t nextPoint = 0;
    float lastLaunch = 0.0f;
    float reloadDelay = 2.0f;

private:
    std::int32_t Attempt(Armament& armament, const ModelNode& launcher, ScenarioObject* target,
                         const ModelNode& targetNode, bool lineOfSight);
};
