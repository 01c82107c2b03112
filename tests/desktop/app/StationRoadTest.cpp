// desktop's main road, as a player takes it: a new game, the dock hand's
// pulled conversation in Nereus's dock, the station map, Mira in the bar
// (the mission m01 goes to Triton), a right click out of the bar, the dock's
// departure film and the autopilot monitor, Triton chosen, the harbour film,
// save98, and Triton's waiting mission handed over to fight without its
// screen. The hand-over file is the golden file that fight's golden test
// starts too.
#include "tests/runner/DesktopRun.h"

#include "platform/input/HostKeys.h"
#include "platform/input/HostMouse.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The places of the demo set's screens.
namespace place = fixturegen::place;
using fixturegen::ScreenPlace;

class StationRoadTest : public testsupport::MachineTest {};

// A case's name as a test's name: its letters and digits.
std::string CaseName(const std::string& name)
{
    std::string out;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            out += c;
    return out;
}

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A line of the sound log holds the part (and the second part, when given).
bool Logged(const runner::RunResult& result, const std::string& part, const std::string& second = "")
{
    for (const std::string& line : result.soundLog)
        if (line.find(part) != std::string::npos && line.find(second) != std::string::npos)
            return true;
    return false;
}

TEST_F(StationRoadTest, ANewGameGoesFromNereusToTritonsMission)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.mouse = desktoptest::ClickRoadToTritonsMission;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(Text(result.ReadFile("dat\\save\\fightin.des")), desktoptest::Golden("handover/story-road.des"));
    // save98 after Nereus: the mission waits at Triton (station 2), Mira's
    // task runs and her person is consumed; the dock hand's small talk took
    // the first task away and is counted.
    const std::string autosave = result.Text("dat\\save\\save98.des");
    EXPECT_NE(autosave.find("[Station2]\r\nMission1 = m01\r\n"), std::string::npos) << autosave;
    EXPECT_NE(autosave.find("[RunningTasks]\r\nClearTasks = yes\r\nTask1 = 2\r\n\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("NumOfSmallTalksSinceLastStory = 1\r\n"), std::string::npos);
    EXPECT_EQ(autosave.find("= dockhand\r\n"), std::string::npos);
    // The ambience: left loop on voice 1, right on 0 (b02, 0.5 s), the bar's
    // and the dock's loop on 2 (0.4 s), the dock's departure sound on 3
    // (0.3 s), station 1's SFV sample on 4 (0.2 s).
    EXPECT_TRUE(Logged(result, "start voice 1 size 5512"));
    EXPECT_TRUE(Logged(result, "start voice 0 size 5512"));
    EXPECT_TRUE(Logged(result, "start voice 2 size 4410"));
    EXPECT_TRUE(Logged(result, "start voice 3 size 3307", "volume 64 ")) << "the dock sound plays at 64";
    EXPECT_TRUE(Logged(result, "start voice 4 size 2205"));
    // The effects (0.08 s each) of the windows that open and close (8 and
    // 9, at volume 16) and of the conversation's woop (10, at 24).
    EXPECT_TRUE(Logged(result, "size 882 ", "volume 16 "));
    EXPECT_TRUE(Logged(result, "size 882 ", "volume 24 "));
    // A room lowers the ambience to 32 and leaving it raises it to 64.
    EXPECT_TRUE(Logged(result, "volume voice 1 32"));
    EXPECT_TRUE(Logged(result, "volume voice 0 64"));
}

// A station or room description without its picture's or sound's name:
// the message names the description and the key (the original looked for
// "gfx\pic\bground\.pcx" when the visit began), and nothing is written.
TEST_F(StationRoadTest, ADescriptionWithoutItsPicturesNameIsNamedAtTheVisit)
{
    const struct {
        const char* path;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"dat\\world\\st01.des", "BackGround = st01", "BackGround =",
         "FILE KEY ERROR: dat\\world\\st01.des [Station] BackGround\n"},
        {"dat\\world\\st01.des", "Sound = b02\r\n", "",
         "FILE KEY ERROR: dat\\world\\st01.des [Station] Sound\n"},
        {"dat\\world\\r0102.des", "BackGround = r0102", "BackGround =",
         "FILE KEY ERROR: dat\\world\\r0102.des [Room] BackGround\n"},
    };
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::DesktopRun("cold");
        run.mouse = desktoptest::ClickRoadToTritonsMission;
        const fixturegen::DataFile* file = run.data.Find(c.path);
        ASSERT_NE(file, nullptr) << c.path;
        std::string text(file->bytes.begin(), file->bytes.end());
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        run.data.Add(c.path, std::vector<std::uint8_t>(text.begin(), text.end()));
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.from << result.failure;
        EXPECT_EQ(result.exitCode, 0) << c.from;
        EXPECT_EQ(result.console, c.message) << c.from;
        EXPECT_FALSE(result.HasFile("dat\\save\\fightin.des")) << c.from;
    }
}

