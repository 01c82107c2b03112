/*
 * Keeps one bit per pixel in 32-bit words through MemoryManager's bit helpers and writes them out
 * as the film's byte mask. Resize sets the geometry and zeroes every word. Set and Get use bit x +
 * y x width.
 */
#include "desktop/film/ChangeMask.h"

#include "base/memory/MemoryManager.h"

#include <algorithm>

ChangeMask::ChangeMask(std::uint32_t width, std::uint32_t height)
{
    Resize(width, height);
}

void ChangeMask::Resize(std::uint32_t width, std::uint32_t height)
{
    width_ = width;
    height_ = height;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    // For 10 x 3 = 30 pixels: (30 + 7) / 8 = 4 bytes and one word.
    byteSize_ = static_cast<std::uint32_t>((pixels + 7) / 8);
    // Whole words: the last one may be only partly used.
    words_.assign(static_cast<std::size_t>((pixels + 31) / 32), 0u);
}

void ChangeMask::Set(std::uint32_t x, std::uint32_t y, int bit)
{
    MemoryManager::SetBit(words_.data(), x + y * width_, bit);
}

int ChangeMask::Get(std::uint32_t x, std::uint32_t y) const
{
    return MemoryManager::TestBit(words_.data(), x + y * width_);
}

void ChangeMask::Clear(int value)
{
    std::fill(words_.begin(), words_.end(), value == 1 ? 0xFFFFFFFFu : 0u);
}

void ChangeMask::CopyBytesTo(std::uint8_t* out) const
{
    for (std::uint32_t i = 0; i < byteSize_; ++i)
        out[i] = static_cast<std::uint8_t>(words_[i / 4] >> (24 - 8 * (i % 4)));
}
