#include "objects/moduleblock/SOB_ModuleBlock.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/Squadron.h"
#include "mission/world/ObjectGrid.h"
#include "objects/cargoship/SOB_CargoShip.h"
#include "objects/frame/KindSquadron.h"
#include "objects/frame/WreckSequence.h"
#include "objects/turret/SOB_Turret.h"

#include <cmath>

namespace {

constexpr const char* Message = "SOB_ModuleBlock::ParseDescription missing key";

float R()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

// The model's box, or an empty one at the origin without a model.
Box_3D BoxOf(const ModelNode& node)
{
    const Object_3D* model = node.GetModel();
    return model != nullptr ? model->Box() : Box_3D();
}

// The state a new order starts, by its type: wait 0, go to 256, patrol
// 768, attack 1024, go to with arrival 512; any other type 1.
std::int32_t StartCode(std::int32_t type)
{
    static constexpr std::int32_t Codes[SOB_Order::Explode + 1] = {1, 0, 256, 768, 1024, 1, 1, 1, 1, 512, 1, 1};
    return type >= 0 && type <= SOB_Order::Explode ? Codes[type] : 1;
}

} // namespace

SOB_ModuleBlock::SOB_ModuleBlock(const TextString& fileName, SOB_CargoShip* carrier, Squadron* owner,
                                 std::int32_t blockIndex, std::int32_t subKindNumber)
    : shipSquadron(owner), ship(carrier)
{
    SetKind(KindBlock, subKindNumber, owner != nullptr ? owner->party : NoParty);
    InitCollisionMask();
    squadron = owner;
    index = blockIndex;
    // A block file that cannot be opened ends the program here with the
    // file layer's error naming it (the reader alone would leave the block
    // without a model).
    DescriptionReader reader;
    KindSquadron::LoadMemberFile(reader, fileName);
    ParseDescription(reader);
    voice_ = std::make_unique<SoundVoice>(this);
    voice = voice_.get();
}

SOB_ModuleBlock::~SOB_ModuleBlock()
{
    // Each turret exactly once, whatever its life state (the grid holds
    // none of them by now and destroys nothing).
    for (auto& turret : turrets)
        turret.reset();
    voice = nullptr;
    voice_.reset();
}

SOB_Turret* SOB_ModuleBlock::Turret(std::int32_t i) const
{
    return i >= 0 && i < turretCount ? turrets[static_cast<std::size_t>(i)].get() : nullptr;
}

void SOB_ModuleBlock::ParseDescription(DescriptionReader& reader)
{
    reader.SelectSection("Display");
    const TextString shading = reader.GetString("ShadingMode", Message);
    reader.SelectSection("CLUSTER");
    const TextString base = ModelName(reader, "Base", Message);
    node->SetModel(RequiredModel(base).Clone());
    node->shadingMode = Compare(shading.Lower().View(), "f") == 0 ? 1 : 2;
    reader.SelectSection("Size");
    scale = static_cast<float>(reader.GetFloat("Scale", Message));
    node->Scale(1, scale, scale, scale);
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", Message));
    // The turrets: "Turret0", "Turret1", ... up to the first missing
    // section, at most eight.
    std::int32_t plane = -1;
    turretCount = 0;
    for (std::int32_t i = 0; i < MaxTurrets; ++i) {
        const std::string section = "Turret" + std::to_string(i);
        if (reader.SelectSection(section.c_str()) == 0)
            break;
        const TextString file = KindSquadron::MemberFileName(reader, "Name", Message);
        const float alpha = static_cast<float>(reader.GetFloat("Alpha", Message));
        const std::int32_t patch = KindSquadron::PatchKey(reader.GetFloat("PatchNumber", Message));
        Vector relative;
        relative.x = static_cast<float>(reader.GetFloat("RelativePositionX", Message)) * scale;
        relative.y = static_cast<float>(reader.GetFloat("RelativePositionY", Message)) * scale;
        relative.z = static_cast<float>(reader.GetFloat("RelativePositionZ", Message)) * scale;
        const std::int32_t code = KindSquadron::MountPlane(reader, Message);
        // Any other value keeps the previous turret's plane; mended: the
        // first turret has none to keep.
        if (code >= 0)
            plane = code;
        else if (plane < 0)
            KindSquadron::StopPlane(reader, squadron, reader.StringValue());
        auto turret = std::make_unique<SOB_Turret>(file, this, squadron, i,
                                                   SOB_Turret::SubKindTurret);
        turret->Node().MountOnPatch(*node, relative, alpha, plane, patch);
        turrets[static_cast<std::size_t>(i)] = std::move(turret);
        // The turret's file was read through a reader of its own; this one
        // stays where it was.
        ++turretCount;
    }
    ParseNoiseClass(reader);
}

