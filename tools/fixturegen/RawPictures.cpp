// The raw 16-bit pictures of the desktop's demo set: the credits, the
// closing picture, the cockpit picture and the notebook's area map.
#include "tools/fixturegen/DesktopData.h"

#include "tools/fixturegen/ConsoleFontTable.h"
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/PictureText.h"
#include "tools/fixturegen/StoryData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fixturegen {

namespace {

// --- the credits ----------------------------------------------------------------

// The lines of the four credits pictures: a heading, then pairs of a role
// and the names that filled it (the demo's own team; plain German like the
// title's texts, without umlauts like the other texts of the desktop).
struct CreditsLine {
    CreditsStyle style;
    const char* text;
};

const std::vector<CreditsLine>& CreditsPage(int page)
{
    using S = CreditsStyle;
    static const std::vector<CreditsLine> pages[CreditsPictures] = {
        {{S::Heading, "MITWIRKENDE"},
         {S::Note, "Eine Demo in den eigenen Formaten des Spiels:"},
         {S::Note, "ihre Bilder, Texte, Klaenge und Filme"},
         {S::Note, "schreibt ihr Datengenerator."},
         {S::Role, "Leitung"},
         {S::Name, "Anna Reuter"},
         {S::Role, "Technik"},
         {S::Name, "Martin Kohl"}},
        {{S::Heading, "PROGRAMM"},
         {S::Role, "Missionen und Kampf"},
         {S::Name, "Tobias Brenner"},
         {S::Role, "Stationen und Handel"},
         {S::Name, "Miriam Wolters"},
         {S::Role, "Grafik und Fenster"},
         {S::Name, "Daniel Oswald"},
         {S::Role, "Werkzeuge und Tests"},
         {S::Name, "Lea Hartmann"}},
        {{S::Heading, "BILD UND TON"},
         {S::Role, "Stationen und Karten"},
         {S::Name, "Katrin Albers"},
         {S::Role, "Filme"},
         {S::Name, "Jonas Pohl"},
         {S::Role, "Schriften"},
         {S::Name, "Eva Lindner"},
         {S::Role, "Klaenge und Musik"},
         {S::Name, "Felix Martens"}},
        {{S::Heading, "GESCHICHTE"},
         {S::Role, "Geschichte und Gespraeche"},
         {S::Name, "Sophie Brandt"},
         {S::Role, "Missionen"},
         {S::Name, "Paul Schreiber"},
         {S::Role, "Spielpruefung"},
         {S::Name, "Nina Vogt, Lukas Meier"},
         {S::Note, "Danke fuers Spielen!"}},
    };
    return pages[page];
}

// The credits' background: a dark gradient of the picture's own hue, dark
// enough that the white and gold lines stand out everywhere on it.
uint16_t CreditsBackground(int kind, int32_t y)
{
    const uint8_t hues[CreditsPictures][3] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {200, 200, 60}};
    const int shade = 20 + y * 60 / 479;
    return Pack565(static_cast<uint8_t>(hues[kind][0] * shade / 255), static_cast<uint8_t>(hues[kind][1] * shade / 255),
                   static_cast<uint8_t>(hues[kind][2] * shade / 255));
}

// The lines centred across the picture and, as a block, from top to
// bottom: the heading at twice the large font's size, a role in the large
// font above its names at twice its size, a note in the large font. A role
// opens a block of its own, and so does the first note after another line.
void DrawCredits(Picture16& picture, int page)
{
    const ConsoleFont& font = kConsoleFontLarge;
    // The rows each line starts at, from 0; then the block moved down.
    std::vector<int32_t> rows;
    int32_t y = 0;
    CreditsStyle last = CreditsStyle::Heading;
    for (const CreditsLine& line : CreditsPage(page)) {
        const int32_t scale = line.style == CreditsStyle::Heading || line.style == CreditsStyle::Name ? 2 : 1;
        if (!rows.empty() &&
            (line.style == CreditsStyle::Role || (line.style == CreditsStyle::Note && last != CreditsStyle::Note)))
            y += last == CreditsStyle::Heading ? 30 : 24;
        rows.push_back(y);
        y += font.height * scale + (line.style == CreditsStyle::Role ? 4 : 2);
        last = line.style;
    }
    const int32_t top = (picture.height - y) / 2;
    size_t i = 0;
    for (const CreditsLine& line : CreditsPage(page)) {
        const int32_t scale = line.style == CreditsStyle::Heading || line.style == CreditsStyle::Name ? 2 : 1;
        const std::string text = line.text;
        DrawText(picture, font, text, (picture.width - TextWidth(font, text, scale)) / 2, top + rows[i++],
                 CreditsColour(line.style), scale);
    }
}

