#include "terrain/tiles/SurfaceTileSet.h"

#include "base/files/File.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/VECT.h"
#include "terrain/surface/SurfaceMaps.h"

namespace {

constexpr int32_t L = SurfaceTileSet::kLow;
constexpr int32_t H = SurfaceTileSet::kHigh;
constexpr int32_t kTexels = 65536;

// (u, v) of the quad corners c0..c3 per orientation: 0-3 successive
// quarter turns (each row the previous one shifted by a corner), 4-7 the
// same turns of the mirrored picture. In orientation 0, u grows with map x
// and v falls as map y grows.
constexpr int32_t kBase[8][4][2] = {
    {{H, L}, {H, H}, {L, H}, {L, L}}, {{H, H}, {L, H}, {L, L}, {H, L}},
    {{L, H}, {L, L}, {H, L}, {H, H}}, {{L, L}, {H, L}, {H, H}, {L, H}},
    {{L, L}, {L, H}, {H, H}, {H, L}}, {{L, H}, {H, H}, {H, L}, {L, L}},
    {{H, H}, {H, L}, {L, L}, {L, H}}, {{H, L}, {L, L}, {L, H}, {H, H}},
};
// The quad corners of each triangle: A (c0, c1, c3), B (c2, c3, c1).
constexpr int kTriangleA[3] = {0, 1, 3};
constexpr int kTriangleB[3] = {2, 3, 1};
constexpr int kQuad[4] = {0, 1, 2, 3};

std::unique_ptr<PatchPatt_3D> MakePatch(int orientation, const int* corners, int count)
{
    auto mapping = std::make_unique<TextureMapping>();
    mapping->SetCount(count);
    for (int i = 0; i < count; ++i) {
        TexturePair& p = mapping->Block()->pairs[static_cast<size_t>(i)];
        p.u = kBase[orientation][corners[i]][0];
        p.v = kBase[orientation][corners[i]][1];
    }
    auto patch = std::make_unique<PatchPatt_3D>();
    patch->AllocateCornersMapped(mapping.release(), count);
    patch->SetLightIndex(0);
    patch->SetFlags(0);
    return patch;
}

// The quarter of a 256-texel block (0 top left, 1 right, 2 down, 3 both),
// in 16.16 texels of `size` each step.
SOB_TerrainReference Quarter(int32_t quarter, int32_t size)
{
    return SOB_TerrainReference((quarter & 1) != 0 ? size * kTexels : 0, (quarter & 2) != 0 ? size * kTexels : 0);
}

// A map of the tile set: a file that cannot be read as a texture record of
// at least one texel is the size error naming it.
void LoadMap(Texture_3D& map, const char* name)
{
    if (map.Load(name) != 1 || !map.HasTexels() || map.Side() == 0)
        File::FatalUnusable(File::Error::Size, name);
}

} // namespace

SurfaceTileSet::SurfaceTileSet(int32_t patchComb) : direction_(8), mapping_(8)
{
    for (int o = 0; o < kOrientations; ++o)
        triangleA_[static_cast<size_t>(o)] = MakePatch(o, kTriangleA, 3);
    for (int o = 0; o < kOrientations; ++o)
        triangleB_[static_cast<size_t>(o)] = MakePatch(o, kTriangleB, 3);
    for (int o = 0; o < kOrientations; ++o)
        quad_[static_cast<size_t>(o)] = MakePatch(o, kQuad, 4);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (const char* name = TileName(slot, patchComb))
            LoadSlot(slot, name);
}

SurfaceTileSet::~SurfaceTileSet() = default;

const char* SurfaceTileSet::TileName(int32_t slot, int32_t patchComb)
{
    static const char* const kNames[9] = {"s000_000", "s000_001", "s000_002", "s000_003", "s000_004",
                                          "s000_005", "s000_006", "s000_007", "s000_008"};
    if (slot < 0 || slot >= 52)
        return nullptr;
    if (slot < 36)
        return kNames[slot / 4];
    if (patchComb < 0 || patchComb > 2)
        return nullptr;
    switch (slot / 4) {
    case 9:
        return "s000_015";
    case 10:
        return patchComb == 1 ? "s000_016" : "s000_010";
    case 11:
        return patchComb == 2 ? "s000_014" : "s000_011";
    default:
        return "s000_012";
    }
}

