#include "tools/fixturegen/DepotData.h"

#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/ItemPictures.h"
#include "tools/fixturegen/PictureText.h"
#include "tools/fixturegen/TradeData.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace fixturegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> Raw(const Picture8& p)
{
    return ImageFile(TagImageRaw, p.width, p.height, 0, 0, p.pixels).Data();
}

// Colour 0 stays transparent.
std::vector<uint8_t> Keyed(const Picture8& p)
{
    return ImageFile(TagImageRle, p.width, p.height, 0, 0, RunLengthData(p, 1)).Data();
}

// The depot's buttons show what they do: arrows that scroll the strips, a
// round arrow that turns the ship, a spanner that opens the repair panel,
// and the info panel's buy, sell and description buttons with a sign over
// their word (in Russian, like the depot's own texts). Every button is drawn
// in GUI colours, which every window keeps whatever palette it takes: a
// light and a dark bevel around a blue body, the sign in white (the money
// sign in the text colour); the down picture has the bevel the other way
// round and its sign one pixel lower right, as if pressed in.
constexpr uint8_t kButtonBody = 8, kButtonLight = 5, kButtonDark = 2, kButtonSign = 9, kMoneySign = 1,
                  kPageLine = 4;

enum class ButtonSign { Back, On, Turn, Repair, Buy, Sell, Text };

// Whether the sign's shape covers the pixel's centre (cx, cy), in the
// coordinates of a button of 32 x 32 (the scroll, turn and repair signs).
bool ShapeCovers(ButtonSign sign, double cx, double cy)
{
    switch (sign) {
    case ButtonSign::Back:
    case ButtonSign::On: {
        // A triangle pointing left, 14 wide and 16 high; mirrored for On.
        const double x = sign == ButtonSign::Back ? cx : 32.0 - cx;
        return x >= 9.0 && x <= 23.0 && std::abs(cy - 16.0) <= (x - 9.0) * 8.0 / 14.0;
    }
    case ButtonSign::Turn: {
        // A ring that runs clockwise from just right of its top round to
        // just left of it, where an arrowhead points on into the gap.
        const double dx = cx - 16.0, dy = cy - 16.0;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double top = -kPi / 2, half = 0.55;
        double angle = std::atan2(dy, dx); // screen angles: clockwise grows
        if (angle < top + half)
            angle += 2 * kPi;
        const bool ring = r >= 7.5 && r <= 11.0 && angle <= top - half + 2 * kPi;
        const double end = top - half;
        const double px = 16.0 + 9.25 * std::cos(end), py = 16.0 + 9.25 * std::sin(end);
        const double along = (cx - px) * -std::sin(end) + (cy - py) * std::cos(end);
        const double across = (cx - px) * std::cos(end) + (cy - py) * std::sin(end);
        const bool head = along >= -1.0 && along <= 7.0 && std::abs(across) <= 5.5 * (7.0 - along) / 8.0;
        return ring || head;
    }
    case ButtonSign::Repair: {
        // A spanner across the button: a handle from the lower left, an
        // open jaw at the upper right, a ring at the handle's end.
        // The handle is the points within 2.4 of the segment from A to B:
        // t is the pixel's place along it (its projection over the
        // segment's squared length, 9 * 9 + 9 * 9 = 162), kept on it.
        const double ax = 9.0, ay = 23.0, bx = 18.0, by = 14.0;
        const double t = std::clamp(((cx - ax) * (bx - ax) + (cy - ay) * (by - ay)) / 162.0, 0.0, 1.0);
        const double hx = cx - (ax + t * (bx - ax)), hy = cy - (ay + t * (by - ay));
        const bool handle = hx * hx + hy * hy <= 2.4 * 2.4;
        // The jaw: a disc with a slot from its middle out to the upper
        // right (along the diagonal (1, -1), 4.4 wide).
        const double jx = cx - 20.5, jy = cy - 11.5;
        const double along = (jx - jy) / std::sqrt(2.0), across = (jx + jy) / std::sqrt(2.0);
        const bool jaw = jx * jx + jy * jy <= 6.5 * 6.5 && !(along > -0.5 && std::abs(across) < 2.2);
        const double ex = cx - ax, ey = cy - ay;
        const bool ring = ex * ex + ey * ey <= 3.6 * 3.6 && ex * ex + ey * ey > 1.3 * 1.3;
        return handle || jaw || ring;
    }
    default:
        return false;
    }
}

