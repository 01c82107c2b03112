/*
 * Checks the row converters against plain loops written in the test. The 8-to-16-bit table
 * conversions come in plain and transparent forms, where source zero is skipped. Also checked are
 * the 8-bit transparent copy, the 16-bit word lookup, the line doublers that put blended pixels
 * between neighbours, the canvas-level scalers, and CopySpanGroup writing span records into banked
 * video memory. Destinations are pre-filled with 0xEE or 0x77, so any byte a routine must not
 * touch, gaps included, shows up as changed.
 */
#include "display/vesa/RowConverters.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanRecordList.h"
#include "display/vesa/VesaBios.h"
#include "tests/display/vesa/VesaTest.h"

#include <cstring>
#include <vector>

namespace {

// Deterministic test bytes (with zeros among them for the transparent forms).
std::vector<std::uint8_t> Bytes(std::size_t n, unsigned seed)
{
    std::vector<std::uint8_t> v(n);
    unsigned x = seed;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        // Simple linear congruential bytes. Whenever (x >> 16) % 5 is 0 the byte is forced to 0,
        // so about a fifth are zeros for the transparent forms to skip.
        b = static_cast<std::uint8_t>((x >> 16) % 5 == 0 ? 0 : x >> 16);
    }
    return v;
}

std::vector<std::uint16_t> Table(unsigned seed)
{
    // 65536 entries cover every 16-bit word for TranslateWords. The 8-bit converters use only the
    // first 256.
    std::vector<std::uint16_t> t(65536);
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7 ^ seed);
    return t;
}

std::uint16_t Word(const std::vector<std::uint8_t>& v, std::size_t at)
{
    // The word is read little-endian: low byte first.
    return static_cast<std::uint16_t>(v[at] | v[at + 1] << 8);
}

TEST(RowConverters, ConvertRows8To16MatchesAPlainLoopWithGaps)
{
    for (int pixels : {1, 7, 8, 13, 24}) {
        // A source row takes pixels + sourceGap bytes and a destination row 2 * pixels +
        // destinationGap, since every pixel becomes a 2-byte word.
        const int rows = 3, sourceGap = 5, destinationGap = 6;
        const auto source = Bytes(static_cast<std::size_t>((pixels + sourceGap) * rows), 7);
        const auto table = Table(3);
        const std::size_t destinationSize = static_cast<std::size_t>((2 * pixels + destinationGap) * rows);
        std::vector<std::uint8_t> plain(destinationSize, 0xEE), transparent(destinationSize, 0xEE);
        std::vector<std::uint8_t> expectPlain(destinationSize, 0xEE), expectTransparent(destinationSize, 0xEE);
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < pixels; ++x) {
                const std::uint8_t s = source[static_cast<std::size_t>(r * (pixels + sourceGap) + x)];
                const std::size_t at = static_cast<std::size_t>(r * (2 * pixels + destinationGap) + 2 * x);
                const std::uint16_t w = table[s];
                expectPlain[at] = static_cast<std::uint8_t>(w), expectPlain[at + 1] = static_cast<std::uint8_t>(w >> 8);
                // The transparent form leaves the 0xEE bytes wherever the source pixel is 0.
                if (s != 0)
                    expectTransparent[at] = static_cast<std::uint8_t>(w),
                    expectTransparent[at + 1] = static_cast<std::uint8_t>(w >> 8);
            }
        ConvertRows8To16(source.data(), plain.data(), sourceGap, destinationGap, pixels, rows, table.data());
        ConvertRows8To16Transparent(source.data(), transparent.data(), sourceGap, destinationGap, pixels, rows,
                                    table.data());
        EXPECT_EQ(plain, expectPlain) << pixels;
        EXPECT_EQ(transparent, expectTransparent) << pixels;
    }
}

TEST(RowConverters, NothingHappensForZeroRowsOrPixels)
{
    const auto source = Bytes(64, 1);
    const auto table = Table(1);
    std::vector<std::uint8_t> destination(128, 0xEE);
    // Each call has zero rows or zero pixels, so none may write a byte.
    ConvertRows8To16(source.data(), destination.data(), 0, 0, 16, 0, table.data());
    ConvertRows8To16(source.data(), destination.data(), 0, 0, 0, 4, table.data());
    ConvertRows8To16Transparent(source.data(), destination.data(), 0, 0, 16, 0, table.data());
    CopyRows8Transparent(source.data(), destination.data(), 0, 0, 0, 4);
    DoubleLineEven(source.data(), destination.data(), 0, 0, 8, 0, source.data());
    DoubleLineOdd(source.data(), destination.data(), 0, 0, 0, 2, source.data());
    EXPECT_EQ(destination, std::vector<std::uint8_t>(128, 0xEE));
}

