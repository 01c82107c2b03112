// fight's intro screen and full screens on the headless runner.
#include "mission/app/FightApplication.h"
#include "mission/app/FightIntro.h"

#include "platform/machine/Machine.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <string>
#include <vector>

using runner::TraceField;
using testsupport::TheMachine;

namespace {

class FightIntroTest : public testsupport::MachineTest {};

// A pixel of the notebook text colour (150, 255, 170) as the card shows it.
bool IsText(std::uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return g >= 0xF8 && r >= 0x90 && r <= 0x9F && b >= 0xA8 && b <= 0xAF;
}

// The leftmost text pixel in the rows [y0, y1) and columns [x0, x1); -1
// when there is none.
int LeftmostText(const runner::ScreenPicture& s, int x0, int x1, int y0, int y1)
{
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (IsText(s.Pixel(x, y)))
                return x;
    return -1;
}

TEST_F(FightIntroTest, TheColumnsAndTheEscapeThatEndsIt)
{
    // A key pressed while the mission loads (0.3 s) is discarded; Escape
    // at 3 s ends the intro and opens the end menu in the mission's first
    // frame.
    runner::ProgramRun run = runner::FightIntroRun("0.3:x 3:esc 3.5:2 4:1");
    run.marks = {{"typed", 2.6}};
    run.soundLog = true;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_FALSE(result.trace.empty());
    EXPECT_EQ(TraceField(result.trace[0], "page"), 4) << result.trace[0];
    EXPECT_GE(result.endTime, 3000000u);

    const runner::ScreenPicture* typed = result.Mark("typed");
    ASSERT_NE(typed, nullptr);
    // B from x = 2 (centred in 300 pixels), P at 18, S at 322.
    const int b = LeftmostText(*typed, 0, 320, 64, 120);
    EXPECT_GE(b, 2);
    EXPECT_LT(b, 40);
    EXPECT_GE(LeftmostText(*typed, 0, 320, 332, 400), 18);
    EXPECT_LT(LeftmostText(*typed, 0, 320, 332, 400), 22);
    EXPECT_GE(LeftmostText(*typed, 300, 640, 332, 400), 322);
    EXPECT_LT(LeftmostText(*typed, 300, 640, 332, 400), 326);

    // The samples: the hum looping on voice 0, the map sample on voice 1,
    // the line sample on voice 2 at 33075 Hz and 18000 Hz at parts' ends.
    bool hum = false, map = false, line = false, partEnd = false;
    for (const std::string& l : result.soundLog) {
        if (l.find(" loops voice 0 0") != std::string::npos)
            hum = true;
        if (l.find(" pan voice 1 96") != std::string::npos)
            map = true;
        if (l.find(" start voice 2 ") != std::string::npos && l.find("rate 33075 volume 24") != std::string::npos)
            line = true;
        if (l.find(" start voice 2 ") != std::string::npos && l.find("rate 18000") != std::string::npos)
            partEnd = true;
    }
    std::string log;
    for (const std::string& l : result.soundLog)
        log += l + "\n";
    EXPECT_TRUE(hum && map && line && partEnd) << log;
}

TEST_F(FightIntroTest, AOneLinePartIsNotShownTheTwoLinePartIs)
{
    runner::ProgramRun run = runner::FightIntroRun("3:esc 3.5:2 4:1");
    run.data.Add(fixturegen::kDemoMission,
                 fixturegen::TextBytes(fixturegen::MissionText("demo", "demomap", 10, 10, {"b"}, {"only one"},
                                                               {"first", "second"})));
    run.marks = {{"typed", 2.0}};
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const runner::ScreenPicture* typed = result.Mark("typed");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(LeftmostText(*typed, 0, 320, 332, 420), -1);
    EXPECT_GE(LeftmostText(*typed, 300, 640, 332, 420), 322);
}

TEST_F(FightIntroTest, TheBriefingStopsTheClock)
{
    // b opens the briefing (run states 8, 9), b turns its page, Escape
    // closes it (state 1); the game clock and the scenario time go on from
    // where they stood.
    runner::ProgramRun run = runner::FightRun("1:b 2:b 3:esc 3.5:esc 4:2 4.5:1");
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    std::size_t open = 0;
    while (open < result.trace.size() && TraceField(result.trace[open], "state") != 8)
        ++open;
    ASSERT_LT(open + 1, result.trace.size());
    EXPECT_EQ(TraceField(result.trace[open + 1], "state"), 1);
    // The frame after closing: one frame's ticks later, though 2 s passed.
    const double ticks = TraceField(result.trace[open + 1], "ticks") - TraceField(result.trace[open], "ticks");
    EXPECT_LE(ticks, 12.0);
    EXPECT_LT(TraceField(result.trace[open + 1], "time") - TraceField(result.trace[open], "time"), 0.1);
}

} // namespace
