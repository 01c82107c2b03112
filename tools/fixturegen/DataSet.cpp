/*
 * Keeps the DataSet's list of files and writes it below a host directory, and builds the 3D
 * engine's demo data: the palette, the fog shading tables, five drawn textures and four models.
 * Every texel is a palette index Colour(hue, shade) = 32 hue + shade, and EnginePalette lays the
 * palette out in that same hue-major order, so the texture patterns, the palette and FogLevels16
 * must stay in step. EngineDataSet calls AddTexture for each demo name, which stores the .imb
 * texels and the .s16 table built from the same palette, then it adds the model files.
 */
#include "tools/fixturegen/DataSet.h"

#include <filesystem>

#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextureFixtures.h"

namespace fixturegen {

namespace {

// Base colours of the eight hues at full shade.
constexpr uint8_t kHues[8][3] = {
    {250, 250, 250},  // grey
    {214, 84, 56},    // brick red
    {240, 196, 64},   // yellow
    {72, 200, 88},    // green
    {56, 208, 200},   // teal
    {80, 120, 240},   // blue
    {176, 96, 224},   // purple
    {200, 160, 112},  // sand
};

// Rows of kHues; the palette index of a colour is hue * 32 + shade.
enum Hue { kGrey = 0, kRed, kYellow, kGreen, kTeal, kBlue, kPurple, kSand };

uint8_t Colour(int hue, int shade)
{
    // Clamping keeps a shade from spilling into the next hue: Colour(kRed, 40) gives 63, not 72,
    // which would be yellow.
    shade = shade < 0 ? 0 : (shade > 31 ? 31 : shade);
    return static_cast<uint8_t>(hue * 32 + shade);
}

// A small integer hash for repeatable texel noise.
uint32_t Noise(uint32_t x, uint32_t y, uint32_t seed)
{
    // Multiplies and xor-shifts the coordinates so equal inputs always give the same value;
    // callers take % n for a small range and use a different seed per pattern so the textures do
    // not share noise.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

uint8_t BrickTexel(uint32_t x, uint32_t y)
{
    // Bricks of 64 x 32 texels, every second row shifted by half a brick,
    // with 3-texel mortar joints.
    const uint32_t row = y / 32;
    // Odd rows shift by half a brick; & 255 wraps inside the 256-texel width so the texture tiles,
    // e.g. x = 240 on row 1 gives 16.
    const uint32_t shifted = (x + (row & 1) * 32) & 255;
    if (y % 32 < 3 || shifted % 64 < 3)
        return Colour(kGrey, 18 + static_cast<int>(Noise(x, y, 1) % 4));
    // Each brick gets its own base shade from its row and column, e.g. row 2, shifted 130: (10 +
    // 6) % 7 = 2, so shade 18..22 with the noise.
    const int shade = 16 + static_cast<int>((row * 5 + shifted / 64 * 3) % 7) + static_cast<int>(Noise(x, y, 2) % 5);
    return Colour(kRed, shade);
}

uint8_t PlateTexel(uint32_t x, uint32_t y)
{
    // A plate of four panels with bevelled seams and rivets.
    const uint32_t px = x % 128, py = y % 128;
    // Panels repeat every 128 texels: two dark seam texels, then two bright bevel texels.
    if (px < 2 || py < 2)
        return Colour(kBlue, 6);
    if (px < 4 || py < 4)
        return Colour(kBlue, 26);
    const int dx = static_cast<int>(px % 32) - 16, dy = static_cast<int>(py % 32) - 16;
    // Rivet centres sit at 16 + 32k, but only in the border band outside 24..104; the half with dx
    // + dy < 0 is lit, the other dark.
    if ((px < 24 || px > 104 || py < 24 || py > 104) && dx * dx + dy * dy < 20)
        return Colour(kGrey, dx + dy < 0 ? 30 : 14);
    return Colour(kBlue, 18 + static_cast<int>(Noise(x / 2, y, 3) % 3));
}

uint8_t CheckTexel(uint32_t x, uint32_t y)
{
    // Squares of 32 texels with a dark frame round the whole texture.
    if (x < 4 || y < 4 || x > 251 || y > 251)
        return Colour(kGrey, 4);
    // The parity of the 32-texel cell picks between yellow and teal.
    return ((x / 32 + y / 32) & 1) ? Colour(kYellow, 28) : Colour(kTeal, 20);
}

uint8_t RockTexel(uint32_t x, uint32_t y)
{
    // Coarse and fine noise over sand.
    const int coarse = static_cast<int>(Noise(x / 16, y / 16, 4) % 8);
    const int fine = static_cast<int>(Noise(x, y, 5) % 6);
    // Shades range from 10 to 22 (10 + 7 + 5), well inside 0..31.
    return Colour(kSand, 10 + coarse + fine);
}

uint8_t GridTexel(uint32_t x, uint32_t y)
{
    // Bars 6 texels wide every 32 texels; the holes are texel 0.
    if (x % 32 < 6 || y % 32 < 6)
        return Colour(kGreen, 14 + static_cast<int>((x + y) % 32 / 3));
    // Index 0 marks the holes that the transparent kind leaves unseen.
    return 0;
}

} // namespace

void DataSet::Add(const std::string& dosPath, std::vector<uint8_t> bytes)
{
    // A matching path keeps its place in the list and only its bytes change, so paths stay unique.
    for (DataFile& f : files_) {
        if (f.dosPath == dosPath) {
            f.bytes = std::move(bytes);
            return;
        }
    }
    files_.push_back({dosPath, std::move(bytes)});
}

void DataSet::Remove(const std::string& dosPath)
{
    // Stops at the first match; Add keeps paths unique, so there is at most one.
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if (it->dosPath == dosPath) {
            files_.erase(it);
            return;
        }
}

const DataFile* DataSet::Find(const std::string& dosPath) const
{
    // The pointer goes into files_, so a later Add or Remove can invalidate it.
    for (const DataFile& f : files_) {
        if (f.dosPath == dosPath)
            return &f;
    }
    return nullptr;
}

bool DataSet::WriteTo(const std::string& hostRoot) const
{
    for (const DataFile& f : files_) {
        std::string relative = f.dosPath;
        for (char& c : relative) {
            if (c == '\\')
                c = '/';
        }
        const std::filesystem::path path = std::filesystem::path(hostRoot) / relative;
        std::error_code error;
        // The error_code overload does not throw, and its result is ignored; only SaveTo decides
        // the return value.
        std::filesystem::create_directories(path.parent_path(), error);
        LeWriter w;
        w.Bytes(f.bytes);
        // Stops at the first failed save; files already written stay on disk.
        if (!w.SaveTo(path.string()))
            return false;
    }
    return true;
}

std::vector<uint8_t> EnginePalette()
{
    std::vector<uint8_t> rgb;
    // Shade s scales the hue's base colour by s / 31, so shade 0 is black for every hue, e.g.
    // brick red at shade 16 has red 214 * 16 / 31 = 110.
    for (int hue = 0; hue < 8; ++hue)
        for (int shade = 0; shade < 32; ++shade)
            for (int k = 0; k < 3; ++k)
                rgb.push_back(static_cast<uint8_t>(kHues[hue][k] * shade / 31));
    return rgb;
}

uint16_t Pack565(uint8_t r, uint8_t g, uint8_t b)
{
    // Adding 127 before dividing rounds to the nearest step: r = 128 gives (3968 + 127) / 255 =
    // 16, and 255 gives 31.
    const uint32_t r5 = (r * 31u + 127u) / 255u, g6 = (g * 63u + 127u) / 255u, b5 = (b * 31u + 127u) / 255u;
    return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

std::vector<uint8_t> FogLevels16(const std::vector<uint8_t>& rgb)
{
    LeWriter w;
    // Level 0 is pure fog and level 31 the pure colour, e.g. red 214 at level 15: 8 + 206 * 15 /
    // 31 = 107.
    for (int level = 0; level < 32; ++level) {
        for (int c = 0; c < 256; ++c) {
            uint8_t mixed[3];
            for (int k = 0; k < 3; ++k) {
                // rgb must hold 768 bytes, three for each of the 256 colours.
                const int colour = rgb[static_cast<size_t>(3 * c + k)];
                mixed[k] = static_cast<uint8_t>(kFogColour[k] + (colour - kFogColour[k]) * level / 31);
            }
            // Written level-major, so level L, colour c sits at byte 2 (256 L + c).
            w.U16(Pack565(mixed[0], mixed[1], mixed[2]));
        }
    }
    return w.Data();
}

std::vector<std::string> DemoTextureNames()
{
    return {"brick", "plate", "check", "rock", "grid"};
}

std::vector<uint8_t> DemoTexels(const std::string& name)
{
    // A lambda that captures nothing converts to this plain function pointer, which is why the
    // fallback below fits.
    uint8_t (*pattern)(uint32_t, uint32_t) = nullptr;
    if (name == "brick")
        pattern = BrickTexel;
    else if (name == "plate")
        pattern = PlateTexel;
    else if (name == "check")
        pattern = CheckTexel;
    else if (name == "rock")
        pattern = RockTexel;
    else if (name == "grid")
        pattern = GridTexel;
    else
        pattern = [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x ^ y); };
    return TexelPattern(256, pattern);
}

void AddTexture(DataSet& set, const std::string& name)
{
    set.Add(std::string(kTextureDirectory) + name + ".imb", TextureBlockFile(8, DemoTexels(name)));
    // The palette comes out the same on every call, so each texture's table matches the same
    // colour indices.
    const std::vector<uint8_t> rgb = EnginePalette();
    set.Add(std::string(kTextureDirectory) + name + ".s16", ShadeTableFile(512, 2, rgb, FogLevels16(rgb)));
}

std::vector<std::string> DemoModelNames()
{
    return {"triangle.mod", "cube.mod", "ball.mod", "mixed.mod"};
}

DataSet EngineDataSet()
{
    DataSet set;
    for (const std::string& name : DemoTextureNames())
        AddTexture(set, name);
    const std::string dir = kModelDirectory;
    set.Add(dir + "triangle.mod", ModelFile(TriangleModel("check", 80.0f)));
    // The six face names must all be demo textures added just above.
    set.Add(dir + "cube.mod", ModelFile(CubeModel(40.0f, {"brick", "plate", "check", "rock", "brick", "plate"})));
    set.Add(dir + "ball.mod", ModelFile(BallModel(50.0f, 10, 8, "rock")));
    set.Add(dir + "mixed.mod", ModelFile(MixedModel("brick", "grid")));
    return set;
}

} // namespace fixturegen
