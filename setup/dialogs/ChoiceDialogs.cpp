// The menu, the drive grid and the two drive choices.
#include "setup/dialogs/Dialogs.h"

#include "setup/dialogs/SavedScreen.h"
#include "setup/ini/IniFile.h"
#include "setup/ini/SetupIni.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Text.h"
#include "setup/messages/FatalError.h"

#include "platform/machine/Cpu.h"

#include <algorithm>

namespace {

constexpr int kFirstRowOffset = 29; // from the box's top to the first row
// Each menu row and grid row takes 16 pixels, of which its button face uses 12.
constexpr int kRowHeight = 16;

// The frame of the menu and the drive grid: a triple bevel, its shadow, the
// title bar and the line under it.
void DrawFrame(int x1, int y1, int x2, int y2)
{
    OPM* screen = SETUP_Screen();
    SETUP_TripleBevel(screen, x1, y1, x2, y2, SETUP_LIGHT_EDGE, SETUP_PANEL_FACE, SETUP_SHADOW_EDGE,
                      SETUP_PANEL_FACE);
    SETUP_Shadow(screen, x1, y1, x2, y2);
    SETUP_Bevel(screen, x1 + 4, y1 + 4, x2 - 4, y1 + 15, SETUP_TITLE_BAR, SETUP_TITLE_BAR, SETUP_TITLE_BAR);
    // The length counts both ends: with x1 = 100 and x2 = 200 the line runs from 105 to 196, 92
    // pixels.
    OPM_HorLine(screen, x1 + 5, y1 + 16, (x2 - 4) - (x1 + 5) + 1, SETUP_LIGHT_EDGE);
}

// DOS's free space of the drive (1 for A:) in kilobytes; false when the
// query fails.
bool FreeKilobytes(int drive, std::uint64_t& kilobytes)
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x3600);
    regs.SetDX(static_cast<std::uint16_t>(drive));
    platform::SoftwareInterrupt(0x21, regs);
    // DOS answers FFFFh in AX for an invalid drive.
    if (regs.AX() == 0xFFFF)
        return false;
    // Available clusters (BX) times sectors per cluster (AX) times bytes per sector (CX), in 64
    // bits: 1000 x 8 x 512 bytes gives 4000 KB.
    kilobytes = static_cast<std::uint64_t>(regs.BX()) * regs.AX() * regs.CX() / 1024;
    return true;
}

// A drive list's entry for the letter.
SetupButton DriveEntry(char letter)
{
    // Static, one slot per letter, because the returned button keeps pointers to these texts;
    // letter must lie in A to Z.
    static char texts[26][3];
    static char hotKeys[26][2];
    const int i = letter - 'A';
    texts[i][0] = letter;
    texts[i][1] = ':';
    texts[i][2] = '\0';
    hotKeys[i][0] = letter;
    hotKeys[i][1] = '\0';
    SetupButton b;
    b.text = texts[i];
    b.hotKeys = hotKeys[i];
    b.result = letter;
    return b;
}

// The title and the drives of the range whose free-space query answers and
// that pass the test.
template <class Test>
SetupButtonSet DriveList(const char* title, int first, int last, Test test)
{
    SetupButtonSet list;
    list.buttons[0].text = title;
    // A negative result marks the title entry; the drive entries carry their letters as results.
    list.buttons[0].result = -1;
    list.count = 1;
    for (int drive = first; drive <= last; ++drive) {
        std::uint64_t kilobytes = 0;
        // Drive numbers count from 1 for A:, so drive 3 becomes C:.
        if (FreeKilobytes(drive, kilobytes) && test(kilobytes))
            list.buttons[list.count++] = DriveEntry(static_cast<char>('A' + drive - 1));
    }
    return list;
}

} // namespace

