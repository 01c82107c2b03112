/*
 * Routes software interrupts through a table of 256 stubs into the machine's Interrupt.
 * CallInterrupt loads the requested selectors around the call and restores the caller's
 * afterwards. Far accesses build and split little-endian values byte by byte over
 * platform::FarRead and FarWrite. A fixed table of exit callbacks is hooked into the program exit
 * on the first registration and run from the last to the first. ResetDosPrimitives, registered as
 * program data, clears that table and the saved data selector.
 */
#include "display/vesa/DosPrimitives.h"

#include "platform/machine/Cpu.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/Machine.h"
#include "platform/dpmi/Processor.h"
#include "platform/machine/ProgramData.h"
#include "platform/machine/ProgramExit.h"

#include <cstdlib>
#include <utility>

namespace {

// The interrupt number is a template argument, so each instantiation is a separate routine with
// its own constant number.
template <std::size_t N>
void Stub(platform::DpmiRegisters& regs)
{
    platform::Machine::Instance().Interrupt(static_cast<std::uint8_t>(N), regs);
}

template <std::size_t... I>
constexpr std::array<InterruptStub, sizeof...(I)> MakeStubs(std::index_sequence<I...>)
{
    // The pack expands to Stub<0> through Stub<N-1>, so entry i of the array issues interrupt i.
    return {Stub<I>...};
}

struct ExitTable {
    // Zero-initialised, so unused slots hold null and RunExitCallbacks skips them.
    std::array<ExitCallback, MaxExitCallbacks> routines{};
    int count = 0;
    // Set on the first AddExitCallback, so ProgramExit gets the hook only once per reset.
    bool hooked = false;
};
ExitTable exitTable;

std::uint16_t savedDataSelector = 0;

// The exit callbacks freed what the program held of the machine; after a
// power-on nothing is left to free.
[[maybe_unused]] const bool primitivesReset = platform::RegisterProgramData(&ResetDosPrimitives);

} // namespace

const std::array<InterruptStub, 256> InterruptStubs = MakeStubs(std::make_index_sequence<256>{});

void ReadSegmentRegisters(SegmentRegisters& segments)
{
    const platform::Selectors& s = platform::Processor::Instance().Segments();
    segments.es = s.es;
    segments.cs = s.cs;
    segments.ss = s.ss;
    segments.ds = s.ds;
    segments.fs = s.fs;
    segments.gs = s.gs;
}

void InterruptDispatch(int n, platform::DpmiRegisters& regs)
{
    // Only the low byte selects the stub: 0x121 enters stub 0x21 and -1 enters stub 0xFF.
    InterruptStubs[static_cast<std::size_t>(n & 0xFF)](regs);
}

void CallInterrupt(int n, const InterruptRegisters& in, InterruptResult& out, SegmentRegisters& segments)
{
    // A reference: the writes below change the processor's live selectors.
    platform::Selectors& cpu = platform::Processor::Instance().Segments();
    // 1. Save the caller's selectors; load es, fs, gs (ds last, with the
    //    registers).
    const platform::Selectors caller = cpu;
    // cs and ss of segments are neither loaded here nor written back afterwards.
    cpu.es = segments.es;
    cpu.fs = segments.fs;
    cpu.gs = segments.gs;
    // 2. The registers, the carry cleared, ds; enter the stub.
    platform::DpmiRegisters regs;
    regs.eax = in.eax;
    regs.ebx = in.ebx;
    regs.ecx = in.ecx;
    regs.edx = in.edx;
    regs.esi = in.esi;
    regs.edi = in.edi;
    regs.hostPointer = in.pointer;
    regs.routine = in.routine;
    regs.carry = false;
    regs.es = segments.es;
    regs.ds = segments.ds;
    regs.fs = segments.fs;
    regs.gs = segments.gs;
    cpu.ds = segments.ds;
    InterruptDispatch(n, regs);
    // 3. Results out; the caller's selectors back.
    out.eax = regs.eax;
    out.ebx = regs.ebx;
    out.ecx = regs.ecx;
    out.edx = regs.edx;
    out.esi = regs.esi;
    out.edi = regs.edi;
    out.pointer = regs.hostPointer;
    out.routine = regs.routine;
    out.carry = regs.carry ? 1u : 0u;
    // The selectors the handler left in regs reach the caller only through segments, since the
    // processor's own are put back from the saved copy.
    segments.es = regs.es;
    segments.ds = regs.ds;
    segments.fs = regs.fs;
    segments.gs = regs.gs;
    cpu = caller;
}

std::uint8_t FarPeekByte(std::uint16_t selector, std::uint32_t offset)
{
    std::uint8_t b = 0;
    platform::FarRead(selector, offset, &b, 1);
    return b;
}

