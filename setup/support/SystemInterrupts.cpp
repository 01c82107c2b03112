#include "setup/support/SystemInterrupts.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemPointer.h"
#include "setup/support/VideoRoutines.h"

#include "platform/machine/Cpu.h"

SYSTEM_InterruptState SYSTEM_State;
int (*SYSTEM_TimerStartHook)() = nullptr;
void (*SYSTEM_TimerEndHook)() = nullptr;

namespace {

// Bytes of the mouse handler's code locked with it.
constexpr std::uint32_t kHandlerCodeSize = 1024;

// Scan codes of the modifiers in the key table.
constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;
constexpr int kCtrl = 0x1D;
constexpr int kAlt = 0x38;

platform::DpmiRegisters Call(std::uint8_t interrupt, std::uint16_t ax, std::uint16_t cx = 0,
                             platform::InterruptRoutine routine = nullptr)
{
    platform::DpmiRegisters regs;
    regs.SetAX(ax);
    regs.SetCX(cx);
    regs.routine = routine;
    platform::SoftwareInterrupt(interrupt, regs);
    return regs;
}

// DOS's get and set interrupt vector (INT 21h AH=35h, 25h).
platform::InterruptRoutine GetVector(std::uint8_t n)
{
    return Call(0x21, static_cast<std::uint16_t>(0x3500 | n)).routine;
}

void SetVector(std::uint8_t n, platform::InterruptRoutine routine)
{
    Call(0x21, static_cast<std::uint16_t>(0x2500 | n), 0, routine);
}

// Channel 0 of the interval timer in mode 3 (square wave) with the divisor,
// low byte first.
void ProgramTimer(std::uint8_t low, std::uint8_t high)
{
    platform::PortOut8(0x43, 0x36);
    platform::PortOut8(0x40, low);
    platform::PortOut8(0x40, high);
}

void RestoreKeyboard()
{
    if ((SYSTEM_Pointer.options & SYSTEM_OPTION_NO_KEYBOARD) == 0)
        SetVector(0x09, SYSTEM_State.savedKeyboard);
}

// The timer back to what DOS had: the program is told first, then the
// chip's rate and the vector go back. The chip is loaded with FFFFh, one
// clock short of the BIOS's 65536, as the original did.
void RestoreTimer()
{
    if ((SYSTEM_Pointer.options & SYSTEM_OPTION_NO_TIMER) != 0)
        return;
    if (SYSTEM_TimerEndHook != nullptr)
        SYSTEM_TimerEndHook();
    if ((SYSTEM_State.installed & SYSTEM_INSTALLED_TIMER) != 0) {
        ProgramTimer(0xFF, 0xFF);
        SetVector(0x08, SYSTEM_State.savedTimer);
        SYSTEM_State.installed &= static_cast<std::uint8_t>(~SYSTEM_INSTALLED_TIMER);
    }
}

KZEV_Event Prepared(std::int32_t type)
{
    KZEV_Event e;
    e.type = type;
    e.screen = (DSA_ScreenRecord.open & 1) != 0 ? &DSA_ScreenRecord : nullptr;
    e.states = SYSTEM_GetStates();
    e.x = SYSTEM_Pointer.x;
    e.y = SYSTEM_Pointer.y;
    return e;
}

void Put(std::int32_t type)
{
    const KZEV_Event e = Prepared(type);
    KZEV_PutEvent(&e);
}

void ClearButton(SYSTEM_ButtonClicks& b)
{
    b.latch = 0;
    b.releasePending = 0;
    b.pressTime = SYSTEM_NO_PRESS;
}

// The click timer's step for one button.
void DecideClick(SYSTEM_ButtonClicks& b)
{
    if (b.pressTime == SYSTEM_NO_PRESS || b.latch != 0)
        return;
    const std::uint32_t age = SYSTEM_State.ticks - static_cast<std::uint32_t>(b.pressTime);
    const bool movedAway = b.click.x - SYSTEM_Pointer.x >= 2 || b.click.y - SYSTEM_Pointer.y >= 2;
    if (age <= SYSTEM_DOUBLE_CLICK_TICKS && !movedAway)
        return;
    b.pressTime = SYSTEM_NO_PRESS;
    KZEV_PutEvent(&b.click);
    if (b.releasePending != 0) {
        b.releasePending = 0;
        KZEV_PutEvent(&b.release);
    }
}

// A press and a release of one button: the events at once, a double click
// at a second press in time, the click and its release prepared.
struct ButtonEvents {
    std::int32_t down, up, click, release, doubleClick;
};
constexpr ButtonEvents kLeftEvents = {KZEV_LEFT_DOWN, KZEV_LEFT_UP, KZEV_LEFT_CLICK, KZEV_LEFT_RELEASE,
                                      KZEV_LEFT_DOUBLE};
constexpr ButtonEvents kRightEvents = {KZEV_RIGHT_DOWN, KZEV_RIGHT_UP, KZEV_RIGHT_CLICK, KZEV_RIGHT_RELEASE,
                                       KZEV_RIGHT_DOUBLE};

void Press(SYSTEM_ButtonClicks& b, std::uint16_t& down, const ButtonEvents& events)
{
    Put(events.down);
    down = 1;
    if (b.pressTime != SYSTEM_NO_PRESS &&
        SYSTEM_State.ticks - static_cast<std::uint32_t>(b.pressTime) < SYSTEM_DOUBLE_CLICK_TICKS) {
        b.latch = 1;
        b.pressTime = SYSTEM_NO_PRESS;
        Put(events.doubleClick);
    } else if (b.pressTime == SYSTEM_NO_PRESS) {
        b.click = Prepared(events.click);
        b.pressTime = static_cast<std::int32_t>(SYSTEM_State.ticks);
    }
}

void Release(SYSTEM_ButtonClicks& b, std::uint16_t& down, const ButtonEvents& events)
{
    Put(events.up);
    down = 0;
    b.release = Prepared(events.release);
    b.releasePending = 1;
    if (b.latch != 0 || b.pressTime == SYSTEM_NO_PRESS) {
        b.latch = 0;
        b.releasePending = 0;
        KZEV_PutEvent(&b.release);
    }
}

bool Busy()
{
    return DSA_Video.bankBusy != 0 || SYSTEM_Pointer.drawBusy != 0;
}

// Moves the shown pointer to the position in video memory, keeping the bank
// or the planes that an interrupted transfer had selected.
void RedrawPointer()
{
    if (SYSTEM_Pointer.shown == 0 || Busy())
        return;
    const std::uint16_t kind = DSA_Display.kind;
    if (kind == DSA_KIND_VBE)
        DSA_SaveBank();
    else if (kind == DSA_KIND_UNCHAINED)
        DSA_SavePlanes();
    SYSTEM_RemoveMousePtr();
    SYSTEM_DrawMousePtr();
    if (kind == DSA_KIND_VBE)
        DSA_RestoreBank();
    else if (kind == DSA_KIND_UNCHAINED)
        DSA_RestorePlanes();
}

} // namespace

