// The cockpit's full screens in a running mission (on the headless runner):
// which body lines the radio log, the help pages and the briefing fill, and
// what closing a screen leaves.
//
// In the demo's cockpit fonts 'x' is 5 pixels wide, so that lines of 'x's
// tell their length by their right end. Font 0 prints white, font 1
// yellow, font 2 cyan; the screen under the text is darkened by 2 bits per
// channel (no channel above 63).
#include "base/memory/MemoryManager.h"
#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_Monitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "cockpit/screens/CPIT_ScreenHelp.h"
#include "display/canvas/Rect.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/shared/FightText.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <map>
#include <string>
#include <vector>

namespace {

class CPIT_ScreensTest : public testsupport::MachineTest {};

constexpr int BodyY = 144, LineStep = 12, GlyphRows = 8, XWidth = 5;
constexpr const char* kLeave = " 4:esc 4.5:2 5:1";

Cockpit& TheCockpit()
{
    return *FightApplication::Current()->GetScenario().GetCockpit();
}

bool IsText(std::uint32_t p)
{
    return ((p >> 16) & 0xFF) >= 0x80 || ((p >> 8) & 0xFF) >= 0x80 || (p & 0xFF) >= 0x80;
}

// Yellow: the second cockpit font.
bool IsFont1(std::uint32_t p)
{
    return ((p >> 16) & 0xFF) >= 0xC0 && ((p >> 8) & 0xFF) >= 0xC0 && (p & 0xFF) < 0x40;
}

// The rightmost text pixel of body line k (its 8 glyph rows), -1 when the
// line is empty.
int LineRight(const runner::ScreenPicture& s, int k)
{
    for (int x = s.width - 1; x >= 0; --x)
        for (int y = BodyY + LineStep * k; y < BodyY + LineStep * k + GlyphRows; ++y)
            if (IsText(s.Pixel(x, y)))
                return x;
    return -1;
}

// The right ends of body lines 0-20 (the 21st is never used) on the
// screens at the times, one list per time.
std::vector<std::vector<int>> LinesAt(runner::ProgramRun run, const std::vector<double>& times)
{
    for (std::size_t i = 0; i < times.size(); ++i)
        run.marks.push_back({std::to_string(i), times[i]});
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    std::vector<std::vector<int>> lines;
    for (std::size_t i = 0; i < times.size(); ++i) {
        std::vector<int> rights(21, -2);
        if (const runner::ScreenPicture* s = result.Mark(std::to_string(i)))
            for (int k = 0; k < 21; ++k)
                rights[static_cast<std::size_t>(k)] = LineRight(*s, k);
        else
            ADD_FAILURE() << "no screen at " << times[i] << " s";
        lines.push_back(rights);
    }
    return lines;
}

// The radio log: n texts of 1 to n 'x's logged in frame 10 (one time for
// all), the screen opened with m at 1.5 s (the mission has faded in) and closed with m
// at 3 s.
std::vector<int> LogScreenLines(int n)
{
    runner::ProgramRun run = runner::FightRun(std::string("1.5:m 3:m") + kLeave);
    run.onFrame = [n](std::uint64_t frame) {
        if (frame == 10)
            for (int i = 1; i <= n; ++i)
                TheCockpit().Radio()->LogText(std::string(static_cast<std::size_t>(i), 'x').c_str());
    };
    return LinesAt(run, {2.0})[0];
}

// The log shows the latest 20 texts from the oldest of them: with 5 texts
// lines 0-4 hold texts 1-5; with 30, lines 0-19 hold texts 11-30 (each one
// 'x' longer than the line above).
TEST_F(CPIT_ScreensTest, TheLogShowsTheLatestTwentyTexts)
{
    const std::vector<int> five = LogScreenLines(5);
    const std::vector<int> thirty = LogScreenLines(30);
    ASSERT_EQ(five.size(), 21u);
    ASSERT_EQ(thirty.size(), 21u);
    ASSERT_GT(five[0], 0);
    for (int k = 0; k < 21; ++k) {
        if (k < 5)
            EXPECT_EQ(five[k], five[0] + XWidth * k) << k;
        else
            EXPECT_EQ(five[k], -1) << k;
        if (k < 20)
            EXPECT_EQ(thirty[k], five[0] + XWidth * (10 + k)) << k; // text 11 + k
        else
            EXPECT_EQ(thirty[k], -1) << k;
    }
}

// Help pages: a page of 25 lines shows its first 20; the next page, of 3
// lines, leaves lines 3-19 of the first on the screen. Line i of the first
// page is i + 1 'x's, the second page's lines are "yyyy" (longer than any
// of the lines 0-2 they replace).
TEST_F(CPIT_ScreensTest, AHelpPageShowsTwentyLinesAndAShorterOneKeepsTheRest)
{
    runner::ProgramRun run = runner::FightRun(std::string("1.5:h 2.2:h 3:esc") + kLeave);
    std::string page0, page1;
    for (int i = 0; i < 25; ++i)
        page0 += std::string(static_cast<std::size_t>(i) + 1, 'x') + "\r\n";
    for (int i = 0; i < 3; ++i)
        page1 += "yyyy\r\n";
    run.data.Add("vfx\\cockpit\\help0.txt", fixturegen::TextBytes(page0));
    run.data.Add("vfx\\cockpit\\help1.txt", fixturegen::TextBytes(page1));
    const std::vector<std::vector<int>> pages = LinesAt(run, {2.0, 2.7});
    const std::vector<int>& a = pages[0];
    const std::vector<int>& b = pages[1];
    ASSERT_GT(a[0], 0);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(a[k], a[0] + XWidth * k) << k;
    EXPECT_EQ(a[20], -1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(b[k], 0) << k;
        EXPECT_NE(b[k], a[k]) << k;
    }
    for (int k = 3; k < 21; ++k)
        EXPECT_EQ(b[k], a[k]) << k;
}

// Without a help page the screen shows fight text 22 in the second font at
// y 180, and 'h' keeps it on page 0 (the page arithmetic would divide by
// the page count).
TEST_F(CPIT_ScreensTest, HWithoutHelpPagesStaysOnPageZero)
{
    runner::ProgramRun run = runner::FightRun(std::string("1.5:h 2.2:h 2.4:h 3:esc") + kLeave);
    for (int page = 0; page < 3; ++page)
        run.data.Remove("vfx\\cockpit\\help" + std::to_string(page) + ".txt");
    run.marks = {{"opened", 2.0}, {"turned", 2.7}};
    int pages = -1, current = -1;
    run.onFrame = [&](std::uint64_t) {
        const CPIT_ScreenHelp& help = *TheCockpit().ScreenHelp();
        pages = help.PageCount();
        current = help.CurrentPage();
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(current, 0);
    for (const char* mark : {"opened", "turned"}) {
        SCOPED_TRACE(mark);
        const runner::ScreenPicture* s = result.Mark(mark);
        ASSERT_NE(s, nullptr);
        int yellow = 0, other = 0;
        for (int y = BodyY; y < 390; ++y)
            for (int x = 0; x < s->width; ++x) {
                if (!IsText(s->Pixel(x, y)))
                    continue;
                if (IsFont1(s->Pixel(x, y)) && y >= 180 && y < 180 + GlyphRows)
                    ++yellow;
                else
                    ++other;
            }
        EXPECT_GT(yellow, 20);
        EXPECT_EQ(other, 0);
    }
}

// The help screen's footer: the version, its date with the two code page
// 866 letters, "  8MB" only without the big memory, then three blanks and
// fight text 20.
TEST_F(CPIT_ScreensTest, TheHelpFooterNamesTheVersionAndTheMemory)
{
    runner::ProgramRun run = runner::FightRun(std::string("1:h 1.5:esc") + kLeave);
    std::string footer, text20;
    int big = -1;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 5)
            return;
        footer = CPIT_ScreenHelp::Footer();
        text20 = FightText()[20].CStr();
        big = MemoryManager::Instance().BigMemory();
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_FALSE(text20.empty());
    const std::string memory = big != 0 ? "" : "  8MB";
    EXPECT_EQ(footer, "V1.115 05/04/1997 \x90\x93" + memory + "   " + text20);
}

// The briefing's second page: texts 0 and 1 on lines 0-1, the P lines from
// line 2, texts 2 and 3 on lines 10-11, the S lines from line 12. With 3 P
// lines and 2 S lines, lines 5-9 and 14-19 stay blank.
TEST_F(CPIT_ScreensTest, TheBriefingsSecondPageLeavesTheUnusedLinesBlank)
{
    // The intro types this mission's P and S parts until about 2 s: left
    // Shift at 2.5 s ends it.
    runner::ProgramRun run = runner::FightRun("2.5:lshift 4:b 4.7:b 5.5:esc 6.5:esc 7:2 7.5:1");
    run.data.Add(fixturegen::kDemoMission,
                 fixturegen::TextBytes(fixturegen::MissionText("demo", "demomap", 10, 10, {"b1", "b2"},
                                                               {"p one", "p two", "p three"}, {"s one", "s two"})));
    const std::vector<std::vector<int>> pages = LinesAt(run, {4.5, 5.2});
    const std::vector<int>& a = pages[0];
    const std::vector<int>& b = pages[1];
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(a[k] >= 0, k < 2) << "page 0, line " << k;
        const bool filled = k < 5 || k == 10 || k == 11 || k == 12 || k == 13;
        EXPECT_EQ(b[k] >= 0, filled) << "page 1, line " << k;
    }
}

