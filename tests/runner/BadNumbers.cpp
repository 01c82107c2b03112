/*
 * Breaks the numbers in the description files (names ending in .des) a program reads, putting
 * HugeNumber in their place, and runs the program again to see how it ends. DescriptionNumbers
 * finds each number after the first '=' of a key line with its offset, length and key, and
 * ReplaceNumbers splices the replacement in. DescriptionsRead runs the program once with file
 * reads logged to learn which descriptions it opens; BreakEveryNumber turns their numbers into
 * units of work and runs this shard's share. A run that lasts its time clears its whole group; any
 * other end goes to the check, and groups marked to be taken apart are halved until single numbers
 * remain.
 */
#include "tests/runner/BadNumbers.h"

#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

namespace runner {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What may not touch a number: it would make it part of a name.
bool Joins(char c)
{
    // A letter, digit, '_', '.' or '\' beside a digit run makes it part of a name or path, so
    // "a12" or "fnt2" holds no number.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '\\';
}

} // namespace

std::vector<NumberPlace> DescriptionNumbers(std::string_view text)
{
    std::vector<NumberPlace> places;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Blank lines, lines starting with ';' or '[' and lines without '=' carry no numbers.
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t equals = line.find('=');
        if (first != std::string_view::npos && line[first] != ';' && line[first] != '[' &&
            equals != std::string_view::npos) {
            // Scanning starts after the first '=', so line[i - 1] always exists and the key never
            // counts.
            std::size_t i = equals + 1;
            while (i < line.size()) {
                // A digit is a start only if the character before it does not join; within a
                // rejected run each further digit follows a digit and is skipped too.
                if (!IsDigit(line[i]) || Joins(line[i - 1])) {
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < line.size() && IsDigit(line[end]))
                    ++end;
                // One '.' followed by a digit makes a decimal, so "1.5" is one number of length 3,
                // while "1.2.3" ends at a joining '.' and is dropped.
                if (end + 1 < line.size() && line[end] == '.' && IsDigit(line[end + 1])) {
                    ++end;
                    while (end < line.size() && IsDigit(line[end]))
                        ++end;
                }
                if (end == line.size() || !Joins(line[end])) {
                    std::string_view key = line.substr(0, equals);
                    // Trims spaces and tabs from the key; the min calls turn npos into removing
                    // everything, so a blank key comes out empty.
                    key.remove_prefix(std::min(key.find_first_not_of(" \t"), key.size()));
                    key.remove_suffix(key.size() - std::min(key.find_last_not_of(" \t") + 1, key.size()));
                    // Offsets count from the start of the whole text: for "speed = 1.5" on a line
                    // starting at 40, the place is offset 48, length 3, key "speed".
                    places.push_back({lineStart + i, end - i, std::string(key)});
                }
                i = end;
            }
        }
        // The last line ends at text.size(), so this steps past the end and stops the loop.
        lineStart = lineEnd + 1;
    }
    return places;
}

// Places must be in ascending offset order without overlap, as DescriptionNumbers gives them; each
// place, whatever its length, becomes digits.
std::string ReplaceNumbers(std::string_view text, const std::vector<NumberPlace>& places, std::string_view digits)
{
    std::string out;
    std::size_t at = 0;
    for (const NumberPlace& p : places) {
        out.append(text.substr(at, p.offset - at));
        out.append(digits);
        at = p.offset + p.length;
    }
    out.append(text.substr(at));
    return out;
}

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsDescription(const std::string& name)
{
    // Matches the extension in any case, and only for names longer than the extension.
    return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".des";
}

// One run with the numbers at the places broken: true when it ran until its
// time was up; every other end goes to the check.
bool RunsOn(const ProgramRun& clean, const fixturegen::DataFile& file, const std::vector<NumberPlace>& places,
            const EndCheck& check)
{
    const std::string text(file.bytes.begin(), file.bytes.end());
    const std::string broken = ReplaceNumbers(text, places, HugeNumber);
    ProgramRun run = clean;
    // The run copy gets the broken text under the file's own DOS path; the clean run is left as it
    // was.
    run.data.Add(file.dosPath, std::vector<std::uint8_t>(broken.begin(), broken.end()));
    // places.front() requires a non-empty list, which every caller here provides.
    const std::string what = file.dosPath + " (" + std::to_string(places.size()) + " numbers from offset " +
                             std::to_string(places.front().offset) + " broken)";
    std::fprintf(stderr, "%s\n", what.c_str());
    const RunResult result = Run(run);
    if (result.ranItsTime)
        return true;
    check(result, what);
    return false;
}

