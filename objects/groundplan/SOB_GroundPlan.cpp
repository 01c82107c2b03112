/*
 * Builds one plate of a ground-plan site from its numbered sections and sets it in place at birth.
 * ParseDescription reads the model, turn letter, cell offsets, height reference, lifting mode,
 * scale and defences. Birth turns the offset by the owning SquadronGroundPlan's card, converts
 * cells to world units through the surface scale, takes a height from the site or another plate,
 * and shapes the sea floor under it. Update moves plateState from born to standing and removes the
 * plate when the code reaches 258; Die gives the cell its light back.
 */
#include "objects/groundplan/SOB_GroundPlan.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/FloorCell.h"
#include "objects/frame/StructureLook.h"
#include "objects/groundplan/SquadronGroundPlan.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

TextString Section(const char* stem, std::int32_t i)
{
    return DescriptionReader::NumberedKey(stem, i);
}

constexpr float HalfPi = StructureLook::HalfPi;

} // namespace

SOB_GroundPlan::SOB_GroundPlan(SquadronGroundPlan& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : planSquadron(&owner)
{
    // The owner is kept twice: planSquadron as the typed site for Birth's offsets and heights,
    // squadron as the generic owner.
    SetKind(KindGroundPlan, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
    // The plate starts on the squadron's point; Birth replaces this with its own cell position.
    SetMotion(&owner.position, nullptr, 0.0f);
}

SOB_GroundPlan::~SOB_GroundPlan() = default;

float SOB_GroundPlan::ModelTop() const
{
    const Object_3D* model = node->GetModel();
    return model != nullptr ? model->Box().max.z : 0.0f;
}

void SOB_GroundPlan::ParseDescription(DescriptionReader& reader)
{
    // 1.
    reader.SelectSection("Display");
    const TextString shading = reader.GetString("ShadingMode", "SOB_GroundPlan::ParseDescription no shadingmode ");
    node->shadingMode = StructureLook::ShadingMode(shading);
    // 2.
    reader.SelectSection(Section("CLUSTER", index).CStr());
    const TextString name = ModelName(reader, "Base", "SOB_GroundPlan::ParseDescription no base name");
    node->SetModel(RequiredModel(name).Clone());
    // 3.-5. Letters the plate does not know leave the field as it was.
    reader.SelectSection(Section("Position", index).CStr());
    // cardinal uses the same 0, 2, 4, 6 steps as the site's card.
    switch (StructureLook::Letter(reader.GetString("Cardinal", "SOB_GroundPlan::ParseDescription no cardinal "))) {
    case 'n': cardinal = 0; break;
    case 'e': cardinal = 2; break;
    case 's': cardinal = 4; break;
    case 'w': cardinal = 6; break;
    default: break;
    }
    cellOffset.refx = reader.GetInt("OffsetX", "SOB_GroundPlan::ParseDescription no offsetx ");
    cellOffset.refy = reader.GetInt("OffsetY", "SOB_GroundPlan::ParseDescription no offsety ");
    heightReference = reader.GetInt("HeightReference", "SOB_GroundPlan::ParseDescription no heightreference ");
    // Checks against the plates counted when the squadron read its site file, so a reference to a
    // plate the site lacks stops the scenario here.
    planSquadron->CheckHeightReference(heightReference);
    switch (StructureLook::Letter(reader.GetString("SurfaceLifting", "SOB_GroundPlan::ParseDescription no SurfaceLifting "))) {
    case 'o': liftingMode = 0; break;
    case 'p': liftingMode = 1; break;
    case 'l': liftingMode = 2; break;
    default: break;
    }
    // 6. The scale is given in cells.
    reader.SelectSection(Section("Size", index).CStr());
    const Surface* surface = planSquadron->scenario != nullptr ? planSquadron->scenario->GetSurface() : nullptr;
    const float cellWidth = surface != nullptr ? surface->Scale().x : 1.0f;
    // Example: Scale 2 on a surface whose cells are 64 wide gives a node scale of 128; without a
    // surface the cell width is 1.
    const float scale = static_cast<float>(reader.GetFloat("Scale", "SOB_GroundPlan::ParseDescription no scale")) * cellWidth;
    node->Scale(1, scale, scale, scale);
    // 7. Whatever the file gives it, the hull never falls.
    reader.SelectSection(Section("Defense", index).CStr());
    defense.ParseDescription(reader);
    defense.Kinetic(0).SetStrength(Indestructible);
    // 8., 9.
    reader.SelectSection(Section("Offense", index).CStr());
    offense.ParseDescription(reader);
    radiusScale = 1.0f;
    // 10.
    ParseNoiseClass(reader);
}

void SOB_GroundPlan::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    const SquadronGroundPlan& site = *planSquadron;
    // 2. The plate's own turn.
    node->heading.Set(StructureLook::CardinalHeading(cardinal));
    // 3. The site's turn about the squadron's cell: offsets (ox, oy) turned
    //    by 0, -90, -180 or +90 degrees, the plate with them.
    const auto ox = static_cast<float>(cellOffset.refx), oy = static_cast<float>(cellOffset.refy);
    // Example: offsets (2, 1) with card 2 become (1, -2) and the heading turns back by 90 degrees;
    // an unknown card leaves both turned offsets at 0.
    switch (site.card) {
    case 0: turnedOffsetX = ox, turnedOffsetY = oy; break;
    case 2: turnedOffsetX = oy, turnedOffsetY = -ox, node->heading.Subtract(HalfPi); break;
    case 4: turnedOffsetX = -ox, turnedOffsetY = -oy, node->heading.Subtract(Angle::kPi); break;
    case 6: turnedOffsetX = -oy, turnedOffsetY = ox, node->heading.Add(HalfPi); break;
    default: break;
    }
    // 4., 5.
    Surface* surface = owner.GetSurface();
    const Vector cellSize = surface != nullptr ? surface->Scale() : Vector(1.0f, 1.0f, 1.0f);
    Vector at = node->position;
    // Example: base offset 0, turned offset 1, cell width 64 and site x 1000 give x 1064.
    at.x = (site.baseOffsetX + turnedOffsetX) * cellSize.x + site.position.x;
    at.y = (site.baseOffsetY + turnedOffsetY) * cellSize.y + site.position.y;
    cell = FloorCell::Under(surface, at.x, at.y);
    // 6. The height, in world units (hs per height-map step).
    const float hs = cellSize.z;
    const std::int32_t ref = heightReference;
    // A reference of 0 is then overwritten by the 0..999 branch with plate 0's height, which for
    // plate 0 itself is this site height.
    if (ref == 0 || index == 0)
        at.z = static_cast<float>(site.referenceHeight) * hs;
    // A plate's z as it stands; the plate itself reads the height found so
    // far (its node still holds the squadron point's).
    auto plateZ = [&](std::int32_t n) {
        return n == index ? at.z : site.Member(n)->Node().position.z;
    };
    auto plateTop = [&](std::int32_t n) { return static_cast<const SOB_GroundPlan*>(site.Member(n))->ModelTop(); };
    // The ranges are tested in order, so a reference of 3000 and above passes every branch and
    // keeps whatever at.z already held.
    if (ref < 0) {
        at.z = static_cast<float>(FloorCell::HeightValue(surface, cell.refx, cell.refy)) * hs;
        liftingMode = 1;
    } else if (ref < 1000) {
        at.z = plateZ(ref);
    } else if (ref < 2000) {
        // Example: plate 2 at z 40 with a model top of 12 puts a plate with reference 1002 at z
        // 52.
        at.z = plateZ(ref - 1000) + plateTop(ref - 1000);
    } else if (ref < 3000) {
        // Subtracting this plate's own top makes its top meet the named plate's base.
        at.z = plateZ(ref - 2000) - ModelTop();
    }
    // 7.
    SetMotion(&at, nullptr, 0.0f);
    node->UpdateTransform(0);
    // 8. The sea floor under the plate, in height-map steps rounded to the
    //    nearest (trunc of value + 0.5; the heights are never negative on a
    //    sound site) and kept to the map's byte.
    if (surface != nullptr) {
        SurfaceQuery& query = surface->Query();
        switch (liftingMode) {
        case 1:
            // Example: at.z 300 with hs 4 gives 75 + 0.5, truncated to 75; the & 255 keeps the
            // value within one height-map byte.
            query.SetCellHeight(cell, static_cast<std::uint8_t>(TruncateToInt(at.z / hs + 0.5f) & 255));
            [[fallthrough]];
        case 2:
            query.ScaleCellNormals(cell, CellShade);
            [[fallthrough]];
        default:
            // The lift to the plate's top; a full list refuses it and the
            // plate stands without.
            lift.Set(cell, static_cast<std::uint8_t>(TruncateToInt((at.z + ModelTop()) / hs + 0.5f)), LiftShade);
            lifted = query.AddLift(lift) != 0;
            break;
        }
    }
    // 9.
    plateState.Set(owner.Time(), 0);
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

std::int32_t SOB_GroundPlan::Update(float)
{
    // Only mode 0 with code 0 is moved on, so this runs once after birth.
    if (plateState.mode == 0 && plateState.code == 0)
        plateState.Set(scenario->Time(), 1);
    if (plateState.code == 258) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_GroundPlan::Die()
{
    if (scenario != nullptr)
        FloorCell::RestoreLight(scenario->GetSurface(), node->position.x, node->position.y);
    ScenarioObject::Die();
}
