/*
 * Checks the DOS and DPMI helpers on the simulated machine. CallInterrupt is checked for how it
 * passes registers, segment selectors and carry, and how it restores the caller's selectors. The
 * interrupt stub table is checked, and far reads and writes through a DPMI 0100h block's selector,
 * including the fault beyond its limit. Also checked: the saved data selector, the strncpy- and
 * strncmp-like string helpers, the 32-slot exit callback list and the block allocator. The
 * handlers report through file-scope globals (seen, seenCarry, stubCalls, exitOrder), which each
 * test clears or sets before use.
 */
#include "display/vesa/DosPrimitives.h"

#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/Machine.h"
#include "platform/dpmi/Processor.h"
#include "platform/machine/ProgramExit.h"
#include "tests/display/vesa/VesaTest.h"
#include "tests/support/ExitCapture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testsupport::TheMachine;

namespace {

class DosPrimitivesTest : public vesatest::VesaTest {};

platform::DpmiRegisters seen;
// Starts true, so only a call that actually clears the carry can make the first check pass.
bool seenCarry = true;

// A software interrupt that shows what it got and answers with new values.
void Recorder(platform::DpmiRegisters& regs)
{
    seen = regs;
    seenCarry = regs.carry;
    regs.eax = 0x11111111u;
    // The handler adds 1 to ebx, so out.ebx = 3 proves the input 2 reached it and its change came
    // back.
    regs.ebx = regs.ebx + 1;
    regs.esi = 0x22222222u;
    regs.edi = 0x33333333u;
    regs.es = 0x0ABC;
    regs.ds = 0x0DEF;
    regs.fs = 0x0123;
    regs.gs = 0x0456;
    regs.carry = true;
    // The data selector during the call is the one of the segment record.
    seen.ds = platform::Processor::Instance().Segments().ds;
}

TEST_F(DosPrimitivesTest, CallInterruptPassesRegistersAndSegmentsAndRestoresTheCallersSelectors)
{
    TheMachine().SetVector(0x66, Recorder);
    SegmentRegisters before;
    ReadSegmentRegisters(before);
    EXPECT_EQ(before.cs, platform::Processor::ProgramCode);
    EXPECT_EQ(before.ds, platform::Processor::ProgramData);

    InterruptRegisters in;
    in.eax = 1, in.ebx = 2, in.ecx = 3, in.edx = 4, in.esi = 5, in.edi = 6;
    int marker = 0;
    // The host pointer must reach the handler unchanged as hostPointer.
    in.pointer = &marker;
    InterruptResult out;
    SegmentRegisters segments = before;
    // Distinct selectors for ES, DS, FS and GS show each one is loaded for the call and not mixed
    // up.
    segments.es = 0x0107, segments.ds = 0x010F, segments.fs = 0x0117, segments.gs = 0x011F;
    // segments is both input and output: it comes back holding the selectors the handler left
    // behind.
    CallInterrupt(0x66, in, out, segments);

    EXPECT_FALSE(seenCarry) << "the carry is cleared before the interrupt";
    EXPECT_EQ(seen.eax, 1u);
    EXPECT_EQ(seen.edx, 4u);
    EXPECT_EQ(seen.edi, 6u);
    EXPECT_EQ(seen.hostPointer, &marker);
    EXPECT_EQ(seen.es, 0x0107);
    EXPECT_EQ(seen.fs, 0x0117);
    EXPECT_EQ(seen.ds, 0x010F) << "DS loaded for the interrupt";

    EXPECT_EQ(out.eax, 0x11111111u);
    EXPECT_EQ(out.ebx, 3u);
    // ecx, which the handler leaves alone, passes through as 3.
    EXPECT_EQ(out.ecx, 3u);
    EXPECT_EQ(out.esi, 0x22222222u);
    EXPECT_EQ(out.carry, 1u);
    EXPECT_EQ(segments.es, 0x0ABC);
    EXPECT_EQ(segments.ds, 0x0DEF);
    EXPECT_EQ(segments.fs, 0x0123);
    EXPECT_EQ(segments.gs, 0x0456);

    // After the call the program's own selectors must be back, whatever the handler loaded.
    SegmentRegisters after;
    ReadSegmentRegisters(after);
    EXPECT_EQ(after.ds, before.ds);
    EXPECT_EQ(after.es, before.es);
    EXPECT_EQ(after.gs, before.gs);
}

std::vector<int> stubCalls;
template <int N>
void Mark(platform::DpmiRegisters&)
{
    stubCalls.push_back(N);
}

TEST_F(DosPrimitivesTest, EachStubIssuesItsOwnInterrupt)
{
    stubCalls.clear();
    TheMachine().SetVector(0x00, Mark<0x00>);
    TheMachine().SetVector(0x61, Mark<0x61>);
    TheMachine().SetVector(0xFF, Mark<0xFF>);
    platform::DpmiRegisters regs;
    // The dispatch by number and direct indexing of both table ends each reach their own vector,
    // in call order 0x61, 0xFF, 0x00.
    InterruptDispatch(0x61, regs);
    InterruptStubs[0xFF](regs);
    InterruptStubs[0x00](regs);
    EXPECT_EQ(stubCalls, (std::vector<int>{0x61, 0xFF, 0x00}));
}

// A DOS block and its selector through DPMI 0100h.
std::uint16_t DosBlock(std::uint16_t paragraphs, std::uint16_t& segment)
{
    platform::DpmiRegisters regs;
    regs.SetAX(platform::dpmi::AllocateDosMemory);
    regs.SetBX(paragraphs);
    platform::DpmiHost::Instance().Call(regs);
    // DPMI 0100h returns the real-mode segment in AX and the selector in DX. A paragraph is 16
    // bytes, so 4 paragraphs give 64.
    segment = regs.AX();
    return regs.DX();
}

TEST_F(DosPrimitivesTest, FarAccessesGoThroughTheSelectorLittleEndian)
{
    std::uint16_t segment = 0;
    const std::uint16_t selector = DosBlock(4, segment); // 64 bytes
    FarPokeDword(selector, 0, 0x44332211u);
    FarPokeWord(selector, 4, 0x6655);
    FarPokeByte(selector, 63, 0x77);
    // The segment maps to a host pointer, so the bytes written through the selector can be checked
    // directly.
    const std::uint8_t* host = RealToNear(segment, 0);
    EXPECT_EQ(host[0], 0x11);
    EXPECT_EQ(host[3], 0x44);
    EXPECT_EQ(host[5], 0x66);
    EXPECT_EQ(host[63], 0x77);
    // Stored little-endian as 11 22 33 44 55 66: the dword at 1 reads 22 33 44 55 = 0x55443322,
    // the word at 3 reads 44 55 = 0x5544.
    EXPECT_EQ(FarPeekDword(selector, 1), 0x55443322u);
    EXPECT_EQ(FarPeekWord(selector, 3), 0x5544);
    EXPECT_EQ(FarPeekByte(selector, 63), 0x77);

    const char text[] = "seven bytes and more";
    // The copy covers offsets 10-16.
    FarCopyTo(selector, 10, text, 7);
    char back[8] = {};
    FarCopyFrom(back, selector, 10, 7);
    EXPECT_STREQ(back, "seven b");
    EXPECT_EQ(host[17], 0) << "n bytes, no more";
}

TEST_F(DosPrimitivesTest, AnAccessPastTheLimitOrThroughAnUnknownSelectorEndsTheProgram)
{
    std::uint16_t segment = 0;
    // One paragraph is 16 bytes, offsets 0-15. A dword at 13 covers 13-16, one byte past the end.
    const std::uint16_t selector = DosBlock(1, segment); // 16 bytes
    struct Case {
        const char* name;
        std::function<void()> access;
    };
    const Case cases[] = {
        {"dword across the limit", [&] { FarPeekDword(selector, 13); }},
        {"byte past the limit", [&] { FarPokeByte(selector, 16, 1); }},
        {"copy past the limit", [&] { char b[17]; FarCopyFrom(b, selector, 0, 17); }},
        {"unknown selector", [] { FarPeekByte(0x7777, 0); }},
    };
    for (const Case& c : cases) {
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit(c.access);
        EXPECT_TRUE(outcome.exited) << c.name;
        // Each bad access must end the program with the fault exit code and a general protection
        // fault message.
        EXPECT_EQ(outcome.code, platform::Processor::FaultExitCode) << c.name;
        EXPECT_NE(outcome.console.find("general protection fault"), std::string::npos) << c.name;
    }
    EXPECT_EQ(FarPeekDword(selector, 12), 0u) << "the last whole dword is inside";
}

TEST_F(DosPrimitivesTest, DataSelectorIsSavedAndLoadedAgain)
{
    // The saved selector is the program's data selector. Loading it again undoes the change to DS.
    SaveDataSelector();
    EXPECT_EQ(SavedDataSelector(), platform::Processor::ProgramData);
    platform::Processor::Instance().Segments().ds = 0x0107;
    LoadDataSelector();
    EXPECT_EQ(platform::Processor::Instance().Segments().ds, platform::Processor::ProgramData);
}

// CopyStringN pads with zeros up to n, writes no terminator when the source fills n, and returns
// the destination.
TEST(DosStrings, CopyStringNFillsWithZerosAndAddsNoTerminatorWhenFull)
{
    struct Case {
        const char* source;
        std::size_t n;
        const char* expected; // n bytes
    };
    const Case cases[] = {
        {"abc", 6, "abc\0\0\0"},
        {"abcdef", 6, "abcdef"},
        {"abcdefgh", 6, "abcdef"},
        {"", 3, "\0\0\0"},
        {"x", 0, ""},
    };
    for (const Case& c : cases) {
        char out[8];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(CopyStringN(out, c.source, c.n), out);
        EXPECT_EQ(std::memcmp(out, c.expected, c.n), 0) << c.source << " " << c.n;
        EXPECT_EQ(out[c.n], '#') << "nothing beyond the n bytes";
    }
}

// CompareStringN returns the difference of the first unequal bytes taken as unsigned. It stops
// after n bytes or after a terminator both strings share: "ab" vs "abc" at n 5 gives 0 - 'c'.
TEST(DosStrings, CompareStringNStopsAtNAndAtASharedTerminator)
{
    struct Case {
        const char* a;
        const char* b;
        std::size_t n;
        int expected;
    };
    const Case cases[] = {
        {"abcd", "abcx", 0, 0},
        {"abcd", "abcx", 3, 0},
        {"abcd", "abcx", 4, 'd' - 'x'},
        {"abc", "abc", 10, 0},          // stops after the shared terminator
        {"ab", "abc", 5, 0 - 'c'},
        {"ABC", "abc", 3, 'A' - 'a'},   // with case
        {"\xE9", "a", 1, 0xE9 - 'a'},   // unsigned bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareStringN(c.a, c.b, c.n), c.expected) << c.a << " / " << c.b << " n " << c.n;
}

std::vector<int> exitOrder;

template <int N>
void Callback()
{
    exitOrder.push_back(N);
}

void RegistersWhileRunning()
{
    exitOrder.push_back(-2);
    // A registration from inside a running callback returns -1, so 99 never shows up in exitOrder.
    EXPECT_EQ(AddExitCallback(Callback<99>), -1) << "the count is at 32 while the callbacks run";
}

TEST_F(DosPrimitivesTest, ExitCallbacksRunLastFirstAtTheProgramsExit)
{
    exitOrder.clear();
    EXPECT_EQ(AddExitCallback(Callback<1>), 0);
    EXPECT_EQ(AddExitCallback(RegistersWhileRunning), 0);
    EXPECT_EQ(AddExitCallback(Callback<3>), 0);
    // Three registrations install a single program exit hook.
    EXPECT_EQ(platform::ProgramExit::HookCount(), 1) << "one hook, made by the first registration";
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([] { platform::ProgramExit::Exit(7); });
    EXPECT_TRUE(outcome.exited);
    // Callbacks run last-registered first: 3, then the one pushing -2, then 1.
    EXPECT_EQ(exitOrder, (std::vector<int>{3, -2, 1}));
    EXPECT_EQ(ExitCallbackCount(), MaxExitCallbacks);
}

TEST_F(DosPrimitivesTest, TheThirtyThirdCallbackIsRefusedAndNeverCalled)
{
    exitOrder.clear();
    // This fills every one of the MaxExitCallbacks slots.
    for (int i = 0; i < MaxExitCallbacks; ++i)
        ASSERT_EQ(AddExitCallback(Callback<1>), 0) << i;
    EXPECT_EQ(AddExitCallback(Callback<33>), -1);
    RunExitCallbacks();
    EXPECT_EQ(exitOrder.size(), 32u);
    EXPECT_EQ(std::count(exitOrder.begin(), exitOrder.end(), 33), 0);
}

TEST_F(DosPrimitivesTest, ASecondRunCallsOnlyRegisteredRoutines)
{
    exitOrder.clear();
    AddExitCallback(Callback<5>);
    RunExitCallbacks();
    RunExitCallbacks(); // the count is 32 now; the empty slots are skipped
    // The second run calls the one registered routine again, so 5 appears twice.
    EXPECT_EQ(exitOrder, (std::vector<int>{5, 5}));
}

TEST(DosBlocks, AllocateAndFreeForwardToTheRunTime)
{
    void* block = AllocateBlock(8192);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 8192);
    FreeBlock(block);
    // Freeing a null block must be accepted.
    FreeBlock(nullptr);
}

} // namespace
