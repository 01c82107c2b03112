// runprogram: runs a program of the game in-process on the runner of the
// tests, headless (or in a window, --sdl), with its demo data set written
// into a directory.
//
//   runprogram fight [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]
//                    [--frame-time MICROSECONDS] [--trace] [--expect CODE]
//                    [--screen FILE.tga] [--marks MARKS] [--sound-log] [--sdl]
//                    [--scenario NAME]
//   runprogram desktop [--word WORD] [--clicks CLICKS] and the options above
//   runprogram setup [--install] [--graphics FILE.tga]
//                    [-- ARGUMENTS...] and the options of fight
//   runprogram game [--dir DIR] [--keep-data] [--start fight] [--expect CODE]
//                   [--trace] [--sound-log] and for each start in turn
//                   [--clicks CLICKS] [--keys SCRIPT] [--marks MARKS]
//                   [--seconds N] [--pilot TARGET STATION], the starts separated
//                   by --next; [--pilot-still] [--pilot-log]; or --road: the
//                   demo road's input
//                   (tests/runner/GameRun.h)
//
// --keys: a key script ("2:esc 2.5:2 3:1", platform/input/KeyScript.h);
// fight shows its intro first, and the script's first key after the intro
// was typed (about 2 s) ends it and acts in the mission's first frame;
// without --keys a tap of left Shift, which the mission ignores, ends the
// intro; --seconds: the machine time after which the run is stopped
// (default 300): at the end of the program's frame, or, in a program that
// waits between its screens (desktop, setup, fight's intro), in its wait;
// --trace: every frame's trace line on standard output; --expect: fail
// (exit 1) unless the program ends with that code; --screen: the last
// screen as a TGA picture; --sdl: on the SDL2 backend, in a window and in
// real time: --seconds then counts the host's seconds from the program's
// start, in its frames and its waits alike, the keys are handed to the
// window at their times (with the text each one types, as headless), the
// trace shows the frames the host's pace gives; without a display for the
// window the tool ends at once with 110, saying so in one line, as the
// programs do; --scenario: the hand-over's Dramaturgy names the
// scenario vfx\scenario\NAME.des of the demo set (an object kind's
// scenario, tools/fixturegen/KindFixtures.h, or another of the set). The
// directory (default "<program>-run") keeps the data and what the program
// wrote. --marks "name:t ..." screens taken at those times, written as
// name.tga into the directory (a name is a file's there: one with a "/" is
// a usage error); --sound-log the sound kit's log on standard output.
//
// Exit codes: 0 when the program ended by itself (with any code) or ran for
// the --seconds asked for; 1 when it had to be stopped otherwise (the
// default 300 s ran out, it could not start), and with --expect when it
// did not end by itself with that code, or when the --screen or --graphics
// picture or a mark's screen could not be written (none was shown, the
// write failed), each failure told in a line on the error output; 2 for a
// usage error, told in one line before anything is made: an unknown program
// or option, an option without its value, a value that is no number of its
// kind (--seconds and the marks' times from 0 to 1e9 seconds, --seconds
// above 0, --expect an exit code 0-255, --frame-time a whole number of
// microseconds above 0), a mark's name that is no file name in the
// directory (a "/" in it, more than 251 bytes), a --keys or --clicks
// script that does not parse, an unknown --card, a --dir that is a file or
// cannot be made (none of the folders above it is left made), a --screen
// or --graphics picture whose folder is not there (other than the run's
// directory) or that names a folder; 110 with --sdl without a display.
// game: the launcher's exit code, with --expect 0 or 1 as above (1 also
// for a mark's screen that could not be written), 2 for a usage error (and
// with --keep-data a directory without the game's texts). --help prints
// the usage and ends with 0.
//
// desktop: --word the start word (default cold); --clicks left clicks
// "t:x,y ..." (seconds, screen pixels), headless only (the machine's mouse
// script).
//
// game: the launcher's run (launcher/Launcher.h) in-process, "desktop cold"
// first (--start fight: "fight lizl"), every start of desktop and fight on
// the runner in one directory, which holds the game's data set
// (tools/fixturegen/GameData.h; written there unless --keep-data, for a
// directory that datagen game wrote). The options before the first --next
// are the first start's input, the next group the second start's, and so
// on; a start without a group gets no input; --seconds stops that start
// after so many seconds (default 300); --pilot flies that start of fight
// with the closed-loop pilot (tests/runner/FightPilot.h), which reads only
// the presented picture (the head-up display's markers, found by colour and
// shape) and the texts the cockpit printed (the name and distance at the
// lock marker, the target monitor's name and distance of the lock, the
// speed, the mission clock, the radio line offering Alt+A, the destination
// list), acts 0.25 s after it sees and changes at most 5 keys in a little
// more than a second; it ends the intro with taps of left Shift, shoots
// what is named TARGET and chooses STATION once Alt+A is offered;
// --pilot-still: it stops in front of its target instead and presses
// nothing more; --pilot-log: every key it changes and what it saw, on
// standard error, and once the start has ended the keys it pressed as a key
// script (a --keys that flies the start again without the pilot) and the
// most presses the program received in one second. The launcher's lines,
// then its exit code, which --expect checks.
//
// setup: the directory holds the drives, c\ (C:) and d\ (D:, the CD with
// the install script, from which D:\SETUP.EXE runs); --graphics: the last
// graphics picture before the program returned to text mode (setup ends in
// text mode); arguments after "--" go to the program (its hand-over file);
// --install: the small install of the tests (tools/fixturegen/SetupFixtures.h)
// in place of the demo script.
#include "platform/input/KeyScript.h"
#include "platform/machine/BackendSelect.h"
#include "platform/video/CardProfiles.h"
#include "tests/runner/DesktopRun.h"
#include "tests/runner/FightPilot.h"
#include "tests/runner/FightRun.h"
#include "tests/runner/GameRun.h"
#include "tests/runner/SetupRun.h"
#include "tools/arguments/ToolArguments.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/SetupFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The whole usage, which runprogram alone prints (on standard error, with
// exit code 2), and --help (on standard output, with 0).
int Usage(std::FILE* out = stderr, int code = 2)
{
    std::fprintf(out, "usage: runprogram fight [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]\n"
                         "                  [--frame-time US] [--trace] [--expect CODE] [--screen FILE.tga]\n"
                         "                  [--marks \"name:t ...\"] [--sound-log] [--sdl] [--scenario NAME]\n"
                         "       runprogram desktop [--word WORD] [--clicks \"t:x,y ...\"] and the options above\n"
                         "                  (--clicks headless only)\n"
                         "       runprogram setup [--install] [--graphics FILE.tga] [-- ARGUMENTS...]\n"
                         "                  and the options of fight\n"
                         "       runprogram game [--dir DIR] [--keep-data] [--start fight] [--expect CODE]\n"
                         "                  [--trace] [--sound-log] then for each start [--clicks ...]\n"
                         "                  [--keys ...] [--marks ...] [--seconds N] [--pilot TARGET STATION],\n"
                         "                  starts separated by --next; [--pilot-still] [--pilot-log]\n"
                         "                  (the pilot plays from the screen's picture and printed texts;\n"
                         "                  --pilot-log also writes its keys as a key script)\n"
                         "                  or --road, the demo road's input\n"
                         "--seconds: the run is stopped after N seconds of machine time (default 300), in\n"
                         "  the program's frames and waits alike; virtual time headless, the host's seconds\n"
                         "  from the start with --sdl (a window, in real time; without a display: exit 110)\n"
                         "exit code (fight, desktop, setup): 0 when the program ended by itself or ran for\n"
                         "  the --seconds asked for, 1 when it had to be stopped otherwise or did not end\n"
                         "  with the --expect CODE; game: the launcher's code (with --expect: 0 or 1);\n"
                         "  2 for a usage error, told in one line before anything is made\n");
    return code;
}

