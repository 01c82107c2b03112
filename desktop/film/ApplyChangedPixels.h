// Applying a change frame: the mask says which pixels changed, the changed
// pixels follow one byte each in row-major order.
//
// The mask is (N + 7) / 8 bytes for a picture of N pixels, pixel p in bit
// 7 - (p mod 8) of byte p / 8, followed by the terminator byte 0xFF; its
// length with the terminator is maskLength.
#pragma once

#include <cstdint>

// Whether a mask may be applied to a picture of frameSize pixels with
// pixelCount changed pixels at hand: it ends in the 0xFF terminator, has no
// more set bits than pixels and no set bit at or past pixel frameSize. The
// original walked any mask it was given; a mask without its terminator ran
// off its end, one with too many bits read past the changed pixels.
bool CheckChangedPixels(const std::uint8_t* mask, std::uint32_t maskLength, std::uint32_t frameSize,
                        std::uint32_t pixelCount);

// For each set bit of the mask bytes before the terminator (mask[maskLength
// - 1]), in order, the next changed pixel replaces that pixel of the
// destination. Only the 0xFF at the end stops the walk; an 0xFF elsewhere
// copies eight pixels. The mask must have passed CheckChangedPixels.
void ApplyChangedPixels(const std::uint8_t* mask, const std::uint8_t* pixels, std::uint8_t* destination,
                        std::uint32_t maskLength);
