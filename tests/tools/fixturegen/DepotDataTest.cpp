// The depot's demo data as the player sees it: the texts printed on the
// depot's panels and films (the GUI's text colour 1 and the description's
// colour 3) stand out from what lies behind them, and its buttons show what
// they do and fit the places the screen gives them.
#include "tools/fixturegen/DepotData.h"

#include "tests/tools/fixturegen/ScreenColours.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/ItemPictures.h"
#include "tools/fixturegen/TradeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;
namespace sc = screencolours;

// Every window keeps the GUI colours, and the depot's panels and films are
// drawn in them: the texts are judged against the GUI palette.
const std::vector<sc::Rgb>& GuiColours()
{
    static const std::vector<sc::Rgb> gui = [] {
        fg::DesktopDataOptions options;
        options.films = false;
        return sc::PaletteOf(fg::DesktopDataSet(options), "gfx\\pal\\gui\\border.pal");
    }();
    return gui;
}

void ExpectTextsReadableOn(const std::set<std::uint8_t>& colours, const char* what)
{
    const std::vector<sc::Rgb>& gui = GuiColours();
    for (const std::uint8_t b : colours)
        for (const int text : {1, 3})
            EXPECT_GE(sc::Contrast(gui[static_cast<std::size_t>(text)], gui[b]), sc::TextContrast)
                << what << ": text " << text << " on " << int(b);
}

// The background behind the repair panel, the strips and the info panel.
TEST(DepotDataTest, TheTextsStandOutFromTheDepotsBackground)
{
    fg::DataSet set;
    fg::AddDepotData(set, false);
    const sc::RawImage back = sc::RawImageOf(set, "gfx\\img\\desktop\\depot\\depoback.img");
    ASSERT_EQ(back.width, 555);
    ExpectTextsReadableOn(sc::ColoursOf(back.pixels), "depoback");
}

// The films behind the texts: the turning ship behind its name (row 0 on)
// and the credit line (the last 16 rows); the item behind its name, price
// and description (rows 0 to 69), in every frame.
TEST(DepotDataTest, TheTextsStandOutFromTheFilmsBehindThem)
{
    for (int i = 0; i < 2; ++i)
        for (std::int32_t t = 0; t < fg::TurningFilmFrames; ++t) {
            const fg::Picture8 p = fg::TurningFilmPicture(i, t);
            std::set<std::uint8_t> behind;
            for (std::int32_t y = 0; y < p.height; ++y)
                if (y < 16 || y >= p.height - 16)
                    for (std::int32_t x = 0; x < p.width; ++x)
                        behind.insert(p.At(x, y));
            ExpectTextsReadableOn(behind, "turning film");
        }
    for (const fg::TradeItem& item : fg::TradeItems()) {
        std::set<std::uint8_t> behind;
        for (std::int32_t t = 0; t < fg::ThingFilmFrames; ++t) {
            const fg::Picture8 p = fg::ItemFilmPicture(item.code, t);
            ASSERT_EQ(p.width, fg::ThingFilmWidth);
            for (std::int32_t y = 0; y < 70; ++y)
                for (std::int32_t x = 0; x < p.width; ++x)
                    behind.insert(p.At(x, y));
        }
        ExpectTextsReadableOn(behind, item.picture);
    }
}