// The road with the depot between the dock hand and the bar, every click
// held for the time: the dock man's label opens the depot, the turn shows
// the gun mounting (selected first), the gun 3076 is bought in exchange for
// the fitted 3074 and a right click leaves; a right click leaves the bar.
runner::ProgramRun DepotRoad(std::uint64_t hold)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.mouse = [hold](platform::MouseScript& mouse) {
        constexpr unsigned Left = platform::HostMouse::LeftButton;
        constexpr unsigned Right = platform::HostMouse::RightButton;
        runner::ClickAt(mouse, 1000000, place::TitleNewGame, hold, Left);
        runner::ClickAt(mouse, 6000000, place::DockHandAnswer, hold, Left);
        runner::ClickAt(mouse, 7000000, place::DockHandAnswer, hold, Left);
        runner::ClickAt(mouse, 8000000, place::NereusDockMan, hold, Left);     // "Dock man"
        runner::ClickAt(mouse, 10000000, place::DepotTurn, hold, Left);        // the depot's turn button
        runner::ClickAt(mouse, 12000000, place::DepotThirdOffer, hold, Left);  // the third gun offered: 3076
        runner::ClickAt(mouse, 13000000, place::DepotBuy, hold, Left);         // buy
        runner::ClickAt(mouse, 14000000, place::DepotScreen, hold, Right);
        runner::ClickAt(mouse, 15000000, place::NereusDockExit, hold, Left);   // the dock's exit button
        runner::ClickAt(mouse, 16000000, place::FirstRoomLabel, hold, Left);   // "Bar" on the map
        runner::ClickAt(mouse, 17000000, place::Mira, hold, Left);             // Mira
        runner::ClickAt(mouse, 19000000, place::FirstRoomAnswer, hold, Left);
        runner::ClickAt(mouse, 20000000, place::FirstRoomAnswer, hold, Left);
        runner::ClickAt(mouse, 21000000, place::NereusBarWindow, hold, Right);
        runner::ClickAt(mouse, 22000000, place::SecondRoomLabel, hold, Left);  // "Dock" on the map
        runner::ClickAt(mouse, 23000000, place::NereusDeparture, hold, Left);  // "Departure"
        runner::ClickAt(mouse, 25000000, place::MonitorTriton, hold, Left);    // Triton on the monitor
    };
    return run;
}

TEST_F(StationRoadTest, NereussDockManSellsAGunThatGoesToTheMission)
{
    // The depot's road; the mission takes the new gun along.
    runner::ProgramRun run = DepotRoad(platform::MouseScript::DefaultHold);
    run.marks = {{"depot-bought", 13.8}, {"depot-left", 14.8}};
    if (const char* dumps = std::getenv("GAME_TEST_DUMPS"))
        run.dumpDirectory = dumps;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(Text(result.ReadFile("dat\\save\\fightin.des")), desktoptest::Golden("handover/story-road-depot.des"));
    // The credit paid the difference: 3076 at Nereus (3000 x 0.89999998)
    // less 3074, which Nereus does not list (its 2600).
    const std::string autosave = result.Text("dat\\save\\save98.des");
    EXPECT_NE(autosave.find("Credit = 4901\r\n"), std::string::npos) << autosave;
    EXPECT_NE(autosave.find("model = 3076\r\n"), std::string::npos) << autosave;
    // The change sample played once, on voice 3.
    EXPECT_TRUE(Logged(result, "start voice 3 size 1102"));
}

} // namespace

