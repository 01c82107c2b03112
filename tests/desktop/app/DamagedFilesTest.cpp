// desktop run as a user runs it on files it cannot go on without, one case
// for each way such a file is read on the road, each with one damage (the
// readers' own tests take every damage, missing, empty, noise or a
// directory in the file's place): the desktop texts at the start, the
// first chapter, a station of its area and a pending conversation's
// description after the title's new game, the mission's autosave, its
// result and a save cut inside a key on the warm start after a mission,
// the station's autosave on the autosave start.
// Each ends the program with the file layer's message naming the file and
// exit code 0, the options files still written; so does a full disk at the
// station's autosave and at the options' write at the end.
#include "tests/runner/DesktopRun.h"

#include "base/files/SafeFileWriter.h"
#include "platform/files/FileSystem.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/input/MouseScript.h"
#include "platform/machine/Machine.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The places of the demo set's screens.
namespace place = fixturegen::place;

constexpr const char* kTexts = "txt\\vorntext.des";
constexpr const char* kSave98 = "dat\\save\\save98.des";
constexpr const char* kSave99 = "dat\\save\\save99.des";
constexpr const char* kFightOut = "dat\\save\\fightout.des";
constexpr const char* kTriton = "dat\\world\\st02.des";
constexpr const char* kMira = "txt\\dia\\001\\mira.des";

enum class Damage { Missing, Empty, Noise, Directory };

enum class Road {
    Cold,          // "cold": the start checks
    NewGame,       // "cold", the title's new game (the opening film, the first chapter)
    Warm,          // "warm" after a story mission
    WarmTraining,  // "warm" after a training mission
    Autosave,      // "autosave" after a story mission
};

std::string HostPath(const std::string& dosPath)
{
    std::string path = dosPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

runner::ProgramRun RoadRun(Road road)
{
    const std::string save = desktoptest::Golden("saves/save3.des");
    const std::string story = desktoptest::Golden("handover/story-m01.des");
    switch (road) {
    case Road::Cold:
        return runner::DesktopRun("cold");
    case Road::NewGame: {
        runner::ProgramRun run = runner::DesktopRun("cold");
        run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 1000000, place::TitleNewGame); };
        return run;
    }
    case Road::Warm:
    case Road::WarmTraining: {
        runner::ProgramRun run = runner::DesktopRun("warm");
        run.data.Add(kSave99, fixturegen::TextBytes(save));
        run.data.Add(kFightOut, fixturegen::TextBytes(desktoptest::Golden("handover/fightout-autoend.des")));
        run.data.Add("dat\\save\\fightin.des",
                     fixturegen::TextBytes(road == Road::Warm ? story
                                                              : desktoptest::Golden("handover/training-0.des")));
        return run;
    }
    case Road::Autosave: {
        runner::ProgramRun run = runner::DesktopRun("autosave");
        run.data.Add(kSave98, fixturegen::TextBytes(save));
        run.data.Add("dat\\save\\fightin.des", fixturegen::TextBytes(story));
        return run;
    }
    }
    return {};
}

// The file in the run's data set damaged; a directory takes the file's
// place once the data is written.
void Spoil(runner::ProgramRun& run, const std::string& dosPath, Damage damage)
{
    ASSERT_NE(run.data.Find(dosPath), nullptr) << dosPath;
    switch (damage) {
    case Damage::Missing:
        run.data.Remove(dosPath);
        break;
    case Damage::Empty:
        run.data.Add(dosPath, {});
        break;
    case Damage::Noise:
        run.data.Add(dosPath, fixturegen::TextBytes(runner::NoiseBytes(3000)));
        break;
    case Damage::Directory:
        run.data.Remove(dosPath);
        run.beforeStart = [path = HostPath(dosPath)] { std::filesystem::create_directory(path); };
        break;
    }
}

// What the file layer says of the damaged file, named as the program asked
// for it.
std::string Message(const std::string& dosPath, Damage damage)
{
    switch (damage) {
    case Damage::Missing:
        return "FILE OPEN ERROR: " + dosPath + " ERRNO: 2\n";
    case Damage::Directory:
        return "FILE OPEN ERROR: " + dosPath + " ERRNO: 13\n";
    default:
        return "FILE SIZE ERROR: " + dosPath + " ERRNO: 22\n";
    }
}

struct DamagedFile {
    const char* way; // how the file is read, the test's name
    const char* file;
    Road road;
    Damage damage;
};

void PrintTo(const DamagedFile& f, std::ostream* out)
{
    *out << f.file;
}

class DamagedFilesTest : public testsupport::MachineTest {};

