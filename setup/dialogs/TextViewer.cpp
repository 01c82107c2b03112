/*
 * Loads a text file into one buffer with a table of line offsets, and shows it full-screen, twenty
 * lines at a time, with line and page buttons. SETUP_CleanTextFile turns each carriage return into
 * a line end and trims the pieces in place. SETUP_ViewerTop and SETUP_ViewerPage keep the scroll
 * position and the page label in range, and SETUP_ShowTextFile redraws the page after each button
 * until Close.
 */
#include "setup/dialogs/Dialogs.h"

#include "setup/dialogs/SavedScreen.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Text.h"
#include "setup/messages/FatalError.h"

#include "platform/files/DosFiles.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1a';

// The viewer's buttons in their order.
enum ViewerButton { LineUp, LineDown, PageUp, PageDown, Close };

} // namespace

// Take "AB\r\nCD\r\nEF" (10 bytes). Its carriage returns are at 2 and 6, so count is 2 and the
// offsets are 0, 3 and 7. The line feed at 3 is skipped, which leaves "AB" and "CD", while "EF" at
// offset 7 stays outside lineCount.
void SETUP_CleanTextFile(SetupTextFile* text, char* buffer, std::uint32_t length)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        if (buffer[i] == kCarriageReturn)
            ++count;
    text->buffer = buffer;
    text->lineCount = static_cast<int>(count);
    // One slot more than the count, for the offset that follows the last carriage return.
    text->lines = static_cast<std::uint32_t*>(SETUP_Alloc((count + 1) * 4));
    text->lines[0] = 0;
    std::uint32_t next = 1;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (buffer[i] == kCarriageReturn) {
            // The NUL ends each piece at its carriage return, so the scans below stop there.
            buffer[i] = '\0';
            text->lines[next++] = i + 1;
        }
    }
    for (std::uint32_t line = 0; line < count; ++line) {
        char* start = buffer + text->lines[line];
        // The line feed of a CR LF pair sits at the start of the next piece. On an empty line the
        // NUL ends this loop.
        while (*start == kLineFeed || *start == kCarriageReturn)
            ++start;
        std::size_t n = std::strlen(start);
        while (n > 0 && (start[n - 1] == kLineFeed || start[n - 1] == kCarriageReturn || start[n - 1] == kCtrlZ))
            start[--n] = '\0';
        // The stored offset moves past the skipped bytes.
        text->lines[line] = static_cast<std::uint32_t>(start - buffer);
    }
}

void SETUP_LoadTextFile(SetupTextFile* text, const char* name)
{
    platform::DosFiles& files = platform::DosFiles::Instance();
    const int handle = files.Open(name, platform::DosFiles::ReadOnly | platform::DosFiles::Binary);
    // A handle of 0 or below counts as a failed open.
    if (handle <= 0)
        SETUP_FatalError(SETUP_ERR_TEXT_FILE, SETUP_MessageValues::Text(name));
    const long length = files.FileLength(handle);
    if (length < 0) {
        files.Close(handle);
        SETUP_FatalError(SETUP_ERR_TEXT_FILE, SETUP_MessageValues::Text(name));
    }
    if (static_cast<std::uint64_t>(length) >= SETUP_ALLOC_LIMIT)
        files.Close(handle);
    const auto size = static_cast<std::uint32_t>(length);
    // One byte more, for the NUL that ends the last piece.
    char* buffer = static_cast<char*>(SETUP_Alloc(size + 1));
    // A short read is fatal too, with the script's read error.
    if (files.Read(handle, buffer, size) != length) {
        files.Close(handle);
        SETUP_FatalError(SETUP_ERR_SCRIPT_READ, SETUP_MessageValues::Text(name));
    }
    buffer[size] = '\0';
    files.Close(handle);
    SETUP_CleanTextFile(text, buffer, size);
}

void SETUP_FreeTextFile(SetupTextFile* text)
{
    SETUP_Free(text->lines);
    SETUP_Free(text->buffer);
    *text = SetupTextFile();
}

// Take 45 lines: top 20 and Page Down give 40, which is cut to 45 - 20 = 25. With 10 lines the
// upper limit is -10 and the max raises it to 0, so a short file never scrolls.
int SETUP_ViewerTop(int top, int button, int count)
{
    switch (button) {
    case LineUp:
        top -= 1;
        break;
    case LineDown:
        top += 1;
        break;
    case PageUp:
        top -= SETUP_VIEWER_LINES;
        break;
    case PageDown:
        top += SETUP_VIEWER_LINES;
        break;
    default:
        break;
    }
    top = std::min(top, count - SETUP_VIEWER_LINES);
    return std::max(top, 0);
}

void SETUP_ViewerPage(int top, int count, int& page, int& pages)
{
    // Top 25 of 45 lines gives page 2 of 2.
    page = top / SETUP_VIEWER_LINES + 1;
    pages = (count - SETUP_VIEWER_LINES) / SETUP_VIEWER_LINES + 1;
}

