// fight's side of the golden hand-over files that desktop's tests write
// (tests/data/handover/): each starts the demo mission (its scenario, mission
// description and area map under the names the file gives), and what fight
// read from it is the file's content.
#include "mission/scenario/Scenario.h"
#include "mission/shared/HandOverKeys.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads under GAME_SOURCE_DIR, or under "." when the variable is unset. For example,
// GAME_SOURCE_DIR=/src and story-m01.des give /src/tests/data/handover/story-m01.des.
std::vector<std::uint8_t> GoldenBytes(const std::string& name)
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    return testsupport::ScratchDirectory::ReadBytes(std::string(source ? source : ".") + "/tests/data/handover/" +
                                                    name);
}

class HandOverGoldenTest : public testsupport::MachineTest {};

TEST_F(HandOverGoldenTest, FightStartsFromEveryHandOverThatDesktopWrites)
{
    // One golden file, with what fight should read from it and the names it gives to the scenario,
    // mission and map.
    struct Case {
        const char* file;
        const char* dramaturgy;
        const char* mission;
        const char* map;
        std::int32_t language;
        std::vector<std::string> stations; // name and NameCode, in pairs
        // Only the first name is compared; each case lists exactly one.
        std::vector<std::string> missions;
    };
    // The road files name the stations in the other order, and the training file has none.
    const Case cases[] = {
        {"story-m01.des", "scen01", "m01", "map1", 0, {"Triton", "st02", "Nereus", "st01"}, {"m01"}},
        {"story-m01-lang1.des", "scen01", "m01", "map1", 1, {"Triton", "st02", "Nereus", "st01"}, {"m01"}},
        {"story-m01-no-magazine.des", "scen01", "m01", "map1", 0, {"Triton", "st02", "Nereus", "st01"}, {"m01"}},
        {"story-road.des", "scen01", "m01", "map1", 0, {"Nereus", "st01", "Triton", "st02"}, {"m01"}},
        {"story-road-depot.des", "scen01", "m01", "map1", 0, {"Nereus", "st01", "Triton", "st02"}, {"m01"}},
        {"training-0.des", "trai0", "mtrai0", "tmap0", 0, {}, {"mtrai0"}},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so files added for one case are not in the next one's data.
        runner::ProgramRun run = runner::FightRun();
        const std::vector<std::uint8_t> handOver = GoldenBytes(c.file);
        // An empty result means the golden file gave no bytes; the file name in the message points
        // to it.
        ASSERT_FALSE(handOver.empty()) << c.file;
        run.data.Add(handover::FightInFile, handOver);
        // The demo's scenario, mission and map under the file's names.
        run.data.Add(std::string("vfx\\scenario\\") + c.dramaturgy + ".des",
                     run.data.Find("vfx\\scenario\\demo.des")->bytes);
        run.data.Add(std::string("dat\\MISSION\\") + c.mission + ".des",
                     fixturegen::TextBytes(fixturegen::QuickMissionText()));
        run.data.Add(std::string("gfx\\pic\\area\\") + c.map + ".r16", run.data.Find(fixturegen::kAreaMap)->bytes);
        run.timeLimit = 1.0;
        // RunCheckingScenario takes checked by reference. If it is still false after the run, the
        // check was never reached, and the run's console is printed below.
        bool checked = false;
        const runner::RunResult result = runner::RunCheckingScenario(
            run, 5,
            [&](Scenario& s) {
                EXPECT_EQ(s.Difficulty(), 1) << c.file;
                EXPECT_EQ(s.Language(), c.language) << c.file;
                EXPECT_EQ(s.BackgroundColour(), 5) << c.file;
                // Stations come as name and code pairs, so 2 stations need 4 entries. On a
                // mismatch the ASSERT leaves the check before the indexing loop runs.
                ASSERT_EQ(s.StationCount() * 2, static_cast<std::int32_t>(c.stations.size())) << c.file;
                for (std::int32_t i = 0; i < s.StationCount(); ++i) {
                    EXPECT_EQ(s.StationName(i), c.stations[static_cast<std::size_t>(2 * i)].c_str()) << c.file;
                    EXPECT_EQ(s.StationCode(i), c.stations[static_cast<std::size_t>(2 * i + 1)].c_str()) << c.file;
                }
                ASSERT_EQ(s.MissionCount(), static_cast<std::int32_t>(c.missions.size())) << c.file;
                // The size check above ensures that index 0 exists.
                EXPECT_EQ(s.MissionName(0), c.missions[0].c_str()) << c.file;
            },
            checked);
        EXPECT_TRUE(checked) << c.file << ": " << result.console;
    }
}

} // namespace
