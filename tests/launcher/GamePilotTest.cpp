// The story's two missions flown by a closed-loop pilot (tests/runner/
// FightPilot.h), which plays from the picture on the screen and the texts
// printed on it, at a player's pace, in the ship a new player has at that
// point of the road: the road as the README tells it buys nothing at the
// depot, so the ship keeps the gun a new game starts with. The canyon's
// towers break a ship that the pilot holds still in their reach, and
// without the head-up display's markers of its target the pilot cannot
// win. What the pilot pressed is counted from the key bytes the program
// received, apart from the pilot's own limiter.
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "platform/input/HostKeys.h"
#include "platform/machine/Machine.h"
#include "tests/runner/DesktopRun.h"
#include "tests/runner/FightPilot.h"
#include "tests/runner/FightRun.h"
#include "tests/runner/GameRun.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using launcher::Program;

// What the HUD prints above the targets, in the game's language (German:
// the hand-over's Language 0), and the stations the missions lead to.
constexpr const char* Debris = "Truemmer";
constexpr const char* Tower = "Geschuetzturm";

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The road's first starts without the dock man's depot: the title's new
// game, the dock hand, Mira in the bar, the dock's departure and Triton on
// the monitor (tests/runner/GameRun.h); then m01, the way to Triton, and
// m02.
runner::GameRunOptions Road(const testsupport::ScratchDirectory& scratch, int starts)
{
    runner::GameRunOptions options;
    options.directory = scratch.Path().string();
    options.trace = true;
    const std::vector<runner::GameStart> road = runner::DemoRoad();
    runner::GameStart cold = road[0];
    using namespace fixturegen::place;
    cold.clicks = runner::ClickText({{1, TitleNewGame}, {6, DockHandAnswer}, {7.5, DockHandAnswer},
                                     {9, DockHandAnswer}, {17, NereusDockExit}, {18, FirstRoomLabel}, {19, Mira},
                                     {21, FirstRoomAnswer}, {22, FirstRoomAnswer},
                                     {23, NereusBarWindow, runner::RightClick}, {24, SecondRoomLabel},
                                     {25, NereusDeparture}, {27, MonitorTriton}});
    cold.marks.clear();
    runner::GameStart first, second;
    first.timeLimit = 240.0;
    second.timeLimit = 360.0;
    runner::GameStart triton = road[2];
    triton.marks.clear();
    options.starts = {cold, first, triton, second};
    options.starts.resize(static_cast<std::size_t>(starts));
    options.maxStarts = starts;
    return options;
}

// A player's pace: at most five presses in any one second.
constexpr int PlayersPresses = 5;

// The pilot kept a player's pace, counted from what the program received
// (every press, the intro's taps and both keys of Alt+A among them), and
// its hands were where it believed them at every step.
void ExpectAPlayersPace(const runner::PilotLog& log)
{
    EXPECT_GT(log.pressesReceived, 20);
    EXPECT_LE(log.mostPressesInASecond, PlayersPresses);
    std::string amiss;
    for (const std::string& line : log.amiss)
        amiss += line + "\n";
    EXPECT_EQ(log.amissSteps, 0) << amiss;
}

