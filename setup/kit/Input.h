// setup's input: keys through DOS (the system library's keyboard handler is
// switched off) and the mouse through the event library, read into one
// input state.
#pragma once

#include "setup/support/EventQueue.h"

// The input state, kept between reads.
struct SETUP_InputState {
    int x = 0;
    int y = 0;
    int left = 0;  // the left button is held
    int right = 0; // the right button is held
};
extern SETUP_InputState SETUP_Input;

// DOS key-available test (INT 21h function 0Bh): 1 when a key waits.
int SETUP_KeyWaiting();
// DOS key read without echo (INT 21h function 08h): one byte, waiting for
// it; an extended key gives 0 and then its scan code.
int SETUP_ReadKey();

// One input read: the system library's polling step, then one event of the
// event library (type 0 when none waits). The pointer position comes from
// the event (an empty one too); types 4 and 256 mark the left button held,
// 8 and 512 released, 32 and 1024 the right button held, 64 and 2048
// released.
void SETUP_ReadInput(KZEV_Event* event);
// Reads until no event is left: the state is up to date.
void SETUP_FlushInput();

// Program start: the state cleared.
void SETUP_ResetInput();
