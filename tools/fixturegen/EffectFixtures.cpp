#include "tools/fixturegen/EffectFixtures.h"

#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TextureFixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace fixturegen {

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

EffectSection Numbered(const std::string& stem, int i, Keys keys)
{
    return {stem + std::to_string(i), std::move(keys)};
}

void Append(EffectFile& file, const std::vector<EffectSection>& sections)
{
    file.insert(file.end(), sections.begin(), sections.end());
}

// What the demo gives a torpedo type: its guidance class (0 straight, 1
// steered, 2 pursuit), damage, timing, speed and turning, and its model's
// size and colours. The heavy types (72-74, 79-82) are bigger.
struct TorpedoLook {
    int guidance;
    std::string kinetic, shock, lifeTime, maxVelocity, turnRate, agility, influence;
    float halfLength, halfWidth;
    int32_t noseColour, bodyColour;
};

TorpedoLook TorpedoLookOf(int type)
{
    static const int kSteered[] = {63, 64, 65, 66, 67, 69, 72, 73, 75, 76};
    static const int kPursuit[] = {68, 70, 71, 74, 80, 81};
    const bool steered = std::find(std::begin(kSteered), std::end(kSteered), type) != std::end(kSteered);
    const bool pursuit = std::find(std::begin(kPursuit), std::end(kPursuit), type) != std::end(kPursuit);
    const bool heavy = (type >= 72 && type <= 74) || type >= 79;
    TorpedoLook look;
    look.guidance = steered ? 1 : pursuit ? 2 : 0;
    look.kinetic = heavy ? "600" : "300";
    look.shock = heavy ? "200" : "100";
    look.lifeTime = look.guidance == 2 ? "8.0" : look.guidance == 1 ? "12.0" : "10.0";
    look.maxVelocity = look.guidance == 2 ? "1600" : heavy ? "1000" : "1200";
    look.turnRate = look.guidance == 1 ? "3.0" : "1.0";
    // Type 68 turns its whole course by half every frame; the other
    // pursuers more gently.
    look.agility = type == 68 ? "1.0" : look.guidance == 2 ? "0.4" : "0.0";
    look.influence = look.guidance == 0 ? "0.0" : heavy ? "0.3" : "0.6";
    // 5 to 7.5 metres long (32 units a metre).
    look.halfLength = heavy ? 120.0f : 80.0f + static_cast<float>(type % 3) * 8.0f;
    look.halfWidth = heavy ? 16.0f : 11.0f;
    look.noseColour = 32 * (1 + look.guidance) + 28;
    look.bodyColour = 32 * (4 + (type % 3)) + 20;
    return look;
}

void Clusters(EffectFile& file, int n)
{
    for (int i = 0; i < n; ++i)
        file.push_back(Numbered("Cluster", i, {{"Name", "variant" + std::to_string(i)}}));
}

} // namespace

std::string EffectText(const EffectFile& file)
{
    std::string text;
    for (const EffectSection& s : file) {
        text += "[" + s.name + "]\r\n";
        for (const auto& [key, value] : s.keys)
            text += key + "=" + value + "\r\n";
        text += "\r\n";
    }
    return text;
}

