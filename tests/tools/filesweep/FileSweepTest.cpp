// The file sweep on a small planted road: desktop cold, fight and desktop
// warm as the launcher runs them (2, then 1, then 0), each a few lines that
// read planted files the way the game's readers do: one names its file in
// the file layer's fatal message, one shows its name on the screen and
// waits, one ends silently, one names another file, one goes on with a
// fallback, one writes another hand-over, one another place, one hangs,
// one crashes, one is only looked for (a probe), one is named by a line the
// road prints anyway and ends silently, one shows the title where the
// road's start did not, one lets the road go on with another picture, one
// with fewer frames of the same pictures, and a file the road writes is
// read by the next start. Two files of the road's fallbacks: one whose
// start the runner has to stop is told with the fallback's reason, one
// that ends silently is listed all the same; a file of the road's table of
// other screens is told with its reason. The same for files cut short
// (before each section, and inside each key's name and value), on a road
// of small description files, whose fight a planted pilot flies where the
// recorded keys miss the mission a cut leaves, with shorter files of both
// kinds, and options that the start that reads them writes back; the
// sweep's forks that fail, a file asked for by a name the game does not
// have, the shares of a sweep, and the tool's bad arguments.
// The whole sweep of the demo game is the tool's (filesweep), not a test's.
#include "tools/filesweep/FileSweep.h"

#include "base/files/File.h"
#include "display/canvas/CanvasTextRecorder.h"
#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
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

// The title's captions, which both desktop starts print only on the title.
const std::vector<std::string> kTitle = {"PLANTED NEW GAME", "PLANTED QUIT"};

void ShowTitle()
{
    if (CanvasTextRecorder* screen = CanvasTextRecorder::Current())
        for (const std::string& caption : kTitle)
            screen->Printed(0, 0, caption.c_str());
}

// desktop cold: the title, the hand-over in.des, then 2.
int Cold(int, char**)
{
    ShowTitle();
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
    // A fallback: another hand-over, with which the road still goes on;
    // a probe for a file, which chooses the hand-over's language.
    std::string handOver = Read("txt\\fallback.des") ? "gun = 3\r\n" : "gun = 1\r\n";
    handOver += File::Exists("txt\\probed.lan") != 0 ? "language = 0\r\n" : "language = 1\r\n";
    Write("in.des", handOver.c_str());
    return 2;
}

void ShowAPicture(std::uint32_t colour);

// fight: the result out.des, then 1.
int Fight(int, char**)
{
    File handOver;
    handOver.Open("in.des"); // the file desktop wrote, named when missing
    if (!Read("txt\\silent.des"))
        return 0; // ends without a word
    // A line that names a file on every start, and then ends without a
    // word when the file is not there.
    platform::Console::Print("loading txt\\loud.des\n");
    if (!Read("txt\\loud.des"))
        return 0;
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
    // A picture of its own when it is missing, and on as on the road.
    ShowAPicture(Read("txt\\picture.des") ? 0 : 0x00FF00);
    Frames(0.3);
    // Without its intro a shorter run, with the road's pictures as far as
    // it goes.
    if (Read("txt\\intro.des"))
        Frames(0.3);
    Write("out.des", Read("txt\\place.des") ? "station" : "nowhere");
    return 1;
}

// A picture on the screen of one pixel of the colour, which the runner
// takes at the marks and the sweep at the frames (the machine's power-on
// gives the card's back).
void ShowAPicture(std::uint32_t colour = 0)
{
    platform::Machine::Instance().SetScanout([colour](std::vector<std::uint32_t>& pixels, int& width, int& height) {
        pixels.assign(1, colour);
        width = height = 1;
        return true;
    });
}

// desktop warm: done.des after three seconds, then 0.
int Warm(int, char**)
{
    // Without the picture another, which the road's step shows.
    ShowAPicture(Read("txt\\pic\\sky.des") ? 0 : 0x0000FF);
    if (!Read("txt\\late.des"))
        return 3; // another exit code, without a word
    if (!Read("txt\\crash.des"))
        std::abort();
    if (!Read("txt\\early.des"))
        return 0; // the road's exit code, but before its step
    if (!Read("txt\\title.des"))
        ShowTitle(); // and goes on as on the road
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
                             "txt\\fall\\stalls.des", "txt\\fall\\silent.des", "txt\\probed.lan", "txt\\loud.des",
                             "txt\\title.des", "txt\\picture.des", "txt\\pic\\sky.des", "txt\\intro.des"})
        road.data.Add(name, {'x', '\r', '\n'});
    road.title = kTitle;
    road.written = {"in.des", "out.des", "done.des"};
    road.fallbacks = {{"TXT\\FALL\\*.des", "planted: its start waits for input the road does not give"}};
    road.screens = {{"txt\\PIC\\*.des", "planted: a picture the game goes on without"}};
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
    const char* what;   // a part of what happened
    bool whole = false; // all of it
};

// The sweep with its scratch folder below a TMPDIR of the test's, which it
// leaves empty.
filesweep::Result SweepBelowScratch(const filesweep::Road& road, filesweep::Options options)
{
    testsupport::ScratchDirectory temporary;
    const char* kept = std::getenv("TMPDIR");
    const std::string before = kept != nullptr ? kept : "";
    ::setenv("TMPDIR", temporary.Path().c_str(), 1);
    options.jobs = 3;
    options.timeout = 60.0;
    const filesweep::Result result = filesweep::Sweep(road, options);
    if (kept != nullptr)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
    return result;
}

// A TMPDIR that is no folder (a plain file) gives no scratch folder: the
// sweep says so and sweeps nothing, where it ended by an uncaught error.
TEST(FileSweepTest, ATemporaryFolderThatIsAFileIsToldAndNothingIsSwept)
{
    testsupport::ScratchDirectory scratch;
    testsupport::ScratchDirectory::WriteText(scratch.Path() / "plain", "x");
    const char* kept = std::getenv("TMPDIR");
    const std::string before = kept != nullptr ? kept : "";
    ::setenv("TMPDIR", (scratch.Path() / "plain").c_str(), 1);
    const filesweep::Result result = filesweep::Sweep(PlantedRoad(), {});
    if (kept != nullptr)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(result.swept);
    EXPECT_EQ(result.failure.rfind("no temporary folder for the scratch folder (TMPDIR): ", 0), 0u) << result.failure;
    EXPECT_TRUE(result.files.empty());
}

