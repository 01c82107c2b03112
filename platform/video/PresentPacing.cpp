/*
 * Turns a refresh rate into a frame interval in microseconds and schedules each frame's end from
 * when the last was due and when it ended.
 */
#include "platform/video/PresentPacing.h"

namespace platform {

PresentPacing::PresentPacing(int refreshRate, bool vsync)
    : refreshRate_(refreshRate > 0 ? refreshRate : DefaultRefreshRate), vsync_(vsync)
{
    // 1,000,000 / rate rounded to the nearest microsecond (60 Hz: 16,667).
    const auto rate = static_cast<std::uint64_t>(refreshRate_);
    refresh_ = (1000000 + rate / 2) / rate;
    interval_ = vsync_ ? refresh_ - refresh_ / 4 : refresh_;
}

std::uint64_t PresentPacing::NextFrame(std::uint64_t lastDue, std::uint64_t lastEnd) const
{
    if (vsync_)
        return lastEnd + interval_;
    const std::uint64_t next = lastDue + interval_;
    // Due at 16,667 but ended at 34,000: the grid point 33,334 has passed, so the next end is
    // 50,667.
    return next > lastEnd ? next : lastEnd + interval_;
}

} // namespace platform
