/*
 * Draws the dialogs that grow to fit their text: the message boxes, the yes/no question and the
 * status box. The first two redraw a frame at a rising half-height until every text fits, add the
 * shadow, run the button loop and put their saved copy of the screen back. The status box instead
 * stays on the screen, and its saved copy lives in this file's state until a call with null, or
 * the next status text, restores it. The message boxes and the question first take the status box
 * away, so it never lands inside their saved copy.
 */
#include "setup/dialogs/Dialogs.h"

#include "setup/dialogs/SavedScreen.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Text.h"
#include "setup/messages/FatalError.h"

#include <memory>

// The outline field repeats the title bar colour; it is the colour the button face is drawn in.
const SETUP_BoxColours SETUP_InfoColours = {SETUP_PANEL_FACE, SETUP_LIGHT_EDGE, SETUP_SHADOW_EDGE,
                                            SETUP_TITLE_BAR,  SETUP_TITLE_TEXT, SETUP_TITLE_BAR};
const SETUP_BoxColours SETUP_ErrorColours = {SETUP_ERROR_FACE,  SETUP_ERROR_LIGHT, SETUP_ERROR_SHADOW,
                                             SETUP_ERROR_TITLE, SETUP_WHITE,       SETUP_ERROR_TITLE};

namespace {

// The loops try half-heights up to 99; reaching 100 means nothing fitted, and that is fatal.
constexpr int kFirstHalfHeight = 10;
constexpr int kHalfHeightLimit = 100;
constexpr std::uint8_t kGreyField = SETUP_BUTTON_FACE; // 253

constexpr char kEscape[] = "\x1b";

// The half-width of a box of half-height i: i x 1.6.
int HalfWidth(int i)
{
    // Integer division cuts down: i = 10 gives 16, and i = 33 gives 52.
    return i * 16 / 10;
}

// The frame, title and text of a growing box of half-height i; false when
// the title or the text does not fit.
bool DrawBoxBody(int i, const char* title, const char* text, const SETUP_BoxColours& c, bool lineUnderTitle)
{
    OPM* screen = SETUP_Screen();
    const int m = HalfWidth(i);
    const int x1 = SETUP_CX - m, y1 = SETUP_CY - i, x2 = SETUP_CX + m, y2 = SETUP_CY + i;
    SETUP_TripleBevel(screen, x1, y1, x2, y2, c.light, c.face, c.shadow, c.face);
    SETUP_Bevel(screen, x1 + 4, y1 + 4, x2 - 4, y1 + 13, c.titleBar, c.titleBar, c.titleBar);
    if (lineUnderTitle)
        OPM_HorLine(screen, x1 + 5, y1 + 14, (x2 - 4) - (x1 + 5) + 1, c.light);
    // A title that does not fit stops here, before the text well is drawn, so the next size is
    // tried.
    if (!SETUP_DrawCentredText(title, c.titleText, screen, x1 + 6, y1 + 5, x2 - 6, y1 + 15))
        return false;
    SETUP_Bevel(screen, x1 + 5, y1 + 15, x2 - 5, y2 - 34, c.shadow, c.face, c.light);
    OPM_FillBox(screen, x1 + 6, y1 + 16, (x2 - 6) - (x1 + 6) + 1, (y2 - 35) - (y1 + 16) + 1, kGreyField);
    // The text gets the well less one pixel on each side, and this call's answer decides whether
    // the size is kept.
    return SETUP_DrawText(text, SETUP_BLACK, screen, x1 + 7, y1 + 17, x2 - 7, y2 - 36) != 0;
}

// Drawn only once the final size is known, so no smaller attempt leaves a shadow behind.
void DrawShadowOfBox(int i)
{
    const int m = HalfWidth(i);
    SETUP_Shadow(SETUP_Screen(), SETUP_CX - m, SETUP_CY - i, SETUP_CX + m, SETUP_CY + i);
}

// Whether a status box is on the screen, and the copy of the screen taken just before it was
// drawn; the two are set and cleared together.
bool statusShown = false;
std::unique_ptr<SETUP_SavedScreen> statusSaved;

} // namespace

int SETUP_MessageBox(const char* text, const char* title, const char* buttonLabel, const SETUP_BoxColours& c)
{
    // Taken away before the copy is made, so the copy holds no status box and it stays gone after
    // the restore.
    SETUP_StatusBox(nullptr);
    SETUP_SavedScreen saved;
    OPM* screen = SETUP_Screen();
    int i = kFirstHalfHeight;
    // The button's width follows the half-height, not the box's half-width. At i = 20 the box runs
    // from 128 to 192 across, and the button from 145 to 175.
    for (; i < kHalfHeightLimit; ++i) {
        if (!DrawBoxBody(i, title, text, c, true))
            continue;
        SETUP_ButtonFace(screen, SETUP_CX - i + 5, SETUP_CY + i - 25, SETUP_CX + i - 5, SETUP_CY + i - 12, c.outline);
        if (SETUP_DrawCentredText(buttonLabel, SETUP_BLACK, screen, SETUP_CX - i + 6, SETUP_CY + i - 22,
                                  SETUP_CX + i - 6, SETUP_CY + i - 12))
            break;
    }
    // Only a loop that ran out without a break leaves i at the limit.
    if (i == kHalfHeightLimit)
        SETUP_FatalError(SETUP_ERR_TEXT_TOO_LONG);
    DrawShadowOfBox(i);
    DSA_ShowScreen(1);
    // The single button returns 0 and has Esc as its hot key; its rectangle matches the face drawn
    // in the loop.
    SETUP_Buttons(0, {SetupButton{buttonLabel, kEscape, 0, SETUP_CX - i + 5, SETUP_CY + i - 25, SETUP_CX + i - 5,
                                  SETUP_CY + i - 12}});
    saved.Restore();
    return i;
}