namespace {

std::string SaveWith(const std::string& from, const std::string& to)
{
    std::string save = desktoptest::Golden("saves/save3.des");
    const std::size_t at = save.find(from);
    if (at != std::string::npos)
        save.replace(at, from.size(), to);
    return save;
}

// The autosave's visit: a pulled room conversation at the station of the
// save, its answer and continue mark, the room's exit button, then the
// notebook's quit and the title's.
runner::ProgramRun PulledConversationRun(const std::string& save, ScreenPlace answer, ScreenPlace exit)
{
    runner::ProgramRun run = runner::DesktopRun("autosave");
    run.data.Add("dat\\save\\save98.des", fixturegen::TextBytes(save));
    run.mouse = [=](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 6000000, answer);
        runner::ClickAt(mouse, 7000000, answer);
        runner::ClickAt(mouse, 8000000, exit);
        runner::ClickAt(mouse, 9000000, place::NotebookIcon);
        runner::ClickAt(mouse, 10000000, place::BookQuit);
        runner::ClickAt(mouse, 11000000, place::BookConfirmQuit);
        runner::ClickAt(mouse, 13000000, place::TitleQuit);
    };
    run.keys = "14:space";
    return run;
}

// That visit at Triton, the save's start station: the guard's conversation
// below the office.
runner::ProgramRun GuardRun(const std::string& save)
{
    return PulledConversationRun(save, place::FirstRoomAnswer, place::OfficeExit);
}

TEST_F(StationRoadTest, TheAutosaveEntersItsStationAndAltWithAKeyWritesAScreenshot)
{
    // Triton's guard first (his pulled conversation in the office), then
    // the notebook's quit and the title's.
    runner::ProgramRun run = GuardRun(desktoptest::Golden("saves/save3.des"));
    run.keys = "5:lalt+a 8.5:b 14:space";
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // One screenshot: the key without Alt is dropped.
    EXPECT_TRUE(result.HasFile("shoot1.tga"));
    EXPECT_FALSE(result.HasFile("shoot2.tga"));
    // The guard's conversation was held: its story flag is on the board.
    EXPECT_NE(result.Text("dat\\save\\save98.des").find("= 1008\r\n"), std::string::npos);
}

// Clicks and keys whose press and release the host hands over at once (a
// touchpad's tap, a synthetic click): the depot's road with every click so
// short ends as the held one does, both right clicks leaving their rooms;
// Alt let go with the key still takes the screenshot.
TEST_F(StationRoadTest, ClicksAndKeysHandedOverAtOnceActOnce)
{
    const runner::RunResult road = runner::Run(DepotRoad(0));
    ASSERT_FALSE(road.stopped) << road.failure;
    EXPECT_EQ(road.exitCode, 2);
    EXPECT_EQ(road.console, "");
    EXPECT_EQ(Text(road.ReadFile("dat\\save\\fightin.des")), desktoptest::Golden("handover/story-road-depot.des"));

    runner::ProgramRun run = GuardRun(desktoptest::Golden("saves/save3.des"));
    run.keys = "5:lalt+a/0 8.5:b/0 14:space/0";
    const runner::RunResult keys = runner::Run(run);
    ASSERT_FALSE(keys.stopped) << keys.failure;
    EXPECT_EQ(keys.exitCode, 0);
    EXPECT_TRUE(keys.HasFile("shoot1.tga"));
    EXPECT_FALSE(keys.HasFile("shoot2.tga"));
}

// A chord as a host tool ends it: Alt held a while, then the key down, Alt
// up and the key up at once (Alt let go before its key). The station's loop
// reads the key with Alt still down and takes the screenshot.
TEST_F(StationRoadTest, AltLetGoRightAfterItsKeyStillTakesTheScreenshot)
{
    using namespace platform::hostkey;
    runner::ProgramRun run = GuardRun(desktoptest::Golden("saves/save3.des"));
    run.keyEvents = {{4800000, LeftAlt, false}, {5000000, A, false}, {5000000, LeftAlt, true}, {5000000, A, true}};
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.HasFile("shoot1.tga"));
}

// The pixels of the screen's top left corner, where the station's name and
// description stand (from (8, 8), the widest description 200 pixels), that
// differ between the two pictures.
int DifferingUnderTheStationsLines(const runner::ScreenPicture& a, const runner::ScreenPicture& b)
{
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 210; ++x)
            differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return differing;
}

