#include "objects/guntower/SOB_GunTower.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/math/Random.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/guntower/SquadronGunTower.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

#include <cctype>
#include <cmath>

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
    reader.SelectSection("Size");
    scaleFactor = static_cast<float>(reader.GetFloat("Scale", "SOB_GunTower::ParseDescription no scale"));
    const float s = scaleFactor;
    reader.SelectSection("CLUSTER");
    const TextString base = reader.GetString("Base", "SOB_GunTower::ParseDescription no base");
    node->SetModel(RequiredModel(base).Clone());
    node->Scale(0, s, s, s);
    node->shadingMode = 1;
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
    // 2. On the raw height sample of the cell holding the squadron's point
    //    (not interpolated), x the surface's height scale.
    const Vector& p = towerSquadron->position;
    Surface* surface = owner.GetSurface();
    std::uint8_t sample = 0;
    SOB_TerrainReference cellHere(0, 0);
    float z = 0.0f;
    if (surface != nullptr && surface->Maps() != nullptr) {
        const Vector& inverse = surface->InverseScale();
        cellHere = SOB_TerrainReference(static_cast<std::int32_t>(std::floor(p.x * inverse.x)),
                                        static_cast<std::int32_t>(std::floor(p.y * inverse.y)));
        sample = SurfaceMaps::At(surface->Maps()->Height(), cellHere.refx, cellHere.refy);
        z = static_cast<float>(sample) * surface->Scale().z;
    }
    Vector at(p.x, p.y, z);
    const Vector zero(0.0f, 0.0f, 0.0f);
    // 3.
    node->SetMotion(&at, &zero, 0.0f);
    node->SetOrientation(&zero, &zero, 0.0f);
    node->UpdateTransform(0);
    // 4.
    cardinal = 0;
    sectorCentre = 0.0f;
    turret->Birth(owner);
    // 5. The ground under it flat at that sample and darkened (the gouraud
    //    normals; the radar's shade map stays).
    if (surface != nullptr && surface->Maps() != nullptr) {
        surface->Query().SetCellHeight(cellHere, sample);
        surface->Query().ScaleCellNormals(cellHere, CellShade);
    }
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
    // One pass over the ring at most (mended: the search never ended when
    // every order was empty; the state then stays).
    for (std::int32_t n = 0; n < SOB_Order::Orders; ++n) {
        orderIndex = (orderIndex + 1) % SOB_Order::Orders;
        if (orderIndex < 0)
            orderIndex += SOB_Order::Orders;
        const SOB_Order& order = towerSquadron->orders[static_cast<std::size_t>(orderIndex)];
        if (order.type == SOB_Order::Empty)
            continue;
        if (order.type == SOB_Order::Wait)
            SetCode(Wait);
        else if (order.type == SOB_Order::CardinalPatrol)
            SetCode(PatrolEntered);
        else if (order.type == SOB_Order::CardinalAttack)
            SetCode(AttackEntered);
        return;
    }
}

float SOB_GunTower::RandomPause()
{
    return static_cast<float>(Rand()) / 32768.0f * 2.0f + 0.5f;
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
        DestroyedStep();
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
        patrolPause = RandomPause();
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
        attackPause = RandomPause();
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

void SOB_GunTower::Explode(std::int32_t variant, float factor)
{
    if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
        explosions->SpawnScattered(*node, variant, factor);
}

void SOB_GunTower::Wreckage(std::int32_t variant, float pitchMin, float pitchMax)
{
    SOB_DebrisServer* debris = scenario->GetDebrisServer();
    if (debris == nullptr)
        return;
    debris->SpawnWreckage(node->position, DebrisSpread::Wreck(node->radius, pitchMin, pitchMax), variant, party);
}

void SOB_GunTower::DestroyedStep()
{
    // Spread A throws the pieces up at 36 to 72 degrees, spread B low, at 0
    // to 36.
    constexpr float A0 = 0.6283185f, A1 = 1.2566371f;
    switch (towerState.code) {
    case 1024:
        Explode(10, 0.6f);
        Explode(13, 0.6f);
        Explode(13, 0.6f);
        stepDelay = 0.4f;
        SetCode(1025);
        break;
    case 1025:
        if (InState() > stepDelay) {
            Explode(14, 0.5f);
            stepDelay = 0.5f;
            SetCode(1026);
        }
        break;
    case 1026:
        if (InState() > stepDelay) {
            Explode(11, 0.4f);
            Explode(14, 0.4f);
            Explode(14, 0.7f);
            for (const std::int32_t v : {40, 40, 39, 41, 41})
                Wreckage(v, A0, A1);
            stepDelay = 0.4f;
            SetCode(1027);
        }
        break;
    case 1027:
        if (InState() > stepDelay) {
            Explode(15, 0.3f);
            stepDelay = 0.3f;
            SetCode(1028);
        }
        break;
    case 1028:
        if (InState() > stepDelay) {
            Explode(15, 0.6f);
            Explode(12, 0.6f);
            stepDelay = 0.4f;
            SetCode(1029);
        }
        break;
    case 1029:
        if (InState() > stepDelay) {
            Explode(12, 0.1f);
            Explode(12, 0.4f);
            for (const std::int32_t v : {40, 40, 40, 39, 41, 41})
                Wreckage(v, 0.0f, A0);
            SetCode(Dead);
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
