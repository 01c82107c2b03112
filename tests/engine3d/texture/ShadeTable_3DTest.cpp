// Shading tables: colour packing, the table builders, file names, and the
// record against shading-table files built by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/canvas/Palette.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "tests/engine3d/support/RecordFixture.h"
#include "tools/fixturegen/TextureFixtures.h"

using fixturegen::LeWriter;

namespace {

// A palette with the 256 colours of 768 RGB bytes, for a table to take over.
Palette* MakePalette(const std::vector<uint8_t>& rgb)
{
    auto* palette = new Palette();
    // rgb is read as 256 triples, so it must hold at least 768 bytes.
    for (int i = 0; i < 256; ++i)
        palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return palette;
}

} // namespace

// Channels out of range are clamped, so -0.5 red packs as 0 and 7.0 blue as 31. Type 1 packs 5-5-5
// with red at bit 10, type 2 packs 5-6-5 with red at bit 11, and an 8-bit table packs every colour
// as 0.
TEST(ShadeTable_3D, PackColour)
{
    const std::vector<uint8_t> palette = fixturegen::RampPalette();
    const ShadeTable_3D t15(1, MakePalette(palette)), t16(2, MakePalette(palette)), t8(0, MakePalette(palette));
    EXPECT_EQ(t16.PackColour(1.0f, 0.5f, 0.0f), (31 << 11) | (32 << 5));
    EXPECT_EQ(t15.PackColour(1.0f, 0.5f, 0.0f), (31 << 10) | (16 << 5));
    EXPECT_EQ(t16.PackColour(-0.5f, 1.0f, 7.0f), (63 << 5) | 31);
    EXPECT_EQ(t8.PackColour(0.5f, 0.5f, 0.5f), 0);
}

// A new table holds the same entry on every level. In an 8-bit table that entry is the colour
// index itself; in a 16-bit table it is the packed palette colour, with rows of two bytes per
// colour (512).
TEST(ShadeTable_3D, ConstructionFillsEveryLevelWithFullColour)
{
    const std::vector<uint8_t> palette = fixturegen::RampPalette();
    const ShadeTable_3D t8(0, MakePalette(palette)), t16(2, MakePalette(palette)), t15(1, MakePalette(palette));
    EXPECT_TRUE(t8.IsDrawable8());
    EXPECT_FALSE(t8.IsDrawable16());
    EXPECT_TRUE(t16.IsDrawable16());
    EXPECT_EQ(t8.RowSize(), 256);
    EXPECT_EQ(t16.RowSize(), 512);
    for (int level : {0, 17, 31}) {
        EXPECT_EQ(t8.Entry(level, 200), 200);
        // Colour 255 is (255, 0, 127).
        EXPECT_EQ(t16.Entry(level, 255), (31 << 11) | 15);
        EXPECT_EQ(t15.Entry(level, 0), (31 << 5));
    }
    // A default-constructed table has type 3 and is drawable neither as 8-bit nor as 16-bit.
    const ShadeTable_3D none;
    EXPECT_EQ(none.TableType(), 3);
    EXPECT_FALSE(none.IsDrawable8());
    EXPECT_FALSE(none.IsDrawable16());
}