EffectSection* FindSection(EffectFile& file, const std::string& name)
{
    for (EffectSection& s : file) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

void RemoveSection(EffectFile& file, const std::string& name)
{
    file.erase(std::remove_if(file.begin(), file.end(), [&](const EffectSection& s) { return s.name == name; }),
               file.end());
}

void SetKey(EffectFile& file, const std::string& section, const std::string& key, const std::string& value)
{
    EffectSection* s = FindSection(file, section);
    if (s == nullptr)
        return;
    for (auto& [k, v] : s->keys) {
        if (k == key) {
            v = value;
            return;
        }
    }
    s->keys.emplace_back(key, value);
}

void RemoveKey(EffectFile& file, const std::string& section, const std::string& key)
{
    EffectSection* s = FindSection(file, section);
    if (s == nullptr)
        return;
    s->keys.erase(std::remove_if(s->keys.begin(), s->keys.end(), [&](const auto& kv) { return kv.first == key; }),
                  s->keys.end());
}

std::vector<EffectSection> AnimationSections(int index, const EffectAnimation& a)
{
    std::vector<EffectSection> sections;
    const std::string stem = "Anim" + std::to_string(index);
    sections.push_back(
        {stem, {{"NumOfStages", std::to_string(a.stages)}, {"Scale", a.scale}, {"DisplayTime", a.displayTime}}});
    if (a.raster) {
        sections.push_back({stem + "Raster",
                            {{"X1", std::to_string(a.x1)},
                             {"Y1", std::to_string(a.y1)},
                             {"Width", std::to_string(a.width)},
                             {"Height", std::to_string(a.height)},
                             {"NumInX", std::to_string(a.numInX)},
                             {"ImgBlockName", a.block}}});
        return sections;
    }
    for (size_t k = 0; k < a.points.size(); ++k) {
        const EffectAnimation::StagePoints& p = a.points[k];
        Keys keys;
        for (int c = 0; c < 4; ++c) {
            keys.emplace_back("X" + std::to_string(c + 1), std::to_string(p.x[c]));
            keys.emplace_back("Y" + std::to_string(c + 1), std::to_string(p.y[c]));
        }
        keys.emplace_back("XCenter", std::to_string(p.xc));
        keys.emplace_back("YCenter", std::to_string(p.yc));
        keys.emplace_back("ImgBlockName", p.block);
        sections.push_back({stem + "Stage" + std::to_string(k), keys});
    }
    return sections;
}

std::vector<std::array<int, 4>> RasterCells(const EffectAnimation& a)
{
    std::vector<std::array<int, 4>> cells;
    int x = a.x1, y = a.y1, column = 0;
    for (int k = 0; k < a.stages; ++k) {
        cells.push_back({x, y, a.width, a.height});
        x += a.width;
        ++column;
        if (a.numInX != 0 && column == a.numInX) {
            x = a.x1;
            y += a.height;
            column = 0;
        } else if (a.numInX == 0 && x + a.width > 255) {
            x = 0;
            y += a.height;
            column = 0;
        }
    }
    return cells;
}

EffectAnimation ExplosionAnimation()
{
    EffectAnimation a;
    a.stages = 8;
    a.scale = "3.0";
    a.displayTime = "0.08";
    a.width = a.height = 64;
    a.numInX = 4;
    a.block = "fxexpl";
    return a;
}

EffectAnimation ShotAnimation()
{
    EffectAnimation a;
    a.stages = 4;
    a.scale = "1.0";
    a.displayTime = "0.05";
    a.width = a.height = 32;
    a.numInX = 0;
    a.block = "fxshot";
    return a;
}

EffectAnimation DebrisAnimation()
{
    EffectAnimation a;
    a.stages = 4;
    a.scale = "1.5";
    a.displayTime = "0.1";
    a.width = a.height = 32;
    a.numInX = 8;
    a.block = "fxdebr";
    return a;
}

EffectAnimation BubbleAnimation()
{
    EffectAnimation a;
    a.stages = 2;
    a.scale = "0.5";
    a.displayTime = "0.2";
    a.width = a.height = 16;
    a.numInX = 2;
    a.block = "fxbubl";
    return a;
}

EffectFile ExplosionFile()
{
    constexpr int n = 27;
    EffectFile file;
    Clusters(file, n);
    for (int i = 0; i < n; ++i) {
        const int id = i + 10;
        file.push_back(Numbered("Defense", i, {{"KineticShield0", "1000"}}));
        file.push_back(Numbered("Offense", i, {{"KineticStrength", "20"}, {"ShockStrength", "10"}}));
        file.push_back(Numbered("Collision", i, {{"RadiusScale", "1.0"}}));
        file.push_back(Numbered("Kinematics", i, {{"LifeTime", "1.0"}, {"Velocity", id >= 31 && id <= 33 ? "60" : "40"}}));
        file.push_back(Numbered("Noise", i, {{"Level", "2"}}));
        // The small ones (13-18) smaller, the big ones (10-12) bigger; a
        // shot's hit (19-21) a flash of 2 m, smaller than what it hits, and
        // its hit on the sea floor (22-24) a little bigger.
        const char* scale = id <= 12 ? "4.0" : id <= 18 ? "2.0" : id <= 21 ? "1.0" : id <= 24 ? "1.5" : "3.0";
        file.push_back(Numbered("Size", i, {{"Scale", scale}}));
        file.push_back(Numbered("Shadow", i, {{"Brightness", "2.0"}, {"Range", "600"}}));
        Append(file, AnimationSections(i, ExplosionAnimation()));
    }
    return file;
}

EffectFile ShootFile()
{
    constexpr int n = 9;
    EffectFile file;
    Clusters(file, n);
    for (int i = 0; i < n; ++i) {
        const int id = i + 1;
        const bool hugging = id == 8 || id == 9;
        file.push_back(Numbered("Defense", i, {{"KineticShield0", "1"}}));
        file.push_back(Numbered("Offense", i, {{"KineticStrength", "30"}, {"ShockStrength", "0"}}));
        file.push_back(Numbered("Collision", i, {{"RadiusScale", "1.0"}}));
        file.push_back(
            Numbered("Kinematics", i, {{"Range", hugging ? "3000" : "4000"}, {"Velocity", hugging ? "600" : "2000"}}));
        file.push_back(Numbered("Noise", i, {{"Level", "1"}}));
        file.push_back(Numbered("Size", i, {{"Scale", hugging ? "2.0" : "1.0"}}));
        file.push_back(Numbered("Shadow", i, {{"Brightness", "0.5"}, {"Range", "300"}}));
        Append(file, AnimationSections(i, ShotAnimation()));
    }
    return file;
}

EffectFile DebrisFile()
{
    constexpr int n = 23;
    EffectFile file;
    Clusters(file, n);
    for (int i = 0; i < n; ++i) {
        const int id = i + 38;
        file.push_back(Numbered("Defense", i, {{"KineticShield0", "5"}}));
        file.push_back(Numbered("Offense", i, {{"KineticStrength", "5"}, {"ShockStrength", "0"}}));
        file.push_back(Numbered("Collision", i, {{"RadiusScale", "1.0"}}));
        // The plume rises against a downward lift; the rest sink slowly.
        file.push_back(Numbered("Kinematics", i,
                                {{"LifeTime", "2.0"},
                                 {"Friction", id == 60 ? "0.0" : "0.5"},
                                 {"Lift", id == 60 ? "-0.5" : "-0.3"},
                                 {"MinVelocity", "200"},
                                 {"MaxVelocity", "400"}}));
        file.push_back(Numbered("Noise", i, {{"Level", "1"}}));
        file.push_back(Numbered("Size", i, {{"Scale", id == 60 ? "4.0" : "1.5"}}));
        Append(file, AnimationSections(i, DebrisAnimation()));
    }
    return file;
}

EffectFile BubbleFile()
{
    EffectFile file;
    Clusters(file, 1);
    file.push_back(Numbered("Kinematics", 0, {{"Range", "600"}, {"Velocity", "200"}}));
    file.push_back(Numbered("Size", 0, {{"Scale", "0.5"}}));
    Append(file, AnimationSections(0, BubbleAnimation()));
    return file;
}

EffectFile TorpedoFile()
{
    constexpr int n = 22;
    EffectFile file;
    for (int i = 0; i < n; ++i)
        file.push_back(Numbered("Cluster", i, {{"Name", TorpedoModelName(i + 61)}}));
    for (int i = 0; i < n; ++i) {
        const TorpedoLook look = TorpedoLookOf(i + 61);
        file.push_back(Numbered("Defense", i, {{"KineticShield0", "20"}, {"ShockShield0", "20"}}));
        file.push_back(Numbered("Offense", i, {{"KineticStrength", look.kinetic}, {"ShockStrength", look.shock}}));
        file.push_back(Numbered("Collision", i, {{"RadiusScale", "1.0"}}));
        file.push_back(Numbered("Noise", i, {{"Level", "4"}}));
        file.push_back(Numbered("Size", i, {{"Scale", "1.0"}}));
        // The homers listen for decoys; the straight runners hear nothing.
        file.push_back(Numbered("Sensor", i,
                                {{"sen", look.guidance == 0 ? "99" : "3"},
                                 {"senr", "40"},
                                 {"InfluenceProbability", look.influence}}));
        file.push_back(Numbered("Kinematics", i,
                                {{"Range", "12000"},
                                 {"LifeTime", look.lifeTime},
                                 {"MinClimbingAngle", "-30"},
                                 {"MaxClimbingAngle", "30"},
                                 {"VelocityIncrease", "0.3"},
                                 {"VelocityDecrease", "0.2"},
                                 {"Agility", look.agility},
                                 {"MaxAngleAccelerationA", "60.0"},
                                 {"MaxAngleAccelerationB", "80.0"},
                                 {"MaxAngleAccelerationC", "20.0"},
                                 {"MaxAngleVelocityA", look.turnRate},
                                 {"MaxAngleVelocityB", look.turnRate},
                                 {"MaxAngleVelocityC", "2.0"},
                                 {"AngleFrictionA", "8.0"},
                                 {"AngleFrictionB", "10.0"},
                                 {"AngleFrictionC", "4.0"},
                                 {"MaxOrientationAcceleration", "900"},
                                 {"MaxOrientationRetardation", "-600"},
                                 {"MaxVelocity", look.maxVelocity},
                                 {"MinVelocity", "0"},
                                 {"OrientationFrictionX", "2.0"},
                                 {"OrientationFrictionY", "0.1"},
                                 {"OrientationFrictionZ", "2.0"}}));
    }
    return file;
}

std::string TorpedoModelName(int type)
{
    return "torp" + std::to_string(type) + ".mod";
}

ModelSpec TorpedoModel(int type)
{
    const TorpedoLook look = TorpedoLookOf(type);
    const float l = look.halfLength;
    const float w = look.halfWidth;
    // Nose at +y, a ring of four at 0.6 l, a ring of four at the tail -l.
    ModelSpec spec;
    spec.positions.push_back({7, 0.0f, l, 0.0f});
    const float ring[4][2] = {{w, 0.0f}, {0.0f, w}, {-w, 0.0f}, {0.0f, -w}};
    for (int k = 0; k < 4; ++k) {
        spec.positions.push_back({20 + 3 * k, ring[k][0], 0.6f * l, ring[k][1]});
        spec.positions.push_back({50 + 3 * k, ring[k][0], -l, ring[k][1]});
    }
    // Corners clockwise seen from outside (the cross product of the first
    // two edges points inward): going round the ring from +x toward +z is
    // clockwise seen from the nose.
    std::int32_t key = 300;
    auto add = [&](std::vector<int32_t> corners, int32_t colour) {
        ModelPatch patch;
        patch.key = key;
        key += 13;
        patch.corners = std::move(corners);
        patch.colour = colour;
        spec.patches.push_back(patch);
    };
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 1) % 4;
        add({7, 20 + 3 * k, 20 + 3 * j}, look.noseColour);
        add({20 + 3 * k, 50 + 3 * k, 50 + 3 * j, 20 + 3 * j}, look.bodyColour);
    }
    add({50, 59, 56, 53}, look.bodyColour);
    return spec;
}

