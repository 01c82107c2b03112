// DOS console input and the resident services behind it.
//
// The console holds the keys that DOS console input (INT 21h AH=08h, 0Bh)
// hands out: a character is one byte, an extended key two, 00h and the scan
// code. Keys come from two places: the headless backend's console script, and
// the BIOS keyboard routine (the power-on vector 9), which turns the scan code
// bytes of the keyboard controller into console keys with the US layout while
// no program handler is installed.
//
// The power-on routines of the services:
// - DosServices (vector 21h): AH=08h read a key without echo (waits, through
//   the machine's wait call), AH=0Bh key status (AL=FFh when a key waits,
//   else 00h), AH=25h set vector AL to regs.routine, AH=2Ch time of day
//   (CH hour, CL minute, DH second, DL hundredths; the machine's time since
//   power-on, counted from midnight), AH=35h get vector AL
//   into regs.routine, AH=36h free space of a drive (DL: 0 the current drive,
//   1 A:, ...; the host file system of the current directory stands for
//   every drive): AX sectors per cluster, BX available clusters, CX bytes per
//   sector, DX clusters in all, as DOS reports them in 16-bit registers (at
//   most FFFFh clusters of 64 sectors of 512 bytes, so sizes above 2 GB read
//   as just under 2 GB); AX=FFFFh when the space cannot be learnt. Other
//   functions return AX=0001h with the carry set.
// - BiosKeyboard (vector 9).
// - Dpmi (vector 31h): the DPMI host.
// - RealModeDosServices: INT 21h as a real-mode interrupt (DPMI 0300h).
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

#include <cstdint>
#include <deque>

namespace platform {

class DosConsole {
public:
    static constexpr const char* ReadPlace = "DOS console input (INT 21h AH=08h)";

    void Push(std::uint8_t byte) { keys_.push_back(byte); }
    bool Available() const { return !keys_.empty(); }
    int Count() const { return static_cast<int>(keys_.size()); }
    // The next key byte; -1 when none waits.
    int Take();
    void Clear() { keys_.clear(); }

    // Power-on state of the BIOS routine and the queue.
    void Reset();

    // The BIOS keyboard routine's translation of one scan code byte.
    void TranslateScanCode(std::uint8_t byte);

    static void DosServices(DpmiRegisters& regs);
    // Real-mode INT 21h: AH=25h sets real-mode vector AL to DS:DX, AH=35h
    // gives it in ES:BX (the table at linear 0); the rest as DosServices.
    static void RealModeDosServices(DpmiRegisters& regs);
    static void BiosKeyboard(DpmiRegisters& regs);
    static void Dpmi(DpmiRegisters& regs);

private:
    std::deque<std::uint8_t> keys_;
    bool e0_ = false;
    bool shift_[2] = {false, false};
    bool ctrl_ = false;
    bool alt_ = false;
};

} // namespace platform
