// Every way desktop ends, run as a user runs it: the built program in a
// child process on its demo data, headless and (where an X display is
// reachable) on SDL2. Each way ends with its exit code after the program's
// statics went: once the game was made, both options files are written
// whatever the way. The window destroyed by another program ends desktop
// with 129 also while another window covers it and its picture stands still
// (the title, a fatal message held), and a SIGTERM that comes before desktop
// could learn of it keeps its 143. A SIGTERM whose ordered stop cannot write
// an options file prints the fatal message and ends with 143 at once,
// without holding the message. A SIGHUP, SIGTERM or SIGINT that comes while
// an options file is written leaves it whole and no temporary file.
#include "platform/machine/Machine.h"
#include "tests/runner/ProgramRunner.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DesktopData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testsupport::ChildOptions;
using testsupport::ChildProgram;

namespace {

enum class Way {
    Refused,
    FatalFileError,
    DamagedFont,
    DamagedSave,
    WindowClose,
    Terminate,
    Interrupt,
    WindowKilled,
    WindowDestroyed,
    TimeRunsOut,
    CoveredWindowDestroyed,
    CoveredWindowDestroyedThenTerminate,
    HeldMessageWindowDestroyed,
    TerminateOptionsUnwritable
};

class DesktopExitPathsTest : public ::testing::Test {
protected:
    void Check(bool sdl, Way way)
    {
        SCOPED_TRACE(std::string(sdl ? "SDL2, way " : "headless, way ") + std::to_string(static_cast<int>(way)));
        testsupport::ScratchDirectory scratch;
        ASSERT_TRUE(fixturegen::DesktopDataSet().WriteTo(scratch.Path().string()));
        ChildOptions options;
        const char* word = way == Way::Refused ? "COLD" : way == Way::DamagedSave ? "warm" : "cold";
        options.arguments = {GAME_DESKTOP, word};
        options.directory = scratch.Path().string();
        options.environment = {{"GAME_BACKEND", sdl ? "sdl" : "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
        // Every wait of the way together, well inside the test's time limit.
        options.timeLimit = 80;
        if (sdl)
            options.environment.emplace_back("SDL_VIDEODRIVER", "x11");
        const bool held = way == Way::FatalFileError || way == Way::HeldMessageWindowDestroyed;
        if (held)
            options.failOpen = "border.pal";
        // The title's font cut short: its menu would have no entries.
        if (way == Way::DamagedFont)
            std::filesystem::resize_file(scratch.Path() / "gfx" / "fnt" / "dplarge.fnt", 40);
        // Back from a mission whose autosave is noise: the mission's result
        // cannot be taken.
        if (way == Way::DamagedSave)
            testsupport::ScratchDirectory::WriteText(scratch.Path() / "dat" / "save" / "save99.des",
                                                     runner::NoiseBytes(3000));
        // Headless the program runs in virtual time, too fast to be caught
        // running: the signal is there from the start and ends it before
        // the game is made. On SDL2 it comes while the title screen runs.
        const bool signal = way == Way::Terminate || way == Way::Interrupt;
        if (signal && !sdl)
            options.pendingSignal = way == Way::Terminate ? SIGTERM : SIGINT;
        // A SIGTERM at the title, whose ordered stop cannot write config.des
        // (a directory of that name): the stop meets the fatal create
        // error. Headless the signal comes as the title opens its border's
        // palette; on SDL2 once the title runs, as for Terminate.
        const bool stopMeetsFatal = way == Way::TerminateOptionsUnwritable;
        if (stopMeetsFatal) {
            std::filesystem::create_directory(scratch.Path() / "config.des");
            if (!sdl) {
                options.signalAtOpen = "border.pal";
                options.openSignal = SIGTERM;
            }
        }

        ChildProgram child;
        ASSERT_TRUE(child.Start(options));
        // On SDL2 the title screen is given time to come up first.
        if (way == Way::WindowClose) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            ASSERT_TRUE(child.CloseWindow()) << child.Output();
        }
        // The window ended from outside: its connection killed (as xkill
        // does) or the window destroyed by another client, once it has been
        // up for a while, so that the title screen runs in it however slowly
        // the program started (not while SDL is still making it); covered
        // by another window, the title is a still picture.
        const bool covered = way == Way::CoveredWindowDestroyed || way == Way::CoveredWindowDestroyedThenTerminate;
        const bool ended = way == Way::WindowKilled || way == Way::WindowDestroyed || covered;
        if (ended) {
            ASSERT_TRUE(child.WaitForWindow(60)) << child.Output();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            if (covered) {
                ASSERT_TRUE(child.WaitForStillPicture()) << child.Output();
            }
            if (way == Way::CoveredWindowDestroyedThenTerminate) {
                ASSERT_TRUE(child.EndWindowThenSignal(ChildProgram::WindowEnd::DestroyCovered, SIGTERM))
                    << child.Output();
            } else {
                const auto how = way == Way::WindowKilled      ? ChildProgram::WindowEnd::Kill
                                 : way == Way::WindowDestroyed ? ChildProgram::WindowEnd::Destroy
                                                               : ChildProgram::WindowEnd::DestroyCovered;
                ASSERT_TRUE(child.EndWindow(how)) << child.Output();
            }
        }
        if ((signal || stopMeetsFatal) && sdl) {
            // Once its window is open it runs (and has caught the signals),
            // however slowly it started.
            ASSERT_TRUE(child.WaitForWindow(60)) << child.Output();
            std::this_thread::sleep_for(std::chrono::seconds(3));
            child.Signal(way == Way::Interrupt ? SIGINT : SIGTERM);
        }
        // On SDL2 the fatal message stays in the window (opened for it when
        // the program had shown nothing yet) until the user dismisses it:
        // here with the close box, which leaves the code.
        if (sdl && (held || way == Way::DamagedFont || way == Way::DamagedSave)) {
            ASSERT_TRUE(child.WaitForOutput(way == Way::DamagedSave ? "FILE SIZE ERROR: " : "FILE OPEN ERROR: ", 60))
                << child.Output();
            if (way == Way::HeldMessageWindowDestroyed) {
                // Held in its window (opened for it), under another window:
                // a still picture.
                ASSERT_TRUE(child.WaitForWindow(60)) << child.Output();
                ASSERT_TRUE(child.WaitForStillPicture()) << child.Output();
                ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::DestroyCovered)) << child.Output();
            } else {
                EXPECT_TRUE(child.CloseHeldMessage()) << child.Output();
            }
        }
        // A still picture under another window learns of its window's end
        // at once, not when it is drawn again: well before the time is up.
        // The fatal message a stop meets is not held: the program ends by
        // itself, where a held message would wait for a key until the time
        // is up.
        const bool still = covered || way == Way::HeldMessageWindowDestroyed;
        const ChildProgram::ExitStatus status = child.Wait(still || stopMeetsFatal ? 20 : 90);
        const std::string& output = child.Output();
        // Left alone at its title, a headless program waits until the
        // machine's wait budget runs out, and ends with the budget's code.
        const int code = way == Way::Terminate || way == Way::CoveredWindowDestroyedThenTerminate || stopMeetsFatal
                             ? 143
                         : way == Way::Interrupt                                                   ? 130
                         : ended || way == Way::HeldMessageWindowDestroyed                         ? 129
                         : way == Way::TimeRunsOut ? platform::Machine::WaitBudgetExitCode
                                                   : 0;
        EXPECT_TRUE(status.exited && status.code == code) << status << "\n" << output;
        if (held) {
            EXPECT_NE(output.find("FILE OPEN ERROR: gfx\\pal\\gui\\border.pal ERRNO: "), std::string::npos) << output;
        }
        if (still) {
            EXPECT_NE(output.find("machine: the window was destroyed by another program; the program ends\n"),
                      std::string::npos)
                << output;
        }
        if (way == Way::DamagedFont) {
            EXPECT_NE(output.find("FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22\n"), std::string::npos) << output;
        }
        if (way == Way::DamagedSave) {
            EXPECT_NE(output.find("FILE SIZE ERROR: dat\\save\\save99.des ERRNO: 22\n"), std::string::npos) << output;
        }
        if (stopMeetsFatal) {
            EXPECT_NE(output.find("FILE CREATE ERROR: config.des ERRNO: 21\n"), std::string::npos) << output;
            EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "config.des"));
        }
        if (way == Way::Refused) {
            EXPECT_NE(output.find("FEHLER: Bitte starten Sie MV.EXE"), std::string::npos) << output;
        }
        // The budget's message, once (standard output and error together).
        if (way == Way::TimeRunsOut) {
            const std::string message = "machine: the wait budget of 180.000 virtual seconds ran out at title screen";
            const std::size_t first = output.find(message);
            EXPECT_NE(first, std::string::npos) << output;
            EXPECT_EQ(output.find(message, first + 1), std::string::npos) << output;
        }
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        if (!signal || sdl) {
            EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "config.des"));
            EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "configi.des"));
        }
    }
};