int SETUP_Menu(const SetupButtonSet* menu)
{
    SETUP_StatusBox(nullptr);
    SETUP_SavedScreen saved;
    OPM* screen = SETUP_Screen();
    int width = 0;
    int height = 40;
    for (int e = 0; e < menu->count; ++e) {
        const SetupButton& entry = menu->buttons[e];
        // A null text is a 3-pixel gap, a non-negative result a choice row (text width + 54), and
        // a negative one a title that only widens the box.
        if (entry.text == nullptr) {
            height += 3;
        } else if (entry.result >= 0) {
            width = std::max(width, SETUP_TextWidth(entry.text) + 54);
            height += kRowHeight;
        } else {
            width = std::max(width, SETUP_TextWidth(entry.text) + 42);
        }
    }
    const int x1 = SETUP_CX - width / 2, y1 = SETUP_CY - height / 2;
    // y2 takes the larger half of an odd height: 73 gives y1 = SETUP_CY - 36 and y2 = SETUP_CY +
    // 37.
    const int x2 = x1 + width, y2 = SETUP_CY + height - height / 2;
    DrawFrame(x1, y1, x2, y2);
    SetupButtonSet choices;
    // results runs parallel to choices, so the index SETUP_ButtonLoop returns maps back to the
    // entry's result.
    int results[SETUP_MAX_BUTTONS] = {};
    int y = y1 + kFirstRowOffset;
    for (int e = 0; e < menu->count; ++e) {
        const SetupButton& entry = menu->buttons[e];
        if (entry.text == nullptr) {
            y += 3;
        } else if (entry.result < 0) {
            // A later title replaces an earlier one in the title bar.
            SETUP_Bevel(screen, x1 + 4, y1 + 4, x2 - 4, y1 + 15, SETUP_TITLE_BAR, SETUP_TITLE_BAR, SETUP_TITLE_BAR);
            SETUP_DrawCentredText(entry.text, SETUP_TITLE_TEXT, screen, x1 + 5, y1 + 6, x2 - 4, y1 + 15);
        } else {
            SETUP_ButtonFace(screen, x1 + 25, y + 1, x2 - 25, y + 12, SETUP_TITLE_BAR);
            SETUP_DrawCentredText(entry.text, SETUP_BLACK, screen, x1 + 25, y + 3, x2 - 25, y + 12);
            SetupButton& b = choices.buttons[choices.count];
            b = SetupButton{entry.text, nullptr, entry.result, x1 + 25, y + 1, x2 - 25, y + 12};
            results[choices.count++] = entry.result;
            y += kRowHeight;
        }
    }
    DSA_ShowScreen(1);
    const int chosen = SETUP_ButtonLoop(&choices, 0);
    // The screen under the menu comes back before the result is returned.
    saved.Restore();
    return results[chosen];
}

