// The whole mission, vfx\scenario\demo-full.des, played from start to end
// by key scripts on the headless runner as a player would: the flight to
// beacon A, targets locked, the gun, a torpedo and a decoy, the outside
// view and back, the help, radio log and briefing screens, the attack
// survived, the target destroyed and a station chosen; a lost ship through
// the lost screen; the same script again, in this process and in the built
// program, giving the same run.
#include "platform/machine/Machine.h"
#include "tests/runner/FightRun.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DemoFullFixtures.h"
#include "tools/fixturegen/FightFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using runner::TraceField;

namespace {

class FightDemoFullTest : public testsupport::MachineTest {};

// The script, times of machine time (the runner's tap of Shift ends the
// intro at 0.5 s): n selects navigation point A and Alt+N makes it the
// target; two steps of speed and the right cursor key turn the ship onto
// the convoy, which waits two cells east and three north of the start at
// the ship's height, off the course to A, and c stops the cruise there;
// t picks a target and l locks the one nearest the aim; the gun held for
// six seconds and three presses of Tab (the unguided torpedo leaves, the
// guided one stays). The convoy's hull is spent at about 9 s, it breaks
// block by block, and the goal completes at about 12 s, while the hunter
// and the turret tank fire at the standing ship. Then speed again and
// the left key turn the ship back north; on the way to A both tanks make
// their runs at it from the floor, it passes the building (no goal), and
// the bomber, hunting north of A, meets it and its turrets open fire; a
// decoy (d), pad 5 the orbit view, pad 0 the cockpit again, the help (h,
// a second page, Escape), the radio log (m, m) and the briefing (b, its
// second page, Escape), a touch of the cursor keys left and right; Alt+A,
// 2, 1 choose the second station.
constexpr const char* WinScript =
    "1:n 1.2:lalt+n 1.5:s 1.6:s 2.5:right/3.4 5.2:c 6:t 6.2:l 6.4:space/6 6.5:tab 9.5:tab 12.5:tab 14:s 14.1:s "
    "14.3:left/3.6 17.9:s 18:s 18.1:s 18.2:s 18.5:d 19:kp5 20:kp0 20.5:h 20.9:h 21.3:esc 21.5:m 22:m 22.5:b 22.9:b "
    "23.3:esc 24:left/0.2 24.5:right/0.2 33:lalt+a 33.5:2 34:1";

// The same turns and flight without a shot or a torpedo: the convoy is
// neither rammed nor broken, and the goal stays open (the building on the
// way is no goal).
constexpr const char* NoWeaponScript =
    "1:n 1.2:lalt+n 1.5:s 1.6:s 2.5:right/3.4 5.2:c 6:t 6.2:l 14:s 14.1:s 14.3:left/3.6 17.9:s 18:s 18.1:s 18.2:s";

// The same flight with the ship's armour nearly gone: the gun and full
// ahead north, toward the building; the hits on the way break the ship at
// about 9 s, before it gets there; the wreck is shown at about 11 s, the
// lost screen then takes the key at 15 s.
constexpr const char* LoseScript = "1:n 1.2:lalt+n 1.5:s 1.6:s 1.7:s 1.8:s 1.9:s 2:s 2.1:s 2.2:s 3:space/6";

std::string Golden(const char* name)
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/tests/data/handover/" + name;
    const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

fixturegen::FightInOptions DemoFull()
{
    fixturegen::FightInOptions options;
    options.dramaturgy = fixturegen::kDemoFullScenario;
    return options;
}

runner::ProgramRun WinRun()
{
    runner::ProgramRun run = runner::FightRun(DemoFull(), WinScript);
    run.timeLimit = 50.0;
    return run;
}

// The hand-over of a ship whose armour is nearly gone (1 % of each zone).
fixturegen::FightInOptions WeakShip()
{
    fixturegen::FightInOptions options = DemoFull();
    options.defects = std::vector<std::string>{"1.000000", "1.000000", "0.010000", "0.010000",
                                               "0.010000", "0.010000", "1.000000", "1.000000"};
    return options;
}

// The largest and smallest value of a trace field over the run, and the
// first line where it takes the value.
double MaxField(const runner::RunResult& r, const char* name)
{
    double m = -1e9;
    for (const std::string& line : r.trace)
        m = std::max(m, TraceField(line, name));
    return m;
}
double MinField(const runner::RunResult& r, const char* name)
{
    double m = 1e9;
    for (const std::string& line : r.trace)
        m = std::min(m, TraceField(line, name));
    return m;
}
long FirstLineWith(const runner::RunResult& r, const char* name, double value)
{
    for (std::size_t i = 0; i < r.trace.size(); ++i)
        if (TraceField(r.trace[i], name) == value)
            return static_cast<long>(i);
    return -1;
}

TEST_F(FightDemoFullTest, TheScriptPlaysTheWholeMissionToAStation)
{
    const runner::RunResult result = runner::Run(WinRun());
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.console, "");
    // The result: the goal done, the secondary (D) not, one torpedo of the
    // two and the decoy gone, the armour dented, the second station.
    EXPECT_EQ(result.Text("dat\\save\\fightout.des"), Golden("fightout-demofull.des"));