void SETUP_InfoBox(const char* text)
{
    const int language = SETUP_State.language;
    SETUP_MessageBox(text, SETUP_Message(language, SETUP_MSG_INFO_TITLE), SETUP_Message(language, SETUP_MSG_OK),
                     SETUP_InfoColours);
}

void SETUP_ErrorBox(const char* text)
{
    const int language = SETUP_State.language;
    SETUP_MessageBox(text, SETUP_Message(language, SETUP_MSG_ERROR_TITLE), SETUP_Message(language, SETUP_MSG_OK),
                     SETUP_ErrorColours);
}

int SETUP_AskYesNo(const char* question)
{
    SETUP_StatusBox(nullptr);
    SETUP_SavedScreen saved;
    OPM* screen = SETUP_Screen();
    const int language = SETUP_State.language;
    const char* yes = SETUP_Message(language, SETUP_MSG_YES);
    const char* no = SETUP_Message(language, SETUP_MSG_NO);
    // The same colours as SETUP_InfoColours.
    const SETUP_BoxColours c = {SETUP_PANEL_FACE, SETUP_LIGHT_EDGE, SETUP_SHADOW_EDGE,
                                SETUP_TITLE_BAR,  SETUP_TITLE_TEXT, SETUP_TITLE_BAR};
    int i = kFirstHalfHeight;
    for (; i < kHalfHeightLimit; ++i) {
        // There is no light line under the title here, unlike in the message boxes.
        if (!DrawBoxBody(i, SETUP_Message(language, SETUP_MSG_QUESTION_TITLE), question, c, false))
            continue;
        // The two buttons split the row at the centre with a four-pixel gap: Yes ends at SETUP_CX
        // - 2 and No starts at SETUP_CX + 2.
        SETUP_ButtonFace(screen, SETUP_CX - i + 5, SETUP_CY + i - 25, SETUP_CX - 2, SETUP_CY + i - 12, c.outline);
        const bool yesFits = SETUP_DrawCentredText(yes, SETUP_BLACK, screen, SETUP_CX - i + 6, SETUP_CY + i - 22,
                                                   SETUP_CX - 2, SETUP_CY + i - 12) != 0;
        SETUP_ButtonFace(screen, SETUP_CX + 2, SETUP_CY + i - 25, SETUP_CX + i - 5, SETUP_CY + i - 12, c.outline);
        const bool noFits = SETUP_DrawCentredText(no, SETUP_BLACK, screen, SETUP_CX + 2, SETUP_CY + i - 22,
                                                  SETUP_CX + i - 6, SETUP_CY + i - 12) != 0;
        // Both labels must fit in the same pass; otherwise the box grows for both of them.
        if (yesFits && noFits)
            break;
    }
    if (i == kHalfHeightLimit)
        SETUP_FatalError(SETUP_ERR_TEXT_TOO_LONG);
    DrawShadowOfBox(i);
    DSA_ShowScreen(1);
    const int chosen = SETUP_Buttons(
        0, {SetupButton{yes, "jJyY", 1, SETUP_CX - i + 5, SETUP_CY + i - 25, SETUP_CX - 2, SETUP_CY + i - 12},
            SetupButton{no, "nN\x1b", 0, SETUP_CX + 2, SETUP_CY + i - 25, SETUP_CX + i - 5, SETUP_CY + i - 12}});
    saved.Restore();
    return chosen == 0 ? 1 : 0;
}

void SETUP_StatusBox(const char* text)
{
    // With null there is nothing to do when no box is shown. Otherwise the screen under the box
    // comes back and its copy is dropped.
    if (text == nullptr) {
        if (!statusShown)
            return;
        statusShown = false;
        statusSaved->Restore();
        statusSaved.reset();
        return;
    }
    // A shown box is removed first so the new copy shows the screen without it; otherwise taking
    // this box away later would bring the old one back.
    SETUP_StatusBox(nullptr);
    statusShown = true;
    statusSaved = std::make_unique<SETUP_SavedScreen>();
    OPM* screen = SETUP_Screen();
    // The box is centred a third of the way down rather than at SETUP_CY. It has no title and no
    // button, so its growth starts at half-height 5.
    constexpr int centre = SETUP_SCREEN_HEIGHT / 3; // 66
    int i = 5;
    for (; i < kHalfHeightLimit; ++i) {
        const int m = HalfWidth(i);
        const int x1 = SETUP_CX - m, y1 = centre - i, x2 = SETUP_CX + m, y2 = centre + i;
        SETUP_TripleBevel(screen, x1, y1, x2, y2, SETUP_LIGHT_EDGE, SETUP_PANEL_FACE, SETUP_SHADOW_EDGE,
                          SETUP_PANEL_FACE);
        if (SETUP_DrawText(text, SETUP_BLACK, screen, x1 + 5, y1 + 5, x2 - 5, y2 - 4))
            break;
    }
    DSA_ShowScreen(1);
    if (i == kHalfHeightLimit)
        SETUP_FatalError(SETUP_ERR_TEXT_TOO_LONG);
}

int SETUP_StatusBoxShown()
{
    return statusShown ? 1 : 0;
}

// Drops any saved copy without putting it back on the screen.
void SETUP_ResetDialogs()
{
    statusShown = false;
    statusSaved.reset();
}
