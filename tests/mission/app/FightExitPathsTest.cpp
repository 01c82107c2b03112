// fight as a process: every way out ends with its code after the engine
// stopped in order (nothing left to the static destructors): its own end,
// a fatal file error, SIGTERM and Ctrl+C, and on SDL2 the window's close
// box and the window ended from outside (its connection killed, the window
// destroyed), which end with 129: also the window destroyed under another
// window while the mission is paused, its picture still; a SIGTERM that
// comes before the paused mission could learn of its destroyed window ends
// it with 143, never with 1 (which would tell a launcher that the mission
// is over). A SIGHUP, SIGTERM or SIGINT that comes while the mission's
// result is written leaves it whole and no temporary file.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#ifdef GAME_FIGHT

namespace {

using testsupport::ChildOptions;
using testsupport::ChildProgram;

enum class Way {
    OwnEnd,
    FatalFileError,
    DamagedFont,
    WindowClose,
    Terminate,
    Interrupt,
    WindowKilled,
    WindowDestroyed,
    PausedWindowDestroyed,
    PausedWindowDestroyedThenTerminate
};

struct Expected {
    int code;
    const char* message; // printed, when not null
};

Expected Expect(Way way)
{
    switch (way) {
    case Way::OwnEnd:
        return {2, nullptr}; // the end menu's restart entry
    case Way::FatalFileError:
        return {0, "FILE OPEN ERROR: gfx\\img\\connect\\areapoin.img ERRNO: 5"};
    case Way::DamagedFont:
        return {0, "FILE OPEN ERROR: gfx\\fnt\\cpit1ahc.fnt ERRNO: 22\n"};
    case Way::WindowClose:
        return {0, nullptr};
    case Way::Terminate:
    case Way::PausedWindowDestroyedThenTerminate:
        return {143, nullptr};
    case Way::Interrupt:
        return {130, nullptr};
    case Way::WindowKilled:
    case Way::WindowDestroyed:
    case Way::PausedWindowDestroyed:
        return {129, nullptr};
    }
    return {-1, nullptr};
}

// The pause sign: its two white bars in the middle of the picture (the
// middle two fifths each way), a few per cent of it; the running mission
// and its intro have hardly a white pixel there.
bool ShowsThePauseSign(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    int white = 0;
    int all = 0;
    for (int y = height * 3 / 10; y < height * 7 / 10; ++y)
        for (int x = width * 3 / 10; x < width * 7 / 10; ++x) {
            ++all;
            white += (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)] &
                      0xF0F0F0u) == 0xF0F0F0u
                         ? 1
                         : 0;
        }
    return all > 0 && white * 100 > all;
}

// Pauses the mission with p, as a player does, and sees it paused on the
// screen: the pause sign, and the picture then staying as it is. A p typed
// while the mission still loads is dropped, and so may be the one that ends
// the intro: p is typed again while no pause sign shows. Once the sign
// shows, no p follows: during the pause's fade it would wait in the
// keyboard's ring and end the pause.
bool PauseTheMission(ChildProgram& child, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto left = [&] { return seconds - std::chrono::duration<double>(Clock::now() - start).count(); };
    bool signSeen = false;
    Clock::time_point typed{};
    while (left() > 0) {
        if (!signSeen && Clock::now() - typed > std::chrono::seconds(3)) {
            if (!child.TypeKey("p", left()))
                return false;
            typed = Clock::now();
        }
        std::vector<std::uint32_t> first;
        std::vector<std::uint32_t> second;
        int w = 0;
        int h = 0;
        int w2 = 0;
        int h2 = 0;
        if (!child.CaptureWindow(first, w, h, left()))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!child.CaptureWindow(second, w2, h2, left()))
            return false;
        // (Seen twice: a window just raised shows for a moment what lay
        // over it, maybe another mission's pause.)
        if (ShowsThePauseSign(first, w, h) && ShowsThePauseSign(second, w2, h2)) {
            signSeen = true;
            if (w == w2 && h == h2 && first == second)
                return true;
        }
    }
    return false;
}