// Each kind of item looks like what it is, in its film and in its icon:
// items of two kinds never share a picture (once all 70 films were one
// film); within a kind the ranks differ too.
TEST(DepotDataTest, EveryItemHasAPictureOfItsOwnKind)
{
    std::map<std::string, std::int32_t> icons, films;
    std::set<fg::ItemKind> kinds;
    for (const fg::TradeItem& item : fg::TradeItems()) {
        if (item.code / 1024 == 8)
            continue; // the symbol items, never shown
        SCOPED_TRACE(item.code);
        kinds.insert(fg::KindOfItem(item.code));
        const fg::Picture8 icon = fg::ItemIcon(item.code);
        const fg::Picture8 film = fg::ItemFilmPicture(item.code, 0);
        const auto [i, newIcon] = icons.emplace(std::string(icon.pixels.begin(), icon.pixels.end()), item.code);
        EXPECT_TRUE(newIcon) << "the icon of " << i->second;
        const auto [f, newFilm] = films.emplace(std::string(film.pixels.begin(), film.pixels.end()), item.code);
        EXPECT_TRUE(newFilm) << "the film of " << f->second;
        // The item fills a good part of its plate, and its film turns it.
        std::int32_t plate = 0;
        for (const std::uint8_t c : icon.pixels)
            plate += c == fg::ItemPlateColour ? 1 : 0;
        EXPECT_LT(plate, icon.width * icon.height * 9 / 10);
        EXPECT_NE(fg::ItemFilmPicture(item.code, fg::ThingFilmFrames / 4).pixels, film.pixels);
    }
    // Torpedo, magazine, revolver, gun, generator, booster, silator,
    // armour, skin, sonar, program, buzzer, repair unit.
    EXPECT_EQ(kinds.size(), 13u);
    EXPECT_EQ(fg::KindOfItem(3078), fg::ItemKind::Gun);
    EXPECT_EQ(fg::KindOfItem(9217), fg::ItemKind::Buzzer);
    EXPECT_EQ(fg::KindOfItem(7177), fg::ItemKind::Software);
    EXPECT_EQ(fg::KindOfItem(5126), fg::ItemKind::Skin);
}

// The films as the data set stores them: one of its own for every item.
TEST(DepotDataTest, TheItemFilmFilesDiffer)
{
    fg::DataSet set;
    fg::AddDepotData(set, true);
    std::set<std::string> films;
    std::int32_t count = 0;
    for (const fg::TradeItem& item : fg::TradeItems()) {
        if (item.code / 1024 == 8)
            continue;
        const std::string name = std::string(item.picture).substr(0, std::string(item.picture).size() - 4);
        const fg::DataFile* file = set.Find("gfx\\mvi\\thing\\" + name + ".mvi");
        ASSERT_NE(file, nullptr) << name;
        films.insert(std::string(file->bytes.begin(), file->bytes.end()));
        ++count;
    }
    EXPECT_EQ(static_cast<std::int32_t>(films.size()), count);
}

