// A torpedo tower: a fixed installation on a levelled, darkened cell of the
// sea floor that carries one torpedo turret (SOB_TorpedoTurret). It works
// through its eight orders as a ring: wait, watch (sweep the turret about a
// cardinal direction in random steps and attack any enemy its sensor finds)
// or hunt (the same, preferring a random member of a named enemy squadron).
// While it attacks, the turret aims within the 180-degree sector about the
// cardinal direction and launches from the tower's stock of torpedoes (at
// most the entry's ntor, however many launch points the turret has). A
// spent shock shield disables it (the turret idles for good), a spent
// kinetic shield destroys it in the towers' sequence of explosions and
// debris.
//
// States (mode x 256 + step):
//   0, 1      wait (order type 1): the turret to the cardinal heading, dur s
//   256-260   watch (type 7): to the heading, then pauses of 0.5 to 2.5 s
//             and random turns held to the sector's half
//   512, 513  disabled: the turret idle
//   768-772   hunt (type 8): as watch, looking for the order's enemy
//   773       attack (of both orders): the turret attacks in the sector
//   1024-1030 destroyed: the explosion and debris steps, then the end
//   1280      parked: no step, no damage check
//
// A destroyed tower no longer commands its turret: a turret that was
// attacking goes on aiming and launching until the tower is removed.
//
// Description (the squadron's dtyp file), in this order: Size Scale;
// CLUSTER Base; TorpedoTurret Name, Alpha, PatchNumber,
// RelativePositionX/Y/Z, Plane ("xy", "zx" or "yz"); Defense; Offense;
// Collision RadiusScale; ViewFrustrum ViewDirection ("u", "d" or "ud");
// Noise Level. A missing key keeps the previous value of its type.
//
// Mended: a Plane outside the three selected no plane, and a PatchNumber
// the tower's model lacks left the turret unmounted; either stops the
// mission before it starts with the kinds' message. The order's end
// condition restarted the order even in the frame in which the tower was
// disabled or destroyed (so that a condition that held for good made the
// tower indestructible); here it is checked only while the damage checks
// left the tower in wait, watch or hunt. A ring of eight empty orders made
// the order search endless; it ends after one pass with the state unchanged.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "mission/armament/Armament.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"

#include <cstdint>
#include <memory>

class ModelNode;
class SOB_Order;
class SOB_TorpedoTurret;
class SoundVoice;
class SquadronTorpedoTower;

class SOB_TorpedoTower : public ScenarioObject {
public:
    enum Code : std::int32_t {
        WaitEntered = 0,
        Waiting = 1,
        WatchEntered = 256,
        WatchTurn = 257,
        WatchTurning = 258,
        WatchPause = 259,
        WatchPausing = 260,
        DisabledEntered = 512,
        Disabled = 513,
        HuntEntered = 768,
        HuntTurn = 769,
        HuntTurning = 770,
        HuntPause = 771,
        HuntPausing = 772,
        Attacking = 773,
        Destroyed = 1024,
        Dead = 1030,
        Parked = 1280,
    };
    // The ground cell's shading under the tower.
    static constexpr float CellShade = 0.35f;
    // The sample of StartSound.
    static constexpr std::int32_t Sample = 21;

    // Kind 0x4000 of the sub-kind and the squadron's party; the squadron's
    // armament; the tower's voice.
    SOB_TorpedoTower(SquadronTorpedoTower& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    // The turret's node leaves the tower's first, then the turret goes.
    ~SOB_TorpedoTower() override;

    void ParseDescription(DescriptionReader& reader) override;
    // On the raw height value of its cell, which is levelled and darkened;
    // the turret's birth; the first order; into the grid.
    void Birth(Scenario& scenario) override;
    std::int32_t Update(float now) override;
    std::int32_t Park(float now) override;
    std::int32_t Wake(float now) override;
    // The cell's shading back (not its height), the lock released, the
    // common death.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &towerState; }
    const OrderSensor* OwnSensor() const override { return &sensor; }
    const Armament* OwnArmament() const override { return &armament; }

    // Releases the lock and starts the next order of nonzero type: wait 0,
    // watch 256, hunt 768, another type leaves the state as it was; after
    // one pass over the eight without one the state stays as it was.
    void NextOrder();
    // 1 when the node lies in the tower's view direction: always for "ud",
    // above the tower for "u", below it for "d".
    std::int32_t IsInViewDirection(const ModelNode& other) const;
    // Sample 21 on the tower's voice; the voice stopped.
    void StartSound();
    void StopSound();

    std::int32_t Code() const { return towerState.code; }
    SOB_TorpedoTurret& Turret() const { return *turret; }
    const SOB_Order& CurrentOrder() const;

    // --- the members, in the system's order ---------------------------------------
    Armament armament;
    OrderSensor sensor;
    SOB_State towerState;
    TargetLock lock;
    float waitTimeLeft = 0.0f;
    float watchTurnState = 0.0f;
    float watchAim = 0.0f;
    float watchTimeLeft = 0.0f;
    float watchPause = 0.0f;
    float huntTurnState = 0.0f;
    float huntAim = 0.0f;
    float huntTimeLeft = 0.0f;
    float huntPause = 0.0f;
    ScenarioObject* designatedTarget = nullptr;
    float cardinalHeading = 0.0f;
    std::int32_t cardinal = 0;
    std::int32_t viewDirection = 0;
    float wreckDelay = 0.0f;
    std::unique_ptr<SOB_TorpedoTurret> turret;
    SquadronTorpedoTower* towerSquadron;
    std::int32_t orderIndex = -1;

private:
    void SetCode(std::int32_t code);
    float Now() const;
    // The seconds spent in the current state.
    float InState() const { return Now() - towerState.time; }
    void WaitMode();
    void WatchMode();
    void DisabledMode();
    void HuntMode();
    // The damage checks of the modes that take them, and the order's end.
    void CheckDamage();
    // Mode 1's tail: retaliation, the sensor's find, the countdown.
    void WatchTail();
    // Mode 3's tail by the order's type.
    void HuntTail();
    // The lock takes the attacker that hit the tower this frame when the
    // sensor perceives it as an enemy.
    void Retaliate();
    // Cardinal code and heading from the order's car.
    void TakeCardinal(const SOB_Order& order);

    std::unique_ptr<SoundVoice> ownVoice_;
};
