#include "platform/DpmiHost.h"

#include "platform/ConventionalMemory.h"

namespace platform {

namespace {

// Figures the host reports in its free-memory information (in pages of
// 4 KB unless said otherwise): a machine with 64 MB of memory, most of it free.
constexpr std::uint32_t kTotalPages = 16384;
constexpr std::uint32_t kFreePages = 14336;
constexpr std::uint32_t kUnavailable = 0xFFFFFFFFu;

void Put32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

} // namespace

DpmiHost& DpmiHost::Instance()
{
    static DpmiHost host;
    return host;
}

void DpmiHost::Fail(DpmiRegisters& regs, std::uint16_t error)
{
    regs.SetAX(error);
    regs.carry = true;
}

void DpmiHost::Call(DpmiRegisters& regs)
{
    const std::uint16_t function = regs.AX();
    ++calls_[function];
    regs.carry = false;
    if (refused_.count(function)) {
        Fail(regs, function == dpmi::AllocateDosMemory ? dpmi::ErrorDosInsufficientMemory
                                                       : dpmi::ErrorMemoryUnavailable);
        return;
    }
    switch (function) {
    case dpmi::AllocateDosMemory: {
        std::uint16_t segment = 0, selector = 0, largest = 0;
        if (ConventionalMemory::Instance().Allocate(regs.BX(), segment, selector, largest)) {
            regs.SetAX(segment);
            regs.SetDX(selector);
        } else {
            Fail(regs, dpmi::ErrorDosInsufficientMemory);
            regs.SetBX(largest);
        }
        return;
    }
    case dpmi::FreeDosMemory:
        if (!ConventionalMemory::Instance().Free(regs.DX()))
            Fail(regs, dpmi::ErrorInvalidSelector);
        return;
    case dpmi::GetVersion:
        // Version 0.90 of a 32-bit host with virtual memory, on a Pentium,
        // with the interrupt controllers at their usual bases.
        regs.SetAX(0x005A);
        regs.SetBX(0x0005);
        regs.ecx = (regs.ecx & 0xFFFFFF00u) | 5;
        regs.SetDX(0x0870);
        return;
    case dpmi::GetFreeMemoryInfo: {
        if (regs.hostPointer == nullptr) {
            Fail(regs, dpmi::ErrorInvalidLinearAddress);
            return;
        }
        const std::uint32_t values[12] = {
            kFreePages * 4096, // largest free block in bytes
            kFreePages,        // maximum unlocked page allocation
            kFreePages,        // maximum locked page allocation
            kTotalPages * 16,  // linear address space in pages
            kFreePages,        // total unlocked pages
            kFreePages,        // free pages
            kTotalPages,       // total physical pages
            kTotalPages * 16 - (kTotalPages - kFreePages), // free linear address space
            kUnavailable,      // size of the paging file
            kUnavailable, kUnavailable, kUnavailable, // reserved
        };
        auto* out = static_cast<std::uint8_t*>(regs.hostPointer);
        for (int i = 0; i < 12; ++i)
            Put32(out + 4 * i, values[i]);
        return;
    }
    case dpmi::LockRegion:
        Lock(regs, true);
        return;
    case dpmi::UnlockRegion:
        Lock(regs, false);
        return;
    case dpmi::GetPageSize:
        regs.SetBXCX(4096);
        return;
    default:
        Fail(regs, dpmi::ErrorUnsupported);
        return;
    }
}

void DpmiHost::Lock(DpmiRegisters& regs, bool lock)
{
    const std::uint32_t size = regs.SIDI();
    std::uintptr_t key;
    if (regs.hostPointer != nullptr) {
        key = reinterpret_cast<std::uintptr_t>(regs.hostPointer);
    } else {
        // An emulated linear address: it must lie in conventional memory.
        std::uint8_t* host = ConventionalMemory::Instance().HostPointer(regs.BXCX(), size);
        if (host == nullptr) {
            Fail(regs, dpmi::ErrorInvalidLinearAddress);
            return;
        }
        key = reinterpret_cast<std::uintptr_t>(host);
    }
    if (lock) {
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
    if (refuse)
        refused_.insert(function);
    else
        refused_.erase(function);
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
    lockLimit_ = 0xFFFFFFFFu;
    locked_.clear();
    calls_.clear();
    ConventionalMemory::Instance().Reset();
}

} // namespace platform
