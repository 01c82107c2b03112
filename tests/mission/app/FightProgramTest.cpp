// fight end to end on the headless runner: start words and display checks,
// the end menu's exits, the timed end of end types 3 and 4, the result file
// and the fatal file errors.
#include "mission/app/FightProgram.h"

#include "base/devices/Joystick.h"
#include "base/memory/MemoryManager.h"
#include "mission/app/FightApplication.h"
#include "platform/headless/HeadlessBackend.h"
#include "mission/scenario/Scenario.h"

#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "tests/runner/FightRun.h"
#include "tests/support/CodePage866.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using runner::TraceField;
using testsupport::Cp866;
using testsupport::TheMachine;

namespace {

class FightProgramTest : public testsupport::MachineTest {};

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string Golden(const char* name)
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/tests/data/handover/" + name;
    const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

runner::ProgramRun WithEndType(int endType, const std::string& keys)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = endType == 0 ? "demo" : "demoend" + std::to_string(endType);
    return runner::FightRun(options, keys);
}

// --- start words and display checks ----------------------------------------------

TEST_F(FightProgramTest, WrongStartWordsPrintTheVersionAndTheLauncherMessage)
{
    const std::string version = "\n" + Cp866("РУССКАЯ ВЕРСИЯ") + " 1.115  05/04/1997 " + Cp866("РУ") + "\n\n";
    const std::string russian = Cp866("Пожалуйста запустите kq.exe для игры в ТЕРВАЛОН") + "\n\n";
    const std::string german = "FEHLER: Bitte starten Sie MV.EXE um Morvaten zu spielen.\n\n";
    const std::vector<std::vector<std::string>> arguments = {{"fight"}, {"fight", "LIZL"}, {"fight", "solo"}};
    for (const bool withGermanMarker : {false, true}) {
        for (const std::vector<std::string>& args : arguments) {
            runner::ProgramRun run = runner::FightRun();
            run.arguments = args;
            if (withGermanMarker)
                run.data.Add("txt\\german.lan", {});
            const runner::RunResult result = runner::Run(run);
            const std::string label = args.size() > 1 ? args[1] : "(none)";
            EXPECT_FALSE(result.stopped) << label;
            EXPECT_EQ(result.exitCode, 0) << label;
            EXPECT_EQ(result.console, version + (withGermanMarker ? german : russian)) << label;
            EXPECT_EQ(TheMachine().Card().SetModeCount(), 0) << label;
            EXPECT_FALSE(result.HasFile("dat\\save\\fightout.des")) << label;
        }
    }
}

TEST_F(FightProgramTest, CardsWithoutVesaOrWithout16BitColourEndBeforeAModeIsSet)
{
    const struct {
        const char* card;
        int code;
    } cases[] = {{"novesa", 101}, {"no16", 110}};
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::FightRun();
        run.card = c.card;
        const runner::RunResult result = runner::Run(run);
        EXPECT_EQ(result.exitCode, c.code) << c.card;
        EXPECT_FALSE(result.exited) << c.card;
        EXPECT_EQ(result.console, "") << c.card;
        EXPECT_EQ(TheMachine().Card().SetModeCount(), 0) << c.card;
        EXPECT_EQ(result.frames, 0u) << c.card;
    }
}

