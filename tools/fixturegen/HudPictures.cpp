// The demo cockpit's head-up display pictures (FightFixtures.h, namespace
// hud): the instruments drawn as a pilot reads them, the markers over the
// view, the pause sign and the armour hit icons.
#include "tools/fixturegen/FightFixtures.h"

#include "tools/fixturegen/ConsoleFontTable.h"
#include "tools/fixturegen/PictureText.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace fixturegen {

namespace hud {

namespace {

constexpr double kPi = 3.14159265358979323846;

// --- the markers over the view ---------------------------------------------

// The markers the head-up display lays over the view, drawn as a pilot reads
// them: the gun sight a ring with a dot, the lock marker four corner brackets
// round a dot (green, and amber or red in its bright phase), the lead marker
// a small diamond, the arrows on the display's border triangles pointing
// out, the sonar contacts small diamonds (green, red, blue by their party),
// the gun-range sign and a turret's target small crosses. Each in a bright
// colour of its own, with the point it marks where it is drawn.
enum class Shape { Sight, Brackets, Diamond, ArrowUp, ArrowRight, ArrowDown, ArrowLeft, Cross };

struct Marker {
    const char* name;
    Shape shape;
    int size;
    uint16_t colour;
};

constexpr uint16_t Green = 0x3FE7, Amber = 0xFD20, Red = 0xF8A3, Blue = 0x3B3F, Yellow = 0xFFE0, Cyan = 0x07FF;

const Marker kMarkers[] = {
    {"hudtarg", Shape::Sight, 15, 0xAFF5},
    {"hudlocpg", Shape::Brackets, 17, Green},      {"hudlocag", Shape::Brackets, 17, Green + 1},
    {"hudlocpa", Shape::Brackets, 17, Amber},      {"hudlocaa", Shape::Brackets, 17, Amber + 1},
    {"hudlocpr", Shape::Brackets, 17, Red},        {"hudlocar", Shape::Brackets, 17, Red + 1},
    {"hudaimh", Shape::Diamond, 9, Yellow},
    {"hudarru", Shape::ArrowUp, 11, Red + 2},      {"hudarrr", Shape::ArrowRight, 11, Red + 3},
    {"hudarrd", Shape::ArrowDown, 11, Red + 4},    {"hudarrl", Shape::ArrowLeft, 11, Red + 5},
    {"hudscnpg", Shape::Diamond, 7, Green + 2},    {"hudscnag", Shape::Diamond, 7, Green + 3},
    {"hudscnpr", Shape::Diamond, 7, Red + 6},      {"hudscnar", Shape::Diamond, 7, Red + 7},
    {"hudscnpb", Shape::Diamond, 7, Blue},         {"hudscnab", Shape::Diamond, 7, Blue + 1},
    {"hudinrag", Shape::Cross, 7, Green + 4},      {"hudturr", Shape::Cross, 9, Cyan},
};

const Marker* FindMarker(const std::string& name)
{
    for (const Marker& m : kMarkers)
        if (name == m.name)
            return &m;
    return nullptr;
}

// Where the marker's point lies in its picture: an arrow's tip, else the
// middle.
void MarkerPoint(const Marker& m, int& x, int& y)
{
    const int h = m.size / 2;
    x = m.shape == Shape::ArrowLeft ? 0 : m.shape == Shape::ArrowRight ? m.size - 1 : h;
    y = m.shape == Shape::ArrowUp ? 0 : m.shape == Shape::ArrowDown ? m.size - 1 : h;
}

bool MarkerPixel(const Marker& m, int x, int y)
{
    const int n = m.size, h = n / 2;
    const int dx = x - h, dy = y - h;
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    switch (m.shape) {
    case Shape::Sight: {
        // A ring of radius h - 1 with gaps on its axes, and the middle.
        const int r2 = dx * dx + dy * dy;
        const bool ring = r2 >= (h - 2) * (h - 2) && r2 <= (h - 1) * (h - 1) + h && ax > 1 && ay > 1;
        return ring || (ax <= 1 && ay <= 1) || (ay == 0 && ax >= h - 2) || (ax == 0 && ay >= h - 2);
    }
    case Shape::Brackets: {
        // Corner brackets a third of the side long, and a dot in the middle.
        const bool edgeX = ax == h, edgeY = ay == h;
        const int arm = n / 3;
        return ((edgeX && ay >= h - arm) || (edgeY && ax >= h - arm)) || (ax <= 1 && ay <= 1);
    }
    case Shape::Diamond:
        return ax + ay <= h;
    case Shape::Cross:
        return ax == ay;
    case Shape::ArrowUp:
    case Shape::ArrowDown:
    case Shape::ArrowLeft:
    case Shape::ArrowRight: {
        // A triangle from its tip: at a distance d from the tip it is
        // d / 2 + 1 to either side (the tip itself one pixel).
        const bool upright = m.shape == Shape::ArrowUp || m.shape == Shape::ArrowDown;
        const int fromTip = m.shape == Shape::ArrowUp     ? y
                            : m.shape == Shape::ArrowDown ? n - 1 - y
                            : m.shape == Shape::ArrowLeft ? x
                                                          : n - 1 - x;
        const int across = upright ? ax : ay;
        return across <= fromTip / 2 + (fromTip > 0 ? 1 : 0);
    }
    }
    return false;
}

// --- the instruments ----------------------------------------------------------

// A 5-6-5 colour.
constexpr uint16_t Rgb(int r, int g, int b)
{
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The instruments' colours: the scales a pale green, their pointers yellow,
// the navigation point violet, the shield's zones green, yellow and red by
// their strength; the lamps amber, red and green; each picture's own by its
// last bits. None lies near a marker's colour (a
// different red or blue, or green two steps away), so that neither a player
// nor the test pilot, who finds the markers by their colours, takes an
// instrument for a marker.
constexpr uint16_t ScaleInk = Rgb(14, 60, 18);   // + 0 tape, 1 pitch, 2 metres, 3 kilometres, 4 energy ticks
constexpr uint16_t CornerInk = Rgb(14, 60, 24);  // + 0 .. 3: tl, tr, bl, br
constexpr uint16_t PointerInk = Rgb(31, 56, 8);  // + 0 heading, 1 pitch, 2 depth
constexpr uint16_t FloorInk = Rgb(24, 40, 8);
constexpr uint16_t WayInk = Rgb(28, 20, 31);
constexpr uint16_t HullInk = Rgb(20, 44, 26);
constexpr uint16_t ZoneInk[4] = {Rgb(6, 48, 10), Rgb(28, 50, 4), Rgb(29, 12, 4), Rgb(16, 32, 16)}; // + 0 side, 1 across
constexpr uint16_t AlertInk = Rgb(31, 36, 6), ThreatInk = Rgb(30, 10, 6), HomingInk = Rgb(31, 12, 8);
constexpr uint16_t EndInk = Rgb(10, 58, 12);
constexpr uint16_t SymbolInk[3] = {Rgb(31, 30, 4), Rgb(14, 48, 31), Rgb(16, 60, 24)};
constexpr uint16_t SonarInk = Rgb(8, 52, 28);  // + 0 out, 1 echo
constexpr uint16_t SensorInk = Rgb(24, 40, 28); // + 0 .. 2
constexpr uint16_t HullGaugeInk(int i) { return Rgb(8 + 2 * i, 56 - 4 * i, 12); }
constexpr uint16_t ShockGaugeInk(int i) { return Rgb(12 + i, 36 + 2 * i, 31); }

// The lamps' words (code page 866): ТРЕВОГА, ТОРПЕДА, ЗАДАНИЕ ВЫПОЛНЕНО.
constexpr const char* AlertWord = "\x92\x90\x85\x82\x8e\x83\x80";
constexpr const char* TorpedoWord = "\x92\x8e\x90\x8f\x85\x84\x80";
constexpr const char* EndWord = "\x87\x80\x84\x80\x8d\x88\x85 \x82\x9b\x8f\x8e\x8b\x8d\x85\x8d\x8e";

// A picture being drawn: its pixels, its offset, and whether its lines get
// the dark ring.
struct Drawing {
    Picture16 p;
    int offsetX = 0, offsetY = 0;
    bool ring = true;

    Drawing(int w, int h) : p{w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, 0)} {}
    void Set(int x, int y, uint16_t c)
    {
        if (x >= 0 && y >= 0 && x < p.width && y < p.height)
            p.pixels[static_cast<size_t>(y) * p.width + x] = c;
    }
    void Row(int x0, int x1, int y, uint16_t c)
    {
        for (int x = x0; x <= x1; ++x)
            Set(x, y, c);
    }
    void Column(int x, int y0, int y1, uint16_t c)
    {
        for (int y = y0; y <= y1; ++y)
            Set(x, y, c);
    }
    void Text(const std::string& text, int x, int y, uint16_t c)
    {
        ForEachInk(kConsoleFontTiny, text, x, y, [&](int32_t px, int32_t py) { Set(px, py, c); });
    }
    void Centred()
    {
        offsetX = -p.width / 2;
        offsetY = -p.height / 2;
    }
    // The ring: every empty pixel next to a drawn one (of the eight around
    // it) becomes the outline colour.
    void Ring()
    {
        const Picture16 drawn = p;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (drawn.At(x, y) != 0)
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < p.width && ny < p.height && drawn.At(nx, ny) != 0 &&
                               drawn.At(nx, ny) != OutlineColour;
                    }
                if (near)
                    Set(x, y, OutlineColour);
            }
    }
};

