/*
 * Builds, prints and pushes the 12-byte error record. MESSAGE_Push lays out the message index and
 * two values, each as four little-endian bytes at offsets 0, 4 and 8, and hands them to the error
 * stack. A library's print callback reads the record back through MESSAGE_FormatRecord at the same
 * offsets.
 */
#include "setup/support/MessageRecord.h"

#include "platform/machine/LittleEndian.h"

#include <cstdio>

void MESSAGE_MakeRecord(std::uint8_t* record, std::uint32_t message, std::int32_t first, std::int32_t second)
{
    platform::Put32(record, message);
    // A negative value is stored as its 32-bit pattern and cast back when formatted, so -1 prints
    // as -1.
    platform::Put32(record + 4, static_cast<std::uint32_t>(first));
    platform::Put32(record + 8, static_cast<std::uint32_t>(second));
}

void MESSAGE_FormatRecord(char* out, std::size_t room, const std::uint8_t* record, const char* const* texts,
                          std::size_t count)
{
    const std::uint32_t message = platform::Get32(record);
    const auto first = static_cast<std::int32_t>(platform::Get32(record + 4));
    const auto second = static_cast<std::int32_t>(platform::Get32(record + 8));
    // An index at or past count prints an empty text: message 5 with count 2 and values 3, 4 gives
    // "ERROR!:   3, 4".
    std::snprintf(out, room, "ERROR!: %s  %ld, %ld", message < count ? texts[message] : "",
                  static_cast<long>(first), static_cast<long>(second));
}

void MESSAGE_Push(ERROR_PrintFunc print, const char* libraryName, std::uint32_t message, std::int32_t first,
                  std::int32_t second)
{
    std::uint8_t record[MESSAGE_RECORD_SIZE];
    MESSAGE_MakeRecord(record, message, first, second);
    ERROR_PushError(print, libraryName, sizeof record, record);
}
