/*
 * Builds headless-runner setups for the fight program and reads back what it did. FightIntroRun
 * sets the entry, arguments, demo data and trace function. FightRun layers a quick mission text
 * and an intro-ending Shift tap on top, and its options overload adds a hand-over file.
 * RunCheckingScenario and CheckScenarioAtFrame hook the per-frame callback to inspect the live
 * Scenario once. FightTraceLine writes each frame's state as space-separated name=value fields,
 * which TraceField and TraceSequence parse back into numbers.
 */
#include "tests/runner/FightRun.h"

#include "base/devices/GameClock.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_RoundMonitor.h"
#include "cockpit/monitors/CPIT_SlaveMonitor.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/texture/VECT.h"
#include "mission/app/FightApplication.h"
#include "mission/app/FightIntro.h"
#include "mission/app/FightProgram.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/world/ObjectGrid.h"
#include "mission/objects/Shield.h"
#include "platform/machine/Machine.h"
#include "ship/player/SOB_Player.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace runner {

ProgramRun FightIntroRun(const std::string& keys)
{
    ProgramRun run;
    run.entry = &FightMain;
    run.arguments = {"fight", FightStartWord};
    // Generated once per test program (its textures take a while).
    static const fixturegen::DataSet demo = fixturegen::FightDataSet();
    run.data = demo;
    run.keys = keys;
    run.traceLine = &FightTraceLine;
    return run;
}

void EndIntroByItself(ProgramRun& run, double time)
{
    std::string error;
    // std::to_string prints six decimals, so the default time gives the script "0.500000:lshift";
    // the parsed event is added to run.keyEvents.
    platform::ParseKeyScript(std::to_string(time) + ":lshift", run.keyEvents, error);
    // On SDL2 the intro flushes the keys typed while the mission loads; a
    // loaded machine may still be loading at the tap's time. The keys wait
    // until the intro waits for its key (the script keeps its spacing).
    run.holdKeys = [seen = false]() mutable {
        if (FightIntro::WaitingForKey() != 0)
            seen = true;
        return !seen;
    };
}

ProgramRun FightRun(const std::string& keys)
{
    // Order matters: the quick mission text is added to the demo data before the tap at
    // IntroKeyTime, which suits that one-line description.
    ProgramRun run = FightIntroRun(keys);
    run.data.Add(fixturegen::kDemoMission, fixturegen::TextBytes(fixturegen::QuickMissionText()));
    EndIntroByItself(run);
    return run;
}

RunResult RunCheckingScenario(ProgramRun run, std::uint64_t frame, const std::function<void(Scenario&)>& check,
                              bool& checked)
{
    checked = false;
    // The hook captures this call's parameters by reference, so it is only meaningful while Run
    // below is executing. The check fires once, when the count of finished frames equals frame,
    // and it then sets checked.
    run.onFrame = [&](std::uint64_t done) {
        if (done == frame) {
            check(FightApplication::Current()->GetScenario());
            checked = true;
        }
    };
    return Run(run);
}

ProgramRun FightRun(const fixturegen::FightInOptions& options, const std::string& keys)
{
    ProgramRun run = FightRun(keys);
    run.data.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(options)));
    return run;
}

bool CheckScenarioAtFrame(const fixturegen::FightInOptions& options, std::uint64_t frame,
                          const std::function<void(Scenario&)>& check, const std::function<void()>& beforeStart,
                          std::string* console)
{
    ProgramRun run = FightRun(options);
    // One second of machine time: a frame that is not reached within it leaves checked false,
    // whatever the run's own result was.
    run.timeLimit = 1.0;
    run.beforeStart = beforeStart;
    bool checked = false;
    const RunResult result = RunCheckingScenario(run, frame, check, checked);
    if (console != nullptr)
        *console = result.console;
    return checked;
}

std::uint64_t HashBelowView(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    // The index of the first pixel below the view. For example, a 640-wide picture with a 100-row
    // view skips 64000 pixels.
    const std::size_t first = static_cast<std::size_t>(fixturegen::cockpit::ViewHeight) * width;
    if (pixels.size() < first)
        return 0;
    // The copied rows are hashed as a picture ViewHeight rows shorter than the original.
    const std::vector<std::uint32_t> below(pixels.begin() + static_cast<std::ptrdiff_t>(first), pixels.end());
    return HashPicture(below, width, height - fixturegen::cockpit::ViewHeight);
}