// Each way starts and stops a sanitized desktop, on SDL2 on the display,
// seconds each (the title screen comes up first): every way is a test of its
// own, so that each has the whole time limit.
const char* WayName(Way way)
{
    static const char* const names[] = {"Refused",
                                        "FatalFileError",
                                        "DamagedFont",
                                        "DamagedSave",
                                        "WindowClose",
                                        "Terminate",
                                        "Interrupt",
                                        "WindowKilled",
                                        "WindowDestroyed",
                                        "TimeRunsOut",
                                        "CoveredWindowDestroyed",
                                        "CoveredWindowDestroyedThenTerminate",
                                        "HeldMessageWindowDestroyed",
                                        "TerminateOptionsUnwritable"};
    return names[static_cast<int>(way)];
}

void PrintTo(Way way, std::ostream* out)
{
    *out << WayName(way);
}

// Headless too each way is a test of its own: desktop writes its data and
// runs its title for seconds each.
class DesktopExitPathsHeadlessTest : public DesktopExitPathsTest, public ::testing::WithParamInterface<Way> {};

TEST_P(DesktopExitPathsHeadlessTest, EndsTheWayItMust)
{
    Check(false, GetParam());
}

// (A damaged save headless: DamagedFilesTest, on the runner.)
INSTANTIATE_TEST_SUITE_P(Ways, DesktopExitPathsHeadlessTest,
                         ::testing::Values(Way::Refused, Way::FatalFileError, Way::DamagedFont, Way::Terminate,
                                           Way::Interrupt, Way::TimeRunsOut, Way::TerminateOptionsUnwritable),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(WayName(info.param)); });

