// Timed mouse input for the headless backend's script: moves, presses,
// releases, clicks and drags, written as the host pointer records that
// HeadlessBackend::ScriptMouse takes (screen pixels and button bits). The
// script remembers the pointer's position and buttons, so that a move keeps
// the buttons held and a press happens where the pointer is.
//
// A whole screen can be driven this way: script the moves and clicks at
// virtual times, then run the program's loop; the records reach the mouse
// driver when their time has come. A click with a hold of 0 comes as a host
// tool sends one; the driver holds its release back until the press could
// be seen (platform/input/DosMouseDriver.h).
#pragma once

#include "platform/input/HostMouse.h"

#include <cstdint>

namespace platform {

class HeadlessBackend;

class MouseScript {
public:
    static constexpr std::uint64_t DefaultHold = 100000; // a click: 0.1 s between press and release

    explicit MouseScript(HeadlessBackend& backend) : backend_(backend) {}

    MouseScript& MoveTo(std::uint64_t time, int x, int y);
    MouseScript& Press(std::uint64_t time, unsigned button = HostMouse::LeftButton);
    MouseScript& Release(std::uint64_t time, unsigned button = HostMouse::LeftButton);
    // Moves to (x, y) at the time, presses there and releases hold later.
    MouseScript& Click(std::uint64_t time, int x, int y, std::uint64_t hold = DefaultHold,
                       unsigned button = HostMouse::LeftButton);
    // Presses at (x0, y0) at the time, moves in steps evenly over the
    // duration to (x1, y1) and releases there at time + duration.
    MouseScript& Drag(std::uint64_t time, int x0, int y0, int x1, int y1, std::uint64_t duration, int steps,
                      unsigned button = HostMouse::LeftButton);

    int X() const { return x_; }
    int Y() const { return y_; }
    unsigned Buttons() const { return buttons_; }

private:
    void Emit(std::uint64_t time);

    HeadlessBackend& backend_;
    int x_ = 0;
    int y_ = 0;
    unsigned buttons_ = 0;
};

} // namespace platform