int SYSTEM_Init()
{
    if (SYSTEM_State.initialised != 0)
        return 1;
    if (KZEV_Init() == 0) {
        SYSTEM_PushError(SYSTEM_MSG_INIT_NO_EVENT, 0, 0);
        return 0;
    }
    SYSTEM_State.installed = 0;
    // The program opens its screen after this call.
    DSA_ScreenRecord.map = nullptr;
    for (std::uint8_t& key : SYSTEM_State.keys)
        key = 0;

    const std::uint8_t options = SYSTEM_Pointer.options;
    if ((options & SYSTEM_OPTION_NO_KEYBOARD) == 0) {
        SYSTEM_State.savedKeyboard = GetVector(0x09);
        SetVector(0x09, SYSTEM_KeyboardHandler);
    }
    SYSTEM_State.ticks = 0;
    if ((options & SYSTEM_OPTION_NO_TIMER) == 0) {
        SYSTEM_State.countdown = -1;
        if (SYSTEM_TimerStartHook == nullptr || SYSTEM_TimerStartHook() == 0) {
            ProgramTimer(static_cast<std::uint8_t>(SYSTEM_TIMER_DIVISOR),
                         static_cast<std::uint8_t>(SYSTEM_TIMER_DIVISOR >> 8));
            SYSTEM_State.savedTimer = GetVector(0x08);
            SetVector(0x08, SYSTEM_TimerHandler);
            SYSTEM_State.installed |= SYSTEM_INSTALLED_TIMER;
        }
    }

    SYSTEM_Pointer.areaLeft = 0;
    SYSTEM_Pointer.areaTop = 0;
    SYSTEM_Pointer.areaRight = 639;
    SYSTEM_Pointer.areaBottom = 479;
    SYSTEM_Pointer.x = 319;
    SYSTEM_Pointer.y = 239;
    SYSTEM_State.clicks.mickeyX = SYSTEM_NO_MICKEY_REFERENCE;
    SYSTEM_Pointer.shown = 0;
    // Buffers left by a pointer shown before the library started are freed,
    // not forgotten.
    if (SYSTEM_Pointer.width >= 0)
        SYSTEM_FreePointerBuffers();
    for (std::int32_t& corner : SYSTEM_Pointer.cornerX)
        corner = SYSTEM_NOT_DRAWN;

    if ((SYSTEM_Pointer.options & SYSTEM_OPTION_NO_MOUSE) == 0 ||
        (SYSTEM_Pointer.options & SYSTEM_OPTION_POLL_MOUSE) != 0) {
        if (Call(0x33, 0x0000).AX() == 0)
            SYSTEM_Pointer.options |= SYSTEM_OPTION_NO_MOUSE;
    }
    if ((SYSTEM_Pointer.options & SYSTEM_OPTION_NO_MOUSE) == 0) {
        if (BASEMEM_LockRegion(&SYSTEM_State.clicks, sizeof SYSTEM_State.clicks) == 0 ||
            BASEMEM_LockRegion(reinterpret_cast<void*>(&SYSTEM_MouseHandler), kHandlerCodeSize) == 0) {
            SYSTEM_PushError(SYSTEM_MSG_INIT_NO_LOCK, 0, 0);
            // The library is not started: the keyboard and timer handlers
            // installed above go again, and the timer's rate with them.
            RestoreKeyboard();
            RestoreTimer();
            SYSTEM_State.installed = 0;
            return 0;
        }
        Call(0x33, 0x000C, 0x7F, SYSTEM_MouseHandler);
        SYSTEM_State.installed |= SYSTEM_INSTALLED_MOUSE;
    }

    ClearButton(SYSTEM_State.clicks.left);
    ClearButton(SYSTEM_State.clicks.right);
    SYSTEM_State.leftDown = 0;
    SYSTEM_State.rightDown = 0;
    SYSTEM_State.initialised = 1;
    return 1;
}

