/*
 * Tests the emulated processor and the services around it. Small byte-coded stubs run with a trap
 * instruction that calls registered C++ services. Real-mode interrupts are dispatched through the
 * vector table. The tests also cover descriptors with a base and a limit, physical mappings,
 * paging models and page-fault delivery to a gate. Malformed programs and unhandled faults must
 * end the program with FaultExitCode, which RunCapturingExit observes without ending the test run.
 * The paging model and the gates set in a test decide how later memory accesses translate.
 */
#include "platform/dpmi/Processor.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <cstring>
#include <vector>

using platform::DpmiHost;
using platform::DpmiRegisters;
using platform::LinearMemory;
using platform::Processor;
using testsupport::TheMachine;
namespace dpmi = platform::dpmi;

namespace {

class ProcessorTest : public testsupport::MachineTest {
protected:
    Processor& cpu = Processor::Instance();
    // Puts the function in AX and operands in BX, CX and DX. The descriptor functions read these
    // as the selector, the high word and the low word.
    DpmiRegisters Dpmi(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0)
    {
        DpmiRegisters regs;
        regs.SetAX(function);
        regs.SetBX(bx);
        regs.SetCX(cx);
        regs.SetDX(dx);
        DpmiHost::Instance().Call(regs);
        return regs;
    }
};

int traps = 0;
// Service for trap 70h. It counts its calls and bumps ESI, so a test can see that the service
// changed the live registers.
void CountTrap(DpmiRegisters& regs)
{
    ++traps;
    regs.esi += 1;
}

TEST_F(ProcessorTest, RunsTheInstructionsOfTheStubs)
{
    traps = 0;
    cpu.SetService(0x70, CountTrap);
    // push ebx; push edx; xchg eax, edx; xor ebx, ebx; shl dl, 3; trap 70h;
    // mov ecx, edx; 66 shl ecx, 4 (cx only); pop edx; pop ebx; ret
    const std::uint8_t code[] = {0x53, 0x52, 0x92, 0x31, 0xDB, 0xC0, 0xE2, 0x03, 0x0F, 0x0B, 0x70,
                                 0x89, 0xD1, 0x66, 0xC1, 0xE1, 0x04, 0x5A, 0x5B, 0xC3};
    DpmiRegisters regs;
    regs.eax = 0x1234;
    regs.ebx = 0xB0B0;
    regs.edx = 0xD0D0;
    // CallCode runs the bytes as a near call, and the final RET brings control back here with regs
    // updated.
    cpu.CallCode(code, regs);
    EXPECT_EQ(traps, 1);
    // ESI of 1 shows that the service's change to the registers survived back to the caller.
    EXPECT_EQ(regs.esi, 1u);
    EXPECT_EQ(regs.eax, 0xD0D0u) << "exchanged";
    EXPECT_EQ(regs.ecx, 0x12A0u << 4 & 0xFFFF) << "DL shifted (34h to A0h), then CX shifted";
    EXPECT_EQ(regs.ebx, 0xB0B0u);
    EXPECT_EQ(regs.edx, 0xD0D0u);
}

TEST_F(ProcessorTest, UnknownInstructionsAndUnbalancedReturnsEndTheProgram)
{
    // Each program breaks one rule the processor enforces, as its comment names, and each must end
    // the program.
    const std::vector<std::vector<std::uint8_t>> programs = {
        {0xCC},             // INT 3
        {0x0F, 0x0B, 0x71}, // a trap without a service
        {0x53, 0xC3},       // a value left on the stack
        {0xCB},             // RETF from a near call
        {0x5B, 0xC3},       // pop from an empty stack
    };
    for (const auto& code : programs) {
        // RunCapturingExit catches the program's exit, so the loop can check every case in turn.
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] {
            DpmiRegisters regs;
            cpu.CallCode(code.data(), regs);
        });
        EXPECT_TRUE(outcome.exited) << int(code[0]);
        EXPECT_EQ(outcome.code, Processor::FaultExitCode);
    }
}