std::vector<uint8_t> SquareModelFile()
{
    ModelSpec spec;
    spec.positions = {{21, -1.0f, 0.0f, 1.0f}, {34, 1.0f, 0.0f, 1.0f}, {55, 1.0f, 0.0f, -1.0f}, {89, -1.0f, 0.0f, -1.0f}};
    ModelPatch patch;
    patch.key = 144;
    patch.corners = {21, 34, 55, 89};
    patch.textured = true;
    patch.mapping.name = "fxexpl";
    patch.mapping.kind = 4;
    patch.mapping.pairs = QuadPairs();
    spec.patches.push_back(patch);
    return ModelFile(spec);
}

namespace {

// Texel values of the engine palette: 32 shades (0 black .. 31 full) of
// eight hues; value 0 is see-through.
enum Hue { Grey = 0, BrickRed = 1, Yellow = 2, Teal = 4, Sand = 7 };

uint8_t Texel(int hue, int shade)
{
    return static_cast<uint8_t>(32 * hue + std::clamp(shade, 1, 31));
}

// A fixed ragged outline: the radius factor (about 1) at the angle, from a
// few sines whose phases depend on the seed.
float Ragged(float angle, int seed, float depth)
{
    const float a = static_cast<float>(seed) * 1.7f;
    return 1.0f - depth * (0.5f + 0.5f * std::sin(5.0f * angle + a)) * (0.6f + 0.4f * std::sin(3.0f * angle - a));
}

using Put = std::function<void(int x, int y, uint8_t value)>;

// Calls at(x, y, dx, dy) for every texel of a cell w x h, dx and dy its
// place from the cell's middle in units of half the cell (-1 .. 1).
template <class At>
void EachTexel(int w, int h, At at)
{
    const float cx = (static_cast<float>(w) - 1.0f) / 2.0f, cy = (static_cast<float>(h) - 1.0f) / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x, y, (static_cast<float>(x) - cx) / (cx + 0.5f), (static_cast<float>(y) - cy) / (cy + 0.5f));
}

