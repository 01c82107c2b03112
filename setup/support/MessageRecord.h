// The error record of the pixel-map, screen and system libraries: a message
// and two signed 32-bit values, 12 bytes, printed as "ERROR!: %s  %ld, %ld".
//
// The 32-bit original kept a pointer to the static message text in the first
// field; here it holds the message's index in its library's table of texts.
#pragma once

#include "setup/support/ErrorStack.h"

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t MESSAGE_RECORD_SIZE = 12;

// Lays out the record.
void MESSAGE_MakeRecord(std::uint8_t* record, std::uint32_t message, std::int32_t first, std::int32_t second);
// "ERROR!: <text>  <first>, <second>", the text taken from the table (an
// index past its end gives an empty text).
void MESSAGE_FormatRecord(char* out, std::size_t room, const std::uint8_t* record, const char* const* texts,
                          std::size_t count);
// Pushes the record under the library's name with its print callback.
void MESSAGE_Push(ERROR_PrintFunc print, const char* libraryName, std::uint32_t message, std::int32_t first,
                  std::int32_t second);
