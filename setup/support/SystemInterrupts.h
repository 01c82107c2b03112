// The interrupt-time code of setup's system library ("DIDUR Library"): the
// keyboard interrupt's table of pressed keys, the timer interrupt at 60 Hz
// that counts ticks and decides clicks, and the mouse driver's event
// handler, which moves the pointer position by the mouse's motion, turns
// button changes into events of the event library
// (setup/support/EventQueue.h) and moves the software pointer
// (setup/support/SystemPointer.h) in video memory. Also the library's start
// and end, the polling mode for a mouse without a usable driver, the input
// states and the tick counter.
//
// Interrupts on the stand-in machine run on the main thread at its poll
// points, one at a time; the handlers share their state with the main
// program as on the PC: the key table, the tick counter and the position
// are written by one side only, the event ring as the event library says,
// and the pointer drawing is kept consistent by flags instead of locks (the
// pointer-shown flag, the pointer-drawing busy flag, the bank-switch busy
// flag and the interrupt-context flag of setup/support/VideoRoutines.h).
//
// Clicks: a press puts "button down" at once and waits; a second press
// within 20 ticks makes a double click at once. Otherwise the timer puts the
// click when more than 20 ticks have passed since the press, or earlier as
// soon as the pointer has moved 2 or more pixels to the left or upward since
// the press (a move to the right or downward does not hurry it). The release
// that belongs to a click waits for the click.
#pragma once

#include "setup/support/EventQueue.h"

#include "platform/dpmi/DpmiRegisters.h"

#include <cstdint>

constexpr std::int16_t SYSTEM_NO_MICKEY_REFERENCE = -10000;
constexpr std::int32_t SYSTEM_NO_PRESS = -1;
constexpr std::uint32_t SYSTEM_DOUBLE_CLICK_TICKS = 20;

// Installed handlers.
constexpr std::uint8_t SYSTEM_INSTALLED_TIMER = 0x01;
constexpr std::uint8_t SYSTEM_INSTALLED_MOUSE = 0x04;

// The PIT divisor of 60 Hz: 1193182 / 19886.
constexpr std::uint16_t SYSTEM_TIMER_DIVISOR = 0x4DAE;
// What the timer countdown is set to when it has chained the BIOS handler
// (16.16 fixed point, one tick = 10000h): the BIOS handler runs on every
// fourth tick, 15 times a second.
constexpr std::int32_t SYSTEM_TIMER_COUNTDOWN = 0x34BF4;

// One button's click decision.
struct SYSTEM_ButtonClicks {
    std::uint16_t latch = 0;            // a double click was made; its release comes at once
    std::uint16_t releasePending = 0;   // the release waits for its click
    std::int32_t pressTime = SYSTEM_NO_PRESS; // tick of the press that waits
    KZEV_Event click;                   // prepared at the press (4 or 32)
    KZEV_Event release;                 // prepared at the release (8 or 64)
};

// The click state, one block that the mouse handler uses (locked in memory
// with the handler's code).
struct SYSTEM_ClickState {
    std::uint32_t mask = 0; // the event condition mask of the current mouse event
    std::int16_t mickeyX = SYSTEM_NO_MICKEY_REFERENCE; // the stored motion counters
    std::int16_t mickeyY = 0;
    std::int16_t previousX = 0;
    std::int16_t previousY = 0;
    SYSTEM_ButtonClicks left;
    SYSTEM_ButtonClicks right;
};

struct SYSTEM_InterruptState {
    std::uint8_t keys[128] = {}; // by scan code: 1 while the key is down
    std::uint32_t ticks = 0;
    std::int32_t countdown = -1; // to the next chaining of the BIOS timer handler
    std::uint16_t leftDown = 0;
    std::uint16_t rightDown = 0;
    SYSTEM_ClickState clicks;
    std::uint8_t installed = 0;
    std::uint16_t initialised = 0;
    platform::InterruptRoutine savedKeyboard = nullptr;
    platform::InterruptRoutine savedTimer = nullptr;
};

extern SYSTEM_InterruptState SYSTEM_State;

// The program's timer hooks: asked before the timer is reprogrammed (an
// answer other than 0 leaves the timer alone) and told before it is put
// back. Null: no veto, nothing to tell.
extern int (*SYSTEM_TimerStartHook)();
extern void (*SYSTEM_TimerEndHook)();

// 1, or 0 with an error entry (the event library failed, or the mouse
// handler could not be locked in memory). A missing mouse driver is no
// failure: option bit 0 is set. Later calls answer 1 at once.
int SYSTEM_Init();
// Puts back what SYSTEM_Init changed; nothing when not initialised.
void SYSTEM_Exit();

// The interrupt-time entries.
void SYSTEM_KeyboardHandler(platform::DpmiRegisters& regs);
void SYSTEM_TimerHandler(platform::DpmiRegisters& regs);
void SYSTEM_ClickTimer();
void SYSTEM_MouseHandler(platform::DpmiRegisters& regs);

// The polling mode's step (option bit 3), and the tick of option bit 4.
void SYSTEM_PollMouse();

// Bit 0 left button down, bit 1 right button down, bit 3 Shift, bit 4 Ctrl,
// bit 5 Alt.
std::uint32_t SYSTEM_GetStates();
std::uint32_t SYSTEM_GetTicks();
// Waits until the tick counter has advanced by at least count.
void SYSTEM_WaitTicks(std::uint32_t count);

// Program start (tests): not initialised, nothing installed, the click state
// cleared, no hooks.
void SYSTEM_ResetInterruptsForProgramStart();