TEST(RowConverters, CopyRows8TransparentSkipsZero)
{
    const auto source = Bytes(3 * 12, 9);
    std::vector<std::uint8_t> destination(3 * 14, 0x77), expected(3 * 14, 0x77);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 10; ++x)
            if (const std::uint8_t s = source[static_cast<std::size_t>(r * 12 + x)])
                expected[static_cast<std::size_t>(r * 14 + x)] = s;
    // Source stride 10 + 2 = 12 and destination stride 10 + 4 = 14, matching the expected loop
    // above.
    CopyRows8Transparent(source.data(), destination.data(), 2, 4, 10, 3);
    EXPECT_EQ(destination, expected);
}

TEST(RowConverters, TranslateWordsLooksEveryWordUp)
{
    const auto table = Table(11);
    for (int count : {1, 2, 3, 4, 7, 8, 9, 17}) {
        const auto source = Bytes(static_cast<std::size_t>(2 * count), 5);
        std::vector<std::uint8_t> destination(static_cast<std::size_t>(2 * count + 2), 0xEE);
        TranslateWords(source.data(), destination.data(), table.data(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(Word(destination, 2 * static_cast<std::size_t>(i)), table[Word(source, 2 * static_cast<std::size_t>(i))]);
        // The byte right after the last of count words stays untouched.
        EXPECT_EQ(destination[static_cast<std::size_t>(2 * count)], 0xEE);
    }
}

// The two phases written out as the rule states them.
std::vector<std::uint8_t> Phase(const std::uint8_t* p, int n, bool odd, const std::vector<std::uint8_t>& blend)
{
    // The blend table is indexed by left pixel + 256 * right pixel.
    auto b = [&](int i) { return blend[p[i] + 256 * p[i + 1]]; };
    std::vector<std::uint8_t> out;
    // For n = 3 the odd phase gives p0 p0 b01 p1 b12 p2, and the even phase p0 b01 p1 b12 p2 p2.
    // Both are 2n bytes.
    if (odd)
        out.push_back(p[0]);
    for (int i = 0; i + 1 < n; ++i) {
        out.push_back(p[i]);
        out.push_back(b(i));
    }
    out.push_back(p[n - 1]);
    if (!odd)
        out.push_back(p[n - 1]);
    return out;
}

std::vector<std::uint8_t> BlendTable()
{
    std::vector<std::uint8_t> blend(65536);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            blend[static_cast<std::size_t>(a + 256 * b)] = static_cast<std::uint8_t>((a * 3 + b * 5) >> 3);
    return blend;
}

TEST(LineDoublers, PairsOfLinesAlternateThePhaseAndAnOddLastLineTakesTheFirst)
{
    const auto blend = BlendTable();
    const int pixels = 16, lines = 5, sourceGap = 3, destinationGap = 2;
    const auto source = Bytes(static_cast<std::size_t>((pixels + sourceGap) * lines), 21);
    for (bool oddFirst : {false, true}) {
        std::vector<std::uint8_t> destination(static_cast<std::size_t>((2 * pixels + destinationGap) * lines), 0xEE);
        if (oddFirst)
            DoubleLineOdd(source.data(), destination.data(), sourceGap, destinationGap, pixels, lines, blend.data());
        else
            DoubleLineEven(source.data(), destination.data(), sourceGap, destinationGap, pixels, lines, blend.data());
        for (int line = 0; line < lines; ++line) {
            const bool odd = (line % 2 == 1) != oddFirst;
            const auto expected = Phase(source.data() + line * (pixels + sourceGap), pixels, odd, blend);
            const auto* row = destination.data() + line * (2 * pixels + destinationGap);
            EXPECT_EQ(std::vector<std::uint8_t>(row, row + 2 * pixels), expected) << line << " " << oddFirst;
            EXPECT_EQ(row[2 * pixels], 0xEE) << "the gap is left alone";
        }
    }
}

class CanvasDoublers : public vesatest::VesaTest {};

TEST_F(CanvasDoublers, ScaleCanvas2xAndTheRowDoublers)
{
    const auto blend = BlendTable();
    const int width = 8, height = 3;
    PixelBuffer sourceBuffer(width, height);
    PixelBuffer destinationBuffer(2 * width, 2 * height);
    const auto bytes = Bytes(static_cast<std::size_t>(width * height), 33);
    std::memcpy(sourceBuffer.Pixels(), bytes.data(), bytes.size());
    Canvas source(&sourceBuffer);
    Canvas destination(&destinationBuffer);

    std::memset(destinationBuffer.Pixels(), 0xEE, static_cast<std::size_t>(4 * width * height));
    // Each source row k gives rows 2k and 2k+1. Row 2k is b01 p1 b12 p2 ... and ends with two more
    // copies of the last pixel. Row 2k+1 starts with p0, has the same pairs, and ends with one
    // copy.
    ScaleCanvas2x(source, destination, blend.data());
    for (int k = 0; k < height; ++k) {
        const std::uint8_t* p = bytes.data() + k * width;
        auto b = [&](int i) { return blend[p[i] + 256 * p[i + 1]]; };
        std::vector<std::uint8_t> first, second{p[0]};
        for (int i = 0; i + 1 < width; ++i) {
            first.push_back(b(i)), first.push_back(p[i + 1]);
            second.push_back(b(i)), second.push_back(p[i + 1]);
        }
        first.push_back(p[width - 1]), first.push_back(p[width - 1]);
        second.push_back(p[width - 1]);
        // Destination row 2k starts 2k rows of 2 * width bytes in.
        const std::uint8_t* row = destinationBuffer.Pixels() + 2 * k * 2 * width;
        EXPECT_EQ(std::vector<std::uint8_t>(row, row + 2 * width), first) << k;
        EXPECT_EQ(std::vector<std::uint8_t>(row + 2 * width, row + 4 * width), second) << k;
    }

    std::memset(destinationBuffer.Pixels(), 0xEE, static_cast<std::size_t>(4 * width * height));
    // DoubleRowsAlternating writes one destination row per source row, in the odd phase for odd r.
    DoubleRowsAlternating(source, destination, blend.data());
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* row = destinationBuffer.Pixels() + r * 2 * width;
        EXPECT_EQ(std::vector<std::uint8_t>(row, row + 2 * width), Phase(bytes.data() + r * width, width, r % 2 == 1, blend));
    }
    EXPECT_EQ(destinationBuffer.Pixels()[height * 2 * width], 0xEE) << "one row per source row";

    // DoubleRows uses the even phase on every row. It rewrites each row, so the earlier contents
    // don't matter.
    DoubleRows(source, destination, blend.data());
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* row = destinationBuffer.Pixels() + r * 2 * width;
        EXPECT_EQ(std::vector<std::uint8_t>(row, row + 2 * width), Phase(bytes.data() + r * width, width, false, blend));
    }
}

} // namespace