// A room's window and its conversation's leave the station's name and
// description in sight: the screen's top left corner shows them while the
// conversation runs as the station's map shows them without a room. The
// dock hand talks in Nereus's dock (a room on the map's right), Triton's
// guard in its office (on the left, its window at the screen's left
// margin); each pulls the player into the room when the visit begins. The
// map as it is without a room: the same save without that conversation.
// Each conversation is a test of its own (two runs of desktop each).
struct PulledConversation {
    const char* name;
    std::string startStation;
};

void PrintTo(const PulledConversation& c, std::ostream* out)
{
    *out << c.name;
}

const PulledConversation PulledConversations[] = {{"dockhand", "st01"}, {"guard", "st02"}};

class StationRoadConversationTest : public StationRoadTest,
                                    public ::testing::WithParamInterface<PulledConversation> {};

INSTANTIATE_TEST_SUITE_P(Conversations, StationRoadConversationTest, ::testing::ValuesIn(PulledConversations),
                         [](const ::testing::TestParamInfo<PulledConversation>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(StationRoadConversationTest, TheStationsNameStaysInSightOfItsRoomsAndConversations)
{
    const PulledConversation& c = GetParam();
    // Its entry of the save's pending conversations.
    const std::string dialogue = std::string("= ") + c.name + "\r\n";
    const std::string save = SaveWith("StartStation = st02\r\n", "StartStation = " + c.startStation + "\r\n");
    std::string without = save;
    without.replace(without.find(dialogue), dialogue.size(), "= barkeep\r\n");
    std::vector<runner::ScreenPicture> screens;
    for (const std::string& pending : {save, without}) {
        runner::ProgramRun run = runner::DesktopRun("autosave");
        run.data.Add("dat\\save\\save98.des", fixturegen::TextBytes(pending));
        // The pointer, which the visit puts at (32, 32), out of the
        // corner.
        run.mouse = [](platform::MouseScript& mouse) { mouse.MoveTo(5000000, 600, 200); };
        run.marks = {{"visit", 5.5}};
        run.timeLimit = 6.0;
        const runner::RunResult result = runner::Run(run);
        ASSERT_EQ(result.marks.size(), 1u) << result.failure;
        screens.push_back(result.marks[0]);
    }
    EXPECT_EQ(DifferingUnderTheStationsLines(screens[0], screens[1]), 0);
    // The room and its conversation are there, and not without it.
    EXPECT_NE(screens[0].pixels, screens[1].pixels);
}

// The dock hand's small talk in Nereus's dock and the guard's story in
// Triton's office: each pulls the player into its room, runs its message
// and is consumed; the save written after the visit no longer holds it, and
// a game loaded from that save does not open it again. Each is a test of
// its own (two runs of desktop each).
struct FinishedConversation {
    const char* name;
    std::string startStation;
    const char* roomSound; // the room's loop (the notebook's plays on voice 2 too)
    ScreenPlace answer, exit;
    std::vector<std::string> savedLines; // what the message left
};

void PrintTo(const FinishedConversation& c, std::ostream* out)
{
    *out << c.name;
}

class StationRoadFinishedConversationTest : public StationRoadTest,
                                            public ::testing::WithParamInterface<FinishedConversation> {};

INSTANTIATE_TEST_SUITE_P(
    Conversations, StationRoadFinishedConversationTest,
    ::testing::Values(FinishedConversation{"dockhand", "st01", "sfx\\snd\\room\\room1.pcm", place::DockHandAnswer,
                                           place::NereusDockExit,
                                           {"NumOfSmallTalksSinceLastStory = 1\r\n",
                                            "[RunningTasks]\r\nClearTasks = yes\r\n\r\n"}},
                      FinishedConversation{"guard", "st02", "sfx\\snd\\room\\room2.pcm", place::FirstRoomAnswer,
                                           place::OfficeExit, {"Station0 = 3\r\nStation1 = 1\r\n"}}),
    [](const ::testing::TestParamInfo<FinishedConversation>& info) { return std::string(info.param.name); });

TEST_P(StationRoadFinishedConversationTest, AFinishedRoomConversationIsGoneAfterALoad)
{
    const FinishedConversation& c = GetParam();
    const std::string save =
        SaveWith("StartStation = st02\r\n", "StartStation = " + c.startStation + "\r\n");
    const runner::RunResult first = runner::Run(PulledConversationRun(save, c.answer, c.exit));
    ASSERT_FALSE(first.stopped) << c.name << ": " << first.failure;
    EXPECT_EQ(first.exitCode, 0) << c.name;
    EXPECT_EQ(first.console, "") << c.name;
    // The room was entered (its loop on voice 2) and the conversation
    // held.
    const std::string roomLoop = desktoptest::SampleHash(c.roomSound);
    EXPECT_TRUE(Logged(first, "start voice 2 ", roomLoop)) << c.name;
    const std::string saved = first.Text("dat\\save\\save98.des");
    EXPECT_EQ(saved.find("= " + std::string(c.name) + "\r\n"), std::string::npos) << c.name << "\n" << saved;
    for (const std::string& line : c.savedLines)
        EXPECT_NE(saved.find(line), std::string::npos) << c.name << ": " << line << "\n" << saved;

    // The game loaded from that save: no room opens by itself, so the
    // notebook's quit at the same times ends it.
    const runner::RunResult second = runner::Run(PulledConversationRun(saved, c.answer, c.exit));
    ASSERT_FALSE(second.stopped) << c.name << ": " << second.failure;
    EXPECT_EQ(second.exitCode, 0) << c.name;
    EXPECT_FALSE(Logged(second, "start voice 2 ", roomLoop)) << c.name << ": the room opened again";
}

// Triton's guard's pulled conversation with a tree cut short or without its
// sentence file: the office opens, and the conversation's load ends the
// program with the file layer's message naming the file (after the sentence
// loader's own line), with 0. Left pending, as it was, the story stood still
// without a word the player could see. Each damage is a test of its own.
class StationRoadDamagedConversationTest : public StationRoadTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Damages, StationRoadDamagedConversationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TreeCutShort" : "SentenceFileGone");
                         });

