/*
 * Generates the demo sea floor and the objects standing on it. DemoSurfaceHeights builds a 256 x
 * 256 field of plain, hill, ridge and cliff plateau. GroundKind classifies each cell from those
 * heights to pick tile slots for the mapping, and the direction map, scale file, grey height
 * picture and difference normals are written beside it under the names the description text gives.
 * Each tile is synthesized from its name, stored alone, and also halved into a quarter of a shared
 * sfloor block that TileAssignText points to. SurfaceDataSetWith alters one file of the finished
 * set, and the current and standing-object helpers supply further scenario data.
 */
#include "tools/fixturegen/SurfaceFixtures.h"

#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TextureFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fixturegen {

namespace {

// Every map here has kSide * kSide bytes, indexed y * kSide + x; ByteMapFile with n = 8 gives the
// same side, since 1 << 8 = 256.
constexpr int kSide = 256;

uint8_t Colour(int hue, int shade)
{
    // The shade is clamped to 0..31, so Colour(2, 40) gives 2 * 32 + 31 = 95. Each hue owns one
    // block of 32 palette entries.
    shade = shade < 0 ? 0 : (shade > 31 ? 31 : shade);
    return static_cast<uint8_t>(hue * 32 + shade);
}

// The kind of ground under a cell, which chooses its tile.
int GroundKind(const std::vector<uint8_t>& heights, int x, int y)
{
    namespace d = demosurface;
    // The order of tests sets precedence: the patch wins over the cliff columns, which win over
    // the plateau. Heights are read only for cells west of the cliff.
    if (x >= d::PatchX && x < d::PatchX + d::PatchSide && y >= d::PatchY && y < d::PatchY + d::PatchSide)
        return -1;
    if (x == d::CliffX - 1 || x == d::CliffX)
        return 5; // the cliff face
    if (x > d::CliffX)
        return 6; // the plateau
    const int h = heights[static_cast<size_t>(y) * kSide + x];
    const bool ridge = std::abs(x - d::RidgeX) < d::RidgeHalfWidth && y >= d::RidgeY0 && y <= d::RidgeY1;
    // Ridge cells split at height 90 and other raised cells at 120. These are absolute heights,
    // while the plain test compares against d::Plain.
    if (ridge)
        return h > 90 ? 4 : 3;
    if (h > d::Plain)
        return h > 120 ? 2 : 1;
    return 0;
}

} // namespace

std::vector<uint8_t> DemoSurfaceHeights()
{
    namespace d = demosurface;
    std::vector<uint8_t> heights(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Each feature only raises h through std::max, so where features overlap the higher
            // one stays.
            int h = d::Plain;
            // A round hill, a paraboloid.
            const int hx = x - d::HillX, hy = y - d::HillY, r2 = d::HillRadius * d::HillRadius;
            const int d2 = hx * hx + hy * hy;
            // Integer paraboloid: at the centre d2 = 0 gives HillPeak, and it falls to Plain as d2
            // approaches r2.
            if (d2 < r2)
                h = std::max(h, d::Plain + (d::HillPeak - d::Plain) * (r2 - d2) / r2);
            // A ridge running north, triangular across, cut off at its ends.
            const int a = std::abs(x - d::RidgeX);
            if (y >= d::RidgeY0 && y <= d::RidgeY1 && a < d::RidgeHalfWidth)
                h = std::max(h, d::Plain + (d::RidgePeak - d::Plain) * (d::RidgeHalfWidth - a) / d::RidgeHalfWidth);
            // A cliff up to a plateau that falls back to the plain toward
            // the map's east edge (the floor repeats there).
            if (x >= d::CliffX)
                h = std::max(h, d::CliffTop - (x - d::CliffX) * (d::CliffTop - d::Plain) / (kSide - d::CliffX));
            heights[static_cast<size_t>(y) * kSide + x] = static_cast<uint8_t>(h);
        }
    }
    return heights;
}

