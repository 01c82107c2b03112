// The tools' command lines as a user types them, each tool built and run as
// a child process in a scratch folder that holds a file FILE, an empty
// folder FOLDER and a stand-in fuzz build. A word a tool cannot use (a
// folder that is a file or cannot be made too) is told in one line that
// names it, with the usage after it, on the error output, and exit code
// 2, also where the tool would have crashed on it; nothing is made (the
// folder stays as it was) and nothing is started (no process of the
// child's is left). --help prints the usage on the standard output and
// ends with 0, making nothing. The idle meter takes its largest seconds. A
// demo asked for a picture of a window that it cannot write (headless
// there is none) says so and ends with 1, and so does the seed writer that
// cannot write its corpora, on the error output.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#ifdef GAME_TOOL_ARGUMENTS

using testsupport::ChildOptions;

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The tool (the idle meter and the fuzz runner through their shells) with
// the words, headless and with the variables given, in the scratch folder,
// for 90 s at most, the output read as asked (both streams, or one alone).
// The fuzz runner is pointed at the scratch folder's stand-in build (below,
// Furnish).
testsupport::ChildRun RunTool(const testsupport::ScratchDirectory& scratch, const std::string& tool,
                              const std::vector<std::string>& words, const Environment& environment = {},
                              ChildOptions::Streams streams = ChildOptions::Streams::Both)
{
    ChildOptions options;
    options.streams = streams;
    if (tool == GAME_IDLECPU)
        options.arguments.push_back("/bin/sh");
    if (tool == GAME_RUNALL)
        options.arguments.push_back("/bin/bash");
    options.arguments.push_back(tool);
    options.arguments.insert(options.arguments.end(), words.begin(), words.end());
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", "headless"}, {"FUZZ_BUILD", "fuzzbuild"}};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    return testsupport::RunChild(options, 90);
}

std::vector<std::string> Below(const testsupport::ScratchDirectory& scratch)
{
    return testsupport::ScratchDirectory::NamesBelow(scratch.Path());
}

// A scratch folder with FILE, FOLDER and a stand-in of a fuzz build,
// whose one target, Description, leaves a file "started" where it starts.
void Furnish(const testsupport::ScratchDirectory& scratch)
{
    testsupport::ScratchDirectory::WriteText(scratch.Path() / "FILE", "a file\n");
    std::filesystem::create_directory(scratch.Path() / "FOLDER");
    const std::filesystem::path target = scratch.Path() / "fuzzbuild/fuzz/Description_fuzz";
    testsupport::ScratchDirectory::WriteText(target, "#!/bin/sh\necho started >started\n");
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
}

const std::vector<std::string> Furnished = {"FILE", "FOLDER", "fuzzbuild", "fuzzbuild/fuzz",
                                            "fuzzbuild/fuzz/Description_fuzz"};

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
    Environment environment = {};
};

