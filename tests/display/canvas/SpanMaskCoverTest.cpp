// The indexed coverage walk of SpanMask against the plain walk along the
// chain from column 0, kept here as the reference: on random masks and
// random sequences of spans both must answer the same, list the same pieces
// and leave every cell of the row the same (stale cells included), whatever
// mix of covering, querying, clipping, resets and restores came before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/canvas/SpanMask.h"

namespace {

// The system's generator, local to the test (the display suite has no 3D
// engine to take it from).
uint32_t g_seed = 1;
void SeedRand(uint32_t seed) { g_seed = seed; }
int32_t Rand()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return static_cast<int32_t>((g_seed >> 16) & 0x7FFF);
}

// The reference: the walk from column 0 to the run that holds x, then run
// by run to x + width, storing only where the chain changes.
struct RunAt {
    int32_t start, value, prevStart, prevValue;
};

RunAt FindRun(const int32_t* row, int32_t x0)
{
    RunAt r{0, row[0], -1, 0};
    for (;;) {
        if (r.value == 0)
            return r;
        const int32_t n = (r.value < 0 ? -r.value : r.value) >> 2;
        if (r.start + n > x0)
            return r;
        r.prevStart = r.start;
        r.prevValue = r.value;
        r.start += n;
        r.value = row[r.start];
    }
}

int ReferenceWalk(int32_t* list, int32_t* row, int32_t x, int32_t width, bool update)
{
    const int32_t x0 = x, x1 = x + width;
    list[0] = 0;
    if (width <= 0)
        return 0;
    const RunAt at = FindRun(row, x0);
    if (at.value == 0)
        return 0;
    int32_t start = at.start, value = at.value;
    int k = 0;
    int32_t coverStart;
    int32_t p;
    int32_t runStart = start;
    if (value > 0) {
        const int32_t end = start + (value >> 2);
        if (end >= x1)
            return 0;
        list[k++] = -(end - x0) * 4;
        coverStart = start;
        p = end;
        runStart = end;
        value = row[end];
    } else {
        if (start < x0) {
            coverStart = x0;
            if (update)
                row[start] = -(x0 - start) * 4;
        } else {
            coverStart = at.prevStart >= 0 && at.prevValue > 0 ? at.prevStart : x0;
        }
        p = x0;
    }
    for (;;) {
        const int32_t n = (value < 0 ? -value : value) >> 2;
        const int32_t end = runStart + n;
        if (value < 0) {
            if (end > x1) {
                list[k++] = (x1 - p) * 4;
                if (update) {
                    row[x1] = -(end - x1) * 4;
                    row[coverStart] = (x1 - coverStart) * 4;
                }
                break;
            }
            list[k++] = (end - p) * 4;
            if (end == x1) {
                const int32_t next = row[end];
                const int32_t coverEnd = next > 0 ? x1 + (next >> 2) : x1;
                if (update)
                    row[coverStart] = (coverEnd - coverStart) * 4;
                break;
            }
        } else {
            if (end >= x1) {
                list[k++] = -(x1 - p) * 4;
                if (update)
                    row[coverStart] = (end - coverStart) * 4;
                break;
            }
            list[k++] = -(end - p) * 4;
        }
        p = end;
        runStart = end;
        value = row[end];
        if (value == 0) {
            list[k] = 0;
            return 1;
        }
    }
    list[k] = 0;
    return 1;
}

std::vector<int32_t> ListOf(const int32_t* list)
{
    std::vector<int32_t> out;
    for (; *list != 0; ++list)
        out.push_back(*list);
    return out;
}

// A mask picture of runs of random lengths: short ones (a few pixels, as
// the 3D drawers leave them), long ones, or a mix.
std::vector<uint8_t> RandomPicture(int32_t width, int32_t height)
{
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height);
    const int32_t longest = Rand() % 3 == 0 ? 4 : (Rand() % 2 ? 40 : 300);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t value = Rand() % 2;
        for (int32_t x = 0; x < width;) {
            const int32_t n = 1 + Rand() % longest;
            for (int32_t i = 0; i < n && x < width; ++i, ++x)
                picture[static_cast<size_t>(y) * width + x] = value;
            value ^= 1;
        }
    }
    return picture;
}

} // namespace