void SYSTEM_Exit()
{
    if (SYSTEM_State.initialised == 0)
        return;
    RestoreKeyboard();
    RestoreTimer();
    // The driver's reset removes the event handler. The original reset the
    // driver only when a mouse was present and not polled, and freed the
    // pointer buffers only then; here the handler goes whenever it was
    // registered (also in polling mode with a driver present), and the
    // buffers whenever they exist, so that no handler is left behind and no
    // memory is lost.
    if ((SYSTEM_State.installed & SYSTEM_INSTALLED_MOUSE) != 0)
        Call(0x33, 0x0000);
    if (SYSTEM_Pointer.width >= 0) {
        SYSTEM_HideMousePtr();
        SYSTEM_FreePointerBuffers();
    }
    SYSTEM_State.installed = 0;
    SYSTEM_State.initialised = 0;
}

void SYSTEM_KeyboardHandler(platform::DpmiRegisters& regs)
{
    const std::uint8_t code = platform::PortIn8(0x60);
    if (code < 0x80)
        SYSTEM_State.keys[code] = 1;
    else
        SYSTEM_State.keys[code - 0x80] = 0;
    // The BIOS handler reads the same byte again and keeps its buffer.
    if (SYSTEM_State.savedKeyboard != nullptr)
        SYSTEM_State.savedKeyboard(regs);
    else
        platform::PortOut8(0x20, 0x20);
}

void SYSTEM_TimerHandler(platform::DpmiRegisters& regs)
{
    SYSTEM_ClickTimer();
    SYSTEM_State.countdown -= 0x10000;
    if (SYSTEM_State.countdown < 0) {
        // Set, not increased: the BIOS handler runs on the first tick and
        // then on every fourth, 15 times a second against its 18.2.
        SYSTEM_State.countdown = SYSTEM_TIMER_COUNTDOWN;
        if (SYSTEM_State.savedTimer != nullptr) {
            SYSTEM_State.savedTimer(regs); // it ends the interrupt
            return;
        }
    }
    platform::PortOut8(0x20, 0x20);
}

void SYSTEM_ClickTimer()
{
    ++SYSTEM_State.ticks;
    DecideClick(SYSTEM_State.clicks.left);
    DecideClick(SYSTEM_State.clicks.right);
}