std::vector<BadCase> BadCases()
{
    const std::string film = GAME_FILM, idle = GAME_IDLECPU, video = GAME_VIDEODEMO, window = GAME_WINDOWDEMO,
                      scene = GAME_SCENERENDER, surface = GAME_SURFACERENDER, seeds = GAME_FUZZSEEDS,
                      search = GAME_SEARCHPATH, vesa = GAME_VESAINFO, data = GAME_DATAGEN, fuzz = GAME_RUNALL;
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
        // A picture pattern: one %d field (a width up to 255, zero fill) and
        // %% alone.
        {"film", film, {"encode", "x.mvi", "%s%s%s%s%s%s"}, "%s%s%s%s%s%s"},
        {"film", film, {"encode", "x.mvi", "%n%n%n%n"}, "%n%n%n%n"},
        {"film", film, {"encode", "x.mvi", "FILE", "f%x.pcx"}, "f%x.pcx"},
        {"film", film, {"encode", "x.mvi", "f%-3d.pcx"}, "f%-3d.pcx"},
        {"film", film, {"encode", "x.mvi", "f%ld.pcx"}, "f%ld.pcx"},
        {"film", film, {"encode", "x.mvi", "f%d-%d.pcx"}, "f%d-%d.pcx"},
        {"film", film, {"encode", "x.mvi", "f%0256d.pcx"}, "f%0256d.pcx"},
        {"film", film, {"encode", "x.mvi", "100%%.pcx"}, "100%%.pcx"},
        {"film", film, {"encode", "x.mvi", "f%"}, "f%"},
        {"idlecpu.sh", idle, {"abc", "sleep", "30"}, "abc"},
        {"idlecpu.sh", idle, {"-5", "sleep", "30"}, "-5"},
        {"idlecpu.sh", idle, {"0", "sleep", "30"}, "0"},
        {"idlecpu.sh", idle, {"--settle", "x", "5", "sleep", "30"}, "--settle x"},
        {"idlecpu.sh", idle, {"5"}, "5"},
        {"idlecpu.sh", idle, {"99999999999999999999", "sleep", "30"}, "99999999999999999999"},
        {"idlecpu.sh", idle, {"86400.5", "sleep", "30"}, "86400.5"},
        {"idlecpu.sh", idle, {"--settle", "99999999999999999999", "5", "sleep", "30"}, "--settle 99999999999999999999"},
        {"idlecpu.sh", idle, {"--settle", "1e3", "5", "sleep", "30"}, "--settle 1e3"},
        // The fuzz runner, pointed at the stand-in build: its target would
        // leave "started" and the run its logs below the build.
        {"run_all.sh", fuzz, {"99999999999999999999", "Description"}, "99999999999999999999"},
        {"run_all.sh", fuzz, {"2147483648", "Description"}, "2147483648"},
        {"run_all.sh", fuzz, {"0", "Description"}, "0"},
        {"run_all.sh", fuzz, {"5x", "Description"}, "5x"},
        {"run_all.sh", fuzz, {}, "SECONDS"},
        {"run_all.sh", fuzz, {"5", "Description", "Bogus"}, "Bogus"},
        {"run_all.sh", fuzz, {"5", "Description", "Description"}, "Description: a target named twice"},
        {"run_all.sh", fuzz, {"5", "fuzz/Description"}, "fuzz/Description"},
        // A path to the target's program: refused for its "/" alone (the
        // run would clear fuzzbuild/fuzz/Description as its folder).
        {"run_all.sh", fuzz, {"5", "../fuzz/Description"}, "../fuzz/Description: a target is named by its name alone"},
        {"run_all.sh", fuzz, {"5", "Description"}, "FUZZ_JOBS=abc", {{"FUZZ_JOBS", "abc"}}},
        {"run_all.sh", fuzz, {"5", "Description"}, "FUZZ_JOBS=99999999999999999999",
         {{"FUZZ_JOBS", "99999999999999999999"}}},
        {"run_all.sh", fuzz, {"5", "Description"}, "FUZZ_JOBS=0", {{"FUZZ_JOBS", "0"}}},
        {"videodemo", video, {"out", "--seconds", "-3"}, "-3"},
        {"videodemo", video, {"out", "--seconds", "abc"}, "abc"},
        {"videodemo", video, {"out", "--capture", "/no/such/dir/x.tga"}, "/no/such/dir"},
        {"videodemo", video, {"out", "--capture", "FOLDER"}, "FOLDER"},
        {"videodemo", video, {"out", "extra"}, "extra"},
        {"videodemo", video, {"--seconds"}, "--seconds"},
        {"windowdemo", window, {"bogus", "extra"}, "extra"},
        {"windowdemo", window, {"out", "--seconds", "inf"}, "inf"},
        {"windowdemo", window, {"out", "--capture", "x.tga"}, "--capture"},
        // A data folder that is a file or cannot be made.
        {"windowdemo", window, {"FILE", "--seconds", "0.5"}, "FILE"},
        {"windowdemo", window, {"FILE/data"}, "FILE"},
        {"windowdemo", window, {"/proc/undersea-x"}, "/proc/undersea-x"},
        {"videodemo", video, {"FILE"}, "FILE"},
        {"videodemo", video, {"/proc/undersea-x", "--seconds", "0.5"}, "/proc/undersea-x"},
        {"scenerender", scene, {"FILE/scene"}, "FILE"},
        {"surfacerender", surface, {"/proc/undersea-x"}, "/proc/undersea-x"},
        {"fuzzseeds", seeds, {"FILE"}, "FILE"},
        {"datagen", data, {"game", "FILE"}, "FILE"},
        {"datagen", data, {"/proc/undersea-x/game"}, "/proc/undersea-x"},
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
        {"searchpath", search, {"-d", "D=FILE", "setup.ini"}, "D=FILE"},
        {"searchpath", search, {"-d", "D=nowhere", "setup.ini"}, "D=nowhere"},
        {"searchpath", search, {"-d"}, "-d"},
        {"vesainfo", vesa, {"bogus"}, "bogus"},
        {"vesainfo", vesa, {"vbe2", "extra"}, "extra"},
        {"datagen", data, {"--bogus"}, "--bogus"},
        {"datagen", data, {"game"}, "game"},
        {"datagen", data, {"mission", "out"}, "mission"},
        {"datagen", data, {"fight", "-o"}, "-o"},
        {"datagen", data, {"desktop", "out", "more"}, "more"},
    };
}

