// The trade items' texts as the depot's info panel shows them: each item's
// full name and what it does, in Russian (code page 866), in lines that fit
// the panel.
#include "tools/fixturegen/TradeData.h"

#include "tools/fixturegen/ItemTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

// The lines of a text file as the panel prints them: split at CR LF, which
// ends every line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    EXPECT_EQ(from, text.size()) << "the last line ends in CR LF";
    return lines;
}

// Code page 866's capital Cyrillic letters in small ones.
std::string Lower866(std::string text)
{
    for (char& c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80 && b <= 0x8F)
            c = static_cast<char>(b + 0x20);
        else if (b >= 0x90 && b <= 0x9F)
            c = static_cast<char>(b + 0x50);
    }
    return text;
}

// The info panel prints the text from row 30 in dpsmall.fnt (6 x 10) on a
// canvas of 128 x 200, above the item's film: 21 characters a line, and
// four lines end at row 70, above the item.
TEST(TradeDataTest, EveryItemTextFitsTheInfoPanel)
{
    EXPECT_EQ(fg::ItemTextColumns, 128 / 6);
    EXPECT_LE(30 + 10 * fg::ItemTextRows, 70);
    std::set<std::string> seen;
    for (const fg::TradeItem& item : fg::TradeItems()) {
        const std::string text = fg::ItemText(item.code);
        const std::vector<std::string> lines = Lines(text);
        EXPECT_GE(lines.size(), 2u) << item.code << ": a name and what it does";
        EXPECT_LE(lines.size(), static_cast<std::size_t>(fg::ItemTextRows)) << item.code;
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty()) << item.code;
            EXPECT_LE(line.size(), static_cast<std::size_t>(fg::ItemTextColumns)) << item.code << ": " << line;
        }
        EXPECT_TRUE(seen.insert(text).second) << item.code << " says what another item says";
    }
    EXPECT_EQ(seen.size(), 68u);
}

// Russian in code page 866: Cyrillic letters, printable ASCII and CR LF,
// nothing of code page 866's box drawing at B0h..DFh (where the lead bytes
// of UTF-8's Cyrillic, D0h and D1h, would land), no other control byte.
TEST(TradeDataTest, TheItemTextsAreRussianInCodePage866)
{
    for (const fg::TradeItem& item : fg::TradeItems()) {
        const std::string text = fg::ItemText(item.code);
        int cyrillic = 0;
        for (const char c : text) {
            const auto b = static_cast<std::uint8_t>(c);
            EXPECT_TRUE(b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7F) || (b >= 0x80 && b < 0xB0) ||
                        (b >= 0xE0 && b <= 0xF1))
                << item.code << ": byte " << int(b);
            cyrillic += (b >= 0x80 && b < 0xB0) || (b >= 0xE0 && b <= 0xF1) ? 1 : 0;
        }
        EXPECT_GT(cyrillic, static_cast<int>(text.size()) / 2) << item.code;
    }
}

// Each text speaks of its item's kind, by the item table's code ranges.
TEST(TradeDataTest, EachItemTextSpeaksOfItsKind)
{
    struct Kind {
        std::int32_t first, last;
        const char* word; // small letters, code page 866
    } const kinds[] = {
        {1, 22, "\xe2\xae\xe0\xaf"},                                // torp (torpedo)
        {1025, 1032, "\xac\xa0\xa3\xa0\xa7\xa8\xad"},               // magazin (magazine)
        {3073, 3083, "\xaf\xe3\xe8\xaa"},                           // pushk (gun)
        {4097, 4099, "\xa3\xa5\xad\xa5\xe0\xa0\xe2\xae\xe0"},       // generator
        {4100, 4100, "\xed\xad\xa5\xe0\xa3\xa8"},                   // energi (energy: the booster)
        {4101, 4101, "\xa4\xa2\xa8\xa3\xa0\xe2\xa5\xab"},           // dvigatel (engine: the silator)
        {5121, 5124, "\xa1\xe0\xae\xad"},                           // bron (armour)
        {5126, 5126, "\xaf\xae\xaa\xe0\xeb\xe2\xa8"},               // pokryti (coat: the NR skin)
        {6145, 6148, "\xe1\xab\xeb\xe8\xa8\xe2"},                   // slyshit (hears: the sonars)
        {7169, 7177, "\xaf\xe0\xae\xa3\xe0\xa0\xac\xac"},           // programm (program)
        {8193, 8193, "\xac\xa0\xa3\xa0\xa7\xa8\xad"},               // magazin
        {8194, 8194, "\xaf\xe0\xae\xa3\xe0\xa0\xac\xac"},           // programm
        {9217, 9217, "\xaf\xe0\xa8\xac\xa0\xad\xaa"},               // primank (decoy: the buzzer)
        {9218, 9218, "\xe7\xa8\xad\xa8\xe2"},                       // chinit (mends: the repair unit)
    };
    int checked = 0;
    for (const fg::TradeItem& item : fg::TradeItems())
        for (const Kind& k : kinds)
            if (item.code >= k.first && item.code <= k.last) {
                EXPECT_NE(Lower866(fg::ItemText(item.code)).find(k.word), std::string::npos) << item.code;
                ++checked;
            }
    EXPECT_EQ(checked, 68);
}

} // namespace