void SOB_ModuleBlock::ConnectOffset(const ModelNode& reference, std::int32_t sides, Vector& out) const
{
    const Box_3D other = BoxOf(reference);
    const Box_3D own = BoxOf(*node);
    out.Set(0.0f, 0.0f, 0.0f);
    // Flush: this block's near face on the reference block's far face.
    if (sides & 0x2)
        out.x = other.max.x - own.min.x;
    else if (sides & 0x1)
        out.x = -(own.max.x - other.min.x);
    if (sides & 0x4)
        out.y = other.max.y - own.min.y;
    else if (sides & 0x8)
        out.y = -(own.max.y - other.min.y);
    if (sides & 0x10)
        out.z = other.max.z - own.min.z;
    else if (sides & 0x20)
        out.z = -(own.max.z - other.min.z);
}

float SOB_ModuleBlock::Now() const
{
    return scenario != nullptr ? scenario->Time() : time;
}

void SOB_ModuleBlock::SetState(std::int32_t code)
{
    blockState.Set(Now(), code);
}

void SOB_ModuleBlock::Birth(Scenario& s)
{
    ScenarioObject::Birth(s);
    torpedoLockers.SetCapacity(s.AttackerLockCapacity());
    otherLockers.SetCapacity(s.AttackerLockCapacity());
    const Shield& hull = defense.Kinetic(0);
    kineticFraction = hull.maximum != 0 ? static_cast<float>(hull.strength) / static_cast<float>(hull.maximum) : 0.0f;
    if (ObjectGrid* grid = s.Grid())
        EnterWorld(*grid);
    for (std::int32_t i = 0; i < turretCount; ++i) {
        SOB_Turret& turret = *turrets[static_cast<std::size_t>(i)];
        turret.parkable = 0;
        turret.Birth(s);
    }
    // The ship moves the block's node, not the grid.
    nodeUpdate = 0;
    lastOrder = nullptr;
    order = nullptr;
    SetState(Waiting);
}

std::int32_t SOB_ModuleBlock::Update(float now)
{
    time = now;
    if (blockState.code != DestructionEnd)
        return 0;
    for (std::int32_t i = 0; i < turretCount; ++i)
        if (turrets[static_cast<std::size_t>(i)]->state == Alive)
            return 0;
    Die();
    return 1;
}

std::int32_t SOB_ModuleBlock::Park(float now)
{
    time = now;
    if (blockState.mode == ModeDestruction)
        return 0;
    lastOrder = nullptr;
    for (std::int32_t i = 0; i < turretCount; ++i)
        if (turrets[static_cast<std::size_t>(i)]->state == Alive)
            turrets[static_cast<std::size_t>(i)]->Reset();
    SetState(Waiting);
    return 1;
}

std::int32_t SOB_ModuleBlock::Wake(float now)
{
    time = now;
    SetState(Waiting);
    return 1;
}

void SOB_ModuleBlock::Die()
{
    ScenarioObject::Die();
}

void SOB_ModuleBlock::TakeOrder()
{
    if (order == nullptr) {
        SetState(Waiting);
        return;
    }
    if (order == lastOrder)
        return;
    lastOrder = order;
    SetState(StartCode(order->type));
    for (std::int32_t i = 0; i < turretCount; ++i) {
        SOB_Turret& turret = *turrets[static_cast<std::size_t>(i)];
        turret.order = order;
        turret.lastOrder = nullptr;
    }
}

void SOB_ModuleBlock::ReportHits()
{
    const Shield& hull = defense.Kinetic(0);
    if (hull.change < 0) {
        if (squadron != nullptr)
            squadron->MemberHit(*this);
        const float f =
            hull.maximum != 0 ? static_cast<float>(hull.strength) / static_cast<float>(hull.maximum) : 0.0f;
        const bool crossed = WreckSequence::CrossesBurstLevel(kineticFraction, f);
        Cockpit* cockpit = scenario->GetCockpit();
        SOB_ExplosionServer* explosions = scenario->GetExplosionServer();
        if (crossed && explosions != nullptr && cockpit != nullptr && cockpit->CameraNode() != nullptr)
            explosions->SpawnImpact(*node, *cockpit->CameraNode(), 6, 11);
        kineticFraction = f;
    }
    if (ship != nullptr && ship->Mode() == SOB_CargoShip::ModeDisabled)
        SetState(DisabledStart);
}