// The heading tape: column 60 + 2d is d degrees.
Drawing HeadingTape()
{
    Drawing d(TapeW, TapeH);
    const uint16_t ink = ScaleInk;
    for (int degrees = -30; degrees < 390; degrees += 5) {
        const int c = 60 + 2 * degrees;
        d.Column(c, degrees % 10 == 0 ? TapeH - 4 : TapeH - 2, TapeH - 1, ink);
        if (degrees % 30 == 0) {
            const std::string label = std::to_string((degrees + 360) % 360);
            d.Text(label, c - TextWidth(kConsoleFontTiny, label) / 2 + 1, -1, ink);
        }
    }
    return d;
}

// The pitch scale: row 200 + 2p is p degrees.
Drawing PitchScale()
{
    Drawing d(ScaleW, ScaleH);
    const uint16_t ink = ScaleInk + 1;
    for (int degrees = -100; degrees < 100; degrees += 5) {
        const int r = ScaleH / 2 + 2 * degrees;
        d.Row(0, degrees == 0 ? 6 : degrees % 10 == 0 ? 4 : 2, r, ink);
        if (degrees % 10 == 0)
            d.Text(std::to_string(degrees), 10, r - 4, ink);
    }
    return d;
}

// A depth meter: the scale, its numbers and its unit.
Drawing DepthMeter(bool kilometres)
{
    Drawing d(MeterW, MeterH);
    const uint16_t ink = ScaleInk + (kilometres ? 3 : 2);
    const int spine = BarX + 1;
    d.Column(spine, BarY, BarY + BarHeight, ink);
    for (int k = 0; k <= BarHeight; k += 10)
        d.Row(spine + 1, spine + (k % 50 == 0 ? 4 : 2), BarY + k, ink);
    d.Text("0", spine + 6, BarY - 4, ink);
    d.Text(kilometres ? "5" : "50", spine + 6, BarY + 50 - 4, ink);
    const std::string unit = kilometres ? "\x8a\x8c" : "\x8c"; // КМ, М
    d.Text(unit, spine + 1 - TextWidth(kConsoleFontTiny, unit) / 2, BarY + BarHeight + 4, ink);
    return d;
}

