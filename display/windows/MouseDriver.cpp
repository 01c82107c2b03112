/*
 * Talks to the DOS mouse driver through interrupt 33h, issued as real-mode calls through the DPMI
 * host, and keeps one MouseDriver object reached through Instance. The constructor locks what the
 * interrupt-time path touches, resets and configures the driver, and installs OnDriverEvent last.
 * The driver calls OnDriverEvent, which forwards to HandleEvent on the object in current;
 * HandleEvent converts units, stores the state and then calls the installed routine. The
 * file-scope variables are shared by the object and that interrupt-time path.
 */
#include "display/windows/MouseDriver.h"

#include "base/devices/InterruptSupport.h"
#include "base/memory/MemoryManager.h"
#include "platform/machine/Cpu.h"
#include "display/vesa/DpmiServices.h"

#include <memory>

namespace {

std::unique_ptr<MouseDriver>& InstancePointer()
{
    // A function-local static, so Exists stays false until CreateInstance, or a first Instance
    // call, makes the object.
    static std::unique_ptr<MouseDriver> instance;
    return instance;
}

// What the interrupt-time code reaches: the driver object whose fields the
// callback updates, the installed routine and the size of its locked code.
MouseDriver* current = nullptr;
MouseDriverRoutine routine = nullptr;
std::uint32_t routineSize = 0;
std::int32_t nesting = 0;

const void* CallbackCode()
{
    return reinterpret_cast<const void*>(&MouseDriver::OnDriverEvent);
}

const void* RoutineCode(MouseDriverRoutine r)
{
    return reinterpret_cast<const void*>(r);
}

// Interrupt 33h through the DPMI host's real-mode interrupt call, with a
// cleared 16-bit register record; the results come back in the record.
RealModeRegisters MouseCall(std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0,
                            std::uint16_t bx = 0)
{
    // The parameters come in the order cx, dx, bx, so callers pass the driver's CX and DX first
    // and BX last.
    RealModeRegisters regs;
    regs.ax = function;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    DpmiRealModeInterrupt(0x33, regs);
    return regs;
}

// 16-bit product, as the driver's registers take it.
std::uint16_t Word(std::int32_t a, std::int32_t b)
{
    // Truncated to 16 bits: 640 * 8 = 5120 is sent unchanged, but 9000 * 8 = 72000 arrives as
    // 6464.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace

MouseDriver& MouseDriver::Instance()
{
    // Created on first use, so any caller may reach the driver before the start-up creates it.
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void MouseDriver::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<MouseDriver>();
}

void MouseDriver::DestroyInstance()
{
    InstancePointer().reset();
}

bool MouseDriver::Exists()
{
    return InstancePointer() != nullptr;
}

MouseDriver::MouseDriver()
{
    MemoryManager& mm = MemoryManager::Instance();
    // The callback code, this object and the routine variable are locked before the handler is
    // installed, because the interrupt-time path reads and writes them.
    mm.Lock(CallbackCode(), RoutineCodeSize);
    mm.Lock(this, sizeof *this);
    mm.Lock(&routine, sizeof routine);
    // Cleared before current is set, so no callback can reach a routine that a previous object
    // installed.
    routine = nullptr;
    routineSize = 0;
    current = this;

    // AX comes back as FFFFh only when a driver answered the reset; any other value leaves
    // present_ at 0 and the driver unconfigured.
    const RealModeRegisters reset = MouseCall(0x0000);
    if (reset.ax == 0xFFFF) {
        present_ = 1;
        const std::uint16_t bx = reset.bx;
        // BX of 0, 2 or FFFFh counts as two buttons and any other value as three; for example BX 3
        // gives 3.
        buttonCount_ = bx != 0 && bx != 2 && bx != 0xFFFF ? 3 : 2;
        xScale_ = yScale_ = DefaultScale;
        // The sensitivity the driver starts with: every later step sets this
        // value times the scale.
        const RealModeRegisters sensitivity = MouseCall(0x001B);
        baseHorizontal_ = sensitivity.bx;
        baseVertical_ = sensitivity.cx;
        // The ranges are sent before the position, so the pointer starts at (16, 16) inside 0..640
        // by 0..480 in pixels, that is 0..5120 by 0..3840 in driver units.
        SetXRange(0, 640);
        SetYRange(0, 480);
        ApplySensitivity();
        SetPosition(16, 16);
        MouseCall(0x000E); // light-pen emulation off
        MouseCall(0x0002); // the driver's own cursor stays hidden
        // Installed last, so the first callback finds the scale, ranges and position already set.
        InstallMouseEventHandler(EventMask, &MouseDriver::OnDriverEvent);
    } else {
        present_ = 0;
    }
    // Runs on both branches: every button starts released, even with no driver.
    left_ = right_ = middle_ = 1;
}

MouseDriver::~MouseDriver()
{
    if (present_) {
        // Only a driver that answered the reset is reset again here.
        MouseCall(0x0000);
        RemoveMouseEventHandler();
    }
    // Unlocks the event routine's code while the routine variable is still locked.
    if (routine != nullptr)
        RemoveEventRoutine();
    MemoryManager& mm = MemoryManager::Instance();
    // The unlocks follow the constructor's locks in reverse order.
    mm.Unlock(&routine, sizeof routine);
    mm.Unlock(this, sizeof *this);
    mm.Unlock(CallbackCode(), RoutineCodeSize);
    // Cleared only when it still points here, so a newer object stays reachable from the callback.
    if (current == this)
        current = nullptr;
}

void MouseDriver::ApplySensitivity()
{
    const RealModeRegisters now = MouseCall(0x001B);
    // Keeps the driver's current threshold (DX) and sends the values taken at reset times the
    // scale. For example, horizontal 50 with scale 8 sends 400 in BX, on this call and on every
    // repeat.
    MouseCall(0x001A, Word(baseVertical_, yScale_), now.dx, Word(baseHorizontal_, xScale_));
}

void MouseDriver::SetXRange(std::int32_t min, std::int32_t max)
{
    xMin_ = min;
    xMax_ = max;
    // Function 7 takes the minimum in CX and the maximum in DX; 0..640 at scale 8 goes out as
    // 0..5120.
    MouseCall(0x0007, Word(min, xScale_), Word(max, xScale_));
}

void MouseDriver::SetYRange(std::int32_t min, std::int32_t max)
{
    yMin_ = min;
    yMax_ = max;
    MouseCall(0x0008, Word(min, yScale_), Word(max, yScale_));
}

void MouseDriver::SetRange(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax)
{
    SetXRange(xmin, xmax);
    SetYRange(ymin, ymax);
    ApplySensitivity();
}

void MouseDriver::SetScale(std::int32_t xscale, std::int32_t yscale)
{
    xScale_ = xscale;
    yScale_ = yscale;
    // The ranges are sent again in the new units from the stored pixel values, and the position
    // from x_ and y_, so the pointer keeps its pixel place.
    SetXRange(xMin_, xMax_);
    SetYRange(yMin_, yMax_);
    ApplySensitivity();
    SetPosition(x_, y_);
}

void MouseDriver::SetPosition(std::int32_t x, std::int32_t y)
{
    // Function 4 takes the position in CX and DX in driver units; x_ and y_ are updated only after
    // the call.
    MouseCall(0x0004, Word(x, xScale_), Word(y, yScale_));
    x_ = x;
    y_ = y;
}

int MouseDriver::SetEventRoutine(MouseDriverRoutine r, std::uint32_t codeSize)
{
    // A second routine is refused without locking anything; the first one must be removed before
    // another is set.
    if (routine != nullptr)
        return 0;
    // The code is locked before the routine is published, so the callback never calls unlocked
    // code.
    MemoryManager::Instance().Lock(RoutineCode(r), codeSize);
    routineSize = codeSize;
    platform::InterruptsOff off;
    // Written with interrupts off, so the callback sees either no routine or the whole new
    // pointer.
    routine = r;
    return 1;
}

void MouseDriver::RemoveEventRoutine()
{
    if (routine == nullptr)
        return;
    const MouseDriverRoutine old = routine;
    {
        // Cleared with interrupts off before the unlock, so the callback cannot call the routine
        // once its code is unlocked.
        platform::InterruptsOff off;
        routine = nullptr;
    }
    MemoryManager::Instance().Unlock(RoutineCode(old), routineSize);
    // The size stored by SetEventRoutine is the one unlocked, whatever the routine was.
    routineSize = 0;
}

MouseDriverRoutine MouseDriver::EventRoutine()
{
    return routine;
}

void MouseDriver::OnDriverEvent(std::uint32_t events, std::uint32_t buttons, std::uint32_t cx, std::uint32_t dx,
                                std::uint32_t, std::uint32_t)
{
    // Events are ignored while no driver object exists.
    if (current != nullptr)
        current->HandleEvent(events, buttons, cx, dx);
}

void MouseDriver::HandleEvent(std::uint32_t events, std::uint32_t buttons, std::uint32_t cx, std::uint32_t dx)
{
    // Unsigned division by the scale (a scale of 0, which no caller sets,
    // leaves the driver's value instead of faulting).
    x_ = static_cast<std::int32_t>(xScale_ != 0 ? cx / static_cast<std::uint32_t>(xScale_) : cx);
    // With scale 8, a driver value of 3840 gives y_ 480, the bottom of the range set at
    // construction.
    y_ = static_cast<std::int32_t>(yScale_ != 0 ? dx / static_cast<std::uint32_t>(yScale_) : dx);
    // Set bits mean pressed (bit 0 left, bit 1 right, bit 2 middle); buttons 1 gives left_ 0,
    // right_ 1 and middle_ 1.
    left_ = (buttons & 1) ? 0 : 1;
    right_ = (buttons & 2) ? 0 : 1;
    middle_ = (buttons & 4) ? 0 : 1;
    eventMask_ = static_cast<std::int32_t>(events);
    buttonBits_ = static_cast<std::int32_t>(buttons);
    // Called only after every field is stored, so the routine reads one consistent event.
    if (routine != nullptr)
        routine();
}

void DisableInterruptsNested()
{
    // Disables on every call, but counts, so that only the matching outermost enable turns
    // interrupts on again.
    platform::DisableInterrupts();
    ++nesting;
}

void EnableInterruptsNested()
{
    // Disable, Disable, Enable leaves interrupts off; the second Enable turns them on. An Enable
    // at depth 0 does nothing.
    if (nesting > 0 && --nesting == 0)
        platform::EnableInterrupts();
}

std::int32_t InterruptNesting()
{
    return nesting;
}
