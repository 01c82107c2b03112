/*
 * Implements the behaviour that gun and torpedo towers share. Birth stands the tower on its
 * levelled cell, lets the kind birth its turret, then starts the squadron's first order; NextOrder
 * turns each order type into the kind's entry code in towerState. The targeting helpers share one
 * sensor and one lock, most letting Retaliate lock a fresh attacker first. The kind's frame code
 * calls CountDown and EndFrame, and EndFrame ends the tower at the wreck's end code.
 */
#include "objects/frame/TowerObject.h"

#include "base/description/DescriptionReader.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/TowerSite.h"
#include "objects/frame/ArmedSquadron.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

// Both squadron pointers name the same owner: towerSquadron keeps the armed type for orders,
// squadron the base one for hit reports.
TowerObject::TowerObject(ArmedSquadron& owner, std::int32_t kind, std::int32_t memberIndex,
                         std::int32_t subKindNumber, OrderEntries entries, float cellShade)
    : armament(owner.armament), towerSquadron(&owner), entries_(entries), cellShade_(cellShade)
{
    SetKind(kind, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
}

float TowerObject::Now() const
{
    // Until birth sets a scenario, the object's own time, which Wake sets, is used.
    return scenario != nullptr ? scenario->Time() : time;
}

void TowerObject::SetCode(std::int32_t code)
{
    towerState.Set(Now(), code);
}

const SOB_Order& TowerObject::CurrentOrder() const
{
    // Any index outside the eight, such as the -1 before birth, reads order 0.
    const std::int32_t i = orderIndex >= 0 && orderIndex < SOB_Order::Orders ? orderIndex : 0;
    return towerSquadron->orders[static_cast<std::size_t>(i)];
}

void TowerObject::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    // On the raw height value of the cell holding the squadron's point (not
    // interpolated), still; that cell levelled to it and darkened (done
    // here: the turret's birth does not read the floor).
    const Vector& p = towerSquadron->position;
    TowerSite::Stand(*this, p.x, p.y, cellShade_);
    cardinal = 0;
    BirthTurret(owner);
    // -1 lets the squadron's search begin at the first order of the ring.
    orderIndex = -1;
    NextOrder();
    torpedoLockers.SetCapacity(owner.AttackerLockCapacity());
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

void TowerObject::NextOrder()
{
    lock.Lock(nullptr);
    // One pass over the ring at most; without an order of nonzero type the
    // state stays as it was.
    const SOB_Order* order = towerSquadron->NextOrder(orderIndex);
    if (order == nullptr)
        return;
    if (order->type == SOB_Order::Wait)
        SetCode(entries_.wait);
    else if (order->type == SOB_Order::CardinalPatrol)
        SetCode(entries_.patrol);
    else if (order->type == SOB_Order::CardinalAttack)
        SetCode(entries_.attack);
}

void TowerObject::ReadShields(DescriptionReader& reader, const char* noRadiusScale)
{
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", noRadiusScale));
}

void TowerObject::Retaliate()
{
    scenario->Steering().LockSensedTarget(*this, sensor, lock);
}

bool TowerObject::FindsTarget()
{
    Retaliate();
    // True only when Lock reports that it took the found object.
    if (ScenarioObject* found = sensor.FindTarget(lock.target, Enemy))
        return lock.Lock(found) != 0;
    return false;
}

bool TowerObject::KeepsTarget()
{
    Retaliate();
    if (sensor.Senses(lock.target, Enemy) != 0)
        return true;
    lock.Lock(nullptr);
    return false;
}

bool TowerObject::LocksDesignated(ScenarioObject* designated)
{
    // Example: designated A sensed, the lock takes A and the search below is skipped; A not sensed
    // and B locked, a find replaces B, no find leaves B.
    if (sensor.Senses(designated, Enemy) != 0)
        lock.Lock(designated);
    if (designated != lock.target) {
        Retaliate();
        if (ScenarioObject* found = sensor.FindTarget(lock.target, Enemy))
            lock.Lock(found);
    }
    return lock.target != nullptr;
}

bool TowerObject::FollowsDesignated(ScenarioObject* designated)
{
    if (designated != lock.target) {
        Retaliate();
        // Unlike LocksDesignated, a null find is locked too, which releases the lock.
        lock.Lock(sensor.FindTarget(lock.target, Enemy));
    }
    return lock.target != nullptr;
}

void TowerObject::CountDown(float& timeLeft)
{
    // Example: 0.05 s left and a 0.1 s step leave -0.05, so the next order starts; exactly 0 waits
    // one more frame.
    timeLeft -= scenario->TimeStep();
    if (timeLeft < 0.0f)
        NextOrder();
}

std::int32_t TowerObject::EndFrame()
{
    // A negative change in kinetic channel 0 is taken as this frame's hit.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    if (towerState.code == TowerSite::WreckEnd) {
        Die();
        return 1;
    }
    return 0;
}

std::int32_t TowerObject::Wake(float now)
{
    time = now;
    // Stepping back one makes the following search reach the current order again first.
    --orderIndex;
    NextOrder();
    return 1;
}

void TowerObject::Die()
{
    // The world grid's cell of the tower: its shading back; the height
    // stays levelled.
    if (scenario != nullptr && scenario->GetSurface() != nullptr)
        scenario->GetSurface()->Query().RestoreCellNormals(cell);
    lock.Lock(nullptr);
    ScenarioObject::Die();
}
