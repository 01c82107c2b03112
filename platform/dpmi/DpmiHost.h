// The stand-in DPMI host (interrupt 31h).
//
// Serves the functions the programs call: descriptors (0000h allocate, 0001h
// free, 0006h/0007h segment base, 0008h limit), DOS memory (0100h, 0101h,
// 0102h), simulate real-mode interrupt (0300h), version (0400h), free-memory
// information (0500h), linear memory blocks (0501h-0503h), lock and unlock
// (0600h, 0601h), page size (0604h) and physical address mapping (0800h);
// and, as the DOS extender does on the
// same interrupt, its system information (0FF00h) and page-table access
// (0FFF9h), answered by the processor's paging model (platform/dpmi/Processor.h).
// Others answer "unsupported function" with the carry flag set. The host
// keeps a record of the locked regions so that tests can see every lock
// matched by an unlock; it has no paging of its own, so locks always succeed
// unless a test makes them refuse. A refused call fails with 8013h (DOS
// memory: 0008h, with no paragraphs free) unless the test chose the code.
//
// Linear memory blocks (0501h-0503h)
// ----------------------------------
// A block is host memory that the host owns, placed at a page-aligned linear
// address of its choosing (from 10000000h on, a free page between blocks)
// and registered with LinearMemory, so that the one translation turns the
// linear address into the host pointer and a selector based there reaches
// it. A block is known by its handle (SI:DI), never 0. Blocks share the free
// memory the host reports in 0500h (56 MB unless a test sets the limit); a
// request beyond it fails with 8013h. A resize always moves the block, with
// its contents up to the smaller size, to a new address under a new handle:
// callers must expect that of any host, and a move that only some hosts make
// would hide their faults here.
//
// Descriptors
// -----------
// A selector is a handle into the host's descriptor table: a base (an
// emulated linear address, platform/dpmi/LinearMemory.h) and a limit. Far
// accesses (FarRead, FarWrite) go through the table: an unknown selector or
// an access beyond the limit is a general protection fault, which ends the
// program. The program's own selectors (platform/dpmi/Processor.h) are in the
// table from the start: the data selector is flat (base 0, limit 4 GB), the
// code selector likewise. A DOS block (0100h) comes with a selector whose
// base is the block and whose limit is its size less one.
//
// Simulate real-mode interrupt (0300h)
// ------------------------------------
// BL is the interrupt, CX the number of stack words to copy (only 0 is
// served); the real-mode call structure (50 bytes, dpmi::rmcs) is in the
// program's memory at hostPointer. The host reads EDI..EAX, the flags and
// ES, DS, FS, GS from it, runs real-mode interrupt BL through the real-mode
// interrupt table (the machine's BIOS, DOS and mouse services, or what the
// program installed), and writes the registers and the flags (bit 0 the
// carry) back.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace platform {

struct Descriptor {
    std::uint32_t base = 0;
    std::uint32_t limit = 0;
    std::uint16_t dosSegment = 0; // the DOS block behind a 0100h selector, else 0
};

class DpmiHost {
public:
    static DpmiHost& Instance();

    // The DPMI call: function in AX, arguments and results in the record.
    void Call(DpmiRegisters& regs);

    // --- descriptors -----------------------------------------------------------
    // The descriptor of a selector; null when the selector is not allocated.
    const Descriptor* Find(std::uint16_t selector) const;
    int DescriptorCount() const { return static_cast<int>(descriptors_.size()); }
    // The linear address of selector:offset for an access of size bytes;
    // a general protection fault when the selector is not valid or the
    // access passes the limit.
    std::uint32_t Resolve(std::uint16_t selector, std::uint32_t offset, std::uint32_t size) const;

    // Test controls.
    void Refuse(std::uint16_t function, bool refuse = true); // the function fails
    void RefuseWith(std::uint16_t function, std::uint16_t error); // ... with this code in AX
    void SetLinearMemoryLimit(std::uint32_t bytes); // free memory for linear blocks
    int LinearBlockCount() const { return static_cast<int>(linearBlocks_.size()); }
    std::uint32_t LinearBytesInUse() const { return linearUsed_; }
    void SetLockLimit(std::uint32_t bytes);  // locks of more bytes fail
    std::uint32_t LockLimit() const { return lockLimit_; }
    int LockedRegionCount() const { return static_cast<int>(locked_.size()); }
    bool IsLocked(const void* address, std::uint32_t size) const;
    int CallCount(std::uint16_t function) const;

    // Back to the state at program start: nothing refused, no lock limit,
    // no locked regions, counts 0, only the program's selectors, no
    // physical mappings, no linear blocks (and the default limit),
    // conventional memory at its power-on image.
    void Reset();

private:
    DpmiHost();

    struct LinearBlock {
        std::uint32_t linear = 0;
        std::uint32_t reserved = 0; // whole pages
        std::uint32_t handle = 0;
        std::unique_ptr<std::uint8_t[]> memory;
    };

    void Fail(DpmiRegisters& regs, std::uint16_t error);
    void Refused(DpmiRegisters& regs, std::uint16_t function);
    void ResizeDos(DpmiRegisters& regs);
    void FreeMemoryInfo(DpmiRegisters& regs);
    void AllocateLinearBlock(DpmiRegisters& regs);
    void FreeLinearBlock(DpmiRegisters& regs);
    void ResizeLinearBlock(DpmiRegisters& regs);
    // New memory for a block of the size, placed at a free linear address;
    // 0 on success, else the error code (the size is 0, beyond the free
    // memory once `released` bytes are given back, or the host has none).
    std::uint16_t MakeLinearBlock(std::uint32_t size, std::uint32_t released, LinearBlock& block);
    std::map<std::uint32_t, LinearBlock>::iterator FindHandle(std::uint32_t handle);
    void DropLinearBlocks();
    void Lock(DpmiRegisters& regs, bool lock);
    void SimulateRealModeInterrupt(DpmiRegisters& regs);
    std::uint16_t NewSelector(const Descriptor& descriptor);
    void AddProgramSelectors();

    std::set<std::uint16_t> refused_;
    std::uint32_t lockLimit_ = 0xFFFFFFFFu;
    // Locked regions by (address key, size), with a count for repeated locks.
    std::map<std::pair<std::uintptr_t, std::uint32_t>, int> locked_;
    std::map<std::uint16_t, int> calls_;
    std::map<std::uint16_t, Descriptor> descriptors_;
    std::map<std::uint16_t, std::uint16_t> refusalCodes_;

    std::map<std::uint32_t, LinearBlock> linearBlocks_; // by linear address
    std::uint32_t nextHandle_ = 1;
    std::uint32_t linearLimit_;
    std::uint32_t linearUsed_ = 0;
};

// Far accesses through the descriptor table: n bytes at selector:offset,
// page by page through the one translation (a page that is not present is
// paged in by the program's page-fault handler first).
void FarRead(std::uint16_t selector, std::uint32_t offset, void* destination, std::uint32_t n);
void FarWrite(std::uint16_t selector, std::uint32_t offset, const void* source, std::uint32_t n);

} // namespace platform