TEST_F(ProcessorTest, RealModeInterruptsFollowTheTableAtLinearZero)
{
    traps = 0;
    cpu.SetService(0x70, CountTrap);
    // A handler of our own in conventional memory: trap 70h, IRET.
    std::uint8_t* code = platform::ConventionalMemory::Instance().HostPointer(0x50000, 4);
    const std::uint8_t handler[] = {0x0F, 0x0B, 0x70, 0xCF};
    std::memcpy(code, handler, sizeof handler);
    DpmiRegisters set;
    // Through INT 21h, AX 2560h sets vector 60h to DS:DX. INT 60h then runs the handler, whose
    // trap bumps the count, and 3560h reads the vector back into ES:BX.
    set.SetAX(0x2560);
    set.ds = 0x5000;
    set.SetDX(0);
    TheMachine().RealModeInterrupt(0x21, set);
    DpmiRegisters regs;
    TheMachine().RealModeInterrupt(0x60, regs);
    EXPECT_EQ(traps, 1);
    DpmiRegisters get;
    get.SetAX(0x3560);
    TheMachine().RealModeInterrupt(0x21, get);
    EXPECT_EQ(get.es, 0x5000);
    EXPECT_EQ(get.BX(), 0);
    // A vector nobody serves returns at once.
    DpmiRegisters idle;
    idle.eax = 0x1234;
    TheMachine().RealModeInterrupt(0x62, idle);
    EXPECT_EQ(idle.eax, 0x1234u);
}

TEST_F(ProcessorTest, SimulateRealModeInterruptReadsAndWritesTheCallStructure)
{
    namespace f = dpmi::rmcs;
    // The call structure is a byte buffer laid out by the rmcs offsets. The host reads the
    // registers from it, runs the interrupt given in BL, and writes the results back into the same
    // buffer.
    std::uint8_t call[f::Size] = {};
    call[f::Eax + 1] = 0x0F; // AH=0Fh: get video mode
    call[f::Flags] = 1;      // the carry comes in set
    DpmiRegisters regs;
    regs.SetAX(dpmi::SimulateRealModeInterrupt);
    regs.SetBX(0x10);
    regs.hostPointer = call;
    DpmiHost::Instance().Call(regs);
    EXPECT_FALSE(regs.carry);
    // AL returns mode 3 and AH returns 80 columns.
    EXPECT_EQ(call[f::Eax], 3);
    EXPECT_EQ(call[f::Eax + 1], 80);
    EXPECT_EQ(call[f::Flags] & 1, 1) << "the BIOS did not touch the carry";

    regs.SetAX(dpmi::SimulateRealModeInterrupt);
    regs.SetCX(2); // stack words are not copied by this host
    DpmiHost::Instance().Call(regs);
    EXPECT_TRUE(regs.carry);
}