TEST(ShadeTable_3D, FogAndRamp)
{
    // 8-bit fog towards black over 32 steps on a grey ramp: level 0 is the
    // entry nearest black (index 1, as index 0 is never chosen), level 31 the
    // colour's own index.
    std::vector<uint8_t> grey;
    for (int i = 0; i < 256; ++i)
        grey.insert(grey.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    ShadeTable_3D fog(0, MakePalette(grey));
    fog.BuildFog(0, 0, 0, 32, 1.0f, 1.0f);
    EXPECT_EQ(fog.Entry(0, 200), 1);
    EXPECT_EQ(fog.Entry(31, 200), 200);
    // Level 16 of 32 lies about halfway along the fog, so grey 200 fades to the ramp's index 100.
    EXPECT_EQ(fog.Entry(16, 200), 100);

    ShadeTable_3D ramp(2, MakePalette(grey));
    const uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    ramp.BuildRamp(black, 0.0f, white, 0.0f, 16);
    EXPECT_EQ(ramp.Entry(0, 128), 0);
    // Level 16 is the colour itself, level 31 the light colour.
    EXPECT_EQ(ramp.Entry(16, 128), ramp.PackColour(0.5f, 0.5f, 0.5f));
    // The light end is expected at 255/256 of white, not at full white.
    EXPECT_EQ(ramp.Entry(31, 128), ramp.PackColour(255.0f / 256, 255.0f / 256, 255.0f / 256));
    // The 16-bit builders leave an 8-bit table alone.
    ShadeTable_3D keep(0, MakePalette(grey));
    keep.BuildRamp(black, 0.0f, white, 0.0f, 16);
    EXPECT_EQ(keep.Entry(0, 128), 128);
}

// The directory and all but the first three letters of the base name are dropped, then s16 or s08
// is added according to the table type. The default table with the short name "ab.pal" gives only
// the extension.
TEST(ShadeTable_3D, MakeFileName)
{
    const std::vector<uint8_t> palette = fixturegen::RampPalette();
    std::string name;
    ShadeTable_3D(2, MakePalette(palette)).MakeFileName("c:\\gfx\\pal\\abcxyz.pal", name);
    EXPECT_EQ(name, "abcs16.pal");
    ShadeTable_3D(0, MakePalette(palette)).MakeFileName("abcxyz.pal", name);
    EXPECT_EQ(name, "abcs08.pal");
    ShadeTable_3D().MakeFileName("ab.pal", name);
    EXPECT_EQ(name, ".pal");
}

using ShadeTableRecord = RecordFixture;

TEST_F(ShadeTableRecord, S16RoundTrip)
{
    const std::vector<uint8_t> file =
        fixturegen::ShadeTableFile(512, 2, fixturegen::RampPalette(), fixturegen::LevelTexelTable16());
    ShadeTable_3D t;
    // The file is read and then written back, and the rewrite must match it byte for byte. Entries
    // read as (level << 8) | colour, and rows lie 512 bytes apart starting from LevelData.
    ASSERT_EQ(ReadBack(file, [&](File& f) { return t.TaggedRead(f); }), 1);
    EXPECT_TRUE(t.IsDrawable16());
    EXPECT_EQ(t.Entry(17, 0xAB), (17 << 8) | 0xAB);
    EXPECT_EQ(t.Row(31), t.LevelData() + 31 * 512);
    EXPECT_EQ(t.GetPalette()->Rgb()[3 * 5 + 1], 250);
    EXPECT_EQ(Written([&](File& f) { return t.TaggedWrite(f); }), file);

    // An .s08 with an odd step and capacity, and the empty table.
    std::vector<uint8_t> levels8(32 * 256);
    // Each level byte is i x 3 cut to 8 bits, so the rows differ from one another and from the
    // identity table.
    for (size_t i = 0; i < levels8.size(); ++i)
        levels8[i] = static_cast<uint8_t>(i * 3);
    const std::vector<uint8_t> s08 = fixturegen::ShadeTableFile(256, 0, fixturegen::RampPalette(), levels8, 7);
    ShadeTable_3D t8;
    ASSERT_EQ(ReadBack(s08, [&](File& f) { return t8.TaggedRead(f); }), 1);
    EXPECT_TRUE(t8.IsDrawable8());
    EXPECT_EQ(Written([&](File& f) { return t8.TaggedWrite(f); }), s08);
    ShadeTable_3D empty;
    const std::vector<uint8_t> none = Written([&](File& f) { return empty.TaggedWrite(f); });
    // An empty table writes row size 0, type 3, a zero palette and no levels, and that record
    // reads back successfully.
    EXPECT_EQ(none, fixturegen::ShadeTableFile(0, 3, std::vector<uint8_t>(768, 0), {}, 16, 0));
    ShadeTable_3D back;
    EXPECT_EQ(ReadBack(none, [&](File& f) { return back.TaggedRead(f); }), 1);
}

TEST_F(ShadeTableRecord, MalformedTablesAreRefused)
{
    const std::vector<uint8_t> rgb = fixturegen::RampPalette();
    const std::vector<uint8_t> levels = fixturegen::LevelTexelTable16();
    const std::vector<uint8_t> good = fixturegen::ShadeTableFile(512, 2, rgb, levels);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The row size must agree with the type (256 for type 0, 512 for type 2), the level block may
    // be neither shorter nor longer than the rows require, and a cut anywhere in the palette or
    // the levels is refused.
    const Case cases[] = {
        {"16-bit type with 8-bit rows", fixturegen::ShadeTableFile(256, 2, rgb, levels)},
        {"8-bit type with 16-bit rows", fixturegen::ShadeTableFile(512, 0, rgb, levels)},
        {"row size beyond the type", fixturegen::ShadeTableFile(4096, 1, rgb, levels)},
        {"unknown type", fixturegen::ShadeTableFile(512, 7, rgb, levels)},
        {"short level block", fixturegen::ShadeTableFile(512, 2, rgb, std::vector<uint8_t>(levels.begin(), levels.end() - 2))},
        {"long level block", fixturegen::ShadeTableFile(256, 0, rgb, levels)},
        {"truncated levels", std::vector<uint8_t>(good.begin(), good.end() - 100)},
        {"truncated palette", std::vector<uint8_t>(good.begin(), good.begin() + 300)},
        {"capacity not the size raised to the step", fixturegen::ShadeTableFile(512, 2, rgb, levels, 16, 100)},
    };
    // Each case starts from a drawable 8-bit table. A refused read must return 0 and leave the
    // table at type 0 and still drawable, so a failed read keeps what the table held before.
    for (const Case& c : cases) {
        ShadeTable_3D t(0, MakePalette(rgb));
        EXPECT_EQ(ReadBack(c.bytes, [&](File& f) { return t.TaggedRead(f); }), 0) << c.what;
        EXPECT_EQ(t.TableType(), 0) << c.what;
        EXPECT_TRUE(t.IsDrawable8()) << c.what;
    }
}