TEST(FileSweepTest, ListsTheFilesThatEndSilentlyOrAtAWrongPlaceAndNotThoseThatSayWhatIsMissing)
{
    const filesweep::Result result = SweepBelowScratch(PlantedRoad(), {});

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
        // Looked for, not read: the road goes on in the other language.
        {"txt\\probed.lan",
         {Verdict::WentOnOtherwise, "the road went on without it (desktop cold (start 1), fight lizl (start 2), "
                                    "desktop warm (start 3)), but desktop cold (start 1) left in.des otherwise"}},
        // Its name is on the console, but in a line the road prints too.
        {"txt\\loud.des", {Verdict::Listed, "fight lizl (start 2) ended with exit code 0 without a word (on the road 1)"}},
        {"txt\\title.des",
         {Verdict::Listed, "desktop warm (start 3) showed the title, which the road's start did not, and ended with "
                           "exit code 0 without a word"}},
        // The road goes on with other pictures: on frames (a hash at every
        // eighth) of a file the road's table does not hold, listed; at a
        // step of the road for one of its table, told.
        {"txt\\picture.des",
         {Verdict::Listed, "the road went on without it (fight lizl (start 2)), but fight lizl (start 2) showed other "
                           "screens than the road's (from its frame 8)", true}},
        {"txt\\pic\\sky.des",
         {Verdict::OtherScreens, "the road went on without it (desktop warm (start 3)), but desktop warm (start 3) "
                                 "showed other screens than the road's (at the road's step done)", true}},
        // The same pictures as far as the run goes, but fewer of them than
        // on the road: 10 frames of 20, the one picture taken (at frame 8)
        // the road's, the road's second (at frame 16) never taken.
        {"txt\\intro.des",
         {Verdict::Listed, "the road went on without it (fight lizl (start 2)), but fight lizl (start 2) showed other "
                           "screens than the road's (from its frame 16 (10 frames, on the road 20))", true}},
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
        if (it->second.whole) {
            EXPECT_EQ(file.what, it->second.what) << file.file;
        }
        const bool fallback = file.file.rfind("txt\\fall\\", 0) == 0;
        const bool screens = file.file.rfind("txt\\pic\\", 0) == 0;
        EXPECT_EQ(file.reason, fallback ? "planted: its start waits for input the road does not give"
                               : screens ? "planted: a picture the game goes on without"
                                         : "")
            << file.file;
    }
    for (const auto& [name, verdict] : expected)
        EXPECT_EQ(seen[name], 1) << name;
    EXPECT_EQ(seen["in.des"], 1);
    EXPECT_EQ(result.Count(Verdict::Fallback), 1u);
}

// --- files cut short ---------------------------------------------------------

// The value of a key in a section of a description file read whole through
// the file layer (blanks trimmed); none when the section or the key is not
// there.
std::optional<std::string> Value(const char* file, const char* section, const char* key)
{
    std::vector<char> bytes;
    if (!platform::FileSystem::Instance().ReadAll(file, bytes))
        return std::nullopt;
    const auto trim = [](std::string text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        while (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        return text;
    };
    std::string line;
    bool inside = false;
    std::string text(bytes.begin(), bytes.end());
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        line = trim(text.substr(begin, end - begin));
        begin = end + 1;
        if (!line.empty() && line.front() == '[') {
            std::string header = "[";
            header += section;
            header += ']';
            inside = line == header;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inside && equals != std::string::npos && trim(line.substr(0, equals)) == key)
            return trim(line.substr(equals + 1));
    }
    return std::nullopt;
}

// desktop cold: the title; a file whose every cut is named; one whose value
// names the file to open next; the hand-over, the ship's gun from the
// dock's list, a note, the options written back; then 2.
int CutCold(int, char**)
{
    ShowTitle();
    for (const char* section : {"A", "B"}) {
        const std::optional<std::string> name = Value("txt\\named.des", section, "Name");
        if (!name || (*name != "alpha" && *name != "beta"))
            File::FatalKey("txt\\named.des", section, "Name");
    }
    std::string next = "txt\\";
    next += Value("txt\\other.des", "File", "Name").value_or("");
    next += ".des";
    File opened;
    opened.Open(next.c_str());
    Write("in.des", "gun = 1\r\n");
    Write("ship.txt", Value("txt\\gun.des", "Gun", "Type").value_or("1").c_str());
    Write("note.txt", Value("txt\\note.des", "Note", "Text").value_or("none").c_str());
    Value("txt\\both.des", "Both", "Key"); // read, whatever it holds
    // The options, written back whole: an autopilot that is not there (or
    // empty) is off, the sound as it was.
    std::string autopilot = Value("txt\\options.des", "Movie", "Autopilot").value_or("");
    if (autopilot.empty())
        autopilot = "0";
    std::string options = "[Movie]\r\nAutopilot = ";
    options += autopilot;
    options += "\r\n[Sound]\r\nVolume = 5\r\n";
    Write("txt\\options.des", options.c_str());
    return 2;
}

// Who flies fight: empty for the road's recorded keys, else the planted
// pilot's goal ("target to station"), while the pilot's run goes on.
std::string flownBy;

