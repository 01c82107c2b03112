#include "tools/fixturegen/DepotData.h"

#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/TradeData.h"

#include <functional>

namespace fixturegen {

namespace {

std::vector<uint8_t> Raw(const Picture8& p)
{
    return ImageFile(TagImageRaw, p.width, p.height, 0, 0, p.pixels).Data();
}

// Colour 0 stays transparent.
std::vector<uint8_t> Keyed(const Picture8& p)
{
    return ImageFile(TagImageRle, p.width, p.height, 0, 0, RunLengthData(p, 1)).Data();
}

// A button of 32 x 32: a bevel in the frame shades around a pattern of its
// own; the down picture has the bevel the other way round.
Picture8 Button(int index, bool down)
{
    return MakePicture(32, 32, [=](int32_t x, int32_t y) -> uint8_t {
        const bool edge = x < 2 || y < 2 || x >= 30 || y >= 30;
        if (edge)
            return static_cast<uint8_t>(((x < 2 || y < 2) != down) ? 2 : 5);
        return static_cast<uint8_t>(246 + (index + (x / 4 + y / 4)) % 10);
    });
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

std::string FilmBase(const char* picture)
{
    const std::string name = picture;
    return name.substr(0, name.size() - 4);
}

} // namespace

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

std::string TurningFilmName(int32_t shipType, int i)
{
    static const char* const bases[4] = {"vedo", "verur", "zedo", "succub"};
    return std::string("sflip\\") + bases[(shipType - 2049) & 3] + std::to_string(i + 1) + ".mvi";
}

void AddDepotData(DataSet& set, bool films)
{
    const std::string dir = "gfx\\img\\desktop\\depot\\";
    set.Add(dir + "depoback.img", Raw(MakePicture(555, 350, [](int32_t x, int32_t y) -> uint8_t {
                return static_cast<uint8_t>(246 + (x / 37 + y / 35) % 10);
            })));
    static const char* const buttons[] = {"gdlef", "gdrig", "gdfli", "gdammo", "gdbuy", "gdtinf", "gdsel"};
    for (int i = 0; i < 7; ++i) {
        set.Add(dir + buttons[i] + "u.img", Raw(Button(i, false)));
        set.Add(dir + buttons[i] + "d.img", Raw(Button(i, true)));
    }
    set.Add(dir + "iframe.img", Keyed(MakePicture(54, 48, [](int32_t x, int32_t y) -> uint8_t {
                return (x < 2 || y < 2 || x >= 52 || y >= 46) ? SelectionFrameColour : 0;
            })));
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
    // The films are built once and stored under every name: building them
    // is the costly part of the desktop's data set, and no test tells one
    // item's film from another's by its pictures.
    std::vector<uint8_t> turning[2];
    for (int i = 0; i < 2; ++i) {
        FilmBuildSpec spec;
        spec.width = 320;
        spec.height = 200;
        spec.frameRate = 30;
        spec.frames = TurningFilmFrames;
        spec.seed = static_cast<uint32_t>(10 + i);
        turning[i] = BuildFilm(spec);
    }
    for (int32_t type = 2049; type <= 2052; ++type)
        for (int i = 0; i < 2; ++i)
            set.Add("gfx\\mvi\\" + TurningFilmName(type, i), turning[i]);
    FilmBuildSpec spec;
    spec.width = ThingFilmWidth;
    spec.height = ThingFilmHeight;
    spec.frameRate = 12;
    spec.frames = ThingFilmFrames;
    spec.seed = 100;
    const std::vector<uint8_t> thing = BuildFilm(spec);
    for (const TradeItem& item : TradeItems())
        if (item.code / 1024 != 8) // the symbol items are never shown
            set.Add("gfx\\mvi\\thing\\" + FilmBase(item.picture) + ".mvi", thing);
}

} // namespace fixturegen
