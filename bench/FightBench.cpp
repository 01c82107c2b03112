// fight's own costs on the headless machine: one frame of the demo mission
// with nothing but the player's ship (input, simulation, the sea floor seen
// from the ship, the view's fill and mask, the overlay, the present), the
// same with 64 explosions and 64 shots in front of the ship,
// the voxel radar (terrain and markers of 40 contacts), every monitor of
// one frame, the start from the entry point to the first frame (engine start-up,
// display mode, hand-over, the intro screen, scenario and cockpit with their
// pictures), building the intro screen of the demo mission, and opening the
// radio-log screen over a full log; the whole mission demo-full: its load,
// a frame at its busiest, and the simulation of crowds of 256 and 2000
// objects of the kinds in turn.
//
// All run on the fight demo set, written once into a temporary directory.
// The intro screen's waits (1.7 s of typing for the demo mission) pass in
// virtual time, so that only their poll points cost; where a mission runs,
// the mission is the quick one (typed in 0.3 s) and a tap of left Shift at
// 0.5 s, which the mission ignores, ends its intro.
// Targets: the frame under 0.3 ms, the start under 50 ms, the intro screen
// under 20 ms, the radio-log screen under 2 ms; a frame of the mission with
// the ship, 64 explosions and 64 shots under 2 ms; the head-up display
// with 40 contacts and a lock under 0.2 ms; the radar under 0.2 ms and the
// monitors under 0.3 ms; simulation plus drawing
// of the flight under 2 ms per frame on average; demo-full loaded under
// 50 ms, its busiest frame under 1.5 ms, the simulation of 256 objects
// under 0.3 ms and of 2000 under 2 ms. The frames report their time as
// frame copies too.
#include "base/devices/BaseSingletons.h"
#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/SvgaPixels.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/vesa/VirtualLfb.h"
#include "base/sound/SoundSystem.h"
#include "bench/FrameCopy.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_Monitor.h"
#include "cockpit/radar/VoxelRadar.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "cockpit/screens/CPIT_ScreenRadioLog.h"
#include "mission/app/FightIntro.h"
#include "base/description/DescriptionReader.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/app/FightApplication.h"
#include "mission/app/FightProgram.h"
#include "mission/app/FightStartup.h"
#include "mission/scenario/Scenario.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "engine3d/model/ModelNode.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "mission/world/ObjectGrid.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/KeyScript.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/ZoneFixtures.h"
#include "tools/fixturegen/DemoFullFixtures.h"
#include "tools/fixturegen/GroundVehicleFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/MineFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/StructureFixtures.h"
#include "tools/fixturegen/TrashFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo set in a temporary directory, made the current one while the
// benchmark runs.
class DemoDirectory {
public:
    // quickIntro: the demo mission replaced by the quick one; dramaturgy:
    // the scenario the hand-over file names (empty: the set's own).
    // extra: files added to the set (a scenario of the benchmark's own).
    explicit DemoDirectory(bool quickIntro = false, const std::string& dramaturgy = "",
                           const std::vector<fixturegen::DataFile>& extra = {})
    {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
        fixturegen::DataSet set = fixturegen::FightDataSet();
        if (quickIntro)
            set.Add(fixturegen::kDemoMission, fixturegen::TextBytes(fixturegen::QuickMissionText()));
        if (!dramaturgy.empty()) {
            fixturegen::FightInOptions options;
            options.dramaturgy = dramaturgy;
            set.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(options)));
        }
        for (const fixturegen::DataFile& file : extra)
            set.Add(file.dosPath, file.bytes);
        set.WriteTo(path_.string());
        std::filesystem::current_path(path_);
    }
    ~DemoDirectory()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The machine and the engine's program-wide state as a new process has
// them.
void PowerOn()
{
    DestroyBaseSingletons();
    platform::ProgramExit::Reset();
    platform::Machine::Instance().Reset();
    platform::FileSystem::Instance().Reset();
    platform::DpmiHost::Instance().Reset();
    MemoryManager::DestroyInstance();
    VesaBios::Reset();
    ResetDosPrimitives();
    ResetVirtualLfb();
    ResetSvga();
}

