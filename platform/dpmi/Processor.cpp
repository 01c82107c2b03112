/*
 * Runs the processor as one shared instance. It derives the privilege level, CR0 and CR3 from the
 * paging model, holds the exception gates, ends the program on fatal conditions, and interprets a
 * small set of machine instructions. CallCode, RealModeFarCall and RealModeInterrupt each build a
 * Code stream, either host bytes or real-mode CS:IP in conventional memory, and hand it to Run.
 * Run decodes one instruction per step against a DpmiRegisters set and returns only at the return
 * instruction that matches how it was entered. SetPagingModel writes the emulated page tables into
 * linear memory, and PageFault runs whatever routine gate 14 holds.
 */
#include "platform/dpmi/Processor.h"

#include "platform/files/Console.h"
#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Power-on routine of gate 14: ends the program and reports CR2, which PageFault stores just
// before it runs the gate.
void UnhandledPageFault(ExceptionFrame& frame)
{
    (void)frame;
    Processor& cpu = Processor::Instance();
    cpu.Fatal("page fault", cpu.Cr2());
}

// Maps a register number from an opcode or ModRM byte to its field in x86 order (0 EAX, 1 ECX, 2
// EDX, 3 EBX, 5 EBP, 6 ESI, 7 EDI); 4 (ESP) and any other number end in Fatal, which does not
// return, so no value is needed after it.
std::uint32_t& Register32(DpmiRegisters& regs, int index)
{
    switch (index) {
    case 0: return regs.eax;
    case 1: return regs.ecx;
    case 2: return regs.edx;
    case 3: return regs.ebx;
    case 5: return regs.ebp;
    case 6: return regs.esi;
    case 7: return regs.edi;
    default: break;
    }
    Processor::Instance().Fatal("the stand-in processor does not use ESP as a general register", 0);
}

} // namespace

// The instruction stream: bytes at a host address (protected-mode code) or
// at CS:IP in conventional memory (real mode).
struct Processor::Code {
    // Base of protected-mode bytes; offset then counts bytes from it.
    const std::uint8_t* host = nullptr;
    std::uint32_t offset = 0;
    bool realMode = false;
    std::uint16_t cs = 0;

    // Real mode forms segment times 16 plus the 16-bit offset, e.g. CS C000h with offset 0010h
    // gives C0010h; in protected mode the offset alone serves as the address in messages.
    std::uint32_t Address() const { return realMode ? (static_cast<std::uint32_t>(cs) << 4) + (offset & 0xFFFF) : offset; }
    std::uint8_t Next()
    {
        std::uint8_t byte;
        if (realMode) {
            const std::uint8_t* p = ConventionalMemory::Instance().HostPointer(Address());
            if (p == nullptr)
                Processor::Instance().Fatal("real-mode code outside conventional memory", Address());
            byte = *p;
            // The offset wraps at 64 KB like IP: FFFFh plus 1 becomes 0000h in the same segment.
            offset = (offset + 1) & 0xFFFF;
        } else {
            byte = host[offset++];
        }
        return byte;
    }
    std::uint16_t Next16()
    {
        // The low byte is read in its own statement so the two Next calls run in order; inside one
        // expression their order would be unspecified.
        const std::uint16_t low = Next();
        return static_cast<std::uint16_t>(low | Next() << 8);
    }
};

Processor& Processor::Instance()
{
    // Built on first use; its constructor runs Reset, so power-on state exists before any caller
    // sees it.
    static Processor processor;
    return processor;
}

Processor::Processor()
{
    Reset();
}

void Processor::Reset()
{
    // Order follows Selectors (es, cs, ss, ds, fs, gs); only cs takes ProgramCode.
    segments_ = Selectors{ProgramData, ProgramCode, ProgramData, ProgramData, ProgramData, ProgramData};
    cr2_ = 0;
    tlbFlushes_ = 0;
    // All 256 gates get null routines, then gate 14 gets its power-on routine back; services_ is
    // not touched, so installed services survive a reset.
    gates_.fill(Gate{});
    gates_[14] = DefaultGate(14);
    SetPagingModel(PagingModel::DpmiHost);
}

