// The tile set: slot names by patch combination, the slots' textures and
// offsets in both settings, the 24 patches and their retargeting, and the
// empty tile.
#include "terrain/tiles/SurfaceTileSet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/PatchFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

using namespace terraintest;
using testsupport::ScratchDirectory;

namespace {

// L and H are the low and high base coordinates of a tile's corners. The expected corner pairs are
// built from them plus the slot offset in 16.16 fixed point, where one texel is 65536.
constexpr int32_t L = SurfaceTileSet::kLow;
constexpr int32_t H = SurfaceTileSet::kHigh;

// Each group of four slots shares one name, taken from slot / 4, so slot 4 gives s000_001 and slot
// 35 gives s000_008. Slots 0-35 ignore the combination, even 3. For slots 36-51 only combinations
// 0-2 give a name. Slots 52 and above, and negative combinations, give null.
TEST(SurfaceTileNames, FixedNamesByPatchCombination)
{
    struct Case {
        int slot, comb;
        const char* name;
    } cases[] = {
        {0, 0, "s000_000"},  {3, 0, "s000_000"},  {4, 0, "s000_001"},  {35, 0, "s000_008"}, {36, 0, "s000_015"},
        {39, 2, "s000_015"}, {40, 0, "s000_010"}, {40, 1, "s000_016"}, {43, 2, "s000_010"}, {44, 0, "s000_011"},
        {44, 1, "s000_011"}, {47, 2, "s000_014"}, {48, 1, "s000_012"}, {51, 0, "s000_012"}, {52, 0, nullptr},
        {63, 1, nullptr},    {35, 3, "s000_008"}, {36, 3, nullptr},    {51, -1, nullptr},   {64, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* name = SurfaceTileSet::TileName(c.slot, c.comb);
        // A null expectation is checked as a pointer, since there are no characters to compare.
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.slot << "/" << c.comb;
        else
            EXPECT_STREQ(name, c.name) << c.slot << "/" << c.comb;
    }
}

// Every test starts from SurfaceTest's setup with the surface data set written, so the textures
// and tables named below exist before a SurfaceTileSet is constructed.
class TileSet : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        Write(fixturegen::SurfaceDataSet());
    }
    static Texture_3D* Texture(const char* name)
    {
        // The lookup returns the render context's loaded object, so equality with a slot's texture
        // shows the set uses the same object. dynamic_cast gives null when the entry is not a
        // Texture_3D.
        return dynamic_cast<Texture_3D*>(RenderContext().textures->Get(TextString(name)));
    }
    static ShadeTable_3D* Table(const char* name)
    {
        return dynamic_cast<ShadeTable_3D*>(RenderContext().shadeTables->Get(TextString(name)));
    }
    // The reduced-memory setting: the transformations read with the
    // full-size flag off.
    static void ReducedMemory(const char* assign = "vfx\\texture\\assign0.txt")
    {
        VECT& vect = RenderContext();
        vect.CreateTextureTransformations(assign);
        // The flag is cleared only after the table is read. The full-size test sets it back to 1
        // afterwards.
        vect.transformationsOff = 0;
    }
    static void ExpectOffset(const SurfaceTileSet& set, int slot, int u, int v)
    {
        // Offsets are 16.16 fixed point, so 128 texels is expected as 8388608.
        EXPECT_EQ(set.SlotOffset(slot).refx, u * 65536) << "slot " << slot;
        EXPECT_EQ(set.SlotOffset(slot).refy, v * 65536) << "slot " << slot;
    }
};

TEST_F(TileSet, NormalSettingQuartersOfTheTilesOwnTexture)
{
    SurfaceTileSet set(0);
    // Slots 4-7 all belong to s000_001. Each slot takes a 128-texel quarter from slot % 4: 0 gives
    // (0,0), 1 gives (128,0), 2 gives (0,128) and 3 gives (128,128). Slot 51 has remainder 3, so
    // it also gets (128,128).
    for (int slot = 4; slot < 8; ++slot) {
        EXPECT_EQ(set.SlotTexture(slot), Texture("s000_001.imb"));
        EXPECT_EQ(set.SlotShadeTable(slot), Table("s000_001.s16"));
    }
    // This guards against the loop passing as null equal to null when the fixture texture failed
    // to load.
    EXPECT_NE(set.SlotTexture(4), nullptr);
    ExpectOffset(set, 4, 0, 0);
    ExpectOffset(set, 5, 128, 0);
    ExpectOffset(set, 6, 0, 128);
    ExpectOffset(set, 7, 128, 128);
    ExpectOffset(set, 51, 128, 128);
    // Slots 52-63 are empty.
    for (int slot = 52; slot < 64; ++slot) {
        EXPECT_EQ(set.SlotTexture(slot), nullptr);
        EXPECT_EQ(set.SlotShadeTable(slot), nullptr);
    }
}