// Left Shift tapped at 0.5 s of machine time: it ends the quick mission's
// intro. The keys of the script follow it.
void ScriptIntroKey(const std::string& script = "")
{
    std::vector<platform::KeyEvent> keys;
    std::string error;
    if (!platform::ParseKeyScript("0.5:lshift " + script, keys, error))
        std::abort();
    platform::Machine::Instance().Headless()->ScriptKeys(keys);
}

// The engine as fight starts it, up to the display mode, for the time of a
// benchmark.
class FightEngine {
public:
    FightEngine()
    {
        PowerOn();
        platform::Console::BeginCapture();
        RegisterFightStartup(startup_);
        startup_.Start();
        Keyboard::Instance().Install();
        SoundSystem::Instance().Init();
        VideoDriver::Instance().SetMode(7, 1);
    }
    ~FightEngine()
    {
        startup_.Stop();
        platform::Console::EndCapture();
        PowerOn();
    }
    FightEngine(const FightEngine&) = delete;
    FightEngine& operator=(const FightEngine&) = delete;

private:
    platform::EngineStartup startup_;
};

// The quick mission running in the demo directory, its intro ended; frames
// let as little virtual time pass as the machine can.
class QuickMission {
public:
    QuickMission() : QuickMission("", "", 1) {}
    // The scenario named by dramaturgy (empty: the demo's), the keys of the
    // script after the intro, frames of frameTime microseconds.
    QuickMission(const std::string& dramaturgy, const std::string& script, std::uint64_t frameTime,
                 const std::vector<fixturegen::DataFile>& extra = {})
        : directory_(true, dramaturgy, extra)
    {
        platform::Machine::Instance().Headless()->SetFrameTime(frameTime);
        ScriptIntroKey(script);
        app_ = std::make_unique<FightApplication>();
    }
    FightApplication& App() { return *app_; }

private:
    DemoDirectory directory_;
    FightEngine engine_;
    std::unique_ptr<FightApplication> app_;
};

struct FirstFrame {};

void BM_FightEmptyMissionFrame(benchmark::State& state)
{
    QuickMission mission;
    FightApplication& app = mission.App();
    app.GetScenario().ResetTiming();
    const bench::FrameCopyCounter copies;
    for (auto _ : state)
        app.RunningFrame();
    copies.Report(state);
}
BENCHMARK(BM_FightEmptyMissionFrame)->Unit(benchmark::kMicrosecond);

// The pools of explosions and shots kept full in front of the ship: what
// has burnt out or flown out since the last frame is spawned again, spread
// over the view (explosions 400 to 2000 ahead, shots crossing it).
void FillEffects(Scenario& s)
{
    const ModelNode& ship = s.Ship()->Node();
    SOB_ExplosionServer& explosions = *s.GetExplosionServer();
    SOB_ShootServer& shots = *s.GetShootServer();
    static const std::int32_t ids[] = {10, 13, 19, 22, 25, 28, 14, 15};
    for (int k = 0; explosions.Pool().LiveCount() < SOB_ExplosionServer::PoolSize && k < 64; ++k) {
        Vector at;
        ship.LocalToWorld(Vector(static_cast<float>((k % 9) - 4) * 150.0f, 400.0f + 25.0f * static_cast<float>(k),
                                 static_cast<float>((k % 5) - 2) * 60.0f),
                          at);
        explosions.Spawn(at, 0.0f, ids[k % 8], ScenarioObject::NoParty);
    }
    for (int k = 0; shots.Pool().LiveCount() < SOB_ShootServer::PoolSize && k < 64; ++k) {
        Vector from;
        ship.LocalToWorld(Vector(-900.0f, 600.0f + 20.0f * static_cast<float>(k), static_cast<float>((k % 7) - 3) * 40.0f),
                          from);
        Vector across;
        ship.LocalToWorld(Vector(1.0f, 0.1f, 0.0f), across);
        shots.Fire(from, across - ship.position, 1 + k % 7, nullptr, 0);
    }
}

