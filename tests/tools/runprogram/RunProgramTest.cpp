// The runprogram tool as a user runs it: the built program in a child
// process. Its exit code is 0 for a program that ran for the seconds asked
// for, whether it was stopped at the end of a frame (fight) or while it
// waited for its input (desktop's title, setup's greeting), headless and in
// a window (SDL's dummy video driver, which the suites ask for); 1 for a run
// stopped otherwise. In a window the key script types what it types
// headless (setup's drive letter and answer, past the path entry). Asked for
// a window where there is no display, the tool refuses as the programs do:
// one line, exit code 110. A usage error (a bad value, a mark's name that
// is no file name in the directory, a key script that does not parse, a
// directory that cannot be made, a picture with no folder to go into, no
// game to keep) is one line on the error output and exit code 2, and
// leaves nothing made; a picture that cannot be written at the end (a
// mark's screen too) is a line on the error output and exit code 1.
// A start of the game stopped at its time is told as stopped.
#include "tests/support/ChildProgram.h"
#include "tests/support/NoDisplay.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#ifdef GAME_RUNPROGRAM

using testsupport::ChildOptions;

namespace {

using Outcome = testsupport::ChildRun;

// runprogram with the arguments in a scratch directory of its own, with the
// environment given (the test program's otherwise: SDL's dummy drivers).
// 90 s at most: the sanitized build makes desktop's demo set in some 20 s on
// a loaded machine.
Outcome RunTool(const testsupport::ScratchDirectory& scratch, const std::vector<std::string>& arguments,
                const std::vector<std::pair<std::string, std::string>>& environment = {},
                const std::vector<std::string>& unset = {},
                ChildOptions::Streams streams = ChildOptions::Streams::Both)
{
    ChildOptions options;
    options.streams = streams;
    options.arguments.push_back(GAME_RUNPROGRAM);
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.directory = scratch.Path().string();
    options.environment = environment;
    options.unset = unset;
    return testsupport::RunChild(options, 90);
}

// The machine time of the tool's line "runprogram: NAME stopped after ...
// T s: why"; -1 without one.
double StoppedAfter(const std::string& output, const std::string& program)
{
    const std::regex line("runprogram: " + program + " stopped after (?:[0-9]+ frames, )?([0-9]+[.][0-9]{3}) s: ");
    std::smatch match;
    return std::regex_search(output, match, line) ? std::atof(match[1].str().c_str()) : -1.0;
}

// Three seconds of each program, headless and in a window: fight is
// stopped at the end of a frame (in the mission), desktop while its title
// waits for a click, setup's small install while its greeting waits for a
// key. Each a test of its own: a run in a window takes its seconds of the
// host's time, and the sanitized build's start of desktop takes more.
struct SecondsCase {
    const char* program;
    std::vector<std::string> arguments; // after the program's name
    bool window;
};

void PrintTo(const SecondsCase& c, std::ostream* out)
{
    *out << c.program << (c.window ? " in a window" : " headless");
}

std::string SecondsCaseName(const ::testing::TestParamInfo<SecondsCase>& info)
{
    return std::string(info.param.program) + (info.param.window ? "InAWindow" : "Headless");
}

std::vector<SecondsCase> SecondsCases()
{
    std::vector<SecondsCase> cases;
    for (bool window : {false, true}) {
        cases.push_back({"fight", {"--seconds", "3"}, window});
        cases.push_back({"desktop", {"--seconds", "3"}, window});
        cases.push_back({"setup", {"--install", "--seconds", "3"}, window});
    }
    return cases;
}

class RunProgramSecondsTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(RunProgramSecondsTest, ARunThatRanItsSecondsEndsWithZero)
{
    const SecondsCase& c = GetParam();
    testsupport::ScratchDirectory scratch;
    std::vector<std::string> arguments = {c.program, "--dir", "run"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    if (c.window)
        arguments.push_back("--sdl");
    const Outcome run = RunTool(scratch, arguments);
    EXPECT_TRUE(run.status.exited && run.status.code == 0) << run.status << "\n" << run.output;
    EXPECT_GE(StoppedAfter(run.output, c.program), 3.0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, RunProgramSecondsTest, ::testing::ValuesIn(SecondsCases()), SecondsCaseName);

// A run stopped for another reason than the seconds asked for, or one that
// ran them when an exit code was expected, ends the tool with 1.
TEST(RunProgramTest, ARunStoppedOtherwiseEndsWithOne)
{
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"the seconds ran out where a code was expected", {"fight", "--seconds", "3", "--expect", "0"}},
        {"the seconds ran out where a code was expected", {"setup", "--install", "--seconds", "3", "--expect", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.arguments.front());
        testsupport::ScratchDirectory scratch;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin() + 1, {"--dir", "run"});
        const Outcome run = RunTool(scratch, arguments);
        EXPECT_TRUE(run.status.exited && run.status.code == 1) << run.status << "\n" << run.output;
    }
}

// In a window the keys type what they type headless: the drive grid's
// capital C (Shift+C), Enter on the path entry, y to the question, the
// read-me's next page and out; setup ends with 0 after writing the hand-over
// file.
TEST(RunProgramTest, InAWindowSetupsKeysGoPastThePathEntry)
{
    testsupport::ScratchDirectory scratch;
    const Outcome run = RunTool(scratch, {"setup", "--install", "--dir", "run", "--sdl", "--seconds", "30",
                                          "--keys", "1:enter 2:shift+c 3:enter 4:y 5:pgdn 6:esc", "--expect", "0",
                                          "--", "C:\\TEMP\\PATH.TXT"});
    EXPECT_TRUE(run.status.exited && run.status.code == 0) << run.status << "\n" << run.output;
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "run" / "c" / "TEMP" / "PATH.TXT")) << run.output;
}

