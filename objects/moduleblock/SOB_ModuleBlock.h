// One block of a cargo ship: a hull section with its own model, shields and
// collision (kind bit 0x100000, sub-kind 172, the ship's party) that carries
// up to eight self-directed turrets (SOB_Turret). The cargo ship builds its
// blocks from its own description, places them at its birth, drags them
// with itself every frame, hands them its running order and calls Operate;
// the block passes the order on to its turrets and runs them. Its hits are
// reported to the squadron and reach the ship's hull (the ship refills the
// block's shields below 20 %); impact bursts show when its strength falls
// below 40 % and 20 %. When the ship destroys itself the block sinks and
// explodes in a fixed sequence that also destroys its turrets.
//
// State code = mode x 256 + step:
//   0, 1         wait order (1 also: no order)
//   256, 257     go to             512, 513   go to with arrival
//   768, 769     patrol            1024, 1025 attack
//   1280, 1281   the ship is disabled (put back to 1280 every frame)
//   1536-1544    destruction (the ship starts it at 1537; 1544 stays in
//                place until the turrets have finished)
// The order states carry no behaviour: they record the running order.
//
// Description ("vfx\sobjects\" + the ship's block Name + ".des"), in this
// order: Display ShadingMode ("f": flat, any other gouraud, without regard
// to case); CLUSTER Base; Size Scale; Defense; Offense; Collision
// RadiusScale; Turret0 .. Turret7 (Name, Alpha, PatchNumber,
// RelativePositionX/Y/Z, Plane), read as long as the next section exists;
// Noise Level. A missing key keeps the previous value of its type.
//
// Mended: a Plane outside "xy", "zx" and "yz" keeps the previous turret's
// plane, but the first turret has none to keep; there it stops the mission
// before it starts with the kinds' message ("SCENARIO ERROR: Movable<n>: no
// member for Plane <value>").
#pragma once

#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <array>
#include <cstdint>
#include <memory>

class ModelNode;
class SOB_CargoShip;
class SOB_Order;
class SOB_Turret;
class SoundVoice;
class TextString;

class SOB_ModuleBlock : public ScenarioObject {
public:
    static constexpr std::uint32_t KindBlock = KindModuleBlock;
    static constexpr std::int32_t SubKindBlock = 172;
    static constexpr std::int32_t MaxTurrets = 8;

    enum Code : std::int32_t {
        WaitStart = 0,
        Waiting = 1,
        GoToStart = 256,
        GoingTo = 257,
        ArriveStart = 512,
        Arriving = 513,
        PatrolStart = 768,
        Patrolling = 769,
        AttackStart = 1024,
        Attacking = 1025,
        DisabledStart = 1280,
        Disabled = 1281,
        DestructionLead = 1536,
        DestructionStart = 1537,
        Sunk = 1543,
        DestructionEnd = 1544,
    };
    static constexpr std::int32_t ModeDisabled = 5;
    static constexpr std::int32_t ModeDestruction = 6;

    // Kind 0x100000 with the sub-kind and the squadron's party; the
    // squadron, index and ship stored; the description read from the file
    // (a file that cannot be opened ends the program with the file layer's
    // open error naming it); the voice. `ship` and `squadron` may be null in
    // tests.
    SOB_ModuleBlock(const TextString& fileName, SOB_CargoShip* ship, Squadron* squadron, std::int32_t blockIndex,
                    std::int32_t subKindNumber);
    // Every turret goes (a finished turret is no longer in the grid; each
    // is freed exactly once, mended from deleting only the live ones), then
    // the voice.
    ~SOB_ModuleBlock() override;

    // 1 (after Die) in 1544 once no turret lives; else 0.
    std::int32_t Update(float now) override;
    // Modes 0-5: last order none, the live turrets reset, state 1; 1.
    // Mode 6: 0.
    std::int32_t Park(float now) override;
    // State 1; 1.
    std::int32_t Wake(float now) override;
    void ParseDescription(DescriptionReader& reader) override;
    // The base's birth, the locker lists, the kinetic fraction, into the
    // grid; every turret born (not parkable); no order; state 1.
    void Birth(Scenario& scenario) override;
    // The common death: a loss counted in the ship's squadron.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &blockState; }

    // The offset that puts this block flush against the sides (flags) of
    // the reference block, from both models' boxes: 2 +x, else 1 -x; 4 +y,
    // else 8 -y; 0x10 +z, else 0x20 -z; (0, 0, 0) on the axes without a
    // flag. A node without a model counts as an empty box at its origin.
    void ConnectOffset(const ModelNode& reference, std::int32_t sides, Vector& out) const;
    // The behaviour step of one frame, after the ship moved the block.
    void Operate();
    void SetOrder(const SOB_Order* runningOrder) { order = runningOrder; }
    // State 1 (the ship's park).
    void Reset() { SetState(Waiting); }
    void SetState(std::int32_t code);
    std::int32_t Code() const { return blockState.code; }
    std::int32_t TurretCount() const { return turretCount; }
    SOB_Turret* Turret(std::int32_t i) const;

    // --- the members, in the system's order ---------------------------------
    SOB_State blockState;
    Squadron* shipSquadron = nullptr;
    SOB_CargoShip* ship = nullptr;
    Vector sinkingStart{0.0f, 0.0f, 0.0f};
    float stepDelay = 0.0f;
    float kineticFraction = 0.0f;
    const SOB_Order* order = nullptr;
    const SOB_Order* lastOrder = nullptr;
    std::array<std::unique_ptr<SOB_Turret>, MaxTurrets> turrets;
    std::int32_t turretCount = 0;
    float scale = 1.0f;

private:
    float Now() const;
    float InState() const { return Now() - blockState.time; }
    // Step 1 of Operate: the start state of a new order, handed to the
    // turrets.
    void TakeOrder();
    // Step 2: the hit report and the impact bursts.
    void ReportHits();
    void DestructionStep();
    // Every frame of mode 6: the tumble, the shake about the sinking start
    // and the sinking.
    void Sink();
    // The destroyed state for the live turrets of [from, to).
    void DestroyTurrets(std::int32_t from, std::int32_t to);

    std::unique_ptr<SoundVoice> voice_;
};
