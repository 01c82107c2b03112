// How often a window on a real host shows a new picture, and when a
// program's frame ends there.
//
// A picture is presented at most once per refresh of the host's display:
// more could never be seen, and a frame loop that ran faster would burn the
// processor on frames nobody sees. The refresh comes from the display mode
// (its rate in Hz); a mode that does not tell (0, as under a virtual X
// server) is taken as 60 Hz, the rate nearly every display runs at.
//
// Without vsync nothing waits for the display: frames end on a grid of
// refreshes, so that a sleep that wakes a little late does not delay the
// frames after it (the rate stays the display's); a frame that ends a whole
// refresh late starts the grid anew from its end instead of rushing frames
// to catch up.
//
// With the renderer's vsync the present itself waits for the display's
// refresh and returns at it: the next frame counts from the last one's end.
// The machine then sleeps only until shortly before the refresh (the lead,
// a quarter of it) and leaves the last stretch to the present: a sleep that
// woke late would otherwise miss the refresh, and the present would wait for
// the one after, halving the rate. On a busy host a sleep may wake some
// milliseconds late (an eighth of the refresh was seen to miss it there).
#pragma once

#include <cstdint>

namespace platform {

class PresentPacing {
public:
    static constexpr int DefaultRefreshRate = 60; // Hz, when the display mode does not tell

    // refreshRate: the display mode's rate in Hz, 0 (or less) when unknown;
    // vsync: whether the renderer's present waits for the display's refresh.
    PresentPacing(int refreshRate, bool vsync);

    // The rate taken: the display's, or the default.
    int RefreshRate() const { return refreshRate_; }
    bool Vsync() const { return vsync_; }
    // One refresh of the display, in microseconds (rounded to the nearest).
    std::uint64_t Refresh() const { return refresh_; }
    // The shortest time from one shown picture to the next, in microseconds:
    // the refresh, less the lead with vsync.
    std::uint64_t Interval() const { return interval_; }
    // When the next frame is due to end, given when the last one was due
    // and when it ended (machine microseconds).
    std::uint64_t NextFrame(std::uint64_t lastDue, std::uint64_t lastEnd) const;

private:
    int refreshRate_;
    bool vsync_;
    std::uint64_t refresh_;
    std::uint64_t interval_;
};

} // namespace platform
