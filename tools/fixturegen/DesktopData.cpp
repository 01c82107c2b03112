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
#include <iterator>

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

// The 191 texts of txt\vorntext.des, by number, in the words of the screens
// that draw them (the desktop's language is German: txt\german.lan is
// there). The depot speaks Russian like its own labels ("\x91\x8a\x8b\x80\x84",
// the condition rows, the item names), so its texts are code page 866.
// Texts that no screen draws still get a word of their kind, so that the
// table holds no filler. Every text differs from every other.
constexpr const char* kDesktopTexts[] = {
    // 0-2: no screen draws them.
    "UNTERWASSER", "VERSION", "DEMO",
    // 3, 4: the title's main menu (new game, quit); 5, 6: the sound and
    // graphics panels of the title and the notebook's options menu; 7: the
    // notebook's film options.
    "NEUES SPIEL", "ENDE", "TON", "GRAFIK", "FILME",
    // 8-13: no screen draws them.
    "SPRACHE", "DEUTSCH", "RUSSISCH", "MAUS", "TASTATUR", "SCHIFFSLOG",
    // 14, 15: the notebook's main page heading; 16-20: its buttons (tasks,
    // save and load, area map, options, close; 20 is every page's back
    // button too).
    "NOTIZBUCH", "des Kapitaens", "AUFTRAEGE", "SPEICHERN / LADEN", "GEBIETSKARTE", "OPTIONEN", "ZURUECK",
    // 21, 22: the task page's heading; 23: no running task; 24-26: the
    // headings of a task (A, T and other, M with its INFO button).
    "AUFTRAGSBUCH", "Was noch zu tun ist", "Zur Zeit kein Auftrag.", "- AUFGABE -", "- HINWEIS -",
    "- EINSATZ -",
    // 27-32: the mission information's parts B, P and S, two lines each.
    "EINSATZBESPRECHUNG", "Die Lage", "PRIMAERE ZIELE", "Muessen erfuellt werden", "SEKUNDAERE ZIELE",
    "Koennen erfuellt werden",
    // 33, 34: a conversation in the notebook: its title and the words
    // before the person's name.
    "NACHRICHT", "von",
    // 35-38: the save and load menu (heading, load, save); 39, 40: the
    // load list; 41: the load question; 42, 43: confirm and cancel of every
    // confirmation (loading on the title and in the notebook, quitting);
    // 44-46: the save list and the name entry; 47, 48: save and cancel of
    // the name entry.
    "SPIELSTAENDE", "Speichern oder laden", "LADEN", "SPEICHERN", "SPIELSTAND LADEN", "Welcher Spielstand?",
    "Diesen Spielstand laden?", "BESTAETIGEN", "ABBRECHEN", "SPIELSTAND SPEICHERN", "Auf welchen Platz?",
    "Name des Spielstands:", "JETZT SPEICHERN", "NICHT SPEICHERN",
    // 49: no screen draws it; 50: the caption of an empty slot; 51: none.
    "AUTOSAVE", "- leerer Platz -", "SCHNELLSPEICHERN",
    // 52-54: the area map page without a map.
    "KEINE KARTE", "fuer dieses Gebiet", "Mausklick: zurueck",
    // 55, 56: the options menu's heading; 57: the controls (title and
    // notebook); 58, 59: the sound page's heading; 60-65: its captions.
    "EINSTELLUNGEN", "Was soll sich aendern?", "STEUERUNG", "TON UND MUSIK", "Lautstaerke, Stereo, Stimmen",
    "LAUTSTAERKE", "STEREO VERTAUSCHT", "STEREO NORMAL", "CD MUSIK AN", "CD MUSIK AUS", "STIMMEN",
    // 66, 67: the graphics page's heading; 68-71: its captions.
    "GRAFIK UND", "SCHWIERIGKEIT", "HALBZEILEN", "VOLLBILD", "FLACH", "SCHATTIERT",
    // 72, 73: the film page's heading; 74-77: the flight and approach films.
    "FILME UNTERWEGS", "Flug, Anflug und Abfahrt", "AUTOPILOT-FILM AN", "AUTOPILOT-FILM AUS", "ANFLUG-FILM AN",
    "ANFLUG-FILM AUS",
    // 78, 79: the controls page's heading; 80-83: its captions.
    "EINGABE", "Tastatur und Joystick", "STEUERUNG NORMAL", "STEUERUNG INVERS", "OHNE JOYSTICK", "MIT JOYSTICK",
    // 84, 85: the arrival screen ("Kurs auf Triton ..."); 86: the words
    // before a missing film's path; 87, 88: no screen draws them.
    "AUTOPILOT", "Kurs auf", "Film fehlt:", "Bitte CD einlegen", "Datei fehlt:",
    // 89, 90: perspective; 91-93: no screen draws them.
    "PERSPEKTIVE AN", "PERSPEKTIVE AUS", "TEXTUREN AN", "TEXTUREN AUS", "DETAILS",
    // 94, 95: the departure screen ("Ausfahrt aus Nereus ..."); 96, 97:
    // the harbour film; 98: the conversation window's title; 99, 100: the
    // cockpit.
    "ABFAHRT", "Ausfahrt aus", "HAFEN-FILM AN", "HAFEN-FILM AUS", "GESPRAECH", "COCKPIT NORMAL",
    "COCKPIT DURCHSICHTIG",
    // 101: the notebook's quit button and the quit confirmation's line;
    // 102-104: no screen draws them; 105, 106: the quit question.
    "SPIEL BEENDEN", "WEITER", "FERTIG", "HILFE", "Wollen Sie das Spiel", "wirklich verlassen?",
    // 107-109: difficulty; 110-112: the title's load, credits and training;
    // 113: none; 114, 115: the wait before a game starts; 116: none; 117,
    // 118: the training mission's start and the main menu (heading and
    // back).
    "LEICHT", "MITTEL", "SCHWER", "SPIEL LADEN", "MITWIRKENDE", "TRAINING", "LADE ...", "Bitte warten",
    "das Spiel wird vorbereitet", "SPEICHERE ...", "START", "HAUPTMENUE",
    // 119: the depot's repair panel (its title and every repair button);
    // 120-122: its columns (part, condition, cost).
    "\x90\x85\x8c\x8e\x8d\x92",     // REMONT
    "\x93\x87\x85\x8b",             // UZEL
    "\x91\x8e\x91\x92.",            // SOST.
    "\x96\x85\x8d\x80",             // CENA
    // 123-125: the depot's price lines (an offered item, a fitted one, a
    // defective one); the price follows.
    "\x96\xa5\xad\xa0: $",           // Cena: $
    "\x8f\xe0\xae\xa4\xa0\xa6\xa0: $", // Prodazha: $
    "\x8d\x85\x88\x91\x8f\x90\x80\x82\x85\x8d", // NEISPRAVEN
    // 126-136: the joystick panel and its calibration.
    "JOYSTICK", "KALIBRIEREN", "Knueppel in die Mitte", "und Knopf druecken", "Knueppel in alle Ecken",
    "dann Knopf druecken", "Knueppel leicht bewegen", "und wieder Knopf druecken", "Kalibrierung fertig",
    "Taste druecken", "Kein Joystick gefunden",
    // 137-139: the depot's exchange lines (the difference to pay, the
    // difference otherwise, a fitted item's exchange value).
    "\x84\xae\xaf\xab\xa0\xe2\xa0: $", // Doplata: $
    "\x8e\xa1\xac\xa5\xad: $",           // Obmen: $
    "\x87\xa0\xe7\xa5\xe2: $",           // Zachet: $
    // 140, 141: the autopilot monitor's cancel button and heading; 142:
    // the conversation's continue mark; 143: the film archive's entry in
    // the options menu; 144, 145: its heading; 146: no film seen yet.
    "IM HAFEN BLEIBEN", "KURS WAEHLEN", "<< weiter >>", "FILMARCHIV", "GESEHENE FILME",
    "Zum Abspielen anklicken", "Noch kein Film gesehen.",
    // 147-190: the titles of the films 0-43 (187 and 188, films 40 and 41,
    // are the cockpit's and the display's captions as well).
    "Prolog", "Die Tiefe ruft", "Aufbruch nach Nereus", "Der erste Tauchgang", "Schatten im Canyon",
    "Das Wrackfeld", "Ankunft auf Triton", "Der Handel", "Piraten", "Der Hinterhalt", "Notruf", "Die Bergung",
    "Der Konvoi", "Verrat", "Die Flucht", "Okeanos", "Der Kapitaen", "Neue Befehle", "Minenfeld",
    "Die Festung", "Stille Wasser", "Der Sturm", "Verschollen", "Das Signal", "Die Basis", "Angriff bei Nacht",
    "Der Tunnel", "Feuer im Dock", "Der Spion", "Die Allianz", "Ruinen", "Der Schwarm", "Tiefenrausch",
    "Die Jagd", "Gefangen", "Der Ausbruch", "Das Ende der Reise", "Epilog", "Rueckblick", "Abspann",
    "COCKPIT KLEIN", "ZEILENSPRUNG", "Hinter den Kulissen", "Das Team",
};
static_assert(std::size(kDesktopTexts) == 191);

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
    // The briefing tells the mission the game flies for the training
    // (GameData.h, the fight set's whole mission): the convoy, a single
    // armed freighter off the course to NAV A, is the primary goal, NAV D
    // the secondary one; a hunting scout, the bomber, the tanks, the towers
    // and the mines are on the way. Each line fits the intro's text panel
    // and the briefing screen whole, and each part of goals has two lines,
    // since the intro types only a part of more than one.
    for (int n = 0; n < count; ++n) {
        const std::string text = "[Mission]\nDramaturgy = trai" + std::to_string(n) +
                                 "\n\n[AreaMap]\nName = " + TrainingMissionName(n) + "\nX = " +
                                 std::to_string(100 + 10 * n) + "\nY = " + std::to_string(80 + 5 * n) +
                                 "\n\n[B]\n{\nUebung " + std::to_string(n + 1) +
                                 ": Konvoi und Jaeger.\n"
                                 "Steuerbord voraus, abseits vom Kurs\n"
                                 "auf NAV A, wartet ein Konvoi: ein\n"
                                 "bewaffneter Frachter. Versenken Sie ihn.\n"
                                 "Ein Jaeger macht Jagd auf Ihr Boot, ein\n"
                                 "Bomber kreuzt bei NAV A. Am Kurs lauern\n"
                                 "Panzer, ein Geschuetzturm, ein\n"
                                 "Torpedoturm und Minen.\n}\n"
                                 "[P]\n{\nDen Frachter versenken,\n"
                                 "danach mit Alt+A die Station waehlen.\n}\n"
                                 "[S]\n{\nNAV D erreichen,\n"
                                 "nordoestlich von NAV A.\n}\n";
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
    return n >= 0 && n < static_cast<int>(std::size(kDesktopTexts)) ? kDesktopTexts[n] : std::string();
}

std::string TrainingMissionName(int n)
{
    return "Uebungsfeld " + std::to_string(n + 1);
}

std::vector<uint8_t> GuiPaletteRgb()
{
    std::vector<uint8_t> rgb(768, 0);
    // 3 is the frames' body and the depot's description text, light enough
    // to read on the depot's navy (2); 4 the darker grooves of the frames.
    const uint8_t gui[10][3] = {
        {0, 0, 0},      {250, 230, 140}, {24, 32, 52},  {124, 150, 190}, {84, 106, 142},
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
        FilmBuildSpec intro = ScreenFilmSpec(15, 3);
        intro.soundSeconds = 1;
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
