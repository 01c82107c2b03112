// One pipe segment laid on the sea floor. Its sub-kind (from the squadron's
// card) picks the model key of "vfx\sobjects\tube.des" and the heading:
//
//   card  sub-kind  model   heading  edit at birth
//   0     103       Tube_B  +pi/2    cell set to the reference height
//   2     105       Tube_B  0        "
//   4     104       Tube_B  -pi/2    "
//   6     106       Tube_B  -pi      "
//   10    109       Tube_X  0        cell flattened where above it
//   11    107       Tube_C  +pi/2    "
//   12    108       Tube_C  0        "
//
// At birth it levels its cell to the squadron's reference height, stands
// at that height plus the file's offsets (in world axes, not turned by the
// heading) and stays there for the mission. No orders, no shields read;
// state 0 born, 1 standing, 258 removed from outside.
#pragma once

#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>

class SquadronTube;

class SOB_Tube : public ScenarioObject {
public:
    SOB_Tube(SquadronTube& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_Tube() override;

    void ParseDescription(DescriptionReader& reader) override;
    void Birth(Scenario& scenario) override;
    std::int32_t Update(float now) override;
    const SOB_State* BehaviourState() const override { return &tubeState; }

    // The model key and the heading of a sub-kind.
    static const char* ModelKey(std::int32_t subKindNumber);
    static float Heading(std::int32_t subKindNumber);
    // Sub-kinds 103-106 set their cell; 107-109 flatten it only where it
    // lies above the reference.
    static bool SetsCell(std::int32_t subKindNumber) { return subKindNumber <= 106; }

    SOB_State tubeState;
    float sizeScale = 0.0f;
    SquadronTube* tubeSquadron;
};