// A frame of the demo mission with the player's ship (its update, sonar,
// weapons, engine hum and bubbles; the camera on it), 64 explosions and 64
// shots in front of it. Target: under 2 ms.
void BM_FightShipFrame(benchmark::State& state)
{
    QuickMission mission;
    FightApplication& app = mission.App();
    Scenario& s = app.GetScenario();
    s.ResetTiming();
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        FillEffects(s);
        app.RunningFrame();
    }
    state.counters["explosions"] = static_cast<double>(s.GetExplosionServer()->Pool().LiveCount());
    state.counters["shots"] = static_cast<double>(s.GetShootServer()->Pool().LiveCount());
    copies.Report(state);
}
BENCHMARK(BM_FightShipFrame)->Unit(benchmark::kMicrosecond);

// The quick mission's first running frame with the pools of explosions and
// shots full in front of the ship.
Scenario& FirstFrameWithEffects(QuickMission& mission)
{
    FightApplication& app = mission.App();
    Scenario& s = app.GetScenario();
    s.ResetTiming();
    FillEffects(s);
    app.RunningFrame();
    return s;
}

// Up to 40 of the explosions in front of the ship as the sonar's contacts,
// with the flags and the enemy's colour.
std::vector<ScenarioObject*> ExplosionContacts(Scenario& s, std::uint32_t flags)
{
    SonarSensor& sonar = *s.Ship()->Sonar();
    std::vector<ScenarioObject*> objects;
    const ObjectGrid& grid = *s.Grid();
    for (std::int32_t i = 0; i < grid.ActiveCount() && objects.size() < 40; ++i) {
        auto* object = dynamic_cast<ScenarioObject*>(grid.ActiveObject(i));
        if (object != nullptr && object->kind == ScenarioObject::KindExplosion)
            objects.push_back(object);
    }
    sonar.contactCount = static_cast<std::int32_t>(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SonarContact& contact = sonar.contacts[i];
        contact.object = objects[i];
        contact.flags = flags;
        contact.colour = SonarSensor::EnemyColour;
    }
    return objects;
}

// The head-up display of one frame (CPIT_MasterHUD::Draw) with 40 sonar
// contacts in front of the ship (explosions of the pool, active and
// identified) and a lock on the first one. Target: under 0.2 ms.
void BM_HudDraw(benchmark::State& state)
{
    QuickMission mission;
    Scenario& s = FirstFrameWithEffects(mission);
    SOB_Player& ship = *s.Ship();
    SonarSensor& sonar = *ship.Sonar();
    const std::vector<ScenarioObject*> objects =
        ExplosionContacts(s, SonarContact::Detected | SonarContact::PartyKnown | SonarContact::Detail);
    if (!objects.empty()) {
        sonar.lockSlots[0].object = objects[0];
        sonar.lockSlots[0].contact = 0;
        sonar.lockSlots[0].state = SonarLockSlot::Held;
        sonar.lockCount = 1;
        ship.targetLockSlot = 0;
        ship.currentTarget = objects[0];
    }
    CPIT_MasterHUD& hud = *s.GetCockpit()->HUD();
    const bench::FrameCopyCounter copies;
    for (auto _ : state)
        hud.Draw();
    state.counters["contacts"] = static_cast<double>(sonar.contactCount);
    copies.Report(state);
}
BENCHMARK(BM_HudDraw)->Unit(benchmark::kMicrosecond);

// The voxel radar of one frame: the sea floor ahead (lifts applied and
// restored) and the markers of 40 contacts and the ship. Target: under
// 0.2 ms.
void BM_VoxelRadar(benchmark::State& state)
{
    QuickMission mission;
    Scenario& s = FirstFrameWithEffects(mission);
    const std::size_t contacts = ExplosionContacts(s, SonarContact::Heard | SonarContact::Detected).size();
    VoxelRadar& radar = *s.GetCockpit()->Radar();
    for (auto _ : state) {
        radar.DrawTerrain();
        radar.DrawContacts();
    }
    state.counters["contacts"] = static_cast<double>(contacts);
}
BENCHMARK(BM_VoxelRadar)->Unit(benchmark::kMicrosecond);

