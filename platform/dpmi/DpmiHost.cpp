/*
 * Answers DPMI interrupt 31h calls made on a register record. Call counts each function, fails it
 * at once if a test has refused it, and otherwise dispatches to the descriptor, DOS memory, linear
 * block, lock, real-mode interrupt, physical mapping and extender handlers, reporting failure as
 * an error code in AX with the carry flag set. Selectors live in a map from selector to
 * descriptor, seeded with the program's code and data selectors, and each DOS block pairs a
 * ConventionalMemory block with a selector whose descriptor remembers its segment. Linear blocks
 * are host arrays registered with LinearMemory between 10000000h and 80000000h and charged against
 * a byte limit. FarRead and FarWrite resolve a selector and offset through the descriptors and
 * copy page by page through LinearMemory.
 */
#include "platform/dpmi/DpmiHost.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"
#include "platform/dpmi/Processor.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Figures the host reports in its free-memory information (in pages of
// 4 KB unless said otherwise): a machine with 64 MB of memory, most of it free.
constexpr std::uint32_t kTotalPages = 16384;
constexpr std::uint32_t kFreePages = 14336;
constexpr std::uint32_t kUnavailable = 0xFFFFFFFFu;

// Selectors the host hands out: local descriptor table entries at
// privilege level 3, from 0107h on in steps of 8.
constexpr std::uint32_t kFirstSelector = 0x0107;
constexpr std::uint32_t kSelectorStep = 8;

// Where linear blocks (0501h) are placed: far from conventional and extended
// memory and below the display cards' frame buffer apertures.
constexpr std::uint32_t kLinearBlockBase = 0x10000000;
constexpr std::uint32_t kLinearBlockEnd = 0x80000000;
// The default byte budget for linear blocks is the free pages reported at start: 14336 x 4096 =
// 58720256 bytes, or 56 MB.
constexpr std::uint32_t kDefaultLinearLimit = kFreePages * 4096;

std::uint32_t WholePages(std::uint32_t size)
{
    // Rounds up to a multiple of 4096 bytes, so 1 gives 4096, 4096 stays 4096 and 4097 gives 8192.
    // Any size above FFFFF000h wraps to 0, which MakeLinearBlock refuses.
    return (size + 4095) & ~std::uint32_t{4095};
}

} // namespace

DpmiHost& DpmiHost::Instance()
{
    static DpmiHost host;
    return host;
}

DpmiHost::DpmiHost() : linearLimit_(kDefaultLinearLimit)
{
    // Seeded here so that the program's selectors resolve before any call is made.
    AddProgramSelectors();
}

void DpmiHost::AddProgramSelectors()
{
    // Both selectors cover the whole 32-bit space from base 0. Their DOS segment of 0 marks them
    // as not being DOS blocks.
    descriptors_[Processor::ProgramCode] = Descriptor{0, 0xFFFFFFFFu, 0};
    descriptors_[Processor::ProgramData] = Descriptor{0, 0xFFFFFFFFu, 0};
}

void DpmiHost::Fail(DpmiRegisters& regs, std::uint16_t error)
{
    regs.SetAX(error);
    regs.carry = true;
}

std::uint16_t DpmiHost::NewSelector(const Descriptor& descriptor)
{
    // Tries 0107h, 010Fh, 0117h and so on, and takes the first selector with no descriptor, so
    // freed selectors are reused lowest first. A result of 0 means none is free, since 0 is never
    // handed out.
    for (std::uint32_t s = kFirstSelector; s <= 0xFFFF; s += kSelectorStep) {
        const auto selector = static_cast<std::uint16_t>(s);
        if (descriptors_.count(selector) == 0) {
            descriptors_[selector] = descriptor;
            return selector;
        }
    }
    return 0;
}

const Descriptor* DpmiHost::Find(std::uint16_t selector) const
{
    auto it = descriptors_.find(selector);
    return it == descriptors_.end() ? nullptr : &it->second;
}

