// The demo sets' fonts, read by the font library and drawn by a canvas as
// the programs draw their texts: every character the programs print in a
// font has ink and a picture of its own, and the pictures are letters (a
// Cyrillic letter that looks like a Latin one draws as it, the German
// letters are their base letters with dots, signs stand where signs stand,
// the dots of the full stop and the colon are squares).
#include "tools/fixturegen/GameFonts.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/images/ResourceLibrary.h"
#include "tests/display/DisplayTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fg = fixturegen;
using testsupport::ScratchDirectory;

// What the programs print in each font (which set of letters at the codes
// where code pages 866 and 437 differ, and the pictures of their own), and
// the font's line height.
enum class Letters { Russian, German };
enum class Own { None, Rule, Caret, Arrows };
struct Expected {
    Letters letters;
    Own own;
    std::int32_t lineHeight;
    std::uint16_t colour; // the cockpit fonts' ink; 0 for the one-colour fonts
};
const std::map<std::string, Expected>& ExpectedFonts()
{
    static const std::map<std::string, Expected> fonts = {
        {"cpit1ahc.fnt", {Letters::Russian, Own::Rule, 8, fg::FontColourA}},
        {"cpit1bhc.fnt", {Letters::Russian, Own::Rule, 8, fg::FontColourB}},
        {"cpit1chc.fnt", {Letters::Russian, Own::Rule, 8, fg::FontColourC}},
        {"dpsmall.fnt", {Letters::Russian, Own::None, 10, 0}},
        {"dpmedium.fnt", {Letters::Russian, Own::None, 13, 0}},
        {"dplarge.fnt", {Letters::Russian, Own::None, 15, 0}},
        {"std3.fnt", {Letters::Russian, Own::None, 15, 0}},
        {"dpmedmon.fnt", {Letters::German, Own::None, 13, 0}},
        {"dpsmamon.fnt", {Letters::German, Own::None, 10, 0}},
        {"nfont1a.fnt", {Letters::German, Own::Arrows, 10, 0}},
        {"nfont1b.fnt", {Letters::German, Own::Caret, 10, 0}},
        {"std1.fnt", {Letters::German, Own::None, 10, 0}},
        {"std2.fnt", {Letters::German, Own::None, 13, 0}},
    };
    return fonts;
}

// Code page 437's German letters and code page 866's Cyrillic alphabet.
constexpr std::uint8_t kGerman[] = {0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1}; // ü ä Ä ö Ö Ü ß
std::vector<int> Cyrillic()
{
    std::vector<int> codes;
    for (int c = 0x80; c <= 0xAF; ++c)
        codes.push_back(c);
    for (int c = 0xE0; c <= 0xF1; ++c) // р .. я, Ё, ё
        codes.push_back(c);
    return codes;
}

// Cyrillic letters that are the Latin letter's shape (code page 866 code,
// Latin letter): a font may draw them alike. The first group every font of
// the sets draws alike.
const std::vector<std::pair<int, char>> kAlwaysAlike = {
    {0x80, 'A'}, {0x85, 'E'}, {0x8C, 'M'}, {0x8D, 'H'}, {0x8E, 'O'}, {0x90, 'P'}, {0x91, 'C'},
    {0x92, 'T'}, {0xA0, 'a'}, {0xA5, 'e'}, {0xAE, 'o'}, {0xE1, 'c'}, {0xE5, 'x'}};
const std::vector<std::pair<int, char>> kMayBeAlike = {
    {0x82, 'B'}, {0x8A, 'K'}, {0x95, 'X'}, {0xE0, 'p'}, {0xE3, 'y'}};

// A drawn character: its advance and its ink, row by row.
struct Picture {
    std::int32_t width = 0;
    std::vector<bool> ink;
    bool operator<(const Picture& o) const { return width != o.width ? width < o.width : ink < o.ink; }
    bool operator==(const Picture& o) const { return width == o.width && ink == o.ink; }
};