TEST_F(TileSet, PatchCombinationChoosesTheMiddleSlots)
{
    // Combination 5 is outside 0-2, so slots 36-51 stay empty while slot 35, which ignores the
    // combination, still loads.
    SurfaceTileSet one(1), two(2), none(5);
    EXPECT_EQ(one.SlotTexture(40), Texture("s000_016.imb"));
    EXPECT_EQ(one.SlotTexture(44), Texture("s000_011.imb"));
    EXPECT_EQ(two.SlotTexture(40), Texture("s000_010.imb"));
    EXPECT_EQ(two.SlotTexture(47), Texture("s000_014.imb"));
    EXPECT_EQ(none.SlotTexture(35), Texture("s000_008.imb"));
    for (int slot = 36; slot < 52; ++slot)
        EXPECT_EQ(none.SlotTexture(slot), nullptr) << slot;
}

TEST_F(TileSet, ColourModeChoosesTheTableExtension)
{
    // 15-bit colour: the tables are the .s15 files, which the demo set does
    // not have.
    RenderContext().SetColourMode(1);
    // Only s000_000 gets a .s15 copy. Slot 0 finds its table, but slot 4 (s000_001) has none and
    // gets null.
    ScratchDirectory::WriteBytes("vfx/texture/s000_000.s15", ScratchDirectory::ReadBytes("vfx/texture/s000_000.s16"));
    SurfaceTileSet set(0);
    EXPECT_EQ(set.SlotShadeTable(0), Table("s000_000.s15"));
    EXPECT_EQ(set.SlotShadeTable(4), nullptr);
}

TEST_F(TileSet, ReducedSettingSquaresOfSharedBlocks)
{
    // In the reduced setting, a record's quarter q places the block at ((q % 2)·128, (q / 2)·128),
    // and the slot then adds its 64-texel square. Record 3 gives (128,128), so slot 13 (remainder
    // 1) adds 64 in u and lands at (192,128).
    ReducedMemory();
    SurfaceTileSet set(0);
    // s000_003 (slots 12-15) is record 3: sfloor0, quarter 3.
    EXPECT_EQ(set.SlotTexture(13), Texture("sfloor0.imb"));
    EXPECT_EQ(set.SlotShadeTable(13), Table("sfloor0.s16"));
    ExpectOffset(set, 12, 128, 128);
    ExpectOffset(set, 13, 192, 128);
    ExpectOffset(set, 14, 128, 192);
    ExpectOffset(set, 15, 192, 192);
    // s000_004 (slots 16-19) is record 4: sfloor1, quarter 0.
    EXPECT_EQ(set.SlotTexture(17), Texture("sfloor1.imb"));
    ExpectOffset(set, 16, 0, 0);
    ExpectOffset(set, 17, 64, 0);
    ExpectOffset(set, 19, 64, 64);
}

TEST_F(TileSet, ReducedSettingWithFullSizeTexturesTakesQuarters)
{
    // The table is there but the full-size flag is on: the record's block,
    // with the slot's 128-texel quarter.
    ReducedMemory();
    // With the full-size flag on, the record's quarter is not added; only the slot's 128-texel
    // quarter counts, so slot 13 gets (128,0).
    RenderContext().transformationsOff = 1;
    SurfaceTileSet set(0);
    EXPECT_EQ(set.SlotTexture(13), Texture("sfloor0.imb"));
    ExpectOffset(set, 13, 128, 0);
    ExpectOffset(set, 15, 128, 128);
}

