#include "tools/fixturegen/ItemPictures.h"

#include "tools/fixturegen/DesktopData.h"

#include <algorithm>
#include <cmath>

namespace fixturegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The colours every window keeps: the grey ramp 246 (black) .. 255 (white)
// and the GUI's red, green, blue, pale blue, steel blue and white. The
// texts' colours 1 and 3 stay out of the pictures.
constexpr uint8_t kInk = 246, kShadow = 248, kSteel = 250, kBody = 252, kLight = 254, kWhite = 9, kRed = 6,
                  kGreen = 7, kBlue = 8, kPale = 5, kSteelBlue = 4;

// Torpedo code 1..22: its series (the names' first word) and its rank.
constexpr int kTorpedoSeries[22] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7, 7, 8, 8, 9, 10, 10, 11};
constexpr int kTorpedoRank[22] = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 3, 1, 2, 1, 2, 1, 1, 2, 1};

// The rank of an item within its series: I = 1, II = 2, ...
int Rank(int32_t code)
{
    if (code >= 1 && code <= 22)
        return kTorpedoRank[code - 1];
    if (code >= 1025 && code <= 1032)
        return (code - 1025) % 4 + 1;
    if (code >= 5121 && code <= 5124)
        return code - 5120;
    if (code >= 6145 && code <= 6148)
        return code - 6144;
    if (code >= 7169 && code <= 7177)
        return (code - 7169) % 3 + 1;
    // The guns' and generators' second and third ranks.
    switch (code) {
    case 3074:
    case 3076:
    case 3080:
    case 3082:
    case 4098:
        return 2;
    case 3077:
    case 3083:
    case 4099:
        return 3;
    default:
        return 1;
    }
}

bool InEllipse(double u, double v, double cu, double cv, double a, double b)
{
    const double du = (u - cu) / a, dv = (v - cv) / b;
    return du * du + dv * dv <= 1.0;
}

bool InBox(double u, double v, double u0, double v0, double u1, double v1)
{
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

// A round body lit from above: light on top, shadow below.
uint8_t Lit(double v, double top, double bottom)
{
    const double f = (v - top) / (bottom - top);
    return f < 0.3 ? kLight : f < 0.75 ? kBody : kSteel;
}

uint8_t Torpedo(int32_t code, double u, double v)
{
    const int series = kTorpedoSeries[code - 1];
    static const uint8_t noses[6] = {kRed, kGreen, kBlue, kPale, kWhite, kSteelBlue};
    const uint8_t nose = noses[series % 6];
    const double r = 0.17;
    // The warhead: the front half ellipse.
    if (u >= 0.5 && InEllipse(u, v, 0.5, 0.0, 0.38, r))
        return nose;
    // The body with a dark seam behind the warhead and the series' bands.
    if (u >= -0.62 && u < 0.5 && std::abs(v) <= r) {
        if (u > 0.46)
            return kInk;
        if (series >= 6 && u > -0.1 && u < 0.0)
            return nose;
        return Lit(v, -r, r);
    }
    // The tail narrows to the propeller's hub.
    if (u >= -0.8 && u < -0.62 && std::abs(v) <= r * (1.0 - (-0.62 - u) / 0.3))
        return kSteel;
    // The fins above and below the tail.
    if (u >= -0.82 && u <= -0.5 && std::abs(v) > r && std::abs(v) <= r + 0.2 * (-0.5 - u) / 0.32)
        return kSteelBlue;
    // The propeller.
    if (u >= -0.92 && u < -0.84 && std::abs(v) <= 0.16)
        return kShadow + (std::abs(v) < 0.05 ? 4 : 0);
    return 0;
}

uint8_t Magazine(int32_t code, double u, double v)
{
    const int capacity[4] = {4, 6, 8, 10};
    const int perRow = capacity[(code - 1025) % 4] / 2;
    if (!InBox(u, v, -0.78, -0.46, 0.78, 0.46))
        return 0;
    if (std::abs(u) > 0.74 || std::abs(v) > 0.42)
        return kShadow; // the box's rim
    // Two rows of tube mouths, each with a torpedo's tip in it.
    const double pitch = 1.4 / perRow;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < perRow; ++i) {
            const double cu = -0.7 + pitch * (i + 0.5), cv = row == 0 ? -0.2 : 0.2;
            const double tube = std::min(0.16, pitch * 0.42);
            if (InEllipse(u, v, cu, cv, tube * 0.45, tube * 0.45))
                return kRed;
            if (InEllipse(u, v, cu, cv, tube, tube))
                return kInk;
        }
    return v < -0.3 ? kLight : kBody;
}