namespace {

class SpanGroups : public vesatest::VesaTest {};

TEST_F(SpanGroups, CopySpanGroupCopiesOneBankGroupAndStopsAtTheNext)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    // Mode 0x111 is a banked mode. Video memory is reached through the 0xA0000 window one bank at
    // a time.
    ASSERT_EQ(VesaBios::SetMode(0x111), 1); // banked
    std::vector<std::uint8_t> source(64);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(0x80 + i);
    const std::uint32_t window = 0xA0000;
    std::vector<SpanRecord> records(5);
    records[0] = {source.data(), window + 0x100, 0, 8, 0, 0, 0};
    records[1] = {source.data() + 8, window + 0xFFF0, 0, 4, 0, 0, 0};
    records[2] = {source.data() + 16, window + 0xFFF8, window, -8, 4, 0, 0}; // cut by the bank end
    records[3] = {source.data() + 32, window + 0x20, 0, -4, 0, 0, 0};       // the next bank's first run
    records[4].length = SpanRecordList::kTerminatorLength;

    // The first group is records 0 and 1. The call stops at the cut record and returns it.
    const SpanRecord* next = CopySpanGroup(records.data());
    EXPECT_EQ(next, &records[2]) << "the cut run starts the next group";
    // The window is moved to bank 1 before the next group. Checks below show bank 1 starting at
    // card offset 0x10000.
    ASSERT_EQ(VesaBios::SetWindow(0, 1), 1);
    next = CopySpanGroup(next);
    EXPECT_EQ(next, &records[3]);
    next = CopySpanGroup(next);
    EXPECT_EQ(next, &records[4]);
    // At the terminator record the call returns that record itself.
    EXPECT_EQ(CopySpanGroup(next), &records[4]);

    const std::uint8_t* memory = Card().Memory();
    EXPECT_EQ(std::vector<std::uint8_t>(memory + 0x100, memory + 0x108),
              std::vector<std::uint8_t>(source.begin(), source.begin() + 8));
    // The byte after the 8-byte run stays 0.
    EXPECT_EQ(memory[0x108], 0);
    EXPECT_EQ(memory[0xFFF0], source[8]);
    EXPECT_EQ(memory[0xFFF3], source[11]);
    EXPECT_EQ(memory[0xFFF8], source[16]);
    EXPECT_EQ(memory[0xFFFF], source[23]);
    // The cut run's second part goes to the start of the next bank.
    EXPECT_EQ(memory[0x10000], source[24]) << "the second part, in the next bank";
    EXPECT_EQ(memory[0x10003], source[27]);
    EXPECT_EQ(memory[0x10004], 0);
    EXPECT_EQ(memory[0x10020], source[32]);
    EXPECT_EQ(memory[0x10023], source[35]);
}

} // namespace
