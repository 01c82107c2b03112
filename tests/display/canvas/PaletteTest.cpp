/*
 * Checks Palette against fixture files in a scratch directory and in memory: loading and saving
 * the 772-byte palette file, the 15- and 16-bit colour tables built by ConvertTo, nearest-colour
 * searches that honour the usable flags, Reduce and SortByNearestChain, and Apply sent through a
 * settable writer.
 */
#include "display/canvas/Palette.h"

#include "base/files/File.h"
#include "tests/display/DisplayTest.h"

#include <memory>

namespace {

using displaytest::DisplayTest;
using testsupport::ScratchDirectory;

class PaletteTest : public DisplayTest {};

TEST_F(PaletteTest, FileRoundTripIs772BytesByteForByte)
{
    const std::vector<std::uint8_t> rgb = fixturegen::MakeRgb(4);
    WriteFixture("in.pal", fixturegen::PaletteFile(rgb));
    Palette palette;
    palette.ConvertTo(16);
    // The fixture was written as in.pal, and loading it under the upper-case name is expected to
    // succeed; a successful load also drops the 16-bit format set just before.
    ASSERT_EQ(palette.Load("IN.PAL"), 1);
    EXPECT_EQ(palette.Colour16Format(), 0);
    std::uint8_t c[3];
    palette.GetColour(255, c);
    // Colour 255 reads back as the last three fixture bytes, so colour i sits at rgb[3i].
    EXPECT_EQ(c[0], rgb[765]);
    EXPECT_EQ(c[2], rgb[767]);
    ASSERT_EQ(palette.Save("out.pal"), 1);
    const auto bytes = ScratchDirectory::ReadBytes("out.pal");
    // 772 bytes are a 4-byte header (0, 0, 0, 1, as compared below) plus 256 × 3 colour bytes.
    EXPECT_EQ(bytes.size(), 772u);
    EXPECT_EQ(bytes, ScratchDirectory::ReadBytes("in.pal"));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<std::uint8_t>{0, 0, 0, 1}));
}

TEST_F(PaletteTest, ShortFileChangesNothing)
{
    auto writer = fixturegen::PaletteFile(fixturegen::MakeRgb(1));
    // 500 bytes is short of the 772 a palette file needs, so Load returns 0 and keeps both colour
    // 0 and format 15.
    std::vector<std::uint8_t> shortBytes(writer.Data().begin(), writer.Data().begin() + 500);
    ScratchDirectory::WriteBytes("short.pal", shortBytes);
    Palette palette;
    palette.SetColour(0, 1, 2, 3);
    palette.ConvertTo(15);
    EXPECT_EQ(palette.Load("short.pal"), 0);
    std::uint8_t c[3];
    palette.GetColour(0, c);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(palette.Colour16Format(), 15);
}

TEST_F(PaletteTest, SixteenBitTables)
{
    Palette palette;
    palette.SetColour(1, 255, 0, 0);
    palette.SetColour(2, 255, 255, 255);
    palette.ConvertTo(15);
    // Full red is 0x7C00 in the 15-bit table (red from bit 10) and 0xF800 in the 16-bit table (red
    // from bit 11).
    EXPECT_EQ(palette.Colour16(1), 0x7C00);
    EXPECT_EQ(palette.Colour16(2), 0x7FFF);
    palette.ConvertTo(16);
    EXPECT_EQ(palette.Colour16(1), 0xF800);
    EXPECT_EQ(palette.Colour16(2), 0xFFFF);
    palette.ConvertTo(12); // no such format: nothing
    EXPECT_EQ(palette.Colour16Format(), 16);

    // CopyRange leaves the table's format: the same format keeps the old table.
    Palette other;
    palette.CopyRange(other, 0, 3, 0);
    // The format is still 16, so the table built before CopyRange stays and colour 1 keeps its
    // 0xF800.
    palette.ConvertTo(16);
    EXPECT_EQ(palette.Colour16(1), 0xF800);
    palette.SetColour(3, 0, 0, 0);
    // After SetColour, ConvertTo rebuilds the table, and colour 1 now shows the black copied in.
    palette.ConvertTo(16);
    EXPECT_EQ(palette.Colour16(1), 0);
}

TEST_F(PaletteTest, NearestColourSearch)
{
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, 200, 200, 200);
    palette.SetColour(3, 10, 20, 30);
    palette.SetColour(7, 10, 20, 30);
    const std::uint8_t target[3] = {10, 20, 30};
    // Indices 3 and 7 match exactly; the tie goes to the lower index.
    EXPECT_EQ(palette.FindNearest(target, 99), 3);
    palette.SetUsable(3, 0);
    EXPECT_EQ(palette.FindNearest(target), 7);
    palette.SetUsable(7, 2); // only 1 counts as usable
    // With both exact matches unusable, every other colour is the same grey, and the first, index
    // 0, wins.
    EXPECT_EQ(palette.FindNearest(target), 0);
    palette.ClearAllUsable();
    EXPECT_EQ(palette.FindNearest(target), 0);
    palette.SetAllUsable();
    palette.SetColour(9, 20, 40, 60);
    palette.SetColour(10, 15, 30, 45);
    // The midpoint of colours 3 and 9 is (15, 30, 45), exactly colour 10.
    EXPECT_EQ(palette.FindNearestMix(3, 9), 10);
    const std::uint8_t p[3] = {1, 2, 3}, q[3] = {4, 6, 3};
    // Squared distance with no root: 3² + 4² + 0² = 25.
    EXPECT_EQ(Palette::ColourDistance(p, q), 25.0f);
}

TEST_F(PaletteTest, NearestChainAndReduce)
{
    Palette palette;
    // Two clusters: dark greys at even indices, bright reds at odd ones.
    for (int i = 0; i < 256; ++i) {
        if (i % 2 == 0)
            palette.SetColour(i, 10 + i % 4, 10, 10);
        else
            palette.SetColour(i, 250, 10 + i % 3, 10);
    }
    std::unique_ptr<Palette> reduced(palette.Reduce(100.0f));
    int usable = 0;
    for (int i = 0; i < 256; ++i)
        usable += reduced->Usable(i) == 1 ? 1 : 0;
    // The first run (the dark colours) gets a representative; the chain ends
    // among the reds or white, whose open run gets none.
    EXPECT_GE(usable, 1);
    EXPECT_LT(usable, 256);
    std::uint8_t c[3];
    reduced->GetColour(5, c);
    EXPECT_EQ(c[0], 250); // the colours themselves are kept

    palette.SortByNearestChain();
    palette.GetColour(0, c);
    EXPECT_EQ(c[0], 10); // the chain starts at the colour nearest black
    EXPECT_EQ(palette.Colour16Format(), 0);
}

TEST_F(PaletteTest, ApplyGoesThroughTheInstalledWriter)
{
    // Static so the capture-less lambda can reach them.
    static int calls = 0;
    static int first = -1, count = -1;
    Palette::SetDacRangeWriter([](int f, int n, const std::uint8_t*) {
        ++calls;
        first = f;
        count = n;
    });
    Palette palette;
    palette.Apply();
    Palette::SetDacRangeWriter(nullptr);
    // With no writer installed this Apply reaches nothing, so calls stays at 1.
    palette.Apply();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 256);
}

} // namespace