    ASSERT_FALSE(result.trace.empty());
    // Every kind is there from the first frames; the scout of diff 2 is
    // left out at difficulty 1, the vehicle of diff 1 is not.
    const std::string& first = result.trace[1];
    for (const int section :
         {2052, 2053, 2054, 2055, 2056, 2057, 2059, 2060, 2062, 2063, 2064, 2065, 2066, 2067, 2068, 2069, 2070})
        EXPECT_GT(TraceField(first, "obj" + std::to_string(section)), -1e9) << section;
    EXPECT_EQ(TraceField(first, "obj2058"), -1e9);
    // The bomber (2068) and the tanks (2069 turret, 2070 fixed gun) find
    // the ship and fight: the bomber reaches its combat states (1026 on),
    // each tank makes attack runs (1031), and none of them is a goal: the
    // mission stays lost and won by the ship and the convoy alone.
    EXPECT_GE(FirstLineWith(result, "obj2068", 1026), 0);
    EXPECT_GE(FirstLineWith(result, "obj2069", 1031), 0);
    EXPECT_GE(FirstLineWith(result, "obj2070", 1031), 0);
    // The orbit view was shown, shots and a torpedo flew.
    EXPECT_EQ(MaxField(result, "camera"), 6);
    EXPECT_GT(MaxField(result, "effects"), 0);
    // The attack is survived: the hull took hits and held.
    EXPECT_LT(MinField(result, "hull"), 7500);
    EXPECT_GT(MinField(result, "hull"), 0);
    // The goal is the convoy's: its hull spent by the gun and the torpedo,
    // it destroys itself (1024-1027) and the goal completes, while the
    // building still stands in its wait state (1).
    const long goal = FirstLineWith(result, "goals", 0);
    ASSERT_GE(goal, 0);
    const long broken = FirstLineWith(result, "obj2067", 1026);
    ASSERT_GE(broken, 0);
    EXPECT_LT(broken, goal);
    EXPECT_EQ(MaxField(result, "obj2067"), 1027);
    EXPECT_EQ(TraceField(result.trace[static_cast<std::size_t>(goal)], "obj2052"), 1);
    // The radio's messages and the events came in order, the goal's after
    // the first two.
    EXPECT_LT(FirstLineWith(result, "radio", 1), FirstLineWith(result, "radio", 2));
    EXPECT_LT(FirstLineWith(result, "radio", 2), goal);
    EXPECT_GE(MaxField(result, "radio"), 4);
}

// The same flight without a shot or a torpedo: the convoy waits off the
// course, is neither rammed nor broken, and the goal stays open.
TEST_F(FightDemoFullTest, WithoutAWeaponTheConvoyStaysAndTheGoalStaysOpen)
{
    runner::ProgramRun run = runner::FightRun(DemoFull(), NoWeaponScript);
    run.timeLimit = 25.0;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.trace.empty());
    EXPECT_EQ(FirstLineWith(result, "goals", 0), -1);
    EXPECT_EQ(MaxField(result, "obj2067"), 1);
}

// The same script twice in this process: the same frames to the pixel, the
// same traces and the same result. (The long script of the won mission
// takes too long to run twice in one test; the built program repeats it
// below, and its result is pinned.) The lost mission's script runs from
// the start through the flight, the fire, the wreck and the lost screen.
TEST_F(FightDemoFullTest, TheSameScriptTwiceGivesTheSameRun)
{
    const auto run = [] {
        runner::ProgramRun r = runner::FightRun(WeakShip(), std::string(LoseScript) + " 15:2");
        r.hashFrames = true;
        // Frames of 60 ms: half the frames of the same flight, hashed.
        r.frameTime = 60000;
        r.timeLimit = 30.0;
        return runner::Run(r);
    };
    const runner::RunResult one = run();
    const runner::RunResult two = run();
    ASSERT_FALSE(one.stopped) << one.failure;
    ASSERT_FALSE(two.stopped) << two.failure;
    EXPECT_EQ(one.exitCode, 2);
    EXPECT_EQ(two.exitCode, 2);
    EXPECT_EQ(one.trace, two.trace);
    ASSERT_FALSE(one.frameHashes.empty());
    EXPECT_EQ(one.frameHashes, two.frameHashes);
    EXPECT_EQ(one.Text("dat\\save\\fightout.des"), two.Text("dat\\save\\fightout.des"));
}

