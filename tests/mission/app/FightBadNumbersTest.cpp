// Every number of every description file the whole mission reads, made far
// too large for its field (tests/runner/BadNumbers.h): fight runs
// demo-full a few seconds on each file so broken, under the sanitizers, and
// ends in order (with the message of what it could not use, or at the
// mission's end) or runs on. Undefined behaviour anywhere stops the test
// program with the sanitizer's report after the name of the file.
#include "tests/runner/BadNumbers.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DemoFullFixtures.h"
#include "tools/fixturegen/FightFixtures.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using runner::DescriptionNumbers;
using runner::ReplaceNumbers;

// Each run gets three seconds of machine time: the intro ends at 0.5 s,
// then the keys turn the ship, fire the gun and a torpedo.
runner::ProgramRun DemoFullRun()
{
    fixturegen::FightInOptions options;
    options.dramaturgy = fixturegen::kDemoFullScenario;
    runner::ProgramRun run =
        runner::FightRun(options, "1:n 1.2:lalt+n 1.5:s 1.6:s 2:right/0.5 2.2:space/0.6 2.4:tab");
    run.timeLimit = 3.0;
    run.traceLine = nullptr;
    return run;
}

// An end before the time is up: the program's own exit, with a message when
// the mission could not be built (0) or at the mission's end (1-4).
void ExpectAnOrderlyEnd(const runner::RunResult& result, const std::string& what)
{
    EXPECT_FALSE(result.stopped) << what << ": " << result.failure;
    EXPECT_GE(result.exitCode, 0) << what;
    EXPECT_LE(result.exitCode, 4) << what;
    if (result.exitCode == 0) {
        EXPECT_FALSE(result.console.empty()) << what << ": no message";
    }
}

// A scenario entry of a type beyond every number is passed over, one of a
// difficulty beyond every number is left out, and a current of no speed
// class marks no cell: their other keys are read only with these as they
// are.
const std::vector<std::string> HidingKeys = {"typ", "diff", "spd"};

// Numbers that name something the mission needs and end it with the
// message that it is not there: a scenario entry's member type, number of
// members, card, size and building type, the patch of a tank's or a tower's
// skin, the point a cargo ship's parts join at, the hand-over's cockpit and
// an animation's count of stages (beyond any file's, it is refused by name).
const std::vector<std::string> EndingKeys = {"dtyp", "num", "card", "siz", "buityp", "PatchNumber",
                                             "ConnectReference", "cockpit", "NumOfStages"};

bool UnderObjects(const std::string& name)
{
    return name.rfind("vfx\\sobjects\\", 0) == 0;
}

bool UnderScenarios(const std::string& name)
{
    return name.rfind("vfx\\scenario\\", 0) == 0;
}

TEST(DescriptionNumbers, NumbersStandingAloneInValuesAreFound)
{
    struct Case {
        const char* text;
        const char* broken;
    } cases[] = {
        {"[Front]\nVFX_Width = 640\r\nVFX_Height=320\n", "[Front]\nVFX_Width = 9\r\nVFX_Height=9\n"},
        {"[Kinematics]\nMaxOrientationRetardation = -160.0\n", "[Kinematics]\nMaxOrientationRetardation = -9\n"},
        {"Position = 100, 200,30\n", "Position = 9, 9,9\n"},
        {"GFX_Color = cpit000\nModel = anscout1.mod\nMask = 0x10\n",
         "GFX_Color = cpit000\nModel = anscout1.mod\nMask = 0x10\n"},
        {"; Width = 640\n[Movable2049]\nText = 1 a 2b\nName = vfx\\module\\1.0\n",
         "; Width = 640\n[Movable2049]\nText = 9 a 2b\nName = vfx\\module\\1.0\n"},
        {"{\nKeep 3 freighters alive\n}\nX=5", "{\nKeep 3 freighters alive\n}\nX=9"},
        {"Version = 1.\n", "Version = 1.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceNumbers(c.text, DescriptionNumbers(c.text), "9"), c.broken) << c.text;
}

// The set's object descriptions, the scenario and the others, each dealt to
// shards that run side by side.
struct Shard {
    const char* group;
    bool (*filter)(const std::string& name);
    int shard;
    int shards;
};

// The shard as the test's name shows it.
void PrintTo(const Shard& s, std::ostream* out)
{
    *out << s.group << s.shard;
}

bool Others(const std::string& name)
{
    return !UnderObjects(name) && !UnderScenarios(name);
}

std::vector<Shard> Shards()
{
    std::vector<Shard> all;
    const struct {
        const char* group;
        bool (*filter)(const std::string& name);
        int shards;
    } groups[] = {{"Objects", UnderObjects, 3}, {"Scenario", UnderScenarios, 2}, {"Others", Others, 1}};
    for (const auto& g : groups)
        for (int k = 0; k < g.shards; ++k)
            all.push_back({g.group, g.filter, k, g.shards});
    return all;
}

class FightBadNumbersTest : public testsupport::MachineTest, public ::testing::WithParamInterface<Shard> {};

TEST_P(FightBadNumbersTest, EveryNumberOfTheFilesRead)
{
    const Shard& s = GetParam();
    const runner::BreakPlan plan{HidingKeys, EndingKeys, s.shard, s.shards};
    EXPECT_GE(runner::BreakEveryNumber(DemoFullRun(), s.filter, ExpectAnOrderlyEnd, plan), 1);
}

INSTANTIATE_TEST_SUITE_P(Shards, FightBadNumbersTest, ::testing::ValuesIn(Shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                             return std::string(info.param.group) + std::to_string(info.param.shard);
                         });

} // namespace
