#include "setup/script/Script.h"

#include "setup/messages/FatalError.h"

#include "platform/files/DosFiles.h"

#include <cstring>

using platform::DosFiles;

const SETUP_Keyword SETUP_Keywords[SETUP_KEYWORD_COUNT] = {
    {"GOTO", SETUP_TOKEN_GOTO},
    {"END", SETUP_TOKEN_END},
    {"UPDATE_INI", SETUP_TOKEN_UPDATE_INI},
    {"IF_EXISTS", SETUP_TOKEN_IF_EXISTS},
    {"IF_NOT_EXISTS", SETUP_TOKEN_IF_NOT_EXISTS},
    {"IF_LANGUAGE", SETUP_TOKEN_IF_LANGUAGE},
    {"ELSE", SETUP_TOKEN_ELSE},
    {"ENDIF", SETUP_TOKEN_ENDIF},
    {"COPY", SETUP_TOKEN_COPY},
    {"INSTALL", SETUP_TOKEN_INSTALL},
    {"INSTALL_DIRS", SETUP_TOKEN_INSTALL_DIRS},
    {"MAKEDIR", SETUP_TOKEN_MAKEDIR},
    {"MKDIR", SETUP_TOKEN_MAKEDIR},
    {"MD", SETUP_TOKEN_MAKEDIR},
    {"CREATE", SETUP_TOKEN_CREATE},
    {"DELETE", SETUP_TOKEN_DELETE},
    {"RENAME", SETUP_TOKEN_RENAME},
    {"EXECUTE_SILENT", SETUP_TOKEN_EXECUTE_SILENT},
    {"EXECUTE_OWN_SCREEN", SETUP_TOKEN_EXECUTE_OWN_SCREEN},
    {"CD", SETUP_TOKEN_CD},
    {"CHDIR", SETUP_TOKEN_CD},
    {"SELECT_TARGET_DRIVE", SETUP_TOKEN_SELECT_TARGET_DRIVE},
    {"SELECT_TARGET_PATH", SETUP_TOKEN_SELECT_TARGET_PATH},
    {"CD_SOURCE", SETUP_TOKEN_CD_SOURCE},
    {"CD_TARGET", SETUP_TOKEN_CD_TARGET},
    {"SELECT_CD_ROM_DRIVE", SETUP_TOKEN_SELECT_CD_ROM_DRIVE},
    {"MENU_START", SETUP_TOKEN_MENU_START},
    {"MENU_ENTRY", SETUP_TOKEN_MENU_ENTRY},
    {"MENU_END", SETUP_TOKEN_MENU_END},
    {"PRINT", SETUP_TOKEN_PRINT},
    {"INFO", SETUP_TOKEN_INFO},
    {"ASSERT", SETUP_TOKEN_ASSERT},
    {"TEXT", SETUP_TOKEN_TEXT},
    {"ERROR", SETUP_TOKEN_ERROR},
    {"LOAD_BACKGROUND", SETUP_TOKEN_LOAD_BACKGROUND},
    {"SET_LANGUAGE", SETUP_TOKEN_SET_LANGUAGE},
};

SETUP_ArgumentTable SETUP_Arguments;

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1a';

bool IsLeadingBlank(char c)
{
    return c == kLineFeed || c == kCarriageReturn || c == ' ' || c == '\t';
}

bool IsTrailingBlank(char c)
{
    return IsLeadingBlank(c) || c == kCtrlZ;
}

// Cleans one line in place; the number of leading bytes dropped.
std::uint32_t CleanLine(char* line)
{
    if (char* comment = std::strstr(line, "//"))
        *comment = '\0';
    // "\n" escapes become line feeds; the rest moves up to close the gap.
    char* to = line;
    for (const char* from = line; *from != '\0'; ++from) {
        if (from[0] == '\\' && from[1] == 'n') {
            *to++ = kLineFeed;
            ++from;
        } else {
            *to++ = *from;
        }
    }
    *to = '\0';
    std::uint32_t skipped = 0;
    while (IsLeadingBlank(line[skipped]))
        ++skipped;
    char* text = line + skipped;
    std::size_t length = std::strlen(text);
    while (length > 0 && IsTrailingBlank(text[length - 1]))
        text[--length] = '\0';
    return skipped;
}

constexpr std::int16_t kTokenNotLookedUp = 0x7FFF;

// A keyword matches when it is the start of the line and a blank or the
// line's end follows it: when it is exactly the line's first word, the text
// up to the first blank. The keywords are searched in their order.
int LookUpToken(const char* text)
{
    if (text[0] == '\0' || text[0] == ':')
        return SETUP_TOKEN_EMPTY;
    std::size_t length = 0;
    while (text[length] != '\0' && text[length] != ' ')
        ++length;
    for (const SETUP_Keyword& keyword : SETUP_Keywords)
        if (std::strlen(keyword.name) == length && std::memcmp(text, keyword.name, length) == 0)
            return keyword.token;
    return SETUP_TOKEN_UNKNOWN;
}

} // namespace

