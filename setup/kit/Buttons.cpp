/*
 * Runs the choice among a set of on-screen buttons. SETUP_Buttons copies up to SETUP_MAX_BUTTONS
 * buttons into a set and hands it to SETUP_ButtonLoop, which clamps the focus and runs a Loop.
 * Loop keeps a copy of the screen taken at its start. The focus frame and the pressed drawings are
 * painted onto the screen and wiped by copying that picture back on each focus change and on the
 * choice. Each pass of Run compares the mouse state before and after the input flush, handles one
 * waiting key, then mouse moves and button edges, and waits through the machine when nothing ends
 * the loop.
 */
#include "setup/kit/Buttons.h"

#include "setup/app/SetupState.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Input.h"
#include "setup/support/Screen.h"

#include "platform/machine/Machine.h"

bool SETUP_HotKeyMatches(const char* hotKeys, int key)
{
    if (hotKeys == nullptr)
        return false;
    // Bytes are read as unsigned so that FFh compares equal to 0xFF: the text "\xff\x48" matches
    // 1072, which is SETUP_KEY_UP.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(hotKeys); *p != 0; ++p) {
        if (*p == 0xFF) {
            // An FFh as the last byte ends the search with false instead of stepping past the
            // terminating NUL.
            if (p[1] == 0)
                return false;
            if (key == SETUP_KEY_EXTENDED + *++p)
                return true;
        } else if (key == *p) {
            return true;
        }
    }
    return false;
}

namespace {

// The first button whose rectangle, one pixel smaller on each side, holds
// the point; -1 when none does.
int ButtonAt(const SetupButtonSet& set, int x, int y)
{
    for (int i = 0; i < set.count; ++i) {
        const SetupButton& b = set.buttons[i];
        // Strict comparisons leave the edge out: a button spanning x 10 to 20 takes the points 11
        // to 19.
        if (x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2)
            return i;
    }
    return -1;
}

class Loop {
public:
    Loop(SetupButtonSet& set, int focus) : set_(set), focus_(focus)
    {
        // Without memory for the copy the loop runs without it: the frames
        // it draws then stay on the picture.
        haveSaved_ = OPM_New(SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 1, &saved_, nullptr) == 1;
        if (haveSaved_)
            OPM_CopyOPMOPM(&Screen(), &saved_, 0, 0, SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 0, 0);
    }
    ~Loop() { OPM_Del(&saved_); }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    int Run()
    {
        bool firstPass = true;
        for (;;) {
            // A copy taken before SETUP_FlushInput updates SETUP_Input, while now refers to the
            // updated state; comparing the two gives this pass's movement and button edges.
            const SETUP_InputState before = SETUP_Input;
            SETUP_FlushInput();
            const SETUP_InputState& now = SETUP_Input;
            // The first pass counts as a move, so a mouse already resting on a button focuses it.
            const bool moved = firstPass || now.x != before.x || now.y != before.y;
            firstPass = false;
            if (redraw_)
                DrawFocus();
            if (SETUP_KeyWaiting()) {
                int key = SETUP_ReadKey();
                // A zero from DOS announces an extended key: the next read is its scan code, so Up
                // arrives as 1000 + 48h.
                if (key == 0)
                    key = SETUP_KEY_EXTENDED + SETUP_ReadKey();
                // Keys are read even while the left button is held, so they are consumed rather
                // than left for later.
                if (now.left == 0) {
                    const int chosen = Key(key);
                    if (chosen >= 0)
                        return Choose(chosen);
                }
            }
            const int under = ButtonAt(set_, now.x, now.y);
            // Hover focusing needs a move with the button up, so a still mouse does not take the
            // focus back from the keys.
            if (moved && now.left == 0 && under >= 0 && under != focus_)
                Focus(under);
            // While dragging with the button held, moving back onto the focused button draws it
            // pressed again, and moving off draws it released.
            if (now.left != 0 && moved) {
                if (under == focus_ && pressed_ != focus_)
                    Press();
                else if (under != focus_ && pressed_ == focus_)
                    Release();
            }
            const bool wentDown = now.left != 0 && before.left == 0;
            const bool wentUp = now.left == 0 && before.left != 0;
            if (wentDown && under == focus_ && pressed_ != focus_)
                Press();
            // Only a release over the button drawn pressed chooses it; after Release, pressed_ is
            // -1, so releasing elsewhere chooses nothing.
            if (wentUp && under == focus_ && pressed_ == focus_)
                return Choose(focus_);
            if (wentUp && under >= 0 && under != focus_ && pressed_ < 0)
                Focus(under);
            platform::Wait("SETUP_ButtonLoop");
        }
    }

private:
    static OPM& Screen() { return SETUP_State.screen; }
    static void Present() { DSA_ShowScreen(1); }

