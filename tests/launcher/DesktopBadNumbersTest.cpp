// Every number of every description file desktop reads on the demo road,
// made far too large for its field (tests/runner/BadNumbers.h): desktop
// runs the road's clicks some seconds on the whole game's data with each
// file so broken, under the sanitizers (cold: the title, a new game with
// its film, Nereus and its dock hand's conversation, the dock man's depot;
// warm, after the mission, on the files the road wrote), and ends in order
// or runs on. Undefined behaviour anywhere stops the test program with the
// sanitizer's report after the name of the file.
#include "tests/runner/BadNumbers.h"
#include "tests/runner/GameRun.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

runner::ProgramRun RoadRun()
{
    runner::GameRunOptions options;
    runner::GameStart cold = runner::DemoRoad().front();
    cold.timeLimit = 14.0;
    cold.marks.clear();
    runner::ProgramRun run = runner::GameProgramRun({launcher::Program::Desktop, "cold"}, cold, options);
    // Each run in a scratch directory of its own, with the data written
    // there.
    run.directory.clear();
    static const fixturegen::DataSet game = fixturegen::GameDataSet();
    run.data = game;
    return run;
}

// An end before the time is up: the program's own exit (a message, the
// quit, or the mission handed over).
void ExpectAnOrderlyEnd(const runner::RunResult& result, const std::string& what)
{
    EXPECT_FALSE(result.stopped) << what << ": " << result.failure;
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 2) << what << ": exit code " << result.exitCode;
}

bool UnderWorld(const std::string& name)
{
    return name.rfind("dat\\world\\", 0) == 0 || name.rfind("dat\\story\\", 0) == 0;
}

bool Others(const std::string& name)
{
    return !UnderWorld(name);
}

// The stations, rooms and chapters, and the others, each dealt to two
// shards that run side by side.
struct Shard {
    const char* group;
    bool (*filter)(const std::string& name);
    int shard;
};

// The shard as the test's name shows it.
void PrintTo(const Shard& s, std::ostream* out)
{
    *out << s.group << s.shard;
}

class DesktopBadNumbersTest : public ::testing::TestWithParam<Shard> {};

TEST_P(DesktopBadNumbersTest, EveryNumberOfTheFilesRead)
{
    const Shard& s = GetParam();
    runner::BreakPlan plan;
    plan.shard = s.shard;
    plan.shards = 2;
    EXPECT_GE(runner::BreakEveryNumber(RoadRun(), s.filter, ExpectAnOrderlyEnd, plan), 1);
}

INSTANTIATE_TEST_SUITE_P(Shards, DesktopBadNumbersTest,
                         ::testing::Values(Shard{"World", UnderWorld, 0}, Shard{"World", UnderWorld, 1},
                                           Shard{"Others", Others, 0}, Shard{"Others", Others, 1}),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                             return std::string(info.param.group) + std::to_string(info.param.shard);
                         });

// The files the road's desktop and fight wrote (the save games, the
// mission's result, the options), broken for the warm start that reads
// them: the guard's conversation, the notebook, the repair panel.
TEST(DesktopBadNumbersAfterTheMissionTest, TheFilesTheRoadWrote)
{
    fixturegen::DataSet written;
    {
        testsupport::ScratchDirectory scratch;
        ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
        runner::GameRunOptions options;
        options.directory = scratch.Path().string();
        options.starts = runner::DemoRoad();
        options.maxStarts = 2;
        const runner::GameRunResult road = runner::RunGame(options);
        ASSERT_EQ(road.runs.size(), 2u) << road.output;
        ASSERT_EQ(road.runs[1].second.exitCode, 1) << road.output;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Path())) {
            if (!entry.is_regular_file())
                continue;
            std::string name = entry.path().lexically_relative(scratch.Path()).generic_string();
            std::replace(name.begin(), name.end(), '/', '\\');
            written.Add(name, testsupport::ScratchDirectory::ReadBytes(entry.path()));
        }
    }
    runner::GameStart warm = runner::DemoRoad()[2];
    warm.timeLimit = 16.0;
    warm.marks.clear();
    runner::ProgramRun run = runner::GameProgramRun({launcher::Program::Desktop, "warm"}, warm, {});
    run.directory.clear();
    run.data = written;
    const auto wrote = [](const std::string& name) {
        return name.rfind("dat\\save\\", 0) == 0 || name.rfind("config", 0) == 0;
    };
    EXPECT_GE(runner::BreakEveryNumber(run, wrote, ExpectAnOrderlyEnd), 4);
}

} // namespace
