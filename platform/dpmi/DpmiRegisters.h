// The register record of a DPMI call (interrupt 31h), and of every other
// software interrupt the machine serves (DOS 21h, the mouse driver 33h, ...).
//
// The system calls the DPMI host with the function number in AX and its
// arguments in the other registers; the host answers in the same registers
// and sets the carry flag on failure (AX then holds the error code).
//
// This is a 64-bit build of 32-bit code: a host address never goes into one
// of the 32-bit register fields. Where a DPMI function takes a linear address
// of the program's own memory (lock and unlock, the buffer of the free-memory
// information), the record carries it in the typed field hostPointer. Linear
// addresses of conventional memory (below 1 MB) are emulated addresses and
// stay in the registers; ConventionalMemory translates them.
#pragma once

#include <cstdint>

namespace platform {

struct DpmiRegisters;

// The address of a routine of the program as the machine stores it: an
// interrupt vector (INT 21h AH=25h/35h), the mouse driver's event callback
// (INT 33h function 0Ch). The routine gets the register record of the call;
// hardware interrupt handlers get an empty record and ignore it.
using InterruptRoutine = void (*)(DpmiRegisters& regs);

// The DPMI functions the stand-in host serves.
namespace dpmi {
constexpr std::uint16_t AllocateDescriptors = 0x0000; // CX count -> AX first selector
constexpr std::uint16_t FreeDescriptor    = 0x0001; // BX selector
constexpr std::uint16_t GetSegmentBase    = 0x0006; // BX selector -> CX:DX base
constexpr std::uint16_t SetSegmentBase    = 0x0007; // BX selector, CX:DX base
constexpr std::uint16_t SetSegmentLimit   = 0x0008; // BX selector, CX:DX limit
constexpr std::uint16_t AllocateDosMemory = 0x0100; // BX paragraphs -> AX segment, DX selector
constexpr std::uint16_t FreeDosMemory     = 0x0101; // DX selector
constexpr std::uint16_t ResizeDosMemory   = 0x0102; // BX paragraphs, DX selector (fails: BX largest)
constexpr std::uint16_t GetVersion        = 0x0400; // AH.AL version, BX flags, CL processor
constexpr std::uint16_t GetFreeMemoryInfo = 0x0500; // 48 bytes to the buffer at hostPointer
constexpr std::uint16_t AllocateMemoryBlock = 0x0501; // BX:CX size -> BX:CX linear, SI:DI handle
constexpr std::uint16_t FreeMemoryBlock   = 0x0502; // SI:DI handle
constexpr std::uint16_t ResizeMemoryBlock = 0x0503; // BX:CX size, SI:DI handle -> BX:CX linear, SI:DI handle
constexpr std::uint16_t LockRegion        = 0x0600; // BX:CX address, SI:DI size
constexpr std::uint16_t UnlockRegion      = 0x0601; // BX:CX address, SI:DI size
constexpr std::uint16_t GetPageSize       = 0x0604; // BX:CX page size
// BL interrupt, BH flags, CX stack words (must be 0 here), the real-mode call
// structure at hostPointer (ES:EDI of the real program).
constexpr std::uint16_t SimulateRealModeInterrupt = 0x0300;
constexpr std::uint16_t MapPhysicalAddress = 0x0800; // BX:CX physical, SI:DI size -> BX:CX linear
// The DOS extender's own services on INT 31h (platform/dpmi/Processor.h).
constexpr std::uint16_t ExtenderSystemInfo = 0xFF00;     // -> EDI bits 2-3: system type
constexpr std::uint16_t ExtenderPageTableAccess = 0xFFF9; // -> ECX:EDX signature, ESI, EDI

// Error codes returned in AX with the carry flag set.
constexpr std::uint16_t ErrorUnsupported        = 0x8001;
constexpr std::uint16_t ErrorDescriptorUnavailable = 0x8011;
constexpr std::uint16_t ErrorInvalidValue       = 0x8021;
constexpr std::uint16_t ErrorMemoryUnavailable  = 0x8013;
constexpr std::uint16_t ErrorInvalidSelector    = 0x8022;
constexpr std::uint16_t ErrorInvalidLinearAddress = 0x8025;
constexpr std::uint16_t ErrorInvalidHandle      = 0x8023;
constexpr std::uint16_t ErrorDosInsufficientMemory = 0x0008;

// Size of the free-memory information block (twelve 32-bit values).
constexpr int FreeMemoryInfoSize = 48;

// The real-mode call structure of 0300h: 50 bytes, little-endian fields at
// these offsets.
namespace rmcs {
constexpr int Edi = 0, Esi = 4, Ebp = 8, Reserved = 12, Ebx = 16, Edx = 20, Ecx = 24, Eax = 28;
constexpr int Flags = 32, Es = 34, Ds = 36, Fs = 38, Gs = 40, Ip = 42, Cs = 44, Sp = 46, Ss = 48;
constexpr int Size = 50;
} // namespace rmcs
} // namespace dpmi

struct DpmiRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
    std::uint32_t esi = 0;
    std::uint32_t edi = 0;
    std::uint32_t ebp = 0;
    std::uint16_t ds = 0;
    std::uint16_t es = 0;
    std::uint16_t fs = 0;
    std::uint16_t gs = 0;
    bool carry = false;
    // The zero flag, for the services that answer in it (INT 16h AH=11h).
    bool zero = false;
    // Host memory the call refers to (lock/unlock region, information buffer);
    // null when the call uses an emulated linear address in BX:CX.
    void* hostPointer = nullptr;
    // A routine of the program the call refers to (an interrupt vector to set
    // or one that was read, a callback to install); the 32-bit registers never
    // carry code addresses.
    InterruptRoutine routine = nullptr;

