// The mouse driver of the stand-in machine: the resident service behind
// interrupt 33h, fed by the host's pointer (platform/input/HostMouse.h).
//
// It keeps what a DOS mouse driver keeps: the pointer position in its own
// units, the range the program allows (functions 07h, 08h), the button
// state, the show/hide counter, the sensitivity (1Ah, 1Bh), the light-pen
// emulation flag and the program's event handler with its condition mask
// (0Ch). It draws nothing: the show/hide counter is kept for the program's
// sake, and the system draws its own software cursor.
//
// Host positions are screen pixels; the driver turns them into its units by
// sharing the range's units evenly among the screen's pixels (ToDriverUnits):
// the range 0..639 on a 640-pixel screen is one unit per pixel, and a
// program that sets 8..5120 gets 8 units per pixel. The pointer is absolute, so the sensitivity changes nothing of
// the position; it is kept and read back as a driver keeps it.
//
// Every host record becomes one driver event, delivered as the mouse
// interrupt (IRQ 12) at the record's time and only while the processor's
// interrupt flag is set: the position, buttons and motion counters change
// when the event is delivered, and then, when the event's conditions meet the
// handler's mask, the handler is called with
//   AX = the conditions AND the mask (1 movement, 2 left pressed, 4 left
//        released, 8 right pressed, 10h right released, 20h middle pressed,
//        40h middle released), BX = the buttons (bit 0 left, 1 right,
//        2 middle), CX, DX = the position, SI, DI = the motion counters
//        (16 bits, wrapping).
//
// The motion counters count the host pointer's movement in pixels of the
// picture shown (one count a pixel), whatever the range: a mouse's counts
// belong to the hand, not to the range, and a program that moves its own
// pointer by the counts (as the installer does) then follows the host's
// pointer on every mode. When the picture changes its size between two
// records, the earlier position is first scaled to the new size.
//
// Functions served: 00h reset (AX = FFFFh and BX = 3 buttons when a driver
// is installed, AX = 0 otherwise), 01h show, 02h hide, 03h position and
// buttons, 04h set position, 0Bh the motion counters since the last 0Bh
// (CX horizontal, DX vertical, signed counts), 07h/08h horizontal/vertical range, 0Ch handler
// (CX mask, the routine in the record's typed routine field), 0Dh/0Eh light
// pen on/off, 1Ah/1Bh set/get sensitivity (BX horizontal, CX vertical, DX
// double-speed threshold), 21h software reset. Other functions change
// nothing. Without an installed driver (SetInstalled (false)) every function
// leaves the registers as they are, except that function 00h answers AX = 0.
// Functions 03h and 0Bh read what the mouse interrupt feeds: they are poll
// points, so that a record that fell due is taken in first.
//
// A record that releases a button waits until the button's press had its
// chance to be seen (Machine::ReleaseDue): a click whose press and release
// the host hands over together still shows the button down to a program
// that polls the buttons, and every record behind it waits with it, so the
// events keep their order.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"

#include <cstdint>
#include <deque>

namespace platform {

class DosMouseDriver : public InterruptSource {
public:
    static constexpr std::uint16_t ResetFunction = 0x00;
    static constexpr std::uint16_t ShowFunction = 0x01;
    static constexpr std::uint16_t HideFunction = 0x02;
    static constexpr std::uint16_t GetPositionFunction = 0x03;
    static constexpr std::uint16_t SetPositionFunction = 0x04;
    static constexpr std::uint16_t MotionFunction = 0x0B;
    static constexpr std::uint16_t XRangeFunction = 0x07;
    static constexpr std::uint16_t YRangeFunction = 0x08;
    static constexpr std::uint16_t HandlerFunction = 0x0C;
    static constexpr std::uint16_t LightPenOnFunction = 0x0D;
    static constexpr std::uint16_t LightPenOffFunction = 0x0E;
    static constexpr std::uint16_t SetSensitivityFunction = 0x1A;
    static constexpr std::uint16_t GetSensitivityFunction = 0x1B;
    static constexpr std::uint16_t SoftwareResetFunction = 0x21;

