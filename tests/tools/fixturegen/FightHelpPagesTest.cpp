// fight's help pages in the demo set and the README's key table of fight:
// both name the keys fight takes, no key more and none less, and the pages
// fit the help screen.
//
// A help line is a key column and a text, parted by two blanks or more (a
// heading has no such gap); in the README's table every code span of the
// second column is a key. In both, keys are parted by " / " or ", ", "PAD"
// is followed by one or more pad keys ("PAD 4 6 8 2"), and "F6-F8",
// "ALT+1-4" and "0-9" stand for the keys from the first to the last.
#include "tools/fixturegen/FightFixtures.h"

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The keys fight's input dispatch takes while the ship is alive (the keys
// read from the keyboard's ring, the held keys a, z, q and Space, the
// cursor keys the cockpit steers by), in the spelling of the help pages
// (lower-cased). The digits are the middle monitor's menu entries and the
// lost ship's choices. Left out: the two Ctrl keys held together with 0-4,
// the mission's debug switches, which no player is told of.
const std::set<std::string>& KeysFightTakes()
{
    static const std::set<std::string> keys = {
        // Flight.
        "up", "down", "left", "right", "s", "=", "x", "-", "c", "a", "z", "q", "`", "alt+y",
        // Weapons.
        "space", "tab", "enter", "d", "backspace", "o", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
        // Targets, navigation and sonar.
        "l", "t", "u", "j", "g", "n", "alt+n", "r", "alt+r", "alt+s", "alt+t",
        // Monitors and their menus.
        "f1", "f2", "f3", "f4", "i", "alt+i", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
        // Sound.
        "alt+f1", "alt+f2", "alt+0", "alt+1", "alt+2", "alt+3", "alt+4",
        // Views.
        "pad 0", "pad 5", "pad 1", "pad 7", "pad del", "pad 4", "pad 6", "pad 8", "pad 2", "pad 9", "pad 3",
        "alt+f5", "alt+f6", "alt+f",
        // Screens, menu, pause, screenshot.
        "h", "m", "b", "escape", "alt+a", "p", "alt+p"};
    return keys;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The keys one entry names ("PAD 9 3", "F6-F8", "ALT+1-4", "Q"), lower-cased.
void AddKeys(const std::string& entry, std::set<std::string>& keys)
{
    const std::string e = Lower(entry);
    if (e.rfind("pad ", 0) == 0) {
        std::istringstream pads(e.substr(4));
        for (std::string pad; pads >> pad;)
            keys.insert("pad " + pad);
        return;
    }
    // A range: a prefix, a first and a last number, the second one with or
    // without the prefix.
    static const std::regex range("([a-z+]*?)([0-9]+)-([a-z+]*)([0-9]+)");
    std::smatch m;
    if (std::regex_match(e, m, range) && (m[3].str().empty() || m[3].str() == m[1].str())) {
        for (int k = std::stoi(m[2].str()); k <= std::stoi(m[4].str()); ++k)
            keys.insert(m[1].str() + std::to_string(k));
        return;
    }
    keys.insert(e);
}

// The entries of a key column, parted by " / " or ", ".
void AddKeyColumn(const std::string& column, std::set<std::string>& keys)
{
    std::size_t at = 0;
    while (at <= column.size()) {
        std::size_t end = std::min(column.find(" / ", at), column.find(", ", at));
        if (end == std::string::npos)
            end = column.size();
        AddKeys(column.substr(at, end - at), keys);
        at = end + (end < column.size() && column[end] == ' ' ? 3 : 2);
    }
}

std::vector<std::string> Lines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size())
        lines.push_back(text.substr(at, next - at));
    if (at < text.size())
        lines.push_back(text.substr(at)); // a last line without its end
    return lines;
}

std::set<std::string> HelpPageKeys()
{
    std::set<std::string> keys;
    for (int page = 0; page < 3; ++page)
        for (const std::string& line : Lines(fixturegen::HelpPageText(page), "\r\n")) {
            const std::size_t gap = line.find("  ");
            if (gap != std::string::npos)
                AddKeyColumn(line.substr(0, gap), keys);
        }
    return keys;
}

