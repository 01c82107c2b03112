// fight's intro screen and full screens on the headless runner.
#include "mission/app/FightApplication.h"
#include "mission/app/FightIntro.h"

#include "base/memory/MemoryManager.h"
#include "cockpit/screens/CPIT_Screen.h"
#include "platform/machine/ProgramExit.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/Machine.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdlib>
#include <memory>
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
    // B from x = 2 (centred in 300 pixels: its longest lines, 37
    // characters of 6 pixels, begin at 2 + (300 - 222) / 2 = 41), P at 18,
    // S at 322.
    const int b = LeftmostText(*typed, 0, 320, 64, 120);
    EXPECT_GE(b, 41);
    EXPECT_LT(b, 44);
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

// A run without keys of its own (runprogram fight) ends the demo intro with
// a tap of left Shift: the mission runs, the tap reaches it as a modifier
// and does nothing there (no end menu, no briefing), and the run lasts until
// its time limit.
TEST_F(FightIntroTest, ALoneShiftTapEndsTheDemoIntro)
{
    runner::ProgramRun run = runner::FightIntroRun("");
    runner::EndIntroByItself(run, runner::DemoIntroKeyTime);
    run.timeLimit = 4.0;
    const runner::RunResult result = runner::Run(run);
    ASSERT_TRUE(result.stopped);
    EXPECT_TRUE(result.timeUp) << result.failure;
    // At least a second of mission frames of 30 ms after the tap at 2.5 s.
    ASSERT_GE(result.trace.size(), 33u);
    for (const std::string& line : result.trace) {
        EXPECT_EQ(TraceField(line, "state"), 1) << line;
        EXPECT_EQ(TraceField(line, "page"), 0) << line;
    }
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

// The demo point's 9 x 9 image: top-left at the mission's map point + the
// map's corner (304, 32) - half the image (4): (150 + 300, 120 + 28).
constexpr int PointLeft = 450, PointTop = 148, PointSide = 9;

// The point's centre colour (255, 240, 80) as the card shows it.
bool IsPointCentre(std::uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 0xF8 && g >= 0xEC && g <= 0xF7 && b >= 0x4C && b <= 0x57;
}

bool PointShown(const runner::ScreenPicture& s)
{
    return IsPointCentre(s.Pixel(PointLeft + 4, PointTop + 4));
}

// The prompt's strip: 320 x 10 at (160, 454).
bool PromptShown(const runner::ScreenPicture& s)
{
    return LeftmostText(s, 160, 480, 454, 464) >= 0;
}

// Times (machine microseconds) of the sound log's lines that contain the
// text.
std::vector<std::uint64_t> LogTimes(const std::vector<std::string>& log, const std::string& text)
{
    std::vector<std::uint64_t> times;
    for (const std::string& l : log)
        if (l.find(text) != std::string::npos)
            times.push_back(std::strtoull(l.c_str(), nullptr, 10));
    return times;
}

// While the intro waits for its key: the point is drawn and taken away every
// 100 ticks of the 200 Hz timer (0.5 s) and the prompt follows it, with the
// line sample (panned to the middle in Run) each time it appears. In the
// low-memory setting the point is drawn once and stays; the prompt still
// blinks at the same pace.
TEST_F(FightIntroTest, ThePointAndThePromptBlinkEveryHalfSecond)
{
    struct Setting {
        const char* name;
        bool lowMemory;
    };
    for (const Setting setting : {Setting{"normal", false}, Setting{"low memory", true}}) {
        SCOPED_TRACE(setting.name);
        // The demo intro is typed by about 1.9 s; the marks every 50 ms
        // from 2 s to 4.45 s, and Escape at 4.5 s.
        runner::ProgramRun run = runner::FightIntroRun("4.5:esc 5:2 5.5:1");
        for (int i = 0; i < 50; ++i)
            run.marks.push_back({std::to_string(i), 2.0 + 0.05 * i});
        run.soundLog = true;
        bool bigMemory = false;
        if (setting.lowMemory)
            run.beforeStart = [] { platform::DpmiHost::Instance().SetLockLimit(4 * 1024 * 1024); };
        run.onFrame = [&](std::uint64_t) { bigMemory = MemoryManager::Instance().BigMemory() != 0; };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        ASSERT_EQ(result.marks.size(), 50u);
        EXPECT_EQ(bigMemory, !setting.lowMemory);

        std::vector<std::uint64_t> toggles; // the marks at which the prompt changed
        for (std::size_t i = 0; i < result.marks.size(); ++i) {
            const runner::ScreenPicture& m = result.marks[i];
            if (setting.lowMemory)
                EXPECT_TRUE(PointShown(m)) << m.time;
            else
                EXPECT_EQ(PointShown(m), PromptShown(m)) << m.time;
            if (i > 0 && PromptShown(m) != PromptShown(result.marks[i - 1]))
                toggles.push_back(m.time);
        }
        ASSERT_GE(toggles.size(), 4u);
        for (std::size_t i = 1; i < toggles.size(); ++i)
            EXPECT_EQ(toggles[i] - toggles[i - 1], 500000u);

        // The prompt's sound: once a second.
        const std::vector<std::uint64_t> prompts = LogTimes(result.soundLog, " pan voice 2 64");
        ASSERT_GE(prompts.size(), 3u);
        for (std::size_t i = 1; i < prompts.size(); ++i)
            EXPECT_EQ(prompts[i] - prompts[i - 1], 1000000u);
    }
}

// Taking the point away puts back exactly what was under it: the screens
// with and without the point differ only inside its 9 x 9 square.
TEST_F(FightIntroTest, ThePointBlinksInItsSquareOnTheMap)
{
    runner::ProgramRun run = runner::FightIntroRun("4.5:esc 5:2 5.5:1");
    for (int i = 0; i < 20; ++i)
        run.marks.push_back({std::to_string(i), 2.0 + 0.1 * i});
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const runner::ScreenPicture *on = nullptr, *off = nullptr;
    for (const runner::ScreenPicture& m : result.marks)
        (PointShown(m) ? on : off) = &m;
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    int inside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (on->Pixel(x, y) == off->Pixel(x, y) || (y >= 454 && y < 464))
                continue;
            EXPECT_TRUE(x >= PointLeft && x < PointLeft + PointSide && y >= PointTop && y < PointTop + PointSide)
                << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 20);
}