void SurfaceTileSet::LoadMaps(const char* mappingName, const char* directionName)
{
    LoadMap(mapping_, mappingName);
    LoadMap(direction_, directionName);
}

void SurfaceTileSet::LoadSlot(int32_t slot, const char* tileName)
{
    if (slot < 0 || slot >= kSlots)
        return;
    VECT& vect = RenderContext();
    const size_t s = static_cast<size_t>(slot);
    const int32_t quarter = slot & 3;
    const TextString name(tileName);
    // The reduced-memory setting: the texture transformations of
    // assign0.txt are in use (they are read with the full-size flag off).
    if (vect.transformations.empty() && vect.transformationsOff != 0) {
        textures_[s] = dynamic_cast<Texture_3D*>(vect.textures->Get(name + ".imb"));
        shadeTables_[s] = dynamic_cast<ShadeTable_3D*>(vect.shadeTables->Get(name + ShadingExtension(vect.colourMode)));
        offsets_[s] = Quarter(quarter, 128);
        return;
    }
    // The first record of the tile's name, else record 0. Without any
    // record (an empty or missing assign0.txt, where the original read a
    // record that was not there) the tile's own texture and table stand in,
    // with quarter 0.
    TextureTransformation own;
    own.ib0 = name;
    own.ib1 = name + ".imb";
    own.st1 = name + ShadingExtension(vect.colourMode);
    own.mapId = 0;
    const TextureTransformation* record = vect.transformations.empty() ? &own : &vect.transformations.front();
    for (const TextureTransformation& t : vect.transformations) {
        if (t.ib0 == name) {
            record = &t;
            break;
        }
    }
    textures_[s] = dynamic_cast<Texture_3D*>(vect.textures->Get(record->ib1));
    shadeTables_[s] = dynamic_cast<ShadeTable_3D*>(vect.shadeTables->Get(record->st1));
    if (vect.transformationsOff == 1) {
        offsets_[s] = Quarter(quarter, 128);
        return;
    }
    // The record's quarter of the shared block (another value keeps the
    // offsets as they were), then the slot's 64-texel square inside it.
    if (record->mapId >= 0 && record->mapId <= 3)
        offsets_[s] = Quarter(record->mapId, 128);
    const SOB_TerrainReference add = Quarter(quarter, 64);
    offsets_[s].refx = static_cast<int32_t>(static_cast<uint32_t>(offsets_[s].refx) + static_cast<uint32_t>(add.refx));
    offsets_[s].refy = static_cast<int32_t>(static_cast<uint32_t>(offsets_[s].refy) + static_cast<uint32_t>(add.refy));
}

PatchPatt_3D* SurfaceTileSet::Patch(int32_t kind, int32_t orientation) const
{
    const size_t o = static_cast<size_t>(orientation & 7);
    return kind == TriangleA ? triangleA_[o].get() : kind == TriangleB ? triangleB_[o].get() : quad_[o].get();
}

PatchPatt_3D* SurfaceTileSet::PreparePatch(int32_t slot, int32_t orientation, int32_t kind)
{
    PatchPatt_3D* patch = Patch(kind, orientation);
    TextureBlock& block = *patch->Mapping()->Block();
    // The texture and table are set here, not through TextureMapping::Bind,
    // which would move the coordinates into the transformation's quarter a
    // second time.
    const bool loaded = slot >= 0 && slot < kSlots;
    const size_t s = static_cast<size_t>(loaded ? slot : 0);
    block.texture = loaded ? textures_[s] : nullptr;
    block.shadeTable = loaded ? shadeTables_[s] : nullptr;
    const int32_t u = loaded ? offsets_[s].refx : 0;
    const int32_t v = loaded ? offsets_[s].refy : 0;
    // The mask keeps the base coordinate (512 or the high value of the tile
    // size) and strips the previous slot's offset, a multiple of 64 texels.
    const int32_t mask = RenderContext().transformationsOff == 1 ? 0x7FFFFF : 0x3FFFFF;
    for (TexturePair& p : block.pairs) {
        p.u = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(p.u & mask));
        p.v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(p.v & mask));
    }
    return patch;
}

uint8_t SurfaceTileSet::SlotAt(int32_t x, int32_t y) const
{
    return SurfaceMaps::At(mapping_, x, y);
}

uint8_t SurfaceTileSet::OrientationAt(int32_t x, int32_t y) const
{
    return static_cast<uint8_t>(SurfaceMaps::At(direction_, x, y) & 7);
}
