// Textures: wrapping copies, rolls and flips, the bitmap import, and the
// record against texture blocks built by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/persistence/ClassFactory.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/engine3d/support/RecordFixture.h"
#include "tools/fixturegen/TextureFixtures.h"

using fixturegen::LeWriter;

namespace {

// A 4 x 4 texture whose texel (x, y) is 10 y + x.
void FillGrid(Texture_3D& t)
{
    for (uint32_t y = 0; y < t.Side(); ++y)
        for (uint32_t x = 0; x < t.Side(); ++x)
            t.Texels()[y * t.Side() + x] = static_cast<uint8_t>(10 * y + x);
}

uint8_t Column(uint32_t x, uint32_t) { return static_cast<uint8_t>(x); }
uint8_t Mixed(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 7 + y * 13); }

} // namespace

TEST(Texture_3D, SizesAndWrapping)
{
    Texture_3D one(0);
    EXPECT_EQ(one.Side(), 1u);
    EXPECT_EQ(one.SideMask(), 0u);
    EXPECT_EQ(one.TexelArray()->Size(), 1u);

    Texture_3D t(2);
    FillGrid(t);
    EXPECT_EQ(t.Texel(5, -1), 31);  // (1, 3)
    uint8_t out[8] = {};
    // From x = side - 2, four texels: the row's last two, then its first two.
    EXPECT_EQ(t.CopyRowSpan(out, 2, 1, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{12, 13, 10, 11}));
    // A count of 0 copies nothing (the wrap rule alone would copy a whole row).
    out[0] = 99;
    EXPECT_EQ(t.CopyRowSpan(out, 1, 0, 0), 0);
    EXPECT_EQ(out[0], 99);
    // Longer than the side: the row repeats.
    EXPECT_EQ(t.CopyRowSpan(out, 3, 0, 6), 6);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{3, 0, 1, 2, 3, 0}));

    // A block exactly side wide from x0 = 3, rows 3 and 4 (wrapping to 0).
    uint8_t block[8];
    t.CopyBlock(block, 3, 3, 6, 4);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 8), (std::vector<uint8_t>{33, 30, 31, 32, 3, 0, 1, 2}));
}