// The energy bar: green at the top to red at the bottom, ticks every tenth.
Drawing EnergyBar()
{
    Drawing d(EnergyW, EnergyH);
    d.ring = false;
    for (int y = 0; y < EnergyH; ++y) {
        const int t = y * 24 / (EnergyH - 1); // 0 at the top .. 24 at the bottom
        const uint16_t fill = Rgb(6 + t, 56 - t * 40 / 24, 6);
        d.Set(3, y, OutlineColour);
        d.Set(EnergyW - 1, y, OutlineColour);
        d.Row(4, EnergyW - 2, y, fill);
        const int level = EnergyH - y;
        if (level % 10 == 0 && level < EnergyH)
            d.Row(level == EnergyH / 2 ? 0 : 1, 2, y, ScaleInk + 4);
    }
    d.Row(3, EnergyW - 1, 0, OutlineColour);
    d.Row(3, EnergyW - 1, EnergyH - 1, OutlineColour);
    return d;
}

// A triangle pointing up (tip at the top middle) or right (tip at the
// right middle), of the given length from its base to its tip.
Drawing Pointer(bool up, int length, uint16_t ink)
{
    const int across = 2 * length - 1;
    Drawing d(up ? across : length, up ? length : across);
    for (int k = 0; k < length; ++k) {
        // At k pixels from the tip the triangle is k to either side.
        for (int s = -k; s <= k; ++s) {
            if (up)
                d.Set(length - 1 + s, k, ink);
            else
                d.Set(length - 1 - k, length - 1 + s, ink);
        }
    }
    return d;
}

