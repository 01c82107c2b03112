// The software mouse pointer of setup's system library ("DIDUR Library"):
// its state, the two built-in pointers, showing and hiding, and the drawing
// and removal in video memory that the screen library and the mouse
// interrupt use.
//
// The pointer is drawn straight into video memory, at the position plus the
// pointer image's offsets. Per display page the library keeps the corner at
// which it last drew there (x = -32000: not drawn), `mouseback` (the pointer
// over its background) and `mouseoldback` (the background without it); the
// screen library composes the pointer into the pictures it shows through
// `bmouseback` and `bmouseoldback`. The pointer-shown flag tells the
// interrupt-time code that it may move the pointer; the main program clears
// it while it changes the picture under the pointer.
#pragma once

#include "setup/support/PixelMap.h"

#include <cstdint>

// Options (set by the program before initialising the library).
constexpr std::uint8_t SYSTEM_OPTION_NO_MOUSE = 0x01;
constexpr std::uint8_t SYSTEM_OPTION_NO_TIMER = 0x02;
constexpr std::uint8_t SYSTEM_OPTION_NO_KEYBOARD = 0x04;
constexpr std::uint8_t SYSTEM_OPTION_POLL_MOUSE = 0x08;
constexpr std::uint8_t SYSTEM_OPTION_POLL_TICKS = 0x10;

// SYSTEM_ShowMousePtr's values: a built-in pointer, the previous one, or
// else the address of a GFX object.
constexpr std::uintptr_t SYSTEM_MousePointerArrow = 0;
constexpr std::uintptr_t SYSTEM_MousePointerClock = 1;
constexpr std::uintptr_t SYSTEM_MousePointerOld = 2;

constexpr std::int32_t SYSTEM_NOT_DRAWN = -32000;
constexpr int SYSTEM_POINTER_PAGES = 2;

struct SYSTEM_PointerState {
    std::uint8_t options = 0;
    std::int32_t x = 319, y = 239;
    std::int32_t areaLeft = 0, areaTop = 0, areaRight = 639, areaBottom = 479;
    const std::uint8_t* gfx = nullptr; // the current pointer image
    std::int32_t width = -1;           // size of the pointer buffers (-1: none)
    std::int32_t height = -1;
    std::int32_t pixelCount = 0;
    std::uint16_t shown = 0;
    std::uint16_t drawBusy = 0;
    std::int32_t cornerX[SYSTEM_POINTER_PAGES] = {SYSTEM_NOT_DRAWN, SYSTEM_NOT_DRAWN};
    std::int32_t cornerY[SYSTEM_POINTER_PAGES] = {0, 0};
    OPM mouseback[SYSTEM_POINTER_PAGES];
    OPM mouseoldback[SYSTEM_POINTER_PAGES];
    OPM bmouseback;
    OPM bmouseoldback;
};

extern SYSTEM_PointerState SYSTEM_Pointer;

// The built-in pointers (GFX objects).
extern const std::uint8_t* const SYSTEM_ArrowPointer;
extern const std::uint8_t* const SYSTEM_ClockPointer;

// 1, or 0 with an error entry (no previous pointer, no memory for buffers).
int SYSTEM_ShowMousePtr(std::uintptr_t pointer);
void SYSTEM_HideMousePtr();
// The pointer at the current page: taken away (its background put back),
// or drawn at the position.
void SYSTEM_RemoveMousePtr();
void SYSTEM_DrawMousePtr();
// The area x..x + width - 1, y..y + height - 1; the pointer is taken away,
// the position moved into the area and the pointer drawn again.
void SYSTEM_SetMouseArea(const std::int16_t* rectangle);
void SYSTEM_SetMousePos(std::int32_t x, std::int32_t y);

// Moves the position into the mouse area.
void SYSTEM_ClampPosition();
// Frees the pointer buffers (a pointer image stays chosen).
void SYSTEM_FreePointerBuffers();

// The library's error messages; SYSTEM_ErrorText prints them.
enum SYSTEM_Message : std::uint32_t {
    SYSTEM_MSG_NO_OLD_POINTER,
    SYSTEM_MSG_NO_MOUSEBACK,
    SYSTEM_MSG_NO_MOUSEOLDBACK,
    SYSTEM_MSG_NO_BMOUSEBACK,
    SYSTEM_MSG_NO_BMOUSEOLDBACK,
    SYSTEM_MSG_INIT_NO_EVENT,
    SYSTEM_MSG_INIT_NO_LOCK,
    SYSTEM_MSG_COUNT,
};
// Pushes the message with its two values under "DIDUR Library".
void SYSTEM_PushError(SYSTEM_Message message, std::int32_t first, std::int32_t second);
void SYSTEM_ErrorText(char* out, std::size_t room, const std::uint8_t* record);

// Program start (tests): no pointer, no buffers (they are not freed: the
// memory library's reset drops them).
void SYSTEM_ResetPointerForProgramStart();
