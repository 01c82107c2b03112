// A building standing on the sea floor: it flattens and darkens its map
// cell at birth, follows its squadron's wait and explode orders, and once
// its hull is gone (or an explode order fires) runs a shaking, tumbling
// sequence of explosions and dies, giving the cell its lighting back (the
// cell stays flat).
//
// States: 0, 1 wait; 256..263 destruction (263 ends in Die); 512 explode
// order begun, 513 waiting out its time, 514 waiting for an infiltration,
// 515 waiting out its time after one; 768 parked. The hull is tested only
// in modes 0 and 2: a building in its destruction or parked takes no
// further damage check (its hits are still reported).
//
// Mended: a parked building woken with an order that sets no state stayed
// parked for good (neither damage check nor any action runs in 768), so it
// could never be destroyed; it now goes back to the state it was parked
// in. And the next-order search, which looped for ever when every order
// was empty, makes one pass and leaves the state as it is.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>
#include <memory>

class SquadronBuilding;
class SOB_Order;

class SOB_Building : public ScenarioObject {
public:
    static constexpr std::int32_t Waiting = 0;
    static constexpr std::int32_t CountingDown = 1;
    static constexpr std::int32_t Destruction = 256;
    static constexpr std::int32_t DestructionEnd = 263;
    static constexpr std::int32_t Explode = 512;
    static constexpr std::int32_t ExplodeTimed = 513;
    static constexpr std::int32_t ExplodeAwaitInfiltration = 514;
    static constexpr std::int32_t ExplodeAfterInfiltration = 515;
    static constexpr std::int32_t Parked = 768;
    // The darkening of the building's cell.
    static constexpr float CellShade = 0.35f;

    SOB_Building(SquadronBuilding& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_Building() override;

    void ParseDescription(DescriptionReader& reader) override;
    void Birth(Scenario& scenario) override;
    std::int32_t Update(float now) override;
    std::int32_t Park(float now) override;
    std::int32_t Wake(float now) override;
    void Die() override;
    const SOB_State* BehaviourState() const override { return &buildingState; }

    // The running order (null before birth or when every order is empty).
    const SOB_Order* Order() const;
    // The index moves on to the next order whose type is not 0 (one pass of
    // the eight at most); a wait order sets state 0, an explode order 512,
    // any other leaves the state.
    void NextOrder();

    SOB_State buildingState;
    float waitTimer = 0.0f;
    SquadronBuilding* buildingSquadron;
    std::int32_t orderIndex = -1;
    Vector shakeCentre{0.0f, 0.0f, 0.0f};
    float stepDelay = 0.0f;
    float kineticFraction = 0.0f;
    // The state the building was parked in (the mend above).
    std::int32_t parkedFrom = 0;

private:
    void DestructionStep();
    void ReportHits();
    std::unique_ptr<SoundVoice> ownVoice;
};