// The sea floor under the depth meter: a line ending at its right end, with
// hatching below.
Drawing FloorMark()
{
    Drawing d(7, 3);
    d.Row(0, 6, 0, FloorInk);
    for (int y = 1; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            if ((x + y) % 2 == 0)
                d.Set(x, y, FloorInk);
    d.offsetX = -6;
    return d;
}

// A lamp: the word in its colour in a frame of it on a dark ground, or
// dark in a box filled with it.
Drawing Lamp(const std::string& word, uint16_t ink, bool filled)
{
    const int w = TextWidth(kConsoleFontTiny, word) + 5, h = 12;
    Drawing d(w, h);
    d.ring = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            d.Set(x, y, frame || filled ? ink : OutlineColour);
        }
    d.Text(word, 3, 2, filled ? OutlineColour : ink);
    d.Centred();
    return d;
}

// The navigation point: a hollow diamond with a dot.
Drawing WayPoint()
{
    Drawing d(7, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (std::abs(x - 3) + std::abs(y - 3) == 3 || (x == 3 && y == 3))
                d.Set(x, y, WayInk);
    d.Centred();
    return d;
}

// The hull seen from above, bow up: an ellipse's outline with a pointed
// bow and the keel line.
Drawing Hull()
{
    Drawing d(13, 27);
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 13; ++x) {
            const double u = (x - 6) / 6.0, v = (y - 14) / 12.5;
            const double r = std::sqrt(u * u + v * v);
            const bool bow = y < 6 && std::abs(x - 6) == (y + 1) / 2;
            if ((r <= 1.0 && r > 0.78 && y >= 5) || bow || (x == 6 && y >= 8 && y <= 22))
                d.Set(x, y, HullInk);
        }
    d.Centred();
    return d;
}

// A shield zone's bar: across (front and back) or upright (the sides).
Drawing ZoneBar(bool across, uint16_t ink)
{
    const int length = across ? 30 : 26;
    Drawing d(across ? length : 3, across ? 3 : length);
    for (int k = 1; k < length - 1; ++k)
        for (int t = 0; t < 3; ++t)
            if (across)
                d.Set(k, t, ink);
            else
                d.Set(t, k, ink);
    // Rounded ends.
    if (across) {
        d.Set(0, 1, ink);
        d.Set(length - 1, 1, ink);
    } else {
        d.Set(1, 0, ink);
        d.Set(1, length - 1, ink);
    }
    d.Centred();
    return d;
}

