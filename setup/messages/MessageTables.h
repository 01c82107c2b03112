// setup's four message tables (German, English, French, Spanish), 81 entries
// each: entry n (0-33) is the message of error code 1000 + n, entries 34-59
// hold no text, entries 60-80 are the texts of the dialogs. The texts are
// single-byte strings: code page 437, except where this edition put Russian
// texts (code page 866) into the English table (66-75), the French (66, 69)
// and the Spanish one (70).
//
// A message is filled in with its values by a small formatter of its own
// rather than printf: each placeholder takes the next value of its own kind
// (%li and %i a number, %s a text, %c a character) from the values given,
// a placeholder without a value of its kind gives nothing, and the result
// is cut to the room of its buffer. A message thus never reads a value that
// was not given, whatever the table or the caller holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int SETUP_MESSAGE_COUNT = 81;
constexpr int SETUP_LANGUAGES = 4;

// Dialog texts.
constexpr int SETUP_MSG_YES = 60;
constexpr int SETUP_MSG_NO = 61;
constexpr int SETUP_MSG_OK = 62;
constexpr int SETUP_MSG_DRIVE = 63;
constexpr int SETUP_MSG_CLOSE = 64;
constexpr int SETUP_MSG_COPYING = 65;
constexpr int SETUP_MSG_PAGE = 66;
constexpr int SETUP_MSG_CANCEL = 67;
constexpr int SETUP_MSG_INFO_TITLE = 68;
constexpr int SETUP_MSG_QUESTION_TITLE = 69;
constexpr int SETUP_MSG_ERROR_TITLE = 70;
constexpr int SETUP_MSG_TARGET_DRIVE_TITLE = 71;
constexpr int SETUP_MSG_CD_DRIVE_TITLE = 72;
constexpr int SETUP_MSG_NO_ROOM = 73;
constexpr int SETUP_MSG_PATH_PROMPT = 74;
constexpr int SETUP_MSG_WRITE_PROTECTED = 75;
constexpr int SETUP_MSG_NOT_READY = 76;
constexpr int SETUP_MSG_DISK_ERROR = 77;
constexpr int SETUP_MSG_CD_CLEANING = 78; // 78, 79, 80: the CD-ROM drive's further boxes

// The values of a message's placeholders.
struct SETUP_MessageValues {
    std::int32_t numbers[2] = {0, 0};
    int numberCount = 0;
    const char* text = nullptr;
    char letter = 0;
    bool hasLetter = false;

    static SETUP_MessageValues None() { return {}; }
    static SETUP_MessageValues Number(std::int32_t n);
    static SETUP_MessageValues Numbers(std::int32_t first, std::int32_t second);
    static SETUP_MessageValues Text(const char* text);
    static SETUP_MessageValues Letter(char letter);
    // A statement's error: the 1-based line number and the line's text.
    static SETUP_MessageValues Line(std::int32_t lineNumber, const char* text);
};

// The message of the table of the language (a language outside 0-3 takes
// the German table), or null when the entry holds no text.
const char* SETUP_Message(int language, int number);

// The message filled in into out (room bytes with the terminating zero);
// the length it would have had uncut.
std::size_t SETUP_FormatMessage(char* out, std::size_t room, const char* format,
                                const SETUP_MessageValues& values);
// The same, whole, as a string (for output that has no buffer of its own).
std::string SETUP_FormatMessage(const char* format, const SETUP_MessageValues& values);