// Each case: exit code 2, its line naming the word, the usage after it,
// both on the error output, nothing made, nothing started.
TEST(BadArgumentsTest, AWordAToolCannotUseIsToldAndNothingIsMadeOrStarted)
{
    for (const BadCase& c : BadCases()) {
        std::string said = c.name;
        for (const std::string& word : c.words)
            said += " " + word;
        SCOPED_TRACE(said);
        testsupport::ScratchDirectory scratch;
        Furnish(scratch);
        const testsupport::ChildRun run =
            RunTool(scratch, c.tool, c.words, c.environment, ChildOptions::Streams::ErrorOnly);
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

// --help: the usage on the standard output, exit code 0, nothing made.
TEST(BadArgumentsTest, HelpPrintsTheUsageAndMakesNothing)
{
    const struct {
        std::string tool;
        std::vector<std::string> words;
    } cases[] = {
        {GAME_FILM, {"--help"}},
        {GAME_FILM, {"encode", "--help"}},
        {GAME_IDLECPU, {"--help"}},
        {GAME_RUNALL, {"--help"}},
        {GAME_RUNALL, {"-h"}},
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
        const testsupport::ChildRun run = RunTool(scratch, c.tool, c.words, {}, ChildOptions::Streams::OutputOnly);
        EXPECT_TRUE(run.status.exited && run.status.code == 0) << run.status << "\n" << run.output;
        EXPECT_EQ(run.output.rfind("usage: ", 0), 0u) << run.output;
        EXPECT_EQ(Below(scratch), Furnished) << "nothing made";
    }
}

// The idle meter's largest seconds, a day (86400), are taken, the settling
// time's and the measurement's alike: the command starts. It stops the
// meter at once (SIGTERM to its process group: the meter, its sleep where
// it has begun it, and the command itself), so that nothing waits a day.
TEST(BadArgumentsTest, TheIdleMeterTakesADayOfSeconds)
{
    testsupport::ScratchDirectory scratch;
    const testsupport::ChildRun run =
        RunTool(scratch, GAME_IDLECPU, {"--settle", "86400", "86400", "/bin/sh", "-c", "kill -TERM 0"});
    EXPECT_TRUE(!run.status.exited && run.status.signal == SIGTERM) << run.status << "\n" << run.output;
    EXPECT_EQ(run.output, "");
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

// The seed writer that cannot write a corpus folder or a seed ends with 1,
// telling it on the error output: a folder that cannot be made (a file in
// its place, a root that takes no folders) at once, the corpora after it
// not written; a seed that one of the engine's writers cannot create at
// once too, with the engine's fatal message (which ends the game's programs
// with 0); a seed whose file cannot take its place (a folder there) once
// the others are written. No temporary file is left.
TEST(BadArgumentsTest, TheSeedWriterThatCannotWriteEndsWithOne)
{
    const struct {
        const char* what;
        std::string root;
        std::string plantedFile;   // below the scratch folder; empty: none
        std::string plantedFolder; // the same
        std::string said;          // the error output's beginning
        bool whole;                // the error output is said alone
        bool rest;                 // the corpora after Image written
    } cases[] = {
        {"a file in a corpus folder's place", "seeds", "seeds/Image", "",
         "fuzzseeds: cannot make the folder seeds/Image: ", false, false},
        {"a root that takes no folders", "/proc/self", "", "",
         "fuzzseeds: cannot make the folder /proc/self/TextString: ", false, false},
        {"a folder in the engine writer's temporary file's place", "seeds", "", "seeds/Image/raw.tmp",
         "FILE CREATE ERROR: Image\\raw.img ERRNO: ", false, false},
        {"a folder in a seed's place", "seeds", "", "seeds/Image/raw.img",
         "fuzzseeds: cannot write seeds/Image/raw.img\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDirectory scratch;
        if (!c.plantedFile.empty())
            testsupport::ScratchDirectory::WriteText(scratch.Path() / c.plantedFile, "a file\n");
        if (!c.plantedFolder.empty())
            std::filesystem::create_directories(scratch.Path() / c.plantedFolder);
        const testsupport::ChildRun run =
            RunTool(scratch, GAME_FUZZSEEDS, {c.root}, {}, ChildOptions::Streams::ErrorOnly);
        EXPECT_TRUE(run.status.exited && run.status.code == 1) << run.status << "\n" << run.output;
        if (c.whole)
            EXPECT_EQ(run.output, c.said);
        else
            EXPECT_EQ(Lines(run.output).size(), 1u) << run.output;
        EXPECT_EQ(run.output.rfind(c.said, 0), 0u) << run.output;
        if (c.root == "seeds") {
            EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "seeds/Sentence")) << "the corpora before";
            EXPECT_EQ(std::filesystem::is_directory(scratch.Path() / "seeds/Mission"), c.rest) << "the corpora after";
        }
        std::vector<std::string> temporary = testsupport::ScratchDirectory::TemporaryFiles(scratch.Path());
        std::erase(temporary, "seeds/Image/raw.tmp");
        EXPECT_EQ(temporary, std::vector<std::string>{});
    }
}

} // namespace

#endif
