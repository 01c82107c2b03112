/*
 * Wraps DPMI host services in small functions. Each one fills an InterruptRegisters record, issues
 * INT 31h through Dpmi, and turns the carry flag into 1/0 or a returned value. Dpmi writes only
 * the function number into AX. DpmiCallInterrupt hands the current segment registers to
 * CallInterrupt. Real-mode services, including the DOS vector calls, go through
 * DpmiRealModeInterruptSeg, which packs the 16-bit register record into a byte-level call
 * structure and reads it back. Values that the host splits across two 16-bit registers are joined
 * with Pair.
 */
#include "display/vesa/DpmiServices.h"

#include "display/vesa/VbeBlocks.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kDpmi = 0x31;

// INT 31h with the function in AX; the result record in out.
bool Dpmi(std::uint16_t function, InterruptRegisters in, InterruptResult& out)
{
    // in is a copy, so writing the function into AX leaves the caller's record untouched; the
    // upper half of EAX passes through as given.
    in.eax = (in.eax & 0xFFFF0000u) | function;
    return DpmiCallInterrupt(kDpmi, in, out) != 0;
}

std::uint32_t Pair(std::uint32_t high, std::uint32_t low)
{
    // Joins the low 16 bits of each register, dropping anything above bit 15: high 0x1234 and low
    // 0xABCD give 0x1234ABCD.
    return (high & 0xFFFF) << 16 | (low & 0xFFFF);
}

} // namespace

int DpmiCallInterrupt(int n, const InterruptRegisters& in, InterruptResult& out)
{
    SegmentRegisters segments;
    // The segment registers are read afresh on every call rather than kept between calls.
    ReadSegmentRegisters(segments);
    CallInterrupt(n, in, out, segments);
    return out.carry & 1 ? 0 : 1;
}

std::uint32_t DosGetVector(int n)
{
    RealModeRegisters regs;
    RealModeSegments segments;
    regs.ax = static_cast<std::uint16_t>(0x3500 | (n & 0xFF));
    DpmiRealModeInterruptSeg(0x21, regs, segments);
    // AH=35h returns the vector in ES:BX, so ES becomes the upper 16 bits of the result.
    return static_cast<std::uint32_t>(segments.es) << 16 | regs.bx;
}

void DosSetVector(int n, std::uint32_t vector)
{
    RealModeRegisters regs;
    RealModeSegments segments;
    regs.ax = static_cast<std::uint16_t>(0x2500 | (n & 0xFF));
    regs.dx = static_cast<std::uint16_t>(vector);
    // AH=25h takes the vector in DS:DX, so the upper half goes to DS and the lower half to DX.
    segments.ds = static_cast<std::uint16_t>(vector >> 16);
    DpmiRealModeInterruptSeg(0x21, regs, segments);
}

std::uint32_t DpmiMapPhysical(std::uint32_t physical, std::uint32_t size)
{
    const std::uint32_t offset = physical & 0xFFF;
    const std::uint32_t base = physical - offset;
    // Example: physical 0xE0000123 with size 0x1000 gives offset 0x123, base 0xE0000000 and a
    // mapped size of 0x2000, because the offset pushes the end into a second page; the result is
    // the host's linear address plus 0x123.
    const std::uint64_t pages = (static_cast<std::uint64_t>(size) + offset + 0xFFF) & ~0xFFFull;
    // The 64-bit sum catches a size near 4 GB whose rounding would wrap; such a size, and a zero
    // size, return 0 without calling the host.
    if (size == 0 || pages > 0xFFFFFFFFull)
        return 0;
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = base >> 16;
    in.ecx = base & 0xFFFF;
    in.esi = static_cast<std::uint32_t>(pages >> 16);
    // BX:CX carries the page-aligned base and SI:DI the rounded byte count, each split into 16-bit
    // halves.
    in.edi = static_cast<std::uint32_t>(pages & 0xFFFF);
    if (!Dpmi(0x0800, in, out))
        return 0;
    return Pair(out.ebx, out.ecx) + offset;
}

int DpmiSetSegmentBase(std::uint16_t selector, std::uint32_t base)
{
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = selector;
    in.ecx = base >> 16;
    in.edx = base & 0xFFFF;
    return Dpmi(0x0007, in, out) ? 1 : 0;
}

std::uint32_t DpmiGetSegmentBase(std::uint16_t selector)
{
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = selector;
    if (!Dpmi(0x0006, in, out))
        return 0;
    return Pair(out.ecx, out.edx);
}

int DpmiSetSegmentLimit(std::uint16_t selector, std::uint32_t limit)
{
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = selector;
    in.ecx = limit >> 16;
    in.edx = limit & 0xFFFF;
    return Dpmi(0x0008, in, out) ? 1 : 0;
}

int DpmiLockRegion(const void* address, std::uint32_t size)
{
    InterruptRegisters in;
    InterruptResult out;
    // The region address travels in the record's pointer field, with the size split into SI:DI
    // halves.
    in.pointer = const_cast<void*>(address);
    in.esi = size >> 16;
    in.edi = size & 0xFFFF;
    return Dpmi(0x0600, in, out) ? 1 : 0;
}

