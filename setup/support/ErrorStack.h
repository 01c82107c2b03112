// The error stack of setup's support libraries ("KZERROR Library").
//
// A library that fails prints nothing: it pushes an entry of up to 16 bytes
// of data about the failure, its name and a print callback that turns the
// data into text later. The stack holds 20 entries in push order; it is
// printed oldest first through an output function that the program installs,
// and printing clears it.
//
// An entry keeps its library name and callback as pointers (names are static
// strings); the data are copied. The data of the libraries' records are laid
// out field by field, little-endian, with indices where the records of the
// 32-bit original held pointers, so that a record fits the 16 bytes.
//
// Every text the library composes is bounded: a print callback gets the room
// left in the 400-byte line buffer and writes at most that many bytes, its
// terminating zero included.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the text of an entry's data into out (room bytes, the terminating
// zero included).
using ERROR_PrintFunc = void (*)(char* out, std::size_t room, const std::uint8_t* data);
// Receives one terminated line.
using ERROR_OutputFunc = void (*)(const char* line);

constexpr int ERROR_STACK_SIZE = 20;
constexpr int ERROR_DATA_SIZE = 16;
constexpr std::size_t ERROR_LINE_SIZE = 400;

// Flags of ERROR_PrintErrorStack.
constexpr std::uint32_t ERROR_PRINT_TEXT = 0x01;  // the callback's text
constexpr std::uint32_t ERROR_PRINT_NAME = 0x02;  // the library name and ": " first
constexpr std::uint32_t ERROR_PRINT_NEWLINE = 0x04;
constexpr std::uint32_t ERROR_PRINT_START = 0x08; // the start line ahead of the entries
constexpr std::uint32_t ERROR_PRINT_END = 0x10;   // the end line after them
constexpr std::uint32_t ERROR_PRINT_SEND = 0x20;  // without it nothing is sent

// Results of ERROR_PushError.
constexpr int ERROR_PUSHED = 0;
constexpr int ERROR_STACK_FULL = 1;
constexpr int ERROR_TOO_MUCH_DATA = 2;

// Clears the stack and installs the output function.
void ERROR_Init(ERROR_OutputFunc output);
void ERROR_ClearErrorStack();
// Installs the output function (null removes it).
void ERROR_SetOutputFunc(ERROR_OutputFunc output);
// Pushes an entry: 0 when stored; 1 when the stack was full (the newest entry
// gives way to "STACK FULL" and this one is lost); 2 when the data were longer
// than 16 bytes ("TOO MUCH DATA" is pushed in its place).
int ERROR_PushError(ERROR_PrintFunc print, const char* libraryName, std::uint16_t length, const void* data);
// Drops the newest entry (nothing when the stack is empty).
void ERROR_PopError();
// 1 when the stack is empty, else 0.
int ERROR_IsStackEmpty();
// Prints the entries by the flags and clears the stack.
void ERROR_PrintErrorStack(std::uint32_t flags);
// The library's own callback: "INTERNAL ERROR: " and the data as a string.
void ERROR_InternalErrorText(char* out, std::size_t room, const std::uint8_t* data);

