/*
 * Runs the one-line path entry two thirds of the way down the screen. Keys edit the text in place,
 * and a cursor underscore is appended and removed as the BIOS tick count advances. The text lives
 * in one static buffer, so each call overwrites the previous answer.
 */
#include "setup/dialogs/Dialogs.h"

#include "setup/dialogs/SavedScreen.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Input.h"
#include "setup/kit/Text.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kBiosTickCount = 0x46C;
constexpr std::uint32_t kCursorTicks = 10;
constexpr std::size_t kPathRoom = 200;
// The drive, the colon and the backslash stay.
constexpr std::size_t kKeptCharacters = 3;

// Reads the 32-bit tick count that the BIOS keeps in low memory. It is 0 when that memory cannot
// be reached, and then the cursor never blinks.
std::uint32_t BiosTicks()
{
    const std::uint8_t* count = platform::ConventionalMemory::Instance().HostPointer(kBiosTickCount, 4);
    return count != nullptr ? platform::Get32(count) : 0;
}

void DrawEntry(const char* prompt, const char* text)
{
    OPM* screen = SETUP_Screen();
    constexpr int c = SETUP_SCREEN_HEIGHT / 3 * 2; // 132
    constexpr int cx = SETUP_CX;
    SETUP_TripleBevel(screen, cx - 155, c - 16, cx + 155, c + 16, SETUP_LIGHT_EDGE, SETUP_PANEL_FACE,
                      SETUP_SHADOW_EDGE, SETUP_PANEL_FACE);
    SETUP_Shadow(screen, cx - 155, c - 16, cx + 155, c + 16);
    SETUP_Bevel(screen, cx - 151, c - 12, cx + 151, c - 2, SETUP_TITLE_BAR, SETUP_TITLE_BAR, SETUP_TITLE_BAR);
    OPM_HorLine(screen, cx - 150, c - 1, 302, SETUP_LIGHT_EDGE);
    SETUP_DrawText(prompt, SETUP_TITLE_TEXT, screen, cx - 150, c - 11, cx + 150, c + 1);
    SETUP_Bevel(screen, cx - 150, c, cx + 150, c + 11, SETUP_SHADOW_EDGE, SETUP_PANEL_FACE, SETUP_LIGHT_EDGE);
    OPM_FillBox(screen, cx - 149, c + 1, 299, 10, SETUP_BUTTON_FACE);
    OPM_Text(screen, text, cx - 149, c + 2, SETUP_BLACK);
    DSA_ShowScreen(1);
    SETUP_FlushInput();
}

// Only upper-case letters pass, so lower case must be converted before this test; the colon cannot
// be typed.
bool Typable(int key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '\\' || key == '_' || key == '.';
}

} // namespace

const char* SETUP_EnterPath(const char* prompt, const char* defaultPath)
{
    static char text[kPathRoom];
    SETUP_StatusBox(nullptr);
    // A null default leaves only the drive, the colon and the backslash, for example "C:\".
    std::snprintf(text, sizeof text, "%c:\\%s", SETUP_State.targetDrive, defaultPath != nullptr ? defaultPath : "");
    SETUP_SavedScreen saved;
    bool cursorShown = false;
    std::uint32_t lastChange = BiosTicks();
    bool redraw = true;
    for (;;) {
        if (redraw)
            DrawEntry(prompt, text);
        redraw = false;
        // Unsigned subtraction keeps the interval right when the tick count wraps. The underscore
        // changes after at least 11 ticks.
        if (BiosTicks() - lastChange > kCursorTicks) {
            lastChange = BiosTicks();
            std::size_t length = std::strlen(text);
            if (cursorShown)
                text[length - 1] = '\0';
            else if (length + 1 < sizeof text)
                std::strcat(text, "_");
            cursorShown = !cursorShown;
            redraw = true;
        }
        // The loop waits only when nothing changed, so a blink is drawn at once.
        if (!SETUP_KeyWaiting()) {
            if (!redraw)
                platform::Wait("SETUP_EnterPath");
            continue;
        }
        // The underscore comes off before any key is handled, so it is never counted in the length
        // or kept in the result.
        if (cursorShown) {
            text[std::strlen(text) - 1] = '\0';
            cursorShown = false;
        }
        redraw = true;
        int key = SETUP_ReadKey();
        // A 0 announces an extended key; its second code is read and dropped.
        if (key == 0) {
            SETUP_ReadKey(); // an extended key does nothing
            continue;
        }
        const std::size_t length = std::strlen(text);
        // Backspace stops at three characters: "C:\DATA" shrinks to "C:\" and no further.
        if (key == 8) {
            if (length > kKeptCharacters)
                text[length - 1] = '\0';
            continue;
        }
        if (key == 13)
            break;
        if (key >= 'a' && key <= 'z')
            key = key - 'a' + 'A';
        // The limit counts the drive prefix, so after "C:\" the player can add 32 characters.
        if (Typable(key) && length < static_cast<std::size_t>(SETUP_PATH_ENTRY_LIMIT)) {
            text[length] = static_cast<char>(key);
            text[length + 1] = '\0';
        }
    }
    // The screen is put back before returning; the text stays valid until the next call.
    saved.Restore();
    return text;
}
