// The file sweep: the game's road run with each file of its folder missing,
// to find the files whose absence ends a program without a word or sends
// the road to a wrong place.
//
// The road is run once whole first, on the headless runner through the
// launcher (tests/runner/GameRun.h), in a folder that holds the game's
// data. Before each start the folder is copied, and the file layer's read
// log (platform/files/FileSystem.h) records which files the start opens;
// the files each start wrote (made, replaced or deleted) are learnt from
// the folder's entries before and after it.
//
// A file of the folder (as the generator wrote it, or as an earlier start
// left it: the hand-over files, the saves, the options) is then swept from
// the first start that opens it, from the copy of the folder before that
// start, without the file; the start runs with the road's input for it. A
// file the road writes anew and opens again later is swept again from
// there, each version on its own. Each start's end is compared with the
// whole road's:
//  - a message naming the file: the file layer's FILE OPEN ERROR naming it,
//    or any other message with its name, on the console (a fatal message)
//    or on the screen (a picture of the game that says what is missing and
//    waits for the player, as the captioned films do): the file is fine,
//    the program says what is wrong;
//  - the same exit code and no other message: the road went on. While each
//    start also writes what it wrote on the road, the file is followed to
//    the next start that opens it (from the copy before that one, still
//    without it) unless a start has written it anew by then, with the
//    contents the road's start left; once a start writes other files (a
//    fallback's other numbers, a purchase the input missed), or writes the
//    file itself anew with other contents (an option cut short, written
//    back with its default), every later start runs in turn on what the
//    earlier ones left, to the road's end (a start that finds the files
//    the road's start found, by name, and the bytes of each it read there,
//    is the same program on the same input: what it wrote on the road is
//    taken, it is not run again). A file with which the road goes on to
//    its end is fine (went on, or went on otherwise when other files, or
//    other contents of the file, were written).
//    Each start run with the road's input also shows what the road's
//    start showed: its screen at each of the road's steps (marks), and at
//    every eighth frame of a program that runs frames (fight), is the same
//    picture. A road that went on with other screens (a picture left out,
//    a task page empty) lost something the player sees: a missing file of
//    that kind is listed unless the road's table of other screens
//    (Road::screens) holds it, with the reason the game meets its
//    absence so; a cut is told (other screens), since a value read
//    whole shows what it holds (a shorter name, another number);
//  - a fight start that would be listed, whose input names a pilot's goal
//    (runner::GameStart::pilot: its recorded keys were that pilot's), is
//    flown again by the pilot (Road::pilot) from where it began: a file
//    the game meets whole can change the mission in time (a shorter
//    intro, a flat floor), so that the keys at their recorded times miss
//    what a player flies to its end. A flight that ends as the road's
//    start did (the same exit code and place, no other message) lets the
//    road go on (went on, flown by the pilot), every later start in turn
//    on what the flight left; one that does not leaves the start listed,
//    with what the pilot's flight did. A desktop start keeps its recorded
//    clicks;
//  - anything else is listed: another exit code without a message naming
//    the file (ended silently), a message that names something else,
//    another place (Road::place), an end before a step of the road (one of
//    its marks not reached) that left other files than the road's start (a
//    start that left the road's files whole only skipped a picture on its
//    way), a run the runner had to stop (its time ran out: the road's
//    input no longer reaches its steps, or the program waits where it
//    should not; a line on the console alone does not tell the player, a
//    window does not show it), a crash, or a start that does not end within
//    the wall-clock time given.
// The road may name fallbacks (Road::fallbacks): files whose absence the
// game meets with a fallback of its own that lets it go on whole, though
// the road's recorded input cannot follow it (a button without its
// pictures is 1 x 1 where the road clicks it, a mission without its sample
// map is silent and draws other random numbers). A file of the table that
// is named, lets the road go on (otherwise too), or makes a start that the
// runner had to stop (the road's input could not follow) is told as a
// fallback with its reason, not listed; one that ends a start silently
// with another exit code, with a message that names something else, at a
// wrong place or before a step, or crashes or hangs, is listed all the
// same. In the same way the road may name shorter files (Road::shorter):
// cuts before a section, or inside a key whose value the game reads as the
// cut leaves it, that leave a file the game reads whole.
//
// Cut files (Options::cut): instead of leaving a file out, each
// description file the road opens (a .des file, in each version the road
// leaves, as above) is cut short, as a copy or a download that stopped
// leaves it: before each of its sections (the file ends just before the
// line of its "[Name]") and inside each key of each (the file ends half
// way through the key's name, "Ro" of "Room", which leaves a last line
// without a '=' (a name of one character is kept whole), just after the
// key's '=', "Room =", and half way through its value: "Room = r0" of
// "Room = r0201", a value of one character cut to none). Each cut is run
// as a missing file is, from the first start that opens that version, and
// judged by the same rules: the game that names the cut file, or goes on
// whole, is fine; one that ends silently, names another file, stalls, goes
// to a wrong place, crashes or hangs is listed. A file without a section
// has no cut.
//
// A message names the file only when it is a line that the whole road does
// not print (on the console or on the screen, in any of its starts): a
// file whose name the road prints anyway (a list of what it loads) is not
// named by that line. A start that shows the game's title (Road::title)
// where the road's did not (a desktop start that went back to the title
// instead of the visit) is listed too, unless it named the file first.
//
// Each file is swept in a process of its own (a crash ends only that
// file's sweep), several at once; a fork that fails for a moment (EAGAIN:
// the host's processes at their limit) is tried again a little later; the
// whole road runs in a process of its own too, so that the machine's start
// (which puts the host's signal actions back) never touches the caller's.
// Files never opened on the road are not swept (not read). A sweep may be
// given some files alone (Options::only), or a share of its files or cuts
// (Options::part of Options::parts): the shares of one road together sweep
// each once, so that a sweep too long for one sitting is made in parts.
//
// Everything goes into a scratch folder below the host's temporary
// directory (TMPDIR), removed when the sweep returns, also when it is
// stopped.
#pragma once

