// A block of pixel memory: width bytes per line (also the pitch), height
// lines, line after line.
//
// An 8-bit surface has one byte per pixel; a 15- or 16-bit surface is a buffer
// whose width in bytes is twice its width in pixels. An owned buffer takes its
// pixels from the memory manager and frees them; a borrowed one wraps memory
// that belongs to someone else (a screen bank, a file image).
#pragma once

#include <cstdint>

class PixelBuffer {
public:
    // Owned: width x height bytes from the memory manager, content undefined.
    // Negative sizes count as 0; a failed allocation leaves a buffer of size 0.
    PixelBuffer(std::int32_t width, std::int32_t height);
    // PixelBufferOnMemory: borrows the pixels.
    PixelBuffer(std::int32_t width, std::int32_t height, std::uint8_t* pixels);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // A zero-filled block of the new size holding the common top-left block
    // of the old pixels; the buffer owns it from now on. Returns the pixels.
    std::uint8_t* Resize(std::int32_t width, std::int32_t height);

    // Locks (unlocks) the buffer's fields and its pixels in physical memory
    // for interrupt-time drawing; 1.
    int Lock();
    int Unlock();

    std::int32_t Owned() const { return owned_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::uint8_t* Pixels() const { return pixels_; }

private:
    std::int32_t owned_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint8_t* pixels_ = nullptr;
};