std::vector<uint8_t> DemoSurfaceMapping()
{
    namespace d = demosurface;
    const std::vector<uint8_t> heights = DemoSurfaceHeights();
    // Each kind of ground has a tile name (four slots); the quarter varies
    // from cell to cell. The patch field shows slots 28..51.
    static constexpr int kFirstSlot[7] = {0, 4, 8, 12, 16, 20, 24};
    std::vector<uint8_t> slots(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int kind = GroundKind(heights, x, y);
            // Within a kind, (x ^ y) & 3 picks the quarter: x 5, y 3 gives 6 & 3 = 2, so kind 1
            // gets slot 6. A patch cell 1 east and 2 south of the patch corner gets 28 + (1 + 6) %
            // 24 = 35.
            const int slot = kind < 0 ? 28 + ((x - d::PatchX) + (y - d::PatchY) * 3) % 24 : kFirstSlot[kind] + ((x ^ y) & 3);
            slots[static_cast<size_t>(y) * kSide + x] = static_cast<uint8_t>(slot);
        }
    }
    return slots;
}

std::vector<uint8_t> DemoSurfaceDirection()
{
    std::vector<uint8_t> directions(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            directions[static_cast<size_t>(y) * kSide + x] = static_cast<uint8_t>((x * 7 + y * 3) & 7);
    return directions;
}

std::vector<uint8_t> SurfaceScaleFile(float x, float y, float z)
{
    LeWriter w;
    // Three F32 values of 4 bytes each, 12 bytes in all. ShortScale removes the last byte.
    w.F32(x).F32(y).F32(z);
    return w.Data();
}

std::vector<uint8_t> HeightPicture(const std::vector<uint8_t>& bytes, int32_t width, int32_t height)
{
    Picture8 picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = bytes;
    // The pixels are copied and then resized to width * height, which truncates or zero-pads them.
    // SmallHeights relies on this to drop the last row by passing a height of 255.
    picture.pixels.resize(static_cast<size_t>(width) * height);
    std::vector<uint8_t> grey(768);
    for (int i = 0; i < 256; ++i)
        grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = static_cast<uint8_t>(i);
    return PcxFile(picture, grey).Data();
}

std::vector<uint8_t> ByteMapFile(const std::vector<uint8_t>& bytes, uint32_t n)
{
    const uint32_t side = 1u << n;
    // The side is 2^n, and side - 1 is passed beside it: n 8 gives 256 and 255.
    return TextureRecord(n, side - 1, side, bytes);
}

std::vector<float> DifferenceNormals(const std::vector<uint8_t>& heights, float sx, float sy, float sz)
{
    auto h = [&](int x, int y) {
        // The & 255 wraps the neighbours of edge cells to the opposite side, matching a floor that
        // repeats. It assumes the 256 side.
        return static_cast<float>(heights[static_cast<size_t>(y & 255) * kSide + static_cast<size_t>(x & 255)]);
    };
    std::vector<float> normals;
    normals.reserve(static_cast<size_t>(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double gx = (h(x + 1, y) - h(x - 1, y)) * sz / (2.0 * sx);
            const double gy = (h(x, y + 1) - h(x, y - 1)) * sz / (2.0 * sy);
            // Central differences scaled to world units. The normal (-gx, -gy, 1) / length has
            // unit length and always points up: flat ground gives (0, 0, 1), and gx = 1 gives
            // about (-0.707, 0, 0.707).
            const double length = std::sqrt(gx * gx + gy * gy + 1.0);
            normals.push_back(static_cast<float>(-gx / length));
            normals.push_back(static_cast<float>(-gy / length));
            normals.push_back(static_cast<float>(1.0 / length));
        }
    }
    return normals;
}

std::vector<uint8_t> NormalFile(const std::vector<float>& normals)
{
    LeWriter w;
    // Three floats per cell in cell order, 12 bytes per cell, which is why ShortNormals removing
    // 12 bytes drops exactly one cell.
    for (float v : normals)
        w.F32(v);
    return w.Data();
}

std::string SurfaceDescriptionText(const std::string& scale, const std::string& mapping, const std::string& direction,
                                   const std::string& heights, const std::string& normals)
{
    TextLines l;
    l("; The demo sea floor.");
    l("[Map]").Key("Scale", scale)("");
    // TName and SName are fixed to the first tile; the per-cell choice comes from the mapping
    // file.
    l("[Texture]").Key("TName", "s000_000").Key("SName", "s000_000").Key("Mapping", mapping);
    l.Key("Direction", direction)("");
    l("[Height]").Key("Name", heights)("");
    l("[Gouraud]").Key("GouraudVectorName", normals)("");
    return l.Text();
}

std::vector<std::string> SurfaceTileNames()
{
    // The position in this list, not the name's digits, fixes each tile's hue and its sfloor block
    // and quarter. There are 15 names, so the last block holds three.
    return {"s000_000", "s000_001", "s000_002", "s000_003", "s000_004", "s000_005", "s000_006", "s000_007",
            "s000_008", "s000_015", "s000_010", "s000_011", "s000_012", "s000_016", "s000_014"};
}

std::vector<uint8_t> SurfaceTileTexels(const std::string& name)
{
    const std::vector<std::string> names = SurfaceTileNames();
    // A name missing from the list gets the index names.size() (15), since std::find returns end.
    const int index = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    // Hues run 1..7 and repeat, so index 0 and index 7 share hue 1.
    const int hue = 1 + index % 7;
    std::vector<uint8_t> texels(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int quarter = (x >= 128 ? 1 : 0) + (y >= 128 ? 2 : 0);
            const int lx = x & 127, ly = y & 127;
            int shade;
            switch (quarter) {
            case 0: // stripes
                shade = 12 + 8 * ((ly / 8) & 1);
                break;
            case 1: // checks
                shade = 12 + 8 * (((lx / 16) + (ly / 16)) & 1);
                break;
            case 2: { // dots
                const int dx = lx % 16 - 8, dy = ly % 16 - 8;
                shade = dx * dx + dy * dy < 16 ? 22 : 10;
                break;
            }
            default: // diagonal bands
                shade = 10 + 10 * (((lx + ly) / 8) & 1);
                break;
            }
            // The mark of the quarter's first corner: its orientation shows.
            uint8_t colour = Colour(hue, shade + static_cast<int>((x * 13 + y * 7 + index) % 3));
            // The top-left 16 x 16 of each 128 quarter becomes Colour(0, 31), whatever the tile's
            // hue.
            if (lx < 16 && ly < 16)
                colour = Colour(0, 31);
            texels[static_cast<size_t>(y) * kSide + x] = colour;
        }
    }
    return texels;
}