std::uint32_t DpmiHost::Resolve(std::uint16_t selector, std::uint32_t offset, std::uint32_t size) const
{
    const Descriptor* d = Find(selector);
    if (d == nullptr)
        Processor::Instance().GeneralProtectionFault("a selector that is not valid", selector);
    // A zero size skips the limit check and gives just base + offset.
    if (size == 0)
        return d->base + offset;
    // Written as size - 1 > limit - offset so that neither side wraps. With limit FFFh and offset
    // FF0h, size 10h ends on byte FFFh and passes, while size 11h fails.
    if (offset > d->limit || size - 1 > d->limit - offset)
        Processor::Instance().GeneralProtectionFault("an access beyond the segment limit", offset);
    return d->base + offset;
}

void DpmiHost::Call(DpmiRegisters& regs)
{
    const std::uint16_t function = regs.AX();
    // The count is taken before the refusal check, so refused calls still show in CallCount.
    ++calls_[function];
    // Carry starts clear, and only Fail sets it.
    regs.carry = false;
    if (refused_.count(function)) {
        Refused(regs, function);
        return;
    }
    switch (function) {
    case dpmi::AllocateDescriptors: {
        // CX consecutive descriptors, base 0 and limit 0.
        const std::uint32_t count = regs.CX();
        if (count == 0) {
            Fail(regs, dpmi::ErrorInvalidValue);
            return;
        }
        // Looks for count free selectors 8 apart, with the first tried anywhere from 0107h on. The
        // bound keeps the last one within FFFFh, so for count 2 the first can be at most FFF7h.
        for (std::uint32_t first = kFirstSelector; first + (count - 1) * kSelectorStep <= 0xFFFF;
             first += kSelectorStep) {
            bool free = true;
            for (std::uint32_t i = 0; i < count && free; ++i)
                free = descriptors_.count(static_cast<std::uint16_t>(first + i * kSelectorStep)) == 0;
            if (free) {
                for (std::uint32_t i = 0; i < count; ++i)
                    descriptors_[static_cast<std::uint16_t>(first + i * kSelectorStep)] = Descriptor{};
                regs.SetAX(static_cast<std::uint16_t>(first));
                return;
            }
        }
        Fail(regs, dpmi::ErrorDescriptorUnavailable);
        return;
    }
    case dpmi::FreeDescriptor: {
        auto it = descriptors_.find(regs.BX());
        // The program's own code and data selectors can never be freed.
        if (it == descriptors_.end() || regs.BX() == Processor::ProgramCode ||
            regs.BX() == Processor::ProgramData) {
            Fail(regs, dpmi::ErrorInvalidSelector);
            return;
        }
        descriptors_.erase(it);
        return;
    }
    case dpmi::GetSegmentBase:
    case dpmi::SetSegmentBase:
    case dpmi::SetSegmentLimit: {
        auto it = descriptors_.find(regs.BX());
        if (it == descriptors_.end()) {
            Fail(regs, dpmi::ErrorInvalidSelector);
            return;
        }
        // The value is read for every case but used only by the two Set functions. CX is the high
        // half, matching what the Get branch writes back.
        const std::uint32_t value = DpmiRegisters::Pair(regs.CX(), regs.DX());
        if (function == dpmi::GetSegmentBase) {
            regs.SetCX(static_cast<std::uint16_t>(it->second.base >> 16));
            regs.SetDX(static_cast<std::uint16_t>(it->second.base));
        } else if (function == dpmi::SetSegmentBase) {
            it->second.base = value;
        } else {
            // Limits above 1 MB are page-granular: their low 12 bits are set.
            if (value > 0xFFFFF && (value & 0xFFF) != 0xFFF) {
                Fail(regs, dpmi::ErrorInvalidValue);
                return;
            }
            it->second.limit = value;
        }
        return;
    }
    case dpmi::AllocateDosMemory: {
        std::uint16_t segment = 0, largest = 0;
        if (!ConventionalMemory::Instance().Allocate(regs.BX(), segment, largest)) {
            Fail(regs, dpmi::ErrorDosInsufficientMemory);
            // BX is written after Fail, so AX holds the error and BX the largest free gap in
            // paragraphs.
            regs.SetBX(largest);
            return;
        }
        // The descriptor covers exactly the block: base segment x 16 and limit paragraphs x 16 -
        // 1. So 10h paragraphs at segment 1000h give base 10000h and limit FFh.
        const std::uint16_t selector =
            NewSelector(Descriptor{static_cast<std::uint32_t>(segment) * 16,
                                   static_cast<std::uint32_t>(regs.BX()) * 16 - 1, segment});
        if (selector == 0) {
            // The block is handed back when no selector is free, so a failed call leaves no block
            // behind.
            ConventionalMemory::Instance().Free(segment);
            Fail(regs, dpmi::ErrorDescriptorUnavailable);
            return;
        }
        regs.SetAX(segment);
        regs.SetDX(selector);
        return;
    }
    case dpmi::FreeDosMemory: {
        auto it = descriptors_.find(regs.DX());
        // A DOS segment of 0 marks a selector that 0100h did not make. The descriptor is erased
        // only after the conventional block has been freed.
        if (it == descriptors_.end() || it->second.dosSegment == 0 ||
            !ConventionalMemory::Instance().Free(it->second.dosSegment)) {
            Fail(regs, dpmi::ErrorInvalidSelector);
            return;
        }
        descriptors_.erase(it);
        return;
    }
    case dpmi::ResizeDosMemory:
        ResizeDos(regs);
        return;
    case dpmi::SimulateRealModeInterrupt:
        SimulateRealModeInterrupt(regs);
        return;
    case dpmi::GetVersion:
        // Version 0.90 of a 32-bit host with virtual memory, on a Pentium,
        // with the interrupt controllers at their usual bases.
        regs.SetAX(0x005A);
        regs.SetBX(0x0005);
        regs.ecx = (regs.ecx & 0xFFFFFF00u) | 5;
        regs.SetDX(0x0870);
        return;
    case dpmi::GetFreeMemoryInfo:
        FreeMemoryInfo(regs);
        return;
    case dpmi::AllocateMemoryBlock:
        AllocateLinearBlock(regs);
        return;
    case dpmi::FreeMemoryBlock:
        FreeLinearBlock(regs);
        return;
    case dpmi::ResizeMemoryBlock:
        ResizeLinearBlock(regs);
        return;
    case dpmi::LockRegion:
        Lock(regs, true);
        return;
    case dpmi::UnlockRegion:
        Lock(regs, false);
        return;
    case dpmi::GetPageSize:
        regs.SetBXCX(4096);
        return;
    case dpmi::MapPhysicalAddress: {
        std::uint32_t linear = 0;
        if (!LinearMemory::Instance().MapPhysical(regs.BXCX(), regs.SIDI(), linear)) {
            Fail(regs, dpmi::ErrorInvalidValue);
            return;
        }
        regs.SetBXCX(linear);
        return;
    }
    case dpmi::ExtenderSystemInfo: {
        std::uint32_t edi = 0;
        if (!Processor::Instance().SystemInformation(edi)) {
            Fail(regs, dpmi::ErrorUnsupported);
            return;
        }
        regs.edi = edi;
        return;
    }
    case dpmi::ExtenderPageTableAccess: {
        std::uint32_t ecx = 0, edx = 0, esi = 0, edi = 0;
        if (!Processor::Instance().PageTableAccess(ecx, edx, esi, edi)) {
            Fail(regs, dpmi::ErrorUnsupported);
            return;
        }
        regs.ecx = ecx;
        regs.edx = edx;
        regs.esi = esi;
        regs.edi = edi;
        return;
    }
    default:
        Fail(regs, dpmi::ErrorUnsupported);
        return;
    }
}