void SETUP_ShowTextFile(const char* name)
{
    // The loaded texts stay in memory until the run ends, as they did.
    SetupTextFile text;
    SETUP_LoadTextFile(&text, name);
    SETUP_SavedScreen saved;
    OPM* screen = SETUP_Screen();
    SETUP_TripleBevel(screen, 0, 0, 319, 199, SETUP_LIGHT_EDGE, SETUP_PANEL_FACE, SETUP_SHADOW_EDGE,
                      SETUP_PANEL_FACE);
    SETUP_Shadow(screen, 0, 0, 319, 199);
    SETUP_Bevel(screen, 4, 4, 315, 13, SETUP_TITLE_BAR, SETUP_TITLE_BAR, SETUP_TITLE_BAR);
    OPM_HorLine(screen, 5, 14, 311, SETUP_LIGHT_EDGE);
    SETUP_DrawCentredText(name, SETUP_TITLE_TEXT, screen, 5, 5, 314, 14);
    SETUP_Bevel(screen, 7, 15, 312, 176, SETUP_SHADOW_EDGE, SETUP_PANEL_FACE, SETUP_LIGHT_EDGE);

    const char* close = SETUP_Message(SETUP_State.language, SETUP_MSG_CLOSE);
    // Each arrow button's hot key is the extended-key marker followed by a code.
    static const char up[] = {SETUP_HOT_EXTENDED, 0x48, 0};
    static const char down[] = {SETUP_HOT_EXTENDED, 0x50, 0};
    static const char pageUp[] = {SETUP_HOT_EXTENDED, 0x49, 0};
    static const char pageDown[] = {SETUP_HOT_EXTENDED, 0x51, 0};
    SetupButtonSet buttons;
    buttons.count = 5;
    // Each button's result equals its place in the set. So the loop's answer is at once the next
    // focus and the ViewerButton for SETUP_ViewerTop.
    buttons.buttons[LineUp] = SetupButton{nullptr, up, LineUp, 8, 180, 26, 192};
    buttons.buttons[LineDown] = SetupButton{nullptr, down, LineDown, 30, 180, 48, 192};
    buttons.buttons[PageUp] = SetupButton{nullptr, pageUp, PageUp, 57, 180, 75, 192};
    buttons.buttons[PageDown] = SetupButton{nullptr, pageDown, PageDown, 79, 180, 97, 192};
    buttons.buttons[Close] = SetupButton{close, "\x1b", Close, 245, 180, 311, 192};
    for (int b = 0; b < buttons.count; ++b) {
        const SetupButton& button = buttons.buttons[b];
        SETUP_ButtonFace(screen, button.x1, button.y1, button.x2, button.y2, SETUP_TITLE_BAR);
    }
    // Each line button gets one arrow and each page button two; -1 is used on the up buttons and 1
    // on the down ones.
    SETUP_DrawArrow(screen, 17, 186, SETUP_BLACK, -1);
    SETUP_DrawArrow(screen, 39, 186, SETUP_BLACK, 1);
    SETUP_DrawArrow(screen, 63, 186, SETUP_BLACK, -1);
    SETUP_DrawArrow(screen, 69, 186, SETUP_BLACK, -1);
    SETUP_DrawArrow(screen, 85, 186, SETUP_BLACK, 1);
    SETUP_DrawArrow(screen, 91, 186, SETUP_BLACK, 1);
    SETUP_DrawCentredText(close, SETUP_BLACK, screen, 245, 182, 311, 192);

    int top = 0;
    int focus = LineUp;
    for (;;) {
        // The page label field is cleared and refilled on every pass.
        OPM_FillBox(screen, 111, 181, 224 - 111 + 1, 191 - 181 + 1, SETUP_BUTTON_FACE);
        char page[64];
        int number = 0;
        int pages = 0;
        SETUP_ViewerPage(top, text.lineCount, number, pages);
        SETUP_FormatMessage(page, sizeof page, SETUP_Message(SETUP_State.language, SETUP_MSG_PAGE),
                            SETUP_MessageValues::Numbers(number, pages));
        SETUP_DrawCentredText(page, SETUP_BLACK, screen, 111, 182, 224, 193);
        // The text well is cleared on each pass. Rows sit 8 pixels apart from 16, so row 19 starts
        // at 168, inside the cleared area that ends at 175.
        OPM_FillBox(screen, 8, 16, 311 - 8 + 1, 175 - 16 + 1, SETUP_BUTTON_FACE);
        for (int row = 0; row < SETUP_VIEWER_LINES && top + row < text.lineCount; ++row) {
            char* line = text.buffer + text.lines[top + row];
            // The cut writes a NUL into the loaded buffer, so the line stays shortened on later
            // pages.
            if (std::strlen(line) > static_cast<std::size_t>(SETUP_VIEWER_LINE_LENGTH))
                line[SETUP_VIEWER_LINE_LENGTH] = '\0';
            SETUP_DrawText(line, SETUP_BLACK, screen, 8, 16 + 8 * row, 314, SETUP_SCREEN_HEIGHT - 1);
        }
        DSA_ShowScreen(1);
        // The focus stays on the button pressed last.
        focus = SETUP_ButtonLoop(&buttons, focus);
        if (focus == Close)
            break;
        top = SETUP_ViewerTop(top, focus, text.lineCount);
    }
    saved.Restore();
}
