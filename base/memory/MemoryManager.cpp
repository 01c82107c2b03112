#include "base/memory/MemoryManager.h"

#include "platform/files/Console.h"
#include "platform/dpmi/DpmiHost.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace {

std::unique_ptr<MemoryManager>& Slot()
{
    static std::unique_ptr<MemoryManager> instance;
    return instance;
}

std::uint32_t Load32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Counters are 32-bit, as in the 32-bit program; the sums wrap instead of
// overflowing.
std::int32_t Add32(std::int32_t a, std::size_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Sub32(std::int32_t a, std::size_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The copy of the copy routines: single bytes until the aligned side (the
// destination or the source) reaches a multiple of 4, then 4-byte units, then
// the tail; counts up to 3 go bytewise. For regions that do not overlap (or
// when the destination lies before the source) the result is that of a plain
// forward copy, and memmove gives it fastest. A destination that overlaps
// the source from above sees the unit-wise pattern of the original routine,
// so that case runs the loop as written.
void CopyAligned(const void* source, void* destination, std::size_t count, bool onSource)
{
    if (count == 0)
        return;
    const auto* s = static_cast<const std::uint8_t*>(source);
    auto* d = static_cast<std::uint8_t*>(destination);
    const auto sa = reinterpret_cast<std::uintptr_t>(s);
    const auto da = reinterpret_cast<std::uintptr_t>(d);
    if (da <= sa || da >= sa + count) {
        std::memmove(d, s, count);
        return;
    }
    std::size_t lead = 0;
    if (count > 3) {
        const std::uintptr_t a = onSource ? sa : da;
        lead = (4 - (a & 3)) & 3;
    } else {
        lead = count;
    }
    for (std::size_t i = 0; i < lead; ++i)
        *d++ = *s++;
    count -= lead;
    for (; count >= 4; count -= 4, s += 4, d += 4) {
        std::uint32_t unit;
        std::memcpy(&unit, s, 4);
        std::memcpy(d, &unit, 4);
    }
    while (count-- > 0)
        *d++ = *s++;
}

void CopyRectAligned(const void* source, void* destination, std::size_t width, std::size_t rows,
                     std::ptrdiff_t sourceGap, std::ptrdiff_t destinationGap, bool onSource)
{
    auto s = reinterpret_cast<std::uintptr_t>(source);
    auto d = reinterpret_cast<std::uintptr_t>(destination);
    for (std::size_t row = 0; row < rows; ++row) {
        CopyAligned(reinterpret_cast<const void*>(s), reinterpret_cast<void*>(d), width, onSource);
        s += width + static_cast<std::uintptr_t>(sourceGap);
        d += width + static_cast<std::uintptr_t>(destinationGap);
    }
}

} // namespace

MemoryManager& MemoryManager::Instance()
{
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<MemoryManager>();
    return *slot;
}

void MemoryManager::DestroyInstance()
{
    Slot().reset();
}

MemoryManager* MemoryManager::Live()
{
    return Slot().get();
}

void MemoryManager::Release(void* block)
{
    if (MemoryManager* live = Live())
        live->Free(block);
    else
        std::free(block);
}

MemoryManager::MemoryManager()
{
    // The host has no paged-out code, so the manager's own routines need no
    // lock for interrupt-time callers; data locks go through Lock below.
    platform::DpmiHost& host = platform::DpmiHost::Instance();

    platform::DpmiRegisters regs;
    regs.SetAX(platform::dpmi::GetVersion);
    host.Call(regs);
    if (!regs.carry) {
        dpmiMajor_ = regs.AH();
        dpmiMinor_ = regs.AL();
        dpmiFlags_ = regs.BX();
        processorType_ = regs.CL();
    }

    regs = platform::DpmiRegisters();
    regs.SetAX(platform::dpmi::GetPageSize);
    host.Call(regs);
    pageSize_ = regs.carry ? 4096 : regs.CX();

    std::uint8_t info[platform::dpmi::FreeMemoryInfoSize] = {};
    regs = platform::DpmiRegisters();
    regs.SetAX(platform::dpmi::GetFreeMemoryInfo);
    regs.hostPointer = info;
    host.Call(regs);
    if (!regs.carry)
        for (int i = 0; i < 12; ++i)
            freeMemoryInfo_[static_cast<std::size_t>(i)] = Load32(info + 4 * i);

    // Big-memory test: 8 MB through the counted path (so the peak includes
    // them), locked and unlocked again.
    void* block = Alloc(BigMemoryTestSize);
    if (block != nullptr) {
        if (Lock(block, BigMemoryTestSize)) {
            Unlock(block, BigMemoryTestSize);
            bigMemory_ = 1;
        }
        Free(block);
    }
}

MemoryManager::~MemoryManager() = default;

void MemoryManager::Count(void* block, std::size_t requested)
{
    const std::size_t counted = BlockSize(block);
    blocks_.Put(block, BlockRecord{requested, counted});
    current_ = Add32(current_, counted);
    if (current_ > peak_)
        peak_ = current_;
}

void* MemoryManager::Alloc(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    void* block = std::malloc(size);
    if (block == nullptr)
        return nullptr;
    Count(block, size);
    return block;
}

void* MemoryManager::AllocFilled(std::size_t size, int value)
{
    void* block = Alloc(size);
    if (block != nullptr)
        std::memset(block, value, size);
    return block;
}

void* MemoryManager::AllocNamed(std::size_t size, int /*tag*/, const char* /*name*/)
{
    return Alloc(size);
}

void MemoryManager::Free(void* block)
{
    if (block == nullptr)
        return;
    BlockRecord record;
    if (blocks_.Take(block, record))
        current_ = Sub32(current_, record.counted);
    // A block missing from the record came from an earlier manager (tests
    // recreate it); it is released without touching this one's totals.
    std::free(block);
}

std::size_t MemoryManager::BlockSize(const void* block)
{
    return block == nullptr ? 0 : malloc_usable_size(const_cast<void*>(block));
}

std::size_t MemoryManager::FreeHeapBytes()
{
    return mallinfo2().fordblks;
}

std::size_t MemoryManager::LargestFreeBlock()
{
    return mallinfo2().keepcost;
}

std::uint32_t MemoryManager::AllocConventional(std::uint32_t size)
{
    const std::uint32_t paragraphs = static_cast<std::uint32_t>((static_cast<std::uint64_t>(size) + 15) / 16);
    if (paragraphs > 0xFFFF)
        return 0;
    platform::DpmiRegisters regs;
    regs.SetAX(platform::dpmi::AllocateDosMemory);
    regs.SetBX(static_cast<std::uint16_t>(paragraphs));
    platform::DpmiHost::Instance().Call(regs);
    if (regs.carry)
        return 0;
    // The selector in DX is not kept.
    return static_cast<std::uint32_t>(regs.AX()) * 16;
}

int MemoryManager::LockCall(std::uint16_t function, const void* address, std::uint32_t size)
{
    if (address == nullptr)
        return 0;
    platform::DpmiRegisters regs;
    regs.SetAX(function);
    regs.hostPointer = const_cast<void*>(address);
    regs.SetSIDI(size);
    platform::DpmiHost::Instance().Call(regs);
    return regs.carry ? 0 : 1;
}

int MemoryManager::Lock(const void* address, std::uint32_t size)
{
    return LockCall(platform::dpmi::LockRegion, address, size);
}

int MemoryManager::Unlock(const void* address, std::uint32_t size)
{
    return LockCall(platform::dpmi::UnlockRegion, address, size);
}

int MemoryManager::LockRange(const void* start, const void* end)
{
    const auto size = reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(start);
    return Lock(start, static_cast<std::uint32_t>(size));
}

int MemoryManager::UnlockRange(const void* start, const void* end)
{
    const auto size = reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(start);
    return Unlock(start, static_cast<std::uint32_t>(size));
}

std::uint32_t MemoryManager::SetBit(std::uint32_t* words, std::uint32_t i, int value)
{
    const std::uint32_t mask = 0x80000000u >> (i % 32);
    std::uint32_t& word = words[i / 32];
    if (value != 0)
        word |= mask;
    else
        word &= ~mask;
    return word;
}

int MemoryManager::TestBit(const std::uint32_t* words, std::uint32_t i)
{
    return (words[i / 32] & (0x80000000u >> (i % 32))) != 0 ? 1 : 0;
}

std::uint32_t MemoryManager::ReverseBits(std::uint32_t value)
{
    std::uint32_t result = 0;
    for (int i = 0; i < 32; ++i) {
        result = (result << 1) | (value & 1);
        value >>= 1;
    }
    return result;
}

std::uint32_t MemoryManager::SwapBytes32(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

std::uint16_t MemoryManager::SwapBytes16(std::uint16_t value)
{
    return static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

void MemoryManager::Copy(const void* source, void* destination, std::size_t count)
{
    CopyAligned(source, destination, count, false);
}

void MemoryManager::CopySourceAligned(const void* source, void* destination, std::size_t count)
{
    CopyAligned(source, destination, count, true);
}

void MemoryManager::CopyRect(const void* source, void* destination, std::size_t width,
                             std::size_t rows, std::ptrdiff_t sourceGap,
                             std::ptrdiff_t destinationGap)
{
    CopyRectAligned(source, destination, width, rows, sourceGap, destinationGap, false);
}

void MemoryManager::CopyRectSourceAligned(const void* source, void* destination, std::size_t width,
                                          std::size_t rows, std::ptrdiff_t sourceGap,
                                          std::ptrdiff_t destinationGap)
{
    CopyRectAligned(source, destination, width, rows, sourceGap, destinationGap, true);
}

void MemoryManager::FillRect(void* destination, std::size_t width, std::size_t rows,
                             std::ptrdiff_t gap, int value)
{
    if (width == 0 || rows == 0)
        return;
    if (gap == 0) {
        std::memset(destination, value, width * rows);
        return;
    }
    auto d = reinterpret_cast<std::uintptr_t>(destination);
    for (std::size_t row = 0; row < rows; ++row) {
        std::memset(reinterpret_cast<void*>(d), value, width);
        d += width + static_cast<std::uintptr_t>(gap);
    }
}

void MemoryManager::Fill(void* destination, int value, std::size_t count)
{
    if (count != 0)
        std::memset(destination, value, count);
}

// The transparent copies look at the source four bytes at a time and skip a
// word that is entirely 0 at once; in other words every non-zero byte (pixel)
// is stored singly. The original read whole words even past the end of a
// source whose length is no multiple of 4; here the remainder is read byte by
// byte (pixel by pixel), so nothing past the source is touched.
void MemoryManager::CopyTransparent8(const void* source, void* destination, std::size_t count)
{
    const auto* s = static_cast<const std::uint8_t*>(source);
    auto* d = static_cast<std::uint8_t*>(destination);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, s + i, 4);
        if (word == 0)
            continue;
        for (std::size_t k = i; k < i + 4; ++k)
            if (s[k] != 0)
                d[k] = s[k];
    }
    for (; i < count; ++i)
        if (s[i] != 0)
            d[i] = s[i];
}

void MemoryManager::CopyTransparent16(const void* source, void* destination, std::size_t count)
{
    const auto* s = static_cast<const std::uint8_t*>(source);
    auto* d = static_cast<std::uint8_t*>(destination);
    const std::size_t bytes = count * 2;
    std::size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, s + i, 4);
        if (word == 0)
            continue;
        for (std::size_t k = i; k < i + 4; k += 2) {
            if (s[k] != 0 || s[k + 1] != 0) {
                d[k] = s[k];
                d[k + 1] = s[k + 1];
            }
        }
    }
    if (i < bytes && (s[i] != 0 || s[i + 1] != 0)) {
        d[i] = s[i];
        d[i + 1] = s[i + 1];
    }
}

