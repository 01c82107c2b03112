// The tools' command lines as a user types them, each tool built and run as
// a child process in a scratch folder that holds a file FILE and an empty
// folder FOLDER. A word a tool cannot use is told in one line that names
// it, with the usage after it, and exit code 2; nothing is made (the
// folder stays as it was) and nothing is started (no process of the
// child's is left). --help prints the usage and ends with 0, making
// nothing. A demo asked for a picture of a window that it cannot write
// (headless there is none) says so and ends with 1.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifdef GAME_TOOL_ARGUMENTS

using testsupport::ChildOptions;

namespace {

// The tool (the idle meter through the shell) with the words, headless, in
// the scratch folder, for 90 s at most.
testsupport::ChildRun RunTool(const testsupport::ScratchDirectory& scratch, const std::string& tool,
                              const std::vector<std::string>& words)
{
    ChildOptions options;
    if (tool == GAME_IDLECPU)
        options.arguments.push_back("/bin/sh");
    options.arguments.push_back(tool);
    options.arguments.insert(options.arguments.end(), words.begin(), words.end());
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", "headless"}};
    return testsupport::RunChild(options, 90);
}

std::vector<std::string> Below(const testsupport::ScratchDirectory& scratch)
{
    return testsupport::ScratchDirectory::NamesBelow(scratch.Path());
}

// A scratch folder with FILE and FOLDER.
void Furnish(const testsupport::ScratchDirectory& scratch)
{
    testsupport::ScratchDirectory::WriteText(scratch.Path() / "FILE", "a file\n");
    std::filesystem::create_directory(scratch.Path() / "FOLDER");
}

const std::vector<std::string> Furnished = {"FILE", "FOLDER"};

// The output's lines.
std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        lines.push_back(output.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
}

struct BadCase {
    const char* name; // the tool's name, which its line begins with
    std::string tool; // its path
    std::vector<std::string> words;
    std::string named; // the bad word, which the line names
};

std::vector<BadCase> BadCases()
{
    const std::string film = GAME_FILM, idle = GAME_IDLECPU, video = GAME_VIDEODEMO, window = GAME_WINDOWDEMO,
                      scene = GAME_SCENERENDER, surface = GAME_SURFACERENDER, seeds = GAME_FUZZSEEDS,
                      search = GAME_SEARCHPATH, vesa = GAME_VESAINFO;
    return {
        {"film", film, {"encode", "--rate", "99999999999", "x.mvi", "FILE"}, "99999999999"},
        {"film", film, {"encode", "--rate", "abc", "x.mvi", "FILE"}, "abc"},
        {"film", film, {"encode", "--rate", "0", "x.mvi", "FILE"}, "--rate 0"},
        {"film", film, {"encode", "--key", "-1", "x.mvi", "FILE"}, "-1"},
        {"film", film, {"encode", "--threshold", "xyz", "x.mvi", "FILE"}, "xyz"},
        {"film", film, {"encode", "--threshold", "nan", "x.mvi", "FILE"}, "nan"},
        {"film", film, {"encode", "--bogus", "x.mvi", "FILE"}, "--bogus"},
        {"film", film, {"encode", "--rate"}, "--rate"},
        {"film", film, {"encode", "/no/such/dir/x.mvi", "FILE"}, "/no/such/dir"},
        {"film", film, {"encode", "FOLDER", "FILE"}, "FOLDER"},
        {"film", film, {"decode", "none.mvi", "/no/such/dir/x-"}, "/no/such/dir"},
        {"film", film, {"remix", "x.mvi"}, "remix"},
        {"idlecpu.sh", idle, {"abc", "sleep", "30"}, "abc"},
        {"idlecpu.sh", idle, {"-5", "sleep", "30"}, "-5"},
        {"idlecpu.sh", idle, {"0", "sleep", "30"}, "0"},
        {"idlecpu.sh", idle, {"--settle", "x", "5", "sleep", "30"}, "--settle x"},
        {"idlecpu.sh", idle, {"5"}, "5"},
        {"videodemo", video, {"out", "--seconds", "-3"}, "-3"},
        {"videodemo", video, {"out", "--seconds", "abc"}, "abc"},
        {"videodemo", video, {"out", "--capture", "/no/such/dir/x.tga"}, "/no/such/dir"},
        {"videodemo", video, {"out", "--capture", "FOLDER"}, "FOLDER"},
        {"videodemo", video, {"out", "extra"}, "extra"},
        {"videodemo", video, {"--seconds"}, "--seconds"},
        {"windowdemo", window, {"bogus", "extra"}, "extra"},
        {"windowdemo", window, {"out", "--seconds", "inf"}, "inf"},
        {"windowdemo", window, {"out", "--capture", "x.tga"}, "--capture"},
        {"scenerender", scene, {"out", "--seconds", "-1"}, "-1"},
        {"scenerender", scene, {"out", "--capture", "/no/such/dir/x.tga"}, "/no/such/dir"},
        {"scenerender", scene, {"out", "extra"}, "extra"},
        {"surfacerender", surface, {"out", "--pose", "-1"}, "-1"},
        {"surfacerender", surface, {"out", "--pose", "99"}, "99"},
        {"surfacerender", surface, {"out", "--pose", "abc"}, "abc"},
        {"surfacerender", surface, {"out", "--seconds", "-3"}, "-3"},
        {"surfacerender", surface, {"out", "--seconds", "abc"}, "abc"},
        {"surfacerender", surface, {"out", "--capture", "/no/such/dir/x.tga"}, "/no/such/dir"},
        {"fuzzseeds", seeds, {"--bogus"}, "--bogus"},
        {"fuzzseeds", seeds, {"out", "extra"}, "extra"},
        {"searchpath", search, {"--bogus", "setup.ini"}, "--bogus"},
        {"searchpath", search, {"-d", "bad", "setup.ini"}, "bad"},
        {"searchpath", search, {"-d"}, "-d"},
        {"vesainfo", vesa, {"bogus"}, "bogus"},
        {"vesainfo", vesa, {"vbe2", "extra"}, "extra"},
    };
}

// Each case: exit code 2, its line naming the word, the usage after it,
// nothing made, nothing started.
TEST(BadArgumentsTest, AWordAToolCannotUseIsToldAndNothingIsMadeOrStarted)
{
    for (const BadCase& c : BadCases()) {
        std::string said = c.name;
        for (const std::string& word : c.words)
            said += " " + word;
        SCOPED_TRACE(said);
        testsupport::ScratchDirectory scratch;
        Furnish(scratch);
        const testsupport::ChildRun run = RunTool(scratch, c.tool, c.words);
        EXPECT_TRUE(run.status.exited && run.status.code == 2) << run.status << "\n" << run.output;
        EXPECT_EQ(Below(scratch), Furnished) << "nothing made";
        EXPECT_FALSE(run.processLeft) << "nothing started";
        std::vector<std::string> lines = Lines(run.output);
        lines.resize(std::max<std::size_t>(lines.size(), 2));
        EXPECT_NE(lines[0].find(std::string(c.name) + ": "), std::string::npos) << run.output;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << "the line names the word\n" << run.output;
        EXPECT_EQ(lines[1].rfind("usage: ", 0), 0u) << "the usage follows\n" << run.output;
    }
}

// --help: the usage on the output, exit code 0, nothing made.
TEST(BadArgumentsTest, HelpPrintsTheUsageAndMakesNothing)
{
    const struct {
        std::string tool;
        std::vector<std::string> words;
    } cases[] = {
        {GAME_FILM, {"--help"}},
        {GAME_FILM, {"encode", "--help"}},
        {GAME_IDLECPU, {"--help"}},
        {GAME_VIDEODEMO, {"--help"}},
        {GAME_WINDOWDEMO, {"--help"}},
        {GAME_SCENERENDER, {"--help"}},
        {GAME_SURFACERENDER, {"--help"}},
        {GAME_FUZZSEEDS, {"--help"}},
        {GAME_SEARCHPATH, {"--help"}},
        {GAME_VESAINFO, {"--help"}},
        {GAME_DATAGEN, {"--help"}},
        {GAME_RUNPROGRAM, {"--help"}},
        {GAME_RUNPROGRAM, {"fight", "--help"}},
        {GAME_RUNPROGRAM, {"game", "--help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool + " " + c.words.back());
        testsupport::ScratchDirectory scratch;
        Furnish(scratch);
        const testsupport::ChildRun run = RunTool(scratch, c.tool, c.words);
        EXPECT_TRUE(run.status.exited && run.status.code == 0) << run.status << "\n" << run.output;
        EXPECT_EQ(run.output.rfind("usage: ", 0), 0u) << run.output;
        EXPECT_EQ(Below(scratch), Furnished) << "nothing made";
    }
}

// A window's picture asked for where no window shows (headless) is a
// failure after the start: told, and exit code 1.
TEST(BadArgumentsTest, ADemosCaptureThatCannotBeWrittenEndsWithOne)
{
    const struct {
        const char* name;
        std::string tool;
    } cases[] = {
        {"videodemo", GAME_VIDEODEMO},
        {"scenerender", GAME_SCENERENDER},
        {"surfacerender", GAME_SURFACERENDER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory scratch;
        const testsupport::ChildRun run = RunTool(scratch, c.tool, {"data", "--seconds", "0.5", "--capture", "shot.tga"});
        EXPECT_TRUE(run.status.exited && run.status.code == 1) << run.status << "\n" << run.output;
        EXPECT_NE(run.output.find(std::string(c.name) + ": no window to capture for "), std::string::npos)
            << run.output;
        EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "shot.tga"));
    }
}

} // namespace

#endif