struct DepotButton {
    const char* name; // the pictures are <name>u.img and <name>d.img
    ButtonSign sign;
    int32_t width;     // the info panel's buttons are wider: their words
    const char* word;  // code page 866; none on the other buttons
};

const DepotButton kDepotButtons[] = {
    {"gdlef", ButtonSign::Back, 32, nullptr},
    {"gdrig", ButtonSign::On, 32, nullptr},
    {"gdfli", ButtonSign::Turn, 32, nullptr},
    {"gdammo", ButtonSign::Repair, 32, nullptr},
    {"gdbuy", ButtonSign::Buy, InfoButtonWidth, "\x8a\x93\x8f\x88\x92\x9c"},      // KUPIT' (buy)
    {"gdtinf", ButtonSign::Text, InfoButtonWidth, "\x92\x85\x8a\x91\x92"},         // TEKST (text)
    {"gdsel", ButtonSign::Sell, InfoButtonWidth, "\x8f\x90\x8e\x84\x80\x92\x9c"}, // PRODAT' (sell)
};

Picture8 Button(const DepotButton& b, bool down)
{
    const int32_t w = b.width, h = ButtonHeight, shift = down ? 1 : 0;
    Picture8 p = MakePicture(w, h, [&](int32_t x, int32_t y) -> uint8_t {
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
            // The light edge at the top and left when up, at the bottom and
            // right when down; the corners split along the diagonal.
            const bool topLeft = (x < 2 && y < h - x) || (y < 2 && x < w - y);
            return topLeft != down ? kButtonLight : kButtonDark;
        }
        if (ShapeCovers(b.sign, x - shift + 0.5, y - shift + 0.5))
            return kButtonSign;
        return kButtonBody;
    });
    const auto put = [&](int32_t x, int32_t y, uint8_t colour) {
        x += shift;
        y += shift;
        if (x >= 2 && y >= 2 && x < w - 2 && y < h - 2)
            p.pixels[static_cast<size_t>(y) * w + x] = colour;
    };
    if (b.sign == ButtonSign::Buy || b.sign == ButtonSign::Sell) {
        // The money sign of the large font over the word.
        const std::string money = "$";
        ForEachInk(kConsoleFontLarge, money, (w - TextWidth(kConsoleFontLarge, money)) / 2, 3,
                   [&](int32_t x, int32_t y) { put(x, y, kMoneySign); });
    } else if (b.sign == ButtonSign::Text) {
        // A page with lines of text over the word.
        for (int32_t y = 4; y < 17; ++y)
            for (int32_t x = w / 2 - 6; x < w / 2 + 6; ++x) {
                const bool line = (y - 6) % 3 == 0 && y >= 6 && y <= 15 && x >= w / 2 - 4 && x < w / 2 + 4;
                put(x, y, line ? kPageLine : kButtonSign);
            }
    }
    if (b.word != nullptr) {
        const std::string word = b.word;
        ForEachInk(kConsoleFontTiny, word, (w - TextWidth(kConsoleFontTiny, word)) / 2, 20,
                   [&](int32_t x, int32_t y) { put(x, y, kButtonSign); });
    }
    return p;
}

// A palette for the strips: the GUI colours and a ramp of a hue of its own.
std::vector<uint8_t> StripRgb(int hue)
{
    std::vector<uint8_t> rgb = GuiPaletteRgb();
    for (int i = 10; i < 246; ++i) {
        rgb[3 * i + 0] = static_cast<uint8_t>(hue == 0 ? i : i / 2);
        rgb[3 * i + 1] = static_cast<uint8_t>(hue == 1 ? i : i / 3);
        rgb[3 * i + 2] = static_cast<uint8_t>(hue == 2 ? i : i / 4);
    }
    return rgb;
}

// The depot's panels and films show their subject on the dark navy of GUI
// colour 2, so that the texts printed over them in the GUI's text colour 1
// (the ship's name, its labels and the credit line; the repair panel; the
// item's name and price) and the description in colour 3 stand out. The
// films draw in GUI colours only: every window keeps them, whatever
// palette the film brings. (Colours 1 and 3 stay out of the pictures: they
// are the texts'.)
constexpr uint8_t kPanel = 2, kSeam = 246, kHull = 8, kHullLight = 4, kOutline = 5, kLight = 9;