// The selection frame and the icons are one cell's size; the frame's ring
// lies in every icon's transparent band, just outside its plate, so that it
// shows on the icon whether it is drawn first (the fitted items' strip) or
// last (the offer strip).
TEST(DepotDataTest, TheSelectionFrameLiesAroundTheIconsPlate)
{
    const fg::Picture8 frame = fg::SelectionFramePicture();
    ASSERT_EQ(frame.width, 54); // the strips' cells are 54 x 48
    ASSERT_EQ(frame.height, 48);
    for (const fg::TradeItem& item : fg::TradeItems()) {
        SCOPED_TRACE(item.code);
        const fg::Picture8 icon = fg::ItemIcon(item.code);
        ASSERT_EQ(icon.width, frame.width);
        ASSERT_EQ(icon.height, frame.height);
        std::int32_t left = icon.width, top = icon.height, right = -1, bottom = -1;
        for (std::int32_t y = 0; y < icon.height; ++y)
            for (std::int32_t x = 0; x < icon.width; ++x) {
                if (frame.At(x, y) != 0) {
                    ASSERT_EQ(icon.At(x, y), 0) << x << ", " << y;
                }
                if (icon.At(x, y) != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        // The plate begins one pixel inside the ring on every side.
        EXPECT_EQ(left, 3);
        EXPECT_EQ(top, 3);
        EXPECT_EQ(right, icon.width - 4);
        EXPECT_EQ(bottom, icon.height - 4);
    }
    EXPECT_EQ(frame.At(0, 0), fg::SelectionFrameColour);
    EXPECT_EQ(frame.At(1, 24), fg::SelectionFrameColour);
    EXPECT_EQ(frame.At(2, 24), 0);
}

// The buttons as the screen places them: window, position and what must
// stay clear of them (the strips' mouse areas, the info panel's text).
struct ButtonPlace {
    const char* name;
    std::int32_t windowWidth, windowHeight, x, y;
    std::int32_t clearFrom, clearTo; // columns of the window the button must not reach
};
const ButtonPlace kPlaces[] = {
    {"gdlef", 512, 48, 0, 8, 41, 476},     {"gdrig", 512, 48, 480, 8, 41, 476},
    {"gdfli", 320, 200, 288, 168, 0, 0},   {"gdammo", 320, 200, 288, 0, 0, 0},
    {"gdsel", 176, 200, 136, 0, 0, 128},   {"gdtinf", 176, 200, 136, 56, 0, 128},
    {"gdbuy", 176, 200, 136, 168, 0, 128},
};

const fg::DataSet& DepotSet()
{
    static const fg::DataSet set = [] {
        fg::DataSet s;
        fg::AddDepotData(s, false);
        return s;
    }();
    return set;
}

sc::RawImage ButtonPicture(const char* name, bool down)
{
    return sc::RawImageOf(DepotSet(), std::string("gfx\\img\\desktop\\depot\\") + name + (down ? "d.img" : "u.img"));
}

// Each button lies inside its window, clear of the strip's mouse area or
// the info panel's text, and the info panel's three buttons (from top to
// bottom: sell, description, buy) do not overlap.
TEST(DepotDataTest, TheButtonsFitTheirPlaces)
{
    std::int32_t infoBottom = 0;
    for (const ButtonPlace& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const sc::RawImage up = ButtonPicture(place.name, false);
        const sc::RawImage down = ButtonPicture(place.name, true);
        EXPECT_EQ(down.width, up.width);
        EXPECT_EQ(down.height, up.height);
        EXPECT_GE(up.width, 24);
        EXPECT_GE(up.height, 24);
        EXPECT_LE(place.x + up.width, place.windowWidth);
        EXPECT_LE(place.y + up.height, place.windowHeight);
        if (place.clearTo > place.clearFrom) {
            EXPECT_TRUE(place.x + up.width <= place.clearFrom || place.x >= place.clearTo);
        }
        if (place.windowWidth == 176) {
            EXPECT_GE(place.y, infoBottom);
            infoBottom = place.y + up.height;
        }
    }
}

// Every button shows a sign of its own in the middle of its picture (what
// lies inside its bevel differs from every other button's), whose edge
// stands out from the button's body; pressed, the sign moves.
TEST(DepotDataTest, EveryButtonShowsASignOfItsOwn)
{
    const std::vector<sc::Rgb>& gui = GuiColours();
    // The insides as texts of their bytes (a set of byte vectors makes gcc
    // 12 at -O3 warn of a comparison it cannot bound).
    std::set<std::string> insides;
    for (const ButtonPlace& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const sc::RawImage up = ButtonPicture(place.name, false);
        const sc::RawImage down = ButtonPicture(place.name, true);
        ASSERT_GE(up.width, 8);
        // The body is the inside's most common colour, the sign the rest.
        std::vector<std::uint8_t> inside;
        std::map<std::uint8_t, int> counts;
        for (std::int32_t y = 2; y < up.height - 2; ++y)
            for (std::int32_t x = 2; x < up.width - 2; ++x) {
                inside.push_back(up.At(x, y));
                ++counts[up.At(x, y)];
            }
        EXPECT_TRUE(insides.insert(std::string(inside.begin(), inside.end())).second)
            << "the same sign as another button";
        std::uint8_t body = 0;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) {
                most = n;
                body = colour;
            }
        EXPECT_GE(static_cast<int>(inside.size()) - most, 40) << "a sign of some size";
        // The sign's pixels next to the body (those inside the sign, like
        // the lines on the page, need only stand out from the sign).
        for (std::int32_t y = 2; y < up.height - 2; ++y)
            for (std::int32_t x = 2; x < up.width - 2; ++x) {
                const std::uint8_t c = up.At(x, y);
                const bool edge = up.At(x - 1, y) == body || up.At(x + 1, y) == body || up.At(x, y - 1) == body ||
                                  up.At(x, y + 1) == body;
                if (c != body && edge) {
                    EXPECT_GE(sc::Contrast(gui[c], gui[body]), sc::TextContrast) << int(c) << " on " << int(body);
                }
            }
        // Pressed: the inside is the same picture one pixel lower right.
        for (std::int32_t y = 3; y < up.height - 2; ++y)
            for (std::int32_t x = 3; x < up.width - 2; ++x)
                ASSERT_EQ(down.At(x, y), up.At(x - 1, y - 1)) << x << ", " << y;
    }
}

} // namespace
