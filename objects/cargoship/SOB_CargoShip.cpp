#include "objects/cargoship/SOB_CargoShip.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "base/strings/TextString.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/cargoship/SquadronCargoShip.h"
#include "objects/moduleblock/SOB_ModuleBlock.h"

#include <string>

namespace {

constexpr const char* Message = "SOB_CargoShip::ParseDescription missing key";

float R()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

// The start heading of a card code: k = 0..7 gives -k x 45 degrees
// (0, -pi/4, -pi/2, -3 pi/4, pi, 3 pi/4, pi/2, pi/4); anything else 0.
float CardHeading(std::int32_t card)
{
    static constexpr float Headings[8] = {0.0f,       -0.7853982f, -1.5707964f, -2.3561945f,
                                          3.1415927f, 2.3561945f,  1.5707964f,  0.7853982f};
    return card >= 0 && card < 8 ? Headings[card] : 0.0f;
}

// The state an order starts, by its type: wait 0, go to 256, patrol 257,
// attack 258, go to with arrival 512, explode 1280; any other type the
// wait's 0.
std::int32_t StartCode(std::int32_t type)
{
    static constexpr std::int32_t Codes[SOB_Order::Explode + 1] = {0, 0, 256, 257, 258, 0, 0, 0, 0, 512, 0, 1280};
    return type >= 0 && type <= SOB_Order::Explode ? Codes[type] : 0;
}

} // namespace