    std::uint16_t AX() const { return Low(eax); }
    std::uint16_t BX() const { return Low(ebx); }
    std::uint16_t CX() const { return Low(ecx); }
    std::uint16_t DX() const { return Low(edx); }
    std::uint16_t SI() const { return Low(esi); }
    std::uint16_t DI() const { return Low(edi); }
    std::uint8_t AH() const { return static_cast<std::uint8_t>(eax >> 8); }
    std::uint8_t AL() const { return static_cast<std::uint8_t>(eax); }
    std::uint8_t CL() const { return static_cast<std::uint8_t>(ecx); }
    std::uint8_t DH() const { return static_cast<std::uint8_t>(edx >> 8); }
    std::uint8_t DL() const { return static_cast<std::uint8_t>(edx); }

    std::uint8_t BL() const { return static_cast<std::uint8_t>(ebx); }
    std::uint8_t BH() const { return static_cast<std::uint8_t>(ebx >> 8); }
    std::uint8_t CH() const { return static_cast<std::uint8_t>(ecx >> 8); }

    void SetBL(std::uint8_t v) { ebx = (ebx & 0xFFFFFF00u) | v; }
    void SetBH(std::uint8_t v) { ebx = (ebx & 0xFFFF00FFu) | (static_cast<std::uint32_t>(v) << 8); }
    void SetCL(std::uint8_t v) { ecx = (ecx & 0xFFFFFF00u) | v; }
    void SetCH(std::uint8_t v) { ecx = (ecx & 0xFFFF00FFu) | (static_cast<std::uint32_t>(v) << 8); }
    void SetDL(std::uint8_t v) { edx = (edx & 0xFFFFFF00u) | v; }
    void SetDH(std::uint8_t v) { edx = (edx & 0xFFFF00FFu) | (static_cast<std::uint32_t>(v) << 8); }

    void SetAX(std::uint16_t v) { eax = High(eax) | v; }
    void SetAL(std::uint8_t v) { eax = (eax & 0xFFFFFF00u) | v; }
    void SetAH(std::uint8_t v) { eax = (eax & 0xFFFF00FFu) | (static_cast<std::uint32_t>(v) << 8); }
    void SetBX(std::uint16_t v) { ebx = High(ebx) | v; }
    void SetCX(std::uint16_t v) { ecx = High(ecx) | v; }
    void SetDX(std::uint16_t v) { edx = High(edx) | v; }
    void SetSI(std::uint16_t v) { esi = High(esi) | v; }
    void SetDI(std::uint16_t v) { edi = High(edi) | v; }

    // A 32-bit value split over two 16-bit registers (high:low), as the
    // address and size arguments of the memory functions are passed.
    static std::uint32_t Pair(std::uint16_t high, std::uint16_t low)
    {
        return (static_cast<std::uint32_t>(high) << 16) | low;
    }
    void SetBXCX(std::uint32_t v) { SetBX(static_cast<std::uint16_t>(v >> 16)); SetCX(static_cast<std::uint16_t>(v)); }
    void SetSIDI(std::uint32_t v) { SetSI(static_cast<std::uint16_t>(v >> 16)); SetDI(static_cast<std::uint16_t>(v)); }
    std::uint32_t BXCX() const { return Pair(BX(), CX()); }
    std::uint32_t SIDI() const { return Pair(SI(), DI()); }

private:
    static std::uint16_t Low(std::uint32_t r) { return static_cast<std::uint16_t>(r); }
    static std::uint32_t High(std::uint32_t r) { return r & 0xFFFF0000u; }
};

} // namespace platform
