/*
 * Keeps the emulated first megabyte as one zero-filled host array behind a process-wide instance,
 * turns emulated linear addresses into pointers into it, and hands out DOS memory blocks between
 * FirstSegment and EndSegment. Blocks sit in a vector sorted by segment. Allocate puts a block in
 * the first gap that fits and gives it a selector from a counter that steps by 8. Free removes a
 * block by that selector, and Reset zeroes the bytes, drops every block and restarts the counter.
 */
#include "platform/ConventionalMemory.h"

#include <algorithm>
#include <cstring>

namespace platform {

ConventionalMemory& ConventionalMemory::Instance()
{
    static ConventionalMemory memory;
    return memory;
}

ConventionalMemory::ConventionalMemory()
    : bytes_(new std::uint8_t[Size]())
{
}

std::uint8_t* ConventionalMemory::HostPointer(std::uint32_t linear, std::uint32_t length)
{
    // Written as length > Size - linear so that no sum can wrap: linear FFFFFh passes with length
    // 1 and fails with length 2.
    if (linear > Size || length > Size - linear)
        return nullptr;
    return bytes_.get() + linear;
}

bool ConventionalMemory::Allocate(std::uint16_t paragraphs, std::uint16_t& segment,
                                  std::uint16_t& selector, std::uint16_t& largest)
{
    // First fit over the gaps between the blocks (kept sorted by segment).
    std::uint32_t start = FirstSegment;
    std::uint32_t biggest = 0;
    // The loop runs one step past the last block so that the gap up to EndSegment is tried too.
    for (std::size_t i = 0; i <= blocks_.size(); ++i) {
        const std::uint32_t end = i < blocks_.size() ? blocks_[i].segment : EndSegment;
        const std::uint32_t gap = end - start;
        // A request for zero paragraphs never succeeds; it falls through and only reports the
        // largest gap.
        if (paragraphs > 0 && gap >= paragraphs) {
            Block block{static_cast<std::uint16_t>(start), paragraphs, nextSelector_};
            nextSelector_ = static_cast<std::uint16_t>(nextSelector_ + 8);
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i), block);
            segment = block.segment;
            selector = block.selector;
            return true;
        }
        biggest = std::max(biggest, gap);
        // The next gap starts just past block i, so a block at 1000h of 100h paragraphs leaves a
        // gap from 1100h.
        if (i < blocks_.size())
            start = static_cast<std::uint32_t>(blocks_[i].segment) + blocks_[i].paragraphs;
    }
    largest = static_cast<std::uint16_t>(biggest);
    return false;
}

bool ConventionalMemory::Free(std::uint16_t selector)
{
    auto it = std::find_if(blocks_.begin(), blocks_.end(),
                           [selector](const Block& b) { return b.selector == selector; });
    if (it == blocks_.end())
        return false;
    blocks_.erase(it);
    return true;
}

void ConventionalMemory::Reset()
{
    std::memset(bytes_.get(), 0, Size);
    blocks_.clear();
    nextSelector_ = 0x0100;
}

} // namespace platform
