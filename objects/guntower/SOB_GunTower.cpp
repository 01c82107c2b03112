/*
 * Runs a gun tower one frame at a time: the turret steps first, then the damage checks, the
 * order's end condition and the step of the mode held in towerState. Each order mode opens with an
 * entry code that falls through into its first turret command, and later codes poll the turret's
 * Code() before moving on. The tail methods run after the steps and own the target search and the
 * countdowns.
 */
#include "objects/guntower/SOB_GunTower.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/frame/TowerSite.h"
#include "objects/guntower/SquadronGunTower.h"

SOB_GunTower::SOB_GunTower(SquadronGunTower& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : TowerObject(owner, KindGunTower, memberIndex, subKindNumber, {Wait, PatrolEntered, AttackEntered}, CellShade)
{
}

// The lock is not released here: its target may be gone already at the
// end of the mission (the lists go with their objects).
SOB_GunTower::~SOB_GunTower() = default;

void SOB_GunTower::ParseDescription(DescriptionReader& reader)
{
    // The scale is read first because the turret mount is scaled by it; the lock's owner is set
    // only once the turret exists.
    scaleFactor = TowerSite::ReadBase(reader, *node);
    const float s = scaleFactor;
    turret = SOB_GunTurret::Mount(reader, *this, *node, armament, s);
    ReadShields(reader, "SOB_GunTower::ParseDescription no radiusscale");
    ParseNoiseClass(reader);
    lock.SetOwner(this);
}

void SOB_GunTower::BirthTurret(Scenario& owner)
{
    // The sector centre starts at azimuth 0 until an order sets it.
    sectorCentre = 0.0f;
    turret->Birth(owner);
}

std::int32_t SOB_GunTower::Update(float)
{
    // The argument is ignored; the scenario time drives every timer.
    time = Now();
    // 1.
    turret->Update(time);
    // 2. The damage checks: a spent shock shield disables, a spent kinetic
    //    shield destroys (both in one frame: destroyed).
    if (towerState.mode <= 3) {
        // The mode 3 test keeps a disabled tower from re-entering DisabledEntered each frame,
        // while the kinetic check still runs there.
        if (defense.Shock(0).strength <= 0 && towerState.mode != 3)
            SetCode(DisabledEntered);
        if (defense.Kinetic(0).strength <= 0)
            SetCode(Destroyed);
    }
    // 3. The order's end condition.
    if (towerState.mode <= 2) {
        // Only modes 0 to 2 follow the order's condition, and only a Check result of exactly 1
        // ends the order; a null condition never does.
        const SOB_Order& order = CurrentOrder();
        if (order.condition != nullptr && order.condition->Check(*scenario) == 1)
            NextOrder();
    }
    // 4. The mode's step.
    switch (towerState.mode) {
    case 0:
        // Setting code Wait + 1 runs this set-up once; waitTimeLeft then counts down from the
        // order's duration.
        if (towerState.code == Wait) {
            waitTimeLeft = CurrentOrder().duration;
            turret->TurnTo(sectorCentre);
            SetCode(Wait + 1);
        }
        CountDown(waitTimeLeft);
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
    // 5. A hit is reported to the squadron; 6. the end.
    return EndFrame();
}

void SOB_GunTower::PatrolStep()
{
    const SOB_Order& order = CurrentOrder();
    switch (towerState.code) {
    // No SetCode here: the entry falls straight into PatrolTurn, so the first turn to the sector
    // centre is issued in the same frame.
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
        // InState counts from SetCode(PatrolPausing), so the pause drawn above runs from when
        // pausing began.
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
    // Fighting is code 517, in mode 2, so a patrol that finds a target moves to mode 2 while its
    // order stays a patrol; AttackTail then keeps counting patrolTimeLeft.
    if (FindsTarget())
        SetCode(Fighting);
    CountDown(patrolTimeLeft);
}

void SOB_GunTower::AttackStep()
{
    const SOB_Order& order = CurrentOrder();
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
        // If the designated enemy locks, this second SetCode overrides the pause set just above.
        if (LocksDesignated(enemyCandidate))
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
        // Mode 5 is the turret's sector attack, so the command is issued only when the turret is
        // not already in it.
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
    const SOB_Order& order = CurrentOrder();
    if (order.type == SOB_Order::CardinalPatrol) {
        // A patrol that found a target: back to the sweep once it is lost.
        if (!KeepsTarget())
            SetCode(PatrolTurn);
        CountDown(patrolTimeLeft);
        return;
    }
    if (order.type != SOB_Order::CardinalAttack)
        return;
    if (towerState.code == Fighting) {
        // The lock follows the candidate only while the sensor senses it as an enemy; Fighting
        // itself ends only when FollowsDesignated fails.
        if (sensor.Senses(enemyCandidate, Enemy) != 0)
            lock.Lock(enemyCandidate);
        else
            lock.Lock(nullptr);
        if (!FollowsDesignated(enemyCandidate))
            SetCode(AttackTurn);
    }
    // The attack order's time runs in every code of mode 2, fighting included.
    CountDown(attackTimeLeft);
}

void SOB_GunTower::DisabledStep()
{
    switch (towerState.code) {
    case DisabledEntered:
        // The squadron hears of the disablement once, at entry.
        if (squadron != nullptr)
            squadron->MemberDisabled(*this);
        lock.Lock(nullptr);
        turret->PointTo(0.0f, DroopElevation);
        SetCode(Drooping);
        [[fallthrough]];
    case Drooping:
        // The long hold keeps the drooped pose.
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
    // Only modes 0 to 2 park and return 1; Parked is mode 5, where Update's switch has no step and
    // the damage checks are skipped.
    if (towerState.mode <= 2) {
        lock.Lock(nullptr);
        turret->TurnTo(sectorCentre);
        SetCode(Parked);
        return 1;
    }
    return 0;
}