TEST_P(StationRoadDamagedConversationTest, ADamagedConversationFileEndsTheProgramNamingIt)
{
    const std::string stem = std::string(fixturegen::kDemoDialogueDirectory) + "guard";
    struct Case {
        bool truncate; // else the sentence file goes
        std::string console;
    } const c = GetParam()
                    ? Case{true, "FILE SIZE ERROR: " + stem + ".dia ERRNO: 22\n"}
                    : Case{false, "ERROR: could not load file " + stem + ".sen\nFILE OPEN ERROR: " + stem +
                                      ".sen ERRNO: 2\n"};
    runner::ProgramRun run = GuardRun(desktoptest::Golden("saves/save3.des"));
    if (c.truncate) {
        std::vector<std::uint8_t> tree = run.data.Find(stem + ".dia")->bytes;
        tree.resize(tree.size() - 9);
        run.data.Add(stem + ".dia", tree);
    } else {
        run.data.Remove(stem + ".sen");
    }
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, c.console);
    EXPECT_TRUE(Logged(result, "start voice 2 ", desktoptest::SampleHash("sfx\\snd\\room\\room2.pcm")))
        << "the office opened";
}

// The story's files cut short where the road needs what the cut took: the
// message names the file, the section and the key, where the road stood
// still at Triton (its guard pulled the player into an office the station
// no longer held), named "txt\dia\001\.des" when Mira's last action lost
// its person, and a made-up sound when Nereus's dock lost its own. A sentence
// file cut short is no damage: the guard's conversation is held without
// the answer's text, and the road goes on. Each cut is a test of its own.
struct StoryCut {
    const char* name;
    bool triton; // the autosave start at Triton, else the new game's road
    std::string file;
    const char* mark; // the file is cut before it, and the text kept after
    const char* kept;
    const char* message; // empty: the road goes on
};

void PrintTo(const StoryCut& c, std::ostream* out)
{
    *out << c.name;
}

class StationRoadStoryCutTest : public StationRoadTest, public ::testing::WithParamInterface<StoryCut> {};