uint8_t Revolver(int32_t code, double u, double v)
{
    const int chambers = 6 + 2 * ((code - 1029) % 4);
    if (std::abs(u) <= 0.12 && v > 0.0 && v <= 0.7)
        return kShadow; // the stand under the drum
    if (!InEllipse(u, v, 0.0, 0.0, 0.62, 0.62))
        return 0;
    const double r = std::sqrt(u * u + v * v);
    if (r > 0.56)
        return kSteel; // the rim
    if (r < 0.1)
        return kLight; // the axle
    for (int i = 0; i < chambers; ++i) {
        const double a = 2.0 * kPi * i / chambers;
        const double cu = 0.38 * std::cos(a), cv = 0.38 * std::sin(a);
        const double size = std::min(0.12, 0.9 / chambers);
        if (InEllipse(u, v, cu, cv, size * 0.5, size * 0.5))
            return kRed;
        if (InEllipse(u, v, cu, cv, size, size))
            return kInk;
    }
    return v < -0.2 ? kLight : kBody;
}

uint8_t Gun(int32_t code, double u, double v)
{
    const bool plasma = code <= 3077, mortar = code == 3078;
    const int barrels = code >= 3081 ? 3 : code >= 3079 ? 2 : 1;
    // The base and the mount.
    if (InBox(u, v, -0.8, 0.34, -0.05, 0.5))
        return kShadow;
    if (InBox(u, v, -0.7, -0.22, -0.15, 0.34))
        return v < -0.1 ? kLight : kBody;
    // The barrels, one over the other.
    const double length = mortar ? 0.4 : 0.9, bore = mortar ? 0.14 : barrels == 1 ? 0.075 : 0.055;
    for (int b = 0; b < barrels; ++b) {
        const double cv = -0.02 + (b - (barrels - 1) / 2.0) * (bore * 2.0 + 0.05);
        const double end = -0.15 + length;
        // The muzzle: a ring, glowing on the plasma guns.
        if (u > end - 0.08 && u <= end && std::abs(v - cv) <= bore + 0.04)
            return plasma ? kPale : kShadow;
        if (plasma && u > end && u <= end + 0.08 && std::abs(v - cv) <= bore * 0.8)
            return kWhite;
        if (u >= -0.15 && u <= end && std::abs(v - cv) <= bore) {
            // The plasma guns' coils around the barrel.
            if (plasma && std::fmod(u + 0.15, 0.16) < 0.05)
                return code >= 3075 ? kGreen : kBlue;
            return v < cv - bore / 3 ? kLight : kSteel;
        }
    }
    return 0;
}

uint8_t Generator(double u, double v)
{
    // A lightning bolt on the side: two slanted strokes and a step between.
    const bool upper = v >= -0.26 && v <= 0.02 && std::abs(u - (0.1 - (v + 0.26) * 0.6)) <= 0.07;
    const bool lower = v >= -0.02 && v <= 0.28 && std::abs(u - (0.08 - (v + 0.02) * 0.6)) <= 0.07;
    const bool join = std::abs(v) <= 0.03 && u >= -0.06 && u <= 0.1;
    if (std::abs(u) <= 0.56 && std::abs(v) <= 0.34 && (upper || lower || join))
        return kWhite;
    // The cylinder with its rounded ends.
    if (InBox(u, v, -0.6, -0.38, 0.6, 0.38) || InEllipse(u, v, -0.6, 0.0, 0.1, 0.38) ||
        InEllipse(u, v, 0.6, 0.0, 0.1, 0.38)) {
        // The cooling fins: dark grooves across it.
        if (std::abs(u) > 0.25 && std::fmod(std::abs(u), 0.1) < 0.035)
            return kShadow;
        return Lit(v, -0.38, 0.38);
    }
    // The terminals on top.
    if ((std::abs(u + 0.4) <= 0.06 || std::abs(u - 0.4) <= 0.06) && v < -0.38 && v >= -0.5)
        return u < 0 ? kRed : kBlue;
    return 0;
}

uint8_t Booster(double u, double v)
{
    // A nozzle widening to the back, its flame behind it.
    if (u >= -0.3 && u <= 0.7) {
        const double half = 0.18 + (0.7 - u) * 0.22;
        if (std::abs(v) <= half)
            return u > 0.6 ? kShadow : Lit(v, -half, half);
    }
    if (u < -0.3 && u >= -0.95) {
        const double half = 0.38 * (u + 0.95) / 0.65;
        if (std::abs(v) <= half)
            return std::abs(v) < half * 0.45 ? kWhite : kRed;
    }
    return 0;
}

uint8_t Silator(double u, double v)
{
    // A tube with baffles standing out of it at even steps.
    if (u >= -0.8 && u <= 0.8) {
        const bool baffle = std::fmod(u + 0.8, 0.2) < 0.06;
        if (baffle && std::abs(v) <= 0.34)
            return kShadow;
        if (std::abs(v) <= 0.24)
            return Lit(v, -0.24, 0.24);
    }
    // Its open ends.
    if (std::abs(std::abs(u) - 0.86) <= 0.06 && std::abs(v) <= 0.14)
        return kInk;
    return 0;
}

