// A program run on description files whose numbers are broken: every
// number of a file the program reads made far too large for its field,
// file by file, each time a run of its own (tests of the programs' handling
// of bad data, under the sanitizers).
//
// A number is a run of decimal digits, with a fraction (".5") when one
// follows, inside the value of a key line ("key = value": a line holding
// '=' that is neither a comment nor a section line), standing on its own:
// no letter, digit, '_', '.' or backslash touches it on either side, so
// that names such as "cpit000" or "anscout1.mod" and "0x10" are left
// alone. A sign before it stays, so that "-160.0" broken with HugeNumber
// reads as the most negative number.
//
// The files are those a clean run of the program reads (the file layer's
// read log). The numbers of each are broken in parts of up to 256 at once;
// a run that ends before its time is up (a number that names something,
// such as the cockpit's "000", ends it before the rest is read) is taken
// apart: each half of those numbers is broken on its own, down to the
// single number that ends the run, so that every number is read broken
// once while the run goes on, at a few runs per part. A number that makes
// the program pass over what the rest describes (a scenario entry of no
// known type) hides the rest: a file with such keys is broken whole once,
// and its parts leave their numbers as they are. The numbers of keys known
// to name something and end the run (a scenario entry's member type) are
// broken each on its own and left alone in the parts, which then run on
// without being taken apart: one run per such number in place of the runs
// that would find it. Before each run the file and the numbers go to
// stderr: a sanitizer that stops the test program names them there.
#pragma once

#include "tests/runner/ProgramRunner.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct NumberPlace {
    std::size_t offset;
    std::size_t length;
    std::string key; // of its line, as written there (blanks trimmed)
};

std::vector<NumberPlace> DescriptionNumbers(std::string_view text);

// The text with the numbers at the places (of DescriptionNumbers, in order)
// replaced by the digits.
std::string ReplaceNumbers(std::string_view text, const std::vector<NumberPlace>& places, std::string_view digits);

// A number too large for any field: the reader gives it as the largest
// 32-bit value (the smallest with a sign), strtod as 1e20.
inline constexpr const char* HugeNumber = "99999999999999999999";

// The description files (.des) of the run's data set that the run reads,
// by their names in the set, in the set's order. The clean run must run
// until its time is up (its time limit at a frame, or the wait budget at
// the limit in a program that waits for input between its screens).
std::vector<std::string> DescriptionsRead(const ProgramRun& clean);

// How the work is shared out: the keys that hide the rest and those whose
// numbers are broken each on its own (both without regard to case), and
// the shard of the work this call does, of how many, so that the shards run
// side by side.
struct BreakPlan {
    std::vector<std::string> hidingKeys;
    std::vector<std::string> endingKeys;
    int shard = 0;
    int shards = 1;
};

// The numbers of a file are broken in parts of at most this many.
inline constexpr std::size_t PartSize = 256;

// Breaks the numbers of every description file the clean run reads that the
// filter takes, as described above, in parts of at most PartSize numbers;
// the units of work (a part, a file broken whole, a number of an ending
// key) are dealt to the shards
// in turn. A run that ends before its time is up is given to the check
// with a text naming the file and the numbers (the check tells whether the
// end is an orderly one with the test's expectations). The number of units
// this shard did.
using EndCheck = std::function<void(const RunResult& result, const std::string& what)>;
int BreakEveryNumber(const ProgramRun& clean, const std::function<bool(const std::string& dosPath)>& filter,
                     const EndCheck& check, const BreakPlan& plan = {});

} // namespace runner