void SOB_ModuleBlock::Operate()
{
    time = Now();
    // 1. and 2.
    if (blockState.mode < ModeDestruction) {
        TakeOrder();
        ReportHits();
    }
    // 3. The state step: each order's start state leads to its running one.
    switch (blockState.code) {
    case WaitStart:
        SetState(Waiting);
        break;
    case GoToStart:
    case ArriveStart:
    case PatrolStart:
    case AttackStart:
    case DisabledStart:
        SetState(blockState.code + 1);
        break;
    default:
        if (blockState.mode == ModeDestruction) {
            DestructionStep();
            Sink();
        }
        break;
    }
    // 4. The live turrets.
    for (std::int32_t i = 0; i < turretCount; ++i) {
        SOB_Turret& turret = *turrets[static_cast<std::size_t>(i)];
        if (turret.state != Alive)
            continue;
        turret.Operate();
        turret.Node().UpdateTransform(0);
    }
}

void SOB_ModuleBlock::DestroyTurrets(std::int32_t from, std::int32_t to)
{
    for (std::int32_t i = from; i < to; ++i) {
        SOB_Turret& turret = *turrets[static_cast<std::size_t>(i)];
        if (turret.state == Alive)
            turret.SetState(SOB_Turret::DestroyedStart);
    }
}

void SOB_ModuleBlock::DestructionStep()
{
    // 1536 only leads on to 1537, in the same frame (so that the sinking
    // starts from the block's own place).
    if (blockState.code == DestructionLead)
        SetState(DestructionStart);
    const std::int32_t code = blockState.code;
    if (code == DestructionEnd)
        return;
    // Every step after 1537 waits for its delay.
    if (code != DestructionStart && !(InState() > stepDelay))
        return;
    if (code == DestructionStart) {
        // Sinking at 10 to 40 units a second, pitch and roll rates each
        // within plus or minus 4 degrees per second.
        sinkFactor = -10.0f - 30.0f * R();
        node->angularVelocity[1] = -0.06981317f + 0.13962634f * R();
        node->angularVelocity[2] = -0.06981317f + 0.13962634f * R();
        sinkingStart = node->position;
        stepDelay = WreckSequence::Step(*this, 0);
        SetState(code + 1);
        DestroyTurrets(0, turretCount / 2);
        // Only the slower sinkers groan.
        if (sinkFactor > -30.0f && voice_ != nullptr)
            voice_->Start(scenario, 18, 1, -1, -1, 4);
        return;
    }
    if (code == Sunk) {
        // The block stops sinking where it is.
        sinkFactor = 0.0f;
        SetState(DestructionEnd);
        return;
    }
    // 1538-1542: the shared steps 1 to 5.
    const std::int32_t k = code - DestructionStart;
    stepDelay = WreckSequence::Step(*this, k);
    if (k == 4)
        DestroyTurrets(turretCount / 2, turretCount);
    if (k == WreckSequence::Steps - 1) {
        // One more piece: 0 and 3 give variant 53, 1 and 4 variant 52, 2
        // variant 54; then the last blast on the block's face toward the
        // viewer.
        static constexpr std::int32_t Pieces[5] = {53, 52, 54, 53, 52};
        KindSquadron::ThrowDebris(*this, Pieces[Rand() % 5], 0.0f, Angle::kPi / 2.0f);
        WreckSequence::FaceBlast(*this);
    }
    SetState(code + 1);
}

void SOB_ModuleBlock::Sink()
{
    const float dt = scenario->TimeStep();
    node->IntegrateRotation(1 | ModelNode::kAxisY | ModelNode::kAxisZ, dt);
    Vector at = node->position;
    at.x = sinkingStart.x + (-1.6f + 3.2f * R());
    at.y = sinkingStart.y + (-1.6f + 3.2f * R());
    node->SetPosition(ModelNode::kAxisX | ModelNode::kAxisY, at);
    // The sink factor holds the sinking speed (world units a second).
    node->velocity.z = sinkFactor;
    node->Integrate(ModelNode::kAxisZ, dt);
}
