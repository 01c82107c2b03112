#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/StoryData.h"

#include "tools/fixturegen/DepotData.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/GameFonts.h"
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/TradeData.h"
#include "tools/fixturegen/VisitData.h"

#include <cmath>
#include <functional>

namespace fixturegen {

std::vector<uint8_t> DosText(const std::string& text)
{
    std::vector<uint8_t> out;
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// --- texts -------------------------------------------------------------------

// The words of the numbers the desktop's screens show; the others are
// numbered fillers.
const char* KnownText(int n)
{
    switch (n) {
    case 3: return "NEUES SPIEL";
    case 4: return "ENDE";
    case 5: return "TON";
    case 6: return "GRAFIK";
    case 41: return "Spielstand laden?";
    case 42: return "LADEN";
    case 43: return "ABBRECHEN";
    case 57: return "STEUERUNG";
    case 60: return "LAUTSTAERKE";
    case 61: return "STEREO VERTAUSCHT";
    case 62: return "STEREO NORMAL";
    case 63: return "CD MUSIK AN";
    case 64: return "CD MUSIK AUS";
    case 65: return "STIMMEN";
    case 68: return "HALBZEILEN";
    case 69: return "VOLLBILD";
    case 70: return "FLACH";
    case 71: return "SCHATTIERT";
    case 80: return "STEUERUNG NORMAL";
    case 81: return "STEUERUNG INVERS";
    case 82: return "OHNE JOYSTICK";
    case 83: return "MIT JOYSTICK";
    case 89: return "PERSPEKTIVE AN";
    case 90: return "PERSPEKTIVE AUS";
    case 99: return "COCKPIT NORMAL";
    case 100: return "COCKPIT DURCHSICHTIG";
    case 107: return "LEICHT";
    case 108: return "MITTEL";
    case 109: return "SCHWER";
    case 110: return "SPIEL LADEN";
    case 111: return "MITWIRKENDE";
    case 112: return "TRAINING";
    case 114: return "Bitte warten";
    case 115: return "das Spiel wird vorbereitet";
    case 117: return "START";
    case 118: return "HAUPTMENUE";
    case 126: return "JOYSTICK";
    case 127: return "KALIBRIEREN";
    case 128: return "Knueppel in die Mitte";
    case 129: return "und Knopf druecken";
    case 130: return "Knueppel in alle Ecken";
    case 131: return "dann Knopf druecken";
    case 132: return "Knueppel leicht bewegen";
    case 133: return "dann Knopf druecken";
    case 134: return "Kalibrierung fertig";
    case 135: return "Taste druecken";
    case 136: return "Kein Joystick gefunden";
    case 187: return "COCKPIT KLEIN";
    case 188: return "ZEILENSPRUNG";
    default: return nullptr;
    }
}

std::vector<uint8_t> TextTableFile()
{
    std::string text = "[Text]\n";
    for (int n = 0; n <= 190; ++n)
        text += "Text" + std::to_string(n) + " = " + DesktopDemoText(n) + "\n";
    return DosText(text);
}

// --- palettes and pictures --------------------------------------------------

std::vector<uint8_t> CursorPaletteRgb()
{
    std::vector<uint8_t> rgb(768, 0);
    const uint8_t colours[4][3] = {{0, 0, 0}, {255, 255, 255}, {16, 16, 16}, {128, 160, 200}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = colours[i][c];
    return rgb;
}

// A picture's palette: the GUI colours at 0..9 and 246..255 (the window
// replaces them anyway), a ramp between two colours at 10..199 and a ramp
// of sand and sun colours at 200..245.
std::vector<uint8_t> PictureRgb(const uint8_t from[3], const uint8_t to[3])
{
    std::vector<uint8_t> rgb = GuiPaletteRgb();
    const uint8_t sand[3] = {150, 120, 70}, sun[3] = {255, 230, 150};
    for (int i = 10; i < 200; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<uint8_t>(from[c] + (to[c] - from[c]) * (i - 10) / 189);
    for (int i = 200; i < 246; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<uint8_t>(sand[c] + (sun[c] - sand[c]) * (i - 200) / 45);
    return rgb;
}

// The title: a sea that darkens downwards, light rays, a sandy floor and a
// band for the title's name; colours 10..245 only.
uint8_t TitlePixel(int32_t x, int32_t y)
{
    if (y > 420)
        return static_cast<uint8_t>(200 + ((x * 7 + y * 3) % 23));
    if (y >= 60 && y < 140) {
        const int32_t dx = x - 320, dy = y - 100;
        if (dx * dx / 64 + dy * dy < 1600)
            return static_cast<uint8_t>(230 + (x / 8 + y / 8) % 10);
    }
    int v = 185 - y * 170 / 420;
    if (((x + y / 2) / 40) % 5 == 0)
        v += 12;
    v = v > 199 ? 199 : v;
    return static_cast<uint8_t>(v < 10 ? 10 : v);
}

// The opening picture: a rising sun over the water.
uint8_t PresentPixel(int32_t x, int32_t y)
{
    const int32_t dx = x - 320, dy = y - 300;
    if (dx * dx + dy * dy < 120 * 120)
        return 240;
    if (y > 300)
        return static_cast<uint8_t>(60 + (y - 300) / 2 + ((x / 16 + y / 4) % 3));
    return static_cast<uint8_t>(10 + y / 2);
}

std::vector<uint8_t> PcxOf(const Picture8& picture, const std::vector<uint8_t>& rgb)
{
    return PcxFile(picture, rgb).Data();
}

std::vector<uint8_t> RawImage(const Picture8& picture)
{
    return ImageFile(TagImageRaw, picture.width, picture.height, 0, 0, picture.pixels).Data();
}

std::vector<uint8_t> RleImage(const Picture8& picture, int32_t offsetX = 0, int32_t offsetY = 0)
{
    return ImageFile(TagImageRle, picture.width, picture.height, offsetX, offsetY, RunLengthData(picture, 1)).Data();
}

// A frame piece: a bevel across its height (or width for the sides) in the
// frame shades, with a stripe pattern that tells the pieces apart.
Picture8 FramePiece(int32_t width, int32_t height, bool vertical, int seed)
{
    return MakePicture(width, height, [=](int32_t x, int32_t y) -> uint8_t {
        const int32_t across = vertical ? x : y;
        const int32_t size = vertical ? width : height;
        const int32_t along = vertical ? y : x;
        if (across == 0 || across == size - 1)
            return 2;
        if (across == 1)
            return 5;
        if ((along + seed) % 12 == 0)
            return 4;
        return 3;
    });
}

void AddFramePictures(DataSet& set)
{
    const std::string dir = "gfx\\img\\desktop\\gui\\";
    set.Add(dir + "edgetl.img", RawImage(FramePiece(24, 15, false, 1)));
    set.Add(dir + "edgetr.img", RawImage(FramePiece(24, 15, false, 2)));
    set.Add(dir + "edgebl.img", RawImage(FramePiece(24, 9, false, 3)));
    set.Add(dir + "edgebr.img", RawImage(FramePiece(24, 9, false, 4)));
    const int32_t titleWidths[9] = {20, 36, 28, 44, 24, 30, 30, 30, 30};
    for (int i = 0; i < 9; ++i) {
        Picture8 piece = FramePiece(titleWidths[i], 15, false, 5 + i);
        for (int32_t x = 0; x < piece.width; ++x)
            piece.pixels[static_cast<size_t>(7) * piece.width + x] = static_cast<uint8_t>(6 + i % 3);
        set.Add(dir + "bort" + std::to_string(i + 1) + ".img", RawImage(piece));
    }
    set.Add(dir + "bortw.img", RawImage(MakePicture(120, 15, [](int32_t x, int32_t y) -> uint8_t {
                return (y == 0 || y == 14 || x == 0 || x == 119) ? 5 : 8;
            })));
    set.Add(dir + "borb1.img", RawImage(FramePiece(400, 9, false, 14)));
    set.Add(dir + "borl.img", RawImage(FramePiece(9, 300, true, 15)));
    set.Add(dir + "borr.img", RawImage(FramePiece(9, 300, true, 16)));
    set.Add(dir + "borft.img", RawImage(FramePiece(4, 15, false, 17)));
    const auto exitButton = [](bool down) {
        return MakePicture(15, 15, [down](int32_t x, int32_t y) -> uint8_t {
            if (x == 0 || y == 0 || x == 14 || y == 14)
                return down ? 2 : 5;
            if ((x == y || x == 14 - y) && x > 2 && x < 12)
                return 9;
            return down ? 6 : 3;
        });
    };
    set.Add(dir + "gdexitu.img", RawImage(exitButton(false)));
    set.Add(dir + "gdexitd.img", RawImage(exitButton(true)));
}

void AddPointers(DataSet& set)
{
    // The arrow: a white triangle with a black outline. The desktop sets this
    // picture with the hot spot (3, 4), and a click lands that far right of
    // and below the picture's corner, so the tip is drawn there: the pixel
    // the user points with is the pixel the click reaches.
    constexpr int32_t tipX = 3, tipY = 4;
    const Picture8 arrow = MakePicture(tipX + 12, tipY + 19, [](int32_t px, int32_t py) -> uint8_t {
        // (x, y) from the tip; the blades widen by 2 pixels every 3 rows.
        const int32_t x = px - tipX, y = py - tipY;
        if (x >= 0 && y >= 0 && y < 16 && x <= y * 2 / 3) {
            if (x == 0 || x == y * 2 / 3 || y == 15)
                return 2;
            return 1;
        }
        return 0;
    });
    set.Add("gfx\\img\\desktop\\gui\\cur_norm.img", RleImage(arrow));
    // The hourglass of the busy pointer. The desktop sets it with a hot spot
    // far off the screen, so it is never seen and has no point to place.
    const Picture8 glass = MakePicture(16, 16, [](int32_t x, int32_t y) -> uint8_t {
        const int32_t half = y < 8 ? 7 - y : y - 8;
        if (y == 0 || y == 15)
            return 2;
        if (x >= 7 - half && x <= 8 + half)
            return (x == 7 - half || x == 8 + half) ? 2 : 3;
        return 0;
    });
    set.Add("gfx\\img\\desktop\\gui\\cur_load.img", RleImage(glass));
}

void AddTitlePictures(DataSet& set)
{
    set.Add("gfx\\img\\title\\horline.img", RawImage(MakePicture(560, 3, [](int32_t x, int32_t y) -> uint8_t {
                return y == 1 ? 5 : ((x / 4) % 2 ? 4 : 3);
            })));
    const auto arrow = [](bool up, bool pressed) {
        return MakePicture(34, 34, [=](int32_t x, int32_t y) -> uint8_t {
            const int32_t row = up ? y : 33 - y;
            if (row >= 6 && row < 28 && std::abs(x - 17) <= (row - 6) * 11 / 22)
                return pressed ? 1 : 5;
            return 0;
        });
    };
    set.Add("gfx\\img\\title\\arr1_up.img", RleImage(arrow(true, false)));
    set.Add("gfx\\img\\title\\arr1_do.img", RleImage(arrow(true, true)));
    set.Add("gfx\\img\\title\\arr2_up.img", RleImage(arrow(false, false)));
    set.Add("gfx\\img\\title\\arr2_do.img", RleImage(arrow(false, true)));

    const uint8_t deep[3] = {4, 20, 48}, light[3] = {60, 150, 200};
    set.Add("gfx\\pic\\title\\title.pcx", PcxOf(MakePicture(640, 480, TitlePixel), PictureRgb(deep, light)));
    const uint8_t night[3] = {20, 10, 40}, sun[3] = {250, 180, 60};
    set.Add("gfx\\pic\\title\\present.pcx", PcxOf(MakePicture(640, 480, PresentPixel), PictureRgb(night, sun)));
    for (int i = 0; i < 4; ++i)
        set.Add("gfx\\pic\\title\\credits" + std::to_string(i) + ".r16", RawPictureFile(i));
    set.Add("gfx\\pic\\title\\upsell.r16", RawPictureFile(4));
}

// --- fonts ----------------------------------------------------------------------

void AddFonts(DataSet& set)
{
    for (const ShapeFont& f : ShapeFonts())
        set.Add(std::string("gfx\\fnt\\") + f.name, ShapeFontFile(f.name));
}

// --- sounds ---------------------------------------------------------------------

void AddSounds(DataSet& set, bool driver)
{
    if (driver)
        set.Add("sfx\\drv\\DIG.INI",
                DosText("DRIVER=SB16.DIG\nDEVICE=Sound Blaster 16\nIO=220\nIRQ=5\nDMA=1\n"));
    const char* effects[12] = {"button", "error",  "cursor1", "cursor2", "noteb1", "noteb2",
                               "noteb3", "click",  "fopen",   "fclose",  "woop",   "areamap"};
    for (int i = 0; i < 12; ++i) {
        const std::vector<uint8_t> tone = Tone(11025, 0.08, 300.0 + 100.0 * i, 90);
        // The files loop over their whole length; the desktop plays them once.
        set.Add(std::string("sfx\\snd\\desktop\\") + effects[i] + ".pcm",
                PcmFile(tone, 11025, 100, 0, 1, 0, static_cast<uint32_t>(tone.size())));
    }
    const std::vector<uint8_t> left = Tone(11025, 0.5, 110.0, 60);
    const std::vector<uint8_t> right = Tone(11025, 0.5, 165.0, 60);
    set.Add("sfx\\snd\\bground\\b02.pcl", PcmFile(left, 11025, 127, -63, 0, 0, 0));
    set.Add("sfx\\snd\\bground\\b02.pcr", PcmFile(right, 11025, 127, 63, 0, 0, 0));
    // The sea shore: a slow swell of noise.
    std::vector<uint8_t> shore(11025);
    uint32_t seed = 12345;
    for (size_t i = 0; i < shore.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const double swell = 0.5 + 0.5 * std::sin(2.0 * kPi * static_cast<double>(i) / 11025.0);
        // A signed offset of -30 to 30 around the silent level 128, scaled
        // by the swell (0 to 1): the product stays within -30 and 30, so its
        // conversion to int is defined.
        const int offset = static_cast<int>((seed >> 16) % 61u) - 30;
        shore[i] = static_cast<uint8_t>(128 + static_cast<int>(offset * swell));
    }
    set.Add("sfx\\snd\\bground\\seashore.pcm", PcmFile(shore, 11025, 100, 0, 0, 0, 0));
}

void AddTrainingMissions(DataSet& set, int count)
{
    for (int n = 0; n < count; ++n) {
        const std::string text = "[Mission]\nDramaturgy = trai" + std::to_string(n) +
                                 "\n\n[AreaMap]\nName = " + TrainingMissionName(n) + "\nX = " +
                                 std::to_string(100 + 10 * n) + "\nY = " + std::to_string(80 + 5 * n) +
                                 "\n\n[B]\n{\nUebung " + std::to_string(n) +
                                 ": Fahren und Zielen.\nFolgen Sie den Bojen.\n}\n[P]\n{\nAlle Bojen "
                                 "passieren.\n}\n[S]\n{\nKeine.\n}\n";
        set.Add("dat\\mission\\mtrai" + std::to_string(n) + ".des", DosText(text));
    }
}

} // namespace

std::string TrainingTemplateText(int n)
{
    const std::string text = "[Training]\nMap = tmap" + std::to_string(n) + "\nMission = mtrai" +
                             std::to_string(n) + "\nDramaturgy = trai" + std::to_string(n) +
                             "\n\n[Ship]\ntype = 2049\nname = VEDO\nCockpit = 000\n\n"
                             "[ShipMounting0]\nside = 0\ntype = 3\narmor = 0\nsensor = 0\n\n"
                             "[ShipMounting1]\nside = 0\ntype = 4\nengine = 0\n\n"
                             "[ShipMounting2]\nside = 1\ntype = 1\nmodel = 0\n\n"
                             "[ShipMounting3]\nside = 1\ntype = 0\nmodel = 0\ntorpedo0 = 0\n\n"
                             "[Defect]\nGun = 1.000000\nToMa = 1.000000\nFArm = 1.000000\nLArm = 1.000000\n"
                             "RArm = 1.000000\nBArm = 1.000000\nTur1 = 1.000000\nTur2 = 1.000000\n\n"
                             "[BackGround]\nBackGroundImage0 = vbck_000\nBackGroundImage1 = vbck_000\n"
                             "BackGroundColor0 = 005\nBackGroundColor1 = 265\n\n"
                             "[Station]\n\n[Mission]\nMission0 = mtrai" + std::to_string(n);
    const std::vector<uint8_t> dos = DosText(text);
    return std::string(dos.begin(), dos.end()) + "\n";
}

std::string DesktopDemoText(int n)
{
    if (const char* known = KnownText(n))
        return known;
    return "Wort " + std::to_string(n);
}

std::string TrainingMissionName(int n)
{
    return "Uebungsfeld " + std::to_string(n + 1);
}

std::vector<uint8_t> GuiPaletteRgb()
{
    std::vector<uint8_t> rgb(768, 0);
    const uint8_t gui[10][3] = {
        {0, 0, 0},      {250, 230, 140}, {24, 32, 52},  {64, 84, 116},  {120, 144, 180},
        {208, 220, 244}, {200, 60, 40},  {60, 180, 90}, {40, 70, 140},  {255, 255, 255},
    };
    for (int i = 0; i < 10; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = gui[i][c];
    for (int i = 10; i < 246; ++i) {
        rgb[3 * i] = static_cast<uint8_t>(i / 4);
        rgb[3 * i + 1] = static_cast<uint8_t>(i / 2);
        rgb[3 * i + 2] = static_cast<uint8_t>(i);
    }
    for (int i = 246; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<uint8_t>((i - 246) * 28);
    return rgb;
}

uint16_t RawPicturePixel(int kind, int32_t x, int32_t y)
{
    // Credits: a gradient of the picture's own hue with kind + 1 bright bars;
    // the closing picture: sand below the water line.
    if (kind == 4) {
        if (y > 300 + static_cast<int32_t>(12 * std::sin(x / 40.0)))
            return Pack565(220, 196, 140);
        return Pack565(20, static_cast<uint8_t>(80 + y / 4), static_cast<uint8_t>(160 + y / 5));
    }
    // The area map: deep water with a lighter grid every 38 pixels and a
    // yellow island.
    if (kind == AreaMapPictureKind) {
        if ((x - 150) * (x - 150) + (y - 140) * (y - 140) < 900)
            return Pack565(230, 210, 80);
        if (x % 38 == 0 || y % 38 == 0)
            return Pack565(90, 140, 200);
        return Pack565(10, static_cast<uint8_t>(40 + y / 4), static_cast<uint8_t>(100 + x / 4));
    }
    // The cockpit: water in the view, grey panels below with a red lamp.
    if (kind == 5) {
        if (y < 320)
            return Pack565(10, static_cast<uint8_t>(60 + y / 4), static_cast<uint8_t>(120 + y / 3));
        if (x >= 300 && x < 340 && y >= 380 && y < 420)
            return Pack565(250, 30, 30);
        return Pack565(static_cast<uint8_t>(120 + x % 32), 120, 124);
    }
    const uint8_t hues[4][3] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {200, 200, 60}};
    if (y >= 200 && y < 280 && x >= 100 && (x - 100) / 40 <= kind && (x - 100) % 40 < 24)
        return Pack565(255, 255, 255);
    const int shade = 64 + y * 191 / 479;
    return Pack565(static_cast<uint8_t>(hues[kind][0] * shade / 255), static_cast<uint8_t>(hues[kind][1] * shade / 255),
                   static_cast<uint8_t>(hues[kind][2] * shade / 255));
}

std::vector<uint8_t> RawPictureFile(int kind, int32_t width, int32_t height)
{
    LeWriter w;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            w.U16(RawPicturePixel(kind, x, y));
    return w.Data();
}

std::vector<uint8_t> NotebookFontFile()
{
    return ShapeFontFile("nfont1a.fnt");
}

std::vector<uint8_t> PcmFile(const std::vector<uint8_t>& data, int32_t rate, int32_t volume, int32_t panCode,
                             int32_t priority, uint32_t loopStart, uint32_t loopEnd)
{
    LeWriter w;
    w.U32(static_cast<uint32_t>(data.size())).U32(loopStart).U32(loopEnd).U8(0).U16(0);
    w.I32(panCode).I32(rate).I32(volume).I32(priority).Bytes(data);
    return w.Data();
}

std::vector<uint8_t> Tone(int32_t rate, double seconds, double frequency, int amplitude)
{
    const size_t n = static_cast<size_t>(rate * seconds);
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double fade = i < n / 8 ? static_cast<double>(i) / (n / 8) : 1.0;
        out[i] = static_cast<uint8_t>(
            128 + static_cast<int>(amplitude * fade * std::sin(2.0 * kPi * frequency * static_cast<double>(i) / rate)));
    }
    return out;
}

std::vector<uint8_t> FilmLogoPixels()
{
    std::vector<uint8_t> pixels(200 * 80);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 200; ++x)
            pixels[static_cast<size_t>(y) * 200 + x] =
                (x < 2 || x >= 198 || y < 2 || y >= 78) ? 251 : static_cast<uint8_t>(10 + (x / 8 + y / 8) % 236);
    return pixels;
}

std::vector<uint8_t> MoviePaletteRgb()
{
    std::vector<uint8_t> rgb = FilmPalette(0);
    const std::vector<uint8_t> gui = GuiPaletteRgb();
    for (int i = 0; i < 256; ++i)
        if (i < 10 || i > 245)
            for (int c = 0; c < 3; ++c)
                rgb[3 * i + c] = gui[3 * i + c];
    return rgb;
}

DataSet DesktopDataSet(const DesktopDataOptions& options)
{
    DataSet set;
    set.Add("txt\\vorntext.des", TextTableFile());
    if (options.german)
        set.Add("txt\\german.lan", {});
    AddFonts(set);
    set.Add("gfx\\pal\\gui\\border.pal", PaletteFile(GuiPaletteRgb()).Data());
    set.Add("gfx\\pal\\gui\\cursor.pal", PaletteFile(CursorPaletteRgb()).Data());
    AddPointers(set);
    AddFramePictures(set);
    AddTitlePictures(set);
    AddSounds(set, options.soundDriver);
    AddTrainingMissions(set, options.trainingMissions);
    if (options.trainingMissions > 0) {
        const std::string text = TrainingTemplateText(0);
        set.Add("dat\\save\\ftrai0.des", std::vector<uint8_t>(text.begin(), text.end()));
    }
    if (options.cockpitPicture)
        set.Add(kCockpitPicture, RawPictureFile(CockpitPictureKind));
    AddTradeData(set);
    set.Add("gfx\\pal\\movie\\moviepal.pal", PaletteFile(MoviePaletteRgb()).Data());
    set.Add("gfx\\img\\movie\\mvilogo.img", ImageFile(TagImageRaw, 200, 80, 0, 0, FilmLogoPixels()).Data());
    if (options.films) {
        FilmBuildSpec intro;
        intro.width = 640;
        intro.height = 240;
        intro.halfWidth = true;
        intro.frames = 15;
        intro.soundSeconds = 1;
        intro.seed = 3;
        set.Add("gfx\\mvi\\film\\d02.mvi", BuildFilm(intro));
    }
    AddStoryData(set);
    AddDepotData(set, options.films);
    AddVisitData(set);
    if (options.missionAtStart)
        set.Add(kDemoChapter, DosText(DemoChapterText() + "\n[Station1]\nMission1 = m01\n"));
    return set;
}

Picture8 MakePicture(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& colour)
{
    Picture8 p{width, height, {}};
    p.pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.pixels[static_cast<size_t>(y) * width + x] = colour(x, y);
    return p;
}

} // namespace fixturegen