// fight: a file without whose [B] it ends silently, one without whose key
// it stalls, one whose value is the place; then 1. The recorded keys fly
// the mission only as it was recorded, with the briefing's last section
// (without it the intro is shorter) and the ship's gun 3: otherwise they
// miss and the mission waits, but the pilot with the road's goal flies it,
// leaving a file of its own. A folder left as the missed keys left it is
// no start of the mission: it ends without a word.
int CutFight(int, char**)
{
    ShowAPicture();
    if (Read("missed.txt"))
        return 0;
    if (!Value("txt\\silent.des", "B", "Name"))
        return 0;
    if (!Value("txt\\stall.des", "Loop", "Count") || !Value("txt\\stall.des", "Tail", "Count"))
        for (;;)
            platform::FrameDone();
    std::vector<char> gun;
    platform::FileSystem::Instance().ReadAll("ship.txt", gun);
    if (!Value("txt\\brief.des", "S", "Line") || std::string(gun.begin(), gun.end()) != "3") {
        if (flownBy != "Wreck to Harbour") {
            Write("missed.txt", "missed\r\n");
            for (;;)
                platform::FrameDone();
        }
        Write("flown.txt", "flown\r\n");
    }
    Frames(1.0);
    Write("out.des", Value("txt\\place.des", "Place", "Station").value_or("").c_str());
    return 1;
}

// desktop warm: the title when its key is missing, a picture of the colour
// its file gives, and on as on the road.
int CutWarm(int, char**)
{
    Value("txt\\both.des", "Both", "Key");
    ShowAPicture(static_cast<std::uint32_t>(std::atoi(Value("txt\\colour.des", "Screen", "Colour").value_or("").c_str())));
    if (!Value("txt\\title.des", "Menu", "Show"))
        ShowTitle();
    Frames(3.0);
    Write("done.des", "done\r\n");
    return 0;
}