    void DrawFocus()
    {
        const SetupButton& b = set_.buttons[focus_];
        // The two frames lie one and two pixels outside the rectangle: widths x2 - x1 + 3 and + 5
        // span x1 - 1 to x2 + 1 and x1 - 2 to x2 + 2.
        OPM_Box(&Screen(), b.x1 - 1, b.y1 - 1, b.x2 - b.x1 + 3, b.y2 - b.y1 + 3, SETUP_LIGHT_EDGE);
        OPM_Box(&Screen(), b.x1 - 2, b.y1 - 2, b.x2 - b.x1 + 5, b.y2 - b.y1 + 5, SETUP_LIGHT_EDGE);
        Present();
        redraw_ = false;
    }

    void PutPictureBack()
    {
        if (haveSaved_)
            OPM_CopyOPMOPM(&saved_, &Screen(), 0, 0, SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 0, 0);
    }

    void Focus(int button)
    {
        focus_ = button;
        // The old frame is wiped by restoring the start picture; the new frame is drawn on the
        // next pass through redraw_.
        PutPictureBack();
        redraw_ = true;
    }

    // A key: the chosen button, or -1.
    int Key(int key)
    {
        // Hot keys are checked before the built-in keys, so a button listing Space or Enter is
        // chosen by that key instead of the focused button.
        for (int i = 0; i < set_.count; ++i)
            if (SETUP_HotKeyMatches(set_.buttons[i].hotKeys, key))
                return i;
        // The focus wraps by modulo: with 3 buttons, Up from 0 gives (0 + 3 - 1) % 3 = 2, and Down
        // from 2 gives 0.
        if (key == SETUP_KEY_UP || key == SETUP_KEY_LEFT)
            Focus((focus_ + set_.count - 1) % set_.count);
        else if (key == SETUP_KEY_RIGHT || key == SETUP_KEY_DOWN)
            Focus((focus_ + 1) % set_.count);
        else if (key == SETUP_KEY_ENTER || key == SETUP_KEY_SPACE)
            return focus_;
        return -1;
    }

    void Press()
    {
        const SetupButton& b = set_.buttons[focus_];
        SETUP_PressButton(&Screen(), b.x1, b.y1, b.x2, b.y2);
        pressed_ = focus_;
        Present();
    }

    void Release()
    {
        const SetupButton& b = set_.buttons[focus_];
        SETUP_ReleaseButton(&Screen(), b.x1, b.y1, b.x2, b.y2);
        pressed_ = -1;
        Present();
    }

    int Choose(int button)
    {
        // The start picture is put back, so the caller gets a screen without a frame or pressed
        // button.
        PutPictureBack();
        Present();
        return button;
    }

    SetupButtonSet& set_;
    int focus_;
    OPM saved_;
    bool haveSaved_ = false;
    bool redraw_ = true;
    int pressed_ = -1; // the button drawn pressed, or -1
};

} // namespace

int SETUP_ButtonLoop(SetupButtonSet* set, int focus)
{
    // An empty set returns 0 without running the loop, which keeps Key's modulo away from a zero
    // count.
    if (set->count <= 0)
        return 0;
    // A focus out of range starts at the first button.
    if (focus < 0 || focus >= set->count)
        focus = 0;
    Loop loop(*set, focus);
    return loop.Run();
}

int SETUP_Buttons(int focus, std::initializer_list<SetupButton> buttons)
{
    SetupButtonSet set;
    for (const SetupButton& b : buttons) {
        // Buttons past the 40th are dropped.
        if (set.count == SETUP_MAX_BUTTONS)
            break;
        set.buttons[set.count++] = b;
    }
    return SETUP_ButtonLoop(&set, focus);
}
