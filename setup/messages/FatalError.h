// setup's one road out for every error it detects, and its allocation.
//
// SETUP_FatalError shows what is known of a DOS disk error (the error boxes
// of the dialogs, while the screen is open), returns to text mode, prints
//
//   "\n\nInterner Fehler <code> !\n" <the code's message> "\n"
//
// with the message of the current language filled in with the values, and
// ends the program with exit code 255 (platform::ProgramExit, so that the
// program's exit hooks run). A code whose entry holds no text (1049) prints
// the first line only. Nothing is written to files on this road.
#pragma once

#include "setup/messages/MessageTables.h"

#include <cstddef>
#include <cstdint>

constexpr int SETUP_EXIT_FATAL = 255;

// The largest block SETUP_Alloc hands out (FFFFFh bytes).
constexpr std::uint32_t SETUP_ALLOC_LIMIT = 0xFFFFF;

// Error codes.
constexpr int SETUP_ERR_NO_VGA = 1000;
constexpr int SETUP_ERR_SCRIPT_OPEN = 1002;
constexpr int SETUP_ERR_SCRIPT_READ = 1003;
constexpr int SETUP_ERR_NO_MEMORY = 1004;
constexpr int SETUP_ERR_BAD_ALLOC = 1005;
constexpr int SETUP_ERR_UNKNOWN_TOKEN = 1006;
constexpr int SETUP_ERR_UNKNOWN_LABEL = 1007;
constexpr int SETUP_ERR_NO_STATEMENT = 1010;
constexpr int SETUP_ERR_OPEN_STRING = 1011;
constexpr int SETUP_ERR_ARGUMENTS = 1012;
constexpr int SETUP_ERR_INTEGER = 1019;
// A write that did not reach the disk whole (a copy's block, setup.ini, the
// hand-over file): the message names the file.
constexpr int SETUP_ERR_COPY_WRITE = 1016;
constexpr int SETUP_ERR_ELSE = 1021;
constexpr int SETUP_ERR_ENDIF = 1022;
constexpr int SETUP_ERR_SECOND_ELSE = 1023;
constexpr int SETUP_ERR_EOF_IN_IF = 1024;

// Shows one disk-error box with the text and waits for its button (the
// error box of the dialogs); null: no boxes are shown.
extern void (*SETUP_DiskErrorBox)(const char* text);

[[noreturn]] void SETUP_FatalError(int code, const SETUP_MessageValues& values = SETUP_MessageValues::None());
// The fatal output's text, as SETUP_FatalError prints it.
std::string SETUP_FatalText(int code, int language, const SETUP_MessageValues& values);

// size bytes or more (the block is taken 10 bytes larger), never null: a
// size above SETUP_ALLOC_LIMIT is fatal 1005, no memory fatal 1004. The
// blocks are freed with SETUP_Free, or all together at the end of the run.
void* SETUP_Alloc(std::uint32_t size);
void SETUP_Free(void* block);
void SETUP_FreeAll();
// The blocks handed out and not freed.
int SETUP_AllocatedBlocks();
