// The install script: loading and cleaning it, its keyword table, labels,
// the splitting of a statement into arguments and integer arguments.
//
// The script is the whole file in one buffer with a NUL byte after its last
// byte. Lines end at carriage returns only: each carriage return becomes a
// NUL and the byte after it begins the next line, so the number of lines is
// the number of carriage returns and text after the last one is no line (a
// file without any has none). Every line is then cleaned in place: cut at
// the first "//" (inside double quotes too), every backslash followed by n
// made one line feed, leading line feeds, carriage returns, blanks and tabs
// dropped, trailing line feeds, carriage returns, Ctrl-Z, blanks and tabs
// cut off.
//
// The line table keeps each line as its offset in the buffer (32 bits, as
// wide as the original's pointers), so that it takes what the original took.
#pragma once

#include <cstddef>
#include <cstdint>

// Tokens: 1000-1999 flow statements, 2000-2999 conditions and their block
// words (2000-2003 open an IF block), 3000-3999 file and system actions,
// 4000-4999 screen statements. 2003 and 3013 have no keyword.
constexpr int SETUP_TOKEN_EMPTY = 0;     // an empty line or a label line
constexpr int SETUP_TOKEN_UNKNOWN = -1;  // a line that starts with no keyword
constexpr int SETUP_TOKEN_GOTO = 1000;
constexpr int SETUP_TOKEN_END = 1001;
constexpr int SETUP_TOKEN_UPDATE_INI = 1002;
constexpr int SETUP_TOKEN_IF_EXISTS = 2000;
constexpr int SETUP_TOKEN_IF_NOT_EXISTS = 2001;
constexpr int SETUP_TOKEN_IF_LANGUAGE = 2002;
constexpr int SETUP_TOKEN_IF_LAST = 2003; // the last token that opens a block
constexpr int SETUP_TOKEN_ELSE = 2004;
constexpr int SETUP_TOKEN_ENDIF = 2005;
constexpr int SETUP_TOKEN_COPY = 3000;
constexpr int SETUP_TOKEN_INSTALL = 3001;
constexpr int SETUP_TOKEN_MAKEDIR = 3002;
constexpr int SETUP_TOKEN_CREATE = 3003;
constexpr int SETUP_TOKEN_DELETE = 3004;
constexpr int SETUP_TOKEN_RENAME = 3005;
constexpr int SETUP_TOKEN_EXECUTE_SILENT = 3006;
constexpr int SETUP_TOKEN_EXECUTE_OWN_SCREEN = 3007;
constexpr int SETUP_TOKEN_CD = 3008;
constexpr int SETUP_TOKEN_SELECT_TARGET_DRIVE = 3009;
constexpr int SETUP_TOKEN_SELECT_TARGET_PATH = 3010;
constexpr int SETUP_TOKEN_CD_SOURCE = 3011;
constexpr int SETUP_TOKEN_CD_TARGET = 3012;
constexpr int SETUP_TOKEN_SELECT_CD_ROM_DRIVE = 3014;
constexpr int SETUP_TOKEN_INSTALL_DIRS = 3015;
constexpr int SETUP_TOKEN_MENU_START = 4000;
constexpr int SETUP_TOKEN_MENU_ENTRY = 4001;
constexpr int SETUP_TOKEN_MENU_END = 4002;
constexpr int SETUP_TOKEN_PRINT = 4003;
constexpr int SETUP_TOKEN_TEXT = 4004;
constexpr int SETUP_TOKEN_ASSERT = 4005;
constexpr int SETUP_TOKEN_INFO = 4006;
constexpr int SETUP_TOKEN_ERROR = 4007;
constexpr int SETUP_TOKEN_LOAD_BACKGROUND = 4008;
constexpr int SETUP_TOKEN_SET_LANGUAGE = 4009;

struct SETUP_Keyword {
    const char* name;
    int token;
};
constexpr int SETUP_KEYWORD_COUNT = 36;
// The keywords in the order they are searched.
extern const SETUP_Keyword SETUP_Keywords[SETUP_KEYWORD_COUNT];

struct Script {
    char* buffer = nullptr;       // the file and a NUL byte
    std::uint32_t length = 0;     // the file's bytes
    int lineCount = 0;
    std::uint32_t* lines = nullptr; // lineCount + 1 offsets into the buffer
    // The token of each line once it was looked up (the script never
    // changes, and the IF depth of a jump's target counts the IF lines
    // before it every time).
    std::int16_t* tokens = nullptr;
};

// Reads and cleans the file (opened read-only, without text translation):
// fatal 1002 (the name) when it cannot be opened, 1003 when it cannot be
// sized or read, and 1003 too when text stands after its last carriage
// return (below).
//
// Mended: the text after the last carriage return is no line and never
// runs, so a script cut short in the middle of a line (a copy broken off, a
// bad read of the CD) ran the statements before the cut and ended with 0,
// as if it had installed what it never reached. A whole script ends with a
// line end; after it may stand only line feeds, blanks, tabs and the DOS
// end-of-file mark (Ctrl-Z). Anything else there is a script cut short,
// which cannot be read. A file with no bytes is an empty script that ends
// at once with 0. (A script cut just after a line end cannot be told from
// a whole one: a script may end by running past its last line.)
void SETUP_LoadScript(Script* script, const char* name);
// Cleans the buffer (length bytes, a NUL after them, taken over by the
// script) into lines.
void SETUP_CleanScript(Script* script, char* buffer, std::uint32_t length);
// Gives the script's memory back (the blocks of SETUP_Alloc).
void SETUP_FreeScript(Script* script);

// The cleaned text of the line (index from 0).
inline const char* SETUP_LineText(const Script* script, int line)
{
    return script->buffer + script->lines[line];
}

// The line's token: 0 for an empty line or a label line, -1 when it starts
// with no keyword. A keyword matches when it equals the start of the line,
// case-sensitively, and a blank or the line's end follows it.
int SETUP_FindToken(const Script* script, int line);
// The index of the first line that is ':' and exactly the label, or -1.
int SETUP_FindLabel(const Script* script, const char* label);

// The arguments of the statement being executed: argument 0 is the keyword;
// the next statement overwrites them.
constexpr int SETUP_MAX_ARGUMENTS = 20;
constexpr std::size_t SETUP_LINE_SIZE = 256;
struct SETUP_ArgumentTable {
    char copy[SETUP_LINE_SIZE] = {};
    char* args[SETUP_MAX_ARGUMENTS] = {};
    int count = 0;
};
extern SETUP_ArgumentTable SETUP_Arguments;

// Splits the line into SETUP_Arguments: blanks separate arguments; a double
// quote starts one that runs to the next double quote (which, and the
// character after it, become NULs: that character is lost), fatal 1011
// without one. A line longer than 255 characters or with more than 20
// arguments is fatal 1012. The argument count.
int SETUP_SplitArguments(const Script* script, int line);

// An integer argument: only blanks, '+', '-' and digits (else fatal 1019
// with the line's number), read as a decimal number with optional leading
// blanks and one sign, up to the first character that is no digit ("1-2"
// reads 1, "" reads 0).
std::int32_t SETUP_ParseInteger(const char* text, int line);

// The line's number in messages (from 1).
inline std::int32_t SETUP_LineNumber(int line)
{
    return line + 1;
}
// Raises the statement error code with the line's number and text.
[[noreturn]] void SETUP_LineError(int code, const Script* script, int line);