// A ship whose armour is nearly gone breaks on its way to the building: the
// lost screen, where "1" ends the game (3) and "2" restarts the mission (2).
TEST_F(FightDemoFullTest, ALostShipEndsThroughTheLostScreen)
{
    const struct {
        const char* key;
        int exitCode;
        const char* destination;
    } cases[] = {{"1", 3, "AbortGame"}, {"2", 2, "RestartScenario"}};
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::FightRun(WeakShip(), std::string(LoseScript) + " 15:" + c.key);
        run.timeLimit = 30.0;
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.key;
        const std::string out = result.Text("dat\\save\\fightout.des");
        EXPECT_NE(out.find(std::string("Destination = ") + c.destination + "\r\n"), std::string::npos) << out;
        // The wreck was shown (state 264) before the lost screen took the
        // key.
        EXPECT_GE(MaxField(result, "shipstate"), 264) << c.key;
    }
}

// Each loader of the mission meets a malformed file of its own: the
// program prints the loader's message and ends with 0 before a frame, and
// no result is written (desktop then finds none and knows the mission did
// not run). (The effect servers read what they can of their descriptions
// and run on: MalformedEffectFileTest; the hand-over file has its own
// cases in FightProgramTest.)
TEST_F(FightDemoFullTest, AMalformedFileOfEachLoaderEndsWithItsMessageAndNoResult)
{
    const std::string ship = fixturegen::PlayerEntryText();
    const struct {
        const char* name;
        const char* path;
        std::string text;
        std::string message;
    } cases[] = {
        {"a mine entry of no mine", "vfx\\scenario\\demo-full.des",
         fixturegen::ScenarioText(0) + ship + "[Movable2049]\ntyp = 2058\nid = 2\npx = 100\npy = 130\nhei = 9\n"
                                              "dis = 2\nnum = 3\ndtyp = 99\n",
         "SCENARIO ERROR: Movable2049: no member for dtyp 99\n"},
        // A radio message cut inside the number of the entry its condition
        // asks about: no entry holds the number, and the key is named.
        {"a radio message cut inside an entry's number", "vfx\\scenario\\demo-full.des",
         fixturegen::ScenarioText(0) + ship + "[Radio5120]\nid = 1\nrtxt = x\nbccond1 = 1\nbcdep1 = 1\nbcref1 = 20",
         "FILE KEY ERROR: vfx\\scenario\\demo-full.des [Radio5120] bcref1\n"},
        // A member or ship file without its model's name, a sea floor or
        // cockpit description without its files' names: the message names
        // the description and the key (the model directory, "vfx\surface\"
        // and "vfx\cockpit\.pcx" were opened as the files).
        {"a scout file cut short", "vfx\\sobjects\\anscout1.des", "[Kinematics]\nMaxVel",
         "FILE KEY ERROR: vfx\\sobjects\\anscout1.des [CLUSTER] Base\n"},
        {"an empty ship description", "vfx\\sobjects\\vedo.des", "",
         "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [Cluster] Name\n"},
        {"an empty collision table", "vfx\\sobjects\\collide.des", "",
         "FILE SIZE ERROR: vfx\\sobjects\\collide.des ERRNO: 22\n"},
        {"an empty sea floor description", "vfx\\surface\\demo.des", "",
         "FILE KEY ERROR: vfx\\surface\\demo.des [Map] Scale\n"},
        {"an empty cockpit description", "vfx\\cockpit\\000.des", "",
         "FILE KEY ERROR: vfx\\cockpit\\000.des [Front] GFX_Color\n"},
    };
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::FightRun(DemoFull(), "2:esc 2.5:2 3:1");
        run.data.Add(c.path, std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
        run.timeLimit = 10.0;
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.name << result.failure;
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_EQ(result.exitCode, 0) << c.name;
        EXPECT_EQ(result.console, c.message) << c.name;
        EXPECT_FALSE(result.HasFile("dat\\save\\fightout.des")) << c.name;
        EXPECT_EQ(result.frames, 0u) << c.name;
    }
}