std::string TileAssignText()
{
    const std::vector<std::string> names = SurfaceTileNames();
    TextLines l;
    for (size_t i = 0; i < names.size(); ++i) {
        // Tile i names block i / 4 and MAPID i % 4: tile 6 maps to sfloor1, quarter 2. That
        // matches the block loop, which puts q = 2 in the bottom-left quarter.
        l("[Transformation" + std::to_string(i) + "]").Key("IB0", names[i]);
        l.Key("IB1", "sfloor" + std::to_string(i / 4)).Key("ST1", "sfloor" + std::to_string(i / 4));
        l.Key("MAPID", static_cast<int>(i % 4))("");
    }
    return l.Text();
}

DataSet SurfaceDataSet()
{
    namespace d = demosurface;
    DataSet set;
    const std::vector<uint8_t> heights = DemoSurfaceHeights();
    set.Add(kSurfaceDescription, TextBytes(SurfaceDescriptionText("demo.scl", "demo.map", "demo.dir", "demo.pcx", "demo.nrm")));
    set.Add(kSurfaceScale, SurfaceScaleFile(d::CellSize, d::CellSize, d::FileHeightStep));
    set.Add(kSurfaceHeights, HeightPicture(heights, kSide, kSide));
    set.Add(kSurfaceMapping, ByteMapFile(DemoSurfaceMapping(), 8));
    set.Add(kSurfaceDirection, ByteMapFile(DemoSurfaceDirection(), 8));
    set.Add(kSurfaceNormals, NormalFile(DifferenceNormals(heights, d::CellSize, d::CellSize, d::HeightStep)));

    const std::vector<uint8_t> rgb = EnginePalette();
    // One shade table is built once, and every tile and block gets identical .s16 bytes.
    const std::vector<uint8_t> table = ShadeTableFile(512, 2, rgb, FogLevels16(rgb));
    const std::vector<std::string> names = SurfaceTileNames();
    std::vector<std::vector<uint8_t>> tiles;
    for (const std::string& name : names) {
        tiles.push_back(SurfaceTileTexels(name));
        set.Add("vfx\\texture\\" + name + ".imb", TextureBlockFile(8, tiles.back()));
        set.Add("vfx\\texture\\" + name + ".s16", table);
    }
    // The shared blocks: tile i halved into quarter i mod 4 of block i / 4.
    for (size_t block = 0; block * 4 < names.size(); ++block) {
        std::vector<uint8_t> texels(static_cast<size_t>(kSide) * kSide, Colour(0, 8));
        for (size_t q = 0; q < 4 && block * 4 + q < names.size(); ++q) {
            const std::vector<uint8_t>& tile = tiles[block * 4 + q];
            const int ox = (q & 1) != 0 ? 128 : 0, oy = (q & 2) != 0 ? 128 : 0;
            for (int j = 0; j < 128; ++j)
                for (int i = 0; i < 128; ++i)
                    texels[static_cast<size_t>(oy + j) * kSide + static_cast<size_t>(ox + i)] =
                        tile[static_cast<size_t>(2 * j) * kSide + static_cast<size_t>(2 * i)];
        }
        const std::string name = "sfloor" + std::to_string(block);
        set.Add("vfx\\texture\\" + name + ".imb", TextureBlockFile(8, texels));
        set.Add("vfx\\texture\\" + name + ".s16", table);
    }
    set.Add(kTileAssign, TextBytes(TileAssignText()));
    return set;
}