filesweep::Road PlantedCutRoad()
{
    filesweep::Road road;
    const std::vector<std::pair<const char*, const char*>> files = {
        {"txt\\named.des", "[A]\r\nName = alpha\r\n[B]\r\nName = beta\r\n"},
        {"txt\\other.des", "[File]\r\nName = spare\r\n"},
        {"txt\\spare.des", "no section\r\n"},
        {"txt\\silent.des", "[A]\r\nKey = 1\r\n[B]\r\nName = x\r\n"},
        {"txt\\stall.des", "[Loop]\r\nCount = 3\r\nStep = 1\r\n[Tail]\r\nCount = 9\r\n"},
        {"txt\\place.des", "[Place]\r\nStation = triton\r\n"},
        {"txt\\title.des", "[Menu]\r\nShow = yes\r\n"},
        {"txt\\unread.des", "[Never]\r\nRead = no\r\n"},
        {"txt\\brief.des", "[Intro]\r\nLines = 3\r\n[S]\r\nLine = go\r\n"},
        {"txt\\gun.des", "[Gun]\r\nType = 3\r\n"},
        {"txt\\note.des", "[Note]\r\nText = hi\r\n"},
        {"txt\\both.des", "[Both]\r\nKey = 1\r\n"},
        {"txt\\colour.des", "[Screen]\r\nColour = 77\r\n"},
        {"txt\\options.des", "[Movie]\r\nAutopilot = 1\r\n[Sound]\r\nVolume = 5\r\n"},
    };
    for (const auto& [name, text] : files)
        road.data.Add(name, std::vector<std::uint8_t>(text, text + std::string(text).size()));
    road.title = kTitle;
    // Shorter files: the stall's cuts before [Tail] and inside its loop's
    // count are told, its other cuts are not; the silent file's cuts before
    // [B] and inside [A] Key end silently all the same.
    road.shorter = {{"TXT\\STALL.DES", "t*", "", "planted: a loop without its tail"},
                    {"txt\\stall.des", "L*", "COUNT", "planted: a loop cut inside its count"},
                    {"txt\\*.des", "B", "", "planted: a file without [B]"},
                    {"txt\\silent.des", "A", "Key", "planted: a key cut short"}};
    road.game.starts.resize(3);
    road.game.starts[1].timeLimit = 5.0;
    road.game.starts[1].pilot = {"Wreck", "Harbour", 5.0};
    road.game.starts[1].marks = {{"field", 0.5}};
    road.game.starts[2].marks = {{"done", 2.0}};
    road.game.adjust = [](runner::ProgramRun& run, launcher::Program program, int start) {
        run.entry = program == launcher::Program::Fight ? &CutFight : start == 0 ? &CutCold : &CutWarm;
    };
    // The planted pilot: fight told the goal while it runs.
    road.pilot = [](runner::ProgramRun& run, const runner::PilotGoal& goal) -> std::shared_ptr<void> {
        run.entry = [goal, entry = run.entry](int argc, char** argv) {
            flownBy = goal.target + " to " + goal.station;
            const int code = entry(argc, argv);
            flownBy.clear();
            return code;
        };
        return nullptr;
    };
    road.place = [](const std::filesystem::path& folder, const std::string&) {
        std::ifstream in(folder / "out.des");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    return road;
}

TEST(FileSweepTest, CutsEachDescriptionFileBeforeEachSectionAndInsideEachKeyAndListsTheSilentCuts)
{
    filesweep::Options options;
    options.cut = true;
    const filesweep::Result result = SweepBelowScratch(PlantedCutRoad(), options);
    ASSERT_TRUE(result.swept) << result.failure;

    // By the file and where it was cut (the offsets worked out by hand).
    const std::string stalled = "fight lizl (start 2) did not end: the time limit of 5.000000 s ran out; flown by the "
                                "pilot, fight lizl (start 2) did not end: the time limit of 5.000000 s ran out";
    const std::string flown = "the road went on with it cut (fight lizl (start 2) flown by the pilot, desktop warm "
                              "(start 3))";
    const std::string gunFlown = "the road went on with it cut (desktop cold (start 1), fight lizl (start 2) flown by "
                                 "the pilot, desktop warm (start 3)), but desktop cold (start 1) left ship.txt "
                                 "otherwise";
    const std::string otherNote =
        "the road went on with it cut (desktop cold (start 1)), but desktop cold (start 1) left note.txt otherwise";
    const std::string otherOptions = "the road went on with it cut (desktop cold (start 1)), but desktop cold (start 1) "
                                     "left txt\\options.des otherwise";
    const std::string sameOptions =
        "the road went on with it cut (desktop cold (start 1)), which wrote it anew with the road's contents";
    const std::string otherColour = "the road went on with it cut (desktop warm (start 3)), but desktop warm (start 3) "
                                    "showed other screens than the road's (at the road's step done)";
    const std::string silent = "fight lizl (start 2) ended with exit code 0 without a word (on the road 1)";
    const std::string madeUp = "desktop cold (start 1) ended with exit code 0 with a message that does not name it: "
                               "\"FILE OPEN ERROR: txt\\.des ERRNO: 2\" (on the road 2)";
    const std::map<std::pair<std::string, std::string>, Expected> expected = {
        {{"txt\\named.des", " cut at 0, before [A]"},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [A] Name"}},
        {{"txt\\named.des", " cut at 7, inside [A] Na of Name"},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [A] Name"}},
        {{"txt\\named.des", " cut at 11, inside [A] Name, just after its ="},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [A] Name"}},
        {{"txt\\named.des", " cut at 14, inside [A] Name = al"},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [A] Name"}},
        {{"txt\\named.des", " cut at 19, before [B]"},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [B] Name"}},
        {{"txt\\named.des", " cut at 26, inside [B] Na of Name"},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [B] Name"}},
        {{"txt\\named.des", " cut at 30, inside [B] Name, just after its ="},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [B] Name"}},
        {{"txt\\named.des", " cut at 33, inside [B] Name = be"},
         {Verdict::Named, "desktop cold (start 1): FILE KEY ERROR: txt\\named.des [B] Name"}},
        // A made-up name instead of the file that was cut.
        {{"txt\\other.des", " cut at 0, before [File]"}, {Verdict::Listed, madeUp.c_str()}},
        {{"txt\\other.des", " cut at 10, inside [File] Na of Name"}, {Verdict::Listed, madeUp.c_str()}},
        {{"txt\\other.des", " cut at 14, inside [File] Name, just after its ="}, {Verdict::Listed, madeUp.c_str()}},
        {{"txt\\other.des", " cut at 17, inside [File] Name = sp"},
         {Verdict::Listed, "desktop cold (start 1) ended with exit code 0 with a message that does not name it: "
                           "\"FILE OPEN ERROR: txt\\sp.des ERRNO: 2\" (on the road 2)"}},
        // A cut inside a key of the shorter files that ends silently is
        // listed all the same, as is one before a section of them.
        {{"txt\\silent.des", " cut at 0, before [A]"}, {Verdict::Listed, silent.c_str()}},
        {{"txt\\silent.des", " cut at 6, inside [A] K of Key"}, {Verdict::Listed, silent.c_str()}},
        {{"txt\\silent.des", " cut at 10, inside [A] Key, just after its ="}, {Verdict::Listed, silent.c_str()}},
        {{"txt\\silent.des", " cut at 11, inside [A] Key ="}, {Verdict::Listed, silent.c_str()}},
        {{"txt\\silent.des", " cut at 14, before [B]"}, {Verdict::Listed, silent.c_str()}},
        {{"txt\\silent.des", " cut at 21, inside [B] Na of Name"}, {Verdict::Listed, silent.c_str()}},
        // The key is there, its value empty: the game meets it whole.
        {{"txt\\silent.des", " cut at 25, inside [B] Name, just after its ="},
         {Verdict::WentOn, "the road went on with it cut (fight lizl (start 2))"}},
        {{"txt\\silent.des", " cut at 26, inside [B] Name ="},
         {Verdict::WentOn, "the road went on with it cut (fight lizl (start 2))"}},
        // The pilot cannot fly it either (the road's steps are the recorded
        // keys', not the pilot's).
        {{"txt\\stall.des", " cut at 0, before [Loop]"}, {Verdict::Listed, stalled.c_str(), true}},
        // A shorter file: the cuts before a section and inside a key of the
        // table are told so, not those inside another key that stall alike,
        // nor one inside the name of the table's key, which is gone.
        {{"txt\\stall.des", " cut at 10, inside [Loop] Co of Count"}, {Verdict::Listed, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 15, inside [Loop] Count, just after its ="},
         {Verdict::Shorter, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 16, inside [Loop] Count ="}, {Verdict::Shorter, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 21, inside [Loop] St of Step"}, {Verdict::Listed, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 25, inside [Loop] Step, just after its ="},
         {Verdict::Listed, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 26, inside [Loop] Step ="}, {Verdict::Listed, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 29, before [Tail]"}, {Verdict::Shorter, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 39, inside [Tail] Co of Count"}, {Verdict::Listed, stalled.c_str(), true}},
        {{"txt\\stall.des", " cut at 44, inside [Tail] Count, just after its ="},
         {Verdict::WentOn, "the road went on with it cut (fight lizl (start 2))"}},
        {{"txt\\stall.des", " cut at 45, inside [Tail] Count ="},
         {Verdict::WentOn, "the road went on with it cut (fight lizl (start 2))"}},
        {{"txt\\place.des", " cut at 0, before [Place]"},
         {Verdict::Listed, "fight lizl (start 2) ended with exit code 1 as on the road, but at  (on the road triton)"}},
        {{"txt\\place.des", " cut at 12, inside [Place] Sta of Station"},
         {Verdict::Listed, "fight lizl (start 2) ended with exit code 1 as on the road, but at  (on the road triton)"}},
        {{"txt\\place.des", " cut at 18, inside [Place] Station, just after its ="},
         {Verdict::Listed, "fight lizl (start 2) ended with exit code 1 as on the road, but at  (on the road triton)"}},
        {{"txt\\place.des", " cut at 22, inside [Place] Station = tri"},
         {Verdict::Listed, "fight lizl (start 2) ended with exit code 1 as on the road, but at tri "
                           "(on the road triton)"}},
        {{"txt\\title.des", " cut at 0, before [Menu]"},
         {Verdict::Listed, "desktop warm (start 3) showed the title, which the road's start did not, and ended "
                           "with exit code 0 without a word"}},
        {{"txt\\title.des", " cut at 10, inside [Menu] Sh of Show"},
         {Verdict::Listed, "desktop warm (start 3) showed the title, which the road's start did not, and ended "
                           "with exit code 0 without a word"}},
        {{"txt\\title.des", " cut at 14, inside [Menu] Show, just after its ="},
         {Verdict::WentOn, "the road went on with it cut (desktop warm (start 3))"}},
        {{"txt\\title.des", " cut at 16, inside [Menu] Show = y"},
         {Verdict::WentOn, "the road went on with it cut (desktop warm (start 3))"}},
        // The recorded keys miss the mission the cut leaves; the pilot flies
        // it from where the start began, to the road's end and place, and
        // the road goes on from what the flight left.
        {{"txt\\brief.des", " cut at 0, before [Intro]"}, {Verdict::WentOnFlown, flown.c_str()}},
        {{"txt\\brief.des", " cut at 11, inside [Intro] Li of Lines"}, {Verdict::WentOnFlown, flown.c_str()}},
        {{"txt\\brief.des", " cut at 16, inside [Intro] Lines, just after its ="}, {Verdict::WentOnFlown, flown.c_str()}},
        {{"txt\\brief.des", " cut at 17, inside [Intro] Lines ="}, {Verdict::WentOnFlown, flown.c_str()}},
        {{"txt\\brief.des", " cut at 20, before [S]"}, {Verdict::WentOnFlown, flown.c_str()}},
        {{"txt\\brief.des", " cut at 27, inside [S] Li of Line"}, {Verdict::WentOnFlown, flown.c_str()}},
        {{"txt\\brief.des", " cut at 31, inside [S] Line, just after its ="},
         {Verdict::WentOn, "the road went on with it cut (fight lizl (start 2))"}},
        {{"txt\\brief.des", " cut at 33, inside [S] Line = g"},
         {Verdict::WentOn, "the road went on with it cut (fight lizl (start 2))"}},
        // The same after a start that wrote another hand-over: the flight
        // begins from the folder that start left.
        {{"txt\\gun.des", " cut at 0, before [Gun]"}, {Verdict::WentOnFlown, gunFlown.c_str()}},
        {{"txt\\gun.des", " cut at 9, inside [Gun] Ty of Type"}, {Verdict::WentOnFlown, gunFlown.c_str()}},
        {{"txt\\gun.des", " cut at 13, inside [Gun] Type, just after its ="}, {Verdict::WentOnFlown, gunFlown.c_str()}},
        {{"txt\\gun.des", " cut at 14, inside [Gun] Type ="}, {Verdict::WentOnFlown, gunFlown.c_str()}},
        // Another note, which no later start reads: each later start finds
        // what it found on the road, and is not run again.
        {{"txt\\note.des", " cut at 0, before [Note]"}, {Verdict::WentOnOtherwise, otherNote.c_str()}},
        {{"txt\\note.des", " cut at 10, inside [Note] Te of Text"}, {Verdict::WentOnOtherwise, otherNote.c_str()}},
        {{"txt\\note.des", " cut at 14, inside [Note] Text, just after its ="},
         {Verdict::WentOnOtherwise, otherNote.c_str()}},
        {{"txt\\note.des", " cut at 16, inside [Note] Text = h"}, {Verdict::WentOnOtherwise, otherNote.c_str()}},
        // Read by both desktop starts, each from the road's folder before
        // it: the second from the one that holds what fight wrote.
        {{"txt\\both.des", " cut at 0, before [Both]"},
         {Verdict::WentOn, "the road went on with it cut (desktop cold (start 1), desktop warm (start 3))"}},
        {{"txt\\both.des", " cut at 9, inside [Both] K of Key"},
         {Verdict::WentOn, "the road went on with it cut (desktop cold (start 1), desktop warm (start 3))"}},
        {{"txt\\both.des", " cut at 13, inside [Both] Key, just after its ="},
         {Verdict::WentOn, "the road went on with it cut (desktop cold (start 1), desktop warm (start 3))"}},
        {{"txt\\both.des", " cut at 14, inside [Both] Key ="},
         {Verdict::WentOn, "the road went on with it cut (desktop cold (start 1), desktop warm (start 3))"}},
        // A value read whole that the screen shows: another picture at the
        // road's step, told.
        {{"txt\\colour.des", " cut at 0, before [Screen]"}, {Verdict::OtherScreens, otherColour.c_str()}},
        {{"txt\\colour.des", " cut at 13, inside [Screen] Col of Colour"}, {Verdict::OtherScreens, otherColour.c_str()}},
        {{"txt\\colour.des", " cut at 18, inside [Screen] Colour, just after its ="},
         {Verdict::OtherScreens, otherColour.c_str()}},
        {{"txt\\colour.des", " cut at 20, inside [Screen] Colour = 7"}, {Verdict::OtherScreens, otherColour.c_str()}},
        // The options, written back by the start that reads them: with the
        // autopilot's default, other contents than the road's start wrote,
        // which the later starts find (they run on what it left, though here
        // none reads it); whole, the road's contents, and the road goes on as
        // the road did.
        {{"txt\\options.des", " cut at 0, before [Movie]"}, {Verdict::WentOnOtherwise, otherOptions.c_str()}},
        {{"txt\\options.des", " cut at 13, inside [Movie] Auto of Autopilot"},
         {Verdict::WentOnOtherwise, otherOptions.c_str()}},
        {{"txt\\options.des", " cut at 20, inside [Movie] Autopilot, just after its ="},
         {Verdict::WentOnOtherwise, otherOptions.c_str()}},
        {{"txt\\options.des", " cut at 21, inside [Movie] Autopilot ="},
         {Verdict::WentOnOtherwise, otherOptions.c_str()}},
        {{"txt\\options.des", " cut at 24, before [Sound]"}, {Verdict::WentOn, sameOptions.c_str()}},
        {{"txt\\options.des", " cut at 36, inside [Sound] Vol of Volume"}, {Verdict::WentOn, sameOptions.c_str()}},
        {{"txt\\options.des", " cut at 41, inside [Sound] Volume, just after its ="},
         {Verdict::WentOn, sameOptions.c_str()}},
        {{"txt\\options.des", " cut at 42, inside [Sound] Volume ="}, {Verdict::WentOn, sameOptions.c_str()}},
        {{"txt\\unread.des", ""}, {Verdict::NotRead, "no start opens it"}},
        // Written by the road before its last start, read by none of them.
        {{"in.des", ""}, {Verdict::NotRead, "no start opens it"}},
        {{"out.des", ""}, {Verdict::NotRead, "no start opens it"}},
    };
    // Neither the file without a section (txt\spare.des) nor the files that
    // are no description has a cut.
    std::map<std::pair<std::string, std::string>, int> seen;
    for (const filesweep::FileResult& file : result.files) {
        const std::pair<std::string, std::string> cut{file.file, file.cut};
        ++seen[cut];
        const auto it = expected.find(cut);
        ASSERT_NE(it, expected.end()) << file.file << file.cut << ": " << file.what;
        EXPECT_EQ(file.verdict, it->second.verdict) << file.file << file.cut << ": " << file.what;
        EXPECT_NE(file.what.find(it->second.what), std::string::npos) << file.file << file.cut << ": " << file.what;
        // The road went on through the starts named (those run), as told;
        // or all of what happened is told.
        if (it->second.whole || it->second.verdict == Verdict::WentOn ||
            it->second.verdict == Verdict::WentOnOtherwise || it->second.verdict == Verdict::WentOnFlown ||
            it->second.verdict == Verdict::OtherScreens) {
            EXPECT_EQ(file.what, it->second.what) << file.file << file.cut;
        }
    }
    for (const auto& [cut, verdict] : expected)
        EXPECT_EQ(seen[cut], 1) << cut.first << cut.second;
    // A shorter file's cut is told with the reason of its entry: before a
    // section or inside a key.
    for (const filesweep::FileResult& file : result.files) {
        if (file.verdict == Verdict::Shorter) {
            EXPECT_EQ(file.reason, file.cut.find("before") != std::string::npos ? "planted: a loop without its tail"
                                                                                : "planted: a loop cut inside its count")
                << file.file << file.cut;
        }
    }
}

TEST(FileSweepTest, CutsOfADescriptionFile)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::size_t, std::string>> cuts;
    };
    const Case cases[] = {
        {"[A]\r\nName = alpha\r\n[B]\r\nName = beta\r\n",
         {{0, "before [A]"},
          {7, "inside [A] Na of Name"},
          {11, "inside [A] Name, just after its ="},
          {14, "inside [A] Name = al"},
          {19, "before [B]"},
          {26, "inside [B] Na of Name"},
          {30, "inside [B] Name, just after its ="},
          {33, "inside [B] Name = be"}}},
        // Line feeds alone; a comment and a key before the first section;
        // blanks before a section's line (cut before them) and a comment
        // after it; a comment and a line without '=' before the first key,
        // whose value is blank (one cut: both keep the same bytes); a
        // section without keys; the last line without its line end, whose
        // key of one character is kept whole inside its name (none of it
        // would keep whole lines).
        {"; comment = 1\n  [Sec] ; note\n; x = 1\nNoValue\nKey=\t\n[Empty]\n[Last]\nK = abcdef",
         {{14, "before [Sec]"},
          {46, "inside [Sec] K of Key"},
          {49, "inside [Sec] Key, just after its ="},
          {51, "before [Empty]"},
          {59, "before [Last]"},
          {67, "inside [Last] K of K"},
          {69, "inside [Last] K, just after its ="},
          {73, "inside [Last] K = abc"}}},
        // Each key of a section is cut; a name with a blank inside, half of
        // it kept (the blank at its end not told).
        {"[S]\nA = 1234\nB = 5678\n Start Station = 12\n",
         {{0, "before [S]"},
          {5, "inside [S] A of A"},
          {7, "inside [S] A, just after its ="},
          {10, "inside [S] A = 12"},
          {14, "inside [S] B of B"},
          {16, "inside [S] B, just after its ="},
          {19, "inside [S] B = 56"},
          {29, "inside [S] Start of Start Station"},
          {38, "inside [S] Start Station, just after its ="},
          {40, "inside [S] Start Station = 1"}}},
        // A key before the first section is not cut; a value of one
        // character right after its '=' keeps the same bytes at both cuts;
        // a line of a section that begins with its '=' has no name to cut.
        {"Top = 1\n[S]\nKey=1\n= 42\n",
         {{8, "before [S]"},
          {13, "inside [S] K of Key"},
          {16, "inside [S] Key, just after its ="},
          {19, "inside [S] , just after its ="},
          {21, "inside [S] = 4"}}},
        {"", {}},
        {"no section = here\r\n", {}},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        std::vector<std::pair<std::size_t, std::string>> cuts;
        for (const filesweep::Cut& cut : filesweep::CutsOf(std::vector<std::uint8_t>(text.begin(), text.end())))
            cuts.emplace_back(cut.at, cut.where);
        EXPECT_EQ(cuts, c.cuts) << text;
    }
    // A cut before a section knows the section's name (a comment after its
    // line is no part of it); one inside a key its section and key, and
    // whether it is inside the key's name.
    const std::string text = "  [Sec] ; note\n Key  = 12\n[Last]\n";
    std::vector<std::vector<std::string>> names;
    for (const filesweep::Cut& cut : filesweep::CutsOf(std::vector<std::uint8_t>(text.begin(), text.end())))
        names.push_back({cut.before, cut.section, cut.key, cut.inName ? "in its name" : ""});
    EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"Sec", "", "", ""},
                                                             {"", "Sec", "Key", "in its name"},
                                                             {"", "Sec", "Key", ""},
                                                             {"", "Sec", "Key", ""},
                                                             {"Last", "", "", ""}}));
}

TEST(FileSweepTest, AShorterFileIsACutBeforeASectionOrInsideAKeyOfItsEntry)
{
    const std::vector<filesweep::Shorter> shorter = {
        {"txt\\dia\\*\\*.des", "Message*", "", "messages"},
        {"txt\\dia\\*\\*.des", "Person", "Pos*", "position"},
        {"txt\\dia\\*\\*.des", "Message*", "Id", "id's name", true},
    };
    const std::string text = "[Person]\r\nPosition = 1/1/1/2\r\nName = Mira\r\n[Message1]\r\nId = 1\r\n";
    std::vector<std::string> reasons;
    for (const filesweep::Cut& cut : filesweep::CutsOf(std::vector<std::uint8_t>(text.begin(), text.end()))) {
        const filesweep::Shorter* entry = filesweep::ShorterFor(shorter, "TXT\\DIA\\001\\MIRA.DES", cut);
        reasons.push_back(entry != nullptr ? entry->reason : "-");
        // Another file's cuts are none of them.
        EXPECT_EQ(filesweep::ShorterFor(shorter, "txt\\dia\\mira.des", cut), nullptr) << cut.where;
    }
    // Before [Person], inside Position (its name, which leaves no value,
    // then twice in its value), Name (three times), before [Message1],
    // inside Id (its name, whose entry is one of such cuts, then twice in
    // its value).
    EXPECT_EQ(reasons, (std::vector<std::string>{"-", "-", "position", "position", "-", "-", "-", "messages",
                                                 "id's name", "-", "-"}));
}

// --- the sweep itself ----------------------------------------------------------

TEST(FileSweepTest, AForkThatFailsForAMomentIsTriedAgainAndOneThatFailsOtherwiseIsListed)
{
    struct Case {
        int error;          // the errno of the failed forks
        bool listed;        // the file's process could not be started
    };
    for (const Case& c : {Case{EAGAIN, false}, Case{ENOMEM, true}}) {
        // The whole road's process is made; then the file's fails three
        // times over, and, but for the last case, is made at the fourth.
        int calls = 0;
        filesweep::Options options;
        options.only = {"txt\\named.des"};
        options.fork = [&calls, &c]() -> pid_t {
            ++calls;
            if (calls >= 2 && calls <= 4) {
                errno = c.error;
                return -1;
            }
            return ::fork();
        };
        const filesweep::Result result = SweepBelowScratch(PlantedRoad(), options);
        ASSERT_TRUE(result.swept) << result.failure;
        ASSERT_EQ(result.files.size(), 1u);
        const filesweep::FileResult& file = result.files[0];
        if (c.listed) {
            EXPECT_EQ(file.verdict, Verdict::Listed) << file.what;
            EXPECT_EQ(file.what, "the file's process could not be started");
            EXPECT_EQ(calls, 2);
        } else {
            EXPECT_EQ(file.verdict, Verdict::Named) << file.what;
            EXPECT_EQ(calls, 5);
        }
    }
}

TEST(FileSweepTest, AFileAskedForIsOneOfTheDataOrOneTheRoadWritesAndAnyOtherNameIsRefusedBeforeTheRoad)
{
    struct Case {
        const char* only;
        bool cut;
        const char* failure; // empty: swept
    };
    const Case cases[] = {
        {"TXT\\NAMED.DES", false, ""},
        {"in.des", false, ""}, // written by the road's first start
        {"txt\\nosuch.des", false, "no file txt\\nosuch.des in the game's folder"},
        // Its name without its folders: the name it is asked by is told.
        {"Named.des", false,
         "no file Named.des in the game's folder (a file is named by its DOS name below the folder: "
         "txt\\named.des)"},
        // The end of a name that does not begin at a folder's boundary is no
        // file's name without its folders: no hint.
        {"amed.des", false, "no file amed.des in the game's folder"},
        {"txt\\probed.lan", true, "txt\\probed.lan is no description file (.des): it is not cut"},
    };
    for (const Case& c : cases) {
        filesweep::Options options;
        options.only = {c.only};
        options.cut = c.cut;
        int processes = 0;
        options.fork = [&processes] {
            ++processes;
            return ::fork();
        };
        const filesweep::Result result = SweepBelowScratch(PlantedRoad(), options);
        EXPECT_EQ(filesweep::RefusedFile(PlantedRoad(), options), c.failure) << c.only;
        if (*c.failure == '\0') {
            EXPECT_TRUE(result.swept) << c.only << ": " << result.failure;
            ASSERT_EQ(result.files.size(), 1u) << c.only;
            EXPECT_EQ(result.files[0].verdict, Verdict::Named) << c.only << ": " << result.files[0].what;
        } else {
            EXPECT_FALSE(result.swept) << c.only;
            EXPECT_EQ(result.failure, c.failure);
            // Told before the road was run: no process was made.
            EXPECT_TRUE(result.road.empty()) << c.only;
            EXPECT_EQ(processes, 0) << c.only;
        }
    }
}

TEST(FileSweepTest, TheSharesOfASweepTogetherSweepEachFileOnce)
{
    // Several files asked for, in two shares: by name, every other one.
    std::map<std::string, int> seen;
    for (std::size_t part : {0u, 1u}) {
        filesweep::Options options;
        options.only = {"txt\\shown.des", "TXT\\NAMED.DES", "txt\\optional.des", "txt\\unread.des"};
        options.part = part;
        options.parts = 2;
        const filesweep::Result result = SweepBelowScratch(PlantedRoad(), options);
        ASSERT_TRUE(result.swept) << result.failure;
        std::vector<std::string> files;
        for (const filesweep::FileResult& file : result.files) {
            files.push_back(file.file);
            ++seen[file.file];
        }
        // The file no start reads is told in the first share.
        EXPECT_EQ(files, part == 0 ? (std::vector<std::string>{"txt\\named.des", "txt\\shown.des", "txt\\unread.des"})
                                   : std::vector<std::string>{"txt\\optional.des"});
    }
    EXPECT_EQ(seen.size(), 4u);
    for (const auto& [name, times] : seen)
        EXPECT_EQ(times, 1) << name;
}

TEST(FileSweepTest, NamesFileTakesTheDosNameWithoutRegardToCaseOrSlash)
{
    EXPECT_TRUE(filesweep::NamesFile("FILE OPEN ERROR: GFX\\FNT\\DPLARGE.FNT ERRNO: 2\n", "gfx\\fnt\\dplarge.fnt"));
    EXPECT_TRUE(filesweep::NamesFile("cannot read gfx/fnt/dplarge.fnt", "gfx\\fnt\\dplarge.fnt"));
    EXPECT_FALSE(filesweep::NamesFile("FILE OPEN ERROR: gfx\\fnt\\dpsmall.fnt ERRNO: 2\n", "gfx\\fnt\\dplarge.fnt"));
    EXPECT_FALSE(filesweep::NamesFile("FILE OPEN ERROR: dplarge.fnt ERRNO: 2\n", "gfx\\fnt\\dplarge.fnt"));
}

// --- the tool's arguments --------------------------------------------------------

#ifdef GAME_FILESWEEP

// The built tool with the words, in the scratch folder, its temporary
// folder the other one; 60 s at most.
struct SweepRun {
    testsupport::ChildProgram::ExitStatus status;
    std::string output;
};

SweepRun RunWithWords(const std::vector<std::string>& words, const testsupport::ScratchDirectory& scratch,
                      const testsupport::ScratchDirectory& temporary)
{
    testsupport::ChildOptions child;
    child.arguments.push_back(GAME_FILESWEEP);
    child.arguments.insert(child.arguments.end(), words.begin(), words.end());
    child.directory = scratch.Path().string();
    child.environment = {{"TMPDIR", temporary.Path().string()}};
    child.timeLimit = 60;
    testsupport::ChildProgram program;
    SweepRun run;
    if (!program.Start(child)) {
        ADD_FAILURE() << "filesweep did not start";
        return run;
    }
    run.status = program.Wait(60);
    run.output = program.Output();
    return run;
}

// A bad argument is told in one line naming it, then the usage line, and
// ends the tool with 2 before anything is made or started: no road is run
// (it would take most of a minute and write a scratch folder below TMPDIR,
// which stays empty), nothing is written where it runs. A file asked for
// is a bad argument when the game's data (its list, known before it is
// written) and the road's written files do not hold it.
TEST(FileSweepTest, ABadArgumentIsOneLineAndTheUsageAndTwoAndStartsNothing)
{
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a timeout that is no number", {"--timeout", "nan"}},
        {"an endless timeout", {"--timeout", "inf"}},
        {"a timeout of none", {"--timeout", "0"}},
        {"a negative timeout", {"--timeout", "-5"}},
        {"a timeout past the runner's clock", {"--timeout", "1e300"}},
        {"a timeout after a number", {"--timeout", "30s"}},
        {"jobs after a number", {"--jobs", "4abc"}},
        {"jobs that overflow", {"--jobs", "99999999999"}},
        {"no jobs", {"--jobs", "0"}},
        {"negative jobs", {"--jobs", "-2"}},
        {"jobs with a sign", {"--jobs", "+4"}},
        {"a share past the last", {"--part", "3/2"}},
        {"a share without its count", {"--part", "1"}},
        {"a share of none", {"--part", "0/4"}},
        {"an option without its value", {"--cut", "--jobs"}},
        {"an empty file name", {"--file", ""}},
        // Known from the game's data before it is written.
        {"a file the game does not hold", {"--file", "dat\\world\\r9999.des"}},
        {"a file's name without its folders", {"--file", "r0101.des"}},
        {"a file that is cut but is no description", {"--cut", "--file", "gfx\\fnt\\dplarge.fnt"}},
        {"an unknown option", {"--helps"}},
        {"a word that is no option", {"dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDirectory scratch;
        testsupport::ScratchDirectory temporary;
        const SweepRun run = RunWithWords(c.arguments, scratch, temporary);
        const testsupport::ChildProgram::ExitStatus& status = run.status;
        const std::string& output = run.output;
        EXPECT_TRUE(status.exited && status.code == 2) << status << "\n" << output;
        EXPECT_TRUE(std::regex_match(output, std::regex("filesweep: [^\n]+\nusage: filesweep [^\n]+\n"))) << output;
        const std::string named = c.arguments.back().empty() ? c.arguments.front() : c.arguments.back();
        EXPECT_NE(output.find(named), std::string::npos) << output;
        EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
        EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
    }
}

// A TMPDIR that is no folder leaves the tool no scratch folder: told in one
// line on the error output, exit code 2, nothing run or made.
TEST(FileSweepTest, ATemporaryFolderThatIsAFileIsToldOnTheErrorOutput)
{
    testsupport::ScratchDirectory scratch;
    testsupport::ScratchDirectory::WriteText(scratch.Path() / "plain", "x");
    testsupport::ChildOptions child;
    child.arguments = {GAME_FILESWEEP, "--file", "txt\\vorntext.des"};
    child.directory = scratch.Path().string();
    child.environment = {{"TMPDIR", (scratch.Path() / "plain").string()}};
    child.streams = testsupport::ChildOptions::Streams::ErrorOnly;
    const testsupport::ChildRun run = testsupport::RunChild(child, 60);
    EXPECT_TRUE(run.status.exited && run.status.code == 2) << run.status << "\n" << run.output;
    EXPECT_TRUE(std::regex_match(run.output, std::regex("filesweep: no temporary folder for the scratch folder "
                                                        "\\(TMPDIR\\): [^\n]+\n")))
        << run.output;
    EXPECT_EQ(testsupport::ScratchDirectory::NamesBelow(scratch.Path()), std::vector<std::string>{"plain"});
}

// --help (or -h, after other options too) prints the usage line and what
// the options do, and ends with 0 before anything is made or started.
TEST(FileSweepTest, HelpPrintsTheUsageAndZeroAndStartsNothing)
{
    const std::vector<std::vector<std::string>> cases = {{"--help"}, {"-h"}, {"--cut", "--jobs", "2", "--help"}};
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.back() + " after " + std::to_string(arguments.size() - 1) + " words");
        testsupport::ScratchDirectory scratch;
        testsupport::ScratchDirectory temporary;
        const SweepRun run = RunWithWords(arguments, scratch, temporary);
        const testsupport::ChildProgram::ExitStatus& status = run.status;
        const std::string& output = run.output;
        EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << output;
        EXPECT_EQ(output.rfind("usage: filesweep [--cut] [--jobs N] [--timeout SECONDS] [--file NAME]... [--part K/N] "
                               "[--all]\n",
                               0),
                  0u)
            << output;
        EXPECT_NE(output.find("--part K/N "), std::string::npos) << "the options told\n" << output;
        EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
        EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
    }
}

#endif

} // namespace
