// The blend table of half-width films and the halving of pictures through
// it: tables built from hand-worked palettes, the halving formula on a
// picture whose table entries name their own pair, a one-colour picture,
// and the enlarging the other way.
#include "desktop/film/BlendTable.h"
#include "desktop/film/HalveCanvas.h"

#include "display/vesa/RowConverters.h"
#include "tests/desktop/film/FilmTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace filmtest;
using Bytes = std::vector<std::uint8_t>;

class BlendTableTest : public FilmTest {};

TEST_F(BlendTableTest, BuildsTheNearestUsableMixSymmetrically)
{
    // 0 black, 1 near-white, 2 and 3 greys as far from the mean of 0 and 1
    // (126) as each other, 4 a copy of 2, the rest red.
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, 252, 0, 0);
    palette.SetColour(0, 0, 0, 0);
    palette.SetColour(1, 252, 252, 252);
    palette.SetColour(2, 128, 128, 128);
    palette.SetColour(3, 124, 124, 124);
    palette.SetColour(4, 128, 128, 128);
    BlendTable table(palette);
    EXPECT_EQ(table.At(0, 1), 2); // the lower of two equally near
    EXPECT_EQ(table.At(1, 0), 2);
    EXPECT_EQ(table.At(0, 0), 0);
    EXPECT_EQ(table.At(3, 3), 3);
    EXPECT_EQ(table.At(4, 4), 2); // the lowest entry of that colour
    EXPECT_EQ(table.At(200, 200), 5);
    // (126, 0, 0) lies 126 from black and from red: the lower index wins.
    EXPECT_EQ(table.At(0, 200), 0);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(table.At(i, j), table.At(j, i)) << i << ", " << j;
    palette.SetUsable(2, 0);
    palette.SetUsable(4, 0);
    table.Build(palette);
    EXPECT_EQ(table.At(0, 1), 3);
    EXPECT_EQ(table.At(2, 2), 3);
}

TEST_F(BlendTableTest, RecordIsTheBytesAlone)
{
    BlendTable table;
    for (std::uint32_t i = 0; i < BlendTable::Size; ++i)
        table.Data()[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    ASSERT_EQ(table.Save("table.bin"), 1);
    const Bytes file = testsupport::ScratchDirectory::ReadBytes("table.bin");
    EXPECT_EQ(file, Bytes(table.Data(), table.Data() + BlendTable::Size));
    BlendTable back;
    ASSERT_EQ(back.Load("table.bin"), 1);
    EXPECT_EQ(Bytes(back.Data(), back.Data() + BlendTable::Size), file);
    const auto clone = table.Clone();
    EXPECT_EQ(Bytes(clone->Data(), clone->Data() + BlendTable::Size), file);
}

// The table entry (a, b) is 16 a + b, so each halved pixel names the pair it
// came from. Even rows pair (0, 1), (2, 1), (4, 3); odd rows (1, 0), (3, 2),
// (5, 4); the last, odd, source row is left out.
TEST_F(BlendTableTest, HalvesByThePairsOfEachRow)
{
    BlendTable table;
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
            table.Data()[a * 256 + b] = static_cast<std::uint8_t>(16 * a + b);
    Picture source(fixturegen::Picture8{6, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2}});
    Picture target(3, 3, 0xEE);
    HalveCanvas(&source.GetCanvas(), &target.GetCanvas(), &table).Run();
    EXPECT_EQ(target.Pixels(), (Bytes{0x12, 0x32, 0x54, 0x87, 0xA9, 0xCB, 0xEE, 0xEE, 0xEE}));
}

TEST_F(BlendTableTest, HalvingOneColourKeepsIt)
{
    const std::vector<std::uint8_t> rgb = fixturegen::FilmPalette(0);
    const auto palette = MakePalette(rgb);
    BlendTable table(*palette);
    for (std::uint8_t colour : {0, 77, 255}) {
        Picture source(64, 10, colour);
        Picture target(32, 10, 1);
        HalveCanvas(&source.GetCanvas(), &target.GetCanvas(), &table).Run();
        EXPECT_EQ(target.Pixels(), Bytes(320, colour));
    }
}

TEST_F(BlendTableTest, ANarrowerSourceIsEnlarged)
{
    BlendTable table(*MakePalette(fixturegen::FilmPalette(1)));
    Picture source(fixturegen::MakePicture8(16, 5, 9, false));
    Picture target(32, 10, 0), reference(32, 10, 0);
    HalveCanvas(&source.GetCanvas(), &target.GetCanvas(), &table).Run();
    ScaleCanvas2x(source.GetCanvas(), reference.GetCanvas(), table.Data());
    EXPECT_EQ(target.Pixels(), reference.Pixels());
    EXPECT_NE(target.Pixels(), Bytes(320, 0));
}

} // namespace
