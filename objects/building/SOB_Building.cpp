/*
 * Runs one building object. It reads its look, size, defense and offense from the member file,
 * sits on its flattened floor cell at birth, and then advances a state machine held in
 * buildingState once per frame. Its orders come from the owning squadron's order ring through
 * orderIndex. Update first checks the hull and the order's end condition, then dispatches on the
 * state code; the destruction sequence lives in DestructionStep and hit handling in ReportHits.
 * Park saves the state code in parkedFrom, and Wake restores it when the restarted order sets no
 * state.
 */
#include "objects/building/SOB_Building.h"

#include "base/description/DescriptionReader.h"
#include "cockpit/Cockpit.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/world/ObjectGrid.h"
#include "objects/building/SquadronBuilding.h"
#include "objects/frame/FloorCell.h"
#include "objects/frame/StructureLook.h"
#include "objects/frame/WreckSequence.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

// rand() / 32768: a new draw for every value.
float R()
{
    return static_cast<float>(Rand()) * (1.0f / 32768.0f);
}

} // namespace

// The building owns its sound voice through ownVoice; the inherited voice pointer is aimed at it
// so that shared code plays through it.
SOB_Building::SOB_Building(SquadronBuilding& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : buildingSquadron(&owner)
{
    SetKind(KindBuilding, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
    ownVoice = std::make_unique<SoundVoice>(this);
    voice = ownVoice.get();
}

SOB_Building::~SOB_Building()
{
    // The pointer is cleared because the voice it points to belongs to ownVoice and is destroyed
    // along with this object's members.
    voice = nullptr;
}

void SOB_Building::ParseDescription(DescriptionReader& reader)
{
    reader.SelectSection("Display");
    node->shadingMode =
        StructureLook::ShadingMode(reader.GetString("ShadingMode", "SOB_Building::ParseDescription no shadingmode"));
    reader.SelectSection("CLUSTER");
    const TextString name = ModelName(reader, "Base", "SOB_Building::ParseDescription no base name");
    node->SetModel(RequiredModel(name).Clone());
    // The scale is given in cells.
    reader.SelectSection("Size");
    const Scenario* owner = buildingSquadron->scenario;
    // Without a scenario or a surface the cell width is 1, so Scale is then in world units. For
    // example, Scale 2 on cells of width 8 gives a uniform node scale of 16.
    const float cellWidth =
        owner != nullptr && owner->GetSurface() != nullptr ? owner->GetSurface()->Scale().x : 1.0f;
    const float scale = static_cast<float>(reader.GetFloat("Scale", "SOB_Building::ParseDescription no scale")) * cellWidth;
    node->Scale(1, scale, scale, scale);
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", "SOB_Building::ParseDescription no radiusscale"));
    ParseNoiseClass(reader);
}

const SOB_Order* SOB_Building::Order() const
{
    // An index outside the ring (such as the -1 before birth) and an empty slot both give null, so
    // callers never see an empty order.
    if (orderIndex < 0 || orderIndex >= SOB_Order::Orders)
        return nullptr;
    const SOB_Order& order = buildingSquadron->orders[static_cast<std::size_t>(orderIndex)];
    return order.type != SOB_Order::Empty ? &order : nullptr;
}

void SOB_Building::NextOrder()
{
    // Mended: the search went on until it found an order of a type other
    // than 0, for ever when all eight were empty. One pass of the eight;
    // without one the index comes back where it was and the state stays.
    const float now = scenario != nullptr ? scenario->Time() : 0.0f;
    // For example, from index 6 with only slot 2 filled, the index goes 7, 0, 1, 2 and stops at 2
    // after four steps. With every slot empty, the eight steps end on the starting index, or on 7
    // when it started at -1.
    for (std::int32_t step = 0; step < SOB_Order::Orders; ++step) {
        // (index + 1) mod 8, from -1 too.
        orderIndex = (orderIndex + 1 + SOB_Order::Orders) % SOB_Order::Orders;
        const std::int32_t type = buildingSquadron->orders[static_cast<std::size_t>(orderIndex)].type;
        if (type == SOB_Order::Empty)
            continue;
        if (type == SOB_Order::Wait)
            buildingState.Set(now, Waiting);
        else if (type == SOB_Order::Explode)
            buildingState.Set(now, Explode);
        return;
    }
}

void SOB_Building::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    Vector at = buildingSquadron->position;
    // 2., 3. On the height of its cell's corner (not an interpolated
    //    height), the cell made flat at it and darkened.
    Surface* surface = owner.GetSurface();
    // The building stands on its cell's corner height value times the height step. For example,
    // value 10 with step 4 gives z 40; writing that same value back makes the whole cell flat at
    // the building's base.
    const SOB_TerrainReference cell = FloorCell::Under(surface, at.x, at.y);
    const std::uint8_t v = FloorCell::HeightValue(surface, cell.refx, cell.refy);
    at.z = static_cast<float>(v) * FloorCell::HeightStep(surface);
    // Without a surface the cell is neither flattened nor shaded.
    if (surface != nullptr) {
        surface->Query().SetCellHeight(cell, v);
        surface->Query().ScaleCellNormals(cell, CellShade);
    }
    SetMotion(&at, nullptr, 0.0f);
    // 4.
    orderIndex = -1;
    NextOrder();
    // 5.
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    const Shield& hull = defense.Kinetic(0);
    // The starting hull fraction is the baseline that ReportHits measures the first hit against; a
    // maximum of 0 gives 0.
    kineticFraction = hull.maximum > 0 ? static_cast<float>(hull.strength) / static_cast<float>(hull.maximum) : 0.0f;
    // 6.
    node->heading.Set(StructureLook::CardinalHeading(buildingSquadron->card));
    node->UpdateTransform(0);
    // 7.
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

std::int32_t SOB_Building::Park(float now)
{
    (void)WorldObject::Park(now);
    // The base class's answer is ignored. Only a building in mode 0 agrees to park, returning 1
    // after saving its code; any other mode (destruction, an explode order, already parked)
    // refuses with 0.
    if (buildingState.mode != 0)
        return 0;
    parkedFrom = buildingState.code;
    buildingState.Set(now, Parked);
    return 1;
}

std::int32_t SOB_Building::Wake(float now)
{
    (void)WorldObject::Wake(now);
    // The current order restarts.
    orderIndex -= 1;
    NextOrder();
    // Mended: an order that sets no state left the building in 768 for
    // good; it takes up the state it was parked in.
    if (buildingState.code == Parked)
        buildingState.Set(now, parkedFrom);
    return 1;
}

void SOB_Building::Die()
{
    // The lighting comes back; the cell stays flat.
    if (scenario != nullptr)
        FloorCell::RestoreLight(scenario->GetSurface(), node->position.x, node->position.y);
    ScenarioObject::Die();
}

std::int32_t SOB_Building::Update(float)
{
    // The frame's time argument is not used; both the time and the step come from the scenario's
    // clock.
    const float now = scenario->Time();
    const float dt = scenario->TimeStep();
    // 1. The hull and the order's end, in modes 0 and 2 as the frame began.
    const std::int32_t mode = buildingState.mode;
    if (mode == 0 || mode == 2) {
        if (defense.Kinetic(0).strength <= 0)
            buildingState.Set(now, Destruction);
        const SOB_Order* order = Order();
        // An order whose condition holds moves the ring on in this same frame.
        if (order != nullptr && order->condition != nullptr && order->condition->Check(*scenario) != 0)
            NextOrder();
    }
    // 2.
    const SOB_Order* order = Order();
    const float duration = order != nullptr ? order->duration : 0.0f;
    const float inState = now - buildingState.time;
    switch (buildingState.code) {
    case Waiting:
        // The timer is loaded once and the code falls through, so the first countdown step happens
        // in the same frame. For example, with duration 3 and a step of 0.5, the timer first goes
        // below 0 on the seventh frame, counting this one.
        waitTimer = duration;
        buildingState.Set(now, CountingDown);
        [[fallthrough]];
    case CountingDown:
        waitTimer -= dt;
        if (waitTimer < 0.0f)
            NextOrder();
        break;
    case Explode:
        // Explode condition 1 waits for an infiltration; every other value takes the timed path.
        if (order != nullptr && order->explodeCondition == 1) {
            buildingState.Set(now, ExplodeAwaitInfiltration);
            break;
        }
        buildingState.Set(now, ExplodeTimed);
        [[fallthrough]];
    case ExplodeTimed: {
        const std::int32_t con = order != nullptr ? order->explodeCondition : 0;
        // Condition 0 explodes after the duration only while the squadron counts no infiltration,
        // condition 2 explodes after it regardless, and any other value never explodes here.
        if (now - buildingState.time > duration &&
            ((con == 0 && buildingSquadron->infiltratedCount <= 0) || con == 2))
            buildingState.Set(now, Destruction);
        break;
    }
    case ExplodeAwaitInfiltration:
        if (buildingSquadron->infiltratedCount > 0)
            buildingState.Set(now, ExplodeAfterInfiltration);
        break;
    case ExplodeAfterInfiltration:
        if (inState > duration)
            buildingState.Set(now, Destruction);
        break;
    default:
        // Only mode 1 (the destruction codes) does work in the default branch; parked and unknown
        // codes do nothing.
        if (buildingState.mode == 1)
            DestructionStep();
        break;
    }
    // 3.
    ReportHits();
    // 4.
    if (buildingState.code == DestructionEnd) {
        Die();
        // Returns 1 only in the frame in which the building dies.
        return 1;
    }
    return 0;
}

void SOB_Building::DestructionStep()
{
    const float now = scenario->Time();
    // The delay is tested against the state time as it stood at the start of this step, before any
    // Set below.
    const bool due = now - buildingState.time > stepDelay;
    const std::int32_t code = buildingState.code;
    // Code 256 starts the sequence: it draws random tumble rates, fixes the shake centre at the
    // current position, takes the first step's delay, and plays the sound on 60 percent of draws.
    if (code == 256) {
        // Pitch and roll rates each within plus or minus 4 degrees per second.
        node->angularVelocity[1] = -0.06981317f + 0.13962634f * R();
        node->angularVelocity[2] = -0.06981317f + 0.13962634f * R();
        shakeCentre = node->position;
        stepDelay = WreckSequence::Step(*this, 0);
        if (R() < 0.6f && voice != nullptr)
            voice->Start(scenario, 18, 1, -1, -1, 4);
        buildingState.Set(now, 257);
    } else if (code > 256 && code < 256 + WreckSequence::Steps) {
        if (due) {
            // Each intermediate code waits out the delay returned by the previous step, then takes
            // its own step, whose delay the next code waits for.
            stepDelay = WreckSequence::Step(*this, code - 256);
            // The last blast on the building's face toward the viewer.
            if (code == 256 + WreckSequence::Steps - 1)
                WreckSequence::FaceBlast(*this);
            buildingState.Set(now, code + 1);
        }
    } else if (code == 262) {
        // Code 262 waits out the final delay and then moves to the end state, which Update turns
        // into Die.
        if (due)
            buildingState.Set(now, DestructionEnd);
    }
    // Every frame of the sequence: the tumble and the shake about the
    // centre, each offset within plus or minus 1.6.
    node->IntegrateRotation(1 | ModelNode::kAxisY | ModelNode::kAxisZ, scenario->TimeStep());
    Vector at = node->position;
    // Each frame's offset is drawn afresh around the fixed centre, so the building jitters without
    // drifting. Only x and y are reset, so z stays as it is.
    at.x = shakeCentre.x + (-1.6f + 3.2f * R());
    at.y = shakeCentre.y + (-1.6f + 3.2f * R());
    node->SetPosition(ModelNode::kAxisX | ModelNode::kAxisY, at);
}

void SOB_Building::ReportHits()
{
    Shield& hull = defense.Kinetic(0);
    // Only a negative change on the first kinetic shield counts as a hit; without one, nothing is
    // reported and the stored fraction stays as it was.
    if (hull.change >= 0)
        return;
    if (squadron != nullptr)
        squadron->MemberHit(*this);
    const float f = hull.maximum > 0 ? static_cast<float>(hull.strength) / static_cast<float>(hull.maximum) : 0.0f;
    const bool crossed = WreckSequence::CrossesBurstLevel(kineticFraction, f);
    Cockpit* cockpit = scenario->GetCockpit();
    SOB_ExplosionServer* explosions = scenario->GetExplosionServer();
    // A burst appears only when the hull fraction crosses a level between the last report and now,
    // and only when an explosion server, a cockpit and its camera node all exist.
    if (crossed && explosions != nullptr && cockpit != nullptr && cockpit->CameraNode() != nullptr)
        explosions->SpawnImpact(*node, *cockpit->CameraNode(), 5, 11);
    // The fraction is stored on every hit, whether or not a burst was shown, so each crossing is
    // measured from the previous hit.
    kineticFraction = f;
}
