/*
 * Runs the INT 33h mouse driver. Call serves the program's function requests against the driver
 * state. The machine's interrupt loop feeds host pointer records through Service, NextDue and
 * Deliver. Service queues records from HostMouse; NextDue says when the front record may go out;
 * Deliver applies that record to the position, buttons and motion counters and then calls the
 * program's handler. Every path that sets a range keeps each minimum at or below its maximum,
 * which ClampPosition's clamp needs.
 */
#include "platform/input/DosMouseDriver.h"

#include <algorithm>

namespace platform {

// The power-on routine has no object of its own, so it forwards the registers to the driver held
// by Machine::Instance().
void DosMouseDriver::Entry(DpmiRegisters& regs)
{
    Machine::Instance().Mouse().Call(regs);
}

int DosMouseDriver::ToDriverUnits(int pixel, int pixels, int min, int max)
{
    // A screen with no pixels, or a range of one unit or less, maps every pixel to min.
    if (pixels <= 0 || max <= min)
        return min;
    // The product is taken in 64 bits because a range can span 65536 units. Pixel 320 of 640 in
    // 8..5120 gives 8 + 320 x 5113 / 640 = 2564 after truncation. The clamp keeps a pixel outside
    // the screen inside the range.
    const long long units = min + static_cast<long long>(pixel) * (static_cast<long long>(max) - min + 1) / pixels;
    return static_cast<int>(std::clamp<long long>(units, min, max));
}

void DosMouseDriver::Reset()
{
    installed_ = true;
    pending_.clear();
    buttons_ = 0;
    handlerCalls_ = 0;
    for (Machine::PressMark& press : presses_)
        press = Machine::PressMark{};
    // A zero host size makes the next Deliver count motion from the screen's middle, which
    // SoftwareReset does not do.
    hostWidth_ = hostHeight_ = 0;
    SoftwareReset();
}

void DosMouseDriver::SoftwareReset()
{
    // A driver's reset: the range of the whole screen, the pointer in its
    // middle and hidden, default sensitivity, light pen emulation on, no
    // handler. The buttons stay as the hand holds them.
    HostMouse& pointer = machine_.Pointer();
    xMin_ = 0;
    yMin_ = 0;
    // On a 640 x 480 screen the range becomes 0..639 by 0..479, with the pointer at 319, 239. The
    // clamp keeps each bound inside a signed 16-bit value.
    xMax_ = static_cast<std::int16_t>(std::clamp(pointer.ScreenWidth() - 1, 0, 0x7FFF));
    yMax_ = static_cast<std::int16_t>(std::clamp(pointer.ScreenHeight() - 1, 0, 0x7FFF));
    x_ = static_cast<std::int16_t>((xMin_ + xMax_) / 2);
    y_ = static_cast<std::int16_t>((yMin_ + yMax_) / 2);
    showCount_ = -1;
    horizontal_ = vertical_ = threshold_ = DefaultSensitivity;
    lightPen_ = true;
    mask_ = 0;
    handler_ = nullptr;
    mickeysX_ = mickeysY_ = 0;
    readX_ = readY_ = 0;
}

void DosMouseDriver::ClampPosition()
{
    x_ = std::clamp(x_, xMin_, xMax_);
    y_ = std::clamp(y_, yMin_, yMax_);
}

void DosMouseDriver::SetRange(DpmiRegisters& regs, std::int16_t& min, std::int16_t& max)
{
    // The bounds are signed; a driver takes them in either order.
    const auto a = static_cast<std::int16_t>(regs.CX());
    const auto b = static_cast<std::int16_t>(regs.DX());
    // Ordering the pair keeps min at or below max for ClampPosition: CX=100 with DX=10 gives
    // 10..100.
    min = std::min(a, b);
    max = std::max(a, b);
}

void DosMouseDriver::Call(DpmiRegisters& regs)
{
    const std::uint16_t function = regs.AX();
    // Without a driver only function 00h touches the registers, answering AX=0 and BX=0.
    if (!installed_) {
        if (function == ResetFunction) {
            regs.SetAX(0x0000);
            regs.SetBX(0x0000);
        }
        return;
    }
    switch (function) {
    case ResetFunction:
    case SoftwareResetFunction:
        SoftwareReset();
        regs.SetAX(0xFFFF);
        regs.SetBX(3);
        break;
    case ShowFunction:
        // The counter rises only up to 0, so extra shows do not cancel later hides, while each
        // hide lowers it.
        if (showCount_ < 0)
            ++showCount_;
        break;
    case HideFunction:
        --showCount_;
        break;
    case GetPositionFunction:
        machine_.Poll();
        regs.SetBX(static_cast<std::uint16_t>(buttons_));
        regs.SetCX(static_cast<std::uint16_t>(x_));
        regs.SetDX(static_cast<std::uint16_t>(y_));
        break;
    case SetPositionFunction:
        x_ = static_cast<std::int16_t>(regs.CX());
        y_ = static_cast<std::int16_t>(regs.DX());
        ClampPosition();
        break;
    case MotionFunction:
        machine_.Poll();
        // The difference wraps in 16 bits: a counter read at 65530 and now at 4 gives 4 - 65530 =
        // -65526, reported as 10.
        regs.SetCX(static_cast<std::uint16_t>(mickeysX_ - readX_));
        regs.SetDX(static_cast<std::uint16_t>(mickeysY_ - readY_));
        readX_ = mickeysX_;
        readY_ = mickeysY_;
        break;
    case XRangeFunction:
        SetRange(regs, xMin_, xMax_);
        ClampPosition();
        break;
    case YRangeFunction:
        SetRange(regs, yMin_, yMax_);
        ClampPosition();
        break;
    case HandlerFunction:
        mask_ = regs.CX();
        // The new mask and routine replace the old pair; a mask of 0 keeps the routine but lets no
        // condition reach it.
        handler_ = regs.routine;
        break;
    case LightPenOnFunction:
        lightPen_ = true;
        break;
    case LightPenOffFunction:
        lightPen_ = false;
        break;
    case SetSensitivityFunction:
        horizontal_ = regs.BX();
        vertical_ = regs.CX();
        threshold_ = regs.DX();
        break;
    case GetSensitivityFunction:
        regs.SetBX(horizontal_);
        regs.SetCX(vertical_);
        regs.SetDX(threshold_);
        break;
    default:
        break;
    }
}

void DosMouseDriver::Service(std::uint64_t)
{
    HostMouse& pointer = machine_.Pointer();
    HostMouseEvent e;
    while (pointer.Take(e)) {
        // Records merge only once the backlog is full and the newest record holds the same
        // buttons; below Backlog every record is kept.
        if (!pending_.empty() && pending_.back().buttons == e.buttons &&
            static_cast<int>(pending_.size()) >= Backlog) {
            pending_.back().x = e.x;
            pending_.back().y = e.y;
            continue;
        }
        if (static_cast<int>(pending_.size()) >= Backlog)
            continue; // a button change that finds no room is lost, as on a stalled machine
        pending_.push_back(e);
    }
}

std::uint64_t DosMouseDriver::NextDue()
{
    if (pending_.empty())
        return NoEvent;
    const HostMouseEvent& e = pending_.front();
    std::uint64_t due = e.time;
    // Only buttons this record lets go can delay it; with none released it is due at its own time.
    const unsigned released = buttons_ & ~e.buttons & 7u;
    for (int b = 0; b < 3; ++b)
        if (released & (1u << b))
            due = std::max(due, machine_.ReleaseDue(presses_[b], e.time));
    return due;
}

void DosMouseDriver::Deliver()
{
    if (pending_.empty())
        return;
    const HostMouseEvent e = pending_.front();
    // The record leaves the queue even without an installed driver, so the backlog still drains.
    pending_.pop_front();
    if (!installed_)
        return;

    const HostMouse& pointer = machine_.Pointer();
    const auto x = static_cast<std::int16_t>(
        ToDriverUnits(e.x, pointer.ScreenWidth(), xMin_, xMax_));
    const auto y = static_cast<std::int16_t>(
        ToDriverUnits(e.y, pointer.ScreenHeight(), yMin_, yMax_));
    std::uint32_t conditions = 0;
    if (x != x_ || y != y_)
        conditions |= Movement;
    const int width = pointer.ScreenWidth();
    const int height = pointer.ScreenHeight();
    // With no earlier record, the previous host position is taken as the screen's middle. After a
    // size change it is rescaled: x 100 on a 320-wide screen becomes 200 on a 640-wide one, so the
    // change itself counts as no motion.
    if (hostWidth_ <= 0 || hostHeight_ <= 0) {
        hostX_ = (width - 1) / 2;
        hostY_ = (height - 1) / 2;
    } else if (hostWidth_ != width || hostHeight_ != height) {
        hostX_ = static_cast<int>(static_cast<long long>(hostX_) * width / hostWidth_);
        hostY_ = static_cast<int>(static_cast<long long>(hostY_) * height / hostHeight_);
    }
    mickeysX_ = static_cast<std::uint16_t>(mickeysX_ + static_cast<std::uint16_t>(e.x - hostX_));
    mickeysY_ = static_cast<std::uint16_t>(mickeysY_ + static_cast<std::uint16_t>(e.y - hostY_));
    hostX_ = e.x;
    hostY_ = e.y;
    hostWidth_ = width;
    hostHeight_ = height;
    x_ = x;
    y_ = y;
    const unsigned changed = (e.buttons ^ buttons_) & 7u;
    const unsigned now = e.buttons & 7u;
    // A newly pressed button gets a mark that NextDue later hands to Machine::ReleaseDue for that
    // button's release.
    for (int b = 0; b < 3; ++b)
        if (changed & now & (1u << b))
            presses_[b] = machine_.MarkPress();
    if (changed & HostMouse::LeftButton)
        conditions |= (now & HostMouse::LeftButton) ? LeftPressed : LeftReleased;
    if (changed & HostMouse::RightButton)
        conditions |= (now & HostMouse::RightButton) ? RightPressed : RightReleased;
    if (changed & HostMouse::MiddleButton)
        conditions |= (now & HostMouse::MiddleButton) ? MiddlePressed : MiddleReleased;
    buttons_ = now;

    // Conditions outside the mask still change the state but call nothing: with mask 2, a movement
    // alone calls no handler.
    const std::uint32_t reported = conditions & mask_;
    if (handler_ == nullptr || reported == 0)
        return;
    DpmiRegisters regs;
    regs.SetAX(static_cast<std::uint16_t>(reported));
    regs.SetBX(static_cast<std::uint16_t>(buttons_));
    regs.SetCX(static_cast<std::uint16_t>(x_));
    regs.SetDX(static_cast<std::uint16_t>(y_));
    regs.SetSI(mickeysX_);
    regs.SetDI(mickeysY_);
    ++handlerCalls_;
    handler_(regs);
}

} // namespace platform