// A screen pixel as the 5-6-5 pixel of the card that it shows.
std::uint16_t As565(std::uint32_t p)
{
    return static_cast<std::uint16_t>(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F));
}

// A 5-6-5 pixel with each channel darkened by two bits.
std::uint16_t Darkened(std::uint16_t v)
{
    const unsigned r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return static_cast<std::uint16_t>((r >> 2) << 11 | (g >> 2) << 5 | (b >> 2));
}

// The radio panel under the open briefing, in each cockpit: with a text
// showing on the panel when b opens the briefing (and b again its second
// page, whose last lines reach furthest down), the panel's place on the
// screen shows what it showed before, darkened as the whole screen is (two
// bits per channel): no line of the page runs into it, and nothing of it
// stays bright.
TEST_F(CPIT_ScreensTest, TheRadioPanelIsDarkenedWithTheBriefingAndNoLineRunsIntoIt)
{
    namespace c = fixturegen::cockpit;
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE(variant);
        fixturegen::FightInOptions options;
        options.cockpit = variant;
        runner::ProgramRun run = runner::FightRun(options, std::string("2.5:b 3:b 4:esc") + kLeave);
        run.marks = {{"briefing", 3.5}};
        // The screen of the last frame before the briefing opened.
        std::vector<std::uint32_t> before;
        int width = 0, height = 0;
        bool shown = false;
        run.onFrame = [&](std::uint64_t) {
            FightApplication& application = *FightApplication::Current();
            if (application.GetRunState() != FightApplication::Running)
                return;
            if (!shown && application.GetScenario().Time() >= 1.0f)
                shown = TheCockpit().Radio()->ShowMessage(TextString("Triton: NAV A")) == 1;
            runner::CaptureScreen(before, width, height);
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        ASSERT_TRUE(shown);
        const runner::ScreenPicture* briefing = result.Mark("briefing");
        ASSERT_NE(briefing, nullptr);
        ASSERT_EQ(briefing->width, width);
        const int x0 = c::RadioX, y0 = c::RadioYOf(variant);
        int text = 0, differing = 0;
        for (int y = y0; y < y0 + CPIT_Radio::PanelHeight; ++y)
            for (int x = x0; x < x0 + CPIT_Radio::PanelWidth; ++x) {
                const std::uint32_t was = before[static_cast<std::size_t>(y) * width + x];
                text += IsText(was) ? 1 : 0;
                differing += As565(briefing->Pixel(x, y)) != Darkened(As565(was)) ? 1 : 0;
            }
        EXPECT_GT(text, 50) << "the panel showed its text before";
        EXPECT_EQ(differing, 0);
    }
}