// A file of the set broken as a user's would be: the message names the
// file at fault (a description, with the key that gave no name; a file
// that opens but is damaged, with the number of a damaged file, 22; one
// that cannot be read, with the system's 13), never a file that does not
// exist.
TEST_F(FightDemoFullTest, ABrokenFileIsTheFileTheMessageNames)
{
    const auto replaced = [](const std::string& from, const std::string& to) {
        return [from, to](std::string text) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            return at == std::string::npos ? text : text.replace(at, from.size(), to);
        };
    };
    const auto cutBefore = [](const std::string& mark) {
        return [mark](std::string text) {
            const std::size_t at = text.find(mark);
            EXPECT_NE(at, std::string::npos) << mark;
            return text.substr(0, at);
        };
    };
    // Cut some bytes into the value that follows the mark: the last line
    // is what was left of a model or description name.
    const auto cutInto = [](const std::string& mark, std::size_t bytes) {
        return [mark, bytes](std::string text) {
            const std::size_t at = text.find(mark);
            EXPECT_NE(at, std::string::npos) << mark;
            return text.substr(0, at == std::string::npos ? 0 : at + mark.size() + bytes);
        };
    };
    const auto garbage = [](const std::string&) { return std::string("\x13\x37 not what it should be"); };
    const struct {
        const char* name;
        const char* path;
        std::function<std::string(std::string)> edit; // null: a directory in its place
        std::string message;
    } cases[] = {
        {"a scenario without its sea floor's name", "vfx\\scenario\\demo-full.des",
         replaced("[Surface]\r\nname = demo", "[Surface]\r\nname ="),
         "FILE KEY ERROR: vfx\\scenario\\demo-full.des [Surface] name\n"},
        // An order's enemy squadron cut to a number no entry holds ("20"
        // of 2048), or to none: the key is named (a whole number without
        // its entry reads as a squadron without a live member).
        {"a scenario cut inside an order's enemy", "vfx\\scenario\\demo-full.des", cutInto("o0ene = ", 2),
         "FILE KEY ERROR: vfx\\scenario\\demo-full.des [Movable2055] o0ene\n"},
        {"a scenario cut after an order's enemy's =", "vfx\\scenario\\demo-full.des", cutInto("o0ene =", 0),
         "FILE KEY ERROR: vfx\\scenario\\demo-full.des [Movable2055] o0ene\n"},
        {"a sea floor description without its maps' names", "vfx\\surface\\demo.des",
         replaced("Mapping = demo.map", "Mapping ="),
         "FILE KEY ERROR: vfx\\surface\\demo.des [Texture] Mapping\n"},
        {"a ship description cut short", "vfx\\sobjects\\vedo.des", cutBefore("[Cluster]"),
         "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [Cluster] Name\n"},
        // The names of the models and the members' own descriptions, cut
        // short, name no file: the key that gave them is named.
        {"a ship description cut inside its model's name", "vfx\\sobjects\\vedo.des", cutInto("[Cluster]\r\nName = ", 2),
         "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [Cluster] Name\n"},
        {"a tower description cut inside its model's name", "vfx\\sobjects\\GunTow0.des", cutInto("Base=", 5),
         "FILE KEY ERROR: vfx\\sobjects\\GunTow0.des [CLUSTER] Base\n"},
        {"a tower description cut inside its turret's name", "vfx\\sobjects\\GunTow0.des",
         cutInto("[GunTurret]\r\nName=", 3), "FILE KEY ERROR: vfx\\sobjects\\GunTow0.des [GunTurret] Name\n"},
        // The turret's plane cut to no plane ("x" of "xy"), to none, or
        // before its key: the key is named, not the squadron's entry
        // with what the cut left.
        {"a tower description cut inside its turret's plane", "vfx\\sobjects\\GunTow0.des", cutInto("Plane=", 1),
         "FILE KEY ERROR: vfx\\sobjects\\GunTow0.des [GunTurret] Plane\n"},
        {"a tower description cut after its turret's plane's =", "vfx\\sobjects\\GunTow0.des", cutInto("Plane=", 0),
         "FILE KEY ERROR: vfx\\sobjects\\GunTow0.des [GunTurret] Plane\n"},
        {"a tower description cut before its turret's plane", "vfx\\sobjects\\GunTow0.des", cutBefore("Plane="),
         "FILE KEY ERROR: vfx\\sobjects\\GunTow0.des [GunTurret] Plane\n"},
        // Cut before the mount points of the gun the hand-over names (the
        // sections before it give the equipment and the engine, which read
        // none): the ship description and the section are named (the gun
        // took the values read last, and the mission could not be won).
        {"a ship description cut before its size", "vfx\\sobjects\\vedo.des", cutBefore("[Size]"),
         "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [ShipMounting2]\n"},
        {"a ship description cut before its defence", "vfx\\sobjects\\vedo.des", cutBefore("[Defense]"),
         "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [ShipMounting2]\n"},
        {"a ship description cut before the gun's mount points", "vfx\\sobjects\\vedo.des",
         cutBefore("[ShipMounting2]"), "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [ShipMounting2]\n"},
        {"a ship description cut before the magazine's mount point", "vfx\\sobjects\\vedo.des",
         cutBefore("[ShipMounting3]"), "FILE KEY ERROR: vfx\\sobjects\\VEDO.des [ShipMounting3]\n"},
        {"a cockpit description without its pictures' name", "vfx\\cockpit\\000.des",
         replaced("GFX_Color = cpit000", "GFX_Color ="),
         "FILE KEY ERROR: vfx\\cockpit\\000.des [Front] GFX_Color\n"},
        {"a damaged model", "vfx\\module\\vedo.mod", garbage,
         "FILE SIZE ERROR: vfx\\module\\vedo.mod ERRNO: 22\n"},
        {"a damaged height map", "vfx\\surface\\demo.pcx", garbage,
         "FILE SIZE ERROR: vfx\\surface\\demo.pcx ERRNO: 22\n"},
        {"a damaged cockpit picture", "vfx\\cockpit\\cpit000.pcx", garbage,
         "FILE SIZE ERROR: vfx\\cockpit\\cpit000.pcx ERRNO: 22\n"},
        {"a damaged font", "gfx\\fnt\\nfont1a.fnt", garbage, "FILE OPEN ERROR: gfx\\fnt\\nfont1a.fnt ERRNO: 22\n"},
        {"a font that cannot be read", "gfx\\fnt\\nfont1a.fnt", nullptr,
         "FILE OPEN ERROR: gfx\\fnt\\nfont1a.fnt ERRNO: 13\n"},
    };
    for (const auto& c : cases) {
        runner::ProgramRun run = runner::FightRun(DemoFull(), "2:esc 2.5:2 3:1");
        std::string directory;
        if (c.edit) {
            const fixturegen::DataFile* file = run.data.Find(c.path);
            ASSERT_NE(file, nullptr) << c.path;
            const std::string text = c.edit(std::string(file->bytes.begin(), file->bytes.end()));
            run.data.Add(c.path, std::vector<std::uint8_t>(text.begin(), text.end()));
        } else {
            run.data.Remove(c.path);
            directory = c.path;
            std::replace(directory.begin(), directory.end(), '\\', '/');
            run.beforeStart = [directory] { std::filesystem::create_directory(directory); };
        }
        run.timeLimit = 10.0;
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.name << result.failure;
        EXPECT_EQ(result.exitCode, 0) << c.name;
        EXPECT_EQ(result.console, c.message) << c.name;
        EXPECT_FALSE(result.HasFile("dat\\save\\fightout.des")) << c.name;
    }
}

#ifdef GAME_FIGHT
// The built program, headless with GAME_KEYS in a directory of the same
// data, writes the same result as the run in this process.
TEST_F(FightDemoFullTest, TheBuiltProgramPlaysTheSameMission)
{
    testsupport::ScratchDirectory scratch;
    ASSERT_TRUE(WinRun().data.WriteTo(scratch.Path().string()));
    testsupport::ChildOptions options;
    options.arguments = {GAME_FIGHT, "lizl"};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", "headless"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"GAME_KEYS", std::string("0.5:lshift ") + WinScript}};
    testsupport::ChildProgram child;
    ASSERT_TRUE(child.Start(options));
    const testsupport::ChildProgram::ExitStatus status = child.Wait(600);
    EXPECT_TRUE(status.exited) << child.Output();
    EXPECT_EQ(status.code, 1) << child.Output();
    const std::vector<std::uint8_t> out = testsupport::ScratchDirectory::ReadBytes(scratch.Path() / "dat/save/fightout.des");
    EXPECT_EQ(std::string(out.begin(), out.end()), Golden("fightout-demofull.des"));
}
#endif

} // namespace