class GameFontsTest : public displaytest::DisplayTest {
protected:
    // Every font file of the whole game's set below gfx\fnt\ of the scratch
    // directory.
    void SetUp() override
    {
        DisplayTest::SetUp();
        for (const auto& [name, bytes] : FontFiles(fg::GameDataSet())) {
            ScratchDirectory::WriteBytes("gfx/fnt/" + name, bytes);
            names_.push_back(name);
        }
    }

    static std::map<std::string, std::vector<std::uint8_t>> FontFiles(const fg::DataSet& set)
    {
        std::map<std::string, std::vector<std::uint8_t>> files;
        const std::string prefix = "gfx\\fnt\\";
        for (const fg::DataFile& f : set.Files())
            if (f.dosPath.compare(0, prefix.size(), prefix) == 0)
                files.emplace(f.dosPath.substr(prefix.size()), f.bytes);
        return files;
    }

    // The character as the canvas prints it in the font: on a 16-bit
    // canvas for the cockpit's fonts (without a background, as the cockpit
    // prints), on an 8-bit one in colour 1 for the others. Each ink pixel
    // of a cockpit font must be its colour. The picture has the font's
    // line height in rows unless more are asked for.
    Picture Draw(const std::string& font, int code, const Expected& expected, std::int32_t rows = 0)
    {
        const bool wide = expected.colour != 0;
        const std::int32_t w = 24, h = rows > 0 ? rows : expected.lineHeight;
        PixelBuffer buffer(wide ? 2 * w : w, h);
        std::fill(buffer.Pixels(), buffer.Pixels() + (wide ? 2 * w : w) * h, 0);
        Picture picture;
        {
            Canvas canvas(&buffer, 0, 0, w, h);
            canvas.SetFont(font.c_str());
            canvas.SetColour(1);
            canvas.SetBackground(Canvas::NoBackground);
            canvas.SetCursor(0, 0);
            canvas.PutChar(code);
            picture.width = std::min(canvas.GetCursorX(), w);
        }
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < picture.width && x < w; ++x) {
                std::uint32_t v = buffer.Pixels()[y * (wide ? 2 * w : w) + (wide ? 2 * x : x)];
                if (wide)
                    v |= static_cast<std::uint32_t>(buffer.Pixels()[y * 2 * w + 2 * x + 1]) << 8;
                if (v != 0 && wide) {
                    EXPECT_EQ(v, expected.colour) << font << " code " << code;
                }
                picture.ink.push_back(v != 0);
            }
        return picture;
    }

    std::vector<std::string> names_;
};

bool Ink(const Picture& p, std::int32_t x, std::int32_t y)
{
    return p.ink[static_cast<std::size_t>(y * p.width + x)];
}
std::int32_t Height(const Picture& p)
{
    return p.width > 0 ? static_cast<std::int32_t>(p.ink.size()) / p.width : 0;
}
int InkCount(const Picture& p)
{
    int n = 0;
    for (bool b : p.ink)
        n += b ? 1 : 0;
    return n;
}
// The rows (or the columns) that hold ink.
std::set<std::int32_t> InkLines(const Picture& p, bool rows)
{
    std::set<std::int32_t> lines;
    for (std::int32_t y = 0; y < Height(p); ++y)
        for (std::int32_t x = 0; x < p.width; ++x)
            if (Ink(p, x, y))
                lines.insert(rows ? y : x);
    return lines;
}
// The first and the last row with ink (-1 without ink).
std::int32_t TopInk(const Picture& p)
{
    const std::set<std::int32_t> rows = InkLines(p, true);
    return rows.empty() ? -1 : *rows.begin();
}
std::int32_t BottomInk(const Picture& p)
{
    const std::set<std::int32_t> rows = InkLines(p, true);
    return rows.empty() ? -1 : *rows.rbegin();
}

