// The byte maps of the sea floor: wrapped addressing, the fold flag of a
// cell, and the maps built from a height picture.
#include "terrain/surface/SurfaceMaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/SurfaceFixtures.h"

using namespace terraintest;
using testsupport::ScratchDirectory;

namespace {

// With exponent 8 the side is 256, and At reduces both coordinates modulo 256, negative ones
// included. So -1 becomes 255, and both 256 and -256 become 0.
TEST(SurfaceMapsAddressing, WrapsEveryCoordinate)
{
    SurfaceMaps maps;
    maps.Allocate(8);
    Texture_3D& h = maps.Height();
    SurfaceMaps::At(h, -1, -1) = 77;
    EXPECT_EQ(SurfaceMaps::At(h, 255, 255), 77);
    // The addresses are equal, so wrapped coordinates alias the same byte rather than a copy of
    // it.
    EXPECT_EQ(&SurfaceMaps::At(h, -1, -1), &SurfaceMaps::At(h, 255, 255));
    EXPECT_EQ(&SurfaceMaps::At(h, 256, 3), &SurfaceMaps::At(h, 0, 3));
    EXPECT_EQ(&SurfaceMaps::At(h, 3, -256), &SurfaceMaps::At(h, 3, 0));
    // Row y, column x: element y * 256 + x.
    EXPECT_EQ(&SurfaceMaps::At(h, 5, 2), h.Texels() + 2 * 256 + 5);
}

// The heights of cell (10, 20)'s corners, named by x offset then y offset, and the flag the cell
// should get.
struct FoldCase {
    const char* name;
    int h00, h10, h01, h11;
    int fold;
};

// Makes gtest print a case by its name alone.
void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class SurfaceMapsFold : public ::testing::TestWithParam<FoldCase> {};

// The kink is h00 + h11 - h10 - h01. It is 0 for both tilted planes (10 + 20 = 13 + 17 and 200 +
// 130 = 180 + 150) and 1 for both kink cases (0 + 11 vs 5 + 5, 0 + 13 vs 6 + 6). So between those
// two cases only the slope decides the flag. The saddle's kink is -510.
TEST_P(SurfaceMapsFold, FlagsCellsThatAreNotOnePlane)
{
    const FoldCase c = GetParam();
    SurfaceMaps maps;
    maps.Allocate(8);
    // Cell (10, 20) between the vertices (10, 20) .. (11, 21); the rest flat.
    auto& h = maps.Height();
    SurfaceMaps::At(h, 10, 20) = static_cast<uint8_t>(c.h00);
    SurfaceMaps::At(h, 11, 20) = static_cast<uint8_t>(c.h10);
    SurfaceMaps::At(h, 10, 21) = static_cast<uint8_t>(c.h01);
    SurfaceMaps::At(h, 11, 21) = static_cast<uint8_t>(c.h11);
    // Only cell (10, 20) is recomputed, from its four corner heights.
    maps.UpdateFoldFlag(10, 20, SurfaceMaps::kFoldThreshold);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 10, 20), c.fold);
}

// The flags worked out by hand from the two triangle normals: a cell is
// planar when N1 . N2 >= 1 - 0.00015, so a steep cell with a kink of one
// step passes as planar once its slope is 6 steps a cell.
INSTANTIATE_TEST_SUITE_P(Cells, SurfaceMapsFold,
                         ::testing::Values(FoldCase{"Flat", 50, 50, 50, 50, 0},
                                           FoldCase{"TiltedPlane", 10, 13, 17, 20, 0},
                                           FoldCase{"TiltedPlaneSouth", 200, 180, 150, 130, 0},
                                           FoldCase{"OneRaisedCorner", 10, 10, 10, 11, 1},
                                           FoldCase{"RaisedFirstCorner", 11, 10, 10, 10, 1},
                                           FoldCase{"KinkAtSlopeFive", 0, 5, 5, 11, 1},
                                           FoldCase{"KinkAtSlopeSix", 0, 6, 6, 13, 0},
                                           FoldCase{"Saddle", 0, 255, 255, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Raising vertex (0, 0) alone flags the four cells that share it, three of them through the wrap.
// Cells away from it stay unflagged.
TEST(SurfaceMapsFold, EdgeCellReadsTheWrappedCorners)
{
    SurfaceMaps maps;
    maps.Allocate(8);
    // Cell (255, 255) has the corners (255, 255), (0, 255), (255, 0), (0, 0).
    SurfaceMaps::At(maps.Height(), 0, 0) = 9;
    maps.UpdateAllFoldFlags(SurfaceMaps::kFoldThreshold);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 255, 255), 1);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 0, 0), 1);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 255, 0), 1);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 0, 255), 1);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 1, 1), 0);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 254, 254), 0);
}

