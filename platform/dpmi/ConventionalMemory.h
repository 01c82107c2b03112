// The emulated conventional memory (the first megabyte of the DOS machine).
//
// Real-mode services exchange data with the program through blocks below
// 1 MB. The stand-in machine keeps that megabyte as one page-aligned host
// area; an emulated linear address (segment x 16 + offset) below 1 MB is
// turned into a host pointer by HostPointer, the conventional part of the one
// translation function (platform/dpmi/LinearMemory.h). DOS memory blocks (DPMI
// 0100h/0101h) are carved from the area between segment 1000h and A000h.
//
// The 64 KB at A0000h are the display card's bank window: the card makes
// that part of the host area show its video memory at the current bank
// (platform/video/VideoCard.h), so that a write through the window and a write
// through the linear frame buffer reach the same byte. Reset leaves the
// window alone (it is the card's memory, not RAM).
//
// At power-on (Reset) the machine writes its image into the megabyte: the
// real-mode interrupt table, the BIOS data area and the ROM contents of the
// video BIOS. The machine installs the writer with SetPowerOnImage.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class ConventionalMemory {
public:
    static constexpr std::uint32_t Size = 0x100000;
    static constexpr std::uint16_t FirstSegment = 0x1000; // start of the DOS block arena
    static constexpr std::uint16_t EndSegment = 0xA000;   // end of the arena (640 KB)
    static constexpr std::uint32_t VideoWindow = 0xA0000;  // the card's bank window
    static constexpr std::uint32_t VideoWindowSize = 0x10000;

    static ConventionalMemory& Instance();
    ConventionalMemory(const ConventionalMemory&) = delete;
    ConventionalMemory& operator=(const ConventionalMemory&) = delete;

    // Host address of the emulated linear address; null unless the whole
    // range [linear, linear + length) lies inside the megabyte.
    std::uint8_t* HostPointer(std::uint32_t linear, std::uint32_t length = 1);
    // The way back: the emulated linear address of a host pointer into the
    // megabyte (a real-mode segment is linear / 16); false for a pointer
    // outside it.
    bool LinearAddress(const void* host, std::uint32_t& linear) const;

    // DOS memory blocks. Allocate returns false (and the largest free block in
    // paragraphs) when no block of the size is free; Free takes the block's
    // segment and returns false for a segment that starts no block.
    bool Allocate(std::uint16_t paragraphs, std::uint16_t& segment, std::uint16_t& largest);
    bool Free(std::uint16_t segment);
    // Resizes the block in place (DOS never moves a block): shrinking always
    // succeeds, growing needs the paragraphs up to the next block or the end
    // of the arena. False for a segment that starts no block, or (with the
    // largest size the block could have in paragraphs) when it cannot grow.
    bool Resize(std::uint16_t segment, std::uint16_t paragraphs, std::uint16_t& largest);
    int BlockCount() const { return static_cast<int>(blocks_.size()); }

    // Zeroes the memory outside the video window, frees every block and
    // writes the power-on image.
    void Reset();
    void SetPowerOnImage(std::function<void()> writer) { powerOnImage_ = std::move(writer); }

private:
    ConventionalMemory();

    struct Block {
        std::uint16_t segment;
        std::uint16_t paragraphs;
    };
    std::uint8_t* bytes_ = nullptr; // page-aligned, Size bytes, never freed
    std::vector<Block> blocks_;     // sorted by segment
    std::function<void()> powerOnImage_;
};

} // namespace platform