SOB_CargoShip::SOB_CargoShip(SquadronCargoShip& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : shipSquadron(&owner)
{
    SetKind(KindShip, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
    voice_ = std::make_unique<SoundVoice>(this);
    voice = voice_.get();
}

SOB_CargoShip::~SOB_CargoShip()
{
    // Each block exactly once, whatever its life state (a finished block is
    // no longer in the grid, which destroys nothing).
    for (auto& block : blocks)
        block.reset();
    voice = nullptr;
    voice_.reset();
}

SOB_ModuleBlock* SOB_CargoShip::Block(std::int32_t i) const
{
    return i >= 0 && i < blockCount ? blocks[static_cast<std::size_t>(i)].get() : nullptr;
}

void SOB_CargoShip::ParseDescription(DescriptionReader& reader)
{
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(limits, reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", Message));
    // The blocks: "CargoBlock0", "CargoBlock1", ... up to the first missing
    // section, at most 32. Block 0 is the origin of the chain; each later
    // block sits flush against the sides of an earlier one, so the offsets
    // add up along the chain to block 0.
    blockCount = 0;
    for (std::int32_t i = 0; i < MaxBlocks; ++i) {
        const std::string section = "CargoBlock" + std::to_string(i);
        if (reader.SelectSection(section.c_str()) == 0)
            break;
        const TextString file = KindSquadron::MemberFileName(reader, "Name", Message);
        auto block = std::make_unique<SOB_ModuleBlock>(file, this, squadron, i,
                                                       SOB_ModuleBlock::SubKindBlock);
        const auto k = static_cast<std::size_t>(i);
        connectReferences[k] = reader.GetInt("ConnectReference", Message);
        connectSides[k] = reader.GetInt("ConnectSide", Message);
        blocks[k] = std::move(block);
        ++blockCount;
        if (i == 0) {
            blockOffsets[k].Set(0.0f, 0.0f, 0.0f);
            continue;
        }
        // Mended: a reference that names no earlier block was used as an
        // index unchecked.
        const std::int32_t reference = connectReferences[k];
        if (reference < 0 || reference >= i) {
            TextString value;
            value.FromInt(reference, 10);
            KindSquadron::StopEntry(squadron, "ConnectReference", value);
        }
        const auto r = static_cast<std::size_t>(reference);
        Vector offset;
        blocks[k]->ConnectOffset(blocks[r]->Node(), connectSides[k], offset);
        blockOffsets[k] = offset + blockOffsets[r];
    }
    ParseNoiseClass(reader);
}

float SOB_CargoShip::Now() const
{
    return scenario != nullptr ? scenario->Time() : time;
}

void SOB_CargoShip::SetState(std::int32_t code)
{
    shipState.Set(Now(), code);
}

const SOB_Order* SOB_CargoShip::RunningOrder() const
{
    if (orderIndex < 0 || orderIndex >= SOB_Order::Orders)
        return nullptr;
    return &shipSquadron->orders[static_cast<std::size_t>(orderIndex)];
}

float SOB_CargoShip::WaitDuration(const SOB_Order& order)
{
    // The order's first stored value, which the wait reads as its duration
    // (kept as the ship reads it: for these types it holds another key).
    switch (order.type) {
    case SOB_Order::Escort:
    case SOB_Order::Ambush:
    case SOB_Order::GoToInfiltrate:
        return order.velocity;
    case SOB_Order::CardinalPatrol:
    case SOB_Order::CardinalAttack:
        return order.sensorRange;
    default:
        return order.duration;
    }
}

void SOB_CargoShip::Birth(Scenario& s)
{
    ScenarioObject::Birth(s);
    // The keel: the deepest model bottom of the blocks, so that the ship's
    // height is counted from the lowest hull.
    float lowest = 0.0f;
    bool any = false;
    for (std::int32_t i = 0; i < blockCount; ++i) {
        const Object_3D* model = blocks[static_cast<std::size_t>(i)]->Node().GetModel();
        if (model == nullptr)
            continue;
        if (!any || model->Box().min.z < lowest)
            lowest = model->Box().min.z;
        any = true;
    }
    keelDepth = -lowest;
    const Vector& point = shipSquadron->position;
    Vector at(point.x, point.y, 0.0f);
    at.z = KindSquadron::GroundUnder(s, at.x, at.y) + shipSquadron->startHeight + keelDepth;
    const Vector zero(0.0f, 0.0f, 0.0f);
    node->SetMotion(&at, &zero, 0.0f);
    const Vector angles(CardHeading(shipSquadron->card), 0.0f, 0.0f);
    node->SetOrientation(&angles, &zero, 0.0f);
    node->UpdateTransform(1);
    if (ObjectGrid* grid = s.Grid())
        EnterWorld(*grid);
    // The blocks: block 0 at the ship's origin, each later one at its
    // offset turned by the ship's heading, all at the ship's height (the
    // offsets' z is not used), all with the ship's heading.
    for (std::int32_t i = 0; i < blockCount; ++i) {
        SOB_ModuleBlock& block = *blocks[static_cast<std::size_t>(i)];
        Vector place = blockOffsets[static_cast<std::size_t>(i)];
        place.RotateZ(node->heading);
        place = place + node->position;
        place.z = node->position.z;
        block.Node().SetMotion(&place, &zero, 0.0f);
        block.Node().SetOrientation(&angles, &zero, 0.0f);
        block.Node().UpdateTransform(0);
        block.parkable = 0;
        block.Birth(s);
    }
    orderIndex = -1;
    NextOrder();
    voice_->Start(&s, VoiceSample, 0, -1, -1, 3);
    torpedoLockers.SetCapacity(s.AttackerLockCapacity());
    otherLockers.SetCapacity(s.AttackerLockCapacity());
}

void SOB_CargoShip::NextOrder()
{
    // One pass over the ring at most (mended: the search never ended when
    // every order was empty; the state then stays as it was).
    for (std::int32_t n = 0; n < SOB_Order::Orders; ++n) {
        orderIndex = (orderIndex + 1) % SOB_Order::Orders;
        if (orderIndex < 0)
            orderIndex += SOB_Order::Orders;
        const SOB_Order& order = shipSquadron->orders[static_cast<std::size_t>(orderIndex)];
        if (order.type == SOB_Order::Empty)
            continue;
        for (std::int32_t i = 0; i < blockCount; ++i)
            blocks[static_cast<std::size_t>(i)]->SetOrder(&order);
        SetState(StartCode(order.type));
        return;
    }
}

void SOB_CargoShip::SetUpTarget()
{
    const SOB_Order& order = *RunningOrder();
    target = KindSquadron::OrderCellCentre(*scenario, order);
    cruiseHeight = order.height * 32.0f + keelDepth;
    target.z += cruiseHeight;
    speedFactor = order.velocity * 0.01f;
}

void SOB_CargoShip::Move()
{
    SteeringHelper& steering = scenario->Steering();
    SteerToPoint(ModelNode::kAxisX | ModelNode::kAxisY, limits, target);
    ControlSpeed(limits, steering.ArrivalSpeed(*this, target, limits.maxVelocity * speedFactor));
    ApplyForces(limits);
}

void SOB_CargoShip::Stop()
{
    ControlSpeed(limits, 0.0f);
    ApplyForces(limits);
}

bool SOB_CargoShip::Arrived() const
{
    return scenario->Steering().IsArrivedHorizontal(*this, target, limits.maxVelocity) != 0;
}

std::int32_t SOB_CargoShip::Update(float)
{
    time = Now();
    const float dt = scenario->TimeStep();
    const SOB_Order* order = RunningOrder();
    const float duration = order != nullptr ? order->duration : 0.0f;
    // Where the ship stands before its step: the blocks follow the way it
    // goes in this frame.
    const Vector before = node->position;
    const std::int32_t startMode = shipState.mode;
    switch (shipState.code) {
    case WaitStart:
        waitTimer = order != nullptr ? WaitDuration(*order) : 0.0f;
        SetState(Waiting);
        Stop();
        break;
    case Waiting:
        Stop();
        break;
    case GoToStart:
        SetUpTarget();
        SetState(GoingTo);
        break;
    case PatrolStart:
    case AttackStart:
        SetUpTarget();
        holdTimer = duration;
        SetState(Approaching);
        break;
    case GoingTo:
        if (Arrived())
            NextOrder();
        else
            Move();
        break;
    case Approaching:
        if (Arrived())
            SetState(Holding);
        Move();
        holdTimer -= dt;
        if (holdTimer < 0.0f)
            NextOrder();
        break;
    case Holding:
        Stop();
        holdTimer -= dt;
        if (holdTimer < 0.0f)
            NextOrder();
        break;
    case ArriveStart:
        SetUpTarget();
        SetState(Arriving);
        [[fallthrough]];
    case Arriving:
        if (Arrived()) {
            squadron->MemberArrived(*this);
            NextOrder();
        } else {
            Move();
        }
        break;
    case DisabledStart:
        squadron->MemberDisabled(*this);
        for (std::int32_t i = 0; i < blockCount; ++i)
            blocks[static_cast<std::size_t>(i)]->SetState(SOB_ModuleBlock::DisabledStart);
        SetState(Disabled);
        break;
    case DestructionStart:
        stepDelay = 0.0f;
        nextBlock = 0;
        SetState(Destroying);
        sinkFactor = 0.0f;
        Stop();
        break;
    case Destroying:
        if (InState() > stepDelay) {
            // Mended: a ship without blocks indexed block 0 anyway.
            if (nextBlock < blockCount)
                blocks[static_cast<std::size_t>(nextBlock++)]->SetState(SOB_ModuleBlock::DestructionStart);
            if (nextBlock >= blockCount) {
                SetState(LastBlocks);
            } else {
                // The next block 0.5 to 1.5 s later.
                stepDelay = 0.5f + R();
                SetState(Destroying);
            }
        }
        sinkFactor = 0.0f;
        Stop();
        break;
    case LastBlocks: {
        bool anyAlive = false;
        for (std::int32_t i = 0; i < blockCount; ++i)
            anyAlive = anyAlive || blocks[static_cast<std::size_t>(i)]->state == Alive;
        if (!anyAlive)
            SetState(DestructionEnd);
        sinkFactor = 0.0f;
        Stop();
        break;
    }
    case ExplodeStart:
        SetState(order != nullptr && order->explodeCondition == 1 ? ExplodeAwaitInfiltration : ExplodeCountdown);
        if (shipState.code != ExplodeCountdown)
            break;
        [[fallthrough]];
    case ExplodeCountdown: {
        // Condition 0: only while nobody of the squadron has infiltrated;
        // condition 2: unconditionally after the duration.
        const std::int32_t condition = order != nullptr ? order->explodeCondition : 0;
        if (InState() > duration &&
            ((condition == 0 && squadron->infiltratedCount == 0) || condition == 2))
            SetState(DestructionStart);
        break;
    }
    case ExplodeAwaitInfiltration:
        if (squadron->infiltratedCount > 0)
            SetState(ExplodeAfterInfiltration);
        break;
    case ExplodeAfterInfiltration:
        if (InState() > duration)
            SetState(DestructionStart);
        break;
    default:
        break;
    }
    // The wait's countdown runs in both wait states (of the frame's start:
    // a wait entered in this frame starts counting in the next).
    if (startMode == 0) {
        waitTimer -= dt;
        if (waitTimer < 0.0f)
            NextOrder();
    }
    // 1. The blocks follow the ship's way of the frame and run. Mended: the
    //    node's displacement is that of its last integration, which a ship
    //    that applies no forces (disabled, awaiting its explosion, ending)
    //    keeps, so that its blocks drifted on without it; here they move by
    //    what the ship moved in this frame, nothing when it stood.
    node->UpdateTransform(1);
    const Vector way = node->position - before;
    for (std::int32_t i = 0; i < blockCount; ++i) {
        SOB_ModuleBlock& block = *blocks[static_cast<std::size_t>(i)];
        block.Node().Translate(ModelNode::kAllAxes, way);
        block.Node().UpdateTransform(0);
        block.Operate();
    }
    const std::int32_t mode = shipState.mode;
    // 2. The running order's end condition.
    if ((mode <= 2 || mode == 5) && RunningOrder() != nullptr) {
        SOB_BirthCondition* condition = RunningOrder()->condition.get();
        if (condition != nullptr && condition->Check(*scenario) == 1)
            NextOrder();
    }
    // 3.-6. Not while the ship destroys itself (nor parked), so that a
    //    running self-destruction is not restarted.
    if (mode <= 3 || mode == 5) {
        bool blockHit = false;
        AbsorbBlockDamage(blockHit);
        ReportDamage(blockHit);
    }
    // 7.
    if (shipState.code == DestructionEnd) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_CargoShip::AbsorbBlockDamage(bool& blockHit)
{
    float nearest = contactDistance;
    Shield& hull = defense.Kinetic(0);
    Shield& shock = defense.Shock(0);
    for (std::int32_t i = 0; i < blockCount; ++i) {
        SOB_ModuleBlock& block = *blocks[static_cast<std::size_t>(i)];
        if (block.state != Alive)
            continue;
        Shield& blockHull = block.defense.Kinetic(0);
        Shield& blockShock = block.defense.Shock(0);
        if (blockHull.change != 0) {
            blockHit = true;
            // The nearest contact of the frame becomes the ship's own.
            if (block.contactDistance < nearest) {
                nearest = block.contactDistance;
                contactDistance = block.contactDistance;
                contactPoint = block.contactPoint;
                contactPartner = block.contactPartner;
            }
            hull.strength = SaturatingAdd(hull.strength, blockHull.change);
            shock.strength = SaturatingAdd(shock.strength, blockShock.change);
        }
        // Refilled below 20 %: the blocks themselves never fall. (A shield
        // of maximum 0 has no ratio and is left alone.)
        auto low = [](const Shield& shield) {
            return shield.maximum > 0 &&
                   static_cast<float>(shield.strength) / static_cast<float>(shield.maximum) < 0.2f;
        };
        if (low(blockHull))
            block.defense.RestoreKinetic();
        if (low(blockShock))
            block.defense.RestoreShock();
    }
}

void SOB_CargoShip::ReportDamage(bool blockHit)
{
    // 4. A hit by the player's party on a ship that is not its enemy: the
    //    scenario's record of hits on friends.
    if (blockHit && contactPartner != nullptr && contactPartner->party == PlayerParty &&
        scenario->Attitude(party, PlayerParty) == 0) {
        Scenario::FriendlyFireReport& report = scenario->FriendlyFire();
        if (defense.Kinetic(0).strength <= 0) {
            report.kill = 1;
            report.killTarget = this;
        } else {
            report.hit = 1;
            report.hitTarget = this;
        }
    }
    // 5.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    // 6. Both spent in one frame: destroyed, not disabled.
    if (defense.Shock(0).strength <= 0 && shipState.mode != ModeDisabled)
        SetState(DisabledStart);
    if (defense.Kinetic(0).strength <= 0)
        SetState(DestructionStart);
}

std::int32_t SOB_CargoShip::Park(float now)
{
    time = now;
    if (shipState.mode > 2)
        return 0;
    SetState(Parked);
    for (std::int32_t i = 0; i < blockCount; ++i)
        if (blocks[static_cast<std::size_t>(i)]->state == Alive)
            blocks[static_cast<std::size_t>(i)]->Reset();
    return 1;
}

std::int32_t SOB_CargoShip::Wake(float now)
{
    time = now;
    --orderIndex;
    NextOrder();
    return 1;
}

void SOB_CargoShip::Die()
{
    ScenarioObject::Die();
}
