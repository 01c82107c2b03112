/*
 * Reads keys through DOS interrupt 21h and the mouse through the event library, keeping the
 * pointer position and button state in SETUP_Input between reads. SETUP_ReadInput polls before
 * taking one event; SETUP_FlushInput repeats it until an empty event comes back.
 */
#include "setup/kit/Input.h"

#include "setup/support/SystemInterrupts.h"

#include "platform/machine/Cpu.h"

SETUP_InputState SETUP_Input;

namespace {

platform::DpmiRegisters Dos(std::uint8_t function)
{
    platform::DpmiRegisters regs;
    // The DOS function number goes into AH, the high byte of AX; the result is read from AL.
    regs.SetAX(static_cast<std::uint16_t>(function << 8));
    platform::SoftwareInterrupt(0x21, regs);
    return regs;
}

} // namespace

int SETUP_KeyWaiting()
{
    return Dos(0x0B).AL() != 0 ? 1 : 0;
}

int SETUP_ReadKey()
{
    return Dos(0x08).AL();
}

void SETUP_ReadInput(KZEV_Event* event)
{
    SYSTEM_PollMouse();
    KZEV_GetEvent(event);
    SETUP_InputState& input = SETUP_Input;
    input.x = event->x;
    input.y = event->y;
    switch (event->type) {
    case KZEV_LEFT_CLICK:
    case KZEV_LEFT_DOWN:
        input.left = 1;
        break;
    case KZEV_LEFT_RELEASE:
    case KZEV_LEFT_UP:
        input.left = 0;
        break;
    case KZEV_RIGHT_CLICK:
    case KZEV_RIGHT_DOWN:
        input.right = 1;
        break;
    case KZEV_RIGHT_RELEASE:
    case KZEV_RIGHT_UP:
        input.right = 0;
        break;
    default:
        break;
    }
}

void SETUP_FlushInput()
{
    KZEV_Event event;
    do
        SETUP_ReadInput(&event);
    while (event.type != KZEV_NONE);
}

void SETUP_ResetInput()
{
    SETUP_Input = SETUP_InputState();
}