// A damage gauge: a frame filled from the bottom, 10 - gauge tenths.
Drawing Gauge(int gauge, uint16_t ink)
{
    Drawing d(GaugeW, GaugeH);
    for (int y = 0; y < GaugeH; ++y)
        for (int x = 0; x < GaugeW; ++x) {
            const bool frame = x == 0 || y == 0 || x == GaugeW - 1 || y == GaugeH - 1;
            const bool filled = y >= 1 + gauge;
            if (frame || filled)
                d.Set(x, y, ink);
        }
    d.offsetY = -GaugeH / 2;
    return d;
}

// Arcs around a point (cx, cy): those of the radii given within the angle
// of the direction (0 right, pi left).
void Arcs(Drawing& d, double cx, double cy, double direction, std::initializer_list<double> radii, uint16_t ink)
{
    for (int y = 0; y < d.p.height; ++y)
        for (int x = 0; x < d.p.width; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx) - direction;
            while (a > kPi)
                a -= 2 * kPi;
            while (a < -kPi)
                a += 2 * kPi;
            for (double radius : radii)
                if (std::abs(r - radius) < 0.6 && std::abs(a) < 0.9)
                    d.Set(x, y, ink);
        }
}

// The active sonar's phase: the ping going out (a dot, arcs opening away
// from it) or the echo coming back (arcs bent towards the dot).
Drawing SonarPhase(bool echo)
{
    Drawing d(15, 11);
    const uint16_t ink = SonarInk + (echo ? 1 : 0);
    d.Row(1, 2, 5, ink);
    d.Row(1, 2, 4, ink);
    if (echo)
        Arcs(d, 18.0, 5.0, kPi, {8.0, 11.0, 14.0}, ink);
    else
        Arcs(d, 1.5, 5.0, 0.0, {5.0, 8.0, 11.0}, ink);
    d.Centred();
    return d;
}

// The target's own sensor: 0 an eye, 1 arcs coming in to a dot (listening),
// 2 a dot sending arcs out (active).
Drawing Sensor(int kind)
{
    const uint16_t ink = SensorInk + kind;
    Drawing d(9, 7);
    if (kind == 0) {
        for (int x = 0; x < 9; ++x) {
            const int h = x == 0 || x == 8 ? 0 : x == 1 || x == 7 ? 1 : 2;
            d.Set(x, 3 - h, ink);
            d.Set(x, 3 + h, ink);
        }
        d.Row(3, 5, 3, ink);
        d.Column(4, 2, 4, ink);
    } else if (kind == 1) {
        // The sound coming in to the ear.
        d.Row(7, 8, 3, ink);
        Arcs(d, 8.5, 3.0, kPi, {3.5, 6.5}, ink);
    } else {
        d.Row(0, 1, 3, ink);
        Arcs(d, 0.5, 3.0, 0.0, {3.5, 6.5}, ink);
    }
    return d;
}

// The symbols: a warning triangle, waves over an arrow up, flow lines.
Drawing Symbol(int number)
{
    const uint16_t ink = SymbolInk[number - 1];
    if (number == 1) {
        Drawing d(19, 16);
        for (int y = 0; y < 16; ++y) {
            const int half = y * 9 / 15;
            d.Set(9 - half, y, ink);
            d.Set(9 + half, y, ink);
        }
        d.Row(0, 18, 15, ink);
        d.Column(9, 5, 10, ink);
        d.Column(9, 12, 13, ink);
        return d;
    }
    Drawing d(24, 16);
    if (number == 2) {
        for (int x = 0; x < 24; ++x) {
            const int wave = static_cast<int>(std::lround(1.2 * std::sin(x * kPi / 4.0)));
            d.Set(x, 1 + wave, ink);
            d.Set(x, 5 + wave, ink);
        }
        d.Column(11, 8, 15, ink);
        d.Column(12, 8, 15, ink);
        for (int k = 1; k <= 3; ++k) {
            d.Set(11 - k, 8 + k, ink);
            d.Set(12 + k, 8 + k, ink);
        }
        return d;
    }
    for (int line = 0; line < 3; ++line) {
        const int y = 3 + 5 * line, x0 = line == 1 ? 0 : 4;
        d.Row(x0, x0 + 17, y, ink);
        for (int k = 1; k <= 3; ++k) {
            d.Set(x0 + 17 - k, y - k, ink);
            d.Set(x0 + 17 - k, y + k, ink);
        }
    }
    return d;
}