// The codes the programs print in a font of that kind.
std::vector<int> PrintedCodes(const Expected& e)
{
    std::vector<int> codes;
    for (int c = 33; c <= 126; ++c)
        codes.push_back(c);
    if (e.letters == Letters::Russian)
        for (int c : Cyrillic())
            if (!(e.own == Own::Rule && c == fg::RuleCode))
                codes.push_back(c);
    if (e.letters == Letters::German)
        for (int c : kGerman)
            codes.push_back(c);
    if (e.own == Own::Rule)
        codes.push_back(fg::RuleCode); // the т that is the rule
    if (e.own == Own::Caret)
        codes.push_back(fg::CaretCode);
    if (e.own == Own::Arrows)
        for (int i = 0; i < fg::ArrowCells; ++i) {
            codes.push_back(fg::FirstUpArrowCode + i);
            codes.push_back(fg::FirstDownArrowCode + i);
        }
    return codes;
}

TEST_F(GameFontsTest, EverySetWritesTheGameFontsInTheirSizes)
{
    std::set<std::string> expected;
    for (const auto& [name, e] : ExpectedFonts())
        expected.insert(name);
    EXPECT_EQ(std::set<std::string>(names_.begin(), names_.end()), expected);
    // fight's and desktop's own sets write the same files.
    const auto game = FontFiles(fg::GameDataSet());
    for (const fg::DataSet& set : {fg::FightDataSet(), fg::DesktopDataSet()})
        for (const auto& [name, bytes] : FontFiles(set)) {
            ASSERT_EQ(game.count(name), 1u) << name;
            EXPECT_EQ(game.at(name), bytes) << name;
        }
    for (const std::string& name : names_) {
        auto* font = dynamic_cast<Font*>(FontLibrary().Get(name.c_str()));
        ASSERT_NE(font, nullptr) << name;
        const Expected& e = ExpectedFonts().at(name);
        EXPECT_EQ(font->GetLineHeight(), e.lineHeight) << name;
        // The cockpit's fonts are 16-bit glyphs in their own colours, the
        // others one-colour shapes.
        EXPECT_EQ(font->IsShapeFont(), e.colour == 0 ? 1 : 0) << name;
        EXPECT_EQ(font->GetFirstChar(), 32) << name;
        EXPECT_EQ(font->GetGlyphCount(), 224) << name;
        FontLibrary().Release(font);
    }
}

TEST_F(GameFontsTest, EveryPrintedCharacterHasInkAndAPictureOfItsOwn)
{
    std::set<std::pair<int, int>> alike;
    for (const auto& pairs : {kAlwaysAlike, kMayBeAlike})
        for (const auto& [cyrillic, latin] : pairs)
            alike.insert({static_cast<int>(static_cast<unsigned char>(latin)), cyrillic});
    for (const std::string& name : names_) {
        const Expected& e = ExpectedFonts().at(name);
        const Picture space = Draw(name, ' ', e);
        EXPECT_GT(space.width, 0) << name;
        EXPECT_EQ(InkCount(space), 0) << name << ": the space";
        std::map<Picture, int> seen;
        for (int code : PrintedCodes(e)) {
            const Picture p = Draw(name, code, e);
            EXPECT_GT(InkCount(p), 0) << name << ": code " << code << " draws nothing";
            const auto [at, added] = seen.emplace(p, code);
            if (!added) {
                EXPECT_TRUE(alike.count({at->second, code}) > 0)
                    << name << ": codes " << at->second << " and " << code << " draw the same picture";
            }
        }
    }
}

TEST_F(GameFontsTest, CyrillicLettersThatLookLatinDrawAsTheLatinOnes)
{
    for (const std::string& name : names_) {
        const Expected& e = ExpectedFonts().at(name);
        if (e.letters != Letters::Russian)
            continue;
        for (const auto& [cyrillic, latin] : kAlwaysAlike)
            EXPECT_TRUE(Draw(name, cyrillic, e) == Draw(name, static_cast<unsigned char>(latin), e))
                << name << ": code " << cyrillic << " and " << latin;
    }
}

