/*
 * Keeps the emulated first megabyte in one anonymous page-aligned mapping, owned by a process-wide
 * instance that is never destroyed, and translates between emulated linear addresses and host
 * pointers in both directions. DOS memory blocks, identified by their start segment, are carved
 * from the arena between FirstSegment and EndSegment and kept in a vector sorted by segment.
 * Allocate inserts a block into the first gap that fits, Resize grows or shrinks it in place up to
 * the next block, and Free removes it. Reset clears everything but the video window and then runs
 * the writer installed by SetPowerOnImage, so the image appears only once that writer is set.
 */
#include "platform/dpmi/ConventionalMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

ConventionalMemory& ConventionalMemory::Instance()
{
    // Never destroyed: the card keeps its window mapped inside it.
    static ConventionalMemory* memory = new ConventionalMemory;
    return *memory;
}

ConventionalMemory::ConventionalMemory()
{
    // Page-aligned so that the card can map its video memory over the window.
    void* area = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Without this area no emulated address can be translated, so the process stops instead of
    // going on.
    if (area == MAP_FAILED) {
        std::fputs("machine: cannot reserve the emulated conventional memory\n", stderr);
        std::abort();
    }
    bytes_ = static_cast<std::uint8_t*>(area);
}

std::uint8_t* ConventionalMemory::HostPointer(std::uint32_t linear, std::uint32_t length)
{
    if (linear > Size || length > Size - linear)
        return nullptr;
    return bytes_ + linear;
}

bool ConventionalMemory::LinearAddress(const void* host, std::uint32_t& linear) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(host);
    const auto base = reinterpret_cast<std::uintptr_t>(bytes_);
    // The pointer base + Size, one past the end, counts as outside, so valid results run from 0 to
    // FFFFFh.
    if (at < base || at - base >= Size)
        return false;
    linear = static_cast<std::uint32_t>(at - base);
    return true;
}

bool ConventionalMemory::Allocate(std::uint16_t paragraphs, std::uint16_t& segment, std::uint16_t& largest)
{
    // First fit over the gaps between the blocks (kept sorted by segment).
    std::uint32_t start = FirstSegment;
    std::uint32_t biggest = 0;
    // The loop runs one step past the last block so that the gap up to EndSegment is tried as
    // well.
    for (std::size_t i = 0; i <= blocks_.size(); ++i) {
        const std::uint32_t end = i < blocks_.size() ? blocks_[i].segment : EndSegment;
        const std::uint32_t gap = end - start;
        if (paragraphs > 0 && gap >= paragraphs) {
            Block block{static_cast<std::uint16_t>(start), paragraphs};
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i), block);
            segment = block.segment;
            return true;
        }
        // largest reports the biggest gap seen: with one block at 1000h of 8000h paragraphs, a
        // request for 2000h fails with largest 1000h.
        biggest = std::max(biggest, gap);
        if (i < blocks_.size())
            start = static_cast<std::uint32_t>(blocks_[i].segment) + blocks_[i].paragraphs;
    }
    largest = static_cast<std::uint16_t>(biggest);
    return false;
}

bool ConventionalMemory::Free(std::uint16_t segment)
{
    auto it = std::find_if(blocks_.begin(), blocks_.end(),
                           [segment](const Block& b) { return b.segment == segment; });
    if (it == blocks_.end())
        return false;
    blocks_.erase(it);
    return true;
}

bool ConventionalMemory::Resize(std::uint16_t segment, std::uint16_t paragraphs, std::uint16_t& largest)
{
    auto it = std::find_if(blocks_.begin(), blocks_.end(),
                           [segment](const Block& b) { return b.segment == segment; });
    if (it == blocks_.end()) {
        largest = 0;
        return false;
    }
    const auto next = it + 1;
    const std::uint32_t end = next != blocks_.end() ? next->segment : EndSegment;
    // room is counted from the block's own start, so it includes the block's present size: a block
    // at 1000h followed by one at 1400h can become at most 400h paragraphs.
    const std::uint32_t room = end - segment;
    // Zero paragraphs is refused, and largest is set on both kinds of failure.
    if (paragraphs == 0 || paragraphs > room) {
        largest = static_cast<std::uint16_t>(room);
        return false;
    }
    it->paragraphs = paragraphs;
    return true;
}

void ConventionalMemory::Reset()
{
    // The two memsets skip the 64 KB from A0000h, so whatever the card shows through the window
    // survives Reset.
    std::memset(bytes_, 0, VideoWindow);
    std::memset(bytes_ + VideoWindow + VideoWindowSize, 0, Size - VideoWindow - VideoWindowSize);
    blocks_.clear();
    // The image is written after the zeroing, so the zeroing cannot wipe it.
    if (powerOnImage_)
        powerOnImage_();
}

} // namespace platform