void MemoryManager::CopyRectTransparent16(const void* source, void* destination, std::size_t width,
                                          std::size_t rows, std::ptrdiff_t sourceGap,
                                          std::ptrdiff_t destinationGap)
{
    auto s = reinterpret_cast<std::uintptr_t>(source);
    auto d = reinterpret_cast<std::uintptr_t>(destination);
    for (std::size_t row = 0; row < rows; ++row) {
        CopyTransparent16(reinterpret_cast<const void*>(s), reinterpret_cast<void*>(d), width);
        s += 2 * width + static_cast<std::uintptr_t>(sourceGap);
        d += 2 * width + static_cast<std::uintptr_t>(destinationGap);
    }
}

// The heap dump walks the manager's own record of its blocks, never the bytes
// of the heap: the original walked the run-time heap and took the length of a
// "named" block from the first bytes of the user's data, so that any block
// whose data began with those letters sent the walk off the heap. Only the
// sizes the manager recorded are used here, and at most the bytes the caller
// asked for are shown. The named-allocation format never occurs (AllocNamed
// makes plain blocks), so the net sum of named blocks is 0.
void MemoryManager::HeapDump(const char* title) const
{
    using platform::Console;
    static const char kLine[] = "-------------------------------------------------------------";
    Console::Print("\n%s\n", kLine);
    Console::Print("HeapDump: %s\n", title);
    Console::Print("\n");
    std::int64_t used = 0;
    for (const auto& [address, record] : blocks_.Sorted()) {
        const int size = static_cast<int>(record.counted);
        used += size;
        Console::Print("  %s block at %p of size %4.4d/%4.4X  data: ", "USED", address, size,
                       static_cast<unsigned>(size));
        const auto* bytes = static_cast<const unsigned char*>(address);
        const std::size_t shown = record.requested < 64 ? record.requested : 64;
        for (std::size_t i = 0; i < shown; ++i) {
            const unsigned char c = bytes[i];
            if (c >= 0x20 && c < 0x7F)
                Console::Print("%c ", c);
            else
                Console::Print("$%x ", c);
        }
        Console::Print("\n");
    }
    Console::Print(blocks_.Empty() ? "OK - heap is empty\n" : "OK - end of heap\n");
    Console::Print("SumUsedBlocks: %d     SumFreeBlocks: %d    SumUsedTorvaneBlocks(netto): %d\n",
                   static_cast<int>(used), static_cast<int>(FreeHeapBytes()), 0);
    Console::Print("\n");
    Console::Print("HeapDump END: %s \n", title);
    Console::Print("%s\n", kLine);
}