uint8_t Armour(int32_t code, double u, double v)
{
    // A shield: straight on top, its lower edge an arc.
    const bool inside = std::abs(u) <= 0.6 && v >= -0.55 && v <= 0.15 + 0.45 * std::sqrt(std::max(0.0, 1.0 - u * u / 0.36));
    if (!inside)
        return 0;
    static const uint8_t materials[4] = {kSteel, kLight, kShadow, kPale};
    const uint8_t face = materials[(code - 5121) & 3];
    // The rim, the rivets at the top corners and the layers' lines.
    const bool rim = std::abs(u) > 0.53 || v < -0.48 || v > 0.08 + 0.45 * std::sqrt(std::max(0.0, 1.0 - u * u / 0.28));
    if (rim)
        return kInk + (face == kShadow ? 8 : 0);
    for (const double ru : {-0.4, 0.4})
        if (InEllipse(u, v, ru, -0.36, 0.06, 0.06))
            return kWhite;
    const int layers = code - 5120;
    for (int i = 0; i < layers; ++i)
        if (std::abs(v - (-0.2 + 0.12 * i)) < 0.025 && std::abs(u) < 0.42)
            return face == kShadow ? kSteel : kShadow;
    return face;
}

uint8_t Skin(double u, double v)
{
    // A soft sheet in waves, its fold lines darker.
    const double wave = 0.12 * std::sin(u * 2.5 * kPi);
    if (std::abs(u) <= 0.8 && std::abs(v - wave) <= 0.3) {
        if (std::abs(v - wave) > 0.25)
            return kShadow;
        return std::fmod(std::abs(u) + 0.05, 0.4) < 0.05 ? kSteel : kGreen;
    }
    return 0;
}

uint8_t Sonar(int32_t code, double u, double v)
{
    // The dish: a thick arc around a point behind it, opening forward, on a
    // post with a foot.
    const double du = u + 0.62, r = std::sqrt(du * du + v * v);
    const double a = std::atan2(v, du);
    if (std::abs(a) <= 1.15 && r >= 0.34 && r <= 0.5)
        return r < 0.4 ? kLight : kSteel;
    if (InBox(u, v, -0.36, 0.3, -0.26, 0.62) || InBox(u, v, -0.52, 0.58, -0.1, 0.68))
        return kShadow;
    // The emitter in its focus, held by a rod.
    if (InEllipse(u, v, -0.1, 0.0, 0.07, 0.07) || (std::abs(v) <= 0.025 && u > -0.3 && u < -0.1))
        return kPale;
    // The waves: one arc for each rank.
    const int waves = code - 6144;
    for (int i = 0; i < waves; ++i) {
        const double wr = 0.72 + 0.15 * i;
        if (std::abs(a) <= 0.6 && std::abs(r - wr) <= 0.035)
            return kWhite;
    }
    return 0;
}

uint8_t Software(int32_t code, double u, double v)
{
    // A chip with pins above and below, a gun sight on it in the colour of
    // its program's series.
    const int series = code == 8194 ? 0 : (code - 7169) / 3;
    static const uint8_t sights[3] = {kGreen, kRed, kPale};
    if (std::abs(u) <= 0.5 && std::abs(v) <= 0.36) {
        const double r = std::sqrt(u * u + v * v);
        if (std::abs(r - 0.22) <= 0.035 || (r <= 0.32 && (std::abs(u) <= 0.025 || std::abs(v) <= 0.025)))
            return sights[series % 3];
        return std::abs(u) > 0.46 || std::abs(v) > 0.32 ? kSteel : kInk;
    }
    if (std::abs(v) > 0.36 && std::abs(v) <= 0.5 && std::abs(u) <= 0.46 && std::fmod(u + 0.46, 0.16) < 0.07)
        return kLight;
    return 0;
}

uint8_t Buzzer(double u, double v)
{
    // A small capsule with a stub of an antenna, rings of sound to both
    // sides.
    if (InEllipse(u, v, 0.0, 0.0, 0.3, 0.18))
        return std::abs(u) < 0.05 ? kRed : Lit(v, -0.18, 0.18);
    if (std::abs(u) <= 0.02 && v < -0.18 && v >= -0.4)
        return kSteel;
    const double r = std::sqrt(u * u + v * v * 2.0);
    if (std::abs(u) > 0.38 && std::abs(v) < std::abs(u) * 0.8)
        for (const double ring : {0.5, 0.68, 0.86})
            if (std::abs(r - ring) <= 0.035)
                return kWhite;
    return 0;
}

