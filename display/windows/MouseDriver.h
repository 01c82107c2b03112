// The program's side of the DOS mouse driver (interrupt 33h).
//
// MouseDriver resets the driver, sets its range, scale and position, and
// receives the driver's event callback at interrupt time (through the
// interrupt support's mouse entry, base/devices/InterruptSupport.h). It keeps
// the pointer position in pixels and the three button states (0 pressed,
// 1 released), and passes every event on to one installed event routine
// (the Mouse's, display/windows/Mouse.h).
//
// Driver units and pixels: the driver counts x scale units per pixel
// horizontally and y scale units vertically (8 and 8 after construction); the
// ranges and positions sent to the driver are the pixel values times the
// scale, and the event routine divides the driver's coordinates by it.
//
// The installed condition mask is 1Fh: movement and the left and right
// buttons. Middle-button changes are not reported, so the middle state stays
// released.
//
// Sensitivity: the driver's sensitivity as it stood when the driver was
// reset is kept, and every range or scale change sets the sensitivity to
// that value times the scale (16-bit products), so that the pointer's speed
// on the screen does not depend on the scale. Repeating the step (every mode
// set sets the range again) sets the same value again. (The step used to read
// the driver's current sensitivity and multiply it once more on every call,
// which after a few mode sets wrapped the 16-bit value to nonsense.)
//
// The nesting interrupt-disable pair (DisableInterruptsNested and
// EnableInterruptsNested) is used by the whole mouse and window layer around
// everything the interrupt-time routines also touch.
#pragma once

#include <cstdint>

// The event routine: called at interrupt time after the driver fields were
// updated; it reads them.
using MouseDriverRoutine = void (*)();

class MouseDriver {
public:
    static constexpr std::uint32_t EventMask = 0x1F; // movement, left and right pressed and released
    static constexpr std::uint32_t RoutineCodeSize = 512;
    static constexpr std::int32_t DefaultScale = 8;

    // The one instance: created by the start-up (or on first use), ended by
    // DestroyInstance.
    static MouseDriver& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    MouseDriver();
    ~MouseDriver();
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

    // Ranges in pixels, sent as pixels times the scale.
    void SetXRange(std::int32_t min, std::int32_t max);
    void SetYRange(std::int32_t min, std::int32_t max);
    // Both ranges, then the sensitivity.
    void SetRange(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax);
    // Driver units per pixel (callers pass at least 1); both ranges and the
    // sensitivity again; the pointer keeps its pixel position.
    void SetScale(std::int32_t xscale, std::int32_t yscale);
    // Moves the pointer (pixels).
    void SetPosition(std::int32_t x, std::int32_t y);

    // 1, or 0 when a routine is already set. The routine's code (size bytes)
    // is locked while it is set.
    int SetEventRoutine(MouseDriverRoutine routine, std::uint32_t codeSize);
    void RemoveEventRoutine();
    static MouseDriverRoutine EventRoutine();

    // The driver's event callback (interrupt time): event bits, buttons and
    // the position in driver units; the motion counts are not used.
    static void OnDriverEvent(std::uint32_t events, std::uint32_t buttons, std::uint32_t cx, std::uint32_t dx,
                              std::uint32_t horizontal, std::uint32_t vertical);

    std::int32_t Present() const { return present_; }
    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    std::int32_t Left() const { return left_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Middle() const { return middle_; }
    std::int32_t LastEventMask() const { return eventMask_; }
    std::int32_t ButtonBits() const { return buttonBits_; }
    std::int32_t ButtonCount() const { return buttonCount_; }
    std::int32_t XScale() const { return xScale_; }
    std::int32_t YScale() const { return yScale_; }
    std::int32_t XMin() const { return xMin_; }
    std::int32_t YMin() const { return yMin_; }
    std::int32_t XMax() const { return xMax_; }
    std::int32_t YMax() const { return yMax_; }

private:
    void ApplySensitivity();
    void HandleEvent(std::uint32_t events, std::uint32_t buttons, std::uint32_t cx, std::uint32_t dx);

    std::int32_t present_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t left_ = 1;
    std::int32_t right_ = 1;
    std::int32_t middle_ = 1;
    std::int32_t eventMask_ = 0;
    std::int32_t buttonBits_ = 0;
    std::int32_t buttonCount_ = 2;
    std::int32_t xScale_ = DefaultScale;
    std::int32_t yScale_ = DefaultScale;
    std::int32_t xMin_ = 0;
    std::int32_t yMin_ = 0;
    std::int32_t xMax_ = 0;
    std::int32_t yMax_ = 0;
    // The driver's sensitivity at the reset (horizontal, vertical, threshold).
    std::uint16_t baseHorizontal_ = 0;
    std::uint16_t baseVertical_ = 0;
};

// The nesting interrupt-disable pair: disable interrupts and count; the
// outermost enable turns them on again.
void DisableInterruptsNested();
void EnableInterruptsNested();
// The nesting depth (0 outside every pair).
std::int32_t InterruptNesting();

// Holds the pair for a scope.
class NestedInterruptsOff {
public:
    NestedInterruptsOff() { DisableInterruptsNested(); }
    ~NestedInterruptsOff() { EnableInterruptsNested(); }
    NestedInterruptsOff(const NestedInterruptsOff&) = delete;
    NestedInterruptsOff& operator=(const NestedInterruptsOff&) = delete;
};