// Every monitor of one frame, each one redrawing (the scenario's time moved
// past every refresh time): the master monitor's target page (its two
// frames alternate: the radar's terrain, then the markers and the target's
// texts), the slave monitors' magazine and armour pages, both scopes with
// 40 contacts. Target: under 0.3 ms.
void BM_CockpitMonitors(benchmark::State& state)
{
    QuickMission mission;
    Scenario& s = FirstFrameWithEffects(mission);
    ExplosionContacts(s, SonarContact::Heard | SonarContact::Detected);
    const std::vector<CPIT_Monitor*> monitors = s.GetCockpit()->Monitors();
    float now = s.Time();
    for (auto _ : state) {
        now += 1.0f;
        s.SetTime(now);
        for (CPIT_Monitor* monitor : monitors)
            monitor->Draw();
    }
    state.counters["monitors"] = static_cast<double>(monitors.size());
}
BENCHMARK(BM_CockpitMonitors)->Unit(benchmark::kMicrosecond);

// From fight's entry point to the end of the mission's first frame, in the
// demo directory whose hand-over names the scenario (empty: the demo's).
void MainToFirstFrame(benchmark::State& state, const std::string& dramaturgy)
{
    DemoDirectory directory(true, dramaturgy);
    char name[] = "fight";
    char word[] = "lizl";
    char* argv[] = {name, word, nullptr};
    for (auto _ : state) {
        PowerOn();
        ScriptIntroKey();
        platform::Console::BeginCapture();
        std::chrono::steady_clock::time_point end;
        platform::Machine::Instance().SetFrameObserver([&end] {
            end = std::chrono::steady_clock::now();
            throw FirstFrame{};
        });
        const auto start = std::chrono::steady_clock::now();
        try {
            FightMain(2, argv);
        } catch (const FirstFrame&) {
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        platform::Console::EndCapture();
    }
    PowerOn();
}

void BM_FightMainToFirstFrame(benchmark::State& state)
{
    MainToFirstFrame(state, "");
}
BENCHMARK(BM_FightMainToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The intro screen of the demo mission (three B lines, P and S parts of two
// lines each) built and taken down: backdrop, map, texts, point and timer.
void BM_FightIntroScreen(benchmark::State& state)
{
    DemoDirectory directory;
    FightEngine engine;
    DescriptionReader player;
    player.Load(handover::FightInFile);
    platform::Machine& machine = platform::Machine::Instance();
    for (auto _ : state) {
        FightIntro intro(player);
        // Each screen waits 1.7 virtual seconds: the count starts anew.
        machine.SetWaitBudget(platform::Machine::DefaultWaitBudget);
    }
}
BENCHMARK(BM_FightIntroScreen)->Unit(benchmark::kMillisecond);

// The radio-log screen opened over the running demo mission with 24 logged
// texts (20 shown, in the three fonts): the darkened screen, the frame and
// the lines.
void BM_FightRadioLogOpen(benchmark::State& state)
{
    QuickMission mission;
    Cockpit& cockpit = *mission.App().GetScenario().GetCockpit();
    for (int i = 0; i < CPIT_Radio::LogSlots; ++i) {
        const std::string marker = i % 3 == 0 ? "" : i % 3 == 1 ? "#" : "~";
        cockpit.Radio()->LogText((marker + "Convoy, this is escort " + std::to_string(i) + ": keep your course").c_str());
    }
    const bench::FrameCopyCounter copies;
    for (auto _ : state)
        cockpit.ScreenRadioLog()->Open();
    copies.Report(state);
}
BENCHMARK(BM_FightRadioLogOpen)->Unit(benchmark::kMicrosecond);

// The flight through the navigation demo: from the start inside the trigger
// zone the ship goes full ahead ("a" held), selects beacon A, D and none
// with "n", turns left, right, up and down with the cursor keys and fires
// three bursts of the guns (Space held). Times are machine seconds; the
// intro ends at 0.5 s and the mission fades in for 1 s.
constexpr const char* FlightScript = "1:a/16 1.5:n 2:left/1.5 4:right/1.5 5.5:space/1 6:up/0.5 7:down/0.5 "
                                     "8:n 9:space/1 10:left/1 11.5:right/2 14:space/0.5 15:n 16.5:n";
constexpr int FlightFrames = 600;

// One running frame of fight as the application runs it (input, time step,
// simulation, drawing, presentation, end of frame), with the simulation
// and the drawing timed apart. The frame is rebuilt here from the
// application's public steps because its own frame runs them in one call;
// the clamp of the game clock is left out, as frames of 30 ms never reach
// it, and so is the lost ship's screen, as the flight loses no ship.
struct FlightWindows {
    double simulation = 0.0;
    double drawing = 0.0;
    double frame = 0.0;
};

void FlightFrame(FightApplication& app, FlightWindows& windows)
{
    using Clock = std::chrono::steady_clock;
    Scenario& s = app.GetScenario();
    const auto begin = Clock::now();
    app.HandleInput();
    app.SetTimeStep();
    const auto simulationStart = Clock::now();
    s.Update();
    const auto drawingStart = Clock::now();
    s.Draw();
    const auto drawingEnd = Clock::now();
    app.PresentFrame();
    const auto end = Clock::now();
    windows.simulation += std::chrono::duration<double>(drawingStart - simulationStart).count();
    windows.drawing += std::chrono::duration<double>(drawingEnd - drawingStart).count();
    windows.frame += std::chrono::duration<double>(end - begin).count();
}

// The 600 frames of the flight, each iteration from a new mission (its
// start not timed). Reports per frame in milliseconds: sim (the scenario's
// update), draw (its drawing), sim_draw (both: the target, under 2 ms) and
// frame (the whole frame with input and presentation); and, to show the
// flight happened, the ship's speed at the end, the distance flown, the
// beacon selections seen and the most shots in flight at once.
void BM_FightFlight(benchmark::State& state)
{
    FlightWindows windows;
    double speed = 0.0;
    double distance = 0.0;
    double selections = 0.0;
    double peakShots = 0.0;
    for (auto _ : state) {
        QuickMission mission("navdemo", FlightScript,
                             platform::HeadlessBackend::DefaultFrameTime);
        FightApplication& app = mission.App();
        Scenario& s = app.GetScenario();
        const Vector start = s.Ship()->Node().position;
        std::int32_t selected = s.SelectedNavigation();
        FlightWindows run;
        for (int frame = 0; frame < FlightFrames; ++frame) {
            FlightFrame(app, run);
            peakShots = std::max(peakShots, static_cast<double>(s.GetShootServer()->Pool().LiveCount()));
            if (s.SelectedNavigation() != selected) {
                selected = s.SelectedNavigation();
                selections += 1.0;
            }
        }
        state.SetIterationTime(run.frame);
        windows.simulation += run.simulation;
        windows.drawing += run.drawing;
        windows.frame += run.frame;
        speed = s.Ship()->forwardSpeed;
        const Vector moved = s.Ship()->Node().position - start;
        distance = std::sqrt(moved.SquaredLength());
    }
    const double frames = static_cast<double>(state.iterations()) * FlightFrames;
    state.counters["sim_ms"] = 1000.0 * windows.simulation / frames;
    state.counters["draw_ms"] = 1000.0 * windows.drawing / frames;
    state.counters["sim_draw_ms"] = 1000.0 * (windows.simulation + windows.drawing) / frames;
    state.counters["frame_ms"] = 1000.0 * windows.frame / frames;
    state.counters["speed"] = speed;
    state.counters["distance"] = distance;
    state.counters["selections"] = selections / static_cast<double>(state.iterations());
    state.counters["peak_shots"] = peakShots;
}
BENCHMARK(BM_FightFlight)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the whole mission ------------------------------------------------------------

// The whole mission, demo-full, loaded from fight's entry point to the end
// of its first frame: the hand-over, every kind's member files and models,
// the sea floor, the cockpit. Target: under 50 ms.
void BM_FightMissionLoad(benchmark::State& state)
{
    MainToFirstFrame(state, fixturegen::kDemoFullScenario);
}
BENCHMARK(BM_FightMissionLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// The flight of the demo-full test script up to its busiest stretch: full
// ahead towards beacon A, the gun held, a torpedo and a decoy, the ship
// invulnerable (both Ctrl and 3) so that every run reaches the stretch. The
// ship flies into the building at about 10 s, the building breaks and
// burns, the hunter and the towers fire: the frames from BusyFrom to BusyTo
// (about 12.6 s to 18.6 s).
constexpr const char* BusyScript = "0.7:lctrl+rctrl+3 1:n 1.2:lalt+n 1.5:s 1.6:s 1.7:s 1.8:s 1.9:s 2:s 2.1:s 2.2:s "
                                   "2.5:t 2.7:l 3:space/16 4:tab 4.5:d 12:tab";
constexpr int BusyFrom = 400, BusyTo = 600;

// A frame of demo-full at its busiest: input, simulation of every kind,
// the sea floor, the objects and effects, the cockpit with its head-up
// display, radar and monitors, the present. Each iteration starts the
// mission anew (not timed) and times the busy stretch; the time is the
// mean frame. Target: under 1.5 ms.
void BM_FightFullFrame(benchmark::State& state)
{
    FlightWindows windows;
    double objects = 0.0, peakEffects = 0.0;
    for (auto _ : state) {
        QuickMission mission(fixturegen::kDemoFullScenario, BusyScript, platform::HeadlessBackend::DefaultFrameTime);
        FightApplication& app = mission.App();
        Scenario& s = app.GetScenario();
        FlightWindows run;
        for (int frame = 0; frame < BusyTo; ++frame) {
            if (frame < BusyFrom) {
                app.RunningFrame();
                continue;
            }
            FlightFrame(app, run);
            objects = std::max(objects, static_cast<double>(s.Grid()->ActiveCount()));
            peakEffects = std::max(peakEffects, static_cast<double>(s.GetExplosionServer()->Pool().LiveCount() +
                                                                    s.GetShootServer()->Pool().LiveCount()));
        }
        state.SetIterationTime(run.frame / (BusyTo - BusyFrom));
        windows.simulation += run.simulation;
        windows.drawing += run.drawing;
        windows.frame += run.frame;
    }
    const double frames = static_cast<double>(state.iterations()) * (BusyTo - BusyFrom);
    state.counters["sim_ms"] = 1000.0 * windows.simulation / frames;
    state.counters["draw_ms"] = 1000.0 * windows.drawing / frames;
    state.counters["frame_ms"] = 1000.0 * windows.frame / frames;
    state.counters["active"] = objects;
    state.counters["peak_effects"] = peakEffects;
}
BENCHMARK(BM_FightFullFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A scout hunting the player's ship.
std::string HunterEntry(int section, int x, int y)
{
    using namespace fixturegen;
    return ScoutEntryText(section, x, y, 39,
                          {{"o0typ", "4"}, {"o0refx", std::to_string(DemoShipX)},
                           {"o0refy", std::to_string(DemoShipY)}, {"o0vel", "100"}, {"o0mih", "2"},
                           {"o0mah", "40"}, {"o0rad", "30"}, {"o0dur", "900"}, {"o0ene", "2048"}});
}

// A ground vehicle patrolling around its own cell.
std::string PatrolEntry(int section, int x, int y)
{
    using namespace fixturegen;
    return GroundVehicleEntryText(section, x, y,
                                  {{"o0typ", "3"}, {"o0refx", std::to_string(x)}, {"o0refy", std::to_string(y)},
                                   {"o0vel", "60"}, {"o0mih", "0"}, {"o0mah", "0"}, {"o0rad", "30"},
                                   {"o0dur", "900"}});
}

// A crowd of mixed objects: groups of six squadrons, each on a cell of a
// square block around the ship's start: a scout hunting the player, a
// ground vehicle patrolling, a column of fixed mines (mines of them), a
// trash field (nine pieces), a gun tower, a building; 13 + mines objects a
// group. A scenario holds at most 256 squadrons, so that a large crowd
// needs the long mine columns, and every cell of the block holds a
// squadron: the densest field a scenario can make.
std::string CrowdScenario(int groups, int mines)
{
    using namespace fixturegen;
    std::string text = ScenarioText(0) + PlayerEntryText();
    const int entries = groups * 6;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(entries))));
    for (int i = 0; i < entries; ++i) {
        const int section = 2049 + i;
        const int x = DemoShipX - side / 2 + i % side;
        const int y = DemoShipY - side / 2 + i / side;
        switch (i % 6) {
        case 0:
            text += HunterEntry(section, x, y);
            break;
        case 1:
            text += PatrolEntry(section, x, y);
            break;
        case 2:
            text += MineEntryText(section, x, y, "27", std::to_string(mines), "2", "2");
            break;
        case 3:
            text += TrashEntryText(section, x, y, "1");
            break;
        case 4:
            text += GunTowerEntryText(section, x, y, "5", 7, 2, "100000");
            break;
        default:
            text += BuildingEntryText(section, x, y, "45", "2", {{"o0typ", "1"}, {"o0dur", "1000"}});
            break;
        }
    }
    return text;
}

// A mission's field of the given count of objects, spread as the kinds
// spread: groups of six squadrons on the cells of a square block around
// the ship's start whose x + y is even, one squadron a cell, so that a
// squadron's eight neighbours hold four squadrons (on the diagonals). A
// group: a scout hunting the player, a ground vehicle, a gun tower or a building (in
// turn), a column of fixed mines and three trash fields of nine pieces;
// 29 objects and the mines. The mines make up the count: with 42 groups
// (252 squadrons, the most a scenario holds beside the player) 2000
// objects leave 782 mines, columns of 18 and 19; 256 objects in 8 groups
// give columns of 3, the fixtures' own.
std::string FieldScenario(int count)
{
    using namespace fixturegen;
    const int groups = count <= 256 ? 8 : 42;
    const int mines = count - groups * 29;
    std::string text = ScenarioText(0) + PlayerEntryText();
    const int entries = groups * 6;
    // The cells of a square block whose x + y is even (a chessboard's
    // black squares): side x side / 2 of them.
    const int side = static_cast<int>(std::ceil(std::sqrt(2.0 * static_cast<double>(entries))));
    for (int i = 0; i < entries; ++i) {
        const int section = 2049 + i;
        const int row = 2 * i / side;
        const int y = DemoShipY - side / 2 + row;
        const int x = DemoShipX - side / 2 + (2 * i) % side + (side % 2 == 0 ? row % 2 : 0);
        const int group = i / 6;
        switch (i % 6) {
        case 0:
            text += HunterEntry(section, x, y);
            break;
        case 1:
            if (group % 3 == 0)
                text += PatrolEntry(section, x, y);
            else if (group % 3 == 1)
                text += GunTowerEntryText(section, x, y, "5", 7, 2, "100000");
            else
                text += BuildingEntryText(section, x, y, "45", "2", {{"o0typ", "1"}, {"o0dur", "1000"}});
            break;
        case 2: {
            // The first mines % groups columns take one mine more.
            const int column = mines / groups + (group < mines % groups ? 1 : 0);
            text += MineEntryText(section, x, y, "27", std::to_string(column), "2", "2");
            break;
        }
        default:
            text += TrashEntryText(section, x, y, "1");
            break;
        }
    }
    return text;
}

// One frame of the simulation (Scenario::Update: every object's update,
// the collision pass, the squadrons, the goals) on the given scenario,
// after 30 frames of the mission; each iteration one frame, the drawing
// left out. Reports the grid's active objects (with the turrets, the ship
// and the effects).
void RunSimulation(benchmark::State& state, const std::string& name, const std::string& text, int objects)
{
    QuickMission mission(name, "", 1,
                         {{"vfx\\scenario\\" + name + ".des", std::vector<std::uint8_t>(text.begin(), text.end())}});
    FightApplication& app = mission.App();
    Scenario& s = app.GetScenario();
    for (int frame = 0; frame < 30; ++frame)
        app.RunningFrame();
    for (auto _ : state) {
        app.HandleInput();
        app.SetTimeStep();
        s.Update();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["active"] = static_cast<double>(s.Grid()->ActiveCount());
}

// A mission's field of 256 or 2000 mixed objects (FieldScenario). Targets:
// 256 objects under 0.3 ms, 2000 under 2 ms. The squadrons in the block's
// far corners lie beyond the grid's viewer radius and stay parked, as in
// a mission: "active" tells how many took part.
void BM_FightSimulation(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    RunSimulation(state, "field" + std::to_string(count), FieldScenario(count), count);
}
BENCHMARK(BM_FightSimulation)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The densest crowd (CrowdScenario): 256 objects as 16 groups with columns
// of 3 mines, 2000 as 40 groups with columns of 37 on a block of 16 by 16
// cells, about eight objects a cell. Shows the collision pass at a density
// no mission of that size needs.
void BM_FightSimulationDense(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int groups = count <= 256 ? 16 : 40;
    const int mines = count / groups - 13;
    RunSimulation(state, "crowd" + std::to_string(count), CrowdScenario(groups, mines), groups * (13 + mines));
}
BENCHMARK(BM_FightSimulationDense)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