// The pass over the whole map flags every cell as the cell's own update
// does, the edges' wrapped corners included, on a rough floor.
TEST(SurfaceMapsFold, TheWholeMapPassIsEveryCellUpdatedAlone)
{
    // The heights come from a fixed seed, so every run sees the same floor.
    std::vector<uint8_t> heights(256 * 256);
    uint32_t seed = 777;
    for (uint8_t& h : heights) {
        // Three of the sixteen top-nibble values take a random byte and the rest take 40 or 41.
        // Roughly one vertex in five therefore breaks the gentle pattern.
        seed = seed * 1103515245u + 12345u;
        // Mostly gentle slopes with now and then a step, so that both
        // answers occur often.
        h = static_cast<uint8_t>((seed >> 28) < 3 ? seed >> 24 : 40 + ((seed >> 24) & 1));
    }
    SurfaceMaps maps;
    maps.Allocate(8);
    // SetHeights leaves the fold flags already filled in, so the copy taken next is the whole-map
    // answer.
    maps.SetHeights(heights.data());
    const std::vector<uint8_t> whole(maps.Fold().Texels(), maps.Fold().Texels() + 256 * 256);
    int folded = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // 2 is neither flag value, so the check cannot pass because of a stale flag left in
            // place.
            SurfaceMaps::At(maps.Fold(), x, y) = 2;
            maps.UpdateFoldFlag(x, y, SurfaceMaps::kFoldThreshold);
            ASSERT_EQ(SurfaceMaps::At(maps.Fold(), x, y), whole[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)])
                << x << ", " << y;
            folded += whole[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)];
        }
    // Both answers must occur over a thousand times; otherwise the comparison would prove little
    // about one of them.
    EXPECT_GT(folded, 1000);
    EXPECT_LT(folded, 256 * 256 - 1000);
}

class SurfaceMapsPicture : public SurfaceTest {};

TEST_F(SurfaceMapsPicture, TakesTheTopLeftSquareOfALargerPicture)
{
    // 300 x 260 pixels: value (x + 2y) mod 256, so every row and column of
    // the square differs.
    std::vector<uint8_t> pixels(300 * 260);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x)
            pixels[static_cast<size_t>(y) * 300 + static_cast<size_t>(x)] = static_cast<uint8_t>(x + 2 * y);
    ScratchDirectory::WriteBytes("big.pcx", fixturegen::HeightPicture(pixels, 300, 260));
    SurfaceMaps maps;
    // Exponent 8 asks for 256 by 256 maps, so only the top-left 256 by 256 pixels of the 300 by
    // 260 picture are used.
    maps.BuildFromHeightPicture("big.pcx", 8);
    ASSERT_EQ(maps.Height().Side(), 256u);
    ASSERT_EQ(maps.Shade().Side(), 256u);
    ASSERT_EQ(maps.Fold().Side(), 256u);
    for (int y : {0, 1, 100, 255}) {
        for (int x : {0, 7, 200, 255}) {
            // Each byte wraps. At (255, 255) the height is 765 mod 256 = 253, and the shade is 253
            // >> 2 = 63.
            const uint8_t h = static_cast<uint8_t>(x + 2 * y);
            EXPECT_EQ(SurfaceMaps::At(maps.Height(), x, y), h) << x << "," << y;
            EXPECT_EQ(SurfaceMaps::At(maps.Shade(), x, y), h >> 2) << x << "," << y;
        }
    }
    // A plane everywhere except where x + 2y wraps from 255 to 0.
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 10, 10), 0);
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 253, 0), 1);
}

TEST_F(SurfaceMapsPicture, DemoHeightsGiveTheDemoMaps)
{
    ScratchDirectory::WriteBytes("demo.pcx",
                                 fixturegen::HeightPicture(fixturegen::DemoSurfaceHeights(), 256, 256));
    SurfaceMaps maps;
    maps.BuildFromHeightPicture("demo.pcx", 8);
    namespace d = fixturegen::demosurface;
    // Here too the shade is the height shifted right by two.
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), d::HillX, d::HillY), d::HillPeak);
    EXPECT_EQ(SurfaceMaps::At(maps.Shade(), d::HillX, d::HillY), d::HillPeak >> 2);
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), d::RidgeX, 100), d::RidgePeak);
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), 10, 200), d::Plain);
    // A flat plain cell carries no fold flag.
    EXPECT_EQ(SurfaceMaps::At(maps.Fold(), 10, 200), 0);
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), d::CliffX - 1, 50), d::Plain);
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), d::CliffX, 50), d::CliffTop);
}

TEST_F(SurfaceMapsPicture, PictureSmallerThanTheMapIsTheSizeError)
{
    // The picture is one row short, one column short, or far too small. Each ends the program with
    // exit code 0 and errno 22 in the message.
    for (auto [w, h] : {std::pair{256, 255}, std::pair{255, 256}, std::pair{16, 16}}) {
        ScratchDirectory::WriteBytes("small.pcx", fixturegen::HeightPicture(std::vector<uint8_t>(w * h, 5), w, h));
        // RunCapturingExit runs the lambda and reports whether it exited, with which code, and
        // what it printed.
        const auto outcome = testsupport::RunCapturingExit([] {
            SurfaceMaps maps;
            maps.BuildFromHeightPicture("small.pcx", 8);
        });
        EXPECT_TRUE(outcome.exited) << w << "x" << h;
        EXPECT_EQ(outcome.code, 0);
        EXPECT_NE(outcome.console.find("FILE SIZE ERROR: small.pcx ERRNO: 22"), std::string::npos) << outcome.console;
    }
}

TEST_F(SurfaceMapsPicture, UnreadablePictureIsTheSizeErrorAndAMissingOneToo)
{
    ScratchDirectory::WriteBytes("broken.pcx", std::vector<uint8_t>(50, 1));
    auto outcome = testsupport::RunCapturingExit([] {
        SurfaceMaps maps;
        maps.BuildFromHeightPicture("broken.pcx", 8);
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(outcome.console.find("FILE SIZE ERROR: broken.pcx"), std::string::npos) << outcome.console;
    // A file that does not exist gives the same size error, not an open error.
    outcome = testsupport::RunCapturingExit([] {
        SurfaceMaps maps;
        maps.BuildFromHeightPicture("nothere.pcx", 8);
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.console.find("FILE SIZE ERROR: nothere.pcx"), std::string::npos) << outcome.console;
}

} // namespace
