// Buttons and the button loop: the player chooses one button of a set with
// the mouse, the cursor keys, Enter, Space or its hot keys. Every dialog of
// setup ends in it.
#pragma once

#include <cstdint>
#include <initializer_list>

// Keys as the button loop reads them from DOS: a character, or 1000 + the
// scan code of an extended key.
constexpr int SETUP_KEY_EXTENDED = 1000;
constexpr int SETUP_KEY_ENTER = 13;
constexpr int SETUP_KEY_ESC = 27;
constexpr int SETUP_KEY_SPACE = 32;
constexpr int SETUP_KEY_UP = SETUP_KEY_EXTENDED + 0x48;
constexpr int SETUP_KEY_LEFT = SETUP_KEY_EXTENDED + 0x4B;
constexpr int SETUP_KEY_RIGHT = SETUP_KEY_EXTENDED + 0x4D;
constexpr int SETUP_KEY_DOWN = SETUP_KEY_EXTENDED + 0x50;
constexpr int SETUP_KEY_PAGE_UP = SETUP_KEY_EXTENDED + 0x49;
constexpr int SETUP_KEY_PAGE_DOWN = SETUP_KEY_EXTENDED + 0x51;

// In a hot-key text, the byte FFh followed by a scan code stands for that
// extended key.
constexpr char SETUP_HOT_EXTENDED = '\xff';

// One button or menu entry.
struct SetupButton {
    const char* text = nullptr;    // or none
    const char* hotKeys = nullptr; // key characters (FFh + scan code: an extended key), or none
    std::int32_t result = -1;      // a label line, a drive letter or -1, set by the owner
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

constexpr int SETUP_MAX_BUTTONS = 40;
struct SetupButtonSet {
    int count = 0;
    SetupButton buttons[SETUP_MAX_BUTTONS];
};

// Whether the hot-key text holds the key (exactly: a text lists both cases
// of a letter).
bool SETUP_HotKeyMatches(const char* hotKeys, int key);

// The index of the chosen button (0 for an empty set). The focused button
// has a double frame in colour 249 around it; the picture under the frame
// (the screen as it was at the start) is put back when the focus moves and
// when a button is chosen.
//   - keys (dropped while the left button is held): the first button whose
//     hot keys hold the key is chosen; Up and Left move the focus to the
//     previous button, Right and Down to the next, round at both ends;
//     Enter and Space choose the focused one;
//   - the mouse: moving over a button focuses it; pressing on the focused
//     button draws it pressed, moving off draws it released again,
//     releasing over it while it is drawn pressed chooses it; releasing over
//     another button while none is drawn pressed focuses that one.
// Every pass that finds nothing to do waits through the machine.
int SETUP_ButtonLoop(SetupButtonSet* set, int focus);
// Builds a set of the buttons (at most 40; their rectangles and hot keys)
// and runs the loop.
int SETUP_Buttons(int focus, std::initializer_list<SetupButton> buttons);