std::string FightTraceLine()
{
    FightApplication* app = FightApplication::Current();
    // No running application gives an empty line, so frames before the mission starts add nothing
    // to the trace.
    if (app == nullptr)
        return {};
    const Scenario& s = app->GetScenario();
    // The leading fields dereference the cockpit and its master monitor directly. The optional
    // parts below are each checked and left out when absent.
    const Cockpit& cockpit = *s.GetCockpit();
    const CPIT_MasterMonitor& master = *cockpit.MasterMonitor();
    // One buffer is reused for every part; snprintf cuts off anything past 511 characters, so each
    // part is appended to text before the buffer is rewritten.
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame=%" PRIu64 " ticks=%d time=%.4f dt=%.4f state=%d fade=%d light=%.0f goals=%d/%d/%d end=%d "
                  "page=%d step=%d",
                  platform::Machine::Instance().FramesDone(), static_cast<int>(GameClock::Instance().Ticks()),
                  static_cast<double>(s.Time()), static_cast<double>(s.TimeStep()), static_cast<int>(app->GetRunState()),
                  static_cast<int>(cockpit.FadeActive()), static_cast<double>(RenderContext().lightScale),
                  static_cast<int>(s.Primary()), static_cast<int>(s.User()), static_cast<int>(s.Secondary()),
                  static_cast<int>(master.EndChoiceValue()), static_cast<int>(master.Page()),
                  static_cast<int>(master.Step()));
    std::string text = line;
    if (const CPIT_Radio* radio = cockpit.Radio()) {
        std::snprintf(line, sizeof line, " radio=%d panel=%d", static_cast<int>(radio->TotalLogged()),
                      radio->MessageEndTime() != 0.0f ? 1 : 0);
        text += line;
    }
    if (const ObjectGrid* grid = s.Grid()) {
        std::snprintf(line, sizeof line, " gridx=%d gridy=%d", static_cast<int>(grid->ViewerCell().refx),
                      static_cast<int>(grid->ViewerCell().refy));
        text += line;
    }
    // The live objects of the effect pools: explosions, shots, bubbles, debris.
    if (s.GetExplosionServer() != nullptr && s.GetShootServer() != nullptr && s.GetBubbleServer() != nullptr &&
        s.GetDebrisServer() != nullptr) {
        std::snprintf(line, sizeof line, " effects=%d/%d/%d/%d",
                      static_cast<int>(s.GetExplosionServer()->Pool().LiveCount()),
                      static_cast<int>(s.GetShootServer()->Pool().LiveCount()),
                      static_cast<int>(s.GetBubbleServer()->Pool().LiveCount()),
                      static_cast<int>(s.GetDebrisServer()->Pool().LiveCount()));
        text += line;
    }
    // The player's ship: its place, attitude, speed, state and the weakest
    // hull zone's strength.
    if (const SOB_Player* ship = s.Ship()) {
        const ModelNode& node = ship->Node();
        // Starts from zone 0 and keeps the minimum strength. For example, zones of 7500, 3000 and
        // 5000 give hull=3000.
        std::int32_t hull = ship->Zone(0).strength;
        for (std::int32_t i = 1; i < ship->HullZoneCount(); ++i)
            hull = std::min(hull, ship->Zone(i).strength);
        std::snprintf(line, sizeof line,
                      " shipx=%.1f shipy=%.1f shipz=%.1f heading=%.4f pitch=%.4f roll=%.4f speed=%.2f shipstate=%d "
                      "hull=%d",
                      static_cast<double>(node.position.x), static_cast<double>(node.position.y),
                      static_cast<double>(node.position.z), static_cast<double>(node.heading.value),
                      static_cast<double>(node.pitch.value), static_cast<double>(node.roll.value),
                      static_cast<double>(ship->forwardSpeed), static_cast<int>(ship->ShipState().code),
                      static_cast<int>(hull));
        text += line;
    }
    // The behaviour state of each squadron's first member that has one (the
    // object kinds; not the player's ship): obj<section>=<state code>.
    for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
        const Squadron* squadron = s.SquadronAt(i);
        // Squadrons that are null or have no first member are skipped. So are those whose first
        // member is the player or has no behaviour state; only the first member is ever looked at.
        const ScenarioObject* member = squadron != nullptr ? squadron->Member(0) : nullptr;
        if (member == nullptr || member == s.Player() || member->BehaviourState() == nullptr)
            continue;
        std::snprintf(line, sizeof line, " obj%d=%d", static_cast<int>(squadron->section),
                      static_cast<int>(member->BehaviourState()->code));
        text += line;
    }
    // The cockpit's camera mode and the head-up display's blinking states.
    std::snprintf(line, sizeof line, " camera=%d", static_cast<int>(cockpit.CameraMode()));
    text += line;
    if (const CPIT_MasterHUD* hud = cockpit.HUD()) {
        std::snprintf(line, sizeof line, " alert=%d threat=%d pause=%d", static_cast<int>(hud->AlertState()),
                      static_cast<int>(hud->ThreatState()), static_cast<int>(hud->PauseState()));
        text += line;
        // The speed the display prints in km/h: the ship's whole speed, a
        // drift across its heading too, signed by the speed along it.
        std::snprintf(line, sizeof line, " hudspeed=%d", static_cast<int>(TruncateToInt(hud->speed * 3.6f)));
        text += line;
    }
    // The monitors' pages: the slave monitors' (-1 when there is no
    // second), each scope's display and range step.
    {
        const CPIT_SlaveMonitor* second = cockpit.SlaveMonitor(1);
        const CPIT_RoundMonitor* scope0 = cockpit.RoundMonitor(0);
        const CPIT_RoundMonitor* scope1 = cockpit.RoundMonitor(1);
        // The whole block needs slave monitor 0 and both round monitors. Only the second slave
        // monitor may be missing, and it then reads -1.
        if (cockpit.SlaveMonitor(0) != nullptr && scope0 != nullptr && scope1 != nullptr) {
            std::snprintf(line, sizeof line, " slave0=%d slave1=%d scope0=%d step0=%d scope1=%d step1=%d",
                          static_cast<int>(cockpit.SlaveMonitor(0)->Page()),
                          second != nullptr ? static_cast<int>(second->Page()) : -1,
                          static_cast<int>(scope0->Display()), static_cast<int>(scope0->RangeStep()),
                          static_cast<int>(scope1->Display()), static_cast<int>(scope1->RangeStep()));
            text += line;
        }
    }
    return text;
}

