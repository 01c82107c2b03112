// The DOS file library of setup's support libraries ("KZDOS Library").
//
// Wraps the DOS run-time's low-level file calls (platform/files/DosFiles.h)
// for the other libraries: a table of 50 open files addressed by small
// handles, each with the name it was opened with, whole-file reads into
// blocks of the memory library (setup/support/BaseMemory.h), the current
// directory, and an error record on the error stack
// (setup/support/ErrorStack.h) for every failure, with the file name, a data
// value and the run-time's error number.
//
// An error record keeps its message as a number and its file name as a slot
// of a ring of 32 copies: the record outlives the caller's string, and the
// 33rd later error that names a file reuses the slot (its name then shows in
// the older record). Names are kept to 127 characters, in the handles' name
// slots and in the ring alike; the current directory to 143.
//
// Nothing prints or ends the program: a failure pushes its record and returns
// 0, or -1 for handles and lengths, or null.
#pragma once

#include <cstddef>
#include <cstdint>

// Open modes.
constexpr int DOS_READ = 2;      // read only; the file must exist
constexpr int DOS_WRITE = 4;     // write only; created, or truncated when present
constexpr int DOS_READWRITE = 8; // read and write; the file must exist
constexpr int DOS_APPEND = 16;   // write only, every write at the end; the file must exist

// Seek origins.
constexpr int DOS_SEEK_CURRENT = 0;
constexpr int DOS_SEEK_START = 1;
constexpr int DOS_SEEK_END = 2;

constexpr int DOS_MAX_HANDLES = 50;
constexpr std::size_t DOS_NAME_SIZE = 128;
constexpr int DOS_ERROR_NAMES = 32;
constexpr std::size_t DOS_DIRECTORY_SIZE = 144;
// Message number, file name slot (32 bits each), data (32) and error (16).
constexpr std::uint16_t DOS_ERROR_RECORD_SIZE = 14;

// 1 after resetting the error-name ring and initialising the memory library;
// the first call marks every handle of the table closed.
int DOS_Init();
// Closes every open handle and returns to uninitialised.
void DOS_Exit();

// The lowest free handle with the file open in the mode, or -1.
std::int16_t DOS_Open(const char* name, int mode);
// 1, or 0 when the handle was not open.
int DOS_Close(std::int16_t handle);
// The length; anything short of it, the end of the file included, is an
// error (-1).
std::int32_t DOS_Read(std::int16_t handle, void* buffer, std::uint32_t length);
// The number of bytes written (a short write is accepted), or -1.
std::int32_t DOS_Write(std::int16_t handle, const void* buffer, std::uint32_t length);
// Moves the file position by offset from the origin: 1, or 0.
int DOS_Seek(std::int16_t handle, int origin, std::int32_t offset);
// The file position, or 0 when the handle is not open.
std::int32_t DOS_GetSeekPosition(std::int16_t handle);
// 1 at the end of the file, 0 before it (and for a handle not open), -1
// when the run-time rejects the handle.
int DOS_eof(std::int16_t handle);

// The file's length, or -1.
std::int32_t DOS_GetFileLength(const char* name);
// Reads the whole file into buffer, or into a new zero-filled linear block
// when buffer is null (the caller frees it with BASEMEM_Free); the buffer, or
// null. The third value is not used.
void* DOS_ReadFile(const char* name, void* buffer, std::uint32_t unused);
// Writes the buffer as the whole file: 1, or 0.
int DOS_WriteFile(const char* name, const void* buffer, std::uint32_t length);
// 1 when the file can be opened for reading, else 0 (a missing file is not
// recorded as an error).
int DOS_exists(const char* name);

// The current drive and directory ("C:\\GAME") in the library's buffer,
// overwritten by the next call; null on failure.
char* DOS_getcurrentdir();
// Makes the path the current directory, first making its drive current when
// it has one and is longer than 2 characters: 1, or 0.
int DOS_setcurrentdir(const char* path);

// The error-stack callback of the records.
void DOS_ErrorText(char* out, std::size_t room, const std::uint8_t* record);

// --- the tests ----------------------------------------------------------------
// The number of handles open in the table.
int DOS_OpenHandles();
// Back to the state at program start (the table forgets its handles; the
// platform's file handles are closed by its own reset).
void DOS_ResetForProgramStart();