// Each case is a test of its own (seconds each with the sanitizers).
class EachDamagedFileTest : public DamagedFilesTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(EachDamagedFileTest, EndsTheProgramWithTheFileLayersMessageNamingIt)
{
    const DamagedFile& f = GetParam();
    runner::ProgramRun run = RoadRun(f.road);
    Spoil(run, f.file, f.damage);
    run.timeLimit = 60.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, Message(f.file, f.damage));
    // The end's own work was done: the options files are written.
    EXPECT_TRUE(result.HasFile("config.des"));
    EXPECT_TRUE(result.HasFile("configi.des"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EachDamagedFileTest,
    ::testing::Values(DamagedFile{"TextTable", kTexts, Road::Cold, Damage::Noise},
                      DamagedFile{"Chapter", fixturegen::kDemoChapter, Road::NewGame, Damage::Missing},
                      // Every station of the area is read with the chapter:
                      // Triton, the mission's destination, is named at once.
                      DamagedFile{"Station", kTriton, Road::NewGame, Damage::Directory},
                      // So is every pending conversation's description:
                      // Mira's, who gives the first mission.
                      DamagedFile{"Conversation", kMira, Road::NewGame, Damage::Noise},
                      DamagedFile{"MissionAutosave", kSave99, Road::Warm, Damage::Missing},
                      DamagedFile{"MissionResult", kFightOut, Road::Warm, Damage::Missing},
                      DamagedFile{"StationAutosave", kSave98, Road::Autosave, Damage::Empty}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.way); });

// The mission's autosave cut inside [Chapter], in the middle of a key:
// the message names the save and the key it lacks, not an area of no name.
TEST_F(DamagedFilesTest, ASaveCutInsideAKeyIsNamedWithTheKey)
{
    runner::ProgramRun run = RoadRun(Road::Warm);
    const std::string save = desktoptest::Golden("saves/save3.des");
    const std::size_t cut = save.find("[Chapter]\r\nCo");
    ASSERT_NE(cut, std::string::npos);
    run.data.Add(kSave99, fixturegen::TextBytes(save.substr(0, cut + 13)));
    run.timeLimit = 60.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "FILE KEY ERROR: dat\\save\\save99.des [Chapter] Code\n");
}

// A file cut short, or naming a station its area lacks, as each start
// reads it: the message names the file and the section or key, where the
// game showed the title, went on at another station, or went on without
// the ship's fittings, without a word.
struct CutFile {
    const char* way; // the test's name
    const char* file;
    Road road;
    const char* from; // the text in the file: the file cut in front of it,
    const char* to;   // or, when given, the text replaced by this
    const char* console;
};

void PrintTo(const CutFile& f, std::ostream* out)
{
    *out << f.file;
}

class EachCutFileTest : public DamagedFilesTest, public ::testing::WithParamInterface<CutFile> {};

TEST_P(EachCutFileTest, EndsTheProgramNamingTheFileAndWhatItLacks)
{
    const CutFile& f = GetParam();
    runner::ProgramRun run = RoadRun(f.road);
    const fixturegen::DataFile* file = run.data.Find(f.file);
    ASSERT_NE(file, nullptr) << f.file;
    std::string text(file->bytes.begin(), file->bytes.end());
    const std::size_t at = text.find(f.from);
    ASSERT_NE(at, std::string::npos) << f.from;
    if (f.to != nullptr)
        text.replace(at, std::string(f.from).size(), f.to);
    else
        text.resize(at);
    run.data.Add(f.file, fixturegen::TextBytes(text));
    run.timeLimit = 60.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, f.console);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EachCutFileTest,
    ::testing::Values(
        // fight chose a destination the area lacks: not Triton, the start.
        CutFile{"ResultsDestination", kFightOut, Road::Warm, "AutoEnd", "st09",
                "FILE KEY ERROR: dat\\save\\fightout.des [Destination] Destination\n"},
        // The mission's autosave cut before the ship: not a ship without
        // its fittings and a lost credit.
        CutFile{"MissionAutosave", kSave99, Road::Warm, "[Ship]", nullptr,
                "FILE KEY ERROR: dat\\save\\save99.des [Ship] type\n"},
        // The station's autosave with its start station empty, whole
        // otherwise: not the title.
        CutFile{"StationAutosavesStartStation", kSave98, Road::Autosave, "StartStation = st02", "StartStation = ",
                "FILE KEY ERROR: dat\\save\\save98.des [Chapter] StartStation\n"},
        // The first chapter cut before its ship: not a new game with a
        // ship of no type.
        CutFile{"ChaptersShip", fixturegen::kDemoChapter, Road::NewGame, "[Ship]", nullptr,
                "FILE KEY ERROR: dat\\story\\ch1.des [Ship] type\n"},
        // The first chapter's start station another area's: not the title.
        CutFile{"ChaptersStartStation", fixturegen::kDemoChapter, Road::NewGame, "StartStation = st01",
                "StartStation = st09", "FILE KEY ERROR: dat\\story\\ch1.des [Chapter] StartStation\n"}),
    [](const ::testing::TestParamInfo<CutFile>& info) { return std::string(info.param.way); });