TEST(SpanMaskCover, IndexedWalkMatchesTheWalkFromColumnZero)
{
    SeedRand(4711);
    const int32_t widths[] = {1, 2, 5, 63, 64, 65, 127, 128, 130, 200, 640, 1024, 4094, 4200};
    for (int32_t width : widths) {
        for (int trial = 0; trial < 9; ++trial) {
            const int32_t height = 3;
            SpanMask mask(width, height);
            // The reference keeps its own copy of the table.
            std::vector<int32_t> model(mask.Table(), mask.Table() + static_cast<size_t>(height) * mask.RowCells());
            auto modelRow = [&](int32_t y) { return model.data() + static_cast<size_t>(y) * mask.RowCells(); };
            const std::vector<uint8_t> picture = RandomPicture(width, height);
            const MaskSpanCode code = mask.Compile(picture.data(), width);
            std::vector<int32_t> got(width + 2), want(width + 2);
            const int32_t longest = trial % 3 == 0 ? 12 : (trial % 3 == 1 ? 100 : 400);

            for (int op = 0; op < 400; ++op) {
                const int32_t y = Rand() % height;
                const int kind = Rand() % 20;
                if (kind == 0) {
                    mask.ResetRows();
                    for (int32_t r = 0; r < height; ++r)
                        modelRow(r)[0] = -4 * (width + 1);
                } else if (kind == 1) {
                    ASSERT_EQ(MaskSpanCode::Run(code, mask), 1);
                    for (const MaskSpanCode::Store& s : code.Stores())
                        model[s.offset / 4] = s.value;
                } else {
                    // Short spans as the drawers make them, or longer ones
                    // that leave long covered runs (and words of the index
                    // without a run start).
                    const int32_t x = Rand() % width;
                    const int32_t room = width - x;
                    const int32_t w = 1 + (Rand() % 4 == 0 ? Rand() % room : Rand() % std::min(room, longest));
                    const bool update = Rand() % 5 != 0;
                    int result = 0;
                    if (kind == 2) {
                        // Through ClipRow (clamped range) and the row pointer.
                        const int32_t* list = mask.ClipRow(mask.Row(y), x, w);
                        result = list != nullptr ? 1 : 0;
                        got.assign(width + 2, 0);
                        if (list != nullptr)
                            std::copy(list, list + ListOf(list).size() + 1, got.begin());
                        ASSERT_EQ(ReferenceWalk(want.data(), modelRow(y), x, w, true), result);
                    } else {
                        result = mask.CoverLine(y, got.data(), x, w, update);
                        ASSERT_EQ(ReferenceWalk(want.data(), modelRow(y), x, w, update), result)
                            << "width " << width << " row " << y << " span " << x << "+" << w;
                    }
                    ASSERT_EQ(ListOf(got.data()), ListOf(want.data()))
                        << "width " << width << " row " << y << " span " << x << "+" << w;
                }
                ASSERT_EQ(std::vector<int32_t>(mask.Row(y), mask.Row(y) + mask.RowCells()),
                          std::vector<int32_t>(modelRow(y), modelRow(y) + mask.RowCells()))
                    << "width " << width << " row " << y << " op " << op;
            }
            // Every row, once more, at the end of the sequence.
            ASSERT_EQ(std::vector<int32_t>(mask.Table(), mask.Table() + model.size()), model);
        }
    }
}

// Rows stored by hand and then indexed again walk like the reference too,
// also rows whose runs the walk meets in long stretches of covered pixels.
TEST(SpanMaskCover, RebuiltIndexMatchesHandWrittenRows)
{
    SeedRand(77);
    const int32_t width = 300;
    SpanMask mask(width, 1);
    for (int trial = 0; trial < 50; ++trial) {
        const std::vector<uint8_t> picture = RandomPicture(width, 1);
        MaskSpanCode code = mask.Compile(picture.data(), width);
        int32_t* row = mask.Row(0);
        for (const MaskSpanCode::Store& s : code.Stores())
            row[s.offset / 4] = s.value;
        mask.RebuildIndex();
        std::vector<int32_t> model(row, row + mask.RowCells());
        std::vector<int32_t> got(width + 2), want(width + 2);
        for (int i = 0; i < 40; ++i) {
            const int32_t x = Rand() % width;
            const int32_t w = 1 + Rand() % (width - x);
            const bool update = Rand() % 3 != 0;
            ASSERT_EQ(mask.CoverLine(0, got.data(), x, w, update), ReferenceWalk(want.data(), model.data(), x, w, update));
            ASSERT_EQ(ListOf(got.data()), ListOf(want.data()));
            ASSERT_EQ(std::vector<int32_t>(row, row + mask.RowCells()), model);
        }
    }
}

// Spans that leave whole 64-column words of the index without a run start,
// the first of them right after a covered run that ends a word, and walks
// that must look past those words.
TEST(SpanMaskCover, WordsLeftWithoutARunStart)
{
    struct Span {
        int32_t x, width;
        bool update;
    };
    const Span spans[] = {
        {63, 1, true},    // covered 63
        {100, 28, true},  // covered 100..127
        {64, 36, true},   // joins both: covered 63..127, word 64..127 empty
        {128, 122, true}, // joins again from the left: 63..249
        {300, 10, false}, // open, looked up past four empty words
        {250, 1, false},
        {200, 100, true}, // ends inside the open rest: covered 63..299
        {0, 63, true},    // covered 0..299
        {350, 50, true},
        {300, 50, true},  // one covered run 0..399
        {10, 5, false},
        {399, 1, false},
    };
    const int32_t width = 400;
    SpanMask mask(width, 1);
    std::vector<int32_t> model(mask.Row(0), mask.Row(0) + mask.RowCells());
    std::vector<int32_t> got(width + 2), want(width + 2);
    for (const Span& s : spans) {
        ASSERT_EQ(mask.CoverLine(0, got.data(), s.x, s.width, s.update),
                  ReferenceWalk(want.data(), model.data(), s.x, s.width, s.update))
            << s.x << "+" << s.width;
        ASSERT_EQ(ListOf(got.data()), ListOf(want.data())) << s.x << "+" << s.width;
        ASSERT_EQ(std::vector<int32_t>(mask.Row(0), mask.Row(0) + mask.RowCells()), model) << s.x << "+" << s.width;
    }
    EXPECT_EQ(model[0], 4 * 400);
}