// A hull seen from the side, turned by the angle about its upright axis:
// an ellipse whose length follows the cosine of the turn (at least its
// beam), a lighter deck band, a conning tower and a light at the bow, on
// the panel colour with a floor line below.
Picture8 Showcase(int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t length, int32_t beam, double turn)
{
    const double c = std::cos(turn);
    const double a = std::max(static_cast<double>(beam), length * std::abs(c));
    const double b = beam;
    const int32_t bow = cx + static_cast<int32_t>((a - 4) * (c >= 0 ? 1 : -1));
    return MakePicture(width, height, [=](int32_t x, int32_t y) -> uint8_t {
        const double dx = x - cx, dy = y - cy;
        const double e = dx * dx / (a * a) + dy * dy / (b * b);
        if (e <= 1.0) {
            if (std::abs(x - bow) <= 1 && std::abs(y - cy) <= 1)
                return kLight;
            if (e > 0.8)
                return kOutline;
            return dy < -b / 3 ? kHullLight : kHull;
        }
        // The tower: a fifth of the hull's length wide, on its top.
        if (std::abs(dx) <= a / 5 && dy >= -b - b / 2 && dy < -b / 2)
            return std::abs(dx) > a / 5 - 2 || dy < -b - b / 2 + 2 ? kOutline : kHull;
        if (y == cy + beam + beam / 2)
            return kSeam;
        return kPanel;
    });
}

std::string FilmBase(const char* picture)
{
    const std::string name = picture;
    return name.substr(0, name.size() - 4);
}

} // namespace

Picture8 SelectionFramePicture()
{
    // A ring of 2 pixels around the strip cell, in the icons' transparent
    // band: drawn before or after an icon, it shows around its plate.
    return MakePicture(ItemIconWidth, ItemIconHeight, [](int32_t x, int32_t y) -> uint8_t {
        return (x < 2 || y < 2 || x >= ItemIconWidth - 2 || y >= ItemIconHeight - 2) ? SelectionFrameColour : 0;
    });
}

std::vector<std::pair<int32_t, std::string>> DemoDepotEntries(int n)
{
    if (n == 1) // Nereus's dock man
        return {{1, "1"},    {2, "1"},    {5, "1.2"},  {6, "1"},    {1025, "1"}, {1026, "1"},
                {1027, "1"}, {1029, "1"}, {3073, "1"}, {3075, "0.5"}, {3076, "1"}, {3077, "1"},
                {0, ""},     {4097, "1"}, {4098, "1"}, {4099, "1"}, {4100, "1"}, {4101, "1"}};
    if (n == 2) // Triton's weapon man
        return {{5121, "1"}, {5122, "1"}, {5123, "1"}, {5124, "1"}, {5126, "1"}, {6145, "1"},
                {6146, "1"}, {6147, "1"}, {6148, "1"}, {7169, "1"}, {7170, "1"}, {7172, "1"},
                {9217, "1"}, {9218, "1"}, {3074, "1"}, {3078, "0.8"}, {3079, "1"}, {7, "1"},
                {8, "1"},    {9, "1"}};
    return {};
}

std::string DemoDepotText(int n)
{
    const std::vector<std::pair<int32_t, std::string>> entries = DemoDepotEntries(n);
    if (entries.empty())
        return "";
    std::string text = "\n[Depot]\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string key = "Entry" + std::to_string(i);
        if (entries[i].second.empty()) {
            text += key + " = 99999\n";
            continue;
        }
        text += key + " = " + std::to_string(entries[i].first) + "\n";
        text += key + "Cost = " + entries[i].second + "\n";
    }
    return text;
}

Picture8 TurningFilmPicture(int i, int32_t t)
{
    // Half a circle over the film, the second film from where the first
    // ends.
    return Showcase(320, 200, 160, 104, 130, 26, kPi * (i + static_cast<double>(t) / (TurningFilmFrames - 1)));
}

Picture8 ItemFilmPicture(int32_t code, int32_t t)
{
    // A whole turn over the film, below the info texts (the name, the price
    // and the description from row 30 on).
    return ItemTurningPicture(code, t, ThingFilmFrames, ThingFilmWidth, ThingFilmHeight, ThingFilmWidth / 2,
                              ThingFilmHeight - 50, 44, kPanel);
}