// --- the area map ---------------------------------------------------------------

// The notebook's map of the demo area: a sea-floor chart in blues, lighter
// where the floor rises, with depth lines and a grid every 38 pixels; the
// lanes between the stations dotted across it, the stations as gold
// discs with their names, and the two mission sites as red crosses with
// theirs. Names are outlined in black so that they stay readable over the
// lines of the chart.
constexpr int32_t kGrid = 38;

struct Place {
    int32_t x, y;
};
// Nereus, Triton, Okeanos: the stations of the demo story (DemoStationTitle).
constexpr Place kStations[3] = {{62, 204}, {154, 94}, {244, 190}};
// The wreck field on the lane from Nereus to Triton (mission m01) and the
// canyon past Triton on the way to Okeanos (m02).
constexpr Place kSites[2] = {{104, 152}, {214, 118}};
const char* const kSiteNames[2] = {"Wreck field", "Canyon"};

// The floor's height at (x, y), about 0 to 1: a few broad swells.
double FloorHeight(double x, double y)
{
    return 0.5 + 0.22 * std::sin(x / 41.0 + 0.6) * std::cos(y / 53.0 - 0.3) + 0.15 * std::sin((x + 2.0 * y) / 67.0) +
           0.1 * std::cos((3.0 * x - y) / 59.0);
}

uint16_t ChartPixel(int32_t x, int32_t y)
{
    if (x == 0 || y == 0 || x == AreaMapWidth - 1 || y == AreaMapHeight - 1)
        return Pack565(150, 180, 210);
    const double h = FloorHeight(x, y);
    // A depth line where the height crosses a tenth.
    const double step = h * 10.0;
    const double right = FloorHeight(x + 1, y) * 10.0, below = FloorHeight(x, y + 1) * 10.0;
    if (std::floor(step) != std::floor(right) || std::floor(step) != std::floor(below))
        return Pack565(60, 110, 160);
    if (x % kGrid == 0 || y % kGrid == 0)
        return Pack565(40, 80, 130);
    const double shade = std::clamp(h, 0.0, 1.0);
    return Pack565(static_cast<uint8_t>(8 + 30 * shade), static_cast<uint8_t>(30 + 70 * shade),
                   static_cast<uint8_t>(70 + 90 * shade));
}

void Put(Picture16& p, int32_t x, int32_t y, uint16_t colour)
{
    if (x >= 0 && y >= 0 && x < p.width && y < p.height)
        p.pixels[static_cast<size_t>(y) * p.width + x] = colour;
}

// A dotted line from a to b, a dot of 2 x 2 every 6 pixels along it.
void DottedLane(Picture16& p, Place a, Place b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    const uint16_t colour = Pack565(170, 200, 230);
    for (double s = 10.0; s < length - 10.0; s += 6.0) {
        const int32_t x = a.x + static_cast<int32_t>(std::lround(dx * s / length));
        const int32_t y = a.y + static_cast<int32_t>(std::lround(dy * s / length));
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t i = 0; i < 2; ++i)
                Put(p, x + i, y + j, colour);
    }
}

void DrawAreaMap(Picture16& p)
{
    DottedLane(p, kStations[0], kStations[1]);
    DottedLane(p, kStations[1], kStations[2]);
    const uint16_t black = Pack565(0, 0, 0);
    for (const Place& s : kStations)
        for (int32_t y = -6; y <= 6; ++y)
            for (int32_t x = -6; x <= 6; ++x) {
                const int32_t r2 = x * x + y * y;
                if (r2 <= 20)
                    Put(p, s.x + x, s.y + y, Pack565(240, 205, 70));
                else if (r2 <= 36)
                    Put(p, s.x + x, s.y + y, black);
            }
    for (const Place& s : kSites)
        for (int32_t i = -4; i <= 4; ++i)
            for (int32_t w = -1; w <= 1; ++w) {
                // A cross of two diagonal bars, three pixels wide.
                Put(p, s.x + i + w, s.y + i, Pack565(220, 70, 50));
                Put(p, s.x + i + w, s.y - i, Pack565(220, 70, 50));
            }
    for (const MapLabel& label : AreaMapLabels()) {
        const ConsoleFont& font = label.station ? kConsoleFontMedium : kConsoleFontSmall;
        DrawOutlinedText(p, font, label.text, label.x, label.y, MapNameColour(label.station), black);
    }
    // The compass at the top right: N over an arrow that points north.
    const uint16_t white = Pack565(230, 240, 250);
    DrawOutlinedText(p, kConsoleFontMedium, "N", AreaMapWidth - 24, 8, white, black);
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = -(y / 3); x <= y / 3; ++x)
            Put(p, AreaMapWidth - 21 + x, 24 + y, white);
}

