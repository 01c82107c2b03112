/*
 * Turns scripted mouse actions into timed pointer records for the headless backend. Each call
 * updates the remembered position or button bits, and Emit then sends the whole state to
 * ScriptMouse, so every record carries the buttons held at that moment. Click and Drag are built
 * from MoveTo, Press and Release.
 */
#include "platform/input/MouseScript.h"

#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

namespace platform {

void MouseScript::Emit(std::uint64_t time)
{
    backend_.ScriptMouse(time, x_, y_, buttons_);
}

MouseScript& MouseScript::MoveTo(std::uint64_t time, int x, int y)
{
    x_ = x;
    y_ = y;
    Emit(time);
    return *this;
}

MouseScript& MouseScript::Press(std::uint64_t time, unsigned button)
{
    buttons_ |= button;
    Emit(time);
    return *this;
}

MouseScript& MouseScript::Release(std::uint64_t time, unsigned button)
{
    buttons_ &= ~button;
    Emit(time);
    return *this;
}

MouseScript& MouseScript::Click(std::uint64_t time, int x, int y, std::uint64_t hold, unsigned button)
{
    MoveTo(time, x, y);
    Press(time, button);
    return Release(time + hold, button);
}

MouseScript& MouseScript::Drag(std::uint64_t time, int x0, int y0, int x1, int y1, std::uint64_t duration,
                               int steps, unsigned button)
{
    // A step count of 0 or less becomes 1, so the division below never divides by zero.
    steps = std::max(steps, 1);
    MoveTo(time, x0, y0);
    Press(time, button);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing spreads the steps evenly: a duration of 1000 over 3 steps
        // gives +333, +666 and +1000, ending exactly at (x1, y1).
        const std::uint64_t t = time + duration * static_cast<std::uint64_t>(i) / static_cast<std::uint64_t>(steps);
        MoveTo(t, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    return Release(time + duration, button);
}

} // namespace platform