TEST_F(GameFontsTest, GermanLettersAreTheirBaseLettersWithDots)
{
    // ü ä ö: the small letter's ink and more above it; Ä Ö Ü: ink above
    // the capital's top. ß is none of the others (the test above).
    const struct {
        int code;
        char base;
        bool small;
    } letters[] = {{0x81, 'u', true}, {0x84, 'a', true}, {0x94, 'o', true},
                   {0x8E, 'A', false}, {0x99, 'O', false}, {0x9A, 'U', false}};
    for (const std::string& name : names_) {
        const Expected& e = ExpectedFonts().at(name);
        if (e.letters != Letters::German)
            continue;
        for (const auto& l : letters) {
            const Picture umlaut = Draw(name, l.code, e);
            const Picture base = Draw(name, static_cast<unsigned char>(l.base), e);
            ASSERT_EQ(umlaut.width, base.width) << name << " " << l.base;
            EXPECT_LT(TopInk(umlaut), TopInk(base)) << name << ": dots over " << l.base;
            if (l.small)
                for (std::int32_t y = 0; y < Height(base); ++y)
                    for (std::int32_t x = 0; x < base.width; ++x)
                        if (Ink(base, x, y)) {
                            EXPECT_TRUE(Ink(umlaut, x, y)) << name << " " << l.base << " at " << x << "," << y;
                        }
        }
    }
}

TEST_F(GameFontsTest, SignsStandWhereSignsStand)
{
    for (const std::string& name : names_) {
        const Expected& e = ExpectedFonts().at(name);
        const std::int32_t middle = e.lineHeight / 2;
        // The full stop low, the apostrophe and the quotes high.
        EXPECT_GE(TopInk(Draw(name, '.', e)), middle) << name;
        EXPECT_GE(TopInk(Draw(name, '_', e)), middle) << name;
        EXPECT_LT(BottomInk(Draw(name, '\'', e)), middle) << name;
        EXPECT_LT(BottomInk(Draw(name, '"', e)), middle) << name;
        // The hyphen one row, the bar one column, the colon two dots.
        EXPECT_EQ(InkLines(Draw(name, '-', e), true).size(), 1u) << name;
        EXPECT_EQ(InkLines(Draw(name, '|', e), false).size(), 1u) << name;
        const Picture colon = Draw(name, ':', e);
        const std::set<std::int32_t> rows = InkLines(colon, true);
        EXPECT_GT(*rows.rbegin() - *rows.begin() + 1, static_cast<std::int32_t>(rows.size())) << name << ": ':'";
        // A lower-case letter reaches no higher than its capital.
        EXPECT_GT(TopInk(Draw(name, 'o', e)), TopInk(Draw(name, 'O', e))) << name;
    }
}

// The ink of the picture's rows first to last (inclusive) as blocks: true
// when it is one solid square of 2 x 2 pixels; its left column in left.
bool SquareDotIn(const Picture& p, std::int32_t first, std::int32_t last, std::int32_t& left)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> ink;
    for (std::int32_t y = first; y <= last; ++y)
        for (std::int32_t x = 0; x < p.width; ++x)
            if (Ink(p, x, y))
                ink.emplace_back(x, y);
    if (ink.size() != 4u)
        return false;
    left = ink[0].first;
    const std::int32_t top = ink[0].second;
    return ink[1] == std::pair{left + 1, top} && ink[2] == std::pair{left, top + 1} &&
           ink[3] == std::pair{left + 1, top + 1};
}

