// Every number of every description file desktop reads on the first part of
// the demo road, made far too large for its field (tests/runner/BadNumbers.h):
// desktop cold runs the road's clicks some seconds on the whole game's data
// with each file so broken, under the sanitizers (the title, a new game
// with its film, Nereus and its dock hand's conversation, the dock man's
// depot), and ends in order or runs on. Undefined behaviour anywhere stops
// the test program with the sanitizer's report after the name of the file.
#include "tests/runner/BadNumbers.h"
#include "tests/runner/GameRun.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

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

// The stations, rooms and chapters, and the others, side by side.
TEST(DesktopBadNumbersTest, TheWorldDescriptions)
{
    EXPECT_GE(runner::BreakEveryNumber(RoadRun(), UnderWorld, ExpectAnOrderlyEnd), 5);
}

TEST(DesktopBadNumbersTest, TheOtherDescriptions)
{
    const auto others = [](const std::string& name) { return !UnderWorld(name); };
    EXPECT_GE(runner::BreakEveryNumber(RoadRun(), others, ExpectAnOrderlyEnd), 3);
}

} // namespace