// A training mission writes no autosave: "warm" after it on a game that has
// none goes to the title, whose quit ends the program in order. A damaged
// autosave is named all the same.
TEST_F(DamagedFilesTest, AfterATrainingMissionOnlyAMissingAutosaveLeadsToTheTitle)
{
    runner::ProgramRun run = RoadRun(Road::WarmTraining);
    run.data.Remove(kSave99);
    run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 1000000, place::TitleQuit); };
    run.keys = "2:space";
    runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "");

    run = RoadRun(Road::WarmTraining);
    Spoil(run, kSave99, Damage::Empty);
    result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, Message(kSave99, Damage::Empty));
}

// The disk fills (the stand-in's write fault: every write reaches a full
// device) at save98 after a visit, reached by the notebook's quit: the
// program ends naming it, the old save98 kept.
TEST_F(DamagedFilesTest, AFullDiskAtTheStationsAutosaveEndsTheProgramNamingIt)
{
    runner::ProgramRun run = RoadRun(Road::Warm);
    run.data.Add(kSave98, fixturegen::TextBytes("old autosave 98"));
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 6000000, place::FirstRoomAnswer);   // the guard's answer
        runner::ClickAt(mouse, 7000000, place::FirstRoomAnswer);   // the continue mark
        runner::ClickAt(mouse, 8000000, place::OfficeExit);        // the office's exit button
        runner::ClickAt(mouse, 9000000, place::NotebookIcon);      // the notebook's icon
        runner::ClickAt(mouse, 10000000, place::BookQuit);         // quit
        runner::ClickAt(mouse, 11000000, place::BookConfirmQuit);  // its confirmation: the visit ends
    };
    run.beforeStart = [] {
        platform::FileSystem::Instance().SetFault(SafeFileWriter::TemporaryNameFor(kSave98),
                                                  platform::FileSystem::Fault::Write);
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "FILE CREATE ERROR: dat\\save\\save98.des ERRNO: 28\n");
    EXPECT_EQ(result.Text(kSave98), "old autosave 98");
    EXPECT_FALSE(result.HasFile("dat\\save\\save98.tmp"));
}

// Runs the road with the disk full at the options files named, when the
// program writes them at its end: each one that cannot be written is named,
// one below the other, and the old file kept.
void ExpectTheOptionsWriteToFail(runner::ProgramRun run, const std::vector<const char*>& full, int code,
                                 const char* message)
{
    run.data.Add("config.des", fixturegen::TextBytes("old options"));
    const std::function<void()> before = run.beforeStart;
    run.beforeStart = [full, before] {
        if (before)
            before();
        for (const char* name : full)
            platform::FileSystem::Instance().SetFault(SafeFileWriter::TemporaryNameFor(name),
                                                      platform::FileSystem::Fault::Write);
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, code);
    EXPECT_EQ(result.console, message);
    EXPECT_EQ(result.Text("config.des"), "old options");
    EXPECT_EQ(result.HasFile("configi.des"), full.size() == 1);
}

// The disk fills at the end, when the options are written after the title's
// quit: the program ends as a fatal error does (its message held in a
// window), with 0.
TEST_F(DamagedFilesTest, AFullDiskAtTheOptionsWriteEndsTheProgramNamingEachFile)
{
    const struct {
        std::vector<const char*> full;
        const char* message;
    } cases[] = {
        {{"config.des"}, "FILE CREATE ERROR: config.des ERRNO: 28\n"},
        {{"config.des", "configi.des"},
         "FILE CREATE ERROR: config.des ERRNO: 28\nFILE CREATE ERROR: configi.des ERRNO: 28\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        runner::ProgramRun run = RoadRun(Road::Cold);
        run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 1000000, place::TitleQuit); };
        run.keys = "2:space";
        ExpectTheOptionsWriteToFail(std::move(run), c.full, 0, c.message);
    }
}

// A program that did not start (no VESA BIOS, no mouse driver, no display
// mode) writes its options too, and names the file it could not write, but
// keeps its own code, which tells the launcher that the game did not run (0
// would tell it that the game was quit).
TEST_F(DamagedFilesTest, AFullDiskAtTheOptionsWriteOfAProgramThatDidNotStartKeepsItsCode)
{
    const struct {
        const char* name;
        const char* card;
        bool mouse;
        int code;
    } cases[] = {
        {"no VESA BIOS", "novesa", true, 101},
        {"no mouse driver", "vbe2", false, 102},
        {"no display mode", "no16", true, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = RoadRun(Road::Cold);
        run.card = c.card;
        run.beforeStart = [mouse = c.mouse] { platform::Machine::Instance().Mouse().SetInstalled(mouse); };
        ExpectTheOptionsWriteToFail(std::move(run), {"config.des"}, c.code,
                                    "FILE CREATE ERROR: config.des ERRNO: 28\n");
    }
}

} // namespace