// A corner of the HUD rectangle: an L of two arms along the corner's edges,
// the picture inside the corner it is drawn at.
Drawing Corner(bool right, bool bottom, uint16_t ink)
{
    constexpr int Arm = 10;
    Drawing d(Arm, Arm);
    d.Row(0, Arm - 1, bottom ? Arm - 1 : 0, ink);
    d.Column(right ? Arm - 1 : 0, 0, Arm - 1, ink);
    d.offsetX = right ? -Arm : 0;
    d.offsetY = bottom ? -Arm : 0;
    return d;
}

// A pixel of the pause sign: a bar's edge, a bar, or the transparent gap.
uint16_t PauseSignPixel(int x, int y)
{
    const int bar = x < PauseBarW ? x : x >= PauseSignW - PauseBarW ? x - (PauseSignW - PauseBarW) : -1;
    if (bar < 0)
        return 0;
    const bool edge = bar < PauseEdge || bar >= PauseBarW - PauseEdge || y < PauseEdge || y >= PauseSignH - PauseEdge;
    return edge ? PauseSignEdge : PauseSignColour;
}

// The instrument picture of the name, before its ring.
Drawing Instrument(const std::string& name)
{
    const auto number = [&](size_t prefix) { return std::atoi(name.c_str() + prefix); };
    if (name == "hudhead")
        return HeadingTape();
    if (name == "hudbeta")
        return PitchScale();
    if (name == "hudmet" || name == "hudkmet")
        return DepthMeter(name == "hudkmet");
    if (name == "hudenerg")
        return EnergyBar();
    if (name == "hudpoi4") {
        Drawing d = Pointer(true, 4, PointerInk);
        d.offsetX = -3;
        return d;
    }
    if (name == "hudpoi3") {
        Drawing d = Pointer(false, 4, PointerInk + 1);
        d.offsetY = -3;
        return d;
    }
    if (name == "hudpoi1") {
        Drawing d = Pointer(false, 5, PointerInk + 2);
        d.offsetX = -4;
        d.offsetY = -4;
        return d;
    }
    if (name == "hudpoi2")
        return FloorMark();
    if (name == "hudway1")
        return WayPoint();
    if (name == "hudalert")
        return Lamp(AlertWord, AlertInk, false);
    if (name == "hudthrea")
        return Lamp(TorpedoWord, ThreatInk, false);
    if (name == "hudthrey")
        return Lamp(TorpedoWord, HomingInk, true);
    if (name == "hudautop")
        return Lamp(EndWord, EndInk, false);
    if (name == "hudactou" || name == "hudactbo")
        return SonarPhase(name == "hudactbo");
    if (name.rfind("hudsym", 0) == 0)
        return Symbol(number(6));
    if (name.rfind("hudsens", 0) == 0)
        return Sensor(number(7));
    if (name.rfind("hudinte", 0) == 0)
        return Gauge(number(7), HullGaugeInk(number(7)));
    if (name.rfind("hudeemp", 0) == 0)
        return Gauge(number(7), ShockGaugeInk(number(7)));
    if (name == "hudshie1")
        return Hull();
    if (name.rfind("hudshie", 0) == 0) {
        // 2 and 3 intact, 6 and 7 worn, 8 and 9 weak; 4 and 5 never drawn.
        const int n = number(7);
        const bool across = n % 2 == 1;
        const int level = n <= 3 ? 0 : n >= 8 ? 2 : n >= 6 ? 1 : 3;
        return ZoneBar(across, static_cast<uint16_t>(ZoneInk[level] + (across ? 1 : 0)));
    }
    if (name.rfind("hudedg", 0) == 0) {
        const bool right = name[7] == 'r', bottom = name[6] == 'b';
        return Corner(right, bottom, static_cast<uint16_t>(CornerInk + (right ? 1 : 0) + (bottom ? 2 : 0)));
    }
    if (name == "hudpause") {
        Drawing d(PauseSignW, PauseSignH);
        d.ring = false;
        for (int y = 0; y < PauseSignH; ++y)
            for (int x = 0; x < PauseSignW; ++x)
                d.Set(x, y, PauseSignPixel(x, y));
        d.Centred();
        return d;
    }
    return Drawing(0, 0);
}