INSTANTIATE_TEST_SUITE_P(
    Cuts, StationRoadStoryCutTest,
    ::testing::Values(StoryCut{"Triton cut before its office", true, "dat\\world\\st02.des", "[Room1]", "",
                               "FILE KEY ERROR: dat\\world\\st02.des [Room1]\n"},
                      StoryCut{"Mira's last action cut at its person", false, "txt\\dia\\001\\mira.des", "officer2", "",
                               "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message3] Name\n"},
                      StoryCut{"Nereus's dock cut before its sound", false, "dat\\world\\r0102.des", "Sound = dock", "",
                               "FILE KEY ERROR: dat\\world\\r0102.des [Dock] Sound\n"},
                      StoryCut{"the guard's sentences cut before the answer", true,
                               std::string(fixturegen::kDemoDialogueDirectory) + "guard.sen", "#2{", "", ""}),
    [](const ::testing::TestParamInfo<StoryCut>& info) { return CaseName(info.param.name); });

TEST_P(StationRoadStoryCutTest, AStoryFileCutShortIsNamedWhereTheRoadNeedsIt)
{
    const std::string save = desktoptest::Golden("saves/save3.des");
    const StoryCut& c = GetParam();
    runner::ProgramRun run = c.triton ? GuardRun(save) : runner::DesktopRun("cold");
    if (!c.triton)
        run.mouse = desktoptest::ClickRoadToTritonsMission;
    const fixturegen::DataFile* file = run.data.Find(c.file);
    ASSERT_NE(file, nullptr);
    const std::string text = Text(file->bytes);
    const std::size_t at = text.find(c.mark);
    ASSERT_NE(at, std::string::npos);
    run.data.Add(c.file, fixturegen::TextBytes(text.substr(0, at) + c.kept));
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exited, *c.message != '\0');
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, c.message);
    if (*c.message == '\0') {
        // The conversation was held: its story flag is on the board.
        EXPECT_NE(result.Text("dat\\save\\save98.des").find("= 1008\r\n"), std::string::npos);
    }
}

TEST_F(StationRoadTest, TheEndFilmAsApproachLeadsToTheTitleWithoutTheStation)
{
    runner::ProgramRun run = runner::DesktopRun("warm");
    run.data.Add("dat\\save\\save99.des",
                 fixturegen::TextBytes(SaveWith("[Station2]\r\n", "[Station2]\r\nApproachMovieReplacement = d36.mvi\r\n")));
    run.data.Add("dat\\save\\fightout.des",
                 fixturegen::TextBytes(desktoptest::Golden("handover/fightout-autoend.des")));
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 6000000, place::TitleQuit);
    };
    run.keys = "7:space";
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // save98 after the visit: the end film was seen and stays the
    // replacement (it is never cleared).
    const std::string autosave = result.Text("dat\\save\\save98.des");
    EXPECT_NE(autosave.find("ApproachMovieReplacement = d36.mvi\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("Movie4 = 36\r\n"), std::string::npos) << autosave;
}

// The mission's description as desktop reads it to hand it to fight, on
// three roads: Mira's mission2station (the chapter's own area mission taken
// out, as the game's data has it), the new chapter's area mission, a loaded
// game's. Each case gives the file's new text ("-" removes it) and the
// message; without a message the mission is handed over.
enum class MissionRoad { Mira, Chapter, Loaded };

struct DamagedMission {
    const char* name;
    MissionRoad road;
    std::function<std::string(const std::string&)> damage;
    std::string message;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

void PrintTo(const DamagedMission& c, std::ostream* out)
{
    *out << c.name;
}

// Each case is a test of its own (a road of desktop each).
class StationRoadDamagedMissionTest : public StationRoadTest, public ::testing::WithParamInterface<DamagedMission> {};

std::string DamagedMissionName(const ::testing::TestParamInfo<DamagedMission>& info)
{
    return CaseName(info.param.name);
}

void RunDamagedMission(const DamagedMission& c)
{
    const char* const kMission = "dat\\mission\\m01.des";
    const std::string save = desktoptest::Golden("saves/save3.des");
    runner::ProgramRun run = c.road == MissionRoad::Loaded ? GuardRun(save) : runner::DesktopRun("cold");
    if (c.road != MissionRoad::Loaded)
        run.mouse = desktoptest::ClickRoadToTritonsMission;
    if (c.road == MissionRoad::Mira) {
        const std::string chapter = Text(run.data.Find(fixturegen::kDemoChapter)->bytes);
        const std::string without = Replaced(chapter, "[Area1]\r\nMission1 = m01\r\n", "[Area1]\r\n");
        ASSERT_NE(without, chapter);
        run.data.Add(fixturegen::kDemoChapter, fixturegen::TextBytes(without));
    }
    const fixturegen::DataFile* file = run.data.Find(kMission);
    ASSERT_NE(file, nullptr);
    const std::string text = c.damage(Text(file->bytes));
    ASSERT_NE(text, Text(file->bytes));
    if (text == "-")
        run.data.Remove(kMission);
    else
        run.data.Add(kMission, fixturegen::TextBytes(text));
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.console, c.message);
    if (c.message.empty()) {
        // The road's end: Triton on the monitor hands the mission over.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.Text("dat\\save\\fightin.des").find("\r\nDramaturgy = scen01\r\n"), std::string::npos);
        return;
    }
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.HasFile("dat\\save\\fightin.des"));
}