    static constexpr std::uint32_t Movement = 0x01;
    static constexpr std::uint32_t LeftPressed = 0x02;
    static constexpr std::uint32_t LeftReleased = 0x04;
    static constexpr std::uint32_t RightPressed = 0x08;
    static constexpr std::uint32_t RightReleased = 0x10;
    static constexpr std::uint32_t MiddlePressed = 0x20;
    static constexpr std::uint32_t MiddleReleased = 0x40;

    static constexpr int DefaultSensitivity = 50;
    // Host records waiting for delivery at most; a movement that finds the
    // backlog full only moves the newest record.
    static constexpr int Backlog = 256;

    explicit DosMouseDriver(Machine& machine) : machine_(machine) {}

    // The power-on vector 33h.
    static void Entry(DpmiRegisters& regs);
    void Call(DpmiRegisters& regs);

    // Whether a mouse driver is loaded at all (it is unless a test or a
    // configuration without a mouse says otherwise).
    void SetInstalled(bool installed) { installed_ = installed; }
    bool Installed() const { return installed_; }

    // InterruptSource.
    void Service(std::uint64_t now) override;
    std::uint64_t NextDue() override;
    void Deliver() override;

    // The driver's state, for tests.
    std::int16_t X() const { return x_; }
    std::int16_t Y() const { return y_; }
    unsigned Buttons() const { return buttons_; }
    int ShowCount() const { return showCount_; }
    std::int16_t XMin() const { return xMin_; }
    std::int16_t XMax() const { return xMax_; }
    std::int16_t YMin() const { return yMin_; }
    std::int16_t YMax() const { return yMax_; }
    std::uint16_t HorizontalSensitivity() const { return horizontal_; }
    std::uint16_t VerticalSensitivity() const { return vertical_; }
    std::uint16_t DoubleSpeedThreshold() const { return threshold_; }
    bool LightPen() const { return lightPen_; }
    std::uint16_t HandlerMask() const { return mask_; }
    InterruptRoutine Handler() const { return handler_; }
    int Pending() const { return static_cast<int>(pending_.size()); }
    // Handler calls made since power-on.
    int HandlerCalls() const { return handlerCalls_; }

    // Pixel p of a screen of n pixels in the range min..max: min + p x (max -
    // min + 1) / n, clamped to the range.
    static int ToDriverUnits(int pixel, int pixels, int min, int max);

    // Power-on: installed, reset state, nothing pending.
    void Reset();

private:
    // What functions 00h and 21h reset.
    void SoftwareReset();
    void ClampPosition();
    static void SetRange(DpmiRegisters& regs, std::int16_t& min, std::int16_t& max);

    Machine& machine_;
    bool installed_ = true;
    std::deque<HostMouseEvent> pending_;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t xMin_ = 0;
    std::int16_t xMax_ = 639;
    std::int16_t yMin_ = 0;
    std::int16_t yMax_ = 479;
    unsigned buttons_ = 0;
    int showCount_ = -1;
    std::uint16_t horizontal_ = DefaultSensitivity;
    std::uint16_t vertical_ = DefaultSensitivity;
    std::uint16_t threshold_ = DefaultSensitivity;
    bool lightPen_ = true;
    std::uint16_t mask_ = 0;
    InterruptRoutine handler_ = nullptr;
    std::uint16_t mickeysX_ = 0;
    std::uint16_t mickeysY_ = 0;
    std::uint16_t readX_ = 0; // the counters at the last 0Bh
    std::uint16_t readY_ = 0;
    // The host position of the last record, on a screen of that size (kept
    // by a software reset: the hand has not moved); the size 0 means none
    // since power-on (the counters then count from the screen's middle).
    int hostX_ = 0;
    int hostY_ = 0;
    int hostWidth_ = 0;
    int hostHeight_ = 0;
    int handlerCalls_ = 0;
    // When each button's press was delivered (bit 0 left, 1 right, 2 middle).
    Machine::PressMark presses_[3];
};

} // namespace platform