Gate Processor::DefaultGate(std::uint8_t vector) const
{
    if (vector == 14)
        return Gate{UnhandledPageFault, HostCode};
    return Gate{};
}

int Processor::PrivilegeLevel() const
{
    return model_ == PagingModel::RingZero || model_ == PagingModel::RingZeroPagingOff ? 0 : 3;
}

std::uint32_t Processor::Cr0() const
{
    // Protection enabled, 387 present; paging unless the model runs without.
    const std::uint32_t base = 0x00000011u;
    // Bit 31 is added for every model but RingZeroPagingOff, so DpmiHost reports paging on
    // although it builds no tables.
    return model_ == PagingModel::RingZeroPagingOff ? base : base | 0x80000000u;
}

std::uint32_t Processor::Cr3() const
{
    return PageDirectory;
}

void Processor::SetPagingModel(PagingModel model)
{
    model_ = model;
    LinearMemory& memory = LinearMemory::Instance();
    // Only these two models build tables; DpmiHost and RingZeroPagingOff leave linear addresses
    // untranslated.
    const bool tables = model == PagingModel::Extender || model == PagingModel::RingZero;
    if (!tables) {
        memory.SetPaging(false, 0);
        memory.EnableExtendedMemory(false);
        return;
    }
    // Turned on before the writes below, because the directory and table lie at 100000h and
    // 101000h, above conventional memory.
    memory.EnableExtendedMemory(true);
    // Only directory entry 0 is written: it points at the single table, with low bits 7 meaning
    // present, writable, user.
    Put32(memory.PhysicalToHost(PageDirectory, 4), FirstPageTable | 7);
    std::uint8_t* table = memory.PhysicalToHost(FirstPageTable, 4096);
    for (std::uint32_t i = 0; i < 1024; ++i)
        Put32(table + 4 * i, (i << 12) | 7);
    // Paging is switched on last, once the tables it walks are complete.
    memory.SetPaging(true, PageDirectory);
}

bool Processor::PageTableAccess(std::uint32_t& ecx, std::uint32_t& edx, std::uint32_t& esi,
                                std::uint32_t& edi) const
{
    // Other models answer false and leave the registers as they were.
    if (model_ != PagingModel::Extender)
        return false;
    ecx = CausewayEcx;
    edx = CausewayEdx;
    esi = PageDirectory;
    edi = FirstPageTable;
    return true;
}

bool Processor::SystemInformation(std::uint32_t& edi) const
{
    switch (model_) {
    case PagingModel::DpmiHost:
        // 2 shifted left by 2 is 8, which places the value 2 in EDI bits 2-3.
        edi = 2u << 2; // system type 2: a DPMI host
        return true;
    case PagingModel::Extender:
        edi = 0; // raw: the extender owns the machine
        return true;
    // The ring-zero models have no extender and give no answer.
    default:
        return false;
    }
}

void Processor::PageFault(std::uint32_t linear, std::uint32_t errorCode, std::uint16_t codeSelector)
{
    // Set before the gate runs, so its routine can read the address through Cr2().
    cr2_ = linear;
    ExceptionFrame frame{errorCode, codeSelector};
    // The gate is copied, so a routine that replaces gate 14 while it runs does not change this
    // call.
    const Gate gate = gates_[14];
    if (gate.routine == nullptr)
        Fatal("page fault without a handler", linear);
    gate.routine(frame);
}

void Processor::GeneralProtectionFault(const char* what, std::uint32_t address)
{
    char message[200];
    // snprintf truncates a long reason to fit the 200-byte buffer.
    std::snprintf(message, sizeof message, "general protection fault: %s", what);
    Fatal(message, address);
}

void Processor::Fatal(const char* what, std::uint32_t address)
{
    char message[300];
    std::snprintf(message, sizeof message, "machine: %s (address %08Xh)\n", what, address);
    // Goes through Console, so under capture it is collected rather than printed, and it is kept
    // when a text screen is on; stderr gets it in every case.
    Console::Write(message);
    std::fputs(message, stderr);
    ProgramExit::Exit(FaultExitCode);
}