// A joystick is used only with its stored calibration: without
// joystick.cfg it is marked absent.
TEST_F(FightProgramTest, AJoystickWithoutCalibrationIsNotUsed)
{
    for (const bool calibrated : {false, true}) {
        runner::ProgramRun run = runner::FightRun("2:esc 2.5:2 3:1");
        if (calibrated) {
            std::vector<std::uint8_t> calibration;
            // min x, max x, min y, max y, centre low and high x and y, the
            // four scales: twelve little-endian 32-bit integers.
            for (const int v : {100, 900, 100, 900, 480, 520, 480, 520, 4, 4, 4, 4})
                for (int i = 0; i < 4; ++i)
                    calibration.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            run.data.Add("joystick.cfg", calibration);
        }
        run.beforeStart = [] {
            platform::JoystickState stick;
            stick.connected = true;
            stick.xCount = 500;
            stick.yCount = 500;
            testsupport::Headless().ScriptJoystick(0, stick);
        };
        int enabled = -1;
        run.onFrame = [&](std::uint64_t frame) {
            if (frame == 1)
                enabled = Joystick::Instance().Enabled();
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(enabled, calibrated ? 1 : 0) << calibrated;
    }
}

// --- leaving through the end menu -------------------------------------------------

TEST_F(FightProgramTest, EscapeTwoOneRestartsAndWritesTheGoldenResult)
{
    const runner::RunResult result = runner::Run(runner::FightRun("2:esc 2.5:2 3:1"));
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.Text("dat\\save\\fightout.des"), Golden("fightout.des"));
}

TEST_F(FightProgramTest, EndMenuEntriesGiveTheirDestinationsAndExitCodes)
{
    const struct {
        int endType;
        const char* keys;
        int code;
        const char* destination;
    } cases[] = {
        {0, "2:esc 2.5:1 3:1", 3, "AbortGame"},
        {0, "2:esc 2.5:3 3:1", 4, "RestoreAutoSave"},
        {0, "2:esc 2.5:2 3:1", 2, "RestartScenario"},
        // A confirmation left with 0 goes back; the menu is entered anew.
        {0, "2:esc 2.5:2 3:0 3.5:esc 4:1 4.5:1", 3, "AbortGame"},
        // End type 2 has no restore entry: 3 is taken and does nothing.
        {2, "2:esc 2.5:3 3:1 3.5:1", 3, "AbortGame"},
    };
    for (const auto& c : cases) {
        const runner::RunResult result = runner::Run(WithEndType(c.endType, c.keys));
        ASSERT_FALSE(result.stopped) << c.keys << ": " << result.failure;
        EXPECT_EQ(result.exitCode, c.code) << c.keys;
        const std::string text = result.Text("dat\\save\\fightout.des");
        EXPECT_NE(text.find("[Destination]\r\nDestination = " + std::string(c.destination) + "\r\n"), std::string::npos)
            << c.keys << "\n" << text;
        EXPECT_NE(text.find("[Global]\r\ncompleted = 0\r\nfailed = 0\r\nprimary = 3\r\nuser = 3\r\nsecondary = 3\r\n"),
                  std::string::npos)
            << text;
    }
}

TEST_F(FightProgramTest, AStationChosenInTheDestinationListWritesItsNameCode)
{
    // Once the mission may be left (the player's ship asks for the end when
    // the goal is reached; here the test does at frame 10), the list shows
    // the two stations of the hand-over: 2 chooses the second, 1 confirms.
    runner::ProgramRun run = runner::FightRun("2:lalt+a 2.5:2 3:1");
    run.onFrame = [](std::uint64_t frame) {
        if (frame == 10)
            FightApplication::Current()->GetScenario().RequestEnd();
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.Text("dat\\save\\fightout.des").find("Destination = st0102\r\n"), std::string::npos);
}

// --- the timed ends ------------------------------------------------------------------

