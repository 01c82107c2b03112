// One bit per pixel of a picture: 1 where the pixel changed.
//
// The bit of pixel (x, y) is bit number i = x + y x width, kept as bit
// 31 - (i mod 32) of 32-bit word i / 32 (MemoryManager::SetBit order). The
// film stores the mask as bytes with pixel 0 in bit 7 of byte 0: each word's
// four bytes most significant first, which on the original's little-endian
// machine was a byte swap of every word. A pixel count that is not a multiple
// of 32 gets a last, partial word like the others.
#pragma once

#include <cstdint>
#include <vector>

class ChangeMask {
public:
    ChangeMask(std::uint32_t width, std::uint32_t height);

    void Set(std::uint32_t x, std::uint32_t y, int bit);
    int Get(std::uint32_t x, std::uint32_t y) const;
    // Every bit 1 when value is 1, else every bit 0.
    void Clear(int value);
    // A new size; every bit 0.
    void Resize(std::uint32_t width, std::uint32_t height);

    // (width x height + 7) / 8: the mask's bytes in the film.
    std::uint32_t ByteSize() const { return byteSize_; }
    // The ByteSize bytes in the film's order.
    void CopyBytesTo(std::uint8_t* out) const;

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    const std::uint32_t* Words() const { return words_.data(); }

private:
    std::vector<std::uint32_t> words_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t byteSize_ = 0;
};