void DpmiHost::Refused(DpmiRegisters& regs, std::uint16_t function)
{
    // RefuseWith can choose the error for a function. Otherwise DOS memory requests fail with the
    // DOS insufficient-memory code and everything else with memory-unavailable.
    auto chosen = refusalCodes_.find(function);
    if (chosen != refusalCodes_.end()) {
        Fail(regs, chosen->second);
    } else if (function == dpmi::AllocateDosMemory || function == dpmi::ResizeDosMemory) {
        Fail(regs, dpmi::ErrorDosInsufficientMemory);
    } else {
        Fail(regs, dpmi::ErrorMemoryUnavailable);
    }
    // A refused DOS memory request reports no paragraphs free.
    if (function == dpmi::AllocateDosMemory || function == dpmi::ResizeDosMemory)
        regs.SetBX(0);
}

// Resizes the DOS block behind the selector in DX to BX paragraphs and keeps the descriptor limit
// in step, so growing from 10h to 20h paragraphs raises the limit from FFh to 1FFh.
void DpmiHost::ResizeDos(DpmiRegisters& regs)
{
    auto it = descriptors_.find(regs.DX());
    if (it == descriptors_.end() || it->second.dosSegment == 0) {
        Fail(regs, dpmi::ErrorInvalidSelector);
        return;
    }
    // Zero is turned away here with invalid-value rather than reaching Resize, which would report
    // it as too little memory.
    if (regs.BX() == 0) {
        Fail(regs, dpmi::ErrorInvalidValue);
        return;
    }
    std::uint16_t largest = 0;
    if (!ConventionalMemory::Instance().Resize(it->second.dosSegment, regs.BX(), largest)) {
        Fail(regs, dpmi::ErrorDosInsufficientMemory);
        regs.SetBX(largest);
        return;
    }
    it->second.limit = static_cast<std::uint32_t>(regs.BX()) * 16 - 1;
}