// An explosion: a fireball that swells over the first stages, white-yellow
// in the middle and red at its ragged rim, then breaks up into dark red
// smoke; nothing like a piece of wreckage.
void DrawFireball(const Put& put, int x0, int y0, int w, int h, int stage, int stages)
{
    const float t = stages > 1 ? static_cast<float>(stage) / static_cast<float>(stages - 1) : 0.0f;
    const float size = 0.45f + 0.55f * std::min(1.0f, t * 1.6f);
    const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.5f;
    EachTexel(w, h, [&](int x, int y, float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy) / (size * Ragged(std::atan2(dy, dx), stage, 0.25f));
        if (d > 1.0f)
            return;
        // Late stages: the smoke has holes.
        const float hole = std::sin(9.0f * dx + 3.0f * static_cast<float>(stage)) * std::sin(8.0f * dy);
        if (t > 0.6f && hole > 0.55f - t * 0.4f)
            return;
        const float heat = (1.0f - d) * fade;
        uint8_t value;
        if (heat > 0.55f)
            value = Texel(Grey, 31);
        else if (heat > 0.3f)
            value = Texel(Yellow, 24 + static_cast<int>(heat * 12.0f));
        else
            value = Texel(BrickRed, 10 + static_cast<int>(heat * 60.0f * fade + 8.0f * fade));
        put(x0 + x, y0 + y, value);
    });
}