// An arrow on the display's border is read by the way it points and where
// it lies beside the sight, not by its shade: the four shades the arrows
// are drawn in (red, one step of blue apart: 41 to 66 of 255) are one
// colour to the pilot. Triangles 11 across, tip first, each widening by a
// pixel to either side every second pixel, drawn into a 320 x 220 picture
// whose sight was last seen at its middle.
TEST(GamePilotTest, AnArrowsBorderIsReadFromTheWayItPointsAndWhereItLies)
{
    constexpr int W = 320, H = 220;
    const runner::ScreenPoint sight{160, 110};
    struct Case {
        int tipX, tipY;
        int dx, dy;         // the way from the tip into the triangle
        std::uint32_t shade;
        bool arrow;         // read as an arrow
        int side;           // 0 top, 1 right, 2 bottom, 3 left
    } const cases[] = {
        {100, 0, 0, 1, 0xFF1442, true, 0},    // on the top border, in the left arrow's shade
        {319, 60, -1, 0, 0xFF1429, true, 1},  // on the right, in the top arrow's shade
        {200, 219, 0, -1, 0xFF1431, true, 2}, // on the bottom, in the right arrow's shade
        {0, 150, 1, 0, 0xFF143A, true, 3},    // on the left, in the bottom arrow's shade
        {0, 2, 1, 0, 0xFF1429, true, 3},      // on the left, cut by the top left corner
        {100, 200, 0, 1, 0xFF1429, false, 0}, // pointing up, but below the sight
        {300, 60, 1, 0, 0xFF1429, false, 0},  // pointing left, but right of the sight
    };
    for (const Case& k : cases) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(W) * H, 0);
        for (int d = 0; d < 11; ++d) {
            const int half = std::min(5, d / 2 + (d > 0 ? 1 : 0));
            for (int a = -half; a <= half; ++a) {
                const int x = k.tipX + k.dx * d + (k.dx == 0 ? a : 0), y = k.tipY + k.dy * d + (k.dy == 0 ? a : 0);
                if (x >= 0 && y >= 0 && x < W && y < H)
                    pixels[static_cast<std::size_t>(y) * W + x] = k.shade;
            }
        }
        runner::PilotView view;
        runner::FightPilot::FindMarkers(pixels, W, H, sight, {}, view);
        EXPECT_EQ(view.arrow, k.arrow) << k.tipX << "," << k.tipY;
        if (k.arrow) {
            EXPECT_EQ(view.arrowSide, k.side) << k.tipX << "," << k.tipY;
        }
    }
}

