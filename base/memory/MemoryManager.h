// The counting memory manager.
//
// One global object, the first of the engine's singletons. It counts the
// bytes allocated through it (current and peak, in the allocator's block
// sizes), learns the DPMI host's characteristics at start-up, tests once
// whether an 8 MB block can be allocated and locked (the big-memory flag that
// selects the full or the reduced setting of the game), locks and unlocks
// regions for interrupt-time code, prints a heap dump, and offers the bit,
// copy and fill routines used for pixel and buffer work.
//
// Pixel buffers, file buffers, description nodes, sample data and the like go
// through the counted operations; ordinary objects use the ordinary allocator.
#pragma once

#include "base/memory/BlockTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class MemoryManager {
public:
    static constexpr std::uint32_t BigMemoryTestSize = 8 * 1024 * 1024;

    // The global instance, created on first use. DestroyInstance ends it (the
    // start-up sequence and tests use it); the next Instance call creates a
    // new one.
    static MemoryManager& Instance();
    static void DestroyInstance();
    // The global instance when one lives, else null; never creates one.
    static MemoryManager* Live();
    // Frees a block through the global instance when one lives, else
    // straight to the allocator. For releases that may run after the engine
    // has stopped (a fatal error unwinds the program after the start-up
    // sequence ended the manager): a manager made then would run its
    // big-memory test for nothing and outlive the program's end.
    static void Release(void* block);

    // Construction queries the DPMI host and runs the big-memory test.
    MemoryManager();
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Counted allocation. Alloc returns null when the block cannot be
    // obtained (also for sizes a 32-bit program could never get).
    void* Alloc(std::size_t size);
    void* AllocFilled(std::size_t size, int value);
    void* AllocNamed(std::size_t size, int tag, const char* name);
    void Free(void* block);

    // The allocator's size of a block (0 for null).
    static std::size_t BlockSize(const void* block);
    // Free bytes held by the run-time heap, and the largest free block it
    // can report (its top chunk).
    static std::size_t FreeHeapBytes();
    static std::size_t LargestFreeBlock();

    // Conventional memory through DPMI 0100h: the emulated linear address
    // (segment x 16) of a block of at least size bytes, 0 when none is free.
    std::uint32_t AllocConventional(std::uint32_t size);

    // Locking through DPMI 0600h/0601h: 1 on success, 0 for a null address or
    // when the host refuses.
    int Lock(const void* address, std::uint32_t size);
    int Unlock(const void* address, std::uint32_t size);
    int LockRange(const void* start, const void* end);
    int UnlockRange(const void* start, const void* end);

    // Bit arrays: bit i lives in word i / 32 under the mask 0x80000000 >> (i % 32).
    static std::uint32_t SetBit(std::uint32_t* words, std::uint32_t i, int value);
    static int TestBit(const std::uint32_t* words, std::uint32_t i);
    static std::uint32_t ReverseBits(std::uint32_t value);
    static std::uint32_t SwapBytes32(std::uint32_t value);
    static std::uint16_t SwapBytes16(std::uint16_t value);

    // Copy and fill; counts, widths and gaps in bytes unless said otherwise.
    static void Copy(const void* source, void* destination, std::size_t count);
    static void CopySourceAligned(const void* source, void* destination, std::size_t count);
    static void CopyRect(const void* source, void* destination, std::size_t width, std::size_t rows,
                         std::ptrdiff_t sourceGap, std::ptrdiff_t destinationGap);
    static void CopyRectSourceAligned(const void* source, void* destination, std::size_t width,
                                      std::size_t rows, std::ptrdiff_t sourceGap,
                                      std::ptrdiff_t destinationGap);
    static void FillRect(void* destination, std::size_t width, std::size_t rows, std::ptrdiff_t gap,
                         int value);
    static void Fill(void* destination, int value, std::size_t count);
    static void CopyTransparent8(const void* source, void* destination, std::size_t count);
    // count and width in 16-bit pixels.
    static void CopyTransparent16(const void* source, void* destination, std::size_t count);
    static void CopyRectTransparent16(const void* source, void* destination, std::size_t width,
                                      std::size_t rows, std::ptrdiff_t sourceGap,
                                      std::ptrdiff_t destinationGap);

    // Prints the blocks the manager holds, with the totals, on the console.
    void HeapDump(const char* title) const;

    std::int32_t Current() const { return current_; }
    std::int32_t Peak() const { return peak_; }
    int BigMemory() const { return bigMemory_; }
    std::uint16_t DpmiVersionMajor() const { return dpmiMajor_; }
    std::uint16_t DpmiVersionMinor() const { return dpmiMinor_; }
    std::uint16_t DpmiFlags() const { return dpmiFlags_; }
    std::uint16_t ProcessorType() const { return processorType_; }
    std::uint16_t PageSize() const { return pageSize_; }
    const std::array<std::uint32_t, 12>& FreeMemoryInfo() const { return freeMemoryInfo_; }
    // Number of blocks currently counted.
    int BlockCount() const { return static_cast<int>(blocks_.Size()); }

private:
    void Count(void* block, std::size_t requested);
    int LockCall(std::uint16_t function, const void* address, std::uint32_t size);

    std::int32_t peak_ = 0;
    std::int32_t current_ = 0;
    std::uint16_t dpmiMajor_ = 0;
    std::uint16_t dpmiMinor_ = 0;
    std::uint16_t dpmiFlags_ = 0;
    std::uint16_t processorType_ = 0;
    std::uint16_t pageSize_ = 4096;
    std::array<std::uint32_t, 12> freeMemoryInfo_{};
    int bigMemory_ = 0;

    // The manager's own record of its blocks.
    BlockTable blocks_;
};
