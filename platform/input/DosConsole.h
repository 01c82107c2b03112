// DOS console input and the resident services behind it.
//
// The console is the BIOS keyboard buffer: keys as (scan code, character)
// words, the scan code in the high byte, as INT 16h hands them out. DOS
// console input (INT 21h AH=08h, 0Bh) reads the same buffer a byte at a
// time: a key's character, or for an extended key (character 00h, or E0h
// with a scan code: the grey keys of an enhanced keyboard) 00h and then the
// scan code. Keys come from three places: the headless backend's console
// scripts (bytes as DOS reads them, or whole words), the SDL backend's text
// input, and the BIOS keyboard routine (the power-on vector 9), which turns
// the scan code bytes of the keyboard controller into keys of the enhanced
// keyboard with the US layout while no program handler is installed, or
// when the program's handler chains to it.
//
// The power-on routines of the services:
// - DosServices (vector 21h): AH=08h read a key without echo (waits, through
//   the machine's wait call), AH=0Bh key status (AL=FFh when a key waits,
//   else 00h), AH=25h set vector AL to regs.routine, AH=2Ch time of day
//   (CH hour, CL minute, DH second, DL hundredths; the machine's time since
//   power-on, counted from midnight), AH=35h get vector AL
//   into regs.routine, AH=36h free space of a drive (DL: 0 the current drive,
//   1 A:, ...; drive 0 is the host file system of the current directory, a
//   drive named in DL has its own space (FileSystem::FreeSpace), must be
//   mapped (else AX=FFFFh), and its fault raises the critical error,
//   platform/files/CriticalError.h): AX sectors per
//   cluster, BX available clusters, CX bytes per
//   sector, DX clusters in all, as DOS reports them in 16-bit registers (at
//   most FFFFh clusters of 64 sectors of 512 bytes, so sizes above 2 GB read
//   as just under 2 GB); AX=FFFFh when the space cannot be learnt. Other
//   functions return AX=0001h with the carry set.
// - BiosKeyboard (vector 9).
// - BiosKeyboardServices (vector 16h): AH=10h reads a key word into AX
//   (waits, through the machine's wait call); AH=11h tells whether one waits
//   (the zero flag clear and the word in AX, not taken) or not (the zero
//   flag set). Other functions change nothing.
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
    static constexpr const char* BiosReadPlace = "BIOS keyboard input (INT 16h AH=10h)";

    // A byte as DOS console input hands it out: a character, or 00h followed
    // by the scan code of an extended key (the two make one word).
    void Push(std::uint8_t byte);
    // A whole key: scan code in the high byte, character in the low byte.
    void PushWord(std::uint16_t word);
    bool Available() const { return !keys_.empty() || scanPending_ >= 0; }
    // Bytes DOS console input can still hand out.
    int Count() const;
    // The next byte for DOS console input; -1 when none waits.
    int Take();
    // The next key word without taking it, or taking it; -1 when none waits.
    int PeekWord() const;
    int TakeWord();
    void Clear();

    // Power-on state of the BIOS routine and the queue.
    void Reset();

    // The BIOS keyboard routine's translation of one scan code byte.
    void TranslateScanCode(std::uint8_t byte);
    // The character the BIOS's US layout gives a key of the main block (set-1
    // make codes 01h-39h) with Shift held or not, Ctrl and Alt up (Escape,
    // Backspace, Tab and Enter give their control characters); 0 for a key
    // that gives none.
    static char LayoutCharacter(std::uint8_t code, bool shift);

    static void DosServices(DpmiRegisters& regs);
    // Real-mode INT 21h: AH=25h sets real-mode vector AL to DS:DX, AH=35h
    // gives it in ES:BX (the table at linear 0); the rest as DosServices.
    static void RealModeDosServices(DpmiRegisters& regs);
    static void BiosKeyboard(DpmiRegisters& regs);
    static void BiosKeyboardServices(DpmiRegisters& regs);
    static void Dpmi(DpmiRegisters& regs);

private:
    void Key(std::uint8_t scan, std::uint8_t character);

    std::deque<std::uint16_t> keys_;
    bool halfKey_ = false;   // the last word pushed came from a lone 00h byte
    int scanPending_ = -1;   // the scan code DOS hands out next
    bool e0_ = false;
    bool shift_[2] = {false, false};
    bool ctrl_ = false;
    bool alt_ = false;
};

} // namespace platform