class DesktopExitPathsOnSdlTest : public DesktopExitPathsTest, public ::testing::WithParamInterface<Way> {};

TEST_P(DesktopExitPathsOnSdlTest, EndsTheWayItMust)
{
    if (!ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY): the SDL2 ways are not run";
    Check(true, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopExitPathsOnSdlTest,
                         ::testing::Values(Way::Refused, Way::FatalFileError, Way::DamagedFont, Way::DamagedSave,
                                           Way::WindowClose, Way::Terminate, Way::Interrupt, Way::WindowKilled,
                                           Way::WindowDestroyed, Way::CoveredWindowDestroyed,
                                           Way::CoveredWindowDestroyedThenTerminate, Way::HeldMessageWindowDestroyed,
                                           Way::TerminateOptionsUnwritable),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(WayName(info.param)); });

struct StopDuringWrite {
    const char* temporary; // the options file's temporary file, as made
    int signal;
};

void PrintTo(const StopDuringWrite& stop, std::ostream* out)
{
    *out << stop.temporary << ", signal " << stop.signal;
}

// Runs desktop headless on the demo data until it ends by itself (at its
// title, where the machine's wait budget runs out), optionally with a stop
// that comes as the temporary file of an options file has been made; its
// status, its output, and the two options files it left.
struct OptionsRun {
    ChildProgram::ExitStatus status;
    std::string output;
    std::string story; // the files' bytes, empty when not there
    std::string training;
    std::vector<std::string> temporaries;
};

OptionsRun RunToTheEnd(const StopDuringWrite* stop)
{
    OptionsRun run;
    testsupport::ScratchDirectory scratch;
    EXPECT_TRUE(fixturegen::DesktopDataSet().WriteTo(scratch.Path().string()));
    ChildOptions options;
    options.arguments = {GAME_DESKTOP, "cold"};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
    options.timeLimit = 50;
    if (stop != nullptr) {
        options.signalAtOpen = stop->temporary;
        options.openSignal = stop->signal;
    }
    ChildProgram child;
    EXPECT_TRUE(child.Start(options));
    run.status = child.Wait(50);
    run.output = child.Output();
    for (const auto& [name, text] : {std::pair{"config.des", &run.story}, std::pair{"configi.des", &run.training}})
        if (std::filesystem::is_regular_file(scratch.Path() / name)) {
            const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(scratch.Path() / name);
            text->assign(bytes.begin(), bytes.end());
        }
    run.temporaries = testsupport::ScratchDirectory::TemporaryFiles(scratch.Path());
    return run;
}

// A stop (SIGHUP as SIGTERM and SIGINT) that comes while desktop writes an
// options file at its end, just as the file's temporary file has been made:
// it cuts the ordered end short nowhere. The file is written whole (as an
// end without the stop writes it) and renamed over its place, the other
// options file too, no temporary file stays behind, and the program ends
// with its own end's code: the stop came once the end was under way.
// Each signal is a test of its own (three runs of desktop each: the plain
// end and a stop at each options file's temporary file).
class DesktopStopDuringWriteTest : public ::testing::TestWithParam<int> {};

TEST_P(DesktopStopDuringWriteTest, WritesTheOptionsWholeAndLeavesNoTemporaryFile)
{
    const OptionsRun plain = RunToTheEnd(nullptr);
    ASSERT_TRUE(plain.status.exited && plain.status.code == platform::Machine::WaitBudgetExitCode)
        << plain.status << "\n" << plain.output;
    ASSERT_FALSE(plain.story.empty());
    ASSERT_FALSE(plain.training.empty());
    for (const char* temporary : {"config.tmp", "configi.tmp"}) {
        const StopDuringWrite stop{temporary, GetParam()};
        SCOPED_TRACE(::testing::PrintToString(stop));
        const OptionsRun stopped = RunToTheEnd(&stop);
        EXPECT_TRUE(stopped.status.exited && stopped.status.code == platform::Machine::WaitBudgetExitCode)
            << stopped.status << "\n" << stopped.output;
        EXPECT_EQ(stopped.story, plain.story);
        EXPECT_EQ(stopped.training, plain.training);
        EXPECT_TRUE(stopped.temporaries.empty()) << stopped.temporaries.front();
        EXPECT_EQ(stopped.output.find("Sanitizer"), std::string::npos) << stopped.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopStopDuringWriteTest, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGHUP    ? "Hangup"
                                                : info.param == SIGTERM ? "Terminate"
                                                                        : "Interrupt");
                         });

} // namespace