void DpmiHost::FreeMemoryInfo(DpmiRegisters& regs)
{
    if (regs.hostPointer == nullptr) {
        Fail(regs, dpmi::ErrorInvalidLinearAddress);
        return;
    }
    // Clamped at 0 when the limit has been set below what is already in use. With the default
    // limit and no blocks, freePages is 14336.
    const std::uint32_t freeBytes = linearLimit_ > linearUsed_ ? linearLimit_ - linearUsed_ : 0;
    const std::uint32_t freePages = freeBytes / 4096;
    // Only the free figures follow the linear block budget; the total and address-space figures
    // stay fixed.
    const std::uint32_t values[12] = {
        freePages * 4096, // largest free block in bytes
        freePages,        // maximum unlocked page allocation
        freePages,        // maximum locked page allocation
        kTotalPages * 16, // linear address space in pages
        freePages,        // total unlocked pages
        freePages,        // free pages
        kTotalPages,      // total physical pages
        kTotalPages * 16 - (kTotalPages - freePages), // free linear address space
        kUnavailable,     // size of the paging file
        kUnavailable, kUnavailable, kUnavailable, // reserved
    };
    auto* out = static_cast<std::uint8_t*>(regs.hostPointer);
    for (int i = 0; i < 12; ++i)
        Put32(out + 4 * i, values[i]);
}

