#include "tools/fixturegen/EffectFixtures.h"

#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TextureFixtures.h"

#include <algorithm>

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
        // The small ones (13-18) smaller, the big ones (10-12) bigger.
        const char* scale = id <= 12 ? "4.0" : id <= 18 ? "2.0" : "3.0";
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

std::vector<uint8_t> AnimationBlockTexels(const std::vector<std::array<int, 4>>& cells)
{
    std::vector<uint8_t> texels(256 * 256, 0);
    auto put = [&](int x, int y, uint8_t value) {
        if (x >= 0 && x < 256 && y >= 0 && y < 256)
            texels[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] = value;
    };
    for (size_t k = 0; k < cells.size(); ++k) {
        const auto [x0, y0, w, h] = cells[k];
        const int hue = 1 + static_cast<int>(k % 7);
        // A disc filling the cell, brighter toward its middle.
        const float cx = (static_cast<float>(w) - 1.0f) / 2.0f, cy = (static_cast<float>(h) - 1.0f) / 2.0f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = (static_cast<float>(x) - cx) / (cx + 0.5f);
                const float dy = (static_cast<float>(y) - cy) / (cy + 0.5f);
                const float d2 = dx * dx + dy * dy;
                if (d2 > 1.0f)
                    continue;
                const int shade = 31 - static_cast<int>(d2 * 12.0f);
                put(x0 + x, y0 + y, static_cast<uint8_t>(32 * hue + shade));
            }
        }
        // k + 1 dark bars across the upper part of the disc.
        const int bars = static_cast<int>(k) + 1;
        const int barWidth = std::max(1, w / (2 * bars + 1));
        for (int b = 0; b < bars; ++b) {
            const int bx = x0 + barWidth * (2 * b + 1);
            for (int y = h / 4; y < h / 2; ++y)
                for (int x = 0; x < barWidth; ++x)
                    put(bx + x, y0 + y, static_cast<uint8_t>(32 * hue + 4));
        }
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
    const std::vector<uint8_t> rgb = EnginePalette();
    const std::vector<uint8_t> table = ShadeTableFile(512, 2, rgb, FogLevels16(rgb));
    for (const EffectAnimation& a : {ExplosionAnimation(), ShotAnimation(), DebrisAnimation(), BubbleAnimation()}) {
        set.Add("vfx\\texture\\" + a.block + ".imb", TextureBlockFile(8, AnimationBlockTexels(RasterCells(a))));
        set.Add("vfx\\texture\\" + a.block + ".s16", table);
    }
    return set;
}

} // namespace fixturegen