DataSet SurfaceDataSetWith(SurfaceFault fault)
{
    namespace d = demosurface;
    // Each case rebuilds one file, alters it, and adds it under the path the full set already
    // holds.
    DataSet set = SurfaceDataSet();
    switch (fault) {
    case SurfaceFault::ShortScale: {
        std::vector<uint8_t> scale = SurfaceScaleFile(d::CellSize, d::CellSize, d::FileHeightStep);
        scale.pop_back();
        set.Add(kSurfaceScale, scale);
        break;
    }
    case SurfaceFault::ShortMapping: {
        std::vector<uint8_t> map = ByteMapFile(DemoSurfaceMapping(), 8);
        map.pop_back();
        set.Add(kSurfaceMapping, map);
        break;
    }
    case SurfaceFault::SmallHeights:
        set.Add(kSurfaceHeights, HeightPicture(DemoSurfaceHeights(), kSide, kSide - 1));
        break;
    case SurfaceFault::ShortNormals: {
        // Find cannot come back empty here, since SurfaceDataSet always adds kSurfaceNormals.
        std::vector<uint8_t> normals = set.Find(kSurfaceNormals)->bytes;
        normals.resize(normals.size() - 12);
        set.Add(kSurfaceNormals, normals);
        break;
    }
    }
    return set;
}

std::vector<DemoCurrent> DemoCurrents()
{
    return {
        {3072, 100, 130, 2, 0}, // east, slow
        {3072, 102, 130, 2, 0},
        {3099, 50, 50, 0, 0},   // another typ: skipped
        {3072, 120, 140, 8, 2}, // up, fast
    };
}