// Without a display the window is refused at once, in the programs' one
// line, before anything is written; a display that is named but cannot be
// reached is none either.
TEST(RunProgramTest, WithoutADisplayAWindowIsRefusedInOneLine)
{
    for (const testsupport::NoDisplayHost& host : testsupport::NoDisplayHosts()) {
        for (const char* program : {"fight", "desktop", "setup"}) {
            SCOPED_TRACE(std::string(program) + " " + host.why);
            testsupport::ScratchDirectory scratch;
            const Outcome run = RunTool(scratch, {program, "--dir", "run", "--sdl", "--seconds", "3"},
                                        host.environment, testsupport::DisplayVariables());
            EXPECT_TRUE(run.status.exited && run.status.code == 110) << run.status << "\n" << run.output;
            EXPECT_EQ(testsupport::NoDisplayLineDiffers(run.output, host), "") << run.output;
            EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "run")) << "refused before its data was written";
        }
    }
}

// A usage error is told in one line on standard error, ends the tool with 2
// and makes nothing: no directory, no data, no options file. The scratch
// directory holds a file FILE; a name of 300 letters cannot be made, after
// the folders above it could.
TEST(RunProgramTest, AUsageErrorIsOneLineAndTwoAndMakesNothing)
{
    const std::string tooLong(300, 'n');
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a file as the directory", {"fight", "--dir", "FILE", "--seconds", "3"}},
        {"a directory below a file", {"desktop", "--dir", "FILE/run", "--seconds", "3"}},
        {"a directory that cannot be made", {"setup", "--dir", "a/b/" + tooLong + "/c", "--seconds", "3"}},
        {"negative seconds", {"fight", "--dir", "run", "--seconds", "-3"}},
        {"seconds that are no number", {"desktop", "--dir", "run", "--seconds", "abc"}},
        {"seconds after a number", {"fight", "--dir", "run", "--seconds", "3s"}},
        {"an exit code that is no number", {"setup", "--dir", "run", "--expect", "abc"}},
        {"a mark's time that is no number", {"fight", "--dir", "run", "--marks", "title:abc"}},
        {"an option without its value", {"fight", "--dir", "run", "--seconds"}},
        {"the game's directory a file", {"game", "--dir", "FILE", "--road"}},
        {"no game where the data is kept", {"game", "--dir", "run", "--keep-data", "--road"}},
        {"the game's seconds no number", {"game", "--dir", "run", "--seconds", "-1"}},
        {"a key script that does not parse", {"fight", "--dir", "run", "--keys", "garbage"}},
        {"a key that names no key", {"setup", "--install", "--dir", "run", "--keys", "1:nokey"}},
        {"the game's key script that does not parse", {"game", "--dir", "run", "--keys", "zz:qq"}},
        {"a later start's key script", {"game", "--dir", "run", "--next", "--keys", "1:nokey"}},
        {"a last screen whose folder is not there", {"fight", "--dir", "run", "--screen", "/no/such/dir/x.tga"}},
        {"a last screen that is a folder", {"desktop", "--dir", "run", "--screen", "."}},
        {"a graphics picture below a file", {"setup", "--dir", "run", "--graphics", "FILE/x.tga"}},
        // A mark's name is a file's in the directory.
        {"a mark's name out of the directory", {"fight", "--dir", "run", "--marks", "../../../x:0.5"}},
        {"a mark's name in a folder of the directory", {"desktop", "--dir", "run", "--marks", "a:1 sub/x:0.5"}},
        {"a mark's name too long for a file", {"fight", "--dir", "run", "--marks", tooLong.substr(0, 252) + ":1"}},
        {"a game's mark's name out of its directory", {"game", "--dir", "run", "--next", "--marks", "../x:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDirectory scratch;
        testsupport::ScratchDirectory::WriteText(scratch.Path() / "FILE", "a file\n");
        const Outcome run = RunTool(scratch, c.arguments, {}, {}, ChildOptions::Streams::ErrorOnly);
        EXPECT_TRUE(run.status.exited && run.status.code == 2) << run.status << "\n" << run.output;
        EXPECT_TRUE(std::regex_match(run.output, std::regex("runprogram: [^\n]+\n"))) << run.output;
        EXPECT_EQ(testsupport::ScratchDirectory::NamesBelow(scratch.Path()), std::vector<std::string>{"FILE"});
    }
}

// A picture asked for that cannot be written once the run has ended (a
// folder that takes no files, a folder in a mark's picture's place) fails
// the run: told on the error output, and exit code 1. A picture may go into
// the run's own directory, which the run makes.
TEST(RunProgramTest, APictureThatCannotBeWrittenEndsWithOne)
{
    testsupport::ScratchDirectory scratch;
    const Outcome run =
        RunTool(scratch, {"fight", "--dir", "run", "--seconds", "1", "--screen", "/proc/runprogram.tga"}, {}, {},
                ChildOptions::Streams::ErrorOnly);
    EXPECT_TRUE(run.status.exited && run.status.code == 1) << run.status << "\n" << run.output;
    EXPECT_EQ(run.output, "runprogram: cannot write the last screen to /proc/runprogram.tga\n");

    std::filesystem::create_directories(scratch.Path() / "marked" / "x.tga");
    const Outcome marked = RunTool(scratch, {"fight", "--dir", "marked", "--seconds", "1", "--marks", "x:0.5 y:0.6"},
                                   {}, {}, ChildOptions::Streams::ErrorOnly);
    EXPECT_TRUE(marked.status.exited && marked.status.code == 1) << marked.status << "\n" << marked.output;
    EXPECT_EQ(marked.output, "runprogram: cannot write the screen x at 0.500 s to marked/x.tga\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch.Path() / "marked" / "y.tga"));
    EXPECT_EQ(testsupport::ScratchDirectory::TemporaryFiles(scratch.Path()), std::vector<std::string>{});

    const Outcome inRun = RunTool(scratch, {"fight", "--dir", "new", "--seconds", "1", "--screen", "new/end.tga"});
    EXPECT_TRUE(inRun.status.exited && inRun.status.code == 0) << inRun.status << "\n" << inRun.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch.Path() / "new" / "end.tga")) << inRun.output;
}

// A start of the game stopped at its time limit did start: the launcher's
// line tells that it was stopped, not that it could not start.
TEST(RunProgramTest, AGameStartStoppedAtItsTimeIsToldAsStopped)
{
    testsupport::ScratchDirectory scratch;
    const Outcome run = RunTool(scratch, {"game", "--dir", "run", "--seconds", "2"});
    EXPECT_TRUE(run.status.exited && run.status.code == 1) << run.status << "\n" << run.output;
    EXPECT_NE(run.output.find("launcher: desktop was stopped before it ended (desktop)\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("could not be started"), std::string::npos) << run.output;
}

} // namespace

#endif
