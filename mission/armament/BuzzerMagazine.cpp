#include "mission/armament/BuzzerMagazine.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

BuzzerMagazine::BuzzerMagazine(ScenarioObject* carrier) : owner(carrier) {}

void BuzzerMagazine::ParseDescription(DescriptionReader& reader)
{
    type = reader.GetInt("Type", "BuzzerMagazine::ParseDescription no type");
    mount.x = static_cast<float>(reader.GetFloat("RelativeX", "BuzzerMagazine::ParseDescription no relx"));
    mount.y = static_cast<float>(reader.GetFloat("RelativeY", "BuzzerMagazine::ParseDescription no rely"));
    mount.z = static_cast<float>(reader.GetFloat("RelativeZ", "BuzzerMagazine::ParseDescription no relz"));
    // In units of 32.
    ejectRange =
        static_cast<float>(reader.GetFloat("EjectRange", "BuzzerMagazine::ParseDescription no ejectrange")) * 32.0f;
    ejectProbability =
        static_cast<float>(reader.GetFloat("EjectProbability", "BuzzerMagazine::ParseDescription no ejectprobability"));
    ejectDelay = static_cast<float>(reader.GetFloat("EjectDelay", "BuzzerMagazine::ParseDescription no ejectDelay"));
    // Checks at least once a second while nothing threatens.
    idleWait = checkInterval = ejectDelay < 1.0f ? ejectDelay : 1.0f;
    ejectVelocity =
        static_cast<float>(reader.GetFloat("EjectVelocity", "BuzzerMagazine::ParseDescription no ejectVelocity"));
    // Mended: the buzzer's direction is its velocity over the eject velocity
    // (Update, step 7), which an eject velocity of 0 divided by zero at the first
    // ejection. A magazine that may eject needs a velocity it can divide
    // by: one of 0 (or none that is a number) ends the program before the
    // mission starts, with the damaged file's message naming the
    // description, the section and the key.
    if (type != NeverEjects && !(std::isfinite(ejectVelocity) && ejectVelocity != 0.0f)) {
        TextString source = reader.FileName();
        source += " [";
        source += reader.SectionName();
        source += "] EjectVelocity";
        File::Fatal(File::Error::Size, source.CStr(), File::DamagedErrorNumber);
    }
}

void BuzzerMagazine::ScaleMounting(float factor)
{
    mount = mount * factor;
}

std::int32_t BuzzerMagazine::Update(const ModelNode& node)
{
    // 1.
    if (type == NeverEjects)
        return 0;
    // 2.
    const float now = owner->time;
    if (now - lastCheck < checkInterval)
        return 0;
    lastCheck = now;
    // 3. Nothing locked on the owner: the idle rhythm.
    const LockerList& lockers = owner->torpedoLockers;
    if (lockers.Count() == 0) {
        checkInterval = idleWait;
        return 0;
    }
    // 4. The nearest locked torpedo, by squared distance.
    float nearest = std::numeric_limits<float>::max();
    for (std::int32_t i = 0; i < lockers.Count(); ++i) {
        const WorldObject* torpedo = lockers.At(i);
        if (torpedo != nullptr)
            nearest = std::min(nearest, (torpedo->node->position - node.position).SquaredLength());
    }
    if (ejectRange * ejectRange <= nearest)
        return 0;
    // 5.
    if (AsinAcosTables::RandomUnit() >= ejectProbability)
        return 0;
    // 6. Without a mount point: the rear end of the model, (0, min y, 0).
    Vector local = mount;
    if (local.x == 0.0f && local.y == 0.0f && local.z == 0.0f) {
        const Object_3D* model = node.GetModel();
        local.Set(0.0f, model != nullptr ? model->Box().min.y : 0.0f, 0.0f);
    }
    Vector from;
    node.LocalToWorld(local, from);
    // 7. Up and back: 2 x up - forward at the eject velocity, plus the
    //    node's own velocity; the server takes its direction and speed.
    Vector up;
    node.worldRotation.GetColumnZ(up);
    Vector v = up * 2.0f - node.forward;
    v.SetLength(ejectVelocity);
    v = v + node.velocity;
    const Vector direction = v * (1.0f / ejectVelocity);
    // 8. The buzzer of the family.
    std::int32_t variant = -1;
    if (type == 0)
        variant = AsinAcosTables::RandomUnit() < 0.4f ? 57 : 59;
    else if (type == 1)
        variant = AsinAcosTables::RandomUnit() < 0.9f ? 56 : 58;
    Scenario* scenario = owner->scenario;
    if (variant >= 0 && scenario != nullptr && scenario->GetDebrisServer() != nullptr)
        scenario->GetDebrisServer()->Spawn(from, direction, ejectVelocity, variant, owner->party);
    // 9.
    checkInterval = ejectDelay;
    return 1;
}
