// filesweep: runs the demo game's road (the demo road of tests/runner/GameRun.h,
// on the demo game's folder that `datagen game` writes) with each file of
// the folder missing, and lists each file whose absence ends a program
// without a word naming it, or at a wrong place (tools/filesweep/FileSweep.h).
//
//   filesweep [--cut] [--jobs N] [--timeout SECONDS] [--file NAME]...
//             [--part K/N] [--all]
//
// --cut: instead of leaving each file out, cut each description file (.des)
// the road opens short, before each of its sections and inside each key of
// each (half way through its name, just after its '=' and half way through
// its value), and run the road with each cut (FileSweep.h); --jobs: the
// files (cuts) swept at once, each in a process of its own (default and
// most: the host's cores; a whole number from 1); --timeout: the wall-clock
// seconds one start of a file's (a cut's) sweep, or a pilot's flight of
// it, may take before it counts as hung (default 300; a number above 0, at
// most 1e9); --file: sweep that file alone (its DOS name below the game's
// folder, any case: "gfx\fnt\dplarge.fnt", "dat\world\r0101.des"; given
// again, those files; a name neither in the game's data, whose list is
// known before it is written, nor among the files the road writes, or,
// with --cut, one that is no description file, is a bad argument), and say
// what became of it (of each of its cuts); --part K/N: sweep the K-th of N
// shares of the files (the cuts), every N-th of them in the sweep's order
// from the K-th on, so that the N shares together sweep each once (the
// files no start opens are told in the first); --all: a line for every
// file, also those that are fine; --help (-h): the usage line and what the
// options do, exit code 0. The numbers are read as every
// tool reads them (tools/arguments). A bad argument is told in one line
// naming it, then the usage line, with exit code 2, before anything is
// made or started.
//
// A start that shows the title's main menu (its captions, from the demo
// game's texts) where the road's did not went back to the title: listed.
//
// The demo game's fallbacks (kFallbacks below): files whose absence the
// game meets with a fallback of its own that lets it go on whole, though
// the road's recorded input cannot follow it. The desktop's GUI pictures
// (gfx\img\desktop\gui\*.img): an image the image library cannot load is
// no picture and nothing fatal, and an image button without its pictures
// is 1 x 1, so the road's click on a room's or the depot's exit box misses
// it (a right click still leaves). The mission's sample map
// (sfx\snd\smpmap.des): without it every sample slot is empty and the
// mission silent, and the sounds that do not play draw no random numbers,
// so the road's recorded keys no longer fly it to its end in time. Such a
// file is told as "fallback: NAME: reason" when it was named, let the road
// go on or made a start the runner had to stop; a silent end with another
// exit code, a message naming another file, a wrong place, a crash or a
// hang list it all the same.
//
// The demo game's shorter files (ShorterFiles below): with --cut, a cut before
// a section leaves a file of whole sections, which the game reads as a
// whole file without the rest: a conversation's
// messages and conditions, a station's rooms, and a scenario's currents and
// squadrons are read until the first missing one, a scenario without its
// attitude matrix has every party friendly, and an object without its
// [Defense] is indestructible. The road's recorded input cannot follow that
// game (a mission never given, a room never there, a mission without its
// goals, a tower that stands). Such a cut is told as "shorter:
// NAME cut at ..., before [S]: reason" when the runner had to stop a start
// of it; one that ends otherwise is judged as any other cut. So is a cut
// inside a conversation's position, whose numbers the game reads up to the
// first other character (an empty one is the wildcard).
//
// The demo game's files whose absence changes only what the game shows
// in their place (kScreens below): a picture, font, texture, shading table or model
// that its library or collection does not find is none, and nothing is
// drawn in its place; the mission intro's backdrop and area map are black;
// without the sound driver's settings sound stays off. A road that went on
// without one of them but showed other screens than the whole road is told
// as "other screens: NAME: reason"; any other missing file that does so is
// listed, as the player saw what the game lost without a word (a cut that
// does so is told, with --all or --file: a value read whole shows what it
// holds).
//
// A fight start that the road's recorded keys no longer fly to its end (a
// cut that shortens the intro, or flattens the floor) is flown again by the
// tests' pilot, with the goal the road gives it (runner::DemoRoad: the
// debris, then Triton; the towers, then Okeanos); a flight that ends as on
// the road lets the road go on (FileSweep.h).
//
// It prints how each start of the whole road ended, a line "not read: NAME"
// for each file no start opens, a line "went on otherwise: NAME: ..." for
// each file with which the road went on but wrote other files, a line
// "went on, flown by the pilot: NAME: ..." for each with which it went on
// once the pilot flew a fight start, a line "other screens: NAME: reason"
// for each file of the table of other screens with which it went on so
// (a cut's "other screens: NAME cut at ...: ..." with --all or --file), a
// line
// "fallback: NAME: reason" for each file of the fallbacks that did not end
// a start otherwise, a line "shorter: NAME cut at ...: reason" for each cut
// of the shorter files read whole (both with --all or --file followed by
// what happened), a
// line "listed: NAME: what happened" for each listed file (with --all or
// --file also "named: ..." and "went on: ..."; a version of a file the
// road wrote is named with the start that wrote it, a cut with where it
// was cut: "NAME cut at 312, before [Room1]"), and a summary (of the share
// swept). Exit code 0 when no file is listed, 1 when one is, 2 when the
// road itself did not run or no scratch folder could be made below TMPDIR
// (told in one line on the error output), or on a bad argument, 128 + the
// signal when SIGINT, SIGTERM or SIGHUP stopped it. The scratch folder
// below TMPDIR goes however it ends.
#include "tools/filesweep/FileSweep.h"