uint8_t Repair(double u, double v)
{
    // A case with a handle on top and a red cross on its side.
    if (InBox(u, v, -0.62, -0.28, 0.62, 0.5)) {
        if (std::abs(u) > 0.57 || v < -0.23 || v > 0.45)
            return kSteel;
        if ((std::abs(u) <= 0.08 && std::abs(v - 0.11) <= 0.26) || (std::abs(u) <= 0.26 && std::abs(v - 0.11) <= 0.08))
            return kRed;
        return kLight;
    }
    if (std::abs(u) <= 0.24 && v < -0.28 && v >= -0.46 && (std::abs(u) > 0.16 || v < -0.38))
        return kShadow;
    return 0;
}

uint8_t Pips(int32_t code, double u, double v)
{
    const int rank = Rank(code);
    for (int k = 0; k < rank; ++k)
        if (InBox(u, v, 0.82 - 0.17 * k, 0.56, 0.92 - 0.17 * k, 0.68))
            return kWhite;
    return 0;
}

} // namespace

ItemKind KindOfItem(int32_t code)
{
    if (code >= 1 && code <= 22)
        return ItemKind::Torpedo;
    if (code >= 1025 && code <= 1028)
        return ItemKind::Magazine;
    if (code >= 1029 && code <= 1032)
        return ItemKind::Revolver;
    if (code >= 3073 && code <= 3083)
        return ItemKind::Gun;
    if (code >= 4097 && code <= 4099)
        return ItemKind::Generator;
    if (code == 4100)
        return ItemKind::Booster;
    if (code == 4101)
        return ItemKind::Silator;
    if (code >= 5121 && code <= 5124)
        return ItemKind::Armour;
    if (code == 5126)
        return ItemKind::Skin;
    if (code >= 6145 && code <= 6148)
        return ItemKind::Sonar;
    if (code == 8193)
        return ItemKind::Revolver;
    if (code == 9217)
        return ItemKind::Buzzer;
    if (code == 9218)
        return ItemKind::Repair;
    return ItemKind::Software; // 7169-7177 and the program symbol 8194
}

uint8_t ItemViewColour(int32_t code, double u, double v)
{
    if (const uint8_t pip = Pips(code, u, v))
        return pip;
    switch (KindOfItem(code)) {
    case ItemKind::Torpedo:
        return Torpedo(code, u, v);
    case ItemKind::Magazine:
        return Magazine(code, u, v);
    case ItemKind::Revolver:
        return Revolver(code == 8193 ? 1032 : code, u, v);
    case ItemKind::Gun:
        return Gun(code, u, v);
    case ItemKind::Generator:
        return Generator(u, v);
    case ItemKind::Booster:
        return Booster(u, v);
    case ItemKind::Silator:
        return Silator(u, v);
    case ItemKind::Armour:
        return Armour(code, u, v);
    case ItemKind::Skin:
        return Skin(u, v);
    case ItemKind::Sonar:
        return Sonar(code, u, v);
    case ItemKind::Software:
        return Software(code, u, v);
    case ItemKind::Buzzer:
        return Buzzer(u, v);
    case ItemKind::Repair:
        return Repair(u, v);
    }
    return 0;
}

Picture8 ItemIconPicture(int32_t code)
{
    constexpr int32_t m = ItemIconMargin, w = ItemIconWidth, h = ItemIconHeight;
    constexpr double scale = 22.0, cx = w / 2.0, cy = h / 2.0;
    return MakePicture(w, h, [code](int32_t x, int32_t y) -> uint8_t {
        if (x < m || y < m || x >= w - m || y >= h - m)
            return 0;
        if (x == m || y == m || x == w - m - 1 || y == h - m - 1)
            return ItemPlateRim;
        const uint8_t c = ItemViewColour(code, (x + 0.5 - cx) / scale, (y + 0.5 - cy) / scale);
        return c != 0 ? c : ItemPlateColour;
    });
}

Picture8 ItemTurningPicture(int32_t code, int32_t t, int32_t frames, int32_t width, int32_t height, int32_t cx,
                            int32_t cy, int32_t scale, uint8_t background)
{
    // Turned by the angle about its upright axis the view narrows with the
    // cosine (never below a sliver) and shows its other side mirrored.
    const double turn = 2.0 * kPi * t / frames;
    const double c = std::cos(turn);
    const double narrow = std::max(std::abs(c), 0.12) * (c < 0 ? -1.0 : 1.0);
    return MakePicture(width, height, [=](int32_t x, int32_t y) -> uint8_t {
        const double u = (x + 0.5 - cx) / (scale * narrow), v = (y + 0.5 - cy) / scale;
        if (std::abs(u) > 1.0)
            return background;
        const uint8_t colour = ItemViewColour(code, u, v);
        return colour != 0 ? colour : background;
    });
}

} // namespace fixturegen