// A usage error: one line on standard error and exit code 2, before
// anything was made.
int UsageError(const std::string& what)
{
    std::fprintf(stderr, "runprogram: %s\n", what.c_str());
    return 2;
}

using toolargs::ParseSeconds;

// --expect: an exit code, 0 to 255.
bool ParseExitCode(const std::string& word, int& code)
{
    return toolargs::ParseWhole(word, 0, 255, code);
}

// --keys: a key script that parses; an empty error when it does.
std::string CheckKeys(const std::string& script)
{
    std::vector<platform::KeyEvent> events;
    std::string error;
    if (platform::ParseKeyScript(script, events, error))
        return {};
    return "--keys \"" + script + "\": " + error;
}

// --screen, --graphics: a picture written once the run has ended, into a
// folder that is there already or is the run's directory, which is made
// for the run. An empty error when it can be written there; the name is
// made absolute, as the run changes the current directory.
std::string CheckPicture(const std::string& option, std::string& path, const std::string& directory)
{
    namespace fs = std::filesystem;
    // Absolute and without a last separator, so that the folders compare.
    const auto normal = [](const fs::path& name) {
        fs::path at = fs::absolute(name).lexically_normal();
        return at.has_filename() ? at : at.parent_path();
    };
    const fs::path file = normal(path);
    std::string why;
    if (!(fs::path(path).has_filename() && file.parent_path() == normal(directory)) &&
        !toolargs::CheckFileToWrite(path, why))
        return option + " " + path + ": " + why;
    path = file.string();
    return {};
}