#include "tests/runner/GameRun.h"
#include "tools/arguments/ToolArguments.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/GameData.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The demo game's fallbacks (above), each with the reason it is told with.
// The files the road writes that the game's data does not hold: the
// options (config.des, configi.des), the hand-overs, the autosave, the
// save of the mission's start (save99.des) and the two saves of its last
// start, which --file may name before the road has run.
const std::vector<std::string> kWritten = {
    "config.des",
    "configi.des",
    "dat\\save\\fightin.des",
    "dat\\save\\fightout.des",
    "dat\\save\\save3.des",
    "dat\\save\\save4.des",
    "dat\\save\\save98.des",
    "dat\\save\\save99.des",
};

const std::vector<filesweep::Fallback> kFallbacks = {
    {"gfx\\img\\desktop\\gui\\*.img",
     "a picture of the desktop's GUI: without it no picture and nothing fatal, an image button 1 x 1 that the "
     "road's click misses (a right click leaves a room or the depot)"},
    {"sfx\\snd\\smpmap.des",
     "the mission's sample map: without it a silent mission, whose sounds draw no random numbers, so that the "
     "road's recorded keys no longer fly it"},
};

// The demo game's files whose absence the game meets whole, by design,
// with other pictures than the road's: the road went on without
// them, each start to its end and through its steps, but showed other
// screens. Told as "other screens: NAME: reason"; a missing file not in
// the table whose road showed other screens is listed.
const std::vector<filesweep::Fallback> kScreens = {
    {"gfx\\img\\*.img", "a picture of the image library: a missing one is no image and nothing is reported, so that "
                        "nothing is drawn in its place"},
    {"gfx\\img\\*\\*.img", "a picture of the image library: a missing one is no image and nothing is reported, so "
                           "that nothing is drawn in its place"},
    {"gfx\\img\\*\\*\\*.img", "a picture of the image library: a missing one is no image and nothing is reported, "
                              "so that nothing is drawn in its place"},
    {"gfx\\fnt\\*.fnt", "a font of the font library: a missing one is no font and nothing is reported, so that the "
                        "texts in it are not printed (a program checks the fonts it cannot go on without at its "
                        "start, and names them)"},
    {"vfx\\texture\\*.imb", "a texture of the 3D engine's collection: a missing one is none, and the patches it would "
                            "cover are not drawn"},
    {"vfx\\texture\\*.s16", "a shading table of the 3D engine's collection: a missing one is none, and the patches "
                            "that would look their texels up in it are not drawn"},
    {"vfx\\module\\*.mod", "a model of the 3D engine's collection: a missing one is none, and what would show it has "
                           "no model to draw"},
    {"vfx\\cockpit\\*\\cockpit.r16", "the mission intro's backdrop: a missing one leaves the screen black there, and "
                                     "nothing is reported"},
    {"gfx\\pic\\area\\*.r16", "the mission intro's area map: a missing one leaves its place black, and nothing is "
                              "reported"},
    {"sfx\\drv\\dig.ini", "the sound driver's settings: without them sound stays off and nothing is reported; the "
                          "mission's sounds that do not play draw no random numbers, so that it runs otherwise"},
};

