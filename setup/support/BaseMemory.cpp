#include "setup/support/BaseMemory.h"

#include "setup/support/ErrorStack.h"

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/files/Console.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

using platform::DpmiRegisters;
namespace dpmi = platform::dpmi;

namespace {

const char kLibraryName[] = "BASEMEM";
const char kSourceFile[] = "kzbasmem";
// The record keeps the source file as a number: 0 none, 1 this library.
constexpr std::uint32_t kSourceFileNumber = 1;

constexpr std::uint32_t kUnavailable = 0xFFFFFFFFu;
// What the free-memory queries keep back for the host and the stack.
constexpr std::uint32_t kReserve = 64 * 1024;

const char* const kErrorTexts[] = {
    "Illegal error code.",
    "No free entry in table.",
    "Out of DOS memory (DPMI error code : %#x).",
    "Out of XMS memory (DPMI error code : %#x).",
    "Could not allocate LDT segment descriptor (DPMI error code : %#x).",
    "Could not set segment base (DPMI error code : %#x).",
    "Could not set segment upper limit (DPMI error code : %#x).",
    "Could not find entry.",
    "Could not free DOS memory (DPMI error code : %#x).",
    "Could not free LDT segment descriptor (DPMI error code : %#x).",
    "Could not free XMS memory (DPMI error code : %#x).",
    "Couldn't resize DOS memory (DPMI error code : %#x).",
    "Could not resize XMS memory (DPMI error code : %#x).",
    "Unsupported memory type.",
    "Could not lock memory region (DPMI error code : %#x)",
    "Could not unlock memory region (DPMI error code : %#x)",
    "Illegal parameters.",
};
constexpr std::uint16_t kLastErrorCode = 16;

// One entry of the block table. The 32-bit linear address is what the host's
// calls take; the host pointer, its translation, is what the callers hold.
struct Block {
    std::uint32_t flags = 0;
    std::uint32_t linear = 0;
    std::uint8_t* host = nullptr;
    std::uint32_t size = 0;
    std::uint16_t selector = 0;
    std::uint16_t segment = 0;
    std::uint32_t handle = 0;
};

Block gTable[BASEMEM_TABLE_SIZE];
std::uint16_t gInitialised = 0;
std::uint16_t gMajorVersion = 0;
std::uint16_t gMinorVersion = 0;
std::uint16_t gProcessor = 0;
std::uint16_t gDpmiFlags = 0;
std::uint32_t gPageSize = 4096;

// The error records carry the source line of the failing check, as the
// library's own error macro recorded __LINE__.
void RaiseAt(std::uint16_t line, std::uint16_t code, std::uint16_t dpmiCode = 0)
{
    BASEMEM_PushError(code, dpmiCode, line, kSourceFile);
}
#define Raise(...) RaiseAt(__LINE__, __VA_ARGS__)

// INT 31h; true when the host did not set the carry.
bool Dpmi(DpmiRegisters& regs)
{
    platform::Machine::Instance().Interrupt(0x31, regs);
    return !regs.carry;
}

bool DpmiCall(std::uint16_t function, DpmiRegisters& regs)
{
    regs.SetAX(function);
    return Dpmi(regs);
}

bool FreeDescriptor(std::uint16_t selector, std::uint16_t& error)
{
    DpmiRegisters regs;
    regs.SetBX(selector);
    const bool ok = DpmiCall(dpmi::FreeDescriptor, regs);
    error = regs.AX();
    return ok;
}

bool FreeMemoryBlock(std::uint32_t handle, std::uint16_t& error)
{
    DpmiRegisters regs;
    regs.SetSIDI(handle);
    const bool ok = DpmiCall(dpmi::FreeMemoryBlock, regs);
    error = regs.AX();
    return ok;
}

// Points the block's descriptor at [linear, linear + size): base (0007h),
// then limit (0008h; above 1 MB the limit is page-granular, its low 12 bits
// set). On failure the error code (5 or 6) and the host's code.
bool DescribeBlock(std::uint16_t selector, std::uint32_t linear, std::uint32_t size, std::uint16_t& code,
                   std::uint16_t& dpmiCode)
{
    DpmiRegisters regs;
    regs.SetBX(selector);
    regs.SetCX(static_cast<std::uint16_t>(linear >> 16));
    regs.SetDX(static_cast<std::uint16_t>(linear));
    if (!DpmiCall(dpmi::SetSegmentBase, regs)) {
        code = BASEMEM_ERR_SET_BASE;
        dpmiCode = regs.AX();
        return false;
    }
    std::uint32_t limit = size - 1;
    if (limit > 0x100000)
        limit |= 0xFFF;
    regs = DpmiRegisters();
    regs.SetBX(selector);
    regs.SetCX(static_cast<std::uint16_t>(limit >> 16));
    regs.SetDX(static_cast<std::uint16_t>(limit));
    if (!DpmiCall(dpmi::SetSegmentLimit, regs)) {
        code = BASEMEM_ERR_SET_LIMIT;
        dpmiCode = regs.AX();
        return false;
    }
    return true;
}

// The size raised to a multiple of unit (a power of two); false when that
// passes 32 bits.
bool RoundUp(std::uint32_t size, std::uint32_t unit, std::uint32_t& rounded)
{
    const std::uint64_t r = (static_cast<std::uint64_t>(size) + unit - 1) & ~static_cast<std::uint64_t>(unit - 1);
    if (r > 0xFFFFFFFFu)
        return false;
    rounded = static_cast<std::uint32_t>(r);
    return true;
}

std::uint8_t* ToHost(std::uint32_t linear, std::uint32_t size)
{
    return platform::LinearMemory::Instance().ToHost(linear, size);
}

Block* FindBlock(const void* address)
{
    if (address == nullptr)
        return nullptr;
    for (Block& block : gTable)
        if ((block.flags & BASEMEM_USED) && block.host == address)
            return &block;
    return nullptr;
}

// The host's free-memory information (0500h): its twelve values.
bool FreeMemoryInfo(std::uint32_t values[12])
{
    std::uint8_t buffer[dpmi::FreeMemoryInfoSize];
    DpmiRegisters regs;
    regs.hostPointer = buffer;
    if (!DpmiCall(dpmi::GetFreeMemoryInfo, regs))
        return false;
    for (int i = 0; i < 12; ++i)
        values[i] = platform::Get32(buffer + 4 * i);
    return true;
}

// A free-memory figure less the reserve. (Below the reserve the figure is 0:
// the subtraction must not wrap round to a size of nearly 4 GB.)
std::uint32_t LessReserve(std::uint32_t bytes)
{
    return bytes > kReserve ? bytes - kReserve : 0;
}

// The largest DOS block: a request for FFFFh paragraphs cannot be met and
// reports the largest number there is.
std::uint32_t LargestDosBlock()
{
    DpmiRegisters regs;
    regs.SetBX(0xFFFF);
    if (DpmiCall(dpmi::AllocateDosMemory, regs)) {
        // A host that had so much gives it back at once.
        DpmiRegisters release;
        release.SetDX(regs.DX());
        DpmiCall(dpmi::FreeDosMemory, release);
        return 0xFFFFu * 16;
    }
    return static_cast<std::uint32_t>(regs.BX()) * 16;
}

// Lock (0600h) or unlock (0601h) of a region; the region's linear address
// is the host pointer (platform/dpmi/DpmiRegisters.h).
int LockCallAt(std::uint16_t line, std::uint16_t function, std::uint16_t error, void* address,
               std::uint32_t size)
{
    if (address == nullptr) {
        RaiseAt(line, BASEMEM_ERR_ILLEGAL_PARAMETERS, 0);
        return 0;
    }
    DpmiRegisters regs;
    regs.hostPointer = address;
    regs.SetSIDI(size);
    if (!DpmiCall(function, regs)) {
        RaiseAt(line, error, regs.AX());
        return 0;
    }
    return 1;
}

void Emit(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Emit(std::FILE* stream, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    if (stream != nullptr)
        std::vfprintf(stream, format, args);
    else
        platform::Console::PrintV(format, args);
    va_end(args);
}

} // namespace

int BASEMEM_Init()
{
    if (gInitialised)
        return 1;
    for (Block& block : gTable)
        block = Block();
    DpmiRegisters regs;
    if (DpmiCall(dpmi::GetVersion, regs)) {
        gMajorVersion = regs.AH();
        gMinorVersion = regs.AL();
        gDpmiFlags = regs.BX();
        gProcessor = regs.CL();
    }
    regs = DpmiRegisters();
    gPageSize = DpmiCall(dpmi::GetPageSize, regs) ? regs.BXCX() : 4096;
    gInitialised = 1;
    return 1;
}

void BASEMEM_Exit()
{
    if (!gInitialised)
        return;
    for (Block& block : gTable)
        if (block.flags & BASEMEM_USED)
            BASEMEM_Free(block.host);
    gInitialised = 0;
}

void* BASEMEM_Alloc(std::uint32_t size, std::uint32_t flags)
{
    if (size == 0)
        return nullptr;
    Block* entry = nullptr;
    for (Block& block : gTable) {
        if ((block.flags & BASEMEM_USED) == 0) {
            entry = &block;
            break;
        }
    }
    if (entry == nullptr) {
        Raise(BASEMEM_ERR_NO_FREE_ENTRY);
        return nullptr;
    }

    Block block;
    switch (flags & BASEMEM_TYPE_MASK) {
    case BASEMEM_TYPE_DOS: {
        // The paragraph count goes into BX: a request of more than FFFFh
        // paragraphs cannot be made (it must not be cut to 16 bits).
        std::uint32_t rounded = 0;
        if (!RoundUp(size, 16, rounded) || rounded / 16 > 0xFFFF) {
            Raise(BASEMEM_ERR_OUT_OF_DOS, dpmi::ErrorDosInsufficientMemory);
            return nullptr;
        }
        DpmiRegisters regs;
        regs.SetBX(static_cast<std::uint16_t>(rounded / 16));
        if (!DpmiCall(dpmi::AllocateDosMemory, regs)) {
            Raise(BASEMEM_ERR_OUT_OF_DOS, regs.AX());
            return nullptr;
        }
        block.segment = regs.AX();
        block.selector = regs.DX();
        block.linear = static_cast<std::uint32_t>(block.segment) * 16;
        block.size = rounded;
        break;
    }
    case BASEMEM_TYPE_XMS: {
        std::uint32_t rounded = 0;
        if (!RoundUp(size, 4096, rounded)) {
            Raise(BASEMEM_ERR_OUT_OF_XMS);
            return nullptr;
        }
        DpmiRegisters regs;
        regs.SetBXCX(rounded);
        if (!DpmiCall(dpmi::AllocateMemoryBlock, regs)) {
            Raise(BASEMEM_ERR_OUT_OF_XMS, regs.AX());
            return nullptr;
        }
        block.linear = regs.BXCX();
        block.handle = regs.SIDI();
        block.size = rounded;
        std::uint16_t ignored = 0;
        regs = DpmiRegisters();
        regs.SetCX(1);
        if (!DpmiCall(dpmi::AllocateDescriptors, regs)) {
            const std::uint16_t code = regs.AX();
            FreeMemoryBlock(block.handle, ignored);
            Raise(BASEMEM_ERR_NO_DESCRIPTOR, code);
            return nullptr;
        }
        block.selector = regs.AX();
        std::uint16_t code = 0, dpmiCode = 0;
        if (!DescribeBlock(block.selector, block.linear, block.size, code, dpmiCode)) {
            FreeDescriptor(block.selector, ignored);
            FreeMemoryBlock(block.handle, ignored);
            Raise(code, dpmiCode);
            return nullptr;
        }
        break;
    }
    default:
        Raise(BASEMEM_ERR_UNSUPPORTED_TYPE);
        return nullptr;
    }

    block.host = ToHost(block.linear, block.size);
    block.flags = flags | BASEMEM_USED;
    *entry = block;
    if (flags & BASEMEM_LOCK) {
        if (!BASEMEM_LockRegion(block.host, block.size)) {
            BASEMEM_Free(block.host);
            return nullptr;
        }
        entry->flags |= BASEMEM_LOCKED;
    }
    std::memset(block.host, (flags & BASEMEM_ZERO) ? 0 : 0xCC, block.size);
    return block.host;
}

int BASEMEM_Free(void* address)
{
    Block* entry = FindBlock(address);
    if (entry == nullptr) {
        Raise(BASEMEM_ERR_NOT_FOUND);
        return 0;
    }
    std::memset(entry->host, 0xCC, entry->size);
    if (entry->flags & BASEMEM_LOCKED) {
        BASEMEM_UnlockRegion(entry->host, entry->size);
        entry->flags &= ~BASEMEM_LOCKED;
    }
    std::uint16_t code = 0;
    switch (entry->flags & BASEMEM_TYPE_MASK) {
    case BASEMEM_TYPE_DOS: {
        DpmiRegisters regs;
        regs.SetDX(entry->selector);
        if (!DpmiCall(dpmi::FreeDosMemory, regs))
            Raise(BASEMEM_ERR_FREE_DOS, regs.AX());
        break;
    }
    case BASEMEM_TYPE_XMS:
        // A descriptor that cannot be freed leaves the memory alone: it may
        // still be reached through it.
        if (!FreeDescriptor(entry->selector, code))
            Raise(BASEMEM_ERR_FREE_DESCRIPTOR, code);
        else if (!FreeMemoryBlock(entry->handle, code))
            Raise(BASEMEM_ERR_FREE_XMS, code);
        break;
    default:
        Raise(BASEMEM_ERR_UNSUPPORTED_TYPE);
        break;
    }
    *entry = Block();
    return 1;
}

void* BASEMEM_Resize(void* address, std::uint32_t newSize)
{
    if (newSize == 0)
        return nullptr;
    Block* entry = FindBlock(address);
    if (entry == nullptr) {
        Raise(BASEMEM_ERR_NOT_FOUND);
        return nullptr;
    }
    if (newSize < entry->size)
        std::memset(entry->host + newSize, 0xCC, entry->size - newSize);
    if (entry->flags & BASEMEM_LOCKED) {
        BASEMEM_UnlockRegion(entry->host, entry->size);
        entry->flags &= ~BASEMEM_LOCKED;
    }

    const std::uint32_t oldSize = entry->size;
    std::uint32_t linear = entry->linear;
    std::uint32_t handle = entry->handle;
    std::uint32_t rounded = 0;
    switch (entry->flags & BASEMEM_TYPE_MASK) {
    case BASEMEM_TYPE_DOS: {
        // DOS resizes in place: the address and the selector stay.
        if (!RoundUp(newSize, 16, rounded) || rounded / 16 > 0xFFFF) {
            Raise(BASEMEM_ERR_RESIZE_DOS, dpmi::ErrorDosInsufficientMemory);
            return nullptr;
        }
        DpmiRegisters regs;
        regs.SetBX(static_cast<std::uint16_t>(rounded / 16));
        regs.SetDX(entry->selector);
        if (!DpmiCall(dpmi::ResizeDosMemory, regs)) {
            Raise(BASEMEM_ERR_RESIZE_DOS, regs.AX());
            return nullptr;
        }
        break;
    }
    case BASEMEM_TYPE_XMS: {
        if (!RoundUp(newSize, 4096, rounded)) {
            Raise(BASEMEM_ERR_RESIZE_XMS);
            return nullptr;
        }
        DpmiRegisters regs;
        regs.SetBXCX(rounded);
        regs.SetSIDI(entry->handle);
        if (!DpmiCall(dpmi::ResizeMemoryBlock, regs)) {
            Raise(BASEMEM_ERR_RESIZE_XMS, regs.AX());
            return nullptr;
        }
        // The host may have moved the block: a new address and handle.
        linear = regs.BXCX();
        handle = regs.SIDI();
        std::uint16_t code = 0, dpmiCode = 0, ignored = 0;
        if (!DescribeBlock(entry->selector, linear, rounded, code, dpmiCode)) {
            FreeDescriptor(entry->selector, ignored);
            FreeMemoryBlock(handle, ignored);
            Raise(code, dpmiCode);
            // Nothing of the block is left (the old memory went with the
            // resize, the new one and the descriptor were just freed), so
            // its entry goes too: keeping it would let a later free or
            // resize write to memory that is no longer the block's.
            *entry = Block();
            return nullptr;
        }
        break;
    }
    default:
        Raise(BASEMEM_ERR_UNSUPPORTED_TYPE);
        return nullptr;
    }

    // The table takes the new block at once: should the lock below fail, the
    // block can still be freed (by its new address, or by BASEMEM_Exit).
    std::uint8_t* host = ToHost(linear, rounded);
    entry->linear = linear;
    entry->host = host;
    entry->size = rounded;
    entry->handle = handle;
    if (entry->flags & BASEMEM_LOCK) {
        if (!BASEMEM_LockRegion(host, rounded))
            return nullptr;
        entry->flags |= BASEMEM_LOCKED;
    }
    if (rounded > oldSize)
        std::memset(host + oldSize, (entry->flags & BASEMEM_ZERO) ? 0 : 0xCC, rounded - oldSize);
    return host;
}

int BASEMEM_LockRegion(void* address, std::uint32_t size)
{
    return LockCallAt(__LINE__, dpmi::LockRegion, BASEMEM_ERR_LOCK, address, size);
}

int BASEMEM_UnlockRegion(void* address, std::uint32_t size)
{
    return LockCallAt(__LINE__, dpmi::UnlockRegion, BASEMEM_ERR_UNLOCK, address, size);
}

void BASEMEM_FillMem(void* address, std::uint32_t size, std::uint8_t value)
{
    if (address == nullptr) {
        Raise(BASEMEM_ERR_ILLEGAL_PARAMETERS);
        return;
    }
    std::memset(address, value, size);
}

void BASEMEM_FillMemLong(void* address, std::uint32_t size, std::uint32_t value)
{
    if (address == nullptr) {
        Raise(BASEMEM_ERR_ILLEGAL_PARAMETERS);
        return;
    }
    // 32-bit stores of the x86: the value's bytes least significant first.
    auto* at = static_cast<std::uint8_t*>(address);
    for (std::uint32_t i = 0; i < size / 4; ++i)
        platform::Put32(at + 4 * i, value);
}

void BASEMEM_CopyMem(const void* source, void* destination, std::uint32_t size)
{
    if (source == nullptr || destination == nullptr) {
        Raise(BASEMEM_ERR_ILLEGAL_PARAMETERS);
        return;
    }
    std::memmove(destination, source, size);
}

std::uint32_t BASEMEM_AlignSize(std::uint32_t size)
{
    return (size + 7) & ~std::uint32_t{7};
}

std::uint32_t BASEMEM_GetLargestFree(std::uint32_t type)
{
    std::uint32_t values[12];
    switch (type) {
    case BASEMEM_TYPE_DOS:
        return LargestDosBlock();
    case BASEMEM_TYPE_XMS:
        return FreeMemoryInfo(values) ? LessReserve(values[0]) : 0;
    default:
        Raise(BASEMEM_ERR_UNSUPPORTED_TYPE);
        return 0;
    }
}

std::uint32_t BASEMEM_GetLargestLockable(std::uint32_t type)
{
    std::uint32_t values[12];
    switch (type) {
    case BASEMEM_TYPE_DOS:
        return LargestDosBlock();
    case BASEMEM_TYPE_XMS:
        if (!FreeMemoryInfo(values))
            return 0;
        // With virtual memory (flags bit 2) only locked pages are sure to be
        // there; without it all memory is.
        if (gDpmiFlags & 4)
            return values[2] == kUnavailable ? 0 : values[2] * gPageSize;
        return LessReserve(values[0]);
    default:
        Raise(BASEMEM_ERR_UNSUPPORTED_TYPE);
        return 0;
    }
}

std::uint32_t BASEMEM_GetFreePhysical(std::uint32_t type)
{
    std::uint32_t values[12];
    switch (type) {
    case BASEMEM_TYPE_DOS:
        return LargestDosBlock();
    case BASEMEM_TYPE_XMS:
        if (!FreeMemoryInfo(values) || values[5] == kUnavailable)
            return 0;
        return LessReserve(values[5] * gPageSize);
    default:
        Raise(BASEMEM_ERR_UNSUPPORTED_TYPE);
        return 0;
    }
}

void BASEMEM_Report(std::FILE* stream)
{
    Emit(stream, "\nBASEMEM report\n\n");
    Emit(stream, "DPMI version : %u.%u\n", gMajorVersion, gMinorVersion);
    Emit(stream, "CPU type     : %u\n", gProcessor);
    Emit(stream, "Flags        : %#x\n\n", gDpmiFlags);
    static const char* const kLines[9] = {
        "Largest available free block in bytes  : %lu\n",
        "Maximum unlocked page allocation       : %lu\n",
        "Maximum locked page allocation         : %lu\n",
        "Linear addr space size in pages        : %lu\n",
        "Total number of unlocked pages         : %lu\n",
        "Number of free pages                   : %lu\n",
        "Total number of physical pages         : %lu\n",
        "Free linear address space in pages     : %lu\n",
        "Size of paging file/partition in pages : %lu\n",
    };
    std::uint32_t values[12];
    if (!FreeMemoryInfo(values))
        std::fill(values, values + 12, kUnavailable);
    for (int i = 0; i < 9; ++i)
        if (i == 0 || values[i] != kUnavailable)
            Emit(stream, kLines[i], static_cast<unsigned long>(values[i]));
    Emit(stream, "\n");
}

void BASEMEM_MakeErrorRecord(std::uint8_t* record, std::uint16_t code, std::uint16_t dpmiCode,
                             std::uint16_t line, const char* file)
{
    platform::Put16(record, code);
    platform::Put16(record + 2, dpmiCode);
    platform::Put16(record + 4, line);
    platform::Put32(record + 6, file != nullptr && std::strcmp(file, kSourceFile) == 0 ? kSourceFileNumber : 0);
}

void BASEMEM_PushError(std::uint16_t code, std::uint16_t dpmiCode, std::uint16_t line, const char* file)
{
    std::uint8_t record[BASEMEM_ERROR_RECORD_SIZE];
    BASEMEM_MakeErrorRecord(record, code, dpmiCode, line, file);
    ERROR_PushError(BASEMEM_ErrorText, kLibraryName, sizeof record, record);
}

void BASEMEM_ErrorText(char* out, std::size_t room, const std::uint8_t* record)
{
    std::uint16_t code = platform::Get16(record);
    std::uint16_t dpmiCode = platform::Get16(record + 2);
    const std::uint16_t line = platform::Get16(record + 4);
    const std::uint32_t file = platform::Get32(record + 6);
    if (code > kLastErrorCode)
        code = BASEMEM_ERR_ILLEGAL_CODE;
    // DPMI error codes are 8000h-8FFFh; anything else is shown as 0.
    if ((dpmiCode & 0x8000) == 0)
        dpmiCode = 0;
    char message[100];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    std::snprintf(message, sizeof message, kErrorTexts[code], static_cast<unsigned>(dpmiCode));
#pragma GCC diagnostic pop
    const std::size_t limit = std::min<std::size_t>(room, 200);
    if (line != 0 && file == kSourceFileNumber)
        std::snprintf(out, limit, "%s\n(line %u of file %s)", message, static_cast<unsigned>(line), kSourceFile);
    else
        std::snprintf(out, limit, "%s", message);
}

int BASEMEM_UsedEntries()
{
    return static_cast<int>(
        std::count_if(std::begin(gTable), std::end(gTable), [](const Block& b) { return (b.flags & BASEMEM_USED) != 0; }));
}

void BASEMEM_ResetForProgramStart()
{
    for (Block& block : gTable)
        block = Block();
    gInitialised = 0;
    gMajorVersion = gMinorVersion = gProcessor = gDpmiFlags = 0;
    gPageSize = 4096;
}