void Check(bool sdl, Way way)
{
    SCOPED_TRACE(std::string(sdl ? "SDL2, way " : "headless, way ") + std::to_string(static_cast<int>(way)));
    testsupport::ScratchDirectory scratch;
    ASSERT_TRUE((way == Way::DamagedFont ? fixturegen::FightDataSetWith(fixturegen::FightFault::CutCockpitFont)
                                         : fixturegen::FightDataSet())
                    .WriteTo(scratch.Path().string()));
    ChildOptions options;
    options.arguments = {GAME_FIGHT, "lizl"};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", sdl ? "sdl" : "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
    // Every wait of the way together, well inside the test's time limit
    // (headless, where the ways share one test, each its share of it: the
    // mission ends within a second there).
    options.timeLimit = sdl ? 80 : 15;
    if (sdl)
        options.environment.emplace_back("SDL_VIDEODRIVER", "x11");
    else if (way == Way::OwnEnd)
        options.environment.emplace_back("GAME_KEYS", "2:esc 2.5:2 3:1");
    if (way == Way::FatalFileError)
        options.failOpen = "areapoin.img"; // while the intro is shown
    // Headless the mission runs in virtual time: a signal is there from the
    // start and arrives at the first poll point after it is caught.
    if (!sdl && way == Way::Terminate)
        options.pendingSignal = SIGTERM;
    if (!sdl && way == Way::Interrupt)
        options.pendingSignal = SIGINT;
    ChildProgram child;
    ASSERT_TRUE(child.Start(options));
    const bool paused = way == Way::PausedWindowDestroyed || way == Way::PausedWindowDestroyedThenTerminate;
    if (sdl && way != Way::FatalFileError && way != Way::DamagedFont) {
        // fight prints nothing while it runs: once its window is open it
        // runs (and has caught the signals), however slowly it started.
        ASSERT_TRUE(child.WaitForWindow(60)) << child.Output();
        if (paused) {
            ASSERT_TRUE(PauseTheMission(child, 50)) << "no pause seen\n" << child.Output();
        }
        if (way == Way::WindowClose)
            ASSERT_TRUE(child.CloseWindow()) << child.Output();
        else if (way == Way::WindowKilled)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Kill)) << child.Output();
        else if (way == Way::WindowDestroyed)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Destroy)) << child.Output();
        else if (way == Way::PausedWindowDestroyed)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::DestroyCovered)) << child.Output();
        else if (way == Way::PausedWindowDestroyedThenTerminate)
            ASSERT_TRUE(child.EndWindowThenSignal(ChildProgram::WindowEnd::DestroyCovered, SIGTERM)) << child.Output();
        else
            child.Signal(way == Way::Terminate ? SIGTERM : SIGINT);
    }
    const Expected expected = Expect(way);
    // On SDL2 the fatal message stays in the window until the user
    // dismisses it: here with the close box, which leaves the code.
    if (sdl && (way == Way::FatalFileError || way == Way::DamagedFont)) {
        ASSERT_TRUE(child.WaitForOutput(expected.message, 60)) << child.Output();
        EXPECT_TRUE(child.CloseHeldMessage()) << child.Output();
    }
    // The paused mission learns of its window's end at once, not only when
    // it draws again: well before the time is up.
    const ChildProgram::ExitStatus status = child.Wait(paused ? 20 : 90);
    const std::string& output = child.Output();
    EXPECT_TRUE(status.exited && status.code == expected.code) << status << "\n" << output;
    if (expected.message != nullptr)
        EXPECT_NE(output.find(expected.message), std::string::npos) << output;
    else
        EXPECT_EQ(output.find("FILE "), std::string::npos) << output;
    if (paused) {
        EXPECT_NE(output.find("machine: the window was destroyed by another program; the program ends\n"),
                  std::string::npos)
            << output;
    }
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

TEST(FightExitPathsTest, Headless)
{
    for (Way way : {Way::OwnEnd, Way::FatalFileError, Way::DamagedFont, Way::Terminate, Way::Interrupt})
        Check(false, way);
}