void Processor::CallCode(const std::uint8_t* code, DpmiRegisters& regs)
{
    if (code == nullptr)
        Fatal("call of a null code address", 0);
    Code stream;
    // The offset starts at 0, so the first byte run is code[0].
    stream.host = code;
    Run(stream, regs, Return::Near);
}

void Processor::RealModeFarCall(std::uint16_t segment, std::uint16_t offset, DpmiRegisters& regs)
{
    Code stream;
    stream.realMode = true;
    stream.cs = segment;
    stream.offset = offset;
    Run(stream, regs, Return::Far);
}

void Processor::RealModeInterrupt(std::uint8_t n, DpmiRegisters& regs)
{
    // Entry n of the interrupt table is 4 bytes at linear n*4: the offset word, then the segment
    // word, both little-endian. For n = 10h these are bytes 40h-43h.
    const std::uint8_t* ivt = ConventionalMemory::Instance().HostPointer(n * 4u, 4);
    Code stream;
    stream.realMode = true;
    stream.offset = static_cast<std::uint16_t>(ivt[0] | ivt[1] << 8);
    stream.cs = static_cast<std::uint16_t>(ivt[2] | ivt[3] << 8);
    Run(stream, regs, Return::Interrupt);
}

void Processor::Run(Code& code, DpmiRegisters& regs, Return expected)
{
    // This stack belongs to this call alone: PUSH and POP use it rather than emulated memory, and
    // a nested far call gets its own.
    std::vector<std::uint32_t> stack;
    // MaxSteps bounds each Run separately; a nested call counts its own steps.
    for (int step = 0; step < MaxSteps; ++step) {
        // Address of the first byte, prefixes included, used in every message about this
        // instruction.
        const std::uint32_t at = code.Address();
        std::uint8_t op = code.Next();
        bool wide16 = false;
        bool csOverride = false;
        // Any mix of 66h and 2Eh prefixes is consumed before the opcode; a repeated prefix changes
        // nothing.
        for (;;) {
            if (op == 0x66)
                wide16 = true;
            else if (op == 0x2E)
                csOverride = true;
            else
                break;
            op = code.Next();
        }
        // With 66h only the low 16 bits of the destination change: 66 89 C3 with EAX 0000ABCDh and
        // EBX 12345678h leaves EBX 1234ABCDh.
        const std::uint32_t mask = wide16 ? 0xFFFFu : 0xFFFFFFFFu;
        switch (op) {
        case 0x0F: {
            // Only 0F 0B is accepted after 0F; the next byte selects the service, so 0F 0B 05 runs
            // services_[5] on the live registers.
            if (code.Next() != 0x0B)
                Fatal("invalid opcode", at);
            const std::uint8_t id = code.Next();
            if (services_[id] == nullptr)
                Fatal("trap to a service the machine does not have", at);
            services_[id](regs);
            break;
        }
        case 0x90:
            break;
        // 90h+r exchanges EAX with register r; 94h (ESP) has no case and ends as an invalid
        // opcode.
        case 0x91: case 0x92: case 0x93: case 0x95: case 0x96: case 0x97: {
            std::uint32_t& r = Register32(regs, op - 0x90);
            std::swap(regs.eax, r);
            break;
        }
        case 0xFA:
            Machine::Instance().Cli();
            break;
        case 0xFB:
            Machine::Instance().Sti();
            break;
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x55: case 0x56: case 0x57:
            stack.push_back(Register32(regs, op - 0x50));
            break;
        case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5D: case 0x5E: case 0x5F:
            if (stack.empty())
                Fatal("stack underflow", at);
            Register32(regs, op - 0x58) = stack.back();
            stack.pop_back();
            break;
        // Only register-to-register forms (mod 11) run. 89 and 31 write the r/m register, 8B and
        // 33 the reg register, and 31/33 store target XOR source, so 31 C0 clears EAX.
        case 0x89: case 0x8B: case 0x31: case 0x33: {
            const std::uint8_t modrm = code.Next();
            if ((modrm >> 6) != 3)
                Fatal("memory operands are not run by the stand-in processor", at);
            std::uint32_t& reg = Register32(regs, (modrm >> 3) & 7);
            std::uint32_t& rm = Register32(regs, modrm & 7);
            std::uint32_t& target = (op == 0x89 || op == 0x31) ? rm : reg;
            const std::uint32_t source = (op == 0x89 || op == 0x31) ? reg : rm;
            const std::uint32_t value = (op == 0x89 || op == 0x8B) ? source : (target ^ source);
            target = (target & ~mask) | (value & mask);
            break;
        }
        case 0xC0: case 0xC1: {
            const std::uint8_t modrm = code.Next();
            // Only /4 (SHL) on a register is accepted; every other shift or rotate of the group
            // ends the program.
            if ((modrm >> 6) != 3 || ((modrm >> 3) & 7) != 4)
                Fatal("invalid opcode", at);
            // The count is masked to 5 bits, as the processor does: a count of 33 shifts by 1.
            const unsigned count = code.Next() & 31u;
            if (op == 0xC0) {
                // 8-bit registers: AL, CL, DL, BL, then AH, CH, DH, BH.
                const int index = modrm & 3;
                // Bit 2 of r/m picks the high byte: modrm E4h names AH, bits 8-15 of EAX. AH 81h
                // shifted by 1 gives 02h, the carried-out bit is dropped, and the rest of EAX is
                // kept.
                const int shift = (modrm & 4) ? 8 : 0;
                std::uint32_t& r = Register32(regs, index);
                const std::uint32_t byte = ((r >> shift) & 0xFFu) << count & 0xFFu;
                r = (r & ~(0xFFu << shift)) | (byte << shift);
            } else {
                std::uint32_t& r = Register32(regs, modrm & 7);
                // Shifts all 32 bits unless 66h is present; with 66h only the low word shifts, its
                // bits pushed past bit 15 are dropped, and the high word stays.
                r = (r & ~mask) | ((r << count) & mask);
            }
            break;
        }
        case 0xFF: {
            const std::uint8_t modrm = code.Next();
            // Accepted only as 2E FF 1E in real mode: CALL FAR through a pointer at CS:disp16 (mod
            // 00, reg 3, r/m 110).
            if (!code.realMode || !csOverride || modrm != 0x1E)
                Fatal("invalid opcode", at);
            const std::uint16_t disp = code.Next16();
            const std::uint8_t* p =
                ConventionalMemory::Instance().HostPointer((static_cast<std::uint32_t>(code.cs) << 4) + disp, 4);
            if (p == nullptr)
                Fatal("far pointer outside conventional memory", at);
            // The stored pointer holds the offset word first, then the segment word.
            const std::uint16_t offset = static_cast<std::uint16_t>(p[0] | p[1] << 8);
            const std::uint16_t segment = static_cast<std::uint16_t>(p[2] | p[3] << 8);
            // Recursive: the callee gets its own Run, with a fresh stack and step count, and must
            // end in RETF; execution then continues after this instruction.
            RealModeFarCall(segment, offset, regs);
            break;
        }
        case 0xC3:
        case 0xCB:
        case 0xCF: {
            // C3 is RET, CB RETF and CF IRET, and each entry point expects exactly one; a RETF in
            // code entered by CallCode ends the program.
            const Return kind = op == 0xC3 ? Return::Near : op == 0xCB ? Return::Far : Return::Interrupt;
            if (kind != expected)
                Fatal("return that does not match the call", at);
            // The vector is dropped on return, so any value still pushed would otherwise vanish
            // without notice.
            if (!stack.empty())
                Fatal("return with values left on the stack", at);
            return;
        }
        default:
            Fatal("invalid opcode", at);
        }
    }
    // Reached after MaxSteps instructions with no matching return.
    Fatal("code that does not return", code.Address());
}

} // namespace platform