// A gun shot: a small bright bolt with a yellow glow, turning a little
// from stage to stage.
void DrawBolt(const Put& put, int x0, int y0, int w, int h, int stage)
{
    const float turn = 0.4f * static_cast<float>(stage);
    const float c = std::cos(turn), s = std::sin(turn);
    EachTexel(w, h, [&](int x, int y, float dx, float dy) {
        const float u = c * dx + s * dy, v = -s * dx + c * dy;
        // An ellipse twice as long as wide, half the cell.
        const float d = std::sqrt(u * u / 0.25f + v * v / 0.0625f);
        if (d > 1.0f)
            return;
        put(x0 + x, y0 + y, d < 0.45f ? Texel(Grey, 31) : Texel(Yellow, 31 - static_cast<int>(d * 10.0f)));
    });
}

// A torn plate of a freighter's hull: rust and sand with a dark seam and
// rivets, filling its whole cell, so that the piece is drawn over the whole
// quad a shot hits (its corners included). The tears are drawn as dark,
// ragged scorch along the rim, inside the plate, not cut out of it. Every
// stage shows the same plate; only a glint of light moves across it, so
// that the piece does not jump from stage to stage.
void DrawWreckPlate(const Put& put, int x0, int y0, int w, int h, int stage)
{
    const float glint = -0.6f + 0.4f * static_cast<float>(stage);
    EachTexel(w, h, [&](int x, int y, float dx, float dy) {
        const float r = std::max(std::fabs(dx), std::fabs(dy));
        const float torn = Ragged(std::atan2(dy, dx), 3, 0.18f);
        uint8_t value = Texel(Sand, 14 + static_cast<int>(6.0f * (dx - dy)));
        // Rust patches.
        if (std::sin(7.0f * dx + 2.0f) * std::sin(6.0f * dy - 1.0f) > 0.45f)
            value = Texel(BrickRed, 12 + static_cast<int>(4.0f * (dx - dy)));
        // The seam across the plate, with its rivets.
        if (std::fabs(dy - 0.3f * dx) < 0.07f)
            value = Texel(Grey, 5);
        if (std::fabs(dy - 0.3f * dx - 0.18f) < 0.06f && std::fmod(std::fabs(dx) * 6.0f, 1.0f) < 0.3f)
            value = Texel(Grey, 20);
        // The lit edge, with the torn scorch beyond it out to the rim.
        if (r > 0.8f * torn)
            value = Texel(Sand, 24);
        if (r > 0.92f * torn)
            value = Texel(BrickRed, 6);
        if (std::fabs(dx + dy - glint) < 0.12f)
            value = Texel(Sand, 30);
        put(x0 + x, y0 + y, value);
    });
}