// The keys a program received are counted from the bytes its keyboard
// interrupt read, whoever pressed them: a chord's two keys, an extended
// key held and let go, six taps within a second, all in a scripted fight
// without a pilot.
TEST(GamePilotTest, TheKeysAProgramReceivedAreCountedFromItsKeyboardBytes)
{
    runner::ProgramRun run = runner::FightRun("1:lalt+a 3:up/0.6 5:t 5.15:t 5.3:t 5.45:t 5.6:t 5.75:t 8:t 9:t");
    run.timeLimit = 10.0;
    runner::ReceivedKeys received;
    received.Board(run);
    runner::Timeline<bool> up, alt;
    run.onFrame = [&](std::uint64_t) {
        received.Update();
        const std::uint64_t now = platform::Machine::Instance().Now();
        up.Add(now, received.Down(platform::hostkey::Up));
        alt.Add(now, received.Down(platform::hostkey::LeftAlt));
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_TRUE(result.timeUp) << result.failure;
    received.Update();
    // The intro's Shift at 0.5 s, left Alt and A at 1 s, Up, eight taps of t.
    const std::vector<std::uint64_t> presses = {500000,  1000000, 1000000, 3000000, 5000000, 5150000,
                                                5300000, 5450000, 5600000, 5750000, 8000000, 9000000};
    ASSERT_EQ(received.Presses().size(), presses.size());
    for (std::size_t i = 0; i < presses.size(); ++i) {
        // A press reaches the program at the first poll point past its time.
        EXPECT_GE(received.Presses()[i], presses[i]) << i;
        EXPECT_LT(received.Presses()[i], presses[i] + 40000) << i;
    }
    EXPECT_EQ(received.MostPressesWithin(1000000), 6);
    EXPECT_EQ(received.MostPressesWithin(100000), 2) << "the chord's two keys";
    struct Held {
        double seconds;
        const runner::Timeline<bool>& key;
        bool down;
    } const cases[] = {{0.9, alt, false}, {1.0, alt, true}, {1.2, alt, false},
                       {2.9, up, false},  {3.3, up, true},  {3.7, up, false}};
    for (const Held& k : cases)
        EXPECT_EQ(k.key.At(static_cast<std::uint64_t>(k.seconds * 1e6), !k.down, 0), k.down) << k.seconds;
}

// Both missions won at a player's pace, each within its time; m02's result
// file takes the place of m01's, so m01's is read before the desktop that
// follows it starts.
TEST(GamePilotTest, ThePilotWinsBothMissionsInTheShipANewGameStartsWith)
{
    testsupport::ScratchDirectory scratch;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    runner::GameRunOptions options = Road(scratch, 4);
    runner::FightPilot toTriton(Debris, "Triton");
    runner::FightPilot toOkeanos(Tower, "Okeanos");
    std::string m01Out;
    options.adjust = [&](runner::ProgramRun& run, Program program, int start) {
        if (start == 2) {
            std::ifstream file(scratch.Path() / "dat" / "save" / "fightout.des", std::ios::binary);
            m01Out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        if (program != Program::Fight)
            return;
        (start == 1 ? toTriton : toOkeanos).Board(run);
    };
    const runner::GameRunResult result = runner::RunGame(options);
    std::printf("pilot: m01 won at %.0f s (%d broken), m02 won at %.0f s (%d broken) of mission time\n",
                toTriton.Log().goalTime, toTriton.Log().broken, toOkeanos.Log().goalTime, toOkeanos.Log().broken);
    for (const runner::FightPilot* pilot : {&toTriton, &toOkeanos})
        std::printf("pilot: %d presses received, at most %d in one second\n", pilot->Log().pressesReceived,
                    pilot->Log().mostPressesInASecond);
    ExpectAPlayersPace(toTriton.Log());
    ASSERT_EQ(result.runs.size(), 4u) << result.output;
    EXPECT_TRUE(Has(result.output, "launcher: fight lizl\nlauncher: desktop warm\nlauncher: fight lizl\n"))
        << result.output;

    // m01: the nine pieces broken within three minutes of mission time, and
    // Triton chosen.
    const runner::RunResult& m01 = result.runs[1].second;
    EXPECT_EQ(m01.exitCode, 1) << m01.failure << m01.console;
    EXPECT_GE(toTriton.Log().goalTime, 0.0);
    EXPECT_LT(toTriton.Log().goalTime, 180.0);
    EXPECT_TRUE(Has(m01Out, "completed = 1")) << m01Out;
    EXPECT_TRUE(Has(m01Out, "Destination = st02")) << m01Out;
    // m02, handed over at Triton: both towers within five minutes, Okeanos
    // chosen.
    const runner::RunResult& m02 = result.runs[3].second;
    EXPECT_EQ(m02.exitCode, 1) << m02.failure << m02.console;
    EXPECT_GE(toOkeanos.Log().goalTime, 0.0);
    EXPECT_LT(toOkeanos.Log().goalTime, 300.0);
    const std::string m02Out = m02.Text("dat\\save\\fightout.des");
    EXPECT_TRUE(Has(m02Out, "completed = 1")) << m02Out;
    EXPECT_TRUE(Has(m02Out, "Destination = st03")) << m02Out;
    ExpectAPlayersPace(toOkeanos.Log());
}

// The pilot needs the screen: with the head-up display's markers of its
// target (the lock marker, the lead marker, the border arrows) left out of
// the picture, the gun sight and every text still there, it finds nothing
// to aim at, and m01 is not won in its three minutes.
TEST(GamePilotTest, WithoutTheTargetsMarkersThePilotDoesNotWin)
{
    struct MarkersLeftOut {
        MarkersLeftOut() { CPIT_MasterHUD::LeaveOutTargetMarkers(true); }
        ~MarkersLeftOut() { CPIT_MasterHUD::LeaveOutTargetMarkers(false); }
    } leftOut;
    testsupport::ScratchDirectory scratch;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    runner::GameRunOptions options = Road(scratch, 2);
    options.starts[1].timeLimit = 200.0;
    runner::FightPilot toTriton(Debris, "Triton");
    options.adjust = [&](runner::ProgramRun& run, Program program, int) {
        if (program == Program::Fight)
            toTriton.Board(run);
    };
    const runner::GameRunResult result = runner::RunGame(options);
    ASSERT_EQ(result.runs.size(), 2u) << result.output;
    const runner::RunResult& m01 = result.runs[1].second;
    EXPECT_TRUE(m01.timeUp) << m01.failure << m01.console;
    EXPECT_LT(toTriton.Log().goalTime, 0.0);
    EXPECT_FALSE(Has(m01.Text("dat\\save\\fightout.des"), "completed = 1"));
    // It looked and pressed keys all along: the sight was seen, the
    // mission's clock and speed were read, and t was tried.
    EXPECT_GT(toTriton.Log().sightFrames, 1000);
    EXPECT_GT(toTriton.Log().locks, 20);
    EXPECT_FALSE(toTriton.Log().speeds.empty());
    ExpectAPlayersPace(toTriton.Log());
}

// The same pilot, told to hold still once it is in front of a tower, is
// broken there: the ship-lost page comes up with the towers alive.
TEST(GamePilotTest, AShipHeldStillInTheTowersReachIsLost)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    options.directory = scratch.Path().string();
    fixturegen::FightInOptions in;
    in.dramaturgy = "scen02";
    in.mission = "m02";
    in.map = "map1";
    in.stations = {{"Okeanos", "st03"}, {"Triton", "st02"}};
    in.missions = {"m02"};
    // The ship a new game starts with, which the road keeps: the first
    // armour, sonar, generator, gun and magazine, one torpedo.
    in.mountings = {fixturegen::EquipmentMounting(0, 0, 0, false, false), fixturegen::EngineMounting(0, false, false),
                    fixturegen::GunMounting(0), fixturegen::MagazineMounting(0, {0})};
    fixturegen::DataSet handOver;
    handOver.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(in)));
    ASSERT_TRUE(handOver.WriteTo(scratch.Path().string()));
    options.first = {Program::Fight, "lizl"};
    options.trace = true;
    options.starts.resize(1);
    options.starts[0].timeLimit = 150.0;
    options.maxStarts = 1;
    runner::FightPilot still(Tower, "", runner::FightPilot::Mode::HoldStill);
    options.adjust = [&](runner::ProgramRun& run, Program, int) { still.Board(run); };
    const runner::GameRunResult result = runner::RunGame(options);
    ASSERT_EQ(result.runs.size(), 1u);
    const runner::RunResult& fight = result.runs[0].second;
    const auto lost = std::find_if(fight.trace.begin(), fight.trace.end(),
                                   [](const std::string& line) { return Has(line, " page=5 "); });
    ASSERT_NE(lost, fight.trace.end()) << "the ship was never lost";
    EXPECT_LT(runner::TraceField(*lost, "time"), 120.0) << *lost;
    // Held still: the speed the HUD printed was 0 from well before the
    // ship-lost page and stayed so.
    const double lostAt = runner::TraceField(*lost, "time");
    const std::vector<std::pair<double, int>>& speeds = still.Log().speeds;
    const auto before = std::find_if(speeds.rbegin(), speeds.rend(), [&](const auto& s) { return s.first < lostAt; });
    ASSERT_NE(before, speeds.rend()) << "no speed was read";
    EXPECT_EQ(before->second, 0);
    EXPECT_LT(before->first, lostAt - 5.0);
    ExpectAPlayersPace(still.Log());
    EXPECT_TRUE(Has(*lost, " goals=2/")) << *lost;
    for (const char* tower : {"obj2049", "obj2050"})
        EXPECT_GT(runner::TraceField(*lost, tower), 0.0) << tower << ": " << *lost;
}

} // namespace