// The longest name of a mark: name.tga is a file name of at most 255 bytes.
constexpr std::size_t MostMarkName = 255 - 4;

// --marks "name:t ...": each a name and the seconds from the start (0 too)
// at which its screen is taken; an empty error when they parse. The name
// is that of a file in the run's directory (name.tga): no "/" (which would
// reach into another folder, or make one), and at most MostMarkName bytes.
std::string ParseMarks(const std::string& text, std::vector<std::pair<std::string, double>>& marks)
{
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const std::size_t colon = item.rfind(':');
        double seconds = 0.0;
        if (colon == std::string::npos || colon == 0 || !ParseSeconds(item.substr(colon + 1), true, seconds))
            return "--marks \"" + text + "\": \"" + item + "\" is not name:seconds (seconds from 0 to 1e9)";
        const std::string name = item.substr(0, colon);
        if (name.find('/') != std::string::npos || name.size() > MostMarkName)
            return "--marks \"" + text + "\": \"" + name + "\" is no file name in the directory (name.tga: no \"/\", " +
                   "at most " + std::to_string(MostMarkName) + " bytes)";
        marks.push_back({name, seconds});
    }
    return {};
}

// The options' words in turn; an option's value is the word after it.
class Words {
public:
    Words(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool Done() const { return at_ >= argc_; }
    std::string Next() { return argv_[at_++]; }
    // The value of the option just read, or an error when the words ended.
    bool Value(const std::string& option, std::string& value, std::string& error)
    {
        if (at_ >= argc_) {
            error = option + " needs a value";
            return false;
        }
        value = argv_[at_++];
        return true;
    }
    // The words left, all taken.
    std::vector<std::string> Rest()
    {
        std::vector<std::string> rest(argv_ + at_, argv_ + argc_);
        at_ = argc_;
        return rest;
    }

private:
    int argc_;
    char** argv_;
    int at_ = 2; // after the program's name
};

// A failure of the run told on the error output (after what the output
// holds so far).
void TellFailure(const std::string& what)
{
    std::fflush(stdout);
    std::fprintf(stderr, "runprogram: %s\n", what.c_str());
}

// What a run left on standard output: the trace, the sound log, the screens
// at the marks and the console. A screen that could not be written is a
// failure of the run: told (false).
bool PrintRun(const runner::RunResult& run, const std::string& directory)
{
    for (const std::string& line : run.trace)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : run.soundLog)
        std::printf("sound: %s\n", line.c_str());
    bool written = true;
    for (const runner::ScreenPicture& mark : run.marks) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f s", static_cast<double>(mark.time) / 1e6);
        const std::string file = directory + "/" + mark.name + ".tga";
        if (mark.written) {
            std::printf("runprogram: screen %s at %s written to %s\n", mark.name.c_str(), time, file.c_str());
        } else {
            TellFailure("cannot write the screen " + mark.name + " at " + time + " to " + file);
            written = false;
        }
    }
    std::fwrite(run.console.data(), 1, run.console.size(), stdout);
    return written;
}

