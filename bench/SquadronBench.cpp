// The scenario frame with a full script: 256 squadrons, each waiting for its
// birth condition over another squadron and folding its sixteen win words
// into the goal slots, and 64 radio messages waiting for theirs. The grid is
// empty, so the frame is the script's work. Target on one core: under 50 us
// per frame.
#include <benchmark/benchmark.h>

#include "bench/DemoFloor.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/RadioMessage.h"
#include "mission/squadrons/Squadron.h"

#include <memory>

namespace {

// A squadron of two members not yet built, born by its condition.
class ScriptSquadron : public Squadron {
public:
    using Squadron::Squadron;
    std::int32_t CheckBirth() override { return BirthWhenDue(); }
};

// Condition kinds over squadron sections that never fire while nothing is
// destroyed, hit or identified: all destroyed, a hit, an identification,
// and "and" with a goal slot failed.
void Waiting(SOB_BirthCondition& c, std::int32_t i)
{
    static constexpr std::int32_t kinds[4] = {1, 2, 3, 38};
    c.kind1 = kinds[i % 4];
    c.dep1 = i % 3 == 0 ? 2 : 1;
    c.ref1 = c.dep1 == 1 ? Squadron::FirstSection + (i * 7) % 256 : i % 10;
    c.op = i % 2;
    c.kind2 = c.op == 0 ? 0 : 7 + 2 * (i % 16);
    c.ref2 = -1;
    c.delay = 5;
}

struct Script {
    Script() : scenario(nullptr)
    {
        scenario.UseSurface(bench::DemoFloor());
        scenario.SetTimeStep(30.0f);
        scenario.SetTime(1.0f);
        for (std::int32_t i = 0; i < Scenario::MaxSquadrons; ++i) {
            auto squadron = std::make_unique<ScriptSquadron>(&scenario);
            squadron->AllocateMembers(2);
            squadron->party = i % 10;
            Waiting(squadron->birthCondition, i);
            for (std::int32_t k = 0; k < Squadron::WinWords; ++k)
                squadron->winConditions[static_cast<std::size_t>(k)] = (i + k) % 11;
            scenario.AddSquadron(std::move(squadron));
        }
        for (std::int32_t i = 0; i < Scenario::MaxRadioMessages; ++i) {
            auto message = std::make_unique<RadioMessage>(&scenario);
            Waiting(message->Condition(), i + 3);
            scenario.AddRadioMessage(std::move(message));
        }
    }
    Scenario scenario;
};

void BM_ScenarioUpdateScript(benchmark::State& state)
{
    Script script;
    for (auto _ : state)
        script.scenario.Update();
    std::int32_t born = 0;
    for (std::int32_t i = 0; i < script.scenario.SquadronCount(); ++i)
        born += script.scenario.SquadronAt(i)->born;
    state.counters["squadrons"] = static_cast<double>(script.scenario.SquadronCount());
    state.counters["born"] = static_cast<double>(born);
    state.counters["messages"] = static_cast<double>(script.scenario.RadioMessageCount());
}
BENCHMARK(BM_ScenarioUpdateScript)->Unit(benchmark::kMicrosecond);

} // namespace