// Builds a block of size bytes rounded up to whole pages, without registering it, and returns 0 or
// a DPMI error code. released is the reservation of a block that is about to be replaced, so a
// resize is charged only for what it adds.
std::uint16_t DpmiHost::MakeLinearBlock(std::uint32_t size, std::uint32_t released, LinearBlock& block)
{
    if (size == 0)
        return dpmi::ErrorInvalidValue;
    const std::uint32_t pages = WholePages(size);
    // With a 56 MB limit and a single 1 MB block, resizing that block to 2 MB gives used 0, so the
    // 2 MB fits.
    const std::uint32_t used = linearUsed_ - released;
    // The check is written as used > limit - pages so that the sum cannot overflow.
    if (pages == 0 || pages > linearLimit_ || used > linearLimit_ - pages)
        return dpmi::ErrorMemoryUnavailable;
    // First fit in linear address order, a free page after every block.
    std::uint32_t at = kLinearBlockBase;
    // Walks the blocks in address order and stops at the first gap that holds the block plus a
    // free guard page. Otherwise at moves past each block and its guard page, so one 8192-byte
    // block at 10000000h puts the next block at 10003000h. During a resize the old block is still
    // in the map, so the new block never overlaps it.
    for (const auto& [linear, existing] : linearBlocks_) {
        if (linear >= at && linear - at >= pages + 4096)
            break;
        at = std::max(at, linear + existing.reserved + 4096);
    }
    if (at >= kLinearBlockEnd || kLinearBlockEnd - at < pages)
        return dpmi::ErrorMemoryUnavailable;
    // With nothrow, a failed host allocation becomes a DPMI error instead of an exception. The
    // bytes are left uninitialised.
    block.memory.reset(new (std::nothrow) std::uint8_t[pages]);
    if (!block.memory)
        return dpmi::ErrorMemoryUnavailable;
    block.linear = at;
    block.reserved = pages;
    block.handle = nextHandle_++;
    // Handles count from 1 and skip 0 when the counter wraps.
    if (nextHandle_ == 0)
        nextHandle_ = 1;
    return 0;
}

std::map<std::uint32_t, DpmiHost::LinearBlock>::iterator DpmiHost::FindHandle(std::uint32_t handle)
{
    // A linear search, because the map is keyed by address rather than by handle.
    for (auto it = linearBlocks_.begin(); it != linearBlocks_.end(); ++it)
        if (it->second.handle == handle)
            return it;
    return linearBlocks_.end();
}

void DpmiHost::AllocateLinearBlock(DpmiRegisters& regs)
{
    LinearBlock block;
    if (const std::uint16_t error = MakeLinearBlock(regs.BXCX(), 0, block)) {
        Fail(regs, error);
        return;
    }
    // The raw pointer given to LinearMemory stays valid after the move below, since moving the
    // unique_ptr does not move the array.
    LinearMemory::Instance().AddLinearBlock(block.linear, block.reserved, block.memory.get());
    linearUsed_ += block.reserved;
    regs.SetBXCX(block.linear);
    // The address comes back in BX:CX and the handle in SI:DI.
    regs.SetSIDI(block.handle);
    linearBlocks_.emplace(block.linear, std::move(block));
}

void DpmiHost::FreeLinearBlock(DpmiRegisters& regs)
{
    auto it = FindHandle(regs.SIDI());
    if (it == linearBlocks_.end()) {
        Fail(regs, dpmi::ErrorInvalidHandle);
        return;
    }
    // Unregistered before the erase, because the erase frees the array that LinearMemory points
    // at.
    LinearMemory::Instance().RemoveLinearBlock(it->first);
    linearUsed_ -= it->second.reserved;
    linearBlocks_.erase(it);
}

void DpmiHost::ResizeLinearBlock(DpmiRegisters& regs)
{
    auto it = FindHandle(regs.SIDI());
    if (it == linearBlocks_.end()) {
        Fail(regs, dpmi::ErrorInvalidHandle);
        return;
    }
    LinearBlock block;
    // A resize always moves the block. A new block is built at a fresh address, so the caller gets
    // both a new address and a new handle.
    if (const std::uint16_t error = MakeLinearBlock(regs.BXCX(), it->second.reserved, block)) {
        Fail(regs, error);
        return;
    }
    // Copies the smaller of the two sizes, so growing keeps every old byte and shrinking keeps the
    // front part.
    std::memcpy(block.memory.get(), it->second.memory.get(), std::min(block.reserved, it->second.reserved));
    LinearMemory& memory = LinearMemory::Instance();
    // The old block is unregistered and released before the new one is added, so linearUsed_ never
    // counts both.
    memory.RemoveLinearBlock(it->first);
    linearUsed_ -= it->second.reserved;
    linearBlocks_.erase(it);
    memory.AddLinearBlock(block.linear, block.reserved, block.memory.get());
    linearUsed_ += block.reserved;
    regs.SetBXCX(block.linear);
    regs.SetSIDI(block.handle);
    linearBlocks_.emplace(block.linear, std::move(block));
}