TEST(Texture_3D, FlipAndRoll)
{
    Texture_3D t(2);
    FillGrid(t);
    t.RollColumns(1);
    EXPECT_EQ(std::vector<uint8_t>(t.Texels(), t.Texels() + 4), (std::vector<uint8_t>{3, 0, 1, 2}));
    t.RollColumns(-2);
    EXPECT_EQ(std::vector<uint8_t>(t.Texels(), t.Texels() + 4), (std::vector<uint8_t>{1, 2, 3, 0}));

    Texture_3D r(2);
    FillGrid(r);
    r.RollRows(1);  // row y becomes row y + 1, the last row comes round to the top
    EXPECT_EQ(r.Texel(0, 0), 30);
    EXPECT_EQ(r.Texel(0, 1), 0);
    r.RollRows(-1);
    EXPECT_EQ(r.Texel(0, 0), 0);

    Texture_3D two(1);
    two.Texels()[0] = 1;
    two.Texels()[2] = 2;
    two.FlipRows();
    EXPECT_EQ(two.Texels()[0], 2);
    EXPECT_EQ(two.Texels()[2], 1);
    Texture_3D single(0);
    single.Texels()[0] = 7;
    single.FlipRows();
    EXPECT_EQ(single.Texels()[0], 7);

    auto copy = r.Clone();
    EXPECT_EQ(copy->Side(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(copy->Texels(), copy->Texels() + 16),
              std::vector<uint8_t>(r.Texels(), r.Texels() + 16));
}

TEST(Texture_3D, BitmapRowsFollowThePitch)
{
    // A bitmap 6 wide, 5 lines, pitch 8: byte (x, y) = 16 y + x.
    std::vector<uint8_t> bitmap(8 * 5, 0xEE);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            bitmap[y * 8 + x] = static_cast<uint8_t>(16 * y + x);
    Texture_3D t;
    EXPECT_EQ(t.CreateFromPixels(bitmap.data(), 8, 6, 5, 1, 2, 1), 1);
    // Rows one pitch apart, starting at x + y * pitch (not y * side).
    EXPECT_EQ(std::vector<uint8_t>(t.Texels(), t.Texels() + 4), (std::vector<uint8_t>{33, 34, 49, 50}));

    // A square reaching past the bitmap copies what lies inside; the rest is 0.
    Texture_3D edge;
    EXPECT_EQ(edge.CreateFromPixels(bitmap.data(), 8, 6, 5, 4, 3, 2), 0);
    EXPECT_EQ(edge.Side(), 4u);
    EXPECT_EQ(edge.Texel(0, 0), 52);
    EXPECT_EQ(edge.Texel(1, 1), 69);
    EXPECT_EQ(edge.Texel(2, 0), 0);
    EXPECT_EQ(edge.Texel(0, 2), 0);
    Texture_3D outside;
    EXPECT_EQ(outside.CreateFromPixels(bitmap.data(), 8, 6, 5, -9, 0, 1), 0);
    EXPECT_EQ(outside.Texel(0, 0), 0);
}

using TextureRecordTest = RecordFixture;

TEST_F(TextureRecordTest, BlockFileRoundTrip)
{
    const std::vector<uint8_t> texels = fixturegen::TexelPattern(256, Mixed);
    const std::vector<uint8_t> file = fixturegen::TextureBlockFile(8, texels);
    Texture_3D t;  // as the factory makes it: no texel array yet
    ASSERT_EQ(ReadBack(file, [&](File& f) { return t.TaggedRead(f); }), 1);
    EXPECT_TRUE(t.IsDrawable());
    EXPECT_EQ(t.Texel(3, 200), Mixed(3, 200));
    EXPECT_EQ(Written([&](File& f) { return t.TaggedWrite(f); }), file);

    // Step and capacity come back as they were read.
    const std::vector<uint8_t> odd = fixturegen::TextureRecord(2, 3, 4, fixturegen::TexelPattern(4, Column), 5);
    Texture_3D small;
    ASSERT_EQ(ReadBack(odd, [&](File& f) { return small.Read(f); }), 1);
    EXPECT_FALSE(small.IsDrawable());
    EXPECT_EQ(Written([&](File& f) { return small.Write(f); }), odd);

    // A default texture writes an empty record that reads back.
    Texture_3D empty;
    const std::vector<uint8_t> none = Written([&](File& f) { return empty.Write(f); });
    EXPECT_EQ(none, LeWriter().U32(16).U32(0).U32(0).U32(0).U32(0).U32(0).Data());
    Texture_3D back;
    EXPECT_EQ(ReadBack(none, [&](File& f) { return back.Read(f); }), 1);
}

TEST_F(TextureRecordTest, MalformedRecordsAreRefused)
{
    const std::vector<uint8_t> sixteen = fixturegen::TexelPattern(4, Column);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> good = fixturegen::TextureRecord(2, 3, 4, sixteen);
    const Case cases[] = {
        {"side not 1 << n", fixturegen::TextureRecord(2, 3, 8, sixteen)},
        {"mask not side - 1", fixturegen::TextureRecord(2, 7, 4, sixteen)},
        {"texels fewer than side squared", fixturegen::TextureRecord(3, 7, 8, sixteen)},
        {"texels more than side squared", fixturegen::TextureRecord(1, 1, 2, sixteen)},
        {"exponent too large", fixturegen::TextureRecord(40, 0xFFFFFFFF, 0, sixteen)},
        {"size beyond the data", LeWriter().U32(16).U32(16).U32(0x7FFFFFF0).Bytes(sixteen).Data()},
        {"truncated fields", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"truncated texels", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"capacity not the size raised to the step", fixturegen::TextureRecord(2, 3, 4, sixteen, 16, 8)},
    };
    for (const Case& c : cases) {
        Texture_3D t(1);
        t.Texels()[0] = 42;
        EXPECT_EQ(ReadBack(c.bytes, [&](File& f) { return t.Read(f); }), 0) << c.what;
        // The texture keeps what it had.
        EXPECT_EQ(t.Side(), 2u) << c.what;
        EXPECT_EQ(t.Texels()[0], 42) << c.what;
    }
}

TEST_F(TextureRecordTest, TheFactoryMakesTexturesAndShadingTables)
{
    ClearClassRegistry();
    const std::vector<uint8_t> imb = fixturegen::TextureBlockFile(8, fixturegen::TexelPattern(256, Mixed));
    const std::vector<uint8_t> s16 =
        fixturegen::ShadeTableFile(512, 2, fixturegen::RampPalette(), fixturegen::LevelTexelTable16());
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "WALL.IMB", imb);
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "fog.s16", s16);
    EXPECT_EQ(CreateObjectFromFile("wall.imb"), nullptr) << "not registered yet";

    RegisterEngine3dClasses();
    std::unique_ptr<TaggedObject> texture = CreateObjectFromFile("wall.imb");
    ASSERT_NE(dynamic_cast<Texture_3D*>(texture.get()), nullptr);
    EXPECT_TRUE(static_cast<Texture_3D*>(texture.get())->IsDrawable());
    EXPECT_EQ(static_cast<Texture_3D*>(texture.get())->Texel(9, 4), Mixed(9, 4));
    std::unique_ptr<TaggedObject> table = CreateObjectFromFile("FOG.S16");
    ASSERT_NE(dynamic_cast<ShadeTable_3D*>(table.get()), nullptr);
    EXPECT_EQ(static_cast<ShadeTable_3D*>(table.get())->Entry(3, 4), (3 << 8) | 4);

    // A broken record gives no half-read object.
    std::vector<uint8_t> broken = imb;
    broken[broken.size() - 1] = 1;  // side 256 + 2^24
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "bad.imb", broken);
    EXPECT_EQ(CreateObjectFromFile("bad.imb"), nullptr);
    ClearClassRegistry();
}