TEST_F(TileSet, NameWithoutRecordUsesRecordZero)
{
    // Record 0 says quarter 2, and record 1 says quarter 1. Slot 5 takes record 0: (0,128) plus
    // the slot square (64,0) gives (64,128). Slot 2 takes record 1: (128,0) plus (0,64) gives
    // (128,64).
    ScratchDirectory::WriteText("vfx/texture/assign1.txt",
                                fixturegen::TransformationText({{0, "s000_005", "sfloor2", "sfloor1", "2"},
                                                                {1, "s000_000", "sfloor0", "sfloor0", "1"}}));
    ReducedMemory("vfx\\texture\\assign1.txt");
    SurfaceTileSet set(0);
    // s000_001 has no record: record 0's block, table and quarter.
    EXPECT_EQ(set.SlotTexture(5), Texture("sfloor2.imb"));
    EXPECT_EQ(set.SlotShadeTable(5), Table("sfloor1.s16"));
    ExpectOffset(set, 5, 64, 128);
    // s000_000 has record 1.
    EXPECT_EQ(set.SlotTexture(2), Texture("sfloor0.imb"));
    ExpectOffset(set, 2, 128, 64);
}

TEST_F(TileSet, QuarterOutsideZeroToThreeKeepsTheOffsets)
{
    ScratchDirectory::WriteText("vfx/texture/assign1.txt",
                                fixturegen::TransformationText({{0, "s000_000", "sfloor0", "sfloor0", "7"}}));
    ReducedMemory("vfx\\texture\\assign1.txt");
    SurfaceTileSet set(0);
    // From (0, 0), as constructed, the slot's 64 texels are added.
    ExpectOffset(set, 1, 64, 0);
    // Loading again adds once more.
    set.LoadSlot(1, "s000_000");
    ExpectOffset(set, 1, 128, 0);
}

TEST_F(TileSet, EmptyTableFallsBackToTheTilesOwnTexture)
{
    // assign0.txt could not be read, but the flag says reduced memory: the
    // tile's own texture and table, quarter 0, the slot's 64-texel square.
    RenderContext().transformations.clear();
    // With an empty table and the flag at 0, the set uses the tile's own files, quarter 0, and
    // 64-texel squares. Slot 6 (remainder 2) gets (0,64).
    RenderContext().transformationsOff = 0;
    SurfaceTileSet set(0);
    EXPECT_EQ(set.SlotTexture(6), Texture("s000_001.imb"));
    EXPECT_EQ(set.SlotShadeTable(6), Table("s000_001.s16"));
    ExpectOffset(set, 4, 0, 0);
    ExpectOffset(set, 6, 0, 64);
    ExpectOffset(set, 7, 64, 64);
}

TEST_F(TileSet, PatchesCarryTheBaseCoordinatesOfEachOrientation)
{
    // (u, v) of the quad corners c0..c3 per orientation.
    const int32_t base[8][4][2] = {
        {{H, L}, {H, H}, {L, H}, {L, L}}, {{H, H}, {L, H}, {L, L}, {H, L}}, {{L, H}, {L, L}, {H, L}, {H, H}},
        {{L, L}, {H, L}, {H, H}, {L, H}}, {{L, L}, {L, H}, {H, H}, {H, L}}, {{L, H}, {H, H}, {H, L}, {L, L}},
        {{H, H}, {H, L}, {L, L}, {L, H}}, {{H, L}, {L, L}, {L, H}, {H, H}},
    };
    // For each patch kind, these are indices into the orientation's four corners. Kind 0 uses c0,
    // c1 and c3, kind 1 uses c2, c3 and c1, and kind 2 (the quad) uses all four. -1 fills the
    // unused fourth entry of the triangles.
    const int corners[3][4] = {{0, 1, 3, -1}, {2, 3, 1, -1}, {0, 1, 2, 3}};
    SurfaceTileSet set(0);
    for (int o = 0; o < 8; ++o) {
        for (int kind = 0; kind < 3; ++kind) {
            // Slot 0: offsets (0, 0) in the normal setting.
            PatchPatt_3D* patch = set.PreparePatch(0, o + 8 * (kind == 1 ? 1 : 0), kind);
            ASSERT_EQ(patch, set.Patch(kind, o));
            const int count = kind == 2 ? 4 : 3;
            ASSERT_EQ(patch->CornerCount(), count);
            EXPECT_EQ(patch->GetFlags(), 0);
            // The block is reached through the patch's mapping. Later PreparePatch calls change
            // this same block, which is why the retargeting tests can keep one reference to it.
            const TextureBlock& block = *patch->Mapping()->Block();
            ASSERT_EQ(block.pairs.size(), static_cast<size_t>(count));
            EXPECT_EQ(block.texture, set.SlotTexture(0));
            EXPECT_EQ(block.shadeTable, set.SlotShadeTable(0));
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(block.pairs[static_cast<size_t>(i)].u, base[o][corners[kind][i]][0]) << o << kind << i;
                EXPECT_EQ(block.pairs[static_cast<size_t>(i)].v, base[o][corners[kind][i]][1]) << o << kind << i;
            }
        }
    }
    // Kinds above 2 are the quad.
    EXPECT_EQ(set.PreparePatch(0, 3, 7), set.Patch(SurfaceTileSet::Quad, 3));
}