// The dots of the full stop and the colon are solid squares of 2 x 2
// pixels, which read as a stop and a colon on the screens, not as a small
// plus sign: the full stop one on the base line, the colon two in the same
// columns, one row or more apart, the semicolon's upper dot one.
TEST_F(GameFontsTest, TheStopsAndTheColonsDotsAreSquares)
{
    for (const std::string& name : names_) {
        const Expected& e = ExpectedFonts().at(name);
        std::int32_t left = 0;
        const Picture stop = Draw(name, '.', e);
        EXPECT_TRUE(SquareDotIn(stop, 0, Height(stop) - 1, left)) << name << ": '.'";
        EXPECT_EQ(BottomInk(stop), BottomInk(Draw(name, 'a', e))) << name << ": '.' on the base line";
        const Picture colon = Draw(name, ':', e);
        const std::set<std::int32_t> rows = InkLines(colon, true);
        ASSERT_EQ(rows.size(), 4u) << name << ": ':'";
        const std::int32_t upperEnd = *std::next(rows.begin());
        const std::int32_t lowerStart = *std::next(rows.begin(), 2);
        std::int32_t upperLeft = 0, lowerLeft = 0;
        EXPECT_TRUE(SquareDotIn(colon, 0, upperEnd, upperLeft)) << name << ": ':' above";
        EXPECT_TRUE(SquareDotIn(colon, lowerStart, Height(colon) - 1, lowerLeft)) << name << ": ':' below";
        EXPECT_EQ(upperLeft, lowerLeft) << name << ": ':'";
        EXPECT_GT(lowerStart, upperEnd + 1) << name << ": ':'";
        const Picture semicolon = Draw(name, ';', e);
        EXPECT_TRUE(SquareDotIn(semicolon, 0, *std::next(InkLines(semicolon, true).begin()), left))
            << name << ": ';' above";
    }
}

TEST_F(GameFontsTest, TheProgramsOwnPicturesAreThere)
{
    for (const std::string& name : names_) {
        const Expected& e = ExpectedFonts().at(name);
        if (e.own == Own::Rule) {
            // A row of rule glyphs is an unbroken line: one row of the
            // glyph is ink from its first column to its last.
            const Picture rule = Draw(name, fg::RuleCode, e);
            bool line = false;
            for (std::int32_t y = 0; y < Height(rule); ++y) {
                bool full = true;
                for (std::int32_t x = 0; x < rule.width; ++x)
                    full = full && Ink(rule, x, y);
                line = line || full;
            }
            EXPECT_TRUE(line) << name;
        }
        if (e.own == Own::Arrows) {
            // The down arrow is the up arrow upside down; the up arrow's
            // point is its top row of ink, in the middle two cells only.
            std::int32_t top = e.lineHeight;
            std::vector<Picture> up;
            for (int i = 0; i < fg::ArrowCells; ++i) {
                up.push_back(Draw(name, fg::FirstUpArrowCode + i, e));
                const Picture down = Draw(name, fg::FirstDownArrowCode + i, e);
                ASSERT_EQ(up[i].width, down.width) << name;
                for (std::int32_t y = 0; y < e.lineHeight; ++y)
                    for (std::int32_t x = 0; x < down.width; ++x)
                        EXPECT_EQ(Ink(up[i], x, y), Ink(down, x, e.lineHeight - 1 - y)) << name << " cell " << i;
                top = std::min(top, TopInk(up[i]));
            }
            EXPECT_GT(TopInk(up.front()), top) << name;
            EXPECT_GT(TopInk(up.back()), top) << name;
            EXPECT_EQ(TopInk(up[1]), top) << name;
            EXPECT_EQ(TopInk(up[2]), top) << name;
        }
    }
}

TEST_F(GameFontsTest, TheNotebookButtonFontFitsWhereTheProgramsPrintIt)
{
    // fight's intro prints its prompt centred on a strip of 320 x 10
    // pixels; the task page's INFO buttons are 40 x 10 with the caption
    // "INFO", its scroll buttons 60 x 13 with four arrow cells each; the
    // notebook's menu buttons are as large as their captions in nfont1b.
    const std::string name = "nfont1a.fnt";
    const Expected& e = ExpectedFonts().at(name);
    constexpr std::int32_t StripRows = 10, InfoWidth = 40, ScrollWidth = 60, ScrollRows = 13;
    auto* font = dynamic_cast<Font*>(FontLibrary().Get(name.c_str()));
    ASSERT_NE(font, nullptr);
    EXPECT_LE(font->GetLineHeight(), StripRows);
    EXPECT_LE(font->StringWidth("INFO"), InfoWidth);
    auto* text = dynamic_cast<Font*>(FontLibrary().Get("nfont1b.fnt"));
    ASSERT_NE(text, nullptr);
    for (const char* caption : {"ZURUECK", "OPTIONEN", "\x9a" "BER"}) {
        EXPECT_LE(font->StringWidth(caption), text->StringWidth(caption)) << caption;
    }
    EXPECT_LE(font->GetLineHeight(), text->GetLineHeight());
    FontLibrary().Release(text);
    FontLibrary().Release(font);
    // No character of the font inks below the strip's last row, drawn on
    // a taller canvas.
    for (int code : PrintedCodes(e)) {
        const Picture p = Draw(name, code, e, 2 * StripRows);
        EXPECT_LT(BottomInk(p), StripRows) << "code " << code;
    }
    // An arrow's four cells fit its button, the caption's cell rows the
    // button's rows.
    std::int32_t arrowWidth = 0;
    for (int i = 0; i < fg::ArrowCells; ++i)
        arrowWidth += Draw(name, fg::FirstUpArrowCode + i, e).width;
    EXPECT_LE(arrowWidth, ScrollWidth);
    EXPECT_LE(e.lineHeight, ScrollRows);
}