// The code spans of a line of Markdown: a run of backticks opens one, the
// next run of as many closes it; one blank inside each end is dropped when
// both ends have one ("`` ` ``" is the backquote).
std::vector<std::string> CodeSpans(const std::string& line)
{
    std::vector<std::string> spans;
    std::size_t at = 0;
    while ((at = line.find('`', at)) != std::string::npos) {
        std::size_t ticks = line.find_first_not_of('`', at);
        if (ticks == std::string::npos)
            break;
        const std::size_t count = ticks - at;
        const std::string fence(count, '`');
        std::size_t close = ticks;
        while ((close = line.find(fence, close)) != std::string::npos &&
               close + count < line.size() && line[close + count] == '`')
            close = line.find_first_not_of('`', close);
        if (close == std::string::npos)
            break;
        std::string span = line.substr(ticks, close - ticks);
        if (span.size() > 2 && span.front() == ' ' && span.back() == ' ')
            span = span.substr(1, span.size() - 2);
        spans.push_back(span);
        at = close + count;
    }
    return spans;
}

// The rows of the README's table headed "| `fight` | keys |", without the
// head and its rule.
std::vector<std::string> ReadmeKeyRows()
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::vector<std::uint8_t> bytes =
        testsupport::ScratchDirectory::ReadBytes(std::string(source ? source : ".") + "/README.md");
    std::vector<std::string> rows;
    bool inTable = false;
    for (const std::string& line : Lines(std::string(bytes.begin(), bytes.end()), "\n")) {
        if (line == "| `fight` | keys |") {
            inTable = true;
        } else if (inTable && line.rfind("|", 0) != 0) {
            break;
        } else if (inTable && line.rfind("|---", 0) != 0) {
            rows.push_back(line);
        }
    }
    return rows;
}

std::set<std::string> ReadmeKeys(const std::vector<std::string>& rows)
{
    std::set<std::string> keys;
    for (const std::string& row : rows) {
        // The second column: after the row's first cell, "| what |".
        const std::size_t second = row.find('|', 1);
        for (const std::string& span : CodeSpans(row.substr(second + 1)))
            AddKeyColumn(span, keys);
    }
    return keys;
}

std::string Listed(const std::set<std::string>& keys)
{
    std::string s;
    for (const std::string& k : keys)
        s += " [" + k + "]";
    return s;
}

// Those of a that b lacks.
std::set<std::string> Missing(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// The reading itself: ranges, pad lists, the backquote's code span and both
// separators.
TEST(FightHelpPagesTest, KeyColumnsAndCodeSpansReadAsKeys)
{
    std::set<std::string> keys;
    AddKeyColumn("PAD 9 3 / F6-F8, ALT+1-4", keys);
    AddKeyColumn("0-2 / - / ALT+F1", keys);
    EXPECT_EQ(keys, (std::set<std::string>{"pad 9", "pad 3", "f6", "f7", "f8", "alt+1", "alt+2", "alt+3", "alt+4",
                                           "0", "1", "2", "-", "alt+f1"}));
    EXPECT_EQ(CodeSpans("| speed | `s` or `=`, `` ` `` (backquote), `Alt+Y` |"),
              (std::vector<std::string>{"s", "=", "`", "Alt+Y"}));
}

TEST(FightHelpPagesTest, TheHelpPagesNameTheKeysFightTakes)
{
    const std::set<std::string> help = HelpPageKeys();
    const std::set<std::string> untold = Missing(KeysFightTakes(), help);
    const std::set<std::string> unknown = Missing(help, KeysFightTakes());
    EXPECT_TRUE(untold.empty()) << "not on the help pages:" << Listed(untold);
    EXPECT_TRUE(unknown.empty()) << "keys fight does not take:" << Listed(unknown);
}

TEST(FightHelpPagesTest, TheReadmeKeyTableNamesTheKeysOfTheHelpPages)
{
    const std::vector<std::string> rows = ReadmeKeyRows();
    ASSERT_GE(rows.size(), 5u) << "README.md: no table headed | `fight` | keys |";
    const std::set<std::string> readme = ReadmeKeys(rows);
    const std::set<std::string> help = HelpPageKeys();
    EXPECT_TRUE(Missing(help, readme).empty()) << "not in the README:" << Listed(Missing(help, readme));
    EXPECT_TRUE(Missing(readme, help).empty()) << "not on the help pages:" << Listed(Missing(readme, help));
}

// Three pages of exactly the 20 lines the screen shows (so that a page
// clears all of the one before), CR LF line ends, printable ASCII, and no
// line longer than 80 characters: the frame holds 86 of the rule glyph,
// 4 pixels are left on each side, and a few of the letters are one pixel
// wider than the rule's cell.
TEST(FightHelpPagesTest, ThePagesFitTheHelpScreen)
{
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const std::string text = fixturegen::HelpPageText(page);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        const std::vector<std::string> lines = Lines(text, "\r\n");
        EXPECT_EQ(lines.size(), 20u);
        EXPECT_FALSE(lines.front().empty());
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 80u) << line;
            for (char c : line)
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
        }
    }
}

} // namespace
