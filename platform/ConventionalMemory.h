// The emulated conventional memory (the first megabyte of the DOS machine).
//
// Real-mode services exchange data with the program through blocks below
// 1 MB. The stand-in machine keeps that megabyte as one host array; an
// emulated linear address (segment x 16 + offset) is turned into a host
// pointer only here, by HostPointer. DOS memory blocks (DPMI 0100h/0101h) are
// carved from the area between segment 1000h and A000h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class ConventionalMemory {
public:
    static constexpr std::uint32_t Size = 0x100000;
    static constexpr std::uint16_t FirstSegment = 0x1000; // start of the DOS block arena
    static constexpr std::uint16_t EndSegment = 0xA000;   // end of the arena (640 KB)

    static ConventionalMemory& Instance();

    // Host address of the emulated linear address; null unless the whole
    // range [linear, linear + length) lies inside the megabyte.
    std::uint8_t* HostPointer(std::uint32_t linear, std::uint32_t length = 1);

    // DOS memory blocks. Allocate returns false (and the largest free block in
    // paragraphs) when no block of the size is free.
    bool Allocate(std::uint16_t paragraphs, std::uint16_t& segment, std::uint16_t& selector,
                  std::uint16_t& largest);
    bool Free(std::uint16_t selector);
    int BlockCount() const { return static_cast<int>(blocks_.size()); }

    // Zeroes the memory and frees every block.
    void Reset();

private:
    ConventionalMemory();

    struct Block {
        std::uint16_t segment;
        std::uint16_t paragraphs;
        std::uint16_t selector;
    };
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::vector<Block> blocks_; // sorted by segment
    std::uint16_t nextSelector_ = 0x0100;
};

} // namespace platform
