// The memory library of setup's support libraries (kzbasmem).
//
// Hands out blocks obtained from the DPMI host (interrupt 31h) and keeps them
// in a table of 50: type 1, linear memory (a DPMI memory block with an LDT
// descriptor of its own whose base and limit describe it), and type 2, DOS
// memory below 1 MB (with its real-mode segment and selector), for buffers
// that a real-mode interrupt fills. It locks blocks or any region through
// DPMI, and reports every failure as a numbered error on the error stack
// (setup/support/ErrorStack.h) with the host's error code and the source line
// and file that raised it.
//
// Callers know a block only by its address, the pointer they use. On this
// 64-bit machine the pointer is a host pointer: the one translation of the
// stand-in machine (platform/dpmi/LinearMemory.h) turns the block's 32-bit
// linear address, which the table keeps for the host's calls, into it.
//
// No operation prints (except BASEMEM_Report) or ends the program: a failure
// pushes its error and returns 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Allocation flags.
constexpr std::uint32_t BASEMEM_TYPE_XMS = 1; // linear memory
constexpr std::uint32_t BASEMEM_TYPE_DOS = 2; // DOS memory below 1 MB
constexpr std::uint32_t BASEMEM_TYPE_MASK = 0xFF;
constexpr std::uint32_t BASEMEM_ZERO = 0x100; // fill with 0 (else 0xCC)
constexpr std::uint32_t BASEMEM_LOCK = 0x200; // lock in physical memory
constexpr std::uint32_t BASEMEM_LOCKED = 0x40000000u; // set while locked
constexpr std::uint32_t BASEMEM_USED = 0x80000000u;   // set while the entry is in use

constexpr int BASEMEM_TABLE_SIZE = 50;

// Error codes (BASEMEM_ErrorText gives their texts).
enum : std::uint16_t {
    BASEMEM_ERR_ILLEGAL_CODE = 0,
    BASEMEM_ERR_NO_FREE_ENTRY = 1,
    BASEMEM_ERR_OUT_OF_DOS = 2,
    BASEMEM_ERR_OUT_OF_XMS = 3,
    BASEMEM_ERR_NO_DESCRIPTOR = 4,
    BASEMEM_ERR_SET_BASE = 5,
    BASEMEM_ERR_SET_LIMIT = 6,
    BASEMEM_ERR_NOT_FOUND = 7,
    BASEMEM_ERR_FREE_DOS = 8,
    BASEMEM_ERR_FREE_DESCRIPTOR = 9,
    BASEMEM_ERR_FREE_XMS = 10,
    BASEMEM_ERR_RESIZE_DOS = 11,
    BASEMEM_ERR_RESIZE_XMS = 12,
    BASEMEM_ERR_UNSUPPORTED_TYPE = 13,
    BASEMEM_ERR_LOCK = 14,
    BASEMEM_ERR_UNLOCK = 15,
    BASEMEM_ERR_ILLEGAL_PARAMETERS = 16,
};

// The size of an error record: code, DPMI code, line (16 bits each) and the
// source file as a number (32 bits; the original held a pointer there).
constexpr std::uint16_t BASEMEM_ERROR_RECORD_SIZE = 10;

// 1. The first call empties the table and asks the host for its version and
// page size; later calls do nothing.
int BASEMEM_Init();
// Frees every block in use and returns to uninitialised.
void BASEMEM_Exit();

// A new block of at least size bytes, or null (size 0: null, no error).
void* BASEMEM_Alloc(std::uint32_t size, std::uint32_t flags);
// 1, or 0 (error 7) when no block in use has that address. Once the entry is
// found the result is 1, whatever the host answers.
int BASEMEM_Free(void* address);
// The block's new address (a linear block may move), or null (new size 0:
// null, no error, no change).
void* BASEMEM_Resize(void* address, std::uint32_t newSize);

int BASEMEM_LockRegion(void* address, std::uint32_t size);
int BASEMEM_UnlockRegion(void* address, std::uint32_t size);

void BASEMEM_FillMem(void* address, std::uint32_t size, std::uint8_t value);
// Fills size / 4 whole 32-bit words; a remainder of 1-3 bytes stays.
void BASEMEM_FillMemLong(void* address, std::uint32_t size, std::uint32_t value);
// Copies size bytes, also between overlapping regions.
void BASEMEM_CopyMem(const void* source, void* destination, std::uint32_t size);
// The size raised to the next multiple of 8.
std::uint32_t BASEMEM_AlignSize(std::uint32_t size);

// Bytes that could be allocated of the type, 0 when the host cannot tell.
std::uint32_t BASEMEM_GetLargestFree(std::uint32_t type);
std::uint32_t BASEMEM_GetLargestLockable(std::uint32_t type);
std::uint32_t BASEMEM_GetFreePhysical(std::uint32_t type);

// Prints the library state and the host's free-memory information to the
// stream, or to the console when it is null.
void BASEMEM_Report(std::FILE* stream);

// Pushes an error record under "BASEMEM" with BASEMEM_ErrorText.
void BASEMEM_PushError(std::uint16_t code, std::uint16_t dpmiCode, std::uint16_t line, const char* file);
// The error-stack callback of the records.
void BASEMEM_ErrorText(char* out, std::size_t room, const std::uint8_t* record);
// Lays out an error record (BASEMEM_ERROR_RECORD_SIZE bytes); a file other
// than this library's own is recorded as none.
void BASEMEM_MakeErrorRecord(std::uint8_t* record, std::uint16_t code, std::uint16_t dpmiCode,
                             std::uint16_t line, const char* file);

// --- the stand-in machine and the tests -------------------------------------
// The number of table entries in use.
int BASEMEM_UsedEntries();
// Back to the state at program start without calling the host (the tests'
// fixture resets the host after it).
void BASEMEM_ResetForProgramStart();