#include "tests/runner/GameRun.h"
#include "tools/fixturegen/DataSet.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesweep {

// The road: the game's folder and how the launcher's starts are made (the
// starts' input, the first start, the most starts; adjust gives a start its
// last word, as it does for RunGame: tests plant their programs there).
// The directory and the dump directory are the sweep's own. place, when
// given, tells where the game is after a start from what the folder holds
// then (the station of the visit, the mission handed over, the destination
// chosen), in one line, as if the missing file (its DOS name in lower case)
// were not there: a start that leaves another place than the road's start
// left (asked the same way) is listed, though its road went on.
// A fallback names its files by a DOS name in which '*' stands for any
// characters but a backslash (both without regard to case), and says why
// the game goes on whole without them.
struct Fallback {
    std::string pattern;
    std::string reason;
};

// A shorter file: a cut before a section (and so before every later one)
// leaves a file of whole sections, which the game reads as a whole file
// that never had the rest (a conversation whose
// messages are counted until the first missing one, a station's rooms);
// a cut inside a key whose value the game reads as it stands (a position
// cut to "1/1/", read as 1/1/0/0; an empty one, the wildcard) leaves a
// file with a shorter value and without the rest, read whole as well.
// What the road's recorded input does next is no longer what a player of
// that file would do. A cut of a file whose DOS name matches pattern ('*'
// as for a fallback), before a section whose name matches section (the
// same rule, without regard to case), or, when key is given, inside a key
// whose name matches it (the same rule) in such a section (just after its
// '=' or inside its value; a cut inside its name leaves no value read as it
// stands, and is one of an entry only when the entry says so: the key the
// game never reads, the file it leaves is whole without the rest), whose
// start the runner had to stop (the input could not follow) is told with
// the reason, not listed; one that ends otherwise is judged as any other
// cut.
struct Shorter {
    std::string pattern;
    std::string section;
    std::string key; // empty: the cut before the section
    std::string reason;
    bool inName = false; // the cuts inside the key's name, not those after its '='
};

// The title: texts that a start's screen prints all of only while it shows
// the game's title (the main menu's captions); empty: none is looked for.
// A start that shows them where the road's start did not is listed.
// written: the files the road's starts write that its data does not hold
// (the hand-overs, the saves, the options), by DOS name: Options::only may
// name one of them, or a file of the data, and is refused at once when it
// names neither, before the road is run.
// screens: files whose absence the game meets whole, by design,
// with other pictures than the road's (a picture left out, a film not
// shown): a missing file of the table whose road went on with other
// screens is told with its reason (the pattern as for a fallback); one
// that is not in it is listed (see Verdict::OtherScreens).
// pilot: how a fight start whose input names a pilot's goal (runner::
// GameStart::pilot) is flown by a pilot instead of its recorded keys:
// boards the pilot for the goal on the run and gives back what must live
// as long as the run; empty: the tests' closed-loop pilot (tests/runner/
// FightPilot.h), which plays from the screen. Tests plant their own.
struct Road {
    fixturegen::DataSet data;
    runner::GameRunOptions game;
    std::function<std::string(const std::filesystem::path& folder, const std::string& missing)> place;
    std::vector<Fallback> fallbacks;
    std::vector<Shorter> shorter;
    std::vector<Fallback> screens;
    std::vector<std::string> title;
    std::vector<std::string> written;
    std::function<std::shared_ptr<void>(runner::ProgramRun& run, const runner::PilotGoal& goal)> pilot;
};