std::uint16_t FarPeekWord(std::uint16_t selector, std::uint32_t offset)
{
    std::uint8_t b[2] = {};
    platform::FarRead(selector, offset, b, 2);
    // Bytes 0x34 and 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t FarPeekDword(std::uint16_t selector, std::uint32_t offset)
{
    std::uint8_t b[4] = {};
    platform::FarRead(selector, offset, b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void FarPokeByte(std::uint16_t selector, std::uint32_t offset, std::uint8_t value)
{
    platform::FarWrite(selector, offset, &value, 1);
}

void FarPokeWord(std::uint16_t selector, std::uint32_t offset, std::uint16_t value)
{
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    platform::FarWrite(selector, offset, b, 2);
}

void FarPokeDword(std::uint16_t selector, std::uint32_t offset, std::uint32_t value)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    platform::FarWrite(selector, offset, b, 4);
}

void FarCopyFrom(void* destination, std::uint16_t selector, std::uint32_t offset, std::uint32_t n)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    // For n 11 this is 8 bytes as double words and then 3; for n below 4 the first access is
    // empty.
    const std::uint32_t words = n / 4 * 4;
    platform::FarRead(selector, offset, out, words);
    platform::FarRead(selector, offset + words, out + words, n - words);
}

void FarCopyTo(std::uint16_t selector, std::uint32_t offset, const void* source, std::uint32_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    const std::uint32_t words = n / 4 * 4;
    platform::FarWrite(selector, offset, in, words);
    platform::FarWrite(selector, offset + words, in + words, n - words);
}

void SaveDataSelector()
{
    savedDataSelector = platform::Processor::Instance().Segments().ds;
}

void LoadDataSelector()
{
    platform::Processor::Instance().Segments().ds = savedDataSelector;
}

std::uint16_t SavedDataSelector()
{
    return savedDataSelector;
}

char* CopyStringN(char* destination, const char* source, std::size_t n)
{
    std::size_t i = 0;
    for (; i < n && source[i] != '\0'; ++i)
        destination[i] = source[i];
    // Pads to n: copying "ab" with n 5 writes 'a', 'b' and three zeros.
    for (; i < n; ++i)
        destination[i] = '\0';
    return destination;
}

int CompareStringN(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca - cb;
        // Reached only when both characters are equal, so this is a terminator both strings share.
        if (ca == '\0')
            return 0;
    }
    return 0;
}

int AddExitCallback(ExitCallback routine)
{
    if (!exitTable.hooked) {
        exitTable.hooked = true;
        platform::ProgramExit::AddHook(RunExitCallbacks);
    }
    if (exitTable.count >= MaxExitCallbacks)
        return -1;
    // Post-increment: the routine lands in the slot the old count names, and the count then gives
    // the number registered.
    exitTable.routines[static_cast<std::size_t>(exitTable.count++)] = routine;
    return 0;
}

void RunExitCallbacks()
{
    const int registered = exitTable.count;
    // Set before any routine runs, so a routine that calls AddExitCallback during the run gets -1.
    exitTable.count = MaxExitCallbacks;
    // A second run finds the count at 32: the slots beyond the routines
    // registered are empty and skipped (the original called whatever they
    // held).
    for (int i = registered - 1; i >= 0; --i)
        if (ExitCallback routine = exitTable.routines[static_cast<std::size_t>(i)])
            routine();
}

int ExitCallbackCount()
{
    return exitTable.count;
}

void* AllocateBlock(std::size_t size)
{
    // Returns null when the allocation fails.
    return std::malloc(size);
}

void FreeBlock(void* block)
{
    std::free(block);
}

void WaitRetraceStart()
{
    // Each pass waits through the machine until bit 3 can change (the
    // beam's next edge), so the wait sleeps instead of reading the port in a
    // tight loop. The bound on the reads stays for a card that does not
    // answer on the port (it reads FFh for ever).
    constexpr int ReadLimit = 1 << 22;
    constexpr platform::PortWatch retraceBit{0x3DA, 0x08};
    // One counter spans both loops, so the limit bounds the whole wait and not each phase.
    int reads = 0;
    // The bit is read again after each wait, and reads grows only while the loop goes on.
    while ((platform::PortIn8(0x3DA) & 0x08) != 0 && ++reads < ReadLimit)
        platform::Wait("WaitRetraceStart: the retrace under way", retraceBit);
    while ((platform::PortIn8(0x3DA) & 0x08) == 0 && ++reads < ReadLimit)
        platform::Wait("WaitRetraceStart: the next retrace", retraceBit);
}

void ResetDosPrimitives()
{
    // hooked returns to false, so the next AddExitCallback calls ProgramExit::AddHook again.
    exitTable = ExitTable{};
    savedDataSelector = 0;
}
