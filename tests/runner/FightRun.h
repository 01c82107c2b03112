// fight on the headless runner: its entry, its start word, the demo data
// set and the trace line of every frame.
//
// The trace line of a frame (later parts of the mission add their fields):
//   frame=12 ticks=236 time=1.1800 dt=0.0300 state=1 fade=1 light=1048576
//   goals=3/3/3 end=-1 page=0 step=0 radio=0 panel=0 gridx=0 gridy=0
//   effects=0/0/0/0 shipx=64000.0 shipy=81920.0 shipz=1080.0 heading=0.0000
//   pitch=0.0000 roll=0.0000 speed=9.95 shipstate=0 hull=7500 camera=0
//   alert=0 threat=0 pause=0 hudspeed=0 obj2049=1028
// ticks: the game clock; time and dt: the scenario time after the frame and
// its time step; state: the run state; fade and light: the cockpit's fade
// flag and the scene brightness; goals: primary/user/secondary; end: the
// master monitor's end choice; page and step: the master monitor's;
// radio: the texts the radio log took so far; panel: 1 while the radio
// panel shows a text; gridx and gridy: the world grid's viewer cell;
// effects: the live objects of the explosion, shot, bubble and debris pools;
// shipx, shipy, shipz, heading, pitch, roll: the player's ship's place and
// attitude; speed: its signed forward speed; shipstate: its state code;
// hull: the strength of its weakest hull zone; camera: the cockpit's camera
// mode; alert, threat, pause: the head-up display's block states (0 off, 1
// shown, 2 hidden phase); hudspeed: the speed the head-up display prints,
// km/h (the ship's whole speed, signed by its speed along the heading);
// obj<n>: the behaviour state code of the first member of squadron
// Movable<n>, for each object kind that has one.
#pragma once

#include "tests/runner/ProgramRunner.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Scenario;

namespace fixturegen {
struct FightInOptions;
}

namespace runner {

// fight with "lizl" on the demo set (tools/fixturegen/FightFixtures.h) and
// the keys; the other settings as ProgramRun's defaults. The demo mission's
// description is replaced by a quick one (one line, typed in 0.3 s), and a
// tap of left Shift at IntroKeyTime ends the intro screen: Shift reaches the
// mission as a modifier code, which it ignores, so that scripted keys from
// 0.6 s on act in the mission as they would without an intro (also when a
// test writes a hand-over of its own that names the demo mission).
ProgramRun FightRun(const std::string& keys = {});
inline constexpr double IntroKeyTime = 0.5;
// The same with the hand-over file of the options.
ProgramRun FightRun(const fixturegen::FightInOptions& options, const std::string& keys = {});
// fight on the demo set as it is (the demo mission's intro), with no key
// but the script's: its first key after the intro is typed ends the intro.
ProgramRun FightIntroRun(const std::string& keys = {});
// Adds FightRun's tap of left Shift to a run at the time (IntroKeyTime
// suits the quick description): a tap after the intro's text was typed ends
// the intro screen, and the mission gets no key of it.
void EndIntroByItself(ProgramRun& run, double time = IntroKeyTime);
// The time of that tap for the demo mission's own description, whose text
// is typed by 1.9 s of machine time (virtual, so the same on every host).
inline constexpr double DemoIntroKeyTime = 2.5;
// Runs the mission and calls the check with its scenario at the end of the
// given frame; checked tells whether that frame came.
RunResult RunCheckingScenario(ProgramRun run, std::uint64_t frame, const std::function<void(Scenario&)>& check,
                              bool& checked);
// The demo mission with the hand-over file of the options, for a second of
// machine time: the check with its scenario at the end of the frame; the
// machine's settings before the start. true when that frame came (the
// console then tells why not).
bool CheckScenarioAtFrame(const fixturegen::FightInOptions& options, std::uint64_t frame,
                          const std::function<void(Scenario&)>& check,
                          const std::function<void()>& beforeStart = nullptr, std::string* console = nullptr);
// The hash of a screen picture's rows below the demo cockpit's view (the
// view moves with the ship, the cockpit below it stands still); 0 for a
// picture shorter than the view.
std::uint64_t HashBelowView(const std::vector<std::uint32_t>& pixels, int width, int height);
// The trace line of the running mission; empty when no mission runs.
std::string FightTraceLine();

// Fields of a trace line by name ("state", "page"...); -1e9 when missing.
double TraceField(const std::string& line, const std::string& name);
// The distinct values of a trace field in order (a value repeated in a row
// once), as whole numbers: the state codes an object ran through.
std::vector<int> TraceSequence(const std::vector<std::string>& trace, const std::string& field);

// What a mission stopped before it starts leaves: the run (ten seconds at
// most) with an old result file dat\save\fightout.des in its data ends by
// itself with exit code 0 and the message on the console, and the old
// result stays as it was. Empty when so, else what differed.
std::string StopsBeforeTheMission(ProgramRun run, const std::string& message);

} // namespace runner