// The weapon table's short names as the generator writes them, in the
// cockpit's font: made of their long name's letters in its order (a code such as "G01" or "P4" is
// not), and at most as wide as the column the slave monitor gives them: a
// gun's and a magazine's the name column, a torpedo's the narrow ammunition
// column. The turret programs' names are not printed there, but are made
// the same way.
TEST_F(GameFontsTest, TheWeaponsShortNamesComeFromTheirLongNamesAndFitTheirColumns)
{
    namespace c = fg::cockpit;
    auto* font = dynamic_cast<Font*>(FontLibrary().Get("cpit1ahc.fnt"));
    ASSERT_NE(font, nullptr);
    const auto fromLongName = [](const std::string& shortName, const std::string& longName) {
        std::size_t at = 0;
        for (const char ch : shortName) {
            if (ch == '.' || ch == ' ')
                continue;
            at = longName.find(ch, at);
            if (at == std::string::npos)
                return false;
            ++at;
        }
        return !shortName.empty();
    };
    const auto isCode = [](const std::string& name) {
        return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
               name.find_first_not_of("0123456789", 1) == std::string::npos;
    };
    struct Name {
        std::string shortName, longName;
        int column; // 0: not printed in the table
        std::string what;
    };
    std::vector<Name> names;
    for (int i = 0; i < fg::weapons::GunCount; ++i)
        names.push_back({fg::GunFixture(i).shortname, fg::GunFixture(i).longname,
                         c::WeaponTableAmmoX - c::WeaponTableNameX, "gun " + std::to_string(i)});
    for (int i = 0; i < fg::weapons::MagazineCount; ++i)
        names.push_back({fg::MagazineFixture(i).shortname, fg::MagazineFixture(i).longname,
                         c::WeaponTableAmmoX - c::WeaponTableNameX, "magazine " + std::to_string(i)});
    for (int i = 0; i < fg::weapons::TorpedoCount; ++i)
        names.push_back({fg::TorpedoFixture(i).shortname, fg::TorpedoFixture(i).longname,
                         c::WeaponTableStatusX - c::WeaponTableAmmoX, "torpedo " + std::to_string(i)});
    for (int i = 0; i < fg::weapons::SoftwareCount; ++i)
        names.push_back({fg::SoftwareShortName(i), fg::SoftwareLongName(i), 0, "program " + std::to_string(i)});
    for (const Name& n : names) {
        SCOPED_TRACE(n.what);
        EXPECT_TRUE(fromLongName(n.shortName, n.longName)) << n.shortName;
        EXPECT_FALSE(isCode(n.shortName)) << n.shortName;
        if (n.column > 0) {
            EXPECT_LE(font->StringWidth(n.shortName.c_str()), n.column) << n.shortName;
        }
    }
    FontLibrary().Release(font);
    // The rule sees a code.
    EXPECT_TRUE(isCode("G01"));
    EXPECT_TRUE(isCode("P4"));
    EXPECT_FALSE(fromLongName("T05", fg::TorpedoFixture(5).longname));
}

} // namespace