// What each line of the full screens prints over is what lies under it on
// the screen, darkened as the whole screen is, in each cockpit: the normal
// one, whose picture is the whole screen, the transparent one, whose
// picture is its view, filling the screen, and the small one, whose picture
// is its view at (80, 60). Every pixel of the open briefing (both pages),
// help and radio log that is not a letter is the pixel of the frame before
// the screen opened, darkened by two bits per channel: a line's backdrop
// taken from the picture at the line's place on the screen, not where the
// picture lies, showed a second copy of the small cockpit's monitors and
// head-up display, shifted up and left. (The normal cockpit presents its
// monitors from pictures of their own over its picture: there the lines
// show the picture's monitor faces, and the monitors are left out.)
TEST_F(CPIT_ScreensTest, EachLinesBackdropIsTheDarkenedScreenUnderIt)
{
    struct Shown {
        const char* mark;
        double time;
        int openState; // the run state of the frame whose key opened it
    };
    const Shown shown[] = {{"briefing", 1.75, FightApplication::OpenBriefing},
                           {"briefing page 2", 2.25, FightApplication::OpenBriefing},
                           {"help", 3.25, FightApplication::OpenHelp},
                           {"radio log", 4.25, FightApplication::OpenRadioLog}};
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE(variant);
        fixturegen::FightInOptions options;
        options.cockpit = variant;
        runner::ProgramRun run =
            runner::FightRun(options, "1.5:b 2:b 2.5:esc 3:h 3.5:esc 4:m 4.5:m 5:esc 5.5:2 6:1");
        for (const Shown& s : shown)
            run.marks.push_back({s.mark, s.time});
        // What the frame whose key opened a screen showed, by its run state.
        std::map<int, std::vector<std::uint32_t>> before;
        int width = 0, height = 0;
        std::vector<Rect> monitors;
        run.onFrame = [&](std::uint64_t) {
            const int state = static_cast<int>(FightApplication::Current()->GetRunState());
            if (state == FightApplication::OpenHelp || state == FightApplication::OpenRadioLog ||
                state == FightApplication::OpenBriefing)
                runner::CaptureScreen(before[state], width, height);
            if (variant == 0 && monitors.empty())
                for (const CPIT_Monitor* m : TheCockpit().Monitors())
                    monitors.push_back(m->Area());
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(result.exitCode, 2);
        for (const Shown& s : shown) {
            SCOPED_TRACE(s.mark);
            const runner::ScreenPicture* open = result.Mark(s.mark);
            ASSERT_NE(open, nullptr);
            ASSERT_EQ(before.count(s.openState), 1u);
            const std::vector<std::uint32_t>& was = before[s.openState];
            ASSERT_EQ(open->width, width);
            ASSERT_EQ(open->height, height);
            int letters = 0, differing = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t p = open->Pixel(x, y);
                    if (IsText(p)) {
                        ++letters;
                        continue;
                    }
                    bool onMonitor = false;
                    for (const Rect& m : monitors)
                        onMonitor = onMonitor || m.Contains(x, y) != 0;
                    if (!onMonitor && As565(p) != Darkened(As565(was[static_cast<std::size_t>(y) * width + x])))
                        ++differing;
                }
            EXPECT_GT(letters, 500) << "the screen's texts";
            EXPECT_EQ(differing, 0);
        }
    }
}

