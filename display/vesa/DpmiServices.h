// The DPMI services of the VESA layer (interrupt 31h, through CallInterrupt).
// Each returns 1, or its result, on success and 0 when the host sets the
// carry.
//
// Real-mode interrupts go through DPMI 0300h with the standard 50-byte
// real-mode call structure, cleared before each call (SS:SP 0: the host
// provides the stack). Their register record is 16-bit: ax, bx, cx, dx, si,
// di and a carry word (flag bit 0 after the call); of the segment record only
// es and ds are passed, in and out.
#pragma once

#include "display/vesa/DosPrimitives.h"

#include <cstdint>

struct RealModeRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    std::uint16_t si = 0;
    std::uint16_t di = 0;
    std::uint16_t carry = 0;
};

struct RealModeSegments {
    std::uint16_t es = 0;
    std::uint16_t cs = 0;
    std::uint16_t ss = 0;
    std::uint16_t ds = 0;
};

// Protected-mode interrupt n with the current segment registers; 1 unless
// the carry is set afterwards.
int DpmiCallInterrupt(int n, const InterruptRegisters& in, InterruptResult& out);

// The real-mode vector of interrupt n (segment x 65536 + offset), through
// real-mode INT 21h AH=35h; DosSetVector sets it through AH=25h.
std::uint32_t DosGetVector(int n);
void DosSetVector(int n, std::uint32_t vector);

// 0800h: the physical address is rounded down to 4 KB and the size up to
// whole pages including the offset; the linear address plus the offset, 0 on
// failure.
std::uint32_t DpmiMapPhysical(std::uint32_t physical, std::uint32_t size);

int DpmiSetSegmentBase(std::uint16_t selector, std::uint32_t base);
// The base, 0 on failure.
std::uint32_t DpmiGetSegmentBase(std::uint16_t selector);
int DpmiSetSegmentLimit(std::uint16_t selector, std::uint32_t limit);

// 0600h/0601h on the program's memory.
int DpmiLockRegion(const void* address, std::uint32_t size);
int DpmiUnlockRegion(const void* address, std::uint32_t size);

// 0100h with (bytes + 15) / 16 paragraphs: the selector and the real-mode
// segment; 0101h frees by selector.
int DpmiAllocDosMemory(std::uint32_t bytes, std::uint16_t& selector, std::uint16_t& segment);
int DpmiFreeDosMemory(std::uint16_t selector);

// 0300h: simulates real-mode interrupt n; returns AX (0 when the host sets
// the carry). The Seg form passes ES and DS in and out.
int DpmiRealModeInterrupt(int n, RealModeRegisters& regs);
int DpmiRealModeInterruptSeg(int n, RealModeRegisters& regs, RealModeSegments& segments);

// 0000h, then 0007h and 0008h: a data selector with the base and limit
// (0 on failure; a half-made selector is freed). 0001h frees it.
std::uint16_t DpmiAllocSelector(std::uint32_t base, std::uint32_t limit);
int DpmiFreeSelector(std::uint16_t selector);

// 0500h: the largest free block, and the smaller of it and the free pages
// times 4,096.
int DpmiFreeMemoryInfo(std::uint32_t& largest, std::uint32_t& freeBytes);
