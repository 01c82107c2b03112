// CoverSpan against a plain model of the coverage line (one flag per pixel):
// the span list, the row's runs after the call and the merging of runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/canvas/SpanMask.h"
#include "engine3d/math/Random.h"
#include "engine3d/raster/CoverSpan.h"

namespace {

// The runs of a row as (covered, pixels), sentinel included.
std::vector<std::pair<bool, int32_t>> Runs(const int32_t* row)
{
    std::vector<std::pair<bool, int32_t>> runs;
    for (int32_t c = 0; row[c] != 0;) {
        const int32_t n = (row[c] < 0 ? -row[c] : row[c]) >> 2;
        runs.push_back({row[c] > 0, n});
        c += n;
    }
    return runs;
}

std::vector<int32_t> List(const int32_t* list)
{
    std::vector<int32_t> out;
    for (; *list != 0; ++list)
        out.push_back(*list);
    return out;
}

// Model: runs from flags (the sentinel pixel open), and the span list.
std::vector<std::pair<bool, int32_t>> ModelRuns(const std::vector<bool>& covered)
{
    std::vector<std::pair<bool, int32_t>> runs;
    for (size_t x = 0; x <= covered.size(); ++x) {
        const bool c = x < covered.size() && covered[x];
        if (!runs.empty() && runs.back().first == c)
            ++runs.back().second;
        else
            runs.push_back({c, 1});
    }
    return runs;
}

} // namespace

TEST(CoverSpan, CasesOnARowOfTen)
{
    SpanMask mask(10, 1);
    int32_t* row = mask.Row(0);
    int32_t list[16];
    ASSERT_EQ(CoverSpan(list, row, 2, 3), 1);
    EXPECT_EQ(List(list), std::vector<int32_t>{12});
    EXPECT_EQ(Runs(row), (std::vector<std::pair<bool, int32_t>>{{false, 2}, {true, 3}, {false, 6}}));
    EXPECT_EQ(CoverSpan(list, row, 2, 3), 0);
    EXPECT_EQ(list[0], 0);

    // A span ending where an open run ends and a covered run follows.
    SpanMask other(10, 1);
    CoverSpan(list, other.Row(0), 2, 3);
    ASSERT_EQ(CoverSpan(list, other.Row(0), 0, 2), 1);
    EXPECT_EQ(List(list), std::vector<int32_t>{8});
    EXPECT_EQ(Runs(other.Row(0)), (std::vector<std::pair<bool, int32_t>>{{true, 5}, {false, 6}}));

    ASSERT_EQ(CoverSpan(list, row, 1, 6), 1);
    EXPECT_EQ(List(list), (std::vector<int32_t>{4, -12, 8}));
    EXPECT_EQ(Runs(row), (std::vector<std::pair<bool, int32_t>>{{false, 1}, {true, 6}, {false, 4}}));

    // QuerySpan lists without covering.
    ASSERT_EQ(QuerySpan(list, row, 0, 10), 1);
    EXPECT_EQ(List(list), (std::vector<int32_t>{4, -24, 12}));
    EXPECT_EQ(Runs(row), (std::vector<std::pair<bool, int32_t>>{{false, 1}, {true, 6}, {false, 4}}));
}

// Rows of 1, 16 and 64 runs: random spans open and close runs anywhere; the
// list and the row must match the model, and covered runs must stay merged.
TEST(CoverSpan, RandomSpansOnRowsOfManyRuns)
{
    SeedRand(1234);
    for (int runs : {1, 16, 64}) {
        const int32_t width = 256;
        for (int trial = 0; trial < 40; ++trial) {
            SpanMask mask(width, 1);
            int32_t* row = mask.Row(0);
            std::vector<bool> covered(width, false);
            // Build a row of `runs` runs by covering every second stretch.
            const int32_t stretch = width / runs;
            int32_t list[width + 2];
            for (int32_t x = stretch; runs > 1 && x + stretch <= width; x += 2 * stretch) {
                CoverSpan(list, row, x, stretch);
                for (int32_t i = x; i < x + stretch; ++i)
                    covered[i] = true;
            }
            ASSERT_EQ(Runs(row), ModelRuns(covered));
            for (int step = 0; step < 30; ++step) {
                const int32_t x = Rand() % width;
                const int32_t w = 1 + Rand() % (width - x);
                std::vector<int32_t> expected;
                bool any = false;
                for (int32_t i = x; i < x + w; ++i) {
                    const int32_t v = covered[i] ? -4 : 4;
                    any |= !covered[i];
                    if (!expected.empty() && (expected.back() < 0) == (v < 0))
                        expected.back() += v;
                    else
                        expected.push_back(v);
                }
                const int result = CoverSpan(list, row, x, w);
                ASSERT_EQ(result, any ? 1 : 0);
                if (any) {
                    ASSERT_EQ(List(list), expected) << runs << " runs, span " << x << "+" << w;
                }
                for (int32_t i = x; i < x + w; ++i)
                    covered[i] = true;
                ASSERT_EQ(Runs(row), ModelRuns(covered)) << runs << " runs, span " << x << "+" << w;
            }
        }
    }
}

// A row that belongs to no mask is walked from column 0; the result is the
// same as on a mask's row with its run index, also after the mask's chain
// was restored by its compiled routine.
TEST(CoverSpan, RawRowsAndRestoredRowsAgree)
{
    std::vector<uint8_t> picture(100 * 2, 0);
    for (int x = 0; x < 100; ++x)
        picture[x] = (x / 7) % 3 == 0 ? 1 : 0;
    SpanMask mask(100, 2);
    const MaskSpanCode code = mask.Compile(picture.data(), 100);
    ASSERT_EQ(MaskSpanCode::Run(code, mask), 1);
    std::vector<int32_t> raw(mask.Row(0), mask.Row(0) + mask.RowCells());
    SeedRand(99);
    int32_t a[104], b[104];
    for (int i = 0; i < 60; ++i) {
        const int32_t x = Rand() % 100;
        const int32_t w = 1 + Rand() % (100 - x);
        const bool cover = Rand() % 4 != 0;
        const int ra = cover ? CoverSpan(a, mask.Row(0), x, w) : QuerySpan(a, mask.Row(0), x, w);
        const int rb = cover ? CoverSpan(b, raw.data(), x, w) : QuerySpan(b, raw.data(), x, w);
        ASSERT_EQ(ra, rb);
        ASSERT_EQ(List(a), List(b));
        ASSERT_EQ(Runs(mask.Row(0)), Runs(raw.data()));
    }
}
