#include "objects/tube/SOB_Tube.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/FloorCell.h"
#include "objects/tube/SquadronTube.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

SOB_Tube::SOB_Tube(SquadronTube& owner, std::int32_t memberIndex, std::int32_t subKindNumber) : tubeSquadron(&owner)
{
    SetKind(KindTube, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
    SetMotion(&owner.position, nullptr, 0.0f);
}

SOB_Tube::~SOB_Tube() = default;

const char* SOB_Tube::ModelKey(std::int32_t subKindNumber)
{
    if (subKindNumber >= 107 && subKindNumber <= 108)
        return "Tube_C";
    return subKindNumber == 109 ? "Tube_X" : "Tube_B";
}

float SOB_Tube::Heading(std::int32_t subKindNumber)
{
    // The single-precision pi and pi/2 of the system's constants.
    constexpr float halfPi = 1.5707964f;
    switch (subKindNumber) {
    case 103:
    case 107: return halfPi;
    case 104: return -halfPi;
    case 106: return -Angle::kPi;
    default: return 0.0f;
    }
}

void SOB_Tube::ParseDescription(DescriptionReader& reader)
{
    // 1., 2. The model of the sub-kind's key and its offset (world units),
    //    kept in the node's offset until birth adds it to the position.
    reader.SelectSection("CLUSTER");
    const TextString name = ModelName(reader, ModelKey(subKind), "SOB_Tube::ParseDescription no base name");
    node->SetModel(RequiredModel(name).Clone());
    node->offset.x = static_cast<float>(reader.GetFloat("Tube_OffsetX", "SOB_Tube::ParseDescription no offsetx coordinate"));
    node->offset.y = static_cast<float>(reader.GetFloat("Tube_OffsetY", "SOB_Tube::ParseDescription no offsety coordinate"));
    node->offset.z = static_cast<float>(reader.GetFloat("Tube_OffsetZ", "SOB_Tube::ParseDescription no offsetz coordinate"));
    // 3. A uniform scale of the model.
    reader.SelectSection("Size");
    sizeScale = static_cast<float>(reader.GetFloat("Scale", "SOB_Tube::ParseDescription no scale"));
    node->Scale(1, sizeScale, sizeScale, sizeScale);
    // ModelNode::Scale scales the offset read above as well: the tube moves
    // by the file's offset times its scale, as it always did.
    // 4.-6.
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", "SOB_Tube::ParseDescription no radiusscale"));
    ParseNoiseClass(reader);
}

void SOB_Tube::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    tubeState.Set(owner.Time(), 0);
    // 2., 3. The cell under the tube levelled to the reference height.
    Surface* surface = owner.GetSurface();
    const std::int32_t h = tubeSquadron->referenceHeight;
    if (surface != nullptr) {
        const SOB_TerrainReference cell = FloorCell::Under(surface, node->position.x, node->position.y);
        if (SetsCell(subKind))
            surface->Query().SetCellHeight(cell, static_cast<std::uint8_t>(h));
        else
            surface->Query().FlattenCellIfAbove(cell, static_cast<std::uint8_t>(h));
    }
    // 4., 5. At the reference height, then moved by the offset in world
    //    axes (the heading does not turn it).
    Vector at = node->position;
    at.z = static_cast<float>(h) * FloorCell::HeightStep(surface);
    at = at + node->offset;
    node->SetPosition(ModelNode::kAllAxes, at);
    // 6.
    node->heading.Set(Heading(subKind));
    node->UpdateTransform(0);
    // 7., 8.
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

std::int32_t SOB_Tube::Update(float)
{
    if (tubeState.mode == 0 && tubeState.code == 0)
        tubeState.Set(scenario->Time(), 1);
    if (tubeState.code == 258) {
        Die();
        return 1;
    }
    return 0;
}