// Closing a screen repaints the cockpit and its monitors: below the view
// the first frame after closing is the frame before opening, while the open
// screen darkened it. (The view moves on with the ship in the frame after
// closing.)
TEST_F(CPIT_ScreensTest, ClosingRepaintsTheFrameBeforeOpening)
{
    struct Case {
        const char* keys;
        int openState;
    };
    const Case cases[] = {{"1.5:h 2:esc", 4}, {"1.5:m 2:m", 6}, {"1.5:b 2:esc", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        runner::ProgramRun run = runner::FightRun(std::string(c.keys) + " 2.5:esc 3:2 3.5:1");
        run.marks = {{"open", 1.75}};
        // The screens of the frame that opened the screen and of the frame
        // after it, and the run state of the latter.
        std::uint64_t before = 0, after = 0;
        int stateAfter = -1;
        bool opened = false;
        // The radar inside the master monitor follows the ship, which moves
        // on between the two frames: it is left out.
        const auto screenHash = [] {
            std::vector<std::uint32_t> pixels;
            int w = 0, h = 0;
            if (!runner::CaptureScreen(pixels, w, h))
                return std::uint64_t{0};
            namespace c = fixturegen::cockpit;
            for (int y = 0; y < c::RadarHeight; ++y)
                for (int x = 0; x < c::RadarWidth; ++x)
                    pixels[static_cast<std::size_t>(c::MasterMonitor.y + c::RadarY + y) * w + c::MasterMonitor.x +
                           c::RadarX + x] = 0;
            return runner::HashBelowView(pixels, w, h);
        };
        run.onFrame = [&](std::uint64_t) {
            const int state = static_cast<int>(FightApplication::Current()->GetRunState());
            if (!opened && state == c.openState) {
                before = screenHash();
                opened = true;
            } else if (opened && stateAfter < 0) {
                after = screenHash();
                stateAfter = state;
            }
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        ASSERT_TRUE(opened);
        EXPECT_EQ(stateAfter, 1);
        EXPECT_EQ(after, before);
        const runner::ScreenPicture* shown = result.Mark("open");
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(runner::HashBelowView(shown->pixels, shown->width, shown->height), before);
    }
}

} // namespace