struct Options {
    int jobs = 1;           // processes at once
    // Wall-clock seconds one start of a file's sweep (one run of a program,
    // or a pilot's flight) may take; the whole road gets them for each of
    // its starts.
    double timeout = 300.0;
    // The files swept (their DOS names, any case); empty: every file.
    std::vector<std::string> only;
    // A share of the sweep: the files (the cuts) whose place in the
    // sweep's order (by name, version and cut), counted from 0, leaves
    // part when divided by parts; the shares 0 to parts - 1 together sweep
    // each file (each cut) once. 1: the whole sweep.
    std::size_t part = 0;
    std::size_t parts = 1;
    bool cut = false;       // cut each description file instead of leaving each file out
    // Asked while the sweep waits for its processes: true stops it (a
    // signal the caller caught); the processes are ended.
    std::function<bool()> stopped;
    // Told of each file (each cut) once its sweep is done, in the order
    // they end.
    std::function<void(std::size_t done, std::size_t count)> progress;
    // How a process of the sweep is made; empty: fork(). Tests make it fail.
    std::function<pid_t()> fork;
};

enum class Verdict {
    NotRead, // no start opens it
    Named,   // a start ended with a message naming it
    WentOn,  // the road went on without it, each start writing what it wrote there
    // The road went on, each start to its end and through its steps, but a
    // start wrote other files than on the road (a fallback's other numbers,
    // a purchase the input missed), or the file itself anew with other
    // contents than there: not listed, but told.
    WentOnOtherwise,
    // The road went on, but a fight start that the recorded keys no longer
    // flew to the road's end was flown to it by the pilot: not listed, but
    // told.
    WentOnFlown,
    Listed,  // ended silently, at a wrong place, crashed or hung
    // A file of the road's fallbacks that was named, let the road go on, or
    // made a start the runner had to stop: not listed, told with its reason.
    Fallback,
    // A cut of the road's shorter files (Road::shorter) that made a start
    // the runner had to stop: read whole, not listed, told with its reason.
    Shorter,
    // The road went on, each start to its end and through its steps,
    // writing what it wrote there, but a start run with the road's input
    // showed other screens than the road's start (its picture at one of
    // the road's marks, or the picture of one of its frames, differed): a
    // cut whose value the game read whole (a shorter name, another number)
    // or a missing file of the road's table (Road::screens), told; a
    // missing file that is not in that table is listed, as one the game
    // went on without while the player saw what it lost.
    OtherScreens,
};

struct FileResult {
    std::string file;    // the DOS name, as the folder spells it
    std::string version; // empty for the folder's own; else which start of the road wrote it
    std::string cut;     // empty when it was left out; else where it was cut
    Verdict verdict = Verdict::NotRead;
    std::string what; // what happened, one line
    std::string reason; // the fallback's (the shorter file's) reason, for a file of the road's tables
};

struct Result {
    bool swept = false;  // false: the whole road did not run, or the sweep was stopped
    bool stoppedByCaller = false;
    std::string failure;
    std::vector<std::string> road; // each start of the whole road and how it ended
    std::vector<FileResult> files; // by name
    std::size_t Count(Verdict verdict) const;
};

Result Sweep(const Road& road, const Options& options);

// Why the files asked for (Options::only) cannot be swept, in one line: a
// name that neither the road's data nor its written files (Road::written)
// hold, or, cutting, one that is no description file; empty when each can
// be. Sweep asks it before it makes anything, a tool before it starts.
std::string RefusedFile(const Road& road, const Options& options);

// Whether the console text names the file: its DOS name as it lies in the
// game's folder, without regard to case and to the kind of slash.
bool NamesFile(const std::string& console, const std::string& dosName);

// The fallback whose pattern the DOS name matches (the first), or null.
const Fallback* FallbackFor(const std::vector<Fallback>& fallbacks, const std::string& dosName);

// The places at which a description file is cut: before each section (the
// offset at which its line begins: "[Name]", blanks before it allowed) and
// inside each key of each section (each line of a section with a '=', not
// a comment (';')): at the middle of its name, its blanks trimmed, rounded
// down but keeping at least its first character (a name of one character
// is kept whole, without its '='; a cut that keeps none of it would keep
// whole lines), just after its '=', and at the middle of its value, its
// blanks trimmed, rounded down; in the order of the file, and one cut
// where two keep the same bytes (a value of one character without a blank
// before it). Keys before the first section (which no section holds) are
// not cut. where says it for a line: "before [Name]", "inside [Name] Amo of
// Amount", "inside [Name] Key, just after its =", "inside [Name] Key = va".
struct Cut {
    std::size_t at = 0; // the bytes kept
    std::string where;
    std::string before;  // the section's name for a cut before its line; empty inside a key
    std::string section; // for a cut inside a key, the name of its section
    std::string key;     // for a cut inside a key, its name (blanks trimmed)
    bool inName = false; // a cut inside the key's name: the line keeps no '='
};
std::vector<Cut> CutsOf(const std::vector<std::uint8_t>& bytes);

// The entry of the shorter files that a cut of the file (its DOS name) is
// one of (the first), or null: a cut before a section is one of an entry
// without a key, a cut inside a key's value (or just after its '=') one of
// an entry whose key it matches. A cut inside a key's name is one of none:
// it leaves no value that the game could read as it stands.
const Shorter* ShorterFor(const std::vector<Shorter>& shorter, const std::string& dosName, const Cut& cut);

} // namespace filesweep