// A missing backdrop leaves its area black and a missing map draws nothing
// (its all-0 picture is drawn with the pixels 0 left out), so that the map's
// place shows the dimmed backdrop, or black when that is missing too. Raw
// pictures of the wrong size: a short backdrop leaves the rows it lacks
// black; a long one is read only as far as the picture goes.
TEST_F(FightIntroTest, MissingAndMisfitPictures)
{
    runner::ProgramRun base = runner::FightIntroRun("3:esc 3.5:2 4:1");
    base.marks = {{"typed", 2.8}};
    const runner::RunResult normal = runner::Run(base);
    ASSERT_FALSE(normal.stopped) << normal.failure;
    const runner::ScreenPicture& n = *normal.Mark("typed");

    const std::vector<std::uint8_t> backdrop = fixturegen::IntroBackdropPicture();
    ASSERT_EQ(backdrop.size(), 640u * 480u * 2u);
    enum class Expect { AsNormal, BlackOutsideMap, MapOnBackdrop, BlackBelow240 };
    struct Case {
        const char* name;
        bool removeBackdrop;
        bool removeMap;
        std::size_t backdropSize; // 0: as generated
        Expect expect;
    };
    const Case cases[] = {
        {"no backdrop", true, false, 0, Expect::BlackOutsideMap},
        {"no map", false, true, 0, Expect::MapOnBackdrop},
        {"neither", true, true, 0, Expect::BlackOutsideMap},
        {"backdrop of 240 rows", false, false, 640u * 240u * 2u, Expect::BlackBelow240},
        {"backdrop a row too long", false, false, 640u * 481u * 2u, Expect::AsNormal},
    };
    // Pixels of the map's place (304, 32, 304 x 284) and of the screen
    // outside it that no text or blink touches: the left edge and the
    // bottom rows around the prompt.
    const auto inMap = [](int x, int y) { return x >= 304 && x < 608 && y >= 32 && y < 316; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = base;
        if (c.removeBackdrop)
            run.data.Remove(fixturegen::kIntroBackdrop);
        if (c.removeMap)
            run.data.Remove(fixturegen::kAreaMap);
        if (c.backdropSize != 0) {
            std::vector<std::uint8_t> bytes = backdrop;
            bytes.resize(c.backdropSize, 0xFF);
            run.data.Add(fixturegen::kIntroBackdrop, bytes);
        }
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        const runner::ScreenPicture* m = result.Mark("typed");
        ASSERT_NE(m, nullptr);
        int checked = 0;
        for (int y = 0; y < 480; y += 3)
            for (const int x : {0, 1, 620, 639, 330, 500}) {
                if (PointLeft <= x && x < PointLeft + PointSide && PointTop <= y && y < PointTop + PointSide)
                    continue;
                const std::uint32_t got = m->Pixel(x, y), want = n.Pixel(x, y);
                switch (c.expect) {
                case Expect::AsNormal:
                    EXPECT_EQ(got, want) << x << "," << y;
                    break;
                case Expect::BlackOutsideMap:
                    if (inMap(x, y) && !c.removeMap) {
                        EXPECT_EQ(got, want) << x << "," << y;
                    } else if (!IsText(got)) {
                        EXPECT_EQ(got, 0u) << x << "," << y;
                    }
                    break;
                case Expect::MapOnBackdrop:
                    if (!inMap(x, y)) {
                        EXPECT_EQ(got, want) << x << "," << y;
                    }
                    break;
                case Expect::BlackBelow240:
                    if (y < 240 || inMap(x, y)) {
                        EXPECT_EQ(got, want) << x << "," << y;
                    } else if (!IsText(got)) {
                        EXPECT_EQ(got, 0u) << x << "," << y;
                    }
                    break;
                }
                ++checked;
            }
        EXPECT_GT(checked, 500);
        if (c.expect == Expect::MapOnBackdrop) {
            // The map's place shows the dimmed backdrop (water, never
            // black), not the map.
            int differs = 0;
            for (int y = 40; y < 310; y += 5) {
                differs += m->Pixel(400, y) != n.Pixel(400, y);
                EXPECT_NE(m->Pixel(400, y), 0u) << y;
            }
            EXPECT_GT(differs, 10);
        }
    }
}