void DpmiHost::DropLinearBlocks()
{
    for (const auto& entry : linearBlocks_)
        LinearMemory::Instance().RemoveLinearBlock(entry.first);
    linearBlocks_.clear();
    linearUsed_ = 0;
    // Handles restart at 1 along with the empty map.
    nextHandle_ = 1;
}

// Copies the registers from the real-mode call structure at hostPointer into a record, runs the
// interrupt numbered by BL through Machine, and writes the registers back. Only the fields read
// here are written back.
void DpmiHost::SimulateRealModeInterrupt(DpmiRegisters& regs)
{
    auto* rmcs = static_cast<std::uint8_t*>(regs.hostPointer);
    if (rmcs == nullptr) {
        Fail(regs, dpmi::ErrorInvalidLinearAddress);
        return;
    }
    // CX is the number of stack words to copy, and any nonzero count is refused.
    if (regs.CX() != 0) {
        Fail(regs, dpmi::ErrorInvalidValue); // no stack words are copied
        return;
    }
    namespace f = dpmi::rmcs;
    DpmiRegisters real;
    real.edi = Get32(rmcs + f::Edi);
    real.esi = Get32(rmcs + f::Esi);
    real.ebp = Get32(rmcs + f::Ebp);
    real.ebx = Get32(rmcs + f::Ebx);
    real.edx = Get32(rmcs + f::Edx);
    real.ecx = Get32(rmcs + f::Ecx);
    real.eax = Get32(rmcs + f::Eax);
    const std::uint16_t flags = Get16(rmcs + f::Flags);
    // Of the flags word, only the carry bit reaches the record.
    real.carry = (flags & 1) != 0;
    real.es = Get16(rmcs + f::Es);
    real.ds = Get16(rmcs + f::Ds);
    real.fs = Get16(rmcs + f::Fs);
    real.gs = Get16(rmcs + f::Gs);

    Machine::Instance().RealModeInterrupt(regs.BL(), real);

    Put32(rmcs + f::Edi, real.edi);
    Put32(rmcs + f::Esi, real.esi);
    Put32(rmcs + f::Ebp, real.ebp);
    Put32(rmcs + f::Ebx, real.ebx);
    Put32(rmcs + f::Edx, real.edx);
    Put32(rmcs + f::Ecx, real.ecx);
    Put32(rmcs + f::Eax, real.eax);
    // Every flag bit read from the structure is kept except bit 0, which takes the carry that the
    // interrupt left.
    Put16(rmcs + f::Flags, static_cast<std::uint16_t>((flags & ~1u) | (real.carry ? 1u : 0u)));
    Put16(rmcs + f::Es, real.es);
    Put16(rmcs + f::Ds, real.ds);
    Put16(rmcs + f::Fs, real.fs);
    Put16(rmcs + f::Gs, real.gs);
}

