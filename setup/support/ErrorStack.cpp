#include "setup/support/ErrorStack.h"

#include <cstdio>
#include <cstring>

namespace {

struct Entry {
    ERROR_PrintFunc print;
    const char* libraryName;
    std::uint8_t data[ERROR_DATA_SIZE];
};

const char kLibraryName[] = "KZERROR Library";
const char kStartLine[] = "KZERROR: ERRORSTACK START:--------------\n";
const char kEndLine[] = "KZERROR: ERRORSTACK END-----------------\n";

Entry gEntries[ERROR_STACK_SIZE];
std::uint16_t gCount = 0;
ERROR_OutputFunc gOutput = nullptr;
char gLine[ERROR_LINE_SIZE];

} // namespace

void ERROR_Init(ERROR_OutputFunc output)
{
    ERROR_ClearErrorStack();
    ERROR_SetOutputFunc(output);
}

void ERROR_ClearErrorStack()
{
    gCount = 0;
}

void ERROR_SetOutputFunc(ERROR_OutputFunc output)
{
    gOutput = output;
}

int ERROR_PushError(ERROR_PrintFunc print, const char* libraryName, std::uint16_t length, const void* data)
{
    if (gCount == ERROR_STACK_SIZE) {
        // The newest entry gives way, so that the last place always tells
        // that errors were lost; the oldest ones, which led to the others,
        // stay.
        gCount = ERROR_STACK_SIZE - 1;
        static const char full[] = "STACK FULL";
        ERROR_PushError(ERROR_InternalErrorText, kLibraryName, sizeof full, full);
        return ERROR_STACK_FULL;
    }
    if (length > ERROR_DATA_SIZE) {
        static const char tooMuch[] = "TOO MUCH DATA";
        ERROR_PushError(ERROR_InternalErrorText, kLibraryName, sizeof tooMuch, tooMuch);
        return ERROR_TOO_MUCH_DATA;
    }
    Entry& entry = gEntries[gCount];
    entry.print = print;
    entry.libraryName = libraryName;
    if (data != nullptr && length > 0)
        std::memcpy(entry.data, data, length); // the rest of the 16 bytes is left as it was
    ++gCount;
    return ERROR_PUSHED;
}

void ERROR_PopError()
{
    if (gCount > 0)
        --gCount;
}

int ERROR_IsStackEmpty()
{
    return gCount == 0 ? 1 : 0;
}

void ERROR_PrintErrorStack(std::uint32_t flags)
{
    if (gCount == 0)
        return;
    const bool send = (flags & ERROR_PRINT_SEND) != 0 && gOutput != nullptr;
    if (send && (flags & ERROR_PRINT_START))
        gOutput(kStartLine);
    for (int i = 0; i < gCount; ++i) {
        const Entry& entry = gEntries[i];
        // One byte of the buffer is always kept for the line break.
        constexpr std::size_t textRoom = ERROR_LINE_SIZE - 1;
        gLine[0] = '\0';
        std::size_t used = 0;
        if ((flags & ERROR_PRINT_NAME) && entry.libraryName != nullptr) {
            std::snprintf(gLine, textRoom, "%s: ", entry.libraryName);
            used = std::strlen(gLine);
        }
        if ((flags & ERROR_PRINT_TEXT) && entry.print != nullptr && used + 1 < textRoom) {
            entry.print(gLine + used, textRoom - used, entry.data);
            gLine[textRoom - 1] = '\0';
            used = std::strlen(gLine);
        }
        if (flags & ERROR_PRINT_NEWLINE) {
            gLine[used] = '\n';
            gLine[used + 1] = '\0';
        }
        if (send)
            gOutput(gLine);
    }
    if (send && (flags & ERROR_PRINT_END))
        gOutput(kEndLine);
    gCount = 0;
}

void ERROR_InternalErrorText(char* out, std::size_t room, const std::uint8_t* data)
{
    // The data are taken as a string, but never read past their 16 bytes.
    const auto* text = reinterpret_cast<const char*>(data);
    std::snprintf(out, room, "INTERNAL ERROR: %.*s", static_cast<int>(strnlen(text, ERROR_DATA_SIZE)), text);
}
