// A cargo ship: a convoy of up to 32 module blocks (SOB_ModuleBlock) set
// flush against one another, which carry the turrets. The ship itself has
// no model (kind bit 0x200000, sub-kind 174-194 by ship type, the
// squadron's party): what is seen, hit and shot at are its blocks. It
// follows its squadron's eight orders (wait, go to, patrol and attack as go
// then hold, go to with arrival, explode), drags its blocks along by its
// own displacement, hands them its running order and takes over the damage
// they receive: every frame their hull and shock changes land on its own
// first shields while their shields are refilled below 20 %. Its shock
// shield spent disables it (it stops; its blocks show the disabled state
// and its turrets keep working); its hull spent destroys it block by block,
// 0.5 to 1.5 s apart, and when no block lives the ship dies.
//
// State code = mode x 256 + step:
//   0, 1                 wait (also the types without a course: 5-8, 10)
//   256, 259             go to: on once within MaxVelocity of the target
//   257, 258, 260, 261   patrol and attack: go, then hold for dur
//   512, 513             go to with arrival (the squadron's report)
//   768, 769             disabled
//   1024-1027            self-destruction (1027: the end)
//   1280-1283            explode order (dur, con)
//   1536                 parked
//
// Description (the squadron's dtyp file), in this order: Defense (the
// hull), Offense, Kinematics (limits; MaxVelocity is the cruising speed
// and the arrival radius), Collision RadiusScale, CargoBlock0 ..
// CargoBlock31 (Name, ConnectReference, ConnectSide) as long as the next
// section exists, Noise Level.
//
// Mended: a ConnectReference that names no earlier block stops the mission
// before it starts with the kinds' message ("SCENARIO ERROR: Movable<n>: no
// member for ConnectReference <value>"); NextOrder searches the ring once
// and leaves the state as it was when every order is empty (the search
// never ended); a self-destruction without blocks ends at once; the blocks
// follow the way the ship went in the frame, not the displacement of its
// last integration, which a ship that stands without forces (disabled,
// awaiting its explosion) kept, so that its blocks drifted away from it.
#pragma once

#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <array>
#include <cstdint>
#include <memory>

class SOB_ModuleBlock;
class SOB_Order;
class SoundVoice;
class SquadronCargoShip;

class SOB_CargoShip : public ScenarioObject {
public:
    static constexpr std::uint32_t KindShip = KindCargoShip;
    static constexpr std::int32_t MaxBlocks = 32;
    static constexpr std::int32_t ModeDisabled = 3;
    static constexpr std::int32_t ModeDestruction = 4;

    enum Code : std::int32_t {
        WaitStart = 0,
        Waiting = 1,
        GoToStart = 256,
        PatrolStart = 257,
        AttackStart = 258,
        GoingTo = 259,
        Approaching = 260,
        Holding = 261,
        ArriveStart = 512,
        Arriving = 513,
        DisabledStart = 768,
        Disabled = 769,
        DestructionStart = 1024,
        Destroying = 1025,
        LastBlocks = 1026,
        DestructionEnd = 1027,
        ExplodeStart = 1280,
        ExplodeCountdown = 1281,
        ExplodeAwaitInfiltration = 1282,
        ExplodeAfterInfiltration = 1283,
        Parked = 1536,
    };
    // The ship's start sample (on its voice) and the blocks' sub-kind.
    static constexpr std::int32_t VoiceSample = 35;

    // Kind 0x200000 with the sub-kind and the squadron's party; the squadron
    // stored; the voice. The description comes through ParseDescription.
    SOB_CargoShip(SquadronCargoShip& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    // Every block goes, each exactly once (mended from deleting only the
    // live ones), then the voice.
    ~SOB_CargoShip() override;

    std::int32_t Update(float now) override;
    // Modes 0-2: 1536 and the live blocks reset; 1. Otherwise 0.
    std::int32_t Park(float now) override;
    // The current order restarts from its beginning; 1.
    std::int32_t Wake(float now) override;
    // The hull and limits, then the blocks: each built from its file and
    // set flush against its reference block.
    void ParseDescription(DescriptionReader& reader) override;
    // At the squadron's point above the ground by the start height and the
    // keel depth, heading by card; the blocks placed and born; the first
    // order; the voice.
    void Birth(Scenario& scenario) override;
    void Die() override;
    const SOB_State* BehaviourState() const override { return &shipState; }

    // The next order of nonzero type after the running one (one pass over
    // the eight at most; with none, nothing changes): every block's order,
    // the state of its type.
    void NextOrder();
    // Steps 3 of the frame: the damage its live blocks took lands on the
    // ship's first shields; a block below 20 % is refilled.
    void AbsorbBlockDamage(bool& blockHit);

    std::int32_t Mode() const { return shipState.mode; }
    std::int32_t Code() const { return shipState.code; }
    void SetState(std::int32_t code);
    std::int32_t BlockCount() const { return blockCount; }
    SOB_ModuleBlock* Block(std::int32_t i) const;
    // The running order, null before the first one.
    const SOB_Order* RunningOrder() const;
    // The seconds a wait of the order lasts: its wait duration; the types
    // that read no dur first (escort, ambush and infiltration: vel; the
    // cardinal orders: senr) give the value they hold first.
    static float WaitDuration(const SOB_Order& order);

    // --- the members, in the system's order ---------------------------------
    SOB_State shipState;
    Kinematics limits;
    std::array<Vector, MaxBlocks> blockOffsets{};
    std::array<std::unique_ptr<SOB_ModuleBlock>, MaxBlocks> blocks;
    std::array<std::int32_t, MaxBlocks> connectReferences{};
    std::array<std::int32_t, MaxBlocks> connectSides{};
    std::int32_t blockCount = 0;
    float waitTimer = 0.0f;
    Vector target{0.0f, 0.0f, 0.0f};
    float cruiseHeight = 0.0f;
    float holdTimer = 0.0f;
    float speedFactor = 0.0f;
    float keelDepth = 0.0f;
    SquadronCargoShip* shipSquadron;
    std::int32_t orderIndex = -1;
    float stepDelay = 0.0f;
    std::int32_t nextBlock = 0;

private:
    float Now() const;
    float InState() const { return Now() - shipState.time; }
    // The target of a go-to state from the running order.
    void SetUpTarget();
    void Move();
    void Stop();
    bool Arrived() const;
    // Steps 4-6 of the frame.
    void ReportDamage(bool blockHit);

    std::unique_ptr<SoundVoice> voice_;
};
