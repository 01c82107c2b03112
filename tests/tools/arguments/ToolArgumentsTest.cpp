// The numbers and file names the tools read from their command lines: each
// number the whole word and within its range; a file to write into a folder
// that is there; a folder to work in made with the folders above it, or
// none made; the demos' shared words, of which a bad one is refused before
// the demo makes anything, and their directory made once they were read.
#include "tools/arguments/DemoArguments.h"
#include "tools/arguments/ToolArguments.h"

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The range is 0 to 10 for every case, so "-2" and "11" are refused for their range alone, while
// "1e1" is taken as 10.0 and "1e400", beyond a double, is refused.
TEST(ToolArgumentsTest, ADecimalIsTheWholeWordFiniteAndInRange)
{
    // word is the argument given; taken says whether ParseDecimal must accept it, and value is the
    // result expected only when it does.
    const struct {
        const char* word;
        bool taken;
        double value;
    } cases[] = {
        {"3", true, 3.0},       {"2.5", true, 2.5},     {".5", true, 0.5},   {"1e1", true, 10.0},
        {"-2", false, 0},       {"11", false, 0},       {"abc", false, 0},   {"3s", false, 0},
        {" 3", false, 0},       {"3 ", false, 0},       {"", false, 0},      {"nan", false, 0},
        {"inf", false, 0},      {"0x8", false, 0},      {"1e400", false, 0}, {".", false, 0},
        {"--1", false, 0},      {"1e", false, 0},
    };
    for (const auto& c : cases) {
        // The output starts at -7.0, which no case yields, so a refused word that still wrote into
        // it fails the second check.
        double value = -7.0;
        EXPECT_EQ(toolargs::ParseDecimal(c.word, 0.0, 10.0, value), c.taken) << c.word;
        EXPECT_EQ(value, c.taken ? c.value : -7.0) << c.word << ": left as it was when refused";
    }
}

// The second argument of ParseSeconds says whether zero is accepted; the upper bound of a billion
// holds either way.
TEST(ToolArgumentsTest, SecondsAreAboveZeroUnlessZeroIsAllowedAndAtMostABillion)
{
    double seconds = 0.0;
    EXPECT_TRUE(toolargs::ParseSeconds("0.5", false, seconds));
    EXPECT_EQ(seconds, 0.5);
    EXPECT_FALSE(toolargs::ParseSeconds("0", false, seconds));
    EXPECT_TRUE(toolargs::ParseSeconds("0", true, seconds));
    EXPECT_EQ(seconds, 0.0);
    // Exactly 1e9 is taken at the bound, while 1.5e9 is refused even with zero allowed.
    EXPECT_TRUE(toolargs::ParseSeconds("1e9", false, seconds));
    EXPECT_FALSE(toolargs::ParseSeconds("1.5e9", true, seconds));
    // Allowing zero does not let negatives in: "-3" is refused with the flag set.
    EXPECT_FALSE(toolargs::ParseSeconds("-3", true, seconds));
}

