// The windows of the install script: the information and error boxes (also
// the fatal road's disk-error boxes), the yes/no question, the menu, the
// drive grid of the target and CD-ROM drive choices, the path entry, the
// status box and the text viewer.
//
// All are drawn with the kit (setup/kit/) into SETUP_State.screen, centred
// on (160, 100); their texts come from the message table of the current
// language. Every dialog except the status box keeps a copy of the screen
// and puts it back when it closes, so the picture below is unchanged
// afterwards; every one except the text viewer first takes the status box
// away. All except the path entry and the status box end in the button
// loop (setup/kit/Buttons.h).
#pragma once

#include "setup/kit/Buttons.h"

#include <cstdint>

// A message box's colours.
struct SETUP_BoxColours {
    std::uint8_t face;
    std::uint8_t light;
    std::uint8_t shadow;
    std::uint8_t titleBar;
    std::uint8_t titleText;
    std::uint8_t outline;
};
extern const SETUP_BoxColours SETUP_InfoColours;  // 248, 249, 247, 246, 254, 246
extern const SETUP_BoxColours SETUP_ErrorColours; // 244, 245, 243, 242, 255, 242

constexpr int SETUP_ERR_TEXT_TOO_LONG = 1026;
constexpr int SETUP_ERR_TEXT_FILE = 1029;
constexpr int SETUP_ERR_NO_CD_DRIVE = 1032;

// The box grows from half-height 10 (half-width 16) until the title, the
// word-wrapped text and the button label fit, then waits for its button
// (hot key Esc); fatal 1026 when nothing up to half-height 99 holds them.
// The half-height it took.
int SETUP_MessageBox(const char* text, const char* title, const char* buttonLabel, const SETUP_BoxColours& colours);
// Title message 68, button message 62, the information colours.
void SETUP_InfoBox(const char* text);
// Title message 70, button message 62, the error colours.
void SETUP_ErrorBox(const char* text);
// The question box: Yes (hot keys j, J, y, Y; the focus starts there) and
// No (n, N and Esc). 1 for Yes, 0 for No.
int SETUP_AskYesNo(const char* question);

// The menu: its entries are title lines (a text and result -1, drawn in the
// title bar; a later one replaces an earlier one), separators (no text,
// three pixels) and choices (a text and a label line). The result of the
// chosen choice. The set must hold at least one choice.
int SETUP_Menu(const SetupButtonSet* menu);

// The drive grid: entry 0 the title, the others drives in ascending order
// (text "X:", hot key the letter, result the letter). Every letter from A
// to the last listed one has a cell in five columns; letters not listed are
// grey and cannot be chosen. The chosen letter, or -1 for Cancel.
int SETUP_DriveGrid(const SetupButtonSet* drives);

// The drives C: to Z: with more free kilobytes than asked: 1 when one was
// chosen (it becomes targetDrive), 0 when the player cancelled or, after
// the error box that says so (message 73), when none has the room.
int SETUP_SelectTargetDrive(std::int32_t kilobytes);
// The drives D: to Z: that answer the free-space query (the record of a
// critical error the queries met is cleared): 1 when one was chosen (it
// becomes cdRomDrive and goes into setup.ini at once), 0 when cancelled;
// fatal 1032 when no drive answers.
int SETUP_SelectCdRomDrive();

// The path entry: the text starts as the target drive, ":\" and the
// default; letters (upper-cased), digits, '\', '_' and '.' up to 35
// characters, Backspace down to the drive's "X:\", Enter ends; extended keys
// and the mouse do nothing. The text, in a buffer of 200 bytes shared by
// every call.
const char* SETUP_EnterPath(const char* prompt, const char* defaultPath);
constexpr int SETUP_PATH_ENTRY_LIMIT = 35;

// The status box: with a text, shows it (replacing one shown) and leaves it
// on the screen; with null, takes a shown one away. Fatal 1026 when the
// text fits no box.
void SETUP_StatusBox(const char* text);
// Whether the status box is shown.
int SETUP_StatusBoxShown();

// A text file for the viewer: loaded like the script, its lines cut at
// carriage returns (text after the last one is no line); each line loses
// its leading line feeds and carriage returns and its trailing line feeds,
// carriage returns and Ctrl-Z; blanks and tabs stay.
struct SetupTextFile {
    char* buffer = nullptr;
    int lineCount = 0;
    std::uint32_t* lines = nullptr; // offsets into the buffer
};
// Fatal 1029 (the name) when the file cannot be opened or sized, 1003 when
// it cannot be read.
void SETUP_LoadTextFile(SetupTextFile* text, const char* name);
// Cleans the buffer (length bytes and a NUL, taken over) into lines.
void SETUP_CleanTextFile(SetupTextFile* text, char* buffer, std::uint32_t length);
void SETUP_FreeTextFile(SetupTextFile* text);

// The text viewer: the file full-screen, 20 lines at a time, each cut to 38
// characters; line and page buttons (Up, Down, Page Up, Page Down) and the
// close button (Esc).
void SETUP_ShowTextFile(const char* name);
constexpr int SETUP_VIEWER_LINES = 20;
constexpr int SETUP_VIEWER_LINE_LENGTH = 38;

// The viewer's first line after a button (0 line up, 1 line down, 2 page
// up, 3 page down) from top with count lines.
int SETUP_ViewerTop(int top, int button, int count);
// The page line's numbers: top / 20 + 1 of (count - 20) / 20 + 1 (integer
// divisions that cut towards zero, so a file of 10 lines has 1 page).
void SETUP_ViewerPage(int top, int count, int& page, int& pages);

// Program start: no status box shown.
void SETUP_ResetDialogs();