// A region is keyed by host address and size. A host pointer is used as given; otherwise BX:CX is
// translated through LinearMemory with SI:DI as the length, so a lock by linear address and an
// unlock by the host pointer it maps to match. Repeated locks add to a count and each unlock takes
// one away, dropping the entry at 0. Unlocking a region that was never locked succeeds and changes
// nothing.
void DpmiHost::Lock(DpmiRegisters& regs, bool lock)
{
    const std::uint32_t size = regs.SIDI();
    std::uintptr_t key;
    if (regs.hostPointer != nullptr) {
        key = reinterpret_cast<std::uintptr_t>(regs.hostPointer);
    } else {
        // An emulated linear address: it must be backed.
        std::uint8_t* host = LinearMemory::Instance().ToHost(regs.BXCX(), size);
        if (host == nullptr) {
            Fail(regs, dpmi::ErrorInvalidLinearAddress);
            return;
        }
        key = reinterpret_cast<std::uintptr_t>(host);
    }
    if (lock) {
        // Only locks are held to the limit; unlocks are never refused.
        if (size > lockLimit_) {
            Fail(regs, dpmi::ErrorMemoryUnavailable);
            return;
        }
        ++locked_[{key, size}];
    } else {
        auto it = locked_.find({key, size});
        if (it != locked_.end() && --it->second == 0)
            locked_.erase(it);
    }
}

void DpmiHost::Refuse(std::uint16_t function, bool refuse)
{
    if (refuse) {
        refused_.insert(function);
    } else {
        refused_.erase(function);
        // Withdrawing a refusal also forgets any error chosen with RefuseWith.
        refusalCodes_.erase(function);
    }
}

void DpmiHost::RefuseWith(std::uint16_t function, std::uint16_t error)
{
    refused_.insert(function);
    refusalCodes_[function] = error;
}

void DpmiHost::SetLinearMemoryLimit(std::uint32_t bytes)
{
    linearLimit_ = bytes;
}

void DpmiHost::SetLockLimit(std::uint32_t bytes)
{
    lockLimit_ = bytes;
}

bool DpmiHost::IsLocked(const void* address, std::uint32_t size) const
{
    return locked_.count({reinterpret_cast<std::uintptr_t>(address), size}) != 0;
}

int DpmiHost::CallCount(std::uint16_t function) const
{
    auto it = calls_.find(function);
    return it == calls_.end() ? 0 : it->second;
}

void DpmiHost::Reset()
{
    refused_.clear();
    refusalCodes_.clear();
    // Linear blocks are unregistered before LinearMemory's mappings are cleared, and the program
    // selectors are added back after the map is emptied, so they still resolve after Reset.
    DropLinearBlocks();
    linearLimit_ = kDefaultLinearLimit;
    lockLimit_ = 0xFFFFFFFFu;
    locked_.clear();
    calls_.clear();
    descriptors_.clear();
    AddProgramSelectors();
    LinearMemory::Instance().ClearMappings();
    ConventionalMemory::Instance().Reset();
}

namespace {

// Does nothing for n of 0, even with an invalid selector. Otherwise the whole range is resolved
// against the segment limit once, then copied in pieces that never cross a page boundary, asking
// LinearMemory for each page separately because neighbouring pages can lie in different host
// areas. A copy that starts 80h bytes before a boundary moves those 80h bytes first, then at most
// one page at a time.
void FarAccess(std::uint16_t selector, std::uint32_t offset, std::uint8_t* host, std::uint32_t n, bool write)
{
    if (n == 0)
        return;
    std::uint32_t linear = DpmiHost::Instance().Resolve(selector, offset, n);
    LinearMemory& memory = LinearMemory::Instance();
    while (n > 0) {
        const std::uint32_t inPage =
            std::min(n, LinearMemory::PageSize - (linear & (LinearMemory::PageSize - 1)));
        std::uint8_t* target = memory.Access(linear, inPage, write);
        if (write)
            std::memcpy(target, host, inPage);
        else
            std::memcpy(host, target, inPage);
        host += inPage;
        linear += inPage;
        n -= inPage;
    }
}

} // namespace

void FarRead(std::uint16_t selector, std::uint32_t offset, void* destination, std::uint32_t n)
{
    FarAccess(selector, offset, static_cast<std::uint8_t*>(destination), n, false);
}

void FarWrite(std::uint16_t selector, std::uint32_t offset, const void* source, std::uint32_t n)
{
    // The cast drops const only to share FarAccess, which on a write copies from host and never
    // into it.
    FarAccess(selector, offset, const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(source)), n, true);
}

} // namespace platform
