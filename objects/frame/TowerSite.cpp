/*
 * Holds the tower steps that do not depend on the kind. Stand places the node and edits the cell
 * under it. ReadBase and MountTurret build the model from the description in that order, since
 * MountTurret takes the scale ReadBase returns. WreckStep runs one frame of the destruction
 * sequence, keyed on the state's code and timed by the caller's stepDelay, and RandomPause feeds
 * the kinds' sweep waits.
 */
#include "objects/frame/TowerSite.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "objects/frame/FloorCell.h"
#include "objects/frame/KindSquadron.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

SOB_TerrainReference TowerSite::Stand(ScenarioObject& tower, float x, float y, float shade)
{
    Surface* surface = tower.scenario != nullptr ? tower.scenario->GetSurface() : nullptr;
    const bool floor = surface != nullptr && surface->Maps() != nullptr;
    const SOB_TerrainReference cell = FloorCell::Under(surface, x, y);
    const std::uint8_t value = FloorCell::HeightValue(surface, cell.refx, cell.refy);
    // The raw value of the cell x the height step: the tower's foot is level
    // with the flattened cell, wherever in the cell it stands.
    Vector at(x, y, floor ? static_cast<float>(value) * FloorCell::HeightStep(surface) : 0.0f);
    const Vector zero(0.0f, 0.0f, 0.0f);
    ModelNode& node = tower.Node();
    // Zero velocity and spin with the transform rebuilt at once, so the node's matrix already
    // holds the site when Stand returns.
    node.SetMotion(&at, &zero, 0.0f);
    node.SetOrientation(&zero, &zero, 0.0f);
    node.UpdateTransform(0);
    if (floor) {
        // The cell's corners take the same raw value the foot stands on, so the tower neither
        // floats nor sinks.
        surface->Query().SetCellHeight(cell, value);
        surface->Query().ScaleCellNormals(cell, shade);
    }
    return cell;
}

float TowerSite::ReadBase(DescriptionReader& reader, ModelNode& node)
{
    reader.SelectSection("Size");
    const float s = static_cast<float>(reader.GetFloat("Scale", "TowerSite::ReadBase no scale"));
    reader.SelectSection("CLUSTER");
    const TextString base = ScenarioObject::ModelName(reader, "Base", "TowerSite::ReadBase no base name");
    // Each tower clones the collection's model, so scaling its node leaves the shared model's size
    // untouched.
    node.SetModel(ScenarioObject::RequiredModel(base).Clone());
    node.Scale(0, s, s, s);
    node.shadingMode = 1;
    // s is returned for MountTurret, which scales the turret by the same factor.
    return s;
}

void TowerSite::MountTurret(DescriptionReader& reader, ModelNode& turretNode, ModelNode& towerNode, float scale,
                            const Squadron* squadron)
{
    const float alpha = static_cast<float>(reader.GetFloat("Alpha", "TowerSite::MountTurret no alpha"));
    // A float in the file, truncated toward zero; a value no integer holds
    // names no patch.
    const std::int32_t patch =
        KindSquadron::PatchKey(reader.GetFloat("PatchNumber", "TowerSite::MountTurret no PatchNumber"));
    Vector relative;
    relative.x = static_cast<float>(reader.GetFloat("RelativePositionX", "TowerSite::MountTurret no relativex"));
    relative.y = static_cast<float>(reader.GetFloat("RelativePositionY", "TowerSite::MountTurret no relativey"));
    relative.z = static_cast<float>(reader.GetFloat("RelativePositionZ", "TowerSite::MountTurret no relativez"));
    const std::int32_t plane = KindSquadron::MountPlane(reader, "TowerSite::MountTurret no plane");
    // Mended: an unknown plane left its code undefined.
    if (plane < 0)
        KindSquadron::StopPlane(reader, squadron, reader.StringValue());
    turretNode.Scale(0, scale, scale, scale);
    // Mended: a patch the model lacks left the turret unplaced at the
    // tower's foot.
    if (turretNode.MountOnPatch(towerNode, relative, alpha, plane, patch) == 0) {
        TextString number;
        // The patch number is printed in base 10, as -1 when PatchKey found no integer.
        number.FromInt(patch, 10);
        KindSquadron::StopEntry(squadron, "PatchNumber", number);
    }
    towerNode.AddChild(&turretNode);
}

float TowerSite::RandomPause()
{
    // Example: Rand() 16384 gives 0.5 + 2.0 x 0.5 = 1.5 s.
    return 0.5f + 2.0f * static_cast<float>(Rand()) / 32768.0f;
}

namespace {

void Explode(ScenarioObject& tower, std::int32_t variant, float factor)
{
    // Without an explosion server the step still advances; only the effect is skipped.
    if (SOB_ExplosionServer* explosions = tower.scenario->GetExplosionServer())
        explosions->SpawnScattered(tower.Node(), variant, factor);
}

} // namespace

void TowerSite::WreckStep(ScenarioObject& tower, SOB_State& state, float& stepDelay, float now)
{
    // The first batch of debris is thrown up at 36 to 72 degrees, the
    // second low, at 0 to 36.
    constexpr float High0 = 0.6283185f, High1 = 1.2566371f;
    // Strictly greater: entered at 10.0 with a 0.4 s delay, the step waits at 10.4 and fires at
    // any later frame time.
    const bool due = now - state.time > stepDelay;
    switch (state.code) {
    // 1024 ignores the delay, so stepDelay's value on entry never matters.
    case 1024:
        Explode(tower, 10, 0.6f);
        Explode(tower, 13, 0.6f);
        Explode(tower, 13, 0.6f);
        stepDelay = 0.4f;
        state.Set(now, 1025);
        break;
    case 1025:
        if (due) {
            Explode(tower, 14, 0.5f);
            stepDelay = 0.5f;
            state.Set(now, 1026);
        }
        break;
    case 1026:
        if (due) {
            Explode(tower, 11, 0.4f);
            Explode(tower, 14, 0.4f);
            Explode(tower, 14, 0.7f);
            for (const std::int32_t v : {40, 40, 39, 41, 41})
                KindSquadron::ThrowDebris(tower, v, High0, High1);
            stepDelay = 0.4f;
            state.Set(now, 1027);
        }
        break;
    case 1027:
        if (due) {
            Explode(tower, 15, 0.3f);
            stepDelay = 0.3f;
            state.Set(now, 1028);
        }
        break;
    case 1028:
        if (due) {
            Explode(tower, 15, 0.6f);
            Explode(tower, 12, 0.6f);
            stepDelay = 0.4f;
            state.Set(now, 1029);
        }
        break;
    case 1029:
        if (due) {
            Explode(tower, 12, 0.1f);
            Explode(tower, 12, 0.4f);
            for (const std::int32_t v : {40, 40, 40, 39, 41, 41})
                KindSquadron::ThrowDebris(tower, v, 0.0f, High0);
            // No delay is set: WreckEnd is final, and TowerObject::EndFrame makes the tower die on
            // it.
            state.Set(now, WreckEnd);
        }
        break;
    // WreckEnd and any other code leave state and delay as they are.
    default:
        break;
    }
}
