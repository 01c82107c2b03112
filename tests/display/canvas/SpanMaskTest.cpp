// Mask spans: the chain compiled from a mask picture, its restore routine,
// the fill of open pixels, ClipRow, and the span record lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/canvas/SpanMask.h"
#include "display/canvas/SpanRecordList.h"

namespace {

using Stores = std::vector<std::pair<uint32_t, int32_t>>;

Stores StoresOf(const MaskSpanCode& code)
{
    Stores out;
    for (const MaskSpanCode::Store& s : code.Stores())
        out.push_back({s.offset, s.value});
    return out;
}

// The modes of a 640-pixel 16-bit screen (1280 bytes a line): with a linear
// frame buffer, and banked through 64 KB windows at segment A000h.
SpanModeInfo LinearMode(uint32_t address)
{
    SpanModeInfo mode;
    mode.modeAttributes = 0x80;
    mode.bytesPerScanLine = 1280;
    mode.linearAddress = address;
    return mode;
}

SpanModeInfo Banked64Mode()
{
    SpanModeInfo mode;
    mode.windowGranularity = 64;
    mode.windowSize = 64;
    mode.windowASegment = 0xA000;
    mode.bytesPerScanLine = 1280;
    return mode;
}

} // namespace

TEST(SpanMask, CompileGivesOneStorePerRun)
{
    struct Case {
        std::vector<uint8_t> line;
        Stores stores;  // offsets within the row (row stride 40)
    };
    const Case cases[] = {
        {{0, 0, 1, 1, 1, 0, 0, 0}, {{0, -8}, {8, 12}, {20, -16}}},
        {{1, 1, 0, 0, 0, 0, 1, 1}, {{0, 8}, {8, -16}, {24, 8}, {32, -4}}},
        {{5, 5, 5, 5, 5, 5, 5, 5}, {{0, 32}, {32, -4}}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {{0, -36}}},
    };
    for (const Case& c : cases) {
        SpanMask mask(8, 1);
        const MaskSpanCode code = mask.Compile(c.line.data(), 8);
        EXPECT_EQ(StoresOf(code), c.stores);
        EXPECT_EQ(code.Size(), static_cast<int32_t>(1 + 10 * c.stores.size()));
        EXPECT_EQ(mask.CodeSize(c.line.data(), 8), code.Size());
    }
    // The second line's stores are one row stride further.
    const std::vector<uint8_t> two = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    SpanMask mask(8, 2);
    EXPECT_EQ(StoresOf(mask.Compile(two.data(), 8)), (Stores{{0, -36}, {40, 32}, {72, -4}}));
}

TEST(SpanMask, FillPaintsOpenPixelsAfterResetOrRestore)
{
    // A 6 x 3 mask: line 1 covered in columns 2..3, line 2 covered entirely.
    const std::vector<uint8_t> picture = {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 7, 7, 7, 7, 7, 7};
    SpanMask mask(6, 3);
    const MaskSpanCode code = mask.Compile(picture.data(), 6);
    std::vector<uint16_t> canvas(6 * 3, 0);
    auto bytes = [&]() { return reinterpret_cast<uint8_t*>(canvas.data()); };

    mask.Fill(bytes(), 12, 6, 3, 1, 0x1234);
    for (uint16_t p : canvas)
        EXPECT_EQ(p, 0x1234);

    ASSERT_EQ(MaskSpanCode::Run(code, mask), 1);
    canvas.assign(canvas.size(), 0);
    mask.Fill(bytes(), 12, 6, 3, 1, 0xABCD);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas[y * 6 + x], picture[y * 6 + x] == 0 ? 0xABCD : 0) << x << "," << y;

    // Every second line: 3 / 2 = 1 row, line 0.
    canvas.assign(canvas.size(), 0);
    mask.ResetRows();
    mask.Fill(bytes(), 12, 6, 3, 2, 0x0101);
    EXPECT_EQ(canvas[0], 0x0101);
    EXPECT_EQ(canvas[6], 0);
    EXPECT_EQ(canvas[12], 0);

    // A routine made for another mask size stores nothing.
    SpanMask other(5, 3);
    EXPECT_EQ(MaskSpanCode::Run(code, other), 0);
    EXPECT_EQ(other.Row(0)[0], -24);
}

TEST(SpanMask, ClipRowListsAndCoversTheRange)
{
    SpanMask mask(10, 1);
    int32_t* row = mask.Row(0);
    const int32_t* list = mask.ClipRow(row, 2, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 12);
    EXPECT_EQ(list[1], 0);
    EXPECT_EQ(mask.ClipRow(row, 2, 3), nullptr);
    list = mask.ClipRow(row, 1, 6);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<int32_t>(list, list + 4), (std::vector<int32_t>{4, -12, 8, 0}));
    // Clamped to the row.
    list = mask.ClipRow(row, -5, 100);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<int32_t>(list, list + 4), (std::vector<int32_t>{4, -24, 12, 0}));
    EXPECT_EQ(row[0], 40);
    EXPECT_EQ(row[10], -4);
    EXPECT_EQ(mask.ClipRow(row, 12, 3), nullptr);
}

