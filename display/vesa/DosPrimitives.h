// The lowest layer of both programs: software interrupts with full register
// and segment-register control, accesses through other selectors, the
// program's own table of exit callbacks, two string routines and the block
// allocator of the paged window.
//
// On this machine INT n reaches the stand-in machine's vector table
// (platform/machine/Machine.h), selectors are handles of the DPMI host's descriptor
// table (platform/dpmi/DpmiHost.h), and far accesses go through that table,
// bounds-checked, and the machine's one translation of linear addresses.
//
// Register records hold the six 32-bit general registers. A register that
// carried a near address of the program (DS:ESI, ES:EDI of a DPMI call, the
// address of a lock) is passed in the typed field pointer instead: this is a
// 64-bit build, and no host address goes into a 32-bit field.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct InterruptRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
    std::uint32_t esi = 0;
    std::uint32_t edi = 0;
    void* pointer = nullptr;                      // a near address the call refers to
    platform::InterruptRoutine routine = nullptr; // a routine the call refers to
};

// The out record: the registers after the interrupt and the carry (bit 0 of
// the flags).
struct InterruptResult : InterruptRegisters {
    std::uint32_t carry = 0;
};

struct SegmentRegisters {
    std::uint16_t es = 0;
    std::uint16_t cs = 0;
    std::uint16_t ss = 0;
    std::uint16_t ds = 0;
    std::uint16_t fs = 0;
    std::uint16_t gs = 0;
};

// The current selectors.
void ReadSegmentRegisters(SegmentRegisters& segments);

// INT n with the registers of in and es, ds, fs, gs of segments, the carry
// cleared before; afterwards the registers and the carry are in out and es,
// ds, fs, gs in segments; the caller's selectors are restored.
void CallInterrupt(int n, const InterruptRegisters& in, InterruptResult& out, SegmentRegisters& segments);

// The interrupt stubs: routine n issues INT n (the interrupt instruction
// takes its number as a constant, hence one routine per number).
// InterruptDispatch enters stub n.
using InterruptStub = void (*)(platform::DpmiRegisters& regs);
extern const std::array<InterruptStub, 256> InterruptStubs;
void InterruptDispatch(int n, platform::DpmiRegisters& regs);

// One access through another selector (little-endian).
std::uint8_t FarPeekByte(std::uint16_t selector, std::uint32_t offset);
std::uint16_t FarPeekWord(std::uint16_t selector, std::uint32_t offset);
std::uint32_t FarPeekDword(std::uint16_t selector, std::uint32_t offset);
void FarPokeByte(std::uint16_t selector, std::uint32_t offset, std::uint8_t value);
void FarPokeWord(std::uint16_t selector, std::uint32_t offset, std::uint16_t value);
void FarPokeDword(std::uint16_t selector, std::uint32_t offset, std::uint32_t value);
// n bytes, as n / 4 double words and then n mod 4 bytes.
void FarCopyFrom(void* destination, std::uint16_t selector, std::uint32_t offset, std::uint32_t n);
void FarCopyTo(std::uint16_t selector, std::uint32_t offset, const void* source, std::uint32_t n);

// The data selector for code that runs at interrupt time: SaveDataSelector
// keeps the current one, LoadDataSelector loads it into DS again.
void SaveDataSelector();
void LoadDataSelector();
std::uint16_t SavedDataSelector();

// Copies characters until the source's terminator or n characters, then
// fills the rest of the n bytes with zeros; returns the destination. No
// terminator is added when the source has n or more characters: a caller
// that needs one copies n - 1 characters and terminates the last byte
// itself.
char* CopyStringN(char* destination, const char* source, std::size_t n);
// Compares at most n characters, with case; stops after a terminator both
// share. 0 for equal, else the difference of the first differing characters
// as unsigned bytes.
int CompareStringN(const char* a, const char* b, std::size_t n);

// The program's exit callbacks: at most 32. The first registration makes
// the program's exit (platform::ProgramExit) run RunExitCallbacks. Add
// returns 0, or -1 when 32 are registered (the routine is never called).
using ExitCallback = void (*)();
constexpr int MaxExitCallbacks = 32;
int AddExitCallback(ExitCallback routine);
// Sets the count to 32 (later registrations are refused), then calls the
// routines from the last registered to the first.
void RunExitCallbacks();
int ExitCallbackCount();

// Waits for the start of the next vertical retrace (port 3DAh bit 3: out
// of any retrace under way, then into the next). The reads are bounded, so
// that a card without the port cannot hang the program.
void WaitRetraceStart();

// The run-time allocator, for the paged window.
void* AllocateBlock(std::size_t size);
void FreeBlock(void* block);

// Back to the state at program start (the machine's reset runs it): no
// callbacks, no saved selector.
void ResetDosPrimitives();