TEST_F(FightProgramTest, EndTypeThreeEndsFiveSecondsAfterCompletion)
{
    // Both Ctrl and 0 at 2 s completes every goal; the closing fade starts
    // in the first frame after the scenario time passed completion + 5 s,
    // even though Escape opened the end menu meanwhile.
    const runner::RunResult result = runner::Run(WithEndType(3, "2:lctrl+rctrl+0 3:esc 3.5:1"));
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.Text("dat\\save\\fightout.des").find("Destination = st1703\r\n"), std::string::npos);

    // The frame of completion: the first with the goals completed; the
    // completion time is the scenario time before that frame.
    std::size_t completed = 0;
    while (completed < result.trace.size() && TraceField(result.trace[completed], "goals") != 0)
        ++completed;
    ASSERT_LT(completed, result.trace.size());
    ASSERT_GT(completed, 0u);
    const double completion = TraceField(result.trace[completed - 1], "time");
    std::size_t past = completed;
    while (past < result.trace.size() && TraceField(result.trace[past], "time") <= completion + 5.0)
        ++past;
    ASSERT_LT(past + 1, result.trace.size());
    // Up to that frame the light stays full; the next frame is the fade's.
    for (std::size_t i = completed; i <= past; ++i)
        EXPECT_EQ(TraceField(result.trace[i], "light"), 2097152.0) << result.trace[i];
    EXPECT_LT(TraceField(result.trace[past + 1], "light"), 2097152.0) << result.trace[past + 1];
}

TEST_F(FightProgramTest, EndTypeOneWithTheGoalCompletedEndsAutomaticallyWhateverTheMenuSays)
{
    const runner::RunResult result = runner::Run(WithEndType(1, "2:lctrl+rctrl+0 2.5:esc 3:1 3.5:1"));
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.Text("dat\\save\\fightout.des").find("Destination = AutoEnd\r\n"), std::string::npos);
}

TEST_F(FightProgramTest, EndTypesFourAndTwo)
{
    const runner::RunResult four = runner::Run(WithEndType(4, "2:lctrl+rctrl+0"));
    ASSERT_FALSE(four.stopped) << four.failure;
    EXPECT_EQ(four.exitCode, 1);
    EXPECT_NE(four.Text("dat\\save\\fightout.des").find("Destination = st9901\r\n"), std::string::npos);
    // End type 2: leaving once the goal is reached ends at once.
    const runner::RunResult two = runner::Run(WithEndType(2, "1.5:lalt+a 2:lctrl+rctrl+0 2.5:lalt+a"));
    ASSERT_FALSE(two.stopped) << two.failure;
    EXPECT_EQ(two.exitCode, 3);
    EXPECT_NE(two.Text("dat\\save\\fightout.des").find("Destination = InstantEnd\r\n"), std::string::npos);
}

// --- files that are missing or wrong ------------------------------------------------

TEST_F(FightProgramTest, MissingOrShortDataAreFatalAndWriteNoResult)
{
    using fixturegen::FightFault;
    const struct {
        FightFault fault;
        const char* message;
    } cases[] = {
        {FightFault::NoScenario, "FILE OPEN ERROR: vfx\\scenario\\nowhere.des ERRNO: 2\n"},
        {FightFault::NoCockpitDescription, "FILE OPEN ERROR: vfx\\cockpit\\999.des ERRNO: 2\n"},
        {FightFault::ShortColourPicture, "FILE SIZE ERROR: vfx\\cockpit\\cpit000.r16 ERRNO: 22\n"},
        {FightFault::LongColourPicture, "FILE SIZE ERROR: vfx\\cockpit\\cpit000.r16 ERRNO: 22\n"},
        {FightFault::NoColourPicture, "FILE OPEN ERROR: vfx\\cockpit\\cpit000.r16 ERRNO: 2\n"},
        {FightFault::NoMask, "FILE OPEN ERROR: vfx\\cockpit\\cpit000.pcx ERRNO: 2\n"},
        {FightFault::NoRadarShading, "FILE OPEN ERROR: vfx\\texture\\radar.s16 ERRNO: 2\n"},
        // Every word of the cockpit's monitors, menus and radio line is in
        // its first font: without it the mission could not be read.
        {FightFault::NoCockpitFont, "FILE OPEN ERROR: gfx\\fnt\\cpit1ahc.fnt ERRNO: 2\n"},
        {FightFault::CutCockpitFont, "FILE OPEN ERROR: gfx\\fnt\\cpit1ahc.fnt ERRNO: 22\n"},
    };
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::FightRun("2:esc 2.5:2 3:1");
        run.data = fixturegen::FightDataSetWith(c.fault);
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.message << result.failure;
        EXPECT_TRUE(result.exited) << c.message;
        EXPECT_EQ(result.exitCode, 0) << c.message;
        EXPECT_EQ(result.console, c.message);
        EXPECT_FALSE(result.HasFile("dat\\save\\fightout.des")) << c.message;
        EXPECT_EQ(result.frames, 0u) << c.message;
        // The engine stopped before the error unwound the program: nothing
        // made a memory manager again on the way out.
        EXPECT_EQ(MemoryManager::Live(), nullptr) << c.message;
    }
}

