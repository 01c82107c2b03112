// The datagen tool as a user runs it: the built program in a child process.
// A use it does not know is told in one line, with exit code 2, and writes
// nothing: a set's name or an option where the directory goes would
// otherwise write the engine set into a folder of that name.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#ifdef GAME_DATAGEN

namespace {

using testsupport::ChildOptions;

using Outcome = testsupport::ChildRun;

// datagen with the arguments in the scratch directory; 90 s at most (the
// sanitized build on a loaded machine).
Outcome RunDataGen(const testsupport::ScratchDirectory& scratch, const std::vector<std::string>& arguments)
{
    ChildOptions options;
    options.arguments.push_back(GAME_DATAGEN);
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.directory = scratch.Path().string();
    return testsupport::RunChild(options, 90);
}

bool Empty(const std::filesystem::path& directory)
{
    return std::filesystem::directory_iterator(directory) == std::filesystem::directory_iterator();
}

TEST(DataGenTest, AUsageErrorIsOneLineAndTwoAndWritesNothing)
{
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"an option alone", {"--bogus"}},
        {"a set's name alone, its directory forgotten", {"game"}},
        {"the default set's name alone", {"engine"}},
        {"an option as the directory", {"fight", "-o"}},
        {"an unknown set", {"mission", "out"}},
        {"a word too many", {"desktop", "out", "more"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDirectory scratch;
        const Outcome run = RunDataGen(scratch, c.arguments);
        EXPECT_TRUE(run.status.exited && run.status.code == 2) << run.status << "\n" << run.output;
        EXPECT_TRUE(std::regex_match(run.output, std::regex("usage: datagen [^\n]+\n"))) << run.output;
        EXPECT_TRUE(Empty(scratch.Path())) << "nothing written";
    }
}

// A set and its directory are written there; a folder may bear a set's name
// when the set is named before it.
TEST(DataGenTest, ASetIsWrittenIntoTheDirectoryNamed)
{
    testsupport::ScratchDirectory scratch;
    const Outcome run = RunDataGen(scratch, {"fight", "game"});
    EXPECT_TRUE(run.status.exited && run.status.code == 0) << run.status << "\n" << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch.Path() / "game" / "dat" / "save" / "fightin.des"))
        << run.output;
}

} // namespace

#endif