// The finished picture of the name: a marker as it is, an instrument with
// its ring.
Drawing Finished(const std::string& name)
{
    if (const Marker* m = FindMarker(name)) {
        Drawing d(m->size, m->size);
        d.ring = false;
        for (int y = 0; y < m->size; ++y)
            for (int x = 0; x < m->size; ++x)
                if (MarkerPixel(*m, x, y))
                    d.Set(x, y, m->colour);
        int tipX = 0, tipY = 0;
        MarkerPoint(*m, tipX, tipY);
        d.offsetX = -tipX;
        d.offsetY = -tipY;
        return d;
    }
    Drawing d = Instrument(name);
    if (d.ring)
        d.Ring();
    return d;
}

} // namespace

const std::vector<std::string>& PictureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"hudtarg", "hudturr", "hudlocpa", "hudlocaa", "hudlocpr", "hudlocar",
                                      "hudlocpg", "hudlocag", "hudaimh", "hudedgtl", "hudedgtr", "hudedgbl",
                                      "hudedgbr", "hudpoi4", "hudhead", "hudpoi3", "hudbeta", "hudpoi1",
                                      "hudpoi2", "hudmet", "hudkmet", "hudarru", "hudarrr", "hudarrd",
                                      "hudarrl", "hudenerg", "hudactou", "hudactbo", "hudautop"};
        for (int i = 1; i <= 9; ++i)
            n.push_back("hudshie" + std::to_string(i));
        for (int i = 0; i <= 9; ++i)
            n.push_back("hudinte" + std::to_string(i));
        for (int i = 0; i <= 9; ++i)
            n.push_back("hudeemp" + std::to_string(i));
        for (const char* name : {"hudsens0", "hudsens1", "hudsens2", "hudinrag", "hudway1", "hudalert",
                                 "hudthrea", "hudthrey", "hudpause", "hudscnpg", "hudscnag", "hudscnpb",
                                 "hudscnab", "hudscnpr", "hudscnar", "hudsym1", "hudsym2", "hudsym3"})
            n.push_back(name);
        return n;
    }();
    return names;
}

bool IsMarker(const std::string& name)
{
    return FindMarker(name) != nullptr;
}

uint16_t PictureColour(const std::string& name)
{
    if (const Marker* m = FindMarker(name))
        return m->colour;
    if (name == "hudenerg")
        return ScaleInk + 4;
    if (name == "hudpause")
        return PauseSignColour;
    // The first colour of its own in the picture, row by row.
    const Drawing d = Instrument(name);
    for (uint16_t c : d.p.pixels)
        if (c != 0 && c != OutlineColour)
            return c;
    return 0;
}

Picture16 PicturePixels(const std::string& name)
{
    return Finished(name).p;
}

int PictureWidth(const std::string& name)
{
    return Finished(name).p.width;
}

int PictureHeight(const std::string& name)
{
    return Finished(name).p.height;
}

std::vector<uint8_t> PictureFile(const std::string& name)
{
    const Drawing d = Finished(name);
    return ImageFile(TagImageRle16, d.p.width, d.p.height, d.offsetX, d.offsetY, RunLengthData16(d.p)).Data();
}

std::vector<uint8_t> ArmourIconFile(int number)
{
    const bool outline = number == 2;
    const int side = outline ? ArmourIconSide + 2 : ArmourIconSide;
    Picture8 p{side, side, {}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            p.pixels.push_back(!outline || edge ? 1 : 0);
        }
    // A shape's lines carry no pixels: only where it is set.
    return ImageFile(TagImageShape16, p.width, p.height, 0, 0, RunLengthData(p, 0)).Data();
}

} // namespace hud

} // namespace fixturegen
