// A gun tower: a fixed structure on a flattened, darkened cell of the sea
// floor that carries one gun turret (SOB_GunTurret). It watches the sector
// its orders give, sweeps the turret across it in random steps, locks what
// its sensor perceives or what hits it, and lets the turret fight within
// the sector. A spent shock shield disables it (the turret droops), a spent
// kinetic shield destroys it in a fixed sequence of explosions and debris.
//
// States (mode x 256 + step):
//   0       wait order (type 1): the turret to the sector centre, dur s
//   256-260 cardinal patrol (type 7): to the centre, then pauses of 0.5 to
//           2.5 s and random turns held to the sector's half
//   512-517 cardinal attack (type 8): the same sweep while it searches for
//           the order's enemy; 517 the fight of both sector orders
//   768-770 disabled: the turret to the front, 14 degrees down, then held
//   1024-1030 destroyed: the explosion and debris steps, then the end
//   1280    parked: no step, no damage check
//
// Description (the squadron's dtyp file), in this order: Size Scale; CLUSTER
// Base (the tower's model); GunTurret Name, Alpha, PatchNumber,
// RelativePositionX/Y/Z, Plane ("xy", "zx" or "yz"); Defense; Offense;
// Collision RadiusScale; Noise Level. A missing key keeps the previous value
// of its type.
//
// Mended: a Plane outside the three left the plane code undefined, and a
// PatchNumber the tower's model lacks left the turret unmounted; either
// stops the mission before it starts with the kinds' message.
#pragma once

#include "mission/armament/Armament.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"

#include <cstdint>
#include <memory>

class SOB_GunTurret;
class SquadronGunTower;

class SOB_GunTower : public ScenarioObject {
public:
    enum Code : std::int32_t {
        Wait = 0,
        PatrolEntered = 256,
        PatrolTurn = 257,
        PatrolTurning = 258,
        PatrolPause = 259,
        PatrolPausing = 260,
        AttackEntered = 512,
        AttackTurn = 513,
        AttackTurning = 514,
        AttackPause = 515,
        AttackPausing = 516,
        Fighting = 517,
        DisabledEntered = 768,
        Drooping = 769,
        Disabled = 770,
        Destroyed = 1024,
        Dead = 1030,
        Parked = 1280,
    };
    // The disabled pose's elevation: 14 degrees down.
    static constexpr float DroopElevation = -0.24434609711170197f;
    // The ground cell's shading under the tower.
    static constexpr float CellShade = 0.25f;

    // Kind 0x20 of the sub-kind and the squadron's party; the squadron's
    // armament.
    SOB_GunTower(SquadronGunTower& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_GunTower() override;

    void ParseDescription(DescriptionReader& reader) override;
    // On the raw height of its cell, which is flattened and darkened; the
    // first order; into the grid.
    void Birth(Scenario& scenario) override;
    std::int32_t Update(float now) override;
    std::int32_t Park(float now) override;
    std::int32_t Wake(float now) override;
    // The cell's shading back, the lock released, the common death.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &towerState; }
    const OrderSensor* OwnSensor() const override { return &sensor; }
    const Armament* OwnArmament() const override { return &armament; }

    // Releases the lock and starts the next order of nonzero type; after
    // one pass over the eight without one the state stays as it was
    // (mended: the search never ended).
    void NextOrder();
    std::int32_t Code() const { return towerState.code; }
    SOB_GunTurret& Turret() const { return *turret; }

    // --- the members, in the system's order ---------------------------------------
    Armament armament;
    OrderSensor sensor;
    SOB_State towerState;
    TargetLock lock;
    float waitTimeLeft = 0.0f;
    float patrolTurnSide = 0.0f;
    float patrolAzimuth = 0.0f;
    float patrolTimeLeft = 0.0f;
    float patrolPause = 0.0f;
    float attackTurnSide = 0.0f;
    float attackAzimuth = 0.0f;
    float attackTimeLeft = 0.0f;
    float attackPause = 0.0f;
    ScenarioObject* enemyCandidate = nullptr;
    float sectorCentre = 0.0f;
    std::int32_t cardinal = 0;
    float stepDelay = 0.0f;
    std::unique_ptr<SOB_GunTurret> turret;
    SquadronGunTower* towerSquadron;
    std::int32_t orderIndex = 0;
    float scaleFactor = 1.0f;

private:
    // The state change, stamped with the scenario time.
    void SetCode(std::int32_t code);
    float Now() const;
    // The seconds spent in the current state.
    float InState() const { return Now() - towerState.time; }
    void PatrolStep();
    void AttackStep();
    void DisabledStep();
    // Mode 1's common tail: retaliation, the sensor's find, the countdown.
    void PatrolTail();
    // Mode 2's tail by the order's type.
    void AttackTail();
    // The lock takes the attacker that hit the tower this frame when the
    // sensor perceives it as an enemy.
    void Retaliate();
};