int SETUP_DriveGrid(const SetupButtonSet* drives)
{
    OPM* screen = SETUP_Screen();
    SETUP_SavedScreen saved;
    const char* title = drives->buttons[0].text;
    const int n = drives->count;
    // The original counted the drive entries among the first n / 5 entries
    // of the list (the title is entry 0).
    const int driveRows = std::max(0, n / 5 - 1);
    const int width = SETUP_TextWidth(title) + 42;
    const int height = 108 + 19 * driveRows;
    const int x1 = SETUP_CX - width / 2, y1 = SETUP_CY - height / 2;
    const int x2 = x1 + width, y2 = y1 + height;
    DrawFrame(x1, y1, x2, y2);
    SETUP_DrawCentredText(title, SETUP_TITLE_TEXT, screen, 0, y1 + 6, SETUP_SCREEN_WIDTH - 1, y1 + 15);

    // last is the highest listed letter: every letter from A: to it gets a face, so unlisted
    // drives still show as greyed labels.
    char last = 'A';
    for (int e = 1; e < n; ++e)
        last = std::max(last, static_cast<char>(drives->buttons[e].result));
    SetupButtonSet buttons;
    // Static because the buttons keep pointers to these labels after the loop.
    static char labels[26][3];
    for (char letter = 'A'; letter <= last; ++letter) {
        const int l = letter - 'A';
        // Five letters to a row: G: (l = 6) sits in column 1 of row 1, at x = SETUP_CX - 45.
        const int x = SETUP_CX - 90 + 45 * (l % 5);
        const int y = y1 + kFirstRowOffset + kRowHeight * (l / 5);
        labels[l][0] = letter;
        labels[l][1] = ':';
        labels[l][2] = '\0';
        SETUP_ButtonFace(screen, x - 20, y + 1, x + 20, y + 12, SETUP_TITLE_BAR);
        const SetupButton* listed = nullptr;
        for (int e = 1; e < n; ++e)
            if (drives->buttons[e].result == letter)
                listed = &drives->buttons[e];
        SETUP_DrawCentredText(labels[l], listed != nullptr ? SETUP_BLACK : SETUP_TITLE_TEXT, screen, x - 20, y + 3,
                              x + 20, y + 12);
        // Only listed drives become buttons, so a greyed letter cannot be chosen.
        if (listed != nullptr)
            buttons.buttons[buttons.count++] = SetupButton{labels[l], listed->hotKeys, letter, x - 20, y + 1, x + 20, y + 12};
    }
    const char* cancel = SETUP_Message(SETUP_State.language, SETUP_MSG_CANCEL);
    SETUP_ButtonFace(screen, SETUP_CX - 45, y2 - 19, SETUP_CX + 35, y2 - 8, SETUP_TITLE_BAR);
    SETUP_DrawCentredText(cancel, SETUP_BLACK, screen, SETUP_CX - 45, y2 - 17, SETUP_CX + 35, y2 - 8);
    // Cancel answers -1, which the callers take as no choice.
    buttons.buttons[buttons.count++] = SetupButton{cancel, nullptr, -1, SETUP_CX - 45, y2 - 19, SETUP_CX + 35, y2 - 8};
    DSA_ShowScreen(1);
    const int chosen = SETUP_ButtonLoop(&buttons, 0);
    saved.Restore();
    return buttons.buttons[chosen].result;
}

int SETUP_SelectTargetDrive(std::int32_t kilobytes)
{
    SETUP_StatusBox(nullptr);
    SetupState& s = SETUP_State;
    const SetupButtonSet list =
        DriveList(SETUP_Message(s.language, SETUP_MSG_TARGET_DRIVE_TITLE), 3, 26, [kilobytes](std::uint64_t free) {
            // A negative requirement accepts every drive that answers; otherwise the free space
            // must exceed it strictly.
            return kilobytes < 0 || free > static_cast<std::uint64_t>(kilobytes);
        });
    // Only the title entry is listed: no drive from C: to Z: has room.
    if (list.count == 1) {
        char text[256];
        SETUP_FormatMessage(text, sizeof text, SETUP_Message(s.language, SETUP_MSG_NO_ROOM),
                            SETUP_MessageValues::Number(kilobytes));
        SETUP_ErrorBox(text);
        return 0;
    }
    const int letter = SETUP_DriveGrid(&list);
    if (letter < 0)
        return 0;
    // targetDrive changes only when a drive is chosen; cancel leaves it as it was.
    s.targetDrive = static_cast<char>(letter);
    return 1;
}

int SETUP_SelectCdRomDrive()
{
    SETUP_StatusBox(nullptr);
    SetupState& s = SETUP_State;
    const SetupButtonSet list =
        DriveList(SETUP_Message(s.language, SETUP_MSG_CD_DRIVE_TITLE), 4, 26, [](std::uint64_t) { return true; });
    // Empty drives answered the queries with critical errors: they do not
    // count as errors.
    s.diskErrorSeen = 0;
    // No answering drive from D: on ends in the no-CD-drive fatal error.
    if (list.count == 1)
        SETUP_FatalError(SETUP_ERR_NO_CD_DRIVE);
    const int letter = SETUP_DriveGrid(&list);
    if (letter < 0)
        return 0;
    s.cdRomDrive = static_cast<char>(letter);
    SETUP_SetIniPath();
    const char value[2] = {s.cdRomDrive, '\0'};
    // The choice is written to the settings file only when SETUP_IniReadable returns true; the
    // choice kept in SETUP_State stands either way.
    if (SETUP_IniReadable())
        INI_WriteKeyOrFatal(SETUP_SECTION_SYSTEM, "CD_ROM_DRIVE", value);
    return 1;
}