// --- every picture ----------------------------------------------------------------

// The pixel of the picture kinds before any words are drawn on them.
uint16_t BackgroundPixel(int kind, int32_t x, int32_t y)
{
    // The closing picture: sand below the water line.
    if (kind == 4) {
        if (y > 300 + static_cast<int32_t>(12 * std::sin(x / 40.0)))
            return Pack565(220, 196, 140);
        return Pack565(20, static_cast<uint8_t>(80 + y / 4), static_cast<uint8_t>(160 + y / 5));
    }
    if (kind == AreaMapPictureKind)
        return ChartPixel(x, y);
    // The cockpit: water in the view, grey panels below with a red lamp.
    if (kind == 5) {
        if (y < 320)
            return Pack565(10, static_cast<uint8_t>(60 + y / 4), static_cast<uint8_t>(120 + y / 3));
        if (x >= 300 && x < 340 && y >= 380 && y < 420)
            return Pack565(250, 30, 30);
        return Pack565(static_cast<uint8_t>(120 + x % 32), 120, 124);
    }
    return CreditsBackground(kind, y);
}

Picture16 RawPicture(int kind, int32_t width, int32_t height)
{
    Picture16 p{width, height, {}};
    p.pixels.reserve(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.pixels.push_back(BackgroundPixel(kind, x, y));
    if (kind >= 0 && kind < CreditsPictures)
        DrawCredits(p, kind);
    else if (kind == AreaMapPictureKind)
        DrawAreaMap(p);
    return p;
}

} // namespace

uint16_t CreditsColour(CreditsStyle style)
{
    switch (style) {
    case CreditsStyle::Heading: return Pack565(250, 220, 120);
    case CreditsStyle::Role: return Pack565(170, 200, 240);
    default: return Pack565(255, 255, 255);
    }
}

std::vector<std::pair<CreditsStyle, std::string>> CreditsLines(int page)
{
    std::vector<std::pair<CreditsStyle, std::string>> lines;
    if (page >= 0 && page < CreditsPictures)
        for (const CreditsLine& line : CreditsPage(page))
            lines.emplace_back(line.style, line.text);
    return lines;
}

uint16_t MapNameColour(bool station)
{
    return station ? Pack565(255, 255, 255) : Pack565(250, 190, 170);
}

std::vector<MapLabel> AreaMapLabels()
{
    // Each station's name right of its disc, but Okeanos's below it (the
    // map's right edge is near); the sites' names right of their crosses.
    std::vector<MapLabel> labels;
    for (int n = 0; n < 3; ++n) {
        const std::string name = DemoStationTitle(n + 1);
        const int32_t width = TextWidth(kConsoleFontMedium, name), height = kConsoleFontMedium.height;
        const Place s = kStations[n];
        if (n == 2)
            labels.push_back({name, true, s.x - width / 2, s.y + 9, width, height});
        else
            labels.push_back({name, true, s.x + 10, s.y - height / 2, width, height});
    }
    for (int i = 0; i < 2; ++i) {
        const std::string name = kSiteNames[i];
        labels.push_back({name, false, kSites[i].x + 8, kSites[i].y - kConsoleFontSmall.height / 2,
                          TextWidth(kConsoleFontSmall, name), kConsoleFontSmall.height});
    }
    return labels;
}

uint16_t RawPicturePixel(int kind, int32_t x, int32_t y)
{
    // The pictures with words are drawn whole once, at their size.
    if ((kind >= 0 && kind < CreditsPictures) || kind == AreaMapPictureKind) {
        static const std::vector<Picture16> drawn = [] {
            std::vector<Picture16> pictures;
            for (int k = 0; k < CreditsPictures; ++k)
                pictures.push_back(RawPicture(k, 640, 480));
            pictures.push_back(RawPicture(AreaMapPictureKind, AreaMapWidth, AreaMapHeight));
            return pictures;
        }();
        const Picture16& p = drawn[static_cast<size_t>(kind == AreaMapPictureKind ? CreditsPictures : kind)];
        return x >= 0 && y >= 0 && x < p.width && y < p.height ? p.At(x, y) : BackgroundPixel(kind, x, y);
    }
    return BackgroundPixel(kind, x, y);
}

std::vector<uint8_t> RawPictureFile(int kind, int32_t width, int32_t height)
{
    const Picture16 p = RawPicture(kind, width, height);
    LeWriter w;
    for (const uint16_t pixel : p.pixels)
        w.U16(pixel);
    return w.Data();
}

} // namespace fixturegen