void SYSTEM_MouseHandler(platform::DpmiRegisters& regs)
{
    SYSTEM_ClickState& c = SYSTEM_State.clicks;
    c.mask = regs.AX();
    // The original switched to its own 4000-byte stack here; the stand-in's
    // handlers run on the program's stack.
    DSA_Video.interruptContext = 0xFFFF;

    if (!Busy()) {
        const auto currentX = static_cast<std::int16_t>(regs.SI());
        const auto currentY = static_cast<std::int16_t>(regs.DI());
        if (c.mickeyX == SYSTEM_NO_MICKEY_REFERENCE) {
            c.previousX = currentX;
            c.previousY = currentY;
        } else {
            c.previousX = c.mickeyX;
            c.previousY = c.mickeyY;
        }
        c.mickeyX = currentX;
        c.mickeyY = currentY;
        // One count, one pixel; the counters wrap at 16 bits. The driver's
        // own position is not used.
        SYSTEM_Pointer.x += static_cast<std::int16_t>(currentX - c.previousX);
        SYSTEM_Pointer.y += static_cast<std::int16_t>(currentY - c.previousY);
        SYSTEM_ClampPosition();
    }

    if ((c.mask & 0x02) != 0)
        Press(c.left, SYSTEM_State.leftDown, kLeftEvents);
    else if ((c.mask & 0x04) != 0)
        Release(c.left, SYSTEM_State.leftDown, kLeftEvents);
    if ((c.mask & 0x08) != 0)
        Press(c.right, SYSTEM_State.rightDown, kRightEvents);
    else if ((c.mask & 0x10) != 0)
        Release(c.right, SYSTEM_State.rightDown, kRightEvents);

    RedrawPointer();
    DSA_Video.interruptContext = 0;
}

void SYSTEM_PollMouse()
{
    const std::uint8_t options = SYSTEM_Pointer.options;
    if ((options & SYSTEM_OPTION_POLL_TICKS) != 0)
        ++SYSTEM_State.ticks;
    if ((options & SYSTEM_OPTION_POLL_MOUSE) == 0)
        return;
    DSA_Video.interruptContext = 0xFFFF;
    SYSTEM_State.clicks.mask = Call(0x33, 0x0003).BX();
    if (!Busy()) {
        const platform::DpmiRegisters motion = Call(0x33, 0x000B);
        SYSTEM_Pointer.x += static_cast<std::int16_t>(motion.CX());
        SYSTEM_Pointer.y += static_cast<std::int16_t>(motion.DX());
        SYSTEM_ClampPosition();
    }
    // One pair of events on every call, as the original made them.
    const std::uint32_t buttons = SYSTEM_State.clicks.mask;
    if ((buttons & 0x01) != 0) {
        Put(KZEV_LEFT_CLICK);
        SYSTEM_State.leftDown = 1;
    } else {
        Put(KZEV_LEFT_RELEASE);
        SYSTEM_State.leftDown = 0;
    }
    if ((buttons & 0x02) != 0) {
        Put(KZEV_RIGHT_CLICK);
        SYSTEM_State.rightDown = 1;
    } else {
        Put(KZEV_RIGHT_RELEASE);
        SYSTEM_State.rightDown = 0;
    }
    RedrawPointer();
    DSA_Video.interruptContext = 0;
}

std::uint32_t SYSTEM_GetStates()
{
    const std::uint8_t* k = SYSTEM_State.keys;
    std::uint32_t states = 0;
    if (SYSTEM_State.leftDown != 0)
        states |= KZEV_STATE_LEFT;
    if (SYSTEM_State.rightDown != 0)
        states |= KZEV_STATE_RIGHT;
    if (k[kLeftShift] != 0 || k[kRightShift] != 0)
        states |= KZEV_STATE_SHIFT;
    if (k[kCtrl] != 0)
        states |= KZEV_STATE_CTRL;
    if (k[kAlt] != 0)
        states |= KZEV_STATE_ALT;
    return states;
}

std::uint32_t SYSTEM_GetTicks()
{
    return SYSTEM_State.ticks;
}

void SYSTEM_WaitTicks(std::uint32_t count)
{
    const std::uint32_t start = SYSTEM_State.ticks;
    while (SYSTEM_State.ticks - start < count)
        platform::Wait("SYSTEM_WaitTicks");
}

void SYSTEM_ResetInterruptsForProgramStart()
{
    SYSTEM_State = SYSTEM_InterruptState();
    SYSTEM_TimerStartHook = nullptr;
    SYSTEM_TimerEndHook = nullptr;
}