void BreakAndRun(const ProgramRun& clean, const fixturegen::DataFile& file, const std::vector<NumberPlace>& places,
                 const EndCheck& check)
{
    // Stops when nothing is left, when the whole group ran its time, or when a single number
    // already failed and went to the check; otherwise both halves are tried. One bad number among
    // eight is run in groups of 8, 4, 2 and 1, so the check sees four failing ends.
    if (places.empty() || RunsOn(clean, file, places, check) || places.size() == 1)
        return;
    const auto half = places.begin() + static_cast<std::ptrdiff_t>(places.size() / 2);
    BreakAndRun(clean, file, std::vector<NumberPlace>(places.begin(), half), check);
    BreakAndRun(clean, file, std::vector<NumberPlace>(half, places.end()), check);
}

} // namespace

std::vector<std::string> DescriptionsRead(const ProgramRun& clean)
{
    std::vector<std::string> log;
    ProgramRun run = clean;
    const std::function<void()> before = clean.beforeStart;
    // The original beforeStart runs first, then read logging is switched on into log.
    run.beforeStart = [&log, before] {
        if (before)
            before();
        platform::FileSystem::Instance().LogReads(&log);
    };
    const RunResult result = Run(run);
    // Logging is switched off at once, so no later run writes into the local log.
    platform::FileSystem::Instance().LogReads(nullptr);
    // A clean run that did not last its time is reported, but its reads are still used.
    EXPECT_TRUE(result.ranItsTime) << "the clean run: " << result.console << result.failure;
    std::set<std::string> read;
    for (const std::string& host : log) {
        // Host paths become DOS-style paths relative to the run directory; when no relative path
        // exists the whole path is used.
        std::string relative = std::filesystem::path(host).lexically_relative(result.directory).generic_string();
        if (relative.empty())
            relative = std::filesystem::path(host).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        read.insert(Lower(relative));
    }
    std::vector<std::string> files;
    for (const fixturegen::DataFile& file : clean.data.Files())
        if (IsDescription(file.dosPath) && read.count(Lower(file.dosPath)) != 0)
            files.push_back(file.dosPath);
    return files;
}

// Returns the number of units this shard ran.
int BreakEveryNumber(const ProgramRun& clean, const std::function<bool(const std::string& dosPath)>& filter,
                     const EndCheck& check, const BreakPlan& plan)
{
    const auto lowered = [](const std::vector<std::string>& keys) {
        std::set<std::string> set;
        for (const std::string& key : keys)
            set.insert(Lower(key));
        return set;
    };
    // Keys are compared in lower case, as the places' keys are below.
    const std::set<std::string> hiding = lowered(plan.hidingKeys);
    const std::set<std::string> ending = lowered(plan.endingKeys);
    // The units of work, in the order of the files read: a file with hiding
    // keys broken whole once, not taken apart; each number of an ending key
    // broken on its own; the other numbers in parts of at most PartSize,
    // each broken and taken apart as described.
    struct Unit {
        const fixturegen::DataFile* file;
        std::vector<NumberPlace> places;
        bool takenApart;
    };
    std::vector<Unit> units;
    for (const std::string& name : DescriptionsRead(clean)) {
        // Files the filter refuses, or that the run data cannot find, are skipped.
        const fixturegen::DataFile* file = filter(name) ? clean.data.Find(name) : nullptr;
        if (file == nullptr)
            continue;
        const std::string text(file->bytes.begin(), file->bytes.end());
        const std::vector<NumberPlace> places = DescriptionNumbers(text);
        std::vector<NumberPlace> shown;
        bool hides = false;
        for (const NumberPlace& p : places) {
            const std::string key = Lower(p.key);
            if (hiding.count(key) != 0)
                hides = true;
            else if (ending.count(key) != 0)
                units.push_back({file, {p}, false});
            else
                shown.push_back(p);
        }
        // A hiding key adds one more unit with every number of the file, while its ending-key
        // units and parts still stand.
        if (hides)
            units.push_back({file, places, false});
        // Splits the remaining numbers into parts of PartSize; with 25 of them and a PartSize of
        // 10, parts of 10, 10 and 5.
        for (std::size_t first = 0; first < shown.size(); first += PartSize) {
            const std::size_t last = std::min(first + PartSize, shown.size());
            units.push_back({file, std::vector<NumberPlace>(shown.begin() + static_cast<std::ptrdiff_t>(first),
                                                            shown.begin() + static_cast<std::ptrdiff_t>(last)),
                             true});
        }
    }
    int run = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Unit i belongs to shard i mod shards: with 3 shards, shard 1 runs units 1, 4, 7 and so
        // on.
        if (static_cast<int>(i % static_cast<std::size_t>(plan.shards)) != plan.shard)
            continue;
        const Unit& unit = units[i];
        // Only parts are halved on failure; hiding and ending units each run once.
        if (unit.takenApart)
            BreakAndRun(clean, *unit.file, unit.places, check);
        else
            RunsOn(clean, *unit.file, unit.places, check);
        ++run;
    }
    return run;
}

} // namespace runner