// The demo game's shorter files: cuts before a section, or inside a value
// the game reads as the cut leaves it, that leave a file the game reads
// whole, as one that never had the rest, though the road's recorded input
// cannot follow what it does then. A cut of one whose start the runner had
// to stop is told as "shorter: NAME cut at ...: reason"; one that ends a
// start otherwise is listed all the same. The keys of a value named when
// a cut leaves it naming nothing (a squadron's typ and dtyp, a condition's
// bcref, a room's file) are none of them; an order's enemy and escorted
// squadrons (ene, esc) are, for the orders that do not read them (a gun
// tower's watch: a cut there only takes what follows), as an order that
// reads one names it cut.
std::vector<filesweep::Shorter> ShorterFiles()
{
    std::vector<filesweep::Shorter> table = {
        {"txt\\dia\\*\\*.des", "Message*", "",
         "a conversation's messages are counted until the first missing one: the story actions of those cut off "
         "are never taken (a conversation without messages is whole, as vela.des is)"},
        {"txt\\dia\\*\\*.des", "Person", "Position",
         "a conversation's position is read by its numbers up to the first other character (an empty one, "
         "0/0/0/0, is the wildcard; 1/1 is 1/1/0/0), and what follows it is cut off: the conversation is offered at "
         "the place the cut leaves, where the road does not look for it, and without its messages"},
        {"txt\\dia\\*\\*.des", "PreCondition*", "",
         "a conversation's conditions are counted until the first missing one: it is offered without those cut off"},
        {"dat\\world\\st*.des", "Room*", "",
         "a station's rooms are read until the first missing one (one without rooms is named): the road's click on "
         "a room cut off finds none"},
        {"vfx\\scenario\\*.des", "AttitudeMatrix", "",
         "a scenario without its attitude matrix has every party friendly, and without what follows it (its "
         "currents and squadrons) the mission has not their goals: the road's flight cannot win it"},
        {"vfx\\scenario\\*.des", "Current*", "",
         "a scenario's currents and squadrons are read until the first missing number: the mission without those "
         "cut off has not their goals, and the road's flight cannot win it"},
        {"vfx\\scenario\\*.des", "Movable*", "",
         "a scenario's squadrons are read until the first missing number: the mission without those cut off has "
         "not their goals, and the road's flight cannot win it"},
        {"vfx\\sobjects\\*.des", "Defense", "",
         "an object without its shields is indestructible, as one whose [Defense] holds no shield key, and nothing "
         "is reported: the road's shots cannot destroy it"},
        {"txt\\vorntext.des", "Text", "Text*",
         "the desktop's texts are read key after key: a text cut short is read as it stands, and each text the cut "
         "took gives the one before it (from an empty one on, every text is empty): the road's input cannot follow "
         "screens captioned otherwise"},
    };
    // Values read as the cut leaves them (a number cut to a shorter one is
    // that number, none is 0; a text cut to a shorter one is that text),
    // each with what the cut took after it; inName: the cuts inside the
    // keys' names instead.
    const auto keys = [&table](const char* pattern, const char* section, std::initializer_list<const char*> names,
                               const char* reason, bool inName = false) {
        for (const char* name : names)
            table.push_back({pattern, section, name, reason, inName});
    };
    keys("vfx\\scenario\\*.des", "Surface", {"patchcomb", "depth", "maxheightscale"},
         "the sea floor's number cut short is read as it stands (none is 0), and the scenario without what follows "
         "it has not its currents and squadrons: the road's flight cannot win the mission");
    keys("vfx\\scenario\\*.des", "Current*", {"px", "py", "card", "spd"},
         "a current's number cut short is read as it stands (none is 0), and the currents and squadrons after it "
         "are cut off: the road's flight cannot win the mission");
    // Cut inside a key's name, a section loses that key and all after it:
    // the game names the cut where it asks for a key the section lacks. A
    // current of another typ than 3072 sets no current and asks for none of
    // its keys: the scenario is read whole without the rest.
    keys("vfx\\scenario\\*.des", "Current*", {"px", "py", "card", "spd"},
         "a current that is not of the one typ that sets a current (3072) is read for nothing but its typ: cut "
         "inside the name of a key after it, the scenario is whole without the currents and squadrons after it, "
         "and the road's flight cannot win the mission",
         true);
    keys("vfx\\scenario\\*.des", "Movable*",
         {"id", "px", "py", "pz", "hei", "card", "iff", "gun", "tor", "ntor", "eng", "sen", "senr", "num", "dis",
          "sle", "diff", "o*typ", "o*car", "o*dur", "o*vel", "o*mih", "o*mah", "o*rad", "o*hei", "o*refx",
          "o*refy", "o*xof", "o*yof", "o*zof", "o*ran", "o*con", "o*ene", "o*esc", "wccond*", "bccond*", "bcdep*",
          "bcop", "bcdel",
          "inf", "infe", "inff"},
         "a squadron's number or name cut short is read as it stands (a number without digits is 0: an empty "
         "order, no goal, another party), and the squadrons after it are cut off: the road's flight cannot win "
         "the mission, and the pilot looks for its target by the name on the head-up display");
    keys("dat\\mission\\*.des", "AreaMap", {"Name", "X", "Y"},
         "the mission's name and point on the area map cut short are read as they stand (the name is the "
         "mission's caption on the autopilot's monitor and in the training list, an empty one none): the road's "
         "click misses the caption");
    keys("dat\\world\\st*.des", "Room*", {"Arrow", "X", "Y", "Name"},
         "a room's label cut short is read as it stands (its place a shorter number, its text a shorter text, an "
         "arrow that names no corner keeps the one before), and the rooms after it are cut off: the road's click "
         "misses the label");
    keys("dat\\world\\r*.des", "Person*", {"Arrow", "X", "Y"},
         "a person's label cut short is read as it stands (its place a shorter number, an arrow that names no "
         "corner keeps the one before), and the persons after it are cut off: the road's click misses the label");
    return table;
}

