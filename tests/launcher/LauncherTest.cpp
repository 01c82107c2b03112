// The launcher's table, its run with a fake start, and the built launcher
// with stand-ins and the real fight.
#include "launcher/Launcher.h"

#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

using launcher::Program;
using testsupport::ScratchDirectory;

namespace {

TEST(LauncherTest, EachCodeHasItsNextStart)
{
    const struct {
        Program program;
        int code;
        bool end;
        bool unexpected;
        bool notStarted;
        Program next;
        const char* word;
    } cases[] = {
        {Program::Desktop, 2, false, false, false, Program::Fight, "lizl"},
        {Program::Desktop, 0, true, false, false, Program::Desktop, ""},
        {Program::Desktop, 1, true, true, false, Program::Desktop, ""},
        {Program::Desktop, 101, true, true, true, Program::Desktop, ""},
        {Program::Desktop, 102, true, true, true, Program::Desktop, ""},
        {Program::Desktop, 110, true, true, true, Program::Desktop, ""},
        {Program::Desktop, 129, true, true, false, Program::Desktop, ""},
        {Program::Fight, 1, false, false, false, Program::Desktop, "warm"},
        {Program::Fight, 2, false, false, false, Program::Fight, "lizl"},
        {Program::Fight, 3, true, false, false, Program::Desktop, ""},
        {Program::Fight, 4, false, false, false, Program::Desktop, "autosave"},
        {Program::Fight, 0, true, true, false, Program::Desktop, ""},
        {Program::Fight, 101, true, true, true, Program::Desktop, ""},
        {Program::Fight, 102, true, true, false, Program::Desktop, ""},
        {Program::Fight, 110, true, true, true, Program::Desktop, ""},
        {Program::Fight, 139, true, true, false, Program::Desktop, ""},
    };
    for (const auto& c : cases) {
        const launcher::Next next = launcher::After(c.program, c.code);
        const std::string label = std::string(launcher::ProgramName(c.program)) + " " + std::to_string(c.code);
        EXPECT_EQ(next.end, c.end) << label;
        EXPECT_EQ(next.unexpected, c.unexpected) << label;
        EXPECT_EQ(next.notStarted, c.notStarted) << label;
        if (!next.end) {
            EXPECT_EQ(next.start.program, c.next) << label;
            EXPECT_EQ(next.start.word, c.word) << label;
        }
    }
}

// A fake start: the codes each program gives in turn; records the starts.
struct Fake {
    std::vector<int> desktopCodes, fightCodes;
    std::vector<std::string> started;
    int operator()(const std::string& path, const std::vector<std::string>& arguments)
    {
        // Built piece by piece: gcc 12, optimising, takes a string joined to
        // a literal and another string for an overlapping copy (-Wrestrict).
        std::string start = path;
        start += ' ';
        start += arguments.at(0);
        started.push_back(start);
        std::vector<int>& codes = path == "D" ? desktopCodes : fightCodes;
        if (codes.empty())
            return -1;
        const int code = codes.front();
        codes.erase(codes.begin());
        return code;
    }
};

TEST(LauncherTest, ARunFollowsTheCodes)
{
    launcher::Options options;
    options.desktop = "D";
    options.fight = "F";
    Fake fake{{2, 2, 0}, {1, 2, 4}, {}};
    std::string output;
    EXPECT_EQ(launcher::Run(options, std::ref(fake), output), 0);
    const std::vector<std::string> want = {"D cold", "F lizl", "D warm", "F lizl", "F lizl", "D autosave"};
    EXPECT_EQ(fake.started, want);
    EXPECT_EQ(output, "launcher: desktop cold\nlauncher: fight lizl\nlauncher: desktop warm\nlauncher: fight lizl\n"
                      "launcher: fight lizl\nlauncher: desktop autosave\n"
                      "launcher: desktop ended with exit code 0\n");
}

// The launcher's code: 1 after a code the table does not know, the
// program's own after one that says it did not start.
TEST(LauncherTest, OtherCodesEndTheRunNamingProgramAndCode)
{
    launcher::Options options;
    options.desktop = "D";
    options.fight = "F";
    options.first = {Program::Fight, "lizl"};
    Fake fake{{}, {139}, {}};
    std::string output;
    EXPECT_EQ(launcher::Run(options, std::ref(fake), output), 1);
    EXPECT_EQ(output, "launcher: fight lizl\nlauncher: fight ended with exit code 139\n");
    Fake notStarted{{2}, {1, 110}, {}};
    output.clear();
    EXPECT_EQ(launcher::Run(options, std::ref(notStarted), output), 110);
    EXPECT_EQ(output, "launcher: fight lizl\nlauncher: desktop warm\nlauncher: fight lizl\n"
                      "launcher: fight ended with exit code 110\n");
    Fake missing{{}, {}, {}};
    output.clear();
    EXPECT_EQ(launcher::Run(options, std::ref(missing), output), 1);
    EXPECT_EQ(output, "launcher: fight lizl\nlauncher: fight could not be started (F)\n");
    // A program its start function stopped before it ended (the headless
    // runner's time limit) did start: it is told as stopped.
    Fake stopped{{launcher::StoppedBeforeItsEnd}, {1}, {}};
    output.clear();
    EXPECT_EQ(launcher::Run(options, std::ref(stopped), output), 1);
    EXPECT_EQ(output, "launcher: fight lizl\nlauncher: desktop warm\nlauncher: desktop was stopped before it ended (D)\n");
}

// Starts the launcher (the built one unless another path is given) in the
// current directory; its standard output goes to the file.
int StartLauncher(const std::vector<std::string>& arguments, const std::string& outputFile,
                  const std::string& path = LAUNCHER_PATH)
{
    std::vector<std::string> strings = {path};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ScratchDirectory::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(LauncherProcessTest, TheLauncherStartsTheProgramsInTurn)
{
    ScratchDirectory scratch;
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    std::filesystem::create_symlink(STANDIN_PATH, "fight");
    ScratchDirectory::WriteText("desktop.codes", "2\n2\n0\n");
    ScratchDirectory::WriteText("fight.codes", "1\n4\n");
    // The built launcher has the real programs beside it: the stand-ins are
    // named.
    const std::vector<std::string> here = {"--desktop", "./desktop", "--fight", "./fight"};
    EXPECT_EQ(StartLauncher(here, "out.txt"), 0);
    EXPECT_EQ(Read("launch.log"), "desktop cold\nfight lizl\ndesktop warm\nfight lizl\ndesktop autosave\n");
    EXPECT_EQ(Read("out.txt"), "launcher: desktop cold\nlauncher: fight lizl\nlauncher: desktop warm\n"
                               "launcher: fight lizl\nlauncher: desktop autosave\n"
                               "launcher: desktop ended with exit code 0\n");
    // desktop without a mouse driver: 102 ends the run, and the launcher
    // with it.
    ScratchDirectory::WriteText("desktop.codes", "102\n");
    std::filesystem::remove("launch.log");
    EXPECT_EQ(StartLauncher(here, "out.txt"), 102);
    EXPECT_EQ(Read("launch.log"), "desktop cold\n");
    EXPECT_EQ(Read("out.txt"), "launcher: desktop cold\nlauncher: desktop ended with exit code 102\n");
}

// Arguments the launcher does not take: each is a usage error, one line
// naming it and the usage line after it, and exit code 2, before anything
// starts (the stand-ins, which would log their start, are there to be
// started). --help prints the usage line alone and ends with 0.
TEST(LauncherProcessTest, BadArgumentsAreAUsageErrorAndStartNothing)
{
    const std::string usage =
        "usage: launcher [--desktop PATH] [--fight PATH] [--start desktop|fight] [--max-starts N]\n";
    const struct {
        std::vector<std::string> arguments;
        std::string line; // the first line; empty: the usage alone
        int code;
    } cases[] = {
        {{"--max-starts", "abc"}, "launcher: --max-starts abc: ", 2},
        {{"--max-starts", "-1"}, "launcher: --max-starts -1: ", 2},
        {{"--max-starts", "4abc"}, "launcher: --max-starts 4abc: ", 2},
        {{"--max-starts", ""}, "launcher: --max-starts : ", 2},
        {{"--max-starts", " 3"}, "launcher: --max-starts  3: ", 2},
        {{"--max-starts", "nan"}, "launcher: --max-starts nan: ", 2},
        {{"--max-starts", "2147483648"}, "launcher: --max-starts 2147483648: ", 2},
        {{"--max-starts", "99999999999999999999"}, "launcher: --max-starts 99999999999999999999: ", 2},
        {{"--max-starts"}, "launcher: --max-starts needs a value", 2},
        {{"--start", "setup"}, "launcher: --start setup: ", 2},
        {{"--start", "bogus"}, "launcher: --start bogus: ", 2},
        {{"--desktop"}, "launcher: --desktop needs a value", 2},
        {{"--fight", ""}, "launcher: --fight: an empty path", 2},
        {{"--frames", "3"}, "launcher: unknown option --frames", 2},
        {{"--bogus"}, "launcher: unknown option --bogus", 2},
        {{"-1"}, "launcher: unknown option -1", 2},
        {{"nan"}, "launcher: \"nan\": ", 2},
        {{"--start", "fight", "extra"}, "launcher: \"extra\": ", 2},
        {{"--help"}, "", 0},
        {{"--max-starts", "3", "-h"}, "", 0},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& argument : c.arguments)
            name += "[" + argument + "]";
        SCOPED_TRACE(name);
        ScratchDirectory scratch;
        std::filesystem::create_symlink(STANDIN_PATH, "desktop");
        std::filesystem::create_symlink(STANDIN_PATH, "fight");
        testsupport::ChildOptions options;
        options.arguments = {LAUNCHER_PATH, "--desktop", "./desktop", "--fight", "./fight"};
        options.arguments.insert(options.arguments.end(), c.arguments.begin(), c.arguments.end());
        testsupport::ChildProgram launcher;
        ASSERT_TRUE(launcher.Start(options));
        const testsupport::ChildProgram::ExitStatus status = launcher.Wait(30);
        EXPECT_TRUE(status.exited && status.code == c.code) << status << "\n" << launcher.Output();
        const std::string output = launcher.Output();
        const std::size_t end = output.find('\n');
        if (c.line.empty()) {
            EXPECT_EQ(output, usage);
        } else {
            ASSERT_NE(end, std::string::npos) << output;
            EXPECT_EQ(output.substr(0, c.line.size()), c.line) << output;
            EXPECT_EQ(output.substr(end + 1), usage) << output;
        }
        // Nothing was made: the folder holds the two stand-ins alone.
        const auto entries = std::distance(std::filesystem::directory_iterator("."), {});
        EXPECT_EQ(entries, 2) << (std::filesystem::exists("launch.log") ? Read("launch.log") : "");
    }
    // A count it takes: the run ends after that many starts; 0, as without
    // it, sets no limit, and the run goes on to the game's end.
    const struct {
        const char* count;
        int code;
        const char* started;
    } counts[] = {
        {"03", 1, "desktop cold\nfight lizl\ndesktop warm\n"},
        {"0", 0, "desktop cold\nfight lizl\ndesktop warm\nfight lizl\n"},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(std::string("--max-starts ") + c.count);
        ScratchDirectory scratch;
        std::filesystem::create_symlink(STANDIN_PATH, "desktop");
        std::filesystem::create_symlink(STANDIN_PATH, "fight");
        ScratchDirectory::WriteText("desktop.codes", "2\n2\n");
        ScratchDirectory::WriteText("fight.codes", "1\n3\n");
        EXPECT_EQ(StartLauncher({"--desktop", "./desktop", "--fight", "./fight", "--max-starts", c.count}, "out.txt"),
                  c.code);
        EXPECT_EQ(Read("launch.log"), c.started);
    }
}

// Without paths the launcher takes a program beside its own executable
// before one of the current directory, and one of the current directory
// when none is beside it.
TEST(LauncherProcessTest, TheProgramsAreFoundBesideTheLauncherThenHere)
{
    ScratchDirectory scratch;
    std::filesystem::create_directory("bin");
    std::filesystem::copy_file(LAUNCHER_PATH, "bin/launcher");
    std::filesystem::create_symlink(STANDIN_PATH, "bin/fight");
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    // A "fight" here that cannot be started: taking it would end the run.
    ScratchDirectory::WriteText("fight", "not a program\n");
    ScratchDirectory::WriteText("desktop.codes", "2\n");
    ScratchDirectory::WriteText("fight.codes", "3\n");
    EXPECT_EQ(StartLauncher({}, "out.txt", (scratch.Path() / "bin/launcher").string()), 0);
    EXPECT_EQ(Read("launch.log"), "desktop cold\nfight lizl\n");
    EXPECT_EQ(Read("out.txt"), "launcher: desktop cold\nlauncher: fight lizl\n"
                               "launcher: fight ended with exit code 3\n");
}

// A program the launcher cannot start (no such file, no permission to run
// it, no program in it): the exec fails in the child, which reports its
// error through the pipe a successful exec closes, and the launcher says
// that the program could not be started, starts nothing more and ends with
// 1. (Taken for a program that ran, the child's end would be named as an
// exit code, 127 or a SIGPIPE's 141.)
TEST(LauncherProcessTest, AProgramThatCannotBeStartedIsReportedSo)
{
    const struct {
        const char* name;
        const char* text; // the file's text (nullptr: no file)
        std::filesystem::perms perms;
    } cases[] = {
        {"missing", nullptr, std::filesystem::perms::none},
        {"not executable", "not a program\n", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write},
        {"no program", "not a program\n", std::filesystem::perms::owner_all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        std::filesystem::create_symlink(STANDIN_PATH, "fight");
        if (c.text != nullptr) {
            ScratchDirectory::WriteText("desktop", c.text);
            std::filesystem::permissions("desktop", c.perms);
        }
        EXPECT_EQ(StartLauncher({"--desktop", "./desktop", "--fight", "./fight"}, "out.txt"), 1);
        EXPECT_EQ(Read("out.txt"), "launcher: desktop cold\nlauncher: desktop could not be started (./desktop)\n");
        EXPECT_FALSE(std::filesystem::exists("launch.log"));
    }
}

// The README's line that plays the game in a window, on a host without a
// display: the program the launcher starts (desktop, or fight) says so in
// one line and ends at once with 110, and the launcher with the same code;
// neither runs on in a window nobody sees. (The built launcher has the real
// programs beside it; each runs in its data.) Without a session's runtime
// directory the Wayland library has a line of its own to say, which the
// program keeps quiet.
TEST(LauncherProcessTest, WithoutADisplayTheGameEndsAtOnceSayingSo)
{
    if (std::filesystem::exists("/dev/dri"))
        GTEST_SKIP() << "this machine has a graphics card's display (/dev/dri), which SDL may take";
    const struct {
        std::vector<std::string> arguments;
        const char* start;
        const char* program;
        fixturegen::DataSet (*data)();
    } runs[] = {
        {{LAUNCHER_PATH}, "desktop cold", "desktop", fixturegen::GameDataSet},
        {{LAUNCHER_PATH, "--start", "fight"}, "fight lizl", "fight", fixturegen::FightDataSet},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.start);
        ScratchDirectory scratch;
        ASSERT_TRUE(run.data().WriteTo(scratch.Path().string()));
        testsupport::ChildOptions options;
        options.arguments = run.arguments;
        options.directory = scratch.Path().string();
        options.environment = {{"GAME_BACKEND", "sdl"}};
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
        testsupport::ChildProgram child;
        ASSERT_TRUE(child.Start(options));
        const testsupport::ChildProgram::ExitStatus status = child.Wait(60);
        EXPECT_TRUE(status.exited && status.code == 110) << status << "\n" << child.Output();
        // Built piece by piece (-Wrestrict, as above).
        std::string want = "launcher: ";
        want += run.start;
        want += "\nmachine: no display for the SDL2 backend's window (SDL's video reached none, only its offscreen "
                "driver); not started; SDL_VIDEODRIVER chooses SDL's video driver (x11, wayland, kmsdrm)\n"
                "launcher: ";
        want += run.program;
        want += " ended with exit code 110\n";
        EXPECT_EQ(child.Output(), want);
    }
}

// The real fight, headless with a key script that restarts the scenario:
// exit code 2 makes the launcher start fight again.
TEST(LauncherProcessTest, FightsRestartRunsFightAgain)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(fixturegen::FightDataSet().WriteTo(scratch.Path().string()));
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    std::filesystem::create_symlink(FIGHT_PATH, "fight");
    ScratchDirectory::WriteText("desktop.codes", "2\n");
    ::setenv("GAME_KEYS", "2:esc 2.5:2 3:1", 1);
    ::unsetenv("GAME_BACKEND");
    const int code = StartLauncher({"--desktop", "./desktop", "--fight", "./fight", "--max-starts", "3"}, "out.txt");
    ::unsetenv("GAME_KEYS");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Read("out.txt"), "launcher: desktop cold\nlauncher: fight lizl\nlauncher: fight lizl\n"
                               "launcher: fight ended with exit code 2, stopped after 3 starts\n");
    EXPECT_NE(Read("dat/save/fightout.des").find("Destination = RestartScenario\r\n"), std::string::npos);
}

} // namespace