// A point picture of the largest width a record can give (one line of no
// pixels) is cut to the screen: the intro runs, and the mission after it.
TEST_F(FightIntroTest, APointPictureWiderThanAnyScreenIsCutToTheScreen)
{
    runner::ProgramRun run = runner::FightIntroRun("3:esc 3.5:2 4:1");
    const std::vector<std::uint8_t> closing = {0, 0, 0, 0};
    run.data.Add(fixturegen::kAreaPointImage,
                 fixturegen::ImageFile(fixturegen::TagImageRle, 0x7fffffff, 1, 0, 0, closing).Data());
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.console, "");
}

// A missing sample, palette, image or font is the fatal file error: the
// program ends with its message naming the file.
TEST_F(FightIntroTest, AMissingFileIsTheFatalFileError)
{
    const char* const files[] = {
        fixturegen::kHumSample,        fixturegen::kLineSample,      fixturegen::kMapSample,
        fixturegen::kNotebookPalette,  fixturegen::kNotebookFont,    fixturegen::kAreaPointImage,
        fixturegen::kAreaPointPalette,
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        runner::ProgramRun run = runner::FightIntroRun("3:esc 3.5:2 4:1");
        run.data.Remove(file);
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_TRUE(result.exited);
        EXPECT_TRUE(result.trace.empty()) << "no mission frame";
        EXPECT_EQ(result.console, std::string("FILE OPEN ERROR: ") + file + " ERRNO: 2\n");
    }
}

// An exit while the intro waits for its key (the close box, a signal): the
// cockpit's full screens are alive on a stack the exit never unwinds. The
// engine's ordered stop frees their line picture; left to its static
// destructor it was freed after the memory manager and the DPMI host were
// gone, and the program hung or crashed at its end.
TEST_F(FightIntroTest, AnExitDuringTheIntroFreesTheScreensLinePictureInTheStop)
{
    // At 3.5 s the intro waits for its key. The exit comes the way a
    // caught signal's does: from a poll point, with code 143.
    struct ExitSource : platform::InterruptSource {
        bool ended = false;
        int screensAtExit = -1;
        bool pictureAtExit = true;
        std::uint64_t NextDue() override { return ended ? NoEvent : 3500000; }
        void Deliver() override
        {
            ended = true;
            if (CPIT_Screen::LiveScreens() == 0 || FightIntro::WaitingForKey() == 0)
                return;
            // The handler runs after the exit hooks stopped the engine; the
            // runner's own (it makes the exit observable) goes on from there.
            auto previous = std::make_shared<platform::ProgramExit::Handler>();
            *previous = platform::ProgramExit::SetHandler([this, previous](int code) {
                screensAtExit = CPIT_Screen::LiveScreens();
                pictureAtExit = CPIT_Screen::HasLinePicture();
                platform::ProgramExit::SetHandler(*previous);
                (*previous)(code);
            });
            platform::ProgramExit::Exit(143);
        }
    } source;
    runner::ProgramRun run = runner::FightIntroRun("");
    run.beforeStart = [&] { TheMachine().AddSource(&source, 15); };
    const runner::RunResult result = runner::Run(run);
    TheMachine().RemoveSource(&source);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 143);
    // The screens were alive when the engine stopped; their picture was not.
    EXPECT_GT(source.screensAtExit, 0);
    EXPECT_FALSE(source.pictureAtExit);
    EXPECT_EQ(CPIT_Screen::LiveScreens(), 0);
    EXPECT_FALSE(CPIT_Screen::HasLinePicture());
}

// The finished intro screen of the demo set (looked at on SDL2 and as a
// picture): the dimmed cockpit, the map with the point drawn, the three
// parts and the prompt. INTRO_DUMP=<directory> writes it as finished.tga.
TEST_F(FightIntroTest, TheFinishedScreen)
{
    runner::ProgramRun run = runner::FightIntroRun("4.5:esc 5:2 5.5:1");
    run.marks = {{"finished", 3.0}};
    if (const char* dump = std::getenv("INTRO_DUMP"))
        run.dumpDirectory = dump;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const runner::ScreenPicture* m = result.Mark("finished");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(PointShown(*m));
    ASSERT_TRUE(PromptShown(*m));
    EXPECT_EQ(runner::HashPicture(m->pixels, m->width, m->height), 0x7be030052d942828ull);
}

} // namespace