void SETUP_CleanScript(Script* script, char* buffer, std::uint32_t length)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        if (buffer[i] == kCarriageReturn)
            ++count;
    script->buffer = buffer;
    script->length = length;
    script->lineCount = static_cast<int>(count);
    script->lines = static_cast<std::uint32_t*>(SETUP_Alloc((count + 1) * 4));
    std::uint32_t* lines = script->lines;
    lines[0] = 0;
    std::uint32_t next = 1;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (buffer[i] == kCarriageReturn) {
            buffer[i] = '\0';
            lines[next++] = i + 1;
        }
    }
    for (std::uint32_t line = 0; line < count; ++line)
        lines[line] += CleanLine(buffer + lines[line]);
    script->tokens = static_cast<std::int16_t*>(SETUP_Alloc(count * 2));
    for (std::uint32_t line = 0; line < count; ++line)
        script->tokens[line] = kTokenNotLookedUp;
}

void SETUP_LoadScript(Script* script, const char* name)
{
    DosFiles& files = DosFiles::Instance();
    const int handle = files.Open(name, DosFiles::ReadOnly | DosFiles::Binary);
    if (handle <= 0)
        SETUP_FatalError(SETUP_ERR_SCRIPT_OPEN, SETUP_MessageValues::Text(name));
    const long length = files.FileLength(handle);
    if (length < 0) {
        files.Close(handle);
        SETUP_FatalError(SETUP_ERR_SCRIPT_READ, SETUP_MessageValues::Text(name));
    }
    // A script longer than the largest block is refused by the allocation
    // (fatal 1005), as it was.
    const auto size = static_cast<std::uint32_t>(length);
    if (size >= SETUP_ALLOC_LIMIT)
        files.Close(handle);
    char* buffer = static_cast<char*>(SETUP_Alloc(size + 1));
    if (files.Read(handle, buffer, size) != length) {
        files.Close(handle);
        SETUP_FatalError(SETUP_ERR_SCRIPT_READ, SETUP_MessageValues::Text(name));
    }
    buffer[size] = '\0';
    files.Close(handle);
    SETUP_CleanScript(script, buffer, size);
    // What follows the last carriage return (every byte of it, a NUL too).
    for (std::uint32_t i = script->lines[script->lineCount]; i < size; ++i)
        if (!IsTrailingBlank(buffer[i]))
            SETUP_FatalError(SETUP_ERR_SCRIPT_READ, SETUP_MessageValues::Text(name));
}

void SETUP_FreeScript(Script* script)
{
    SETUP_Free(script->tokens);
    SETUP_Free(script->lines);
    SETUP_Free(script->buffer);
    *script = Script();
}

int SETUP_FindToken(const Script* script, int line)
{
    std::int16_t& known = script->tokens[line];
    if (known == kTokenNotLookedUp)
        known = static_cast<std::int16_t>(LookUpToken(SETUP_LineText(script, line)));
    return known;
}

int SETUP_FindLabel(const Script* script, const char* label)
{
    for (int line = 0; line < script->lineCount; ++line) {
        const char* text = SETUP_LineText(script, line);
        if (text[0] == ':' && std::strcmp(text + 1, label) == 0)
            return line;
    }
    return -1;
}

void SETUP_LineError(int code, const Script* script, int line)
{
    SETUP_FatalError(code, SETUP_MessageValues::Line(SETUP_LineNumber(line), SETUP_LineText(script, line)));
}

int SETUP_SplitArguments(const Script* script, int line)
{
    SETUP_ArgumentTable& table = SETUP_Arguments;
    const char* text = SETUP_LineText(script, line);
    // Mended: the copy and the table have room for 255 characters and 20
    // arguments; a longer statement was written past them. It is a wrong
    // statement now, reported as a wrong number of arguments.
    if (std::strlen(text) >= SETUP_LINE_SIZE)
        SETUP_LineError(SETUP_ERR_ARGUMENTS, script, line);
    std::strcpy(table.copy, text);
    table.count = 0;
    char* at = table.copy;
    while (*at != '\0') {
        if (*at == ' ') {
            ++at;
            continue;
        }
        char* argument = nullptr;
        if (*at == '"') {
            argument = at + 1;
            char* close = std::strchr(argument, '"');
            if (close == nullptr)
                SETUP_LineError(SETUP_ERR_OPEN_STRING, script, line);
            *close = '\0';
            at = close + 1;
            // The separator after the closing quote, or whatever stands
            // there, goes with it.
            if (*at != '\0')
                *at++ = '\0';
        } else {
            argument = at;
            while (*at != '\0' && *at != ' ')
                ++at;
            if (*at == ' ')
                *at++ = '\0';
        }
        if (table.count == SETUP_MAX_ARGUMENTS)
            SETUP_LineError(SETUP_ERR_ARGUMENTS, script, line);
        table.args[table.count++] = argument;
    }
    return table.count;
}

std::int32_t SETUP_ParseInteger(const char* text, int line)
{
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && *p != '+' && *p != '-' && (*p < '0' || *p > '9'))
            SETUP_FatalError(SETUP_ERR_INTEGER, SETUP_MessageValues::Number(SETUP_LineNumber(line)));
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The digits accumulate in 32 bits and wrap as the 32-bit run-time's
    // conversion did, without an overflow of a signed number here.
    std::uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}