// Slot 1 and then slot 2 are prepared on the same quad. The corners carry slot 2's offset (0,128)
// alone, so each call rewrites the pairs from the base coordinates rather than adding to the
// previous offset.
TEST_F(TileSet, RetargetingDoesNotAccumulate)
{
    SurfaceTileSet set(0);
    set.PreparePatch(1, 0, SurfaceTileSet::Quad);
    PatchPatt_3D* patch = set.PreparePatch(2, 0, SurfaceTileSet::Quad);
    const TextureBlock& block = *patch->Mapping()->Block();
    // Slot 2: quarter (0, 128) of s000_000.
    EXPECT_EQ(block.pairs[0].u, H);
    EXPECT_EQ(block.pairs[0].v, 128 * 65536 + L);
    EXPECT_EQ(block.pairs[2].u, L);
    EXPECT_EQ(block.pairs[2].v, 128 * 65536 + H);
    // Slot 7 has offset (128,128), so c0 of orientation 0, which is (H, L), gets u = 128·65536 +
    // H. The texture follows the new slot.
    set.PreparePatch(7, 0, SurfaceTileSet::Quad);
    EXPECT_EQ(block.pairs[0].u, 128 * 65536 + H);
    EXPECT_EQ(block.texture, set.SlotTexture(7));
}

TEST_F(TileSet, ReducedSettingRetargetsSixtyFourTexelTiles)
{
    ReducedMemory();
    SurfaceTileSet set(0);
    PatchPatt_3D* patch = set.PreparePatch(13, 0, SurfaceTileSet::Quad);
    const TextureBlock& block = *patch->Mapping()->Block();
    // (192, 128) plus 512 or 0x3FFE00 (63.9921875 texels); the
    // transformation's quarter is added once only.
    EXPECT_EQ(block.pairs[0].u, 192 * 65536 + 0x3FFE00);
    EXPECT_EQ(block.pairs[0].v, 128 * 65536 + L);
    EXPECT_EQ(block.pairs[2].u, 192 * 65536 + L);
    EXPECT_EQ(block.pairs[2].v, 128 * 65536 + 0x3FFE00);
    EXPECT_EQ(block.texture, Texture("sfloor0.imb"));
    set.PreparePatch(16, 0, SurfaceTileSet::Quad);
    EXPECT_EQ(block.pairs[0].u, 0x3FFE00);
    EXPECT_EQ(block.pairs[0].v, L);
}

TEST_F(TileSet, SlotsWithoutAPictureGiveTheEmptyTile)
{
    SurfaceTileSet set(0);
    // Slots past 51, past 63 and negative all give the empty tile: null texture and table, but the
    // base corners still set.
    for (int slot : {52, 63, 64, 200, -1}) {
        PatchPatt_3D* patch = set.PreparePatch(slot, 5, SurfaceTileSet::TriangleA);
        const TextureBlock& block = *patch->Mapping()->Block();
        EXPECT_EQ(block.texture, nullptr) << slot;
        EXPECT_EQ(block.shadeTable, nullptr) << slot;
        EXPECT_EQ(block.pairs[0].u, L) << slot; // orientation 5, c0 = (L, H)
        EXPECT_EQ(block.pairs[0].v, H) << slot;
    }
}

TEST_F(TileSet, MapBytesByCell)
{
    SurfaceTileSet set(0);
    // Writing cell (255,255) and reading it back at (-1,-1) shows that cell coordinates wrap into
    // 0-255.
    SurfaceMaps::At(set.MappingMap(), 255, 255) = 200;
    SurfaceMaps::At(set.DirectionMap(), 255, 255) = 13;
    SurfaceMaps::At(set.DirectionMap(), 3, 4) = 7;
    EXPECT_EQ(set.SlotAt(-1, -1), 200);
    // The stored 13 comes back as 5 while 7 stays 7, so the direction byte is reduced to 0-7. Cell
    // (4,4) was never written and reads 0.
    EXPECT_EQ(set.OrientationAt(-1, 255), 5);
    EXPECT_EQ(set.OrientationAt(3, 4), 7);
    EXPECT_EQ(set.OrientationAt(4, 4), 0);
}

} // namespace
