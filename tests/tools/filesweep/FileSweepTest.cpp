// The file sweep on a small planted road: desktop cold, fight and desktop
// warm as the launcher runs them (2, then 1, then 0), each a few lines that
// read planted files the way the game's readers do: one names its file in
// the file layer's fatal message, one shows its name on the screen and
// waits, one ends silently, one names another file, one goes on with a
// fallback, one writes another hand-over, one another place, one hangs,
// one crashes, and a file the road writes is read by the next start. Two
// files of the road's fallbacks: one whose start the runner has to stop is
// told with the fallback's reason, one that ends silently is listed all
// the same. The whole sweep of the demo game is the tool's (filesweep), not
// a test's.
#include "tools/filesweep/FileSweep.h"

#include "base/files/File.h"
#include "display/canvas/CanvasTextRecorder.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using filesweep::Verdict;

// Opened through the file layer, as the game's readers open files (its
// read log sees them): false when it is not there.
bool Read(const char* name)
{
    std::FILE* file = platform::FileSystem::Instance().Open(name, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void Write(const char* name, const char* text)
{
    std::FILE* file = platform::FileSystem::Instance().Open(name, "wb");
    if (file != nullptr) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

// Frames for the seconds of machine time (the runner's 30 ms a frame),
// each with a poll point (where the runner takes its screens at marks).
void Frames(double seconds)
{
    for (int i = 0; i < static_cast<int>(seconds / 0.03); ++i) {
        platform::FrameDone();
        platform::Machine::Instance().Poll();
    }
}

// desktop cold: the hand-over in.des, then 2.
int Cold(int, char**)
{
    File named;
    named.Open("txt\\named.des"); // the file layer's message names it
    if (!Read("txt\\shown.des")) {
        // As a canvas reports a printed text: the screen says what is
        // missing, and the program waits for the player.
        if (CanvasTextRecorder* screen = CanvasTextRecorder::Current())
            screen->Printed(0, 0, "Missing: txt\\shown.des");
        for (;;)
            platform::FrameDone();
    }
    if (!Read("txt\\other.des"))
        File::Fatal(File::Error::Open, "txt\\spare.des", 2); // names another file
    Read("txt\\late.des"); // not needed here
    // A fallback: another hand-over, with which the road still goes on.
    Write("in.des", Read("txt\\fallback.des") ? "gun = 3\r\n" : "gun = 1\r\n");
    return 2;
}

// fight: the result out.des, then 1.
int Fight(int, char**)
{
    File handOver;
    handOver.Open("in.des"); // the file desktop wrote, named when missing
    if (!Read("txt\\silent.des"))
        return 0; // ends without a word
    Read("txt\\optional.des"); // not needed
    // Files of the fallbacks: the road's input cannot follow the first,
    // the second ends without a word all the same.
    if (!Read("txt\\fall\\stalls.des"))
        for (;;)
            platform::FrameDone();
    if (!Read("txt\\fall\\silent.des"))
        return 0;
    if (!Read("txt\\hang.des"))
        for (;;)
            platform::FrameDone();
    Write("out.des", Read("txt\\place.des") ? "station" : "nowhere");
    return 1;
}

// desktop warm: done.des after three seconds, then 0.
int Warm(int, char**)
{
    // A picture on its screen, which the runner takes at the marks (the
    // machine's power-on gives the card's back).
    platform::Machine::Instance().SetScanout([](std::vector<std::uint32_t>& pixels, int& width, int& height) {
        pixels.assign(1, 0);
        width = height = 1;
        return true;
    });
    if (!Read("txt\\late.des"))
        return 3; // another exit code, without a word
    if (!Read("txt\\crash.des"))
        std::abort();
    if (!Read("txt\\early.des"))
        return 0; // the road's exit code, but before its step
    Frames(3.0);
    Write("done.des", "done\r\n");
    return 0;
}

filesweep::Road PlantedRoad()
{
    filesweep::Road road;
    for (const char* name : {"txt\\named.des", "txt\\shown.des", "txt\\other.des", "txt\\late.des",
                             "txt\\fallback.des", "txt\\silent.des", "txt\\optional.des", "txt\\hang.des",
                             "txt\\place.des", "txt\\crash.des", "txt\\early.des", "txt\\unread.des",
                             "txt\\fall\\stalls.des", "txt\\fall\\silent.des"})
        road.data.Add(name, {'x', '\r', '\n'});
    road.fallbacks = {{"TXT\\FALL\\*.des", "planted: its start waits for input the road does not give"}};
    road.game.starts.resize(3);
    // The waits for the player and the hang are stopped there.
    road.game.starts[0].timeLimit = 5.0;
    road.game.starts[1].timeLimit = 5.0;
    road.game.starts[2].marks = {{"done", 2.0}};
    road.game.adjust = [](runner::ProgramRun& run, launcher::Program program, int start) {
        run.entry = program == launcher::Program::Fight ? &Fight : start == 0 ? &Cold : &Warm;
    };
    // The place: where fight's result sends the player.
    road.place = [](const std::filesystem::path& folder, const std::string& missing) {
        if (missing == "out.des")
            return std::string();
        std::ifstream in(folder / "out.des");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text;
    };
    return road;
}

struct Expected {
    Verdict verdict;
    const char* what; // a part of what happened
};

TEST(FileSweepTest, ListsTheFilesThatEndSilentlyOrAtAWrongPlaceAndNotThoseThatSayWhatIsMissing)
{
    // Its scratch folder goes below TMPDIR, and goes again.
    testsupport::ScratchDirectory temporary;
    const char* kept = std::getenv("TMPDIR");
    const std::string before = kept != nullptr ? kept : "";
    ::setenv("TMPDIR", temporary.Path().c_str(), 1);
    filesweep::Options options;
    options.jobs = 3;
    options.timeout = 60.0;
    const filesweep::Result result = filesweep::Sweep(PlantedRoad(), options);
    if (kept != nullptr)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));

    ASSERT_TRUE(result.swept) << result.failure;
    ASSERT_EQ(result.road.size(), 4u);
    EXPECT_EQ(result.road[0], "desktop cold (start 1): exit code 2");
    EXPECT_EQ(result.road[1], "fight lizl (start 2): exit code 1");
    EXPECT_EQ(result.road[2], "desktop warm (start 3): exit code 0");
    EXPECT_EQ(result.road[3], "the launcher ended with exit code 0");

    const std::map<std::string, Expected> expected = {
        {"txt\\named.des", {Verdict::Named, "desktop cold (start 1): FILE OPEN ERROR: txt\\named.des ERRNO: 2"}},
        {"txt\\shown.des", {Verdict::Named, "desktop cold (start 1) showed \"Missing: txt\\shown.des\""}},
        {"txt\\other.des",
         {Verdict::Listed, "desktop cold (start 1) ended with exit code 0 with a message that does not name it: "
                           "\"FILE OPEN ERROR: txt\\spare.des ERRNO: 2\" (on the road 2)"}},
        {"txt\\fallback.des",
         {Verdict::WentOnOtherwise, "the road went on without it (desktop cold (start 1), fight lizl (start 2), "
                                    "desktop warm (start 3)), but desktop cold (start 1) left in.des otherwise"}},
        {"txt\\silent.des", {Verdict::Listed, "fight lizl (start 2) ended with exit code 0 without a word (on the road 1)"}},
        {"txt\\optional.des", {Verdict::WentOn, "the road went on without it (fight lizl (start 2))"}},
        {"txt\\hang.des", {Verdict::Listed, "fight lizl (start 2) did not end: the time limit of 5"}},
        {"txt\\place.des",
         {Verdict::Listed, "fight lizl (start 2) ended with exit code 1 as on the road, but at nowhere "
                           "(on the road station)"}},
        // Not needed by the first start that opens it, fatal to the second.
        {"txt\\late.des",
         {Verdict::Listed, "desktop warm (start 3) ended with exit code 3 without a word (on the road 0)"}},
        {"txt\\crash.des", {Verdict::Listed, "desktop warm (start 3) crashed (signal 6, SIGABRT)"}},
        {"txt\\early.des",
         {Verdict::Listed, "desktop warm (start 3) ended with exit code 0 as on the road, but before its step done, "
                           "leaving done.des otherwise"}},
        {"txt\\unread.des", {Verdict::NotRead, "no start opens it"}},
        {"txt\\fall\\stalls.des", {Verdict::Fallback, "fight lizl (start 2) did not end: the time limit of 5"}},
        {"txt\\fall\\silent.des",
         {Verdict::Listed, "fight lizl (start 2) ended with exit code 0 without a word (on the road 1)"}},
    };
    std::map<std::string, int> seen;
    for (const filesweep::FileResult& file : result.files) {
        ++seen[file.file];
        if (file.file == "in.des") {
            // The road's own file, read by the start after the one that
            // wrote it.
            EXPECT_EQ(file.version, " as desktop cold (start 1) wrote it");
            EXPECT_EQ(file.verdict, Verdict::Named) << file.what;
            EXPECT_EQ(file.what, "fight lizl (start 2): FILE OPEN ERROR: in.des ERRNO: 2");
            continue;
        }
        if (file.file == "out.des" || file.file == "done.des")
            continue; // written at the road's end, read by no start
        const auto it = expected.find(file.file);
        ASSERT_NE(it, expected.end()) << file.file;
        EXPECT_EQ(file.version, "") << file.file;
        EXPECT_EQ(file.verdict, it->second.verdict) << file.file << ": " << file.what;
        EXPECT_NE(file.what.find(it->second.what), std::string::npos) << file.file << ": " << file.what;
        const bool fallback = file.file.rfind("txt\\fall\\", 0) == 0;
        EXPECT_EQ(file.reason, fallback ? "planted: its start waits for input the road does not give" : "")
            << file.file;
    }
    for (const auto& [name, verdict] : expected)
        EXPECT_EQ(seen[name], 1) << name;
    EXPECT_EQ(seen["in.des"], 1);
    EXPECT_EQ(result.Count(Verdict::Listed), 8u);
    EXPECT_EQ(result.Count(Verdict::Fallback), 1u);
}

TEST(FileSweepTest, NamesFileTakesTheDosNameWithoutRegardToCaseOrSlash)
{
    EXPECT_TRUE(filesweep::NamesFile("FILE OPEN ERROR: GFX\\FNT\\DPLARGE.FNT ERRNO: 2\n", "gfx\\fnt\\dplarge.fnt"));
    EXPECT_TRUE(filesweep::NamesFile("cannot read gfx/fnt/dplarge.fnt", "gfx\\fnt\\dplarge.fnt"));
    EXPECT_FALSE(filesweep::NamesFile("FILE OPEN ERROR: gfx\\fnt\\dpsmall.fnt ERRNO: 2\n", "gfx\\fnt\\dplarge.fnt"));
    EXPECT_FALSE(filesweep::NamesFile("FILE OPEN ERROR: dplarge.fnt ERRNO: 2\n", "gfx\\fnt\\dplarge.fnt"));
}

} // namespace