// A bubble: a pale ring with a bright fleck.
void DrawBubble(const Put& put, int x0, int y0, int w, int h, int stage)
{
    EachTexel(w, h, [&](int x, int y, float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy) * (stage % 2 == 0 ? 1.0f : 1.1f);
        if (d > 1.0f || d < 0.6f)
            return;
        put(x0 + x, y0 + y, dx < -0.2f && dy < -0.2f ? Texel(Grey, 31) : Texel(Teal, 24));
    });
}

} // namespace

std::vector<uint8_t> AnimationBlockTexels(const std::vector<std::array<int, 4>>& cells, EffectLook look)
{
    std::vector<uint8_t> texels(256 * 256, 0);
    const Put put = [&](int x, int y, uint8_t value) {
        if (x >= 0 && x < 256 && y >= 0 && y < 256)
            texels[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] = value;
    };
    const int stages = static_cast<int>(cells.size());
    for (int k = 0; k < stages; ++k) {
        const auto [x0, y0, w, h] = cells[static_cast<size_t>(k)];
        switch (look) {
        case EffectLook::Fireball:
            DrawFireball(put, x0, y0, w, h, k, stages);
            break;
        case EffectLook::Bolt:
            DrawBolt(put, x0, y0, w, h, k);
            break;
        case EffectLook::Wreck:
            DrawWreckPlate(put, x0, y0, w, h, k);
            break;
        case EffectLook::Bubble:
            DrawBubble(put, x0, y0, w, h, k);
            break;
        }
        // The stage's number in the cell's corner (a dark texel), which
        // tells the stages apart in a picture of the block.
        put(x0 + 1, y0 + 1, static_cast<uint8_t>(k + 1));
    }
    return texels;
}

DataSet EffectDataSet()
{
    DataSet set;
    set.Add(kExplosionFile, TextBytes(EffectText(ExplosionFile())));
    set.Add(kShootFile, TextBytes(EffectText(ShootFile())));
    set.Add(kDebrisFile, TextBytes(EffectText(DebrisFile())));
    set.Add(kBubbleFile, TextBytes(EffectText(BubbleFile())));
    set.Add(kSquareModel, SquareModelFile());
    set.Add(kTorpedoFile, TextBytes(EffectText(TorpedoFile())));
    for (int type = 61; type <= 82; ++type)
        set.Add("vfx\\module\\" + TorpedoModelName(type), ModelFile(TorpedoModel(type)));
    const std::vector<uint8_t> rgb = EnginePalette();
    const std::vector<uint8_t> table = ShadeTableFile(512, 2, rgb, FogLevels16(rgb));
    const std::pair<EffectAnimation, EffectLook> looks[] = {{ExplosionAnimation(), EffectLook::Fireball},
                                                           {ShotAnimation(), EffectLook::Bolt},
                                                           {DebrisAnimation(), EffectLook::Wreck},
                                                           {BubbleAnimation(), EffectLook::Bubble}};
    for (const auto& [a, look] : looks) {
        set.Add("vfx\\texture\\" + a.block + ".imb", TextureBlockFile(8, AnimationBlockTexels(RasterCells(a), look)));
        set.Add("vfx\\texture\\" + a.block + ".s16", table);
    }
    return set;
}

} // namespace fixturegen
