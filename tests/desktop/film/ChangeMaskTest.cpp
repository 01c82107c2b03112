// The changed-pixel mask in its word order and in the film's byte order,
// and applying a change through a mask, with the checks that come first.
#include "desktop/film/ApplyChangedPixels.h"
#include "desktop/film/ChangeMask.h"

#include "tests/desktop/film/FilmTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class ChangeMaskTest : public filmtest::FilmTest {};

// The mask has 5 × 7 = 35 pixels in two 32-bit words, so only the first 3 bits of the second word
// count. Pixel (x, y) is number y × 5 + x, so Set(4, 1, 1) marks pixel 9.
TEST_F(ChangeMaskTest, BytesPutPixelZeroInBitSevenOfByteZero)
{
    // 5 x 7 = 35 pixels: 5 mask bytes, two words, the second only partly
    // used (and swapped like the first).
    ChangeMask mask(5, 7);
    EXPECT_EQ(mask.ByteSize(), 5u);
    mask.Set(0, 0, 1);  // pixel 0
    mask.Set(4, 1, 1);  // pixel 9
    mask.Set(2, 6, 1);  // pixel 32: the first bit of the last word
    mask.Set(4, 6, 1);  // pixel 34, the last one
    // Pixel 0 sits in bit 31 and pixel 9 in bit 22, giving 0x80000000 | 0x00400000. In the second
    // word, pixels 32 and 34 sit in bits 31 and 29.
    EXPECT_EQ(mask.Words()[0], 0x80400000u);
    EXPECT_EQ(mask.Words()[1], 0xA0000000u);
    Bytes bytes(5, 0x55);
    mask.CopyBytesTo(bytes.data());
    // Each word's high byte comes first, so pixel 0 lands in bit 7 of byte 0. Only ByteSize()
    // bytes are written: the fifth byte holds the top of the second word.
    EXPECT_EQ(bytes, (Bytes{0x80, 0x40, 0x00, 0x00, 0xA0}));
    EXPECT_EQ(mask.Get(4, 1), 1);
    EXPECT_EQ(mask.Get(3, 1), 0);
    mask.Set(4, 1, 0);
    EXPECT_EQ(mask.Get(4, 1), 0);
    // Clear takes the bit value to fill with: 1 sets every byte to 0xFF and 0 sets every byte to
    // 0x00.
    mask.Clear(1);
    mask.CopyBytesTo(bytes.data());
    EXPECT_EQ(bytes, Bytes(5, 0xFF));
    mask.Clear(0);
    mask.CopyBytesTo(bytes.data());
    EXPECT_EQ(bytes, Bytes(5, 0x00));
}

// A frame of 24 pixels needs three mask bytes, read from bit 7 down, followed by the terminator
// 0xFF. Each set bit takes the next source pixel in order.
TEST_F(ChangeMaskTest, ApplyingAMask)
{
    const Bytes pixels = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const struct {
        const char* what;
        Bytes mask;
        Bytes expected; // 24 destination pixels, 0 where unchanged
    } cases[] = {
        {"only zero bytes change nothing", {0, 0, 0, 0xFF}, Bytes(24, 0)},
        {"an 0xFF in the middle copies eight pixels",
         {0x00, 0xFF, 0x81, 0xFF},
         {0, 0, 0, 0, 0, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, 0, 0, 0, 19}},
        {"bits from bit 7 down",
         {0xA0, 0x05, 0x00, 0xFF},
         {10, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Eight spare bytes past the frame must still be 0 afterwards, which shows that nothing is
        // written beyond the 24 pixels.
        Bytes destination(24 + 8, 0);
        ASSERT_TRUE(CheckChangedPixels(c.mask.data(), static_cast<std::uint32_t>(c.mask.size()), 24,
                                       static_cast<std::uint32_t>(pixels.size())))
            << c.what;
        ApplyChangedPixels(c.mask.data(), pixels.data(), destination.data(), static_cast<std::uint32_t>(c.mask.size()));
        EXPECT_EQ(Bytes(destination.begin(), destination.begin() + 24), c.expected) << c.what;
        EXPECT_EQ(Bytes(destination.begin() + 24, destination.end()), Bytes(8, 0)) << c.what;
    }
}

// 100 zero bytes cover pixels 0 to 799. Bit 0 of byte 100 is pixel 807, the last pixel of the
// 808-pixel frame, which takes the only source pixel.
TEST_F(ChangeMaskTest, LongZeroRunsAreSkippedToTheNextChange)
{
    // 100 zero bytes (skipped eight at a time), a change, then the end.
    Bytes mask(100, 0);
    mask.push_back(0x01);
    mask.push_back(0xFF);
    Bytes destination(808, 0);
    const std::uint8_t pixel = 77;
    ASSERT_TRUE(CheckChangedPixels(mask.data(), static_cast<std::uint32_t>(mask.size()), 808, 1));
    ApplyChangedPixels(mask.data(), &pixel, destination.data(), static_cast<std::uint32_t>(mask.size()));
    Bytes expected(808, 0);
    expected[807] = 77;
    EXPECT_EQ(destination, expected);
}

// In the 15-pixel cases, bit 0 of byte 1 is pixel 15, one past the end, so the check fails. Bit 1
// is pixel 14, which fits.
TEST_F(ChangeMaskTest, ChecksBeforeApplying)
{
    const struct {
        const char* what;
        Bytes mask;
        std::uint32_t frameSize, pixelCount;
        bool ok;
    } cases[] = {
        {"a sound mask", {0x80, 0x01, 0xFF}, 16, 2, true},
        {"no terminator", {0x80, 0x01, 0xFE}, 16, 2, false},
        {"more set bits than pixels", {0x80, 0x01, 0xFF}, 16, 1, false},
        {"a set bit past the last pixel", {0x80, 0x01, 0xFF}, 15, 8, false},
        {"the spare bits clear", {0x80, 0x02, 0xFF}, 15, 8, true},
        {"too short for the picture", {0x80, 0xFF}, 16, 8, false},
        {"too long for the picture", {0x80, 0x00, 0x00, 0xFF}, 16, 8, false},
        {"the terminator alone", {0xFF}, 0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckChangedPixels(c.mask.data(), static_cast<std::uint32_t>(c.mask.size()), c.frameSize,
                                     c.pixelCount),
                  c.ok)
            << c.what;
}

} // namespace
