#include "objects/guntower/SOB_GunTower.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/frame/TowerSite.h"
#include "objects/guntower/SquadronGunTower.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

constexpr std::int32_t NoTarget = 2; // the enemy relation of the sensor

} // namespace

SOB_GunTower::SOB_GunTower(SquadronGunTower& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : armament(owner.armament), towerSquadron(&owner)
{
    SetKind(KindGunTower, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
}

// The lock is not released here: its target may be gone already at the
// end of the mission (the lists go with their objects).
SOB_GunTower::~SOB_GunTower() = default;

void SOB_GunTower::ParseDescription(DescriptionReader& reader)
{
    scaleFactor = TowerSite::ReadBase(reader, *node);
    const float s = scaleFactor;
    turret = SOB_GunTurret::Mount(reader, *this, *node, armament, s);
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", "SOB_GunTower::ParseDescription no radiusscale"));
    ParseNoiseClass(reader);
    lock.SetOwner(this);
}

float SOB_GunTower::Now() const
{
    return scenario != nullptr ? scenario->Time() : time;
}

void SOB_GunTower::SetCode(std::int32_t code)
{
    towerState.Set(Now(), code);
}

void SOB_GunTower::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    // 2.-3. On the raw height value of the cell holding the squadron's
    //    point (not interpolated), still; 5. that cell flattened to it and
    //    darkened (done here: the turret's birth does not read the floor).
    const Vector& p = towerSquadron->position;
    TowerSite::Stand(*this, p.x, p.y, CellShade);
    // 4.
    cardinal = 0;
    sectorCentre = 0.0f;
    turret->Birth(owner);
    // 6.
    orderIndex = -1;
    NextOrder();
    // 7.
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

void SOB_GunTower::NextOrder()
{
    lock.Lock(nullptr);
    // One pass over the ring at most; without an order of nonzero type the
    // state stays as it was.
    const SOB_Order* order = towerSquadron->NextOrder(orderIndex);
    if (order == nullptr)
        return;
    if (order->type == SOB_Order::Wait)
        SetCode(Wait);
    else if (order->type == SOB_Order::CardinalPatrol)
        SetCode(PatrolEntered);
    else if (order->type == SOB_Order::CardinalAttack)
        SetCode(AttackEntered);
}

void SOB_GunTower::Retaliate()
{
    scenario->Steering().LockSensedTarget(*this, sensor, lock);
}

std::int32_t SOB_GunTower::Update(float)
{
    time = Now();
    const float dt = scenario->TimeStep();
    // 1.
    turret->Update(time);
    // 2. The damage checks: a spent shock shield disables, a spent kinetic
    //    shield destroys (both in one frame: destroyed).
    if (towerState.mode <= 3) {
        if (defense.Shock(0).strength <= 0 && towerState.mode != 3)
            SetCode(DisabledEntered);
        if (defense.Kinetic(0).strength <= 0)
            SetCode(Destroyed);
    }
    // 3. The order's end condition.
    if (towerState.mode <= 2) {
        SOB_Order& order = towerSquadron->orders[static_cast<std::size_t>(orderIndex)];
        if (order.condition != nullptr && order.condition->Check(*scenario) == 1)
            NextOrder();
    }
    // 4. The mode's step.
    switch (towerState.mode) {
    case 0:
        if (towerState.code == Wait) {
            waitTimeLeft = towerSquadron->orders[static_cast<std::size_t>(orderIndex)].duration;
            turret->TurnTo(sectorCentre);
            SetCode(Wait + 1);
        }
        waitTimeLeft -= dt;
        if (waitTimeLeft < 0.0f)
            NextOrder();
        break;
    case 1:
        PatrolStep();
        PatrolTail();
        break;
    case 2:
        AttackStep();
        AttackTail();
        break;
    case 3:
        DisabledStep();
        break;
    case 4:
        TowerSite::WreckStep(*this, towerState, stepDelay, Now());
        break;
    default:
        break;
    }
    // 5. A hit is reported to the squadron.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    // 6.
    if (towerState.code == Dead) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_GunTower::PatrolStep()
{
    const SOB_Order& order = towerSquadron->orders[static_cast<std::size_t>(orderIndex)];
    switch (towerState.code) {
    case PatrolEntered:
        cardinal = order.cardinal;
        sectorCentre = SOB_GunTurret::SectorCentre(cardinal);
        patrolAzimuth = sectorCentre;
        patrolTurnSide = 0.0f;
        patrolTimeLeft = order.duration;
        [[fallthrough]];
    case PatrolTurn:
        turret->TurnTo(sectorCentre);
        SetCode(PatrolTurning);
        [[fallthrough]];
    case PatrolTurning:
        if (turret->Code() == SOB_GunTurret::Turned)
            SetCode(PatrolPause);
        break;
    case PatrolPause:
        patrolPause = TowerSite::RandomPause();
        turret->Hold(10000.0f);
        SetCode(PatrolPausing);
        [[fallthrough]];
    case PatrolPausing:
        if (InState() > patrolPause) {
            scenario->Steering().RandomTurn(patrolAzimuth, patrolTurnSide, cardinal);
            turret->TurnTo(patrolAzimuth);
            SetCode(PatrolTurning);
        }
        break;
    default:
        break;
    }
}

void SOB_GunTower::PatrolTail()
{
    if (towerState.mode != 1)
        return;
    Retaliate();
    if (ScenarioObject* found = sensor.FindTarget(lock.target, NoTarget))
        if (lock.Lock(found) != 0)
            SetCode(Fighting);
    patrolTimeLeft -= scenario->TimeStep();
    if (patrolTimeLeft < 0.0f)
        NextOrder();
}

void SOB_GunTower::AttackStep()
{
    const SOB_Order& order = towerSquadron->orders[static_cast<std::size_t>(orderIndex)];
    switch (towerState.code) {
    case AttackEntered:
        cardinal = order.cardinal;
        sectorCentre = SOB_GunTurret::SectorCentre(cardinal);
        attackAzimuth = sectorCentre;
        attackTurnSide = 0.0f;
        attackTimeLeft = order.duration;
        enemyCandidate = KindSquadron::RandomLiveMemberOf(scenario, order.enemy);
        SetCode(AttackTurn);
        [[fallthrough]];
    case AttackTurn:
        turret->TurnTo(sectorCentre);
        SetCode(AttackTurning);
        [[fallthrough]];
    case AttackTurning:
        if (turret->Code() != SOB_GunTurret::Turned)
            break;
        SetCode(AttackPause);
        if (sensor.Senses(enemyCandidate, NoTarget) != 0)
            lock.Lock(enemyCandidate);
        if (enemyCandidate != lock.target) {
            Retaliate();
            if (ScenarioObject* found = sensor.FindTarget(lock.target, NoTarget))
                lock.Lock(found);
        }
        if (lock.target != nullptr)
            SetCode(Fighting);
        break;
    case AttackPause:
        attackPause = TowerSite::RandomPause();
        turret->Hold(10000.0f);
        SetCode(AttackPausing);
        [[fallthrough]];
    case AttackPausing:
        if (InState() > attackPause) {
            scenario->Steering().RandomTurn(attackAzimuth, attackTurnSide, cardinal);
            turret->TurnTo(attackAzimuth);
            SetCode(AttackTurning);
        }
        break;
    case Fighting:
        if (turret->Mode() != 5)
            turret->AttackSector(cardinal, &lock);
        break;
    default:
        break;
    }
}

void SOB_GunTower::AttackTail()
{
    if (towerState.mode != 2)
        return;
    const SOB_Order& order = towerSquadron->orders[static_cast<std::size_t>(orderIndex)];
    if (order.type == SOB_Order::CardinalPatrol) {
        // A patrol that found a target: back to the sweep once it is lost.
        Retaliate();
        if (sensor.Senses(lock.target, NoTarget) == 0) {
            lock.Lock(nullptr);
            SetCode(PatrolTurn);
        }
        patrolTimeLeft -= scenario->TimeStep();
        if (patrolTimeLeft < 0.0f)
            NextOrder();
        return;
    }
    if (order.type != SOB_Order::CardinalAttack)
        return;
    if (towerState.code == Fighting) {
        if (sensor.Senses(enemyCandidate, NoTarget) != 0)
            lock.Lock(enemyCandidate);
        else
            lock.Lock(nullptr);
        if (enemyCandidate != lock.target) {
            Retaliate();
            if (ScenarioObject* found = sensor.FindTarget(lock.target, NoTarget))
                lock.Lock(found);
            else
                lock.Lock(nullptr);
        }
        if (lock.target == nullptr)
            SetCode(AttackTurn);
    }
    attackTimeLeft -= scenario->TimeStep();
    if (attackTimeLeft < 0.0f)
        NextOrder();
}

void SOB_GunTower::DisabledStep()
{
    switch (towerState.code) {
    case DisabledEntered:
        if (squadron != nullptr)
            squadron->MemberDisabled(*this);
        lock.Lock(nullptr);
        turret->PointTo(0.0f, DroopElevation);
        SetCode(Drooping);
        [[fallthrough]];
    case Drooping:
        if (turret->Code() == SOB_GunTurret::Pointed) {
            turret->Hold(1000000.0f);
            SetCode(Disabled);
        }
        break;
    default:
        break;
    }
}

std::int32_t SOB_GunTower::Park(float now)
{
    time = now;
    if (towerState.mode <= 2) {
        lock.Lock(nullptr);
        turret->TurnTo(sectorCentre);
        SetCode(Parked);
        return 1;
    }
    return 0;
}

std::int32_t SOB_GunTower::Wake(float now)
{
    time = now;
    --orderIndex;
    NextOrder();
    return 1;
}

void SOB_GunTower::Die()
{
    if (scenario != nullptr && scenario->GetSurface() != nullptr)
        scenario->GetSurface()->Query().RestoreCellNormals(cell);
    lock.Lock(nullptr);
    ScenarioObject::Die();
}