int DpmiUnlockRegion(const void* address, std::uint32_t size)
{
    InterruptRegisters in;
    InterruptResult out;
    in.pointer = const_cast<void*>(address);
    in.esi = size >> 16;
    in.edi = size & 0xFFFF;
    return Dpmi(0x0601, in, out) ? 1 : 0;
}

int DpmiAllocDosMemory(std::uint32_t bytes, std::uint16_t& selector, std::uint16_t& segment)
{
    // Rounds up: 100 bytes gives 7 paragraphs (112 bytes). More than 0xFFFF paragraphs (over
    // 1,048,560 bytes) fails without a host call.
    const std::uint64_t paragraphs = (static_cast<std::uint64_t>(bytes) + 15) / 16;
    if (paragraphs > 0xFFFF)
        return 0;
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = static_cast<std::uint32_t>(paragraphs);
    if (!Dpmi(0x0100, in, out))
        return 0;
    // The host returns the real-mode segment in AX and the selector in DX; the outputs are written
    // only on success.
    segment = static_cast<std::uint16_t>(out.eax);
    selector = static_cast<std::uint16_t>(out.edx);
    return 1;
}

int DpmiFreeDosMemory(std::uint16_t selector)
{
    InterruptRegisters in;
    InterruptResult out;
    in.edx = selector;
    return Dpmi(0x0101, in, out) ? 1 : 0;
}

int DpmiRealModeInterruptSeg(int n, RealModeRegisters& regs, RealModeSegments& segments)
{
    namespace f = platform::dpmi::rmcs;
    std::array<std::uint8_t, f::Size> call{}; // cleared: SS:SP 0, flags 0
    // Each 16-bit register is stored as a 32-bit field, so the upper halves reach real mode as
    // zero.
    vbe::Put32(&call[f::Eax], regs.ax);
    vbe::Put32(&call[f::Ebx], regs.bx);
    vbe::Put32(&call[f::Ecx], regs.cx);
    vbe::Put32(&call[f::Edx], regs.dx);
    vbe::Put32(&call[f::Esi], regs.si);
    vbe::Put32(&call[f::Edi], regs.di);
    vbe::Put16(&call[f::Es], segments.es);
    vbe::Put16(&call[f::Ds], segments.ds);
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = static_cast<std::uint32_t>(n & 0xFF); // BH 0: no reset of the controller
    in.ecx = 0;                                    // no stack words
    in.pointer = call.data();                      // ES:EDI
    if (!Dpmi(0x0300, in, out))
        return 0;
    // The host updates the structure in place; only the low 16 bits of each register are read
    // back.
    regs.ax = vbe::Get16(&call[f::Eax]);
    regs.bx = vbe::Get16(&call[f::Ebx]);
    regs.cx = vbe::Get16(&call[f::Ecx]);
    regs.dx = vbe::Get16(&call[f::Edx]);
    regs.si = vbe::Get16(&call[f::Esi]);
    regs.di = vbe::Get16(&call[f::Edi]);
    // Bit 0 of the saved flags word is the real-mode carry, copied out so callers can test the
    // service's own result.
    regs.carry = vbe::Get16(&call[f::Flags]) & 1;
    segments.es = vbe::Get16(&call[f::Es]);
    segments.ds = vbe::Get16(&call[f::Ds]);
    return regs.ax;
}

int DpmiRealModeInterrupt(int n, RealModeRegisters& regs)
{
    // The segment record starts at zero, so ES and DS enter real mode as 0.
    RealModeSegments segments;
    return DpmiRealModeInterruptSeg(n, regs, segments);
}

std::uint16_t DpmiAllocSelector(std::uint32_t base, std::uint32_t limit)
{
    InterruptRegisters in;
    InterruptResult out;
    // CX=1 asks for one descriptor; its selector comes back in AX.
    in.ecx = 1;
    if (!Dpmi(0x0000, in, out))
        return 0;
    const auto selector = static_cast<std::uint16_t>(out.eax);
    // If setting either the base or the limit fails, the new selector is freed so it does not stay
    // allocated, and 0 is returned.
    if (!DpmiSetSegmentBase(selector, base) || !DpmiSetSegmentLimit(selector, limit)) {
        DpmiFreeSelector(selector);
        return 0;
    }
    return selector;
}

int DpmiFreeSelector(std::uint16_t selector)
{
    InterruptRegisters in;
    InterruptResult out;
    in.ebx = selector;
    return Dpmi(0x0001, in, out) ? 1 : 0;
}

int DpmiFreeMemoryInfo(std::uint32_t& largest, std::uint32_t& freeBytes)
{
    // 0500h fills a 48-byte block: byte 0 holds the largest free block in bytes and byte 20 a page
    // count.
    std::array<std::uint8_t, 48> info{};
    InterruptRegisters in;
    InterruptResult out;
    in.pointer = info.data();
    if (!Dpmi(0x0500, in, out))
        return 0;
    largest = vbe::Get32(&info[0]);
    // Widened to 64 bits so a large page count times 4,096 cannot wrap before the min.
    const std::uint64_t pages = static_cast<std::uint64_t>(vbe::Get32(&info[20])) * 4096;
    freeBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(largest, pages));
    return 1;
}
