#include "desktop/film/ApplyChangedPixels.h"

#include <bit>
#include <cstring>

bool CheckChangedPixels(const std::uint8_t* mask, std::uint32_t maskLength, std::uint32_t frameSize,
                        std::uint32_t pixelCount)
{
    if (mask == nullptr || maskLength == 0 || mask[maskLength - 1] != 0xFF)
        return false;
    const std::uint32_t bytes = maskLength - 1;
    if (static_cast<std::uint64_t>(bytes) * 8 < frameSize || static_cast<std::uint64_t>(bytes) * 8 >= frameSize + 8ull) {
        // The mask does not cover the picture exactly (rounded up to bytes).
        return false;
    }
    std::uint64_t set = 0;
    for (std::uint32_t i = 0; i < bytes; ++i)
        set += static_cast<std::uint32_t>(std::popcount(mask[i]));
    if (set > pixelCount)
        return false;
    // The bits past the last pixel are 0.
    const std::uint32_t spare = bytes * 8 - frameSize;
    return spare == 0 || (mask[bytes - 1] & ((1u << spare) - 1)) == 0;
}

// One pass per mask byte: runs of 0x00 are skipped eight bytes (64 pixels)
// at a time where they can be, 0xFF copies eight pixels at once and any
// other byte copies the pixels of its set bits from bit 7 down. The original
// dispatched each byte through a table of 256 routines; the result is the
// same.
void ApplyChangedPixels(const std::uint8_t* mask, const std::uint8_t* pixels, std::uint8_t* destination,
                        std::uint32_t maskLength)
{
    const std::uint32_t end = maskLength - 1; // the terminator
    std::uint32_t m = 0;
    std::size_t d = 0;
    for (;;) {
        const std::uint32_t v = mask[m];
        if (v == 0) {
            ++m;
            d += 8;
            while (m + 8 <= end) {
                std::uint64_t eight;
                std::memcpy(&eight, mask + m, 8);
                if (eight != 0)
                    break;
                m += 8;
                d += 64;
            }
            continue;
        }
        if (v == 0xFF) {
            if (m == end)
                return;
            std::memcpy(destination + d, pixels, 8);
            pixels += 8;
        } else {
            std::uint32_t bits = v;
            while (bits != 0) {
                const int k = std::countl_zero(static_cast<std::uint8_t>(bits)); // 0 for bit 7
                destination[d + static_cast<std::size_t>(k)] = *pixels++;
                bits &= ~(0x80u >> k);
            }
        }
        ++m;
        d += 8;
    }
}