TEST(SpanRecordList, AlignmentAndMerging)
{
    // Width 20, one line: key run 5..9, alone.
    std::vector<uint8_t> line(20, 1);
    for (int x = 5; x <= 9; ++x)
        line[x] = 0;
    SpanRecordList one(line.data(), 20, 20, 1, 0, 0, 1, 4);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.Records()[0].x, 4);
    EXPECT_EQ(one.Records()[0].length, 8);
    EXPECT_EQ(one.Records()[1].length, SpanRecordList::kTerminatorLength);

    // Two runs 2 pixels apart with merge gap 4: one record.
    std::vector<uint8_t> two(20, 1);
    two[2] = two[3] = two[6] = two[7] = 0;
    SpanRecordList merged(two.data(), 20, 20, 1, 0, 4, 1, 1);
    ASSERT_EQ(merged.Count(), 1);
    EXPECT_EQ(merged.Records()[0].x, 2);
    EXPECT_EQ(merged.Records()[0].length, 6);
    SpanRecordList apart(two.data(), 20, 20, 1, 0, 2, 1, 1);
    EXPECT_EQ(apart.Count(), 2);

    // Line step 2 on three lines: lines 0 and 2.
    std::vector<uint8_t> three(3 * 4, 0);
    SpanRecordList every(three.data(), 4, 4, 3, 0, 16, 2, 2);
    ASSERT_EQ(every.Count(), 2);
    EXPECT_EQ(every.Records()[1].y, 2);
}

TEST(SpanRecordList, BindLinearAndBanked)
{
    std::vector<uint8_t> mask(640 * 60, 0);
    SpanRecordList list(mask.data(), 640, 640, 60, 0, 16, 1, 2);
    ASSERT_EQ(list.Count(), 60);
    std::vector<uint8_t> back(1280 * 60);

    ASSERT_EQ(list.Bind(back.data(), 1280, 0, 0, 0, LinearMode(0xE0000000)), 1);
    EXPECT_EQ(list.Records()[3].destination, 0xE0000000u + 3 * 1280);
    EXPECT_EQ(list.Records()[3].source, back.data() + 3 * 1280);
    EXPECT_EQ(list.Records()[3].length, 1280);
    EXPECT_EQ(list.Banks(), std::vector<uint8_t>{0xFF});

    // 64 KB windows: line 51 runs from 65280 to 66559, across the boundary.
    ASSERT_EQ(list.Bind(back.data(), 1280, 0, 0, 0, Banked64Mode()), 1);
    const SpanRecord& crossing = list.Records()[51];
    EXPECT_EQ(crossing.length, -(65536 - 65280));
    EXPECT_EQ(crossing.length2, 66559 - 65536 + 1);
    EXPECT_EQ(crossing.destination, 0xA0000u + 65280);
    EXPECT_EQ(crossing.destination2, 0xA0000u);
    EXPECT_EQ(list.Records()[52].length, 1280);  // already in bank 1
    EXPECT_EQ(list.Banks(), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(list.Records()[60].length, SpanRecordList::kTerminatorLength);

    SpanModeInfo broken;
    EXPECT_EQ(list.Bind(back.data(), 1280, 0, 0, 0, broken), 0);
}

TEST(SpanRecordList, ARunStartingInANewBankThatCrossesABoundaryIsSplit)
{
    // Line 0 in bank 0; line 102 runs from byte 130560 (bank 1) to 131839
    // (bank 2): 512 bytes before the boundary, 768 after it.
    std::vector<uint8_t> mask(640 * 103, 1);
    std::fill(mask.begin(), mask.begin() + 640, 0);
    std::fill(mask.begin() + 102 * 640, mask.end(), 0);
    SpanRecordList list(mask.data(), 640, 640, 103, 0, 16, 1, 2);
    ASSERT_EQ(list.Count(), 2);
    std::vector<uint8_t> back(1280 * 103);
    for (int bind = 0; bind < 2; ++bind) { // binding again gives the same records
        ASSERT_EQ(list.Bind(back.data(), 1280, 0, 0, 0, Banked64Mode()), 1);
        ASSERT_EQ(list.Count(), 3);
        const SpanRecord* r = list.Records().data();
        EXPECT_EQ(r[0].length, 1280);
        EXPECT_EQ(r[1].length, -512);
        EXPECT_EQ(r[1].length2, 0);
        EXPECT_EQ(r[1].destination, 0xA0000u + 65024);
        EXPECT_EQ(r[1].source, back.data() + 102 * 1280);
        EXPECT_EQ(r[2].length, -768);
        EXPECT_EQ(r[2].length2, 0);
        EXPECT_EQ(r[2].destination, 0xA0000u);
        EXPECT_EQ(r[2].source, back.data() + 102 * 1280 + 512);
        EXPECT_EQ(r[2].x, 256);
        EXPECT_EQ(r[3].length, SpanRecordList::kTerminatorLength);
        EXPECT_EQ(list.Banks(), (std::vector<uint8_t>{0, 1, 2}));
    }
    // Linear: the two runs as they are.
    ASSERT_EQ(list.Bind(back.data(), 1280, 0, 0, 0, LinearMode(0)), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Records()[1].length, 1280);
}