// A ship picture or an armour picture that is not there leaves its place
// empty: the mission runs and ends through its end menu as always.
TEST_F(FightProgramTest, MissingMonitorPicturesLeaveTheirPlacesEmpty)
{
    for (const char* missing : {"gfx\\img\\cockpit\\shptrito.img", "gfx\\img\\cockpit\\arm2l.img"}) {
        runner::ProgramRun run = runner::FightRun("2:esc 2.5:2 3:1");
        run.data.Remove(missing);
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << missing << result.failure;
        EXPECT_EQ(result.exitCode, 2) << missing;
        EXPECT_EQ(result.console, "") << missing;
        EXPECT_EQ(result.Text("dat\\save\\fightout.des"), Golden("fightout.des")) << missing;
    }
}

// The hand-over file as a user meets it damaged: each case that lacks what
// the mission needs ends before the mission with a message that names
// dat\save\fightin.des (and the section or key the mission cannot start
// without), exit code 0, and the old result file is left as it was. desktop
// writes the file whole, so one cut short anywhere is named with the first
// section it lacks (the mission started without the ship's fittings or its
// destinations).
TEST_F(FightProgramTest, AHandOverFileThatCannotStartTheMissionIsNamed)
{
    const std::string whole = fixturegen::FightInText();
    ASSERT_GT(whole.size(), 700u);
    const auto cut = [&](std::size_t n) { return std::optional<std::string>(whole.substr(0, n)); };
    const auto before = [&](const char* text) { return cut(whole.find(text)); };
    std::string withoutACode = whole;
    withoutACode.erase(withoutACode.find("NameCode1 = st0102\r\n"), 20);
    // A training mission's file: its template's blocks, then what desktop
    // appends ([Global], [Display], [Sound]).
    const std::string training = Golden("training-0.des");
    const auto shipNamed = [&](const std::string& name) {
        std::string text = whole;
        text.replace(text.find("name = VEDO"), 11, "name = " + name);
        return std::optional<std::string>(text);
    };
    // Bytes of every value but the line feed, so that they form one line.
    std::string garbage(600, '\0');
    std::uint32_t seed = 7;
    for (char& c : garbage) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
        if (c == '\n')
            c = 'n';
    }
    const std::string keyError = "FILE KEY ERROR: dat\\save\\fightin.des ";
    const struct {
        const char* name;
        std::optional<std::string> text; // none: no file
        std::string message;
    } cases[] = {
        {"missing", std::nullopt, "FILE OPEN ERROR: dat\\save\\fightin.des ERRNO: 2\n"},
        {"empty", std::string(), keyError + "[Global] Dramaturgy\n"},
        {"garbage", garbage, "FILE SIZE ERROR: dat\\save\\fightin.des ERRNO: 22\n"},
        {"a line of 1 MB", std::string(1 << 20, 'x'), "FILE SIZE ERROR: dat\\save\\fightin.des ERRNO: 22\n"},
        {"an empty section name", "[Global]\r\nDramaturgy = demo\r\n[]\r\n",
         "FILE SIZE ERROR: dat\\save\\fightin.des ERRNO: 22\n"},
        {"cut at 100 bytes", cut(100), keyError + "[Display]\n"},
        {"cut before the background", before("[BackGround]"), keyError + "[BackGround]\n"},
        {"cut at 300 bytes", cut(300), keyError + "[Ship] name\n"},
        {"cut before the mountings", before("[ShipMounting0]"), keyError + "[ShipMounting0]\n"},
        {"cut inside a mounting", before("model = 0"), keyError + "[Defect]\n"},
        // Everything without a default came before this cut (in [Defect]):
        // the mission ran on the defaults without its destinations.
        {"cut at 700 bytes", cut(700), keyError + "[Station]\n"},
        {"cut before the missions", before("[Mission]"), keyError + "[Mission]\n"},
        {"a destination without its station's key", withoutACode, keyError + "[Station] NameCode1\n"},
        {"a training mission's cut before its sound", training.substr(0, training.find("[Sound]")),
         keyError + "[Sound]\n"},
        // Whole: the mission runs, and the scripted restart ends it.
        {"whole", whole, ""},
        {"an empty scenario name", "[Global]\r\nDramaturgy =\r\n[Ship]\r\nname = VEDO\r\n",
         keyError + "[Global] Dramaturgy\n"},
        {"a ship without its description", shipNamed("NOPE"), "FILE OPEN ERROR: vfx\\sobjects\\NOPE.des ERRNO: 2\n"},
        {"an empty ship name", shipNamed(""), keyError + "[Ship] name\n"},
    };
    const std::string oldResult = "[Destination]\r\nDestination = st0101\r\n";
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::FightRun("2:esc 2.5:2 3:1");
        if (c.text)
            run.data.Add("dat\\save\\fightin.des", Bytes(*c.text));
        else
            run.data.Remove("dat\\save\\fightin.des");
        run.data.Add("dat\\save\\fightout.des", Bytes(oldResult));
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.name << result.failure;
        EXPECT_EQ(result.console, c.message) << c.name;
        if (c.message.empty()) {
            EXPECT_EQ(result.exitCode, 2) << c.name;
            EXPECT_EQ(result.Text("dat\\save\\fightout.des"), Golden("fightout.des")) << c.name;
            continue;
        }
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_EQ(result.exitCode, 0) << c.name;
        EXPECT_EQ(result.Text("dat\\save\\fightout.des"), oldResult) << c.name;
        EXPECT_EQ(result.frames, 0u) << c.name;
    }
}