double TraceField(const std::string& line, const std::string& name)
{
    const std::string key = name + "=";
    std::size_t at = 0;
    while ((at = line.find(key, at)) != std::string::npos) {
        // A match counts only at the start of the line or after a space. So "speed" finds "
        // speed=9.95", not the tail of "hudspeed=". strtod stops at the first non-numeric
        // character, so "goals" yields 3 from "goals=3/3/3".
        if (at == 0 || line[at - 1] == ' ')
            return std::strtod(line.c_str() + at + key.size(), nullptr);
        at += key.size();
    }
    // The sentinel for a field that is not on the line.
    return -1e9;
}

std::vector<int> TraceSequence(const std::vector<std::string>& trace, const std::string& field)
{
    std::vector<int> values;
    for (const std::string& line : trace) {
        // Converting to int truncates, and a missing field becomes -1000000000. Only consecutive
        // repeats are dropped, so 0,0,1,1,0 becomes 0,1,0.
        const int value = static_cast<int>(TraceField(line, field));
        if (values.empty() || values.back() != value)
            values.push_back(value);
    }
    return values;
}

std::string StopsBeforeTheMission(ProgramRun run, const std::string& message)
{
    // The result file's path, with backslashes as the data set names it.
    constexpr const char* fightOut = "dat\\save\\fightout.des";
    const std::string old = "[Destination]\r\nDestination = old\r\n";
    run.timeLimit = 10.0;
    // The run starts with an old result already present, and its bytes must come back unchanged
    // for the last check to pass.
    run.data.Add(fightOut, fixturegen::TextBytes(old));
    const RunResult result = Run(run);
    std::string failure;
    // Each failed condition appends its own reason, so an empty string means the exit, the console
    // message and the kept file all matched.
    if (!result.exited || result.exitCode != 0)
        failure += "did not end by itself with code 0 (" + std::to_string(result.exitCode) + "); ";
    if (result.console.find(message) == std::string::npos)
        failure += "no message \"" + message + "\" on the console: " + result.console + "; ";
    const std::vector<std::uint8_t> out = result.ReadFile(fightOut);
    if (std::string(out.begin(), out.end()) != old)
        failure += "the old result was not kept; ";
    return failure;
}

} // namespace runner
