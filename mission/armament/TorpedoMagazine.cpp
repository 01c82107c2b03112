#include "mission/armament/TorpedoMagazine.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/ModelNode.h"
#include "mission/armament/Armament.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

TorpedoMagazine::TorpedoMagazine(ScenarioObject* carrier) : owner(carrier) {}

void TorpedoMagazine::ParseDescription(DescriptionReader& reader)
{
    pointCount = 0;
    Vector sum(0.0f, 0.0f, 0.0f);
    for (std::int32_t i = 0; i < MaxPoints; ++i) {
        const TextString stem = DescriptionReader::NumberedKey("Relative", i);
        if (!reader.Get((stem + "X").CStr(), DescriptionReader::String))
            continue;
        Vector& p = points[static_cast<std::size_t>(i)];
        p.x = static_cast<float>(reader.GetFloat((stem + "X").CStr(), "TorpedoMagazine::ParseDescription no relx"));
        p.y = static_cast<float>(reader.GetFloat((stem + "Y").CStr(), "TorpedoMagazine::ParseDescription no rely"));
        p.z = static_cast<float>(reader.GetFloat((stem + "Z").CStr(), "TorpedoMagazine::ParseDescription no relz"));
        sum = sum + p;
        ++pointCount;
    }
    // Mended: without any point the mean was a division by 0; it stays at
    // the origin and the magazine never launches.
    mean = pointCount > 0 ? sum * (1.0f / static_cast<float>(pointCount)) : Vector(0.0f, 0.0f, 0.0f);
}

void TorpedoMagazine::ScaleMounting(float factor)
{
    for (Vector& p : points)
        p = p * factor;
    mean = mean * factor;
}

std::int32_t TorpedoMagazine::Launch(Armament& armament, const ModelNode& launcher, ScenarioObject* target,
                                     const ModelNode& targetNode)
{
    return Attempt(armament, launcher, target, targetNode, false);
}

std::int32_t TorpedoMagazine::LaunchWithLineOfSight(Armament& armament, const ModelNode& launcher,
                                                    ScenarioObject* target, const ModelNode& targetNode)
{
    return Attempt(armament, launcher, target, targetNode, true);
}

std::int32_t TorpedoMagazine::Attempt(Armament& armament, const ModelNode& launcher, ScenarioObject* target,
                                      const ModelNode& targetNode, bool lineOfSight)
{
    // 1. The reload time (strictly passed) and a torpedo left; a magazine
    //    without launch points never launches (mended, above).
    const float now = owner->time;
    if (!(now - lastLaunch > reloadDelay) || armament.torpedoes <= 0 || pointCount <= 0)
        return 0;
    // 2. 2.0 to 3.5 s to the next attempt, whatever this one gives.
    reloadDelay = 2.0f + 1.5f * AsinAcosTables::RandomUnit();
    lastLaunch = now;
    // 3. The launch point in the world.
    Vector from;
    launcher.LocalToWorld(points[static_cast<std::size_t>(nextPoint)], from);
    // 4. The horizontal aim: the cosine between the line to the target and
    //    the forward axis, both in x and y. A target straight above or
    //    below (a zero length) gives no cosine and no launch.
    const float dx = targetNode.position.x - from.x;
    const float dy = targetNode.position.y - from.y;
    const float fx = launcher.forward.x;
    const float fy = launcher.forward.y;
    const float lengths = std::sqrt(dx * dx + dy * dy) * std::sqrt(fx * fx + fy * fy);
    if (!(lengths > 0.0f))
        return 0;
    const float c = (dx * fx + dy * fy) / lengths;
    // 5. Straight runners (types 0 and 1) need a close aim; guided ones a
    //    looser one and room among the target's torpedo lockers.
    if (lineOfSight && target == nullptr)
        return 0;
    if (armament.torpedo < 2) {
        if (!(c >= StraightThreshold))
            return 0;
    } else {
        const float threshold = lineOfSight ? GuidedLineOfSightThreshold : GuidedThreshold;
        if (!(c >= threshold) || (target != nullptr && target->torpedoLockers.IsFull()))
            return 0;
    }
    if (lineOfSight) {
        Surface* surface = owner->scenario != nullptr ? owner->scenario->GetSurface() : nullptr;
        Vector hit;
        if (surface != nullptr && surface->Query().IntersectSegment(from, targetNode.position, hit))
            return 0;
    }
    // 6. Along the forward axis at the launcher's speed + 256.
    TorpedoLaunch launch;
    launch.target = target;
    launch.direction = launcher.forward;
    launch.position = from;
    Vector velocity = launcher.forward;
    velocity.Normalize();
    launch.velocity = velocity * (launcher.speed + LaunchSpeed);
    launch.type = armament.TorpedoType();
    launch.launcher = owner;
    if (owner->scenario != nullptr && owner->scenario->GetTorpedoServer() != nullptr)
        owner->scenario->GetTorpedoServer()->Launch(launch);
    // 7. Counted whether or not the pool had a torpedo; the next point.
    armament.torpedoes -= 1;
    nextPoint = nextPoint + 1 >= pointCount ? 0 : nextPoint + 1;
    return 1;
}