std::string TurningFilmName(int32_t shipType, int i)
{
    static const char* const bases[4] = {"vedo", "verur", "zedo", "succub"};
    return std::string("sflip\\") + bases[(shipType - 2049) & 3] + std::to_string(i + 1) + ".mvi";
}

void AddDepotData(DataSet& set, bool films)
{
    const std::string dir = "gfx\\img\\desktop\\depot\\";
    // The panel colour with black seams between plates of 37 x 35.
    set.Add(dir + "depoback.img", Raw(MakePicture(555, 350, [](int32_t x, int32_t y) -> uint8_t {
                return x % 37 == 36 || y % 35 == 34 ? kSeam : kPanel;
            })));
    for (const DepotButton& b : kDepotButtons) {
        set.Add(dir + b.name + "u.img", Raw(Button(b, false)));
        set.Add(dir + b.name + "d.img", Raw(Button(b, true)));
    }
    set.Add(dir + "iframe.img", Keyed(SelectionFramePicture()));
    set.Add(dir + "chkgre.img", Keyed(MakePicture(8, 8, [](int32_t, int32_t) -> uint8_t { return GreenCheckColour; })));
    set.Add(dir + "chkred.img", Keyed(MakePicture(8, 8, [](int32_t, int32_t) -> uint8_t { return RedCheckColour; })));
    set.Add("gfx\\img\\desktop\\gui\\horline.img",
            Raw(MakePicture(536, 3, [](int32_t, int32_t y) -> uint8_t { return static_cast<uint8_t>(2 + y); })));
    set.Add("gfx\\img\\desktop\\gui\\verline.img",
            Raw(MakePicture(3, 200, [](int32_t x, int32_t) -> uint8_t { return static_cast<uint8_t>(2 + x); })));

    set.Add("gfx\\pal\\depot\\torpedo.pal", PaletteFile(StripRgb(0)).Data());
    set.Add("gfx\\pal\\depot\\gun.pal", PaletteFile(StripRgb(1)).Data());
    set.Add("gfx\\pal\\depot\\specs.pal", PaletteFile(StripRgb(2)).Data());

    // Each sample its own tone, so that the sound log tells them apart.
    static const char* const samples[] = {"shipdreh", "weapcash", "weapchng"};
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> tone = Tone(11025, 0.1, 500.0 + 150.0 * i, 80);
        set.Add(std::string("sfx\\snd\\desktop\\") + samples[i] + ".pcm", PcmFile(tone, 11025, 100, 0, 1, 0, 0));
    }

    if (!films)
        return;
    // The ship's turning films are built once and stored under every type's
    // names; every item has a film of its own, which shows what it is.
    // The ship turns through half a circle: the first film from its one
    // side to the other, the second back.
    std::vector<uint8_t> turning[2];
    for (int i = 0; i < 2; ++i) {
        FilmBuildSpec spec;
        spec.width = 320;
        spec.height = 200;
        spec.frameRate = 30;
        spec.frames = TurningFilmFrames;
        spec.seed = static_cast<uint32_t>(10 + i);
        spec.picture = [i](int32_t, int32_t, int32_t t) { return TurningFilmPicture(i, t); };
        turning[i] = BuildFilm(spec);
    }
    for (int32_t type = 2049; type <= 2052; ++type)
        for (int i = 0; i < 2; ++i)
            set.Add("gfx\\mvi\\" + TurningFilmName(type, i), turning[i]);
    for (const TradeItem& item : TradeItems()) {
        if (item.code / 1024 == 8) // the symbol items are never shown
            continue;
        FilmBuildSpec spec;
        spec.width = ThingFilmWidth;
        spec.height = ThingFilmHeight;
        spec.frameRate = 12;
        spec.frames = ThingFilmFrames;
        spec.seed = static_cast<uint32_t>(100 + item.code);
        const int32_t code = item.code;
        spec.picture = [code](int32_t, int32_t, int32_t t) { return ItemFilmPicture(code, t); };
        set.Add("gfx\\mvi\\thing\\" + FilmBase(item.picture) + ".mvi", BuildFilm(spec));
    }
}

} // namespace fixturegen
