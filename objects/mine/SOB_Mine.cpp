#include "objects/mine/SOB_Mine.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "objects/mine/SquadronMine.h"

#include <cmath>

namespace {

float DistanceSquared(const Vector& a, const Vector& b)
{
    const Vector d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

SOB_Mine::SOB_Mine(SquadronMine& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : spin(1, 0.5f), mineSquadron(&owner)
{
    SetKind(KindMine, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
}

SOB_Mine::~SOB_Mine() = default;

bool SOB_Mine::Hunts() const
{
    return subKind == SquadronMine::HuntingSubKind;
}

void SOB_Mine::ParseDescription(DescriptionReader& reader)
{
    // 1. The collection's model, flat shaded; the node owns a copy of it.
    reader.SelectSection("CLUSTER");
    node->SetModel(RequiredModel(ModelName(reader, "Name", "SOB_Mine::ParseDescription no base name")).Clone());
    node->shadingMode = 1;
    // 2.
    reader.SelectSection("Size");
    const float scale = static_cast<float>(reader.GetFloat("Scale", "SOB_Mine::ParseDescription no Scale"));
    node->Scale(0, scale, scale, scale);
    // 3.
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    // 4.
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", "SOB_Mine::ParseDescription no radiusscale"));
    // 5. Level x 500.
    ParseNoiseClass(reader);
    // 6.
    reader.SelectSection("Kinematics");
    maxVelocity = static_cast<float>(reader.GetFloat("MaxVelocity", "SOB_Mine::ParseDescription no maxvelocity"));
}

void SOB_Mine::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    const SquadronMine& group = *mineSquadron;
    // 2. Member i at (i x dis + hei) x 32 above the floor under the
    //    squadron's point, standing still.
    const Vector& p = group.position;
    Vector at(p.x, p.y,
              (static_cast<float>(index) * group.step + group.baseHeight) * 32.0f +
                  KindSquadron::GroundUnder(owner, p.x, p.y));
    node->SetMotion(&at, nullptr, 0.0f);
    // 3. Heading uniform in [-pi, pi) (the single-precision pi of the
    //    system's constants), turning at up to 0.5 rad/s.
    node->heading.Set(AsinAcosTables::RandomUnit() * 6.283185482025146f - 3.141592741012573f);
    node->angularVelocity[0] = 0.5f * AsinAcosTables::RandomUnit();
    node->UpdateTransform(0);
    // 4.
    home = node->position;
    friction = Drag;
    currentFactor = Drag;
    // 5.
    mineState.Set(owner.Time(), Starting);
    // 6.
    target = owner.Player();
    // 7.
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

void SOB_Mine::MoveToward(const Vector& point)
{
    ModelNode& n = *node;
    // The pull along the unit vector toward the point; with the friction
    // subtracted in ApplyBuoyancyAndCurrent the speed settles where
    // friction x v = pull, at 1.5 x MaxVelocity.
    Vector d = point - n.position;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f)
        d = d * (1.0f / length);
    n.acceleration = d * (maxVelocity * friction * PullFactor);
    ApplyBuoyancyAndCurrent(ModelNode::kAllAxes);
    // Never closer to the floor than 1.5 bounding radii.
    const float floor = KindSquadron::GroundUnder(*scenario, n.position.x, n.position.y) + Clearance * n.radius;
    if (n.position.z < floor) {
        Vector lifted = n.position;
        lifted.z = floor;
        n.SetPosition(ModelNode::kAxisZ, lifted);
    }
}

std::int32_t SOB_Mine::Update(float)
{
    const float dt = scenario->TimeStep();
    const float now = scenario->Time();
    // 1. The wobble (pitch 0.25 x sin of the spin angle) and the turn.
    spin.Advance(dt);
    node->pitch.Set(0.25f * spin.TrigProduct(0));
    IntegrateRotation(1 | ModelNode::kAxisX);
    // Without a ship nothing is chased; the distances read as far away.
    const Vector* ship = target != nullptr ? &target->Node().position : nullptr;
    const float shipToHome = ship != nullptr ? DistanceSquared(*ship, home) : ChaseOutSquared * 2.0f;
    if (mineState.mode == 0) {
        // 2. The chase.
        if (mineState.code == ChaseBegins)
            mineState.Set(now, Chasing);
        if (Hunts()) {
            if (ship != nullptr)
                MoveToward(*ship);
            if (shipToHome > ChaseOutSquared)
                mineState.Set(now, Starting);
        }
    } else if (mineState.mode == 1) {
        // 3. Home, and back to the chase once the ship comes near it.
        if (mineState.code == Starting)
            mineState.Set(now, Returning);
        if (Hunts()) {
            if (mineState.code == Returning)
                MoveToward(home);
            if (shipToHome < ChaseInSquared)
                mineState.Set(now, ChaseBegins);
        }
    }
    // 4. Every frame in which the hull fell is a hit; at 0 the explosion,
    //    1.5 times its size, and the end.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    if (defense.Kinetic(0).strength <= 0) {
        if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
            explosions->SpawnScaled(node->position, 0.0f, ExplosionScale * node->radius,
                                    Hunts() ? HuntingExplosion : FixedExplosion, NoParty);
        Die();
        return 1;
    }
    return 0;
}