const char* const kMissionKeyMessage = "FILE KEY ERROR: dat\\MISSION\\m01.des [Mission] Dramaturgy\n";
const char* const kMissionSizeMessage = "FILE SIZE ERROR: dat\\MISSION\\m01.des ERRNO: 22\n";

// Missing or damaged: the message names the description (and the key, where
// the key is what is missing), the program ends with 0 where it read it, and
// no hand-over file is written (the original wrote an empty Dramaturgy into
// it, and fight named the hand-over file).
class StationRoadUnusableMissionTest : public StationRoadDamagedMissionTest {};

TEST_P(StationRoadUnusableMissionTest, AMissionDescriptionThatCannotGiveTheMissionIsNamedWhereItIsRead)
{
    RunDamagedMission(GetParam());
}

std::string NoDramaturgy(const std::string& t)
{
    return Replaced(t, "Dramaturgy = scen01\r\n", "");
}

INSTANTIATE_TEST_SUITE_P(
    Missions, StationRoadUnusableMissionTest,
    ::testing::ValuesIn(std::vector<DamagedMission>{
        {"no dramaturgy", MissionRoad::Mira, NoDramaturgy, kMissionKeyMessage},
        {"empty dramaturgy", MissionRoad::Mira,
         [](const std::string& t) { return Replaced(t, "Dramaturgy = scen01", "Dramaturgy ="); }, kMissionKeyMessage},
        {"cut", MissionRoad::Mira, [](const std::string& t) { return t.substr(0, 11); }, kMissionKeyMessage},
        {"noise", MissionRoad::Mira, [](const std::string&) { return runner::NoiseBytes(3000); }, kMissionSizeMessage},
        {"missing", MissionRoad::Mira, [](const std::string&) { return std::string("-"); },
         "FILE OPEN ERROR: dat\\MISSION\\m01.des ERRNO: 2\n"},
        {"chapter", MissionRoad::Chapter, NoDramaturgy, kMissionKeyMessage},
        {"loaded", MissionRoad::Loaded, NoDramaturgy, kMissionKeyMessage},
    }),
    DamagedMissionName);

// Empty, or cut short before its [Mission] is whole, it is no mission
// description; cut after the dramaturgy, the mission is handed over without
// the briefing's texts it lost.
class StationRoadShortMissionTest : public StationRoadDamagedMissionTest {};

TEST_P(StationRoadShortMissionTest, AMissionDescriptionEmptyOrCutShortIsNamedOrHandedOver)
{
    RunDamagedMission(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Missions, StationRoadShortMissionTest,
    ::testing::ValuesIn(std::vector<DamagedMission>{
        {"empty", MissionRoad::Mira, [](const std::string&) { return std::string(); }, kMissionSizeMessage},
        {"cut inside [Mission]", MissionRoad::Mira, [](const std::string& t) { return t.substr(0, 5); },
         kMissionSizeMessage},
        {"cut before [S]", MissionRoad::Mira, [](const std::string& t) { return t.substr(0, t.find("[S]")); }, ""},
    }),
    DamagedMissionName);

} // namespace