// Mended: the result is written to a temporary file and renamed over the
// old one; a failure is the fatal create error naming the result file and
// leaves the old file whole.
TEST_F(FightProgramTest, AResultThatCannotBeWrittenIsFatalAndKeepsTheOldFile)
{
    runner::ProgramRun run = runner::FightRun("2:esc 2.5:2 3:1");
    run.data = fixturegen::FightDataSetWith(fixturegen::FightFault::ResultPlaceTaken);
    run.data.Add("dat\\save\\fightout.des", Bytes("[Global]\r\nold = 1\r\n"));
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console.rfind("FILE CREATE ERROR: dat\\save\\fightout.des ERRNO: ", 0), 0u) << result.console;
    EXPECT_EQ(result.Text("dat\\save\\fightout.des"), "[Global]\r\nold = 1\r\n");
}

// The intro, the cockpit's monitors and menus and the radio print nothing
// but fight's texts: a text table that holds none (here noise in its
// place) ends the program naming it before the intro, and the old result
// stays for desktop.
TEST_F(FightProgramTest, AFightTextTableWithoutTextsIsNamedBeforeTheIntro)
{
    runner::ProgramRun run = runner::FightRun("2:esc 2.5:2 3:1");
    run.data.Add("txt\\fightext.des", Bytes(runner::NoiseBytes(3000)));
    run.data.Add("dat\\save\\fightout.des", Bytes("[Global]\r\nold = 1\r\n"));
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "FILE SIZE ERROR: txt\\fightext.des ERRNO: 22\n");
    EXPECT_EQ(result.frames, 0u);
    EXPECT_EQ(result.Text("dat\\save\\fightout.des"), "[Global]\r\nold = 1\r\n");
}

} // namespace