bool SameWord(std::string a, std::string b)
{
    const auto lower = [](std::string& s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(a);
    lower(b);
    return a == b;
}

// The value of a key in a section of a description file (both without
// regard to case), its blanks trimmed; empty when the file, the section or
// the key is not there, or the file is the missing one.
std::string Value(const std::filesystem::path& folder, const std::string& dosName, const std::string& missing,
                  const std::string& section, const std::string& key)
{
    if (SameWord(dosName, missing))
        return std::string();
    std::string host = dosName;
    std::replace(host.begin(), host.end(), '\\', '/');
    std::ifstream in(folder / host);
    std::string line;
    bool inside = false;
    const auto trim = [](std::string s) {
        const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
            s.pop_back();
        std::size_t first = 0;
        while (first < s.size() && blank(static_cast<unsigned char>(s[first])))
            ++first;
        return s.substr(first);
    };
    while (std::getline(in, line)) {
        line = trim(line);
        if (!line.empty() && line.front() == '[') {
            inside = line.size() >= 2 && line.back() == ']' && SameWord(line.substr(1, line.size() - 2), section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inside && equals != std::string::npos && SameWord(trim(line.substr(0, equals)), key))
            return trim(line.substr(equals + 1));
    }
    return std::string();
}

// Where the game is once a start has ended, from the files it leaves: the
// station of the last visit (the autosave written on the arrival, with its
// chapter), the mission handed over to fight, and the destination fight
// chose. A start that ends with the road's exit code at another station,
// with another mission or for another destination is at a wrong place.
std::string DemoPlace(const std::filesystem::path& folder, const std::string& missing)
{
    const char* autosave = "dat\\save\\save98.des";
    return "the visit at " + Value(folder, autosave, missing, "Chapter", "StartStation") + " in chapter " +
           Value(folder, autosave, missing, "Chapter", "Code") + ", the mission " +
           Value(folder, "dat\\save\\fightin.des", missing, "Global", "Mission") + ", the destination " +
           Value(folder, "dat\\save\\fightout.des", missing, "Destination", "Destination");
}

const char* const kUsage =
    "usage: filesweep [--cut] [--jobs N] [--timeout SECONDS] [--file NAME]... [--part K/N] [--all]\n";

// The usage line, after a line that names what was wrong: exit code 2,
// before anything is made or started.
int Usage(const std::string& what)
{
    std::fprintf(stderr, "filesweep: %s\n", what.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

const char* Word(filesweep::Verdict verdict)
{
    switch (verdict) {
    case filesweep::Verdict::NotRead:
        return "not read";
    case filesweep::Verdict::Named:
        return "named";
    case filesweep::Verdict::WentOn:
        return "went on";
    case filesweep::Verdict::WentOnOtherwise:
        return "went on otherwise";
    case filesweep::Verdict::WentOnFlown:
        return "went on, flown by the pilot";
    case filesweep::Verdict::Listed:
        return "listed";
    case filesweep::Verdict::Fallback:
        return "fallback";
    case filesweep::Verdict::Shorter:
        return "shorter";
    case filesweep::Verdict::OtherScreens:
        return "other screens";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    const long cores = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    filesweep::Options options;
    options.jobs = static_cast<int>(cores);
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (toolargs::IsHelp(a)) {
            std::fputs(kUsage, stdout);
            std::fputs("  runs the demo game's road with each file of its folder missing (--cut: each description\n"
                       "  file cut before each section and inside each key) and lists each that ends a program\n"
                       "  without a word naming it, at a wrong place, or hangs it; exit code 1 when one is listed\n"
                       "  --jobs N          files (cuts) swept at once, from 1 (default and most: the cores)\n"
                       "  --timeout SECONDS wall-clock seconds a start may take before it counts as hung (300)\n"
                       "  --file NAME       sweep that file alone (its DOS name below the folder: dat\\world\\r0101.des);\n"
                       "                    given again, those files\n"
                       "  --part K/N        sweep the K-th of N shares, every N-th file (cut) from the K-th on\n"
                       "  --all             a line for every file (cut), also those that are fine\n",
                       stdout);
            return 0;
        }
        if (a == "--all") {
            all = true;
            continue;
        }
        if (a == "--cut") {
            options.cut = true;
            continue;
        }
        if (a != "--jobs" && a != "--timeout" && a != "--file" && a != "--part")
            return Usage(a.rfind("-", 0) == 0 ? "unknown option " + a : "a word that is no option: " + a);
        if (i + 1 == argc)
            return Usage(a + " without its value");
        const std::string value = argv[++i];
        if (a == "--jobs") {
            int jobs = 0;
            if (!toolargs::ParseWhole(value, 1, std::numeric_limits<int>::max(), jobs))
                return Usage("--jobs " + value + ": not a whole number of processes from 1");
            // At most the host's cores.
            options.jobs = static_cast<int>(std::min<long>(jobs, cores));
        } else if (a == "--timeout") {
            if (!toolargs::ParseSeconds(value, false, options.timeout))
                return Usage("--timeout " + value + ": not a number of seconds above 0 and at most 1e9");
        } else if (a == "--file") {
            if (value.empty())
                return Usage("--file without a name");
            options.only.push_back(value);
        } else {
            // K/N: the K-th of N shares.
            const std::size_t slash = value.find('/');
            std::size_t share = 0;
            std::size_t parts = 0;
            if (slash == std::string::npos ||
                !toolargs::ParseWhole(std::string_view(value).substr(slash + 1), std::size_t{1},
                                      std::size_t{1000000}, parts) ||
                !toolargs::ParseWhole(std::string_view(value).substr(0, slash), std::size_t{1}, parts, share))
                return Usage("--part " + value + ": not K/N, the K-th of N shares (1 <= K <= N)");
            options.part = share - 1;
            options.parts = parts;
        }
    }
    filesweep::Road road;
    road.data = fixturegen::GameDataSet();
    road.game.starts = runner::DemoRoad();
    road.place = DemoPlace;
    road.fallbacks = kFallbacks;
    road.shorter = ShorterFiles();
    road.screens = kScreens;
    road.written = kWritten;
    // The title's main menu: new game, load, training, credits, quit.
    for (int n : {3, 110, 112, 111, 4})
        road.title.push_back(fixturegen::DesktopDemoText(n));
    // A --file that names no file of the game's data (its list, known before
    // it is written) nor one the road writes is a bad word too.
    if (const std::string refused = filesweep::RefusedFile(road, options); !refused.empty())
        return Usage("--file: " + refused);

    // SIGINT, SIGTERM and SIGHUP are held and asked for while the sweep
    // waits: it then ends its processes and removes its folder.
    launcher::CatchStops();
    options.stopped = [] { return launcher::Stopped() != 0; };
    const char* swept = options.cut ? "cuts" : "files";
    options.progress = [swept](std::size_t done, std::size_t count) {
        if (done % 50 == 0 || done == count)
            std::fprintf(stderr, "filesweep: %zu of %zu %s swept\n", done, count, swept);
    };

    const filesweep::Result result = filesweep::Sweep(road, options);
    for (const std::string& line : result.road)
        std::printf("filesweep: the road: %s\n", line.c_str());
    if (result.stoppedByCaller) {
        const int signal = launcher::Stopped();
        std::printf("filesweep: stopped by %s\n", launcher::StopName(signal).c_str());
        return 128 + signal;
    }
    // A sweep that could not be made (no scratch folder below TMPDIR, a
    // whole road that did not run): told on the error output.
    if (!result.swept) {
        std::fflush(stdout);
        std::fprintf(stderr, "filesweep: %s\n", result.failure.c_str());
        return 2;
    }
    const bool one = !options.only.empty();
    for (filesweep::Verdict shown :
         {filesweep::Verdict::NotRead, filesweep::Verdict::Named, filesweep::Verdict::WentOn,
          filesweep::Verdict::OtherScreens, filesweep::Verdict::WentOnOtherwise, filesweep::Verdict::WentOnFlown,
          filesweep::Verdict::Fallback, filesweep::Verdict::Shorter, filesweep::Verdict::Listed}) {
        // A cut's other screens are those of a value read whole: told with
        // --all or --file, counted always.
        const bool fine = shown == filesweep::Verdict::Named || shown == filesweep::Verdict::WentOn ||
                          (options.cut && shown == filesweep::Verdict::OtherScreens);
        if (fine && !all && !one)
            continue;
        for (const filesweep::FileResult& file : result.files) {
            if (file.verdict != shown)
                continue;
            if (shown == filesweep::Verdict::NotRead)
                std::printf("not read: %s\n", file.file.c_str());
            else if (shown == filesweep::Verdict::Fallback || shown == filesweep::Verdict::Shorter ||
                     (shown == filesweep::Verdict::OtherScreens && !file.reason.empty()))
                std::printf("%s: %s%s%s: %s%s\n", Word(shown), file.file.c_str(), file.version.c_str(),
                            file.cut.c_str(), file.reason.c_str(), all || one ? (" (" + file.what + ")").c_str() : "");
            else
                std::printf("%s: %s%s%s: %s\n", Word(shown), file.file.c_str(), file.version.c_str(),
                            file.cut.c_str(), file.what.c_str());
        }
    }
    const std::size_t listed = result.Count(filesweep::Verdict::Listed);
    const std::size_t notRead = result.Count(filesweep::Verdict::NotRead);
    const std::size_t otherwise = result.Count(filesweep::Verdict::WentOnOtherwise);
    const std::size_t flown = result.Count(filesweep::Verdict::WentOnFlown);
    const std::size_t screens = result.Count(filesweep::Verdict::OtherScreens);
    const std::size_t wentOn = result.Count(filesweep::Verdict::WentOn) + otherwise + flown + screens;
    const std::string share = options.parts > 1 ? " (share " + std::to_string(options.part + 1) + " of " +
                                                      std::to_string(options.parts) + ")"
                                                : std::string();
    if (options.cut) {
        std::printf("filesweep: %zu description files of the game's folder not read; %zu cuts swept%s: %zu ended "
                    "naming the file, %zu let the road go on (%zu of them with other files written, %zu flown by "
                    "the pilot, %zu with other screens), %zu met by a fallback, %zu read whole as a shorter file, "
                    "%zu listed\n",
                    notRead, result.files.size() - notRead, share.c_str(), result.Count(filesweep::Verdict::Named),
                    wentOn, otherwise, flown, screens, result.Count(filesweep::Verdict::Fallback),
                    result.Count(filesweep::Verdict::Shorter), listed);
        return listed == 0 ? 0 : 1;
    }
    std::printf("filesweep: %zu files of the game's folder not read; %zu swept%s: %zu ended naming the file, "
                "%zu let the road go on (%zu of them with other files written, %zu flown by the pilot, %zu with "
                "other screens, each of the table of other screens), %zu met by a fallback, %zu listed\n",
                notRead, result.files.size() - notRead, share.c_str(), result.Count(filesweep::Verdict::Named),
                wentOn, otherwise, flown, screens, result.Count(filesweep::Verdict::Fallback), listed);
    return listed == 0 ? 0 : 1;
}