// On SDL2 each way starts and stops a sanitized fight on the display, seconds
// each: every way is a test of its own, so that each has the whole time
// limit.
const char* WayName(Way way)
{
    static const char* const names[] = {"OwnEnd",        "FatalFileError",  "DamagedFont",
                                        "WindowClose",   "Terminate",       "Interrupt",
                                        "WindowKilled",  "WindowDestroyed", "PausedWindowDestroyed",
                                        "PausedWindowDestroyedThenTerminate"};
    return names[static_cast<int>(way)];
}

void PrintTo(Way way, std::ostream* out)
{
    *out << WayName(way);
}

class FightExitPathsOnSdlTest : public ::testing::TestWithParam<Way> {};

TEST_P(FightExitPathsOnSdlTest, EndsTheWayItMust)
{
    if (!ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY): the SDL2 ways are not run";
    Check(true, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, FightExitPathsOnSdlTest,
                         ::testing::Values(Way::FatalFileError, Way::DamagedFont, Way::WindowClose, Way::Terminate,
                                           Way::Interrupt, Way::WindowKilled, Way::WindowDestroyed,
                                           Way::PausedWindowDestroyed, Way::PausedWindowDestroyedThenTerminate),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(WayName(info.param)); });

// The mission flown to its own end (the end menu's restart entry) headless,
// optionally with a stop that comes as the result's temporary file has been
// made: the status, the output, the result file it left and the temporary
// files left in its folder.
struct ResultRun {
    ChildProgram::ExitStatus status;
    std::string output;
    std::string result; // the file's bytes, empty when not there
    std::vector<std::string> temporaries;
};

ResultRun FlyToTheEnd(int signal)
{
    ResultRun run;
    testsupport::ScratchDirectory scratch;
    EXPECT_TRUE(fixturegen::FightDataSet().WriteTo(scratch.Path().string()));
    ChildOptions options;
    options.arguments = {GAME_FIGHT, "lizl"};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", "headless"}, {"SDL_AUDIODRIVER", "dummy"}, {"GAME_KEYS", "2:esc 2.5:2 3:1"}};
    options.timeLimit = 40;
    if (signal != 0) {
        options.signalAtOpen = "fightout.tmp";
        options.openSignal = signal;
    }
    ChildProgram child;
    EXPECT_TRUE(child.Start(options));
    run.status = child.Wait(40);
    run.output = child.Output();
    const std::filesystem::path result = scratch.Path() / "dat" / "save" / "fightout.des";
    if (std::filesystem::is_regular_file(result)) {
        const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(result);
        run.result.assign(bytes.begin(), bytes.end());
    }
    run.temporaries = testsupport::ScratchDirectory::TemporaryFiles(scratch.Path());
    return run;
}

// A stop (SIGHUP as SIGTERM and SIGINT) that comes while fight writes the
// mission's result, just as its temporary file has been made: the result is
// written whole (as the end without the stop writes it) and renamed over its
// place, no temporary file stays behind, and the program ends with the
// stop's code at its next poll point.
TEST(FightExitPathsTest, AStopDuringTheResultsWriteWritesItWholeAndLeavesNoTemporaryFile)
{
    const ResultRun plain = FlyToTheEnd(0);
    ASSERT_TRUE(plain.status.exited && plain.status.code == 2) << plain.status << "\n" << plain.output;
    ASSERT_FALSE(plain.result.empty());
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const ResultRun stopped = FlyToTheEnd(signal);
        EXPECT_TRUE(stopped.status.exited && stopped.status.code == 128 + signal) << stopped.status << "\n"
                                                                                   << stopped.output;
        EXPECT_EQ(stopped.result, plain.result);
        EXPECT_TRUE(stopped.temporaries.empty()) << stopped.temporaries.front();
        EXPECT_EQ(stopped.output.find("Sanitizer"), std::string::npos) << stopped.output;
    }
}

} // namespace

#endif
