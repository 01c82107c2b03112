// The event library of setup's support libraries ("KZEVENT Library"): the
// one input queue of the support libraries.
//
// A ring of 32 events. The system library's interrupt code
// (setup/support/SystemInterrupts.h) puts the mouse's events into it: the
// buttons going down and up at once, clicks, double clicks and the releases
// that belong to them when they are decided. This library puts key events
// into it, read from the BIOS keyboard buffer at the start of every
// KZEV_GetEvent, unless the system library's options switch the keyboard
// off (setup does: it reads its keys through DOS). A full ring drops what
// comes.
//
// Keys are one code space: a printable character keeps its character code,
// and the editing, cursor and function keys get the codes 256-281. A key
// with Shift, Ctrl or Alt gives the code of the plain key; the modifier shows
// only in the event's states.
//
// The ring is shared with the interrupt code without a lock on the PC; here
// the main program's changes of the indices run with interrupts disabled, so
// that an interrupt that puts an event never sees a half-changed ring.
#pragma once

#include "setup/support/Screen.h"

#include <cstddef>
#include <cstdint>

// Event types.
constexpr std::int32_t KZEV_NONE = 0;
constexpr std::int32_t KZEV_KEY = 1;
constexpr std::int32_t KZEV_LEFT_CLICK = 4;      // a press not followed by a second one in time
constexpr std::int32_t KZEV_LEFT_RELEASE = 8;    // the release of a click or double click
constexpr std::int32_t KZEV_LEFT_DOUBLE = 16;
constexpr std::int32_t KZEV_RIGHT_CLICK = 32;
constexpr std::int32_t KZEV_RIGHT_RELEASE = 64;
constexpr std::int32_t KZEV_RIGHT_DOUBLE = 128;
constexpr std::int32_t KZEV_LEFT_DOWN = 256;     // the button went down (at once)
constexpr std::int32_t KZEV_LEFT_UP = 512;
constexpr std::int32_t KZEV_RIGHT_DOWN = 1024;
constexpr std::int32_t KZEV_RIGHT_UP = 2048;

// Input states of an event (SYSTEM_GetStates).
constexpr std::uint32_t KZEV_STATE_LEFT = 0x01;
constexpr std::uint32_t KZEV_STATE_RIGHT = 0x02;
constexpr std::uint32_t KZEV_STATE_SHIFT = 0x08;
constexpr std::uint32_t KZEV_STATE_CTRL = 0x10;
constexpr std::uint32_t KZEV_STATE_ALT = 0x20;

// Key codes above the characters.
constexpr std::int32_t KZEV_KEY_ESC = 256;
constexpr std::int32_t KZEV_KEY_F1 = 257; // F1-F10: 257-266
constexpr std::int32_t KZEV_KEY_F11 = 267;
constexpr std::int32_t KZEV_KEY_F12 = 268;
constexpr std::int32_t KZEV_KEY_TAB = 269;
constexpr std::int32_t KZEV_KEY_INSERT = 270;
constexpr std::int32_t KZEV_KEY_DELETE = 271;
constexpr std::int32_t KZEV_KEY_BACKSPACE = 272;
constexpr std::int32_t KZEV_KEY_HOME = 273;
constexpr std::int32_t KZEV_KEY_END = 274;
constexpr std::int32_t KZEV_KEY_PAGE_UP = 275;
constexpr std::int32_t KZEV_KEY_PAGE_DOWN = 276;
constexpr std::int32_t KZEV_KEY_LEFT = 277;
constexpr std::int32_t KZEV_KEY_UP = 278;
constexpr std::int32_t KZEV_KEY_RIGHT = 279;
constexpr std::int32_t KZEV_KEY_DOWN = 280;
constexpr std::int32_t KZEV_KEY_ENTER = 281;

// One event: six 32-bit fields in the original's 24-byte record. The screen
// field held the address of the open screen record; here it is a typed
// pointer.
struct KZEV_Event {
    std::int32_t type = KZEV_NONE;
    DSA_Screen* screen = nullptr; // the open screen at the time, or null
    std::uint32_t states = 0;
    std::int32_t key = 0;         // key events only
    std::int32_t x = 0;           // the pointer position
    std::int32_t y = 0;
};

constexpr int KZEV_RING_SIZE = 32;
constexpr int KZEV_KEY_TABLE_SIZE = 128;

// Ring states.
constexpr std::uint8_t KZEV_RING_EMPTY = 0;
constexpr std::uint8_t KZEV_RING_USED = 1;
constexpr std::uint8_t KZEV_RING_FULL = 2;

struct KZEV_Ring {
    KZEV_Event events[KZEV_RING_SIZE];
    std::uint32_t writeIndex = 0;
    std::uint32_t readIndex = 0;
    std::uint8_t state = KZEV_RING_EMPTY;
};

extern KZEV_Ring KZEV_EventRing;

// 1; initialises the screen library, and on the first call empties the ring
// and builds the key table. 0 (with an error entry) when the screen library
// cannot be initialised.
int KZEV_Init();
// Marks the library not initialised; the ring keeps its events.
void KZEV_Exit();
// Copies the event into the ring: 1, or 0 when the ring is full (dropped).
// Callable from the interrupt code.
int KZEV_PutEvent(const KZEV_Event* event);
// Polls the keyboard, then takes the oldest event into the record: 1. With
// none, fills the record with type 0, the open screen, the states, key 0 and
// the pointer position: 0.
int KZEV_GetEvent(KZEV_Event* event);
// 1 while the ring holds events (no keyboard poll).
int KZEV_IsEvent();
void KZEV_FlushEvents();
void KZEV_GetMousePos(std::int16_t* x, std::int16_t* y);
// Moves the keys waiting in the BIOS keyboard buffer into the ring as key
// events (nothing when the keyboard is switched off).
void KZEV_PollKeyboard();
// The key code of a key word's scan code (bit 7 cleared): 256-281, or 0.
std::uint16_t KZEV_KeyTableCode(std::uint8_t scan);

void KZEV_ErrorText(char* out, std::size_t room, const std::uint8_t* record);

// Program start (tests): not initialised, the ring empty, no key table.
void KZEV_ResetForProgramStart();
