// What the towers on the sea floor (gun towers, torpedo towers) keep and do
// alike: the squadron's armament, the order sensor, the behaviour state and
// the target lock; the ring of eight orders of their squadron, worked
// through from the first one at birth; the countdown of an order's time;
// the lock's retaliation and the sensor's find; the report of a hit and the
// end once the wreck is done; the cell's shading given back at death.
//
// Each kind keeps its own state codes and steps (its watch and attack
// sweeps, its damage checks, its disabled pose) and its own turret.
#pragma once

#include "mission/armament/Armament.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"

#include <cstdint>

class SOB_Order;
class ArmedSquadron;

class TowerObject : public ScenarioObject {
public:
    // The codes an order of type 1, 7 and 8 starts in.
    struct OrderEntries {
        std::int32_t wait;
        std::int32_t patrol;
        std::int32_t attack;
    };

    // The shading its cell takes and the turret's birth, before the first
    // order; on the raw height of the cell holding the squadron's point,
    // which is levelled and darkened; the first order; into the grid.
    void Birth(Scenario& scenario) override;
    // The order before the current one again, then the search for the next.
    std::int32_t Wake(float now) override;
    // The cell's shading back (not its height), the lock released, the
    // common death.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &towerState; }
    const OrderSensor* OwnSensor() const override { return &sensor; }
    const Armament* OwnArmament() const override { return &armament; }

    // Releases the lock and starts the next order of nonzero type (wait,
    // patrol or attack by the kind's entry codes; another type leaves the
    // state as it was); after one pass over the eight without one the state
    // stays as it was (mended: the search never ended).
    void NextOrder();
    std::int32_t Code() const { return towerState.code; }
    // The order at the current index (the first before the tower's birth
    // set one).
    const SOB_Order& CurrentOrder() const;

    // --- the members both kinds keep, in the system's order ---------------------
    Armament armament;
    OrderSensor sensor;
    SOB_State towerState;
    TargetLock lock;
    float waitTimeLeft = 0.0f;
    std::int32_t cardinal = 0;
    ArmedSquadron* towerSquadron;
    std::int32_t orderIndex = -1;

protected:
    // The sensor's relation code for an enemy.
    static constexpr std::int32_t Enemy = 2;

    // Kind of the sub-kind and the squadron's party; the squadron's
    // armament.
    TowerObject(ArmedSquadron& owner, std::int32_t kind, std::int32_t memberIndex, std::int32_t subKindNumber,
                OrderEntries entries, float cellShade);

    // Birth's kind-specific part: the sweep's heading reset and the turret
    // born.
    virtual void BirthTurret(Scenario& scenario) = 0;

    // The state change, stamped with the scenario time.
    void SetCode(std::int32_t code);
    float Now() const;
    // The seconds spent in the current state.
    float InState() const { return Now() - towerState.time; }

    // The description's Defense, Offense and Collision RadiusScale (the
    // error names the kind's reader).
    void ReadShields(DescriptionReader& reader, const char* noRadiusScale);
    // The lock takes the attacker that hit the tower this frame when the
    // sensor perceives it as an enemy.
    void Retaliate();
    // Retaliation, then the sensor's find locked: 1 when the lock took it.
    bool FindsTarget();
    // Retaliation; the lock released when the sensor no longer senses its
    // target: false then.
    bool KeepsTarget();
    // The designated target when the sensor senses it; else, when that is
    // not the locked one, retaliation and the sensor's find. True when
    // something is locked.
    bool LocksDesignated(ScenarioObject* designated);
    // While attacking: when the designated target is not the locked one,
    // retaliation and the sensor's find (or nothing) locked. True when
    // something is locked.
    bool FollowsDesignated(ScenarioObject* designated);
    // The order's time less this frame; the next order once it is spent.
    void CountDown(float& timeLeft);
    // The frame's end: a hit reported to the squadron; at the wreck's end
    // the tower dies (1).
    std::int32_t EndFrame();

private:
    OrderEntries entries_;
    float cellShade_;
};