std::string DemoCurrentsText(bool unreadAfterTheGap)
{
    TextLines l;
    // Sections are numbered in list order from 3072, so the four currents become
    // Current3072..3075. The entry with typ 3099 still gets one, Current3074.
    int n = 3072;
    for (const DemoCurrent& c : DemoCurrents()) {
        l("[Current" + std::to_string(n++) + "]").Key("typ", c.typ).Key("px", c.px).Key("py", c.py);
        l.Key("card", c.card).Key("spd", c.spd)("");
    }
    if (!unreadAfterTheGap)
        return l.Text();
    // After the gap at 3076: never read.
    l("[Current3077]").Key("typ", 3072).Key("px", 10).Key("py", 10).Key("card", 0).Key("spd", 2)("");
    return l.Text();
}

std::vector<DemoStandingObject> DemoStandingObjects()
{
    // On the plain just west of the ridge (x 148..172): a crate, a tower and
    // a long hull, the first two casting shadows, the third a light spot.
    return {
        {"sfcrate.mod", "sfcrate.des", 142, 103, 0.4f, -3.0f, 900.0f},
        {"sftower.mod", "sftower.des", 138, 105, 0.0f, -2.0f, 1200.0f},
        {"sfhull.mod", "sfhull.des", 144, 97, -0.9f, 2.5f, 700.0f},
    };
}

ModelSpec StandingBoxModel(float hx, float hy, float h, const std::vector<std::string>& faceTextures)
{
    // The cube of half side 1, stretched and lifted onto z = 0: scaling by
    // positive factors keeps every face's winding.
    ModelSpec spec = CubeModel(1.0f, faceTextures);
    for (ModelPosition& p : spec.positions) {
        p.x *= hx;
        p.y *= hy;
        // z runs from -1 to 1, which maps to 0..h, and hx and hy are half extents: the first model
        // is 320 x 320 and 240 high.
        p.z = (p.z + 1.0f) * 0.5f * h;
    }
    return spec;
}

std::string ShadowDescriptionText(const std::string& model, float brightness, float range)
{
    TextLines l;
    l("; A test object standing on the demo sea floor.");
    l("[Model]").Key("Name", model)("");
    l("[Shadow]").Key("Brightness", std::to_string(brightness));
    // A negative range omits the Range key. kShadowWithoutRange relies on this with -1.
    // std::to_string writes six decimals, so -1.5 gives "-1.500000".
    if (range >= 0.0f)
        l.Key("Range", std::to_string(range));
    l("");
    return l.Text();
}

DataSet SurfaceObjectDataSet()
{
    DataSet set;
    const DataSet engine = EngineDataSet();
    for (const DataFile& f : engine.Files()) {
        // rfind at position 0 acts as a prefix test: only engine files under kTextureDirectory are
        // copied, each with "vfx\\" prepended.
        if (f.dosPath.rfind(kTextureDirectory, 0) == 0)
            set.Add("vfx\\" + f.dosPath, f.bytes);
    }
    const std::vector<ModelSpec> models = {
        StandingBoxModel(160.0f, 160.0f, 240.0f, {"brick", "plate", "brick", "plate", "check", "rock"}),
        StandingBoxModel(90.0f, 90.0f, 900.0f, {"rock", "check", "rock", "check", "plate", "rock"}),
        StandingBoxModel(120.0f, 420.0f, 200.0f, {"plate", "plate", "grid", "brick", "check", "plate"}),
    };
    const std::vector<DemoStandingObject> objects = DemoStandingObjects();
    for (size_t i = 0; i < objects.size(); ++i) {
        // Models and objects are paired by index, so both lists must keep the same length and
        // order.
        set.Add("vfx\\module\\" + objects[i].model, ModelFile(models[i]));
        set.Add("vfx\\sobjects\\" + objects[i].description,
                TextBytes(ShadowDescriptionText(objects[i].model, objects[i].brightness, objects[i].range)));
    }
    set.Add(kShadowWithoutRange, TextBytes(ShadowDescriptionText("sfcrate.mod", -1.5f, -1.0f)));
    return set;
}

} // namespace fixturegen