// The range here is 1 to INT32_MAX, so "0" fails the lower bound and "2147483648" is one past the
// top; a sign, a decimal point or trailing letters are refused too.
TEST(ToolArgumentsTest, AWholeNumberIsDigitsAloneWithinItsFieldsRange)
{
    const struct {
        const char* word;
        bool taken;
        std::int32_t value;
    } cases[] = {
        {"15", true, 15},        {"2147483647", true, 2147483647}, {"1", true, 1},
        {"0", false, 0},         {"2147483648", false, 0},         {"99999999999", false, 0},
        {"-1", false, 0},        {"+5", false, 0},                 {"4abc", false, 0},
        {"", false, 0},          {"1.0", false, 0},                {"99999999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        // The same -7 start shows that a refused word leaves the field as it was.
        std::int32_t value = -7;
        EXPECT_EQ(toolargs::ParseWhole<std::int32_t>(c.word, 1, INT32_MAX, value), c.taken) << c.word;
        EXPECT_EQ(value, c.taken ? c.value : -7) << c.word;
    }
    // The unsigned field shows the bound at the type's top: 4294967295 equals UINT32_MAX and is
    // taken, one more is refused.
    std::uint32_t count = 0;
    EXPECT_TRUE(toolargs::ParseWhole<std::uint32_t>("4294967295", 0, UINT32_MAX, count));
    EXPECT_EQ(count, UINT32_MAX);
    EXPECT_FALSE(toolargs::ParseWhole<std::uint32_t>("4294967296", 0, UINT32_MAX, count));
}

// The scratch folder holds FOLDER and FILE.
TEST(ToolArgumentsTest, AFileToWriteGoesIntoAFolderThatIsThere)
{
    // The relative names below resolve in the scratch folder, as the absolute capture path in the
    // demo test shows.
    testsupport::ScratchDirectory scratch;
    testsupport::ScratchDirectory::WriteText("FILE", "a file\n");
    std::filesystem::create_directory("FOLDER");
    const struct {
        const char* path;
        // Each case gives the result expected from both checks, and why holds the reason text from
        // the check that refuses.
        bool file;   // CheckFileToWrite
        bool prefix; // CheckPrefixFolder
        const char* why;
    } cases[] = {
        {"x.tga", true, true, ""},
        {"FOLDER/x.tga", true, true, ""},
        {"FILE", true, true, ""}, // written over
        {"FOLDER", false, true, "FOLDER is a folder"},
        {"FOLDER/", false, true, "FOLDER/ is a folder"},
        {"/no/such/dir/x.tga", false, false, "no folder /no/such/dir"},
        {"FILE/x.tga", false, false, "FILE is no folder"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(toolargs::CheckFileToWrite(c.path, why), c.file) << c.path;
        // For "/no/such/dir/x.tga" both checks refuse, but only CheckPrefixFolder's wording is
        // compared; CheckFileToWrite's reason is checked only where the folder exists.
        if (!c.file && c.prefix) {
            EXPECT_EQ(why, c.why) << c.path;
        }
        // Cleared so the prefix check is compared on its own reason, not on text left by the first
        // check.
        why.clear();
        EXPECT_EQ(toolargs::CheckPrefixFolder(c.path, why), c.prefix) << c.path;
        if (!c.prefix) {
            EXPECT_EQ(why, c.why) << c.path;
        }
    }
}

// The scratch folder holds FOLDER and FILE; a name of 300 letters is no
// folder name the host takes.
TEST(ToolArgumentsTest, AFolderIsMadeWithTheFoldersAboveItOrRefusedWithNoneMade)
{
    testsupport::ScratchDirectory scratch;
    testsupport::ScratchDirectory::WriteText("FILE", "a file\n");
    std::filesystem::create_directory("FOLDER");
    // With the case "x/y/" + tooLong + "/z", the reason names x/y/<300 n's>, the first folder that
    // cannot be made, and below stays FILE and FOLDER, so x and x/y made on the way must not
    // remain.
    const std::string tooLong(300, 'n');
    const struct {
        std::string folder;
        bool made;
        std::vector<std::string> below; // the scratch folder afterwards
        // Only the start of why is fixed, because the host's own error text follows the ": ".
        std::string why;                // the start of why
    } cases[] = {
        {"FOLDER", true, {"FILE", "FOLDER"}, ""},
        {"FOLDER/", true, {"FILE", "FOLDER"}, ""},
        {"new", true, {"FILE", "FOLDER", "new"}, ""},
        {"a/b/", true, {"FILE", "FOLDER", "a", "a/b"}, ""},
        {"FOLDER/../c", true, {"FILE", "FOLDER", "c"}, ""},
        {"FILE", false, {"FILE", "FOLDER"}, "FILE is no folder"},
        {"FILE/sub", false, {"FILE", "FOLDER"}, "FILE is no folder"},
        {"x/y/" + tooLong + "/z", false, {"FILE", "FOLDER"}, "cannot make the folder x/y/" + tooLong + ": "},
        {"/proc/undersea-x", false, {"FILE", "FOLDER"}, "cannot make the folder /proc/undersea-x: "},
        {"", false, {"FILE", "FOLDER"}, "an empty folder name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string why;
        EXPECT_EQ(toolargs::MakeFolder(c.folder, why), c.made) << why;
        // substr(0, size) compares the expected start only; an empty expected why matches any
        // reason.
        EXPECT_EQ(why.substr(0, c.why.size()), c.why);
        // The whole list is compared, so a folder made on the way and left behind fails the case.
        EXPECT_EQ(testsupport::ScratchDirectory::NamesBelow(scratch.Path()), c.below);
        // Removing whatever a case may have made, including "c" from "FOLDER/../c", gives the next
        // case the same two entries; a missing name is no error for remove_all.
        for (const char* made : {"new", "a", "c", "x"})
            std::filesystem::remove_all(made);
    }
}

// Reads the words as a demo does; the start and the arguments read.
toolargs::DemoStart ReadDemo(std::vector<std::string> words, toolargs::DemoArguments& arguments, bool capture = true,
                             const std::vector<toolargs::DemoOption>& own = {})
{
    // "demo" goes first as the program name, and argv points into this by-value copy of words,
    // which outlives the call.
    words.insert(words.begin(), "demo");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // capture is passed through: when false, a --capture word is a usage error, as one case below
    // shows.
    return toolargs::ReadDemoArguments("demo", "usage: demo", static_cast<int>(argv.size()), argv.data(), arguments,
                                       capture, own);
}

TEST(ToolArgumentsTest, ADemoReadsOneDirectoryItsSecondsItsCaptureAndItsOwnOptions)
{
    testsupport::ScratchDirectory scratch;
    // pose starts at -1, so the 7 checked later can come only from the option's callback.
    int pose = -1;
    const std::vector<toolargs::DemoOption> own = {
        {"--pose", true, [&pose](const std::string& value) {
             // The callback returns an empty string to accept a value and a reason to refuse it,
             // so "32", above 0 to 31, makes a usage error.
             return toolargs::ParseWhole(value, 0, 31, pose) ? std::string() : "not a pose";
         }}};
    toolargs::DemoArguments arguments;
    ASSERT_EQ(ReadDemo({"data", "--seconds", "2.5", "--capture", "shot.tga", "--pose", "7"}, arguments, true, own),
              toolargs::DemoStart::Run);
    EXPECT_EQ(arguments.directory, "data");
    EXPECT_EQ(arguments.seconds, 2.5);
    // The relative "shot.tga" is stored as an absolute, normalized path below the scratch folder.
    EXPECT_EQ(arguments.capture, (scratch.Path() / "shot.tga").lexically_normal().string()); // absolute
    EXPECT_EQ(pose, 7);

    const struct {
        std::vector<std::string> words;
        bool capture;
        toolargs::DemoStart start;
    } cases[] = {
        {{"--help"}, true, toolargs::DemoStart::Help},
        {{"data", "-h"}, true, toolargs::DemoStart::Help},
        {{"data", "extra"}, true, toolargs::DemoStart::UsageError},
        {{"--bogus"}, true, toolargs::DemoStart::UsageError},
        {{"--seconds"}, true, toolargs::DemoStart::UsageError},
        {{"--seconds", "-1"}, true, toolargs::DemoStart::UsageError},
        {{"--capture", "/no/such/dir/x.tga"}, true, toolargs::DemoStart::UsageError},
        {{"--capture", "x.tga"}, false, toolargs::DemoStart::UsageError},
        {{"--pose", "32"}, true, toolargs::DemoStart::UsageError},
        {{""}, true, toolargs::DemoStart::UsageError},
    };
    for (const auto& c : cases) {
        // A fresh DemoArguments for each case, and only the start it returns is compared.
        toolargs::DemoArguments read;
        EXPECT_EQ(ReadDemo(c.words, read, c.capture, own), c.start) << c.words.front();
    }
}

// Once every word was read the directory is made: the one given, else the
// demo's own; one that is a file or cannot be made is a usage error. A
// usage error before it makes none.
TEST(ToolArgumentsTest, ADemosDirectoryIsMadeOnceEveryWordWasRead)
{
    testsupport::ScratchDirectory scratch;
    testsupport::ScratchDirectory::WriteText("FILE", "a file\n");
    const struct {
        std::vector<std::string> words;
        toolargs::DemoStart start;
        // below is what the scratch folder holds after the call; a refusal or help leaves only
        // FILE.
        std::vector<std::string> below;
    } cases[] = {
        {{}, toolargs::DemoStart::Run, {"FILE", "own"}},
        {{"given/data"}, toolargs::DemoStart::Run, {"FILE", "given", "given/data"}},
        {{"FILE"}, toolargs::DemoStart::UsageError, {"FILE"}},
        {{"FILE/data", "--seconds", "1"}, toolargs::DemoStart::UsageError, {"FILE"}},
        {{"/proc/undersea-x"}, toolargs::DemoStart::UsageError, {"FILE"}},
        {{"given", "--seconds", "-1"}, toolargs::DemoStart::UsageError, {"FILE"}},
        {{"given", "--help"}, toolargs::DemoStart::Help, {"FILE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.front());
        toolargs::DemoArguments read;
        // "own" is the demo's own directory, made only when no directory word is given, as the
        // first case shows.
        read.directory = "own";
        EXPECT_EQ(ReadDemo(c.words, read), c.start);
        EXPECT_EQ(testsupport::ScratchDirectory::NamesBelow(scratch.Path()), c.below);
        // Both names are removed after each case, so what one case made is not counted in the next
        // case's list.
        std::filesystem::remove_all("own");
        std::filesystem::remove_all("given");
    }
    // Without a directory of its own and none given: the current one.
    toolargs::DemoArguments read;
    // With no directory of its own and no word given, the start is Run, directory stays "", and
    // nothing new appears.
    EXPECT_EQ(ReadDemo({}, read), toolargs::DemoStart::Run);
    EXPECT_EQ(read.directory, "");
    EXPECT_EQ(testsupport::ScratchDirectory::NamesBelow(scratch.Path()), std::vector<std::string>{"FILE"});
}

} // namespace