TEST_F(ProcessorTest, DescriptorsHaveABaseAndALimit)
{
    // The second selector is first + 8, one 8-byte descriptor further on.
    DpmiRegisters regs = Dpmi(dpmi::AllocateDescriptors, 0, 2);
    ASSERT_FALSE(regs.carry);
    const std::uint16_t first = regs.AX();
    ASSERT_NE(DpmiHost::Instance().Find(first), nullptr);
    ASSERT_NE(DpmiHost::Instance().Find(static_cast<std::uint16_t>(first + 8)), nullptr);
    // Base B8000h is passed as high word 000Bh in CX and low word 8000h in DX. The limit FFFFh is
    // passed with 0 in CX.
    EXPECT_FALSE(Dpmi(dpmi::SetSegmentBase, first, 0x000B, 0x8000).carry);
    EXPECT_FALSE(Dpmi(dpmi::SetSegmentLimit, first, 0, 0xFFFF).carry);
    regs = Dpmi(dpmi::GetSegmentBase, first);
    EXPECT_EQ(DpmiRegisters::Pair(regs.CX(), regs.DX()), 0xB8000u);
    // 0010:0000 makes 100000h, which is above 1 MB and does not end on a page boundary. 0010:0FFF
    // makes 100FFFh, whose low 12 bits are all ones, so it is accepted.
    EXPECT_TRUE(Dpmi(dpmi::SetSegmentLimit, first, 0x0010, 0x0000).carry)
        << "limits above 1 MB must be page-granular";
    EXPECT_FALSE(Dpmi(dpmi::SetSegmentLimit, first, 0x0010, 0x0FFF).carry);
    // Resolve turns the selector and offset into linear B8000h + 10h.
    EXPECT_EQ(DpmiHost::Instance().Resolve(first, 0x10, 4), 0xB8010u);

    EXPECT_FALSE(Dpmi(dpmi::FreeDescriptor, first).carry);
    EXPECT_EQ(DpmiHost::Instance().Find(first), nullptr);
    EXPECT_TRUE(Dpmi(dpmi::FreeDescriptor, first).carry);
    // ProgramData belongs to the program itself, so freeing it fails.
    EXPECT_TRUE(Dpmi(dpmi::FreeDescriptor, Processor::ProgramData).carry) << "the program's own stay";
    EXPECT_TRUE(Dpmi(dpmi::GetSegmentBase, 0x7777).carry);
}

TEST_F(ProcessorTest, PhysicalMappingsNeedMemoryBehindThem)
{
    DpmiRegisters regs;
    regs.SetAX(dpmi::MapPhysicalAddress);
    // Physical E0000000h is mapped with a size of 400000h in SI:DI. The same linear address comes
    // back, backed by the video card's memory.
    regs.SetBXCX(0xE0000000u);
    regs.SetSIDI(0x00400000u);
    DpmiHost::Instance().Call(regs);
    ASSERT_FALSE(regs.carry);
    EXPECT_EQ(regs.BXCX(), 0xE0000000u);
    EXPECT_EQ(LinearMemory::Instance().ToHost(0xE0000000u, 16), TheMachine().Card().Memory());
    EXPECT_EQ(LinearMemory::Instance().ToHost(0xD0000000u), nullptr) << "not mapped";

    regs.SetAX(dpmi::MapPhysicalAddress);
    regs.SetBXCX(0xD0000000u);
    regs.SetSIDI(0x1000);
    DpmiHost::Instance().Call(regs);
    EXPECT_TRUE(regs.carry) << "nothing there";
    // Reset removes the mapping, so the address no longer translates.
    DpmiHost::Instance().Reset();
    EXPECT_EQ(LinearMemory::Instance().ToHost(0xE0000000u), nullptr) << "the host forgets its mappings";
}

