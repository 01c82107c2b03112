// What the development tools share of reading their command lines.
//
// A tool reads all of its words before it makes or starts anything: a word
// it cannot use is told in one line naming it, followed by the usage, and
// the tool ends with exit code 2; "--help" prints the usage and ends with 0.
// The numbers are read here, each the whole word and held to its range, so
// that "4abc", "99999999999" for a 32-bit field, "-1" for a count or "nan"
// for seconds are refused the same way by every tool; and so are the names
// of the files a tool writes at its end (a picture, a capture), whose
// folder must be there when the tool starts.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace toolargs {

// The most seconds a tool's run may be given: the machine counts its time
// in whole microseconds (some 31 years).
inline constexpr double MostSeconds = 1e9;

// A decimal number, the whole word: digits with a fraction and an exponent
// where given ("3", "-2.5", "1e3"), no blanks, nothing after it, finite
// ("nan" and "inf" are no numbers), from least to most.
bool ParseDecimal(std::string_view word, double least, double most, double& value);

// Seconds: a decimal number above 0 (from 0 where zero is allowed) and at
// most MostSeconds.
bool ParseSeconds(std::string_view word, bool zero, double& seconds);

// A whole number in decimal digits alone (no sign, no blanks, nothing
// after them) from least to most.
bool ParseWhole(std::string_view word, std::uint64_t least, std::uint64_t most, std::uint64_t& number);

// The same for a field of the type: least and most within its range.
template <typename Whole>
bool ParseWhole(std::string_view word, Whole least, Whole most, Whole& number)
{
    static_assert(std::numeric_limits<Whole>::is_integer);
    if constexpr (std::numeric_limits<Whole>::is_signed) {
        if (least < 0)
            return false;
    }
    if (most < least)
        return false;
    std::uint64_t value = 0;
    if (!ParseWhole(word, static_cast<std::uint64_t>(least), static_cast<std::uint64_t>(most), value))
        return false;
    number = static_cast<Whole>(value);
    return true;
}

// The name of a file the tool is to write: its folder (the current one for
// a bare name) is there and the name itself is no folder. False with why,
// which names the folder or the file.
bool CheckFileToWrite(const std::string& path, std::string& why);

// A prefix of the names of the files the tool is to write ("frames/f-"):
// the folder they go into is there. False with why.
bool CheckPrefixFolder(const std::string& prefix, std::string& why);

// The folder a tool works in or writes below, made once every word was
// read, with the folders above it that are missing. One that cannot be made
// (a file in its place or above it, a place where no folder can be made)
// leaves none of the folders made before it; false with why, which names
// the folder.
bool MakeFolder(const std::string& folder, std::string& why);

// The word that asks for the usage: "--help" or "-h".
bool IsHelp(std::string_view word);

} // namespace toolargs
