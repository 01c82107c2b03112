// The processor of the stand-in machine, as far as the system's code sees it
// beyond plain C++: segment registers and selectors, privilege level and
// control registers, the exception gates, page faults, and the few machine
// instructions of the code the system assembles or takes from the video BIOS.
//
// Segment registers
// -----------------
// Segments() holds the current es, cs, ss, ds, fs, gs. The program's code
// selector is ProgramCode; its data, stack and extra selectors are
// ProgramData, a flat selector (base 0, limit 4 GB) of the DPMI host's
// descriptor table. Host pointers are not offsets of it (the host's address
// space is not the emulated one): far accesses through it reach emulated
// linear memory (platform/dpmi/LinearMemory.h).
//
// Paging models
// -------------
// The DOS extender the programs ran under either owned paging itself or ran
// under a DPMI host that did. The model decides what the extender's services
// (INT 31h AX=0FF00h system information, AX=0FFF9h page-table access)
// answer, the privilege level, CR0 and CR3, and whether linear addresses go
// through emulated page tables:
// - DpmiHost (power-on): privilege level 3; a DPMI host owns paging (0FF00h
//   reports it in EDI bits 2-3 = 2); 0FFF9h is refused; no emulated tables.
// - Extender: the extender owns paging and grants access to its tables:
//   0FFF9h answers with the "CAUSEWAY" signature in ECX:EDX, the linear
//   address of the page directory in ESI and of the first page table in EDI;
//   0FF00h reports no DPMI host; privilege level 3.
// - RingZero: no extender services; privilege level 0, CR0 bit 31 set, CR3
//   the physical address of the page directory.
// - RingZeroPagingOff: privilege level 0 with CR0 bit 31 clear.
// With tables (Extender, RingZero) the page directory lies at physical
// 100000h and its first entry points at a page table at 101000h that maps
// the first 4 MB one to one (present, writable, user). Both lie in extended
// memory, reached through the same one-to-one mapping.
//
// Exceptions
// ----------
// The gates of the interrupt descriptor table are typed (routine and code
// selector), not bytes. A page fault sets CR2 and runs gate 14 with the
// error code and the faulting code selector; the power-on gate 14 ends the
// program with a message, as an unhandled fault would. A general protection
// fault (a selector that is not valid, an offset beyond the limit, memory
// that nothing backs) always ends the program with FaultExitCode.
//
// Code
// ----
// The video BIOS's routines (INT 10h, the real-mode window function, the
// VBE 2.0 protected-mode entries) and the stubs the system assembles from
// them are bytes in emulated memory. The processor runs these few
// instructions, enough for every routine and stub of the machine and the
// system: 0F 0B nn (the machine's trap: runs service nn, a routine of the
// machine's own ROM code), NOP, XCHG EAX with a register, CLI, STI,
// PUSH/POP of a 32-bit register,
// MOV/XOR register to register (89, 8B, 31, 33 with mod 11, 66h prefix for
// 16 bits), SHL register by an immediate count (C0 /4, C1 /4), CS: CALL FAR
// [disp16] (2E FF 1E, real mode), RET, RETF, IRET. Anything else ends the
// program as an invalid opcode would.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct Selectors {
    std::uint16_t es = 0;
    std::uint16_t cs = 0;
    std::uint16_t ss = 0;
    std::uint16_t ds = 0;
    std::uint16_t fs = 0;
    std::uint16_t gs = 0;
};

struct ExceptionFrame {
    std::uint32_t errorCode = 0;
    std::uint16_t codeSelector = 0;
};
using ExceptionRoutine = void (*)(ExceptionFrame& frame);

struct Gate {
    ExceptionRoutine routine = nullptr;
    std::uint16_t selector = 0;
    bool operator==(const Gate&) const = default;
};

enum class PagingModel { DpmiHost, Extender, RingZero, RingZeroPagingOff };

class Processor {
public:
    static constexpr std::uint16_t ProgramCode = 0x00A7;
    static constexpr std::uint16_t ProgramData = 0x00AF;
    static constexpr std::uint16_t HostCode = 0x0008; // the selector of the host's own code
    static constexpr int FaultExitCode = 4;
    static constexpr std::uint32_t PageDirectory = 0x100000;
    static constexpr std::uint32_t FirstPageTable = 0x101000;
    static constexpr std::uint32_t CausewayEcx = 0x43415553u; // "CAUS"
    static constexpr std::uint32_t CausewayEdx = 0x45574159u; // "EWAY"
    static constexpr int MaxSteps = 100000; // instructions of one call

    static Processor& Instance();

    // --- registers ------------------------------------------------------------
    Selectors& Segments() { return segments_; }
    int PrivilegeLevel() const;
    std::uint32_t Cr0() const;
    std::uint32_t Cr2() const { return cr2_; }
    std::uint32_t Cr3() const;
    // MOV CR3 with its own value: flushes the translation cache (counted).
    void ReloadCr3() { ++tlbFlushes_; }
    int TlbFlushes() const { return tlbFlushes_; }

    // --- paging model ---------------------------------------------------------
    void SetPagingModel(PagingModel model);
    PagingModel Model() const { return model_; }
    // The extender's services (INT 31h AX=0FFF9h and 0FF00h): false when the
    // model has no such service.
    bool PageTableAccess(std::uint32_t& ecx, std::uint32_t& edx, std::uint32_t& esi,
                         std::uint32_t& edi) const;
    bool SystemInformation(std::uint32_t& edi) const;

    // --- exceptions -----------------------------------------------------------
    Gate GetGate(std::uint8_t vector) const { return gates_[vector]; }
    void SetGate(std::uint8_t vector, Gate gate) { gates_[vector] = gate; }
    Gate DefaultGate(std::uint8_t vector) const;
    // Sets CR2 and runs gate 14.
    void PageFault(std::uint32_t linear, std::uint32_t errorCode, std::uint16_t codeSelector);
    [[noreturn]] void GeneralProtectionFault(const char* what, std::uint32_t address);
    [[noreturn]] void Fatal(const char* what, std::uint32_t address);

    // --- code -------------------------------------------------------------------
    // The machine's ROM services reached by the trap 0F 0B nn.
    void SetService(std::uint8_t id, InterruptRoutine routine) { services_[id] = routine; }
    InterruptRoutine Service(std::uint8_t id) const { return services_[id]; }
    // A near call into 32-bit code at a host address (a copied protected-mode
    // entry or an assembled stub); returns at its RET.
    void CallCode(const std::uint8_t* code, DpmiRegisters& regs);
    // Real-mode interrupt n through the interrupt table at linear 0; returns
    // at the handler's IRET.
    void RealModeInterrupt(std::uint8_t n, DpmiRegisters& regs);
    // A real-mode far call; returns at the routine's RETF.
    void RealModeFarCall(std::uint16_t segment, std::uint16_t offset, DpmiRegisters& regs);

    // Power-on: program selectors, gates and paging model DpmiHost, CR2 0,
    // flush count 0 (the services stay).
    void Reset();

private:
    Processor();
    struct Code;
    enum class Return { Near, Far, Interrupt };
    void Run(Code& code, DpmiRegisters& regs, Return expected);

    Selectors segments_;
    PagingModel model_ = PagingModel::DpmiHost;
    std::uint32_t cr2_ = 0;
    int tlbFlushes_ = 0;
    std::array<Gate, 256> gates_{};
    std::array<InterruptRoutine, 256> services_{};
};

} // namespace platform