TEST_F(ProcessorTest, ExtenderServicesFollowThePagingModel)
{
    struct Case {
        platform::PagingModel model;
        bool pageAccess;
        bool systemInfo;
        std::uint32_t systemType;
        int privilege;
        bool paging;
    };
    // Page-table access works only under Extender, and system info only under the two ring-3
    // models. LinearMemory pages only under Extender and RingZero, while CR0 bit 31 is set in
    // every model except RingZeroPagingOff.
    const Case cases[] = {
        {platform::PagingModel::DpmiHost, false, true, 2, 3, false},
        {platform::PagingModel::Extender, true, true, 0, 3, true},
        {platform::PagingModel::RingZero, false, false, 0, 0, true},
        {platform::PagingModel::RingZeroPagingOff, false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        cpu.SetPagingModel(c.model);
        DpmiRegisters regs = Dpmi(dpmi::ExtenderPageTableAccess);
        EXPECT_EQ(!regs.carry, c.pageAccess);
        if (c.pageAccess) {
            EXPECT_EQ(regs.ecx, Processor::CausewayEcx);
            EXPECT_EQ(regs.edx, Processor::CausewayEdx);
            EXPECT_EQ(regs.esi, Processor::PageDirectory);
            EXPECT_EQ(regs.edi, Processor::FirstPageTable);
        }
        regs = Dpmi(dpmi::ExtenderSystemInfo);
        EXPECT_EQ(!regs.carry, c.systemInfo);
        if (c.systemInfo) {
            // EDI bits 2 and 3 hold the system type: 2 under DpmiHost, 0 under Extender.
            EXPECT_EQ((regs.edi >> 2) & 3, c.systemType);
        }
        EXPECT_EQ(cpu.PrivilegeLevel(), c.privilege);
        EXPECT_EQ(LinearMemory::Instance().Paging(), c.paging);
        EXPECT_EQ((cpu.Cr0() >> 31) != 0, c.model != platform::PagingModel::RingZeroPagingOff);
    }
}

std::vector<std::uint32_t> faults;
// Page-fault gate handler. It records CR2, the faulting address, and checks that bit 0 of the
// error code is clear, meaning not present. It then sets the present bit in that page's entry, so
// the retried access succeeds.
void MapOnFault(platform::ExceptionFrame& frame)
{
    const std::uint32_t address = Processor::Instance().Cr2();
    faults.push_back(address);
    EXPECT_EQ(frame.codeSelector, Processor::ProgramCode);
    EXPECT_EQ(frame.errorCode & 1, 0u) << "not present";
    // Make the page present: page table 0's entry, reached one to one.
    std::uint8_t* table = LinearMemory::Instance().ToHost(Processor::FirstPageTable, 4096);
    // Entries are 4 bytes each, so linear 50010h is page 50h at byte offset 140h of table 0, which
    // holds 1024 entries.
    std::uint8_t* entry = table + (address >> 12) * 4;
    entry[0] |= 1;
}

TEST_F(ProcessorTest, EmulatedPageTablesTranslateAndDeliverPageFaults)
{
    cpu.SetPagingModel(platform::PagingModel::RingZero);
    LinearMemory& memory = LinearMemory::Instance();
    // Under RingZero, linear addresses below 1 MB still map one to one onto conventional memory,
    // for example 450h.
    EXPECT_EQ(memory.ToHost(0x450, 1), platform::ConventionalMemory::Instance().HostPointer(0x450));
    EXPECT_NE(memory.ToHost(Processor::PageDirectory, 4), nullptr) << "extended memory, one to one";

    // Page 0x50 (linear 50000h) made not present: a fault, handled, retried.
    std::uint8_t* table = memory.ToHost(Processor::FirstPageTable, 4096);
    // Clearing bit 0 of page 50h's entry marks it not present, so the translation fails.
    table[0x50 * 4] &= 0xFE;
    EXPECT_EQ(memory.ToHost(0x50010), nullptr);
    faults.clear();
    cpu.SetGate(14, platform::Gate{MapOnFault, Processor::ProgramCode});
    std::uint8_t value = 0x42;
    // The write faults once at 50010h. The handler sets the present bit, and the retried write
    // lands in conventional memory.
    platform::FarWrite(Processor::ProgramData, 0x50010, &value, 1);
    EXPECT_EQ(faults, (std::vector<std::uint32_t>{0x50010}));
    EXPECT_EQ(*platform::ConventionalMemory::Instance().HostPointer(0x50010), 0x42);

    // Remapping a page through its entry redirects the accesses.
    table[0x60 * 4 + 2] = 0x07; // page 60000h now shows 70000h
    *platform::ConventionalMemory::Instance().HostPointer(0x70004) = 0x77;
    std::uint8_t back = 0;
    platform::FarRead(Processor::ProgramData, 0x60004, &back, 1);
    EXPECT_EQ(back, 0x77);

    // Without a handler that fixes it, an unhandled fault ends the program.
    cpu.SetGate(14, cpu.DefaultGate(14));
    table[0x50 * 4] &= 0xFE;
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit(
        [] { platform::FarWrite(Processor::ProgramData, 0x50000, "x", 1); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, Processor::FaultExitCode);
    EXPECT_NE(outcome.console.find("page fault"), std::string::npos);
}

} // namespace
