/*
 * Allocates, wraps, resizes and locks the pixel block of a PixelBuffer. The owned flag decides
 * whether the destructor and Resize hand the pixels back to the memory manager. Sizes are width
 * times height bytes.
 */
#include "display/canvas/PixelBuffer.h"

#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t Bytes(std::int32_t width, std::int32_t height)
{
    // The product is formed in size_t, so large dimensions do not overflow 32-bit arithmetic.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

PixelBuffer::PixelBuffer(std::int32_t width, std::int32_t height) : owned_(1)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t size = Bytes(width, height);
    // A zero size allocates nothing: the pixels stay null and width and height stay 0.
    if (size == 0)
        return;
    pixels_ = static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(size));
    if (pixels_ != nullptr) {
        width_ = width;
        height_ = height;
    }
}

PixelBuffer::PixelBuffer(std::int32_t width, std::int32_t height, std::uint8_t* pixels)
    : owned_(0), width_(width), height_(height), pixels_(pixels)
{
}

PixelBuffer::~PixelBuffer()
{
    if (owned_ == 1 && pixels_ != nullptr)
        MemoryManager::Release(pixels_);
}

std::uint8_t* PixelBuffer::Resize(std::int32_t width, std::int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t size = Bytes(width, height);
    auto* fresh = size == 0 ? nullptr
                            : static_cast<std::uint8_t*>(MemoryManager::Instance().AllocFilled(size, 0));
    // A failed allocation returns null before any field changes; a zero size goes on and leaves
    // the buffer empty and owned.
    if (size != 0 && fresh == nullptr)
        return nullptr; // the old pixels stay
    if (pixels_ != nullptr && fresh != nullptr) {
        const std::int32_t w = std::min(width, width_);
        const std::int32_t h = std::min(height, height_);
        for (std::int32_t line = 0; line < h; ++line)
            std::memcpy(fresh + Bytes(line, width), pixels_ + Bytes(line, width_), static_cast<std::size_t>(w));
    }
    if (owned_ == 1 && pixels_ != nullptr)
        MemoryManager::Release(pixels_);
    // From here on the buffer owns its pixels even if it borrowed them before; borrowed memory is
    // never released.
    owned_ = 1;
    width_ = width;
    height_ = height;
    pixels_ = fresh;
    return pixels_;
}

int PixelBuffer::Lock()
{
    MemoryManager& memory = MemoryManager::Instance();
    memory.Lock(this, sizeof *this);
    if (pixels_ != nullptr)
        memory.Lock(pixels_, static_cast<std::uint32_t>(Bytes(width_, height_)));
    return 1;
}

int PixelBuffer::Unlock()
{
    MemoryManager& memory = MemoryManager::Instance();
    memory.Unlock(this, sizeof *this);
    if (pixels_ != nullptr)
        memory.Unlock(pixels_, static_cast<std::uint32_t>(Bytes(width_, height_)));
    return 1;
}