int RunGame(int argc, char** argv)
{
    runner::GameRunOptions options;
    options.directory = "game-run";
    options.starts.emplace_back();
    bool keepData = false;
    int expect = -1;
    std::map<std::size_t, std::pair<std::string, std::string>> pilots;
    bool pilotLog = false;
    bool pilotStill = false;
    for (Words words(argc, argv); !words.Done();) {
        const std::string a = words.Next();
        runner::GameStart& start = options.starts.back();
        std::string value;
        std::string error;
        if (a == "--dir" || a == "--start" || a == "--expect" || a == "--clicks" || a == "--keys" || a == "--marks" ||
            a == "--seconds") {
            if (!words.Value(a, value, error))
                return UsageError(error);
        }
        if (a == "--dir")
            options.directory = value;
        else if (a == "--keep-data")
            keepData = true;
        else if (a == "--start") {
            if (value != "fight")
                return UsageError("--start " + value + ": only fight starts first in desktop's place");
            options.first = {launcher::Program::Fight, "lizl"};
        } else if (a == "--expect") {
            if (!ParseExitCode(value, expect))
                return UsageError("--expect " + value + ": not an exit code (0 to 255)");
        } else if (a == "--trace")
            options.trace = true;
        else if (a == "--sound-log")
            options.soundLog = true;
        else if (a == "--clicks") {
            start.clicks = value;
            if (!runner::ParseClicks(start.clicks, nullptr, error))
                return UsageError(error);
        } else if (a == "--keys") {
            error = CheckKeys(value);
            if (!error.empty())
                return UsageError(error);
            start.keys = value;
        } else if (a == "--marks") {
            error = ParseMarks(value, start.marks);
            if (!error.empty())
                return UsageError(error);
        } else if (a == "--seconds") {
            if (!ParseSeconds(value, false, start.timeLimit))
                return UsageError("--seconds " + value + ": not a number of seconds above 0 (at most 1e9)");
        } else if (a == "--pilot") {
            std::string target;
            std::string station;
            if (!words.Value(a, target, error) || !words.Value(a, station, error))
                return UsageError("--pilot needs a target and a station");
            pilots[options.starts.size() - 1] = {target, station};
        } else if (a == "--pilot-log")
            pilotLog = true;
        else if (a == "--pilot-still")
            pilotStill = true;
        else if (a == "--next")
            options.starts.emplace_back();
        else if (a == "--road")
            options.starts = runner::DemoRoad();
        else if (toolargs::IsHelp(a))
            return Usage(stdout, 0);
        else
            return UsageError("game: unknown option " + a + " (runprogram alone shows the usage)");
    }
    // The game's directory: with --keep-data one that holds a game already
    // (both programs' texts, the first files each one reads), made and
    // written otherwise; neither is made when it cannot be.
    std::string why;
    if (keepData) {
        std::vector<std::string> missing;
        for (const char* file : {"txt\\vorntext.des", "txt\\fightext.des"}) {
            if (runner::HostFile(options.directory, file).empty())
                missing.push_back(file);
        }
        if (!missing.empty())
            return UsageError("--keep-data: no game in " + options.directory + " (no " + missing.front() +
                              "; datagen game DIR writes one)");
    } else if (!toolargs::MakeFolder(options.directory, why)) {
        return UsageError("--dir " + options.directory + ": " + why);
    } else if (!fixturegen::GameDataSet().WriteTo(options.directory)) {
        std::fprintf(stderr, "runprogram: cannot write below %s\n", options.directory.c_str());
        return 1;
    }
    options.directory = std::filesystem::absolute(options.directory).string();
    options.dumpDirectory = options.directory;
    std::vector<std::unique_ptr<runner::FightPilot>> boarded;
    options.adjust = [&](runner::ProgramRun& run, launcher::Program program, int start) {
        const auto pilot = pilots.find(static_cast<std::size_t>(start));
        if (program != launcher::Program::Fight || pilot == pilots.end())
            return;
        boarded.push_back(std::make_unique<runner::FightPilot>(
            pilot->second.first, pilot->second.second,
            pilotStill ? runner::FightPilot::Mode::HoldStill : runner::FightPilot::Mode::Fly));
        boarded.back()->verbose = pilotLog;
        boarded.back()->Board(run);
    };
    const runner::GameRunResult result = runner::RunGame(options);
    bool written = true;
    for (const auto& [start, run] : result.runs)
        written &= PrintRun(run, options.directory);
    if (pilotLog) {
        for (const auto& pilot : boarded) {
            const runner::PilotLog& log = pilot->Log();
            std::fprintf(stderr, "pilot: keys %s\n", pilot->KeyLog().c_str());
            std::fprintf(stderr, "pilot: %d presses received, at most %d in one second; %d steps amiss\n",
                         log.pressesReceived, log.mostPressesInASecond, log.amissSteps);
            for (const std::string& line : log.amiss)
                std::fprintf(stderr, "pilot: amiss %s\n", line.c_str());
        }
    }
    std::fputs(result.output.c_str(), stdout);
    std::printf("runprogram: the launcher ended with exit code %d\n", result.code);
    if (expect >= 0 && result.code != expect) {
        TellFailure("expected exit code " + std::to_string(expect));
        return 1;
    }
    if (!written)
        return 1;
    return expect >= 0 ? 0 : result.code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string program = argv[1];
    if (toolargs::IsHelp(program))
        return Usage(stdout, 0);
    if (program == "game")
        return RunGame(argc, argv);
    if (program != "fight" && program != "desktop" && program != "setup")
        return UsageError("unknown program " + program +
                          " (fight, desktop, setup or game; runprogram alone shows the usage)");
    const bool desktop = program == "desktop";
    const bool setup = program == "setup";
    // Every argument is checked before anything is made (the run with its
    // data set too, which takes desktop some seconds).
    std::string directory = program + "-run";
    std::string card = "vbe2";
    std::string keys;
    bool keysGiven = false;
    double timeLimit = 0.0;
    bool seconds = false;
    std::uint64_t frameTime = 0;
    bool trace = false;
    bool sdl = false;
    int expect = -1;
    bool expecting = false;
    std::string screen;
    std::string scenario;
    std::string word;
    std::string clicks;
    std::vector<std::pair<std::string, double>> marks;
    bool soundLog = false;
    bool install = false;
    std::string graphics;
    std::vector<std::string> handedOn;
    for (Words words(argc, argv); !words.Done();) {
        const std::string a = words.Next();
        std::string value;
        std::string error;
        if (a == "--dir" || a == "--card" || a == "--keys" || a == "--seconds" || a == "--frame-time" ||
            a == "--expect" || a == "--screen" || a == "--marks" || (!desktop && !setup && a == "--scenario") ||
            (desktop && (a == "--word" || a == "--clicks")) || (setup && a == "--graphics")) {
            if (!words.Value(a, value, error))
                return UsageError(error);
        }
        if (a == "--dir")
            directory = value;
        else if (a == "--card") {
            platform::CardProfile profile;
            if (!platform::cards::ByName(value, profile)) {
                std::string names;
                for (const std::string& name : platform::cards::Names())
                    names += (names.empty() ? "" : ", ") + name;
                return UsageError("--card " + value + ": no such display card (" + names + ")");
            }
            card = value;
        } else if (a == "--keys") {
            error = CheckKeys(value);
            if (!error.empty())
                return UsageError(error);
            keys = value;
            keysGiven = true;
        } else if (a == "--seconds") {
            if (!ParseSeconds(value, false, timeLimit))
                return UsageError("--seconds " + value + ": not a number of seconds above 0 (at most 1e9)");
            seconds = true;
        } else if (a == "--frame-time") {
            if (!toolargs::ParseWhole(value, 1, 1000000000, frameTime))
                return UsageError("--frame-time " + value +
                                  ": not a whole number of microseconds above 0 (at most 1e9)");
        } else if (a == "--trace")
            trace = true;
        else if (a == "--sdl")
            sdl = true;
        else if (a == "--expect") {
            if (!ParseExitCode(value, expect))
                return UsageError("--expect " + value + ": not an exit code (0 to 255)");
            expecting = true;
        } else if (a == "--screen")
            screen = value;
        else if (!desktop && !setup && a == "--scenario")
            scenario = value;
        else if (desktop && a == "--word")
            word = value;
        else if (desktop && a == "--clicks")
            clicks = value;
        else if (a == "--marks") {
            error = ParseMarks(value, marks);
            if (!error.empty())
                return UsageError(error);
        } else if (a == "--sound-log")
            soundLog = true;
        else if (setup && a == "--install")
            install = true;
        else if (setup && a == "--graphics")
            graphics = value;
        else if (setup && a == "--")
            handedOn = words.Rest();
        else if (toolargs::IsHelp(a))
            return Usage(stdout, 0);
        else
            return UsageError(program + ": unknown option " + a + " (runprogram alone shows the usage)");
    }
    if (sdl && !clicks.empty())
        return UsageError("--clicks is for the headless backend's mouse script, not --sdl");
    for (const auto& [option, picture] : {std::pair<const char*, std::string*>{"--screen", &screen},
                                          std::pair<const char*, std::string*>{"--graphics", &graphics}}) {
        if (picture->empty())
            continue;
        const std::string error = CheckPicture(option, *picture, directory);
        if (!error.empty())
            return UsageError(error);
    }
    if (desktop) {
        std::string error;
        if (!runner::ParseClicks(clicks, nullptr, error))
            return UsageError(error);
    }
    // Asked for a window where there is none to show it: one line and the
    // programs' own code, at once, before the demo set is made.
    if (sdl)
        platform::EndWithoutDisplay();
    std::string why;
    if (!toolargs::MakeFolder(directory, why))
        return UsageError("--dir " + directory + ": " + why);

    runner::ProgramRun run = desktop ? runner::DesktopRun() : setup ? runner::SetupRun() : runner::FightIntroRun();
    run.directory = directory;
    run.card = card;
    if (keysGiven)
        run.keys = keys;
    if (seconds)
        run.timeLimit = timeLimit;
    if (frameTime > 0)
        run.frameTime = frameTime;
    run.sdl = sdl;
    run.marks = marks;
    run.soundLog = soundLog;
    if (!scenario.empty()) {
        fixturegen::FightInOptions options;
        options.dramaturgy = scenario;
        run.data.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(options)));
    }
    if (!word.empty())
        run.arguments = {"desktop", word};
    if (install)
        run.data = fixturegen::SetupInstallDataSet();
    run.arguments.insert(run.arguments.end(), handedOn.begin(), handedOn.end());
    if (desktop) {
        run.mouse = [clicks](platform::MouseScript& mouse) { std::string ignored;
            runner::ParseClicks(clicks, &mouse, ignored);
        };
        run.dumpDirectory = std::filesystem::absolute(run.directory).string();
        run.endDump.clear();
    }
    if (!desktop && !run.marks.empty()) {
        run.dumpDirectory = std::filesystem::absolute(run.directory).string();
        run.endDump.clear();
    }
    if (!desktop && !setup && !keysGiven)
        runner::EndIntroByItself(run, runner::DemoIntroKeyTime);
    if (!trace)
        run.traceLine = nullptr;

    const runner::RunResult result = runner::Run(run);
    const bool marksWritten = PrintRun(result, run.directory);
    // Frames, time and the last screen are told only where the program
    // counted frames, let time pass or left a picture.
    std::string counts;
    if (result.frames > 0)
        counts += " after " + std::to_string(result.frames) + " frames";
    if (result.endTime > 0) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f s", static_cast<double>(result.endTime) / 1e6);
        counts += (result.frames > 0 ? ", " : " after ") + std::string(time);
    }
    if (result.stopped)
        std::printf("runprogram: %s stopped%s: %s\n", program.c_str(), counts.c_str(), result.failure.c_str());
    else
        std::printf("runprogram: %s ended with exit code %d%s%s\n", program.c_str(), result.exitCode,
                    result.exited ? " (program exit)" : "", counts.c_str());
    if (result.screenWidth > 0 && result.screenHeight > 0)
        std::printf("runprogram: last screen %dx%d hash %016" PRIx64 "\n", result.screenWidth,
                    result.screenHeight, result.screenHash);
    // A picture asked for that could not be written is a failure of the
    // run, told in a line of its own.
    bool written = marksWritten;
    const auto writePicture = [&written](const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const std::string& what) {
        if (path.empty())
            return;
        if (pixels.empty() || width <= 0 || height <= 0) {
            TellFailure("no " + what + " to write to " + path);
            written = false;
        } else if (!runner::WriteTga(path, pixels, width, height)) {
            TellFailure("cannot write the " + what + " to " + path);
            written = false;
        } else {
            std::printf("runprogram: %s (%dx%d) written to %s\n", what.c_str(), width, height, path.c_str());
        }
    };
    writePicture(screen, result.screen, result.screenWidth, result.screenHeight, "last screen");
    writePicture(graphics, result.graphics, result.graphicsWidth, result.graphicsHeight, "last graphics picture");
    if (!written)
        return 1;
    // A run stopped at the time asked for did what was asked, unless an
    // exit code was expected: stopped at a frame or in a wait alike (desktop
    // and setup wait for their input between screens; fight's intro too).
    if (result.stopped && !(seconds && result.ranItsTime && !expecting))
        return 1;
    if (expecting && result.exitCode != expect) {
        TellFailure("expected exit code " + std::to_string(expect));
        return 1;
    }
    return 0;
}
