// The host side of the mouse: what the mouse driver of the stand-in machine
// (interrupt 33h) learns from the host's pointer.
//
// A backend pushes one record per pointer change: the pointer's position on
// the emulated screen in its pixels (the window position mapped through the
// letterboxed picture, platform/video/HostView.h, so the driver never sees window
// pixels) and the button bits as interrupt 33h reports them (bit 0 left,
// bit 1 right, bit 2 middle). The mouse driver takes the records at its poll
// points, turns positions into its own units with ToDriverUnits for the range
// the program set (functions 07h and 08h), and raises its event callback.
//
// Records of pure movement are merged: a movement that follows a movement
// still waiting only moves that record, so a fast pointer cannot flood the
// queue. The queue holds at most Capacity records; later ones are dropped
// (the last position and buttons are still kept in X, Y and Buttons).
#pragma once

#include <cstdint>
#include <deque>

namespace platform {

struct HostMouseEvent {
    std::uint64_t time = 0; // machine time
    int x = 0;              // screen pixels
    int y = 0;
    unsigned buttons = 0;   // bit 0 left, bit 1 right, bit 2 middle
};

class HostMouse {
public:
    static constexpr int Capacity = 256;
    static constexpr unsigned LeftButton = 1;
    static constexpr unsigned RightButton = 2;
    static constexpr unsigned MiddleButton = 4;

    // Whether the host has a pointer at all (the driver's reset answers
    // "no driver" when not).
    bool Present() const { return present_; }
    void SetPresent(bool present) { present_ = present; }

    // A new pointer state at the time; ignored when nothing changed.
    void Push(const HostMouseEvent& event);
    // The oldest record; false when none waits.
    bool Take(HostMouseEvent& event);
    int Pending() const { return static_cast<int>(queue_.size()); }
    int Dropped() const { return dropped_; }

    // The last state pushed.
    int X() const { return x_; }
    int Y() const { return y_; }
    unsigned Buttons() const { return buttons_; }

    // The size of the screen the positions refer to (the current mode's).
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // A screen pixel as driver units in the range [min, max] that spans the
    // screen's pixels: min + pixel x (max - min) / pixels, clamped (the range
    // 0..5120 over 640 pixels gives 8 units per pixel).
    static int ToDriverUnits(int pixel, int pixels, int min, int max);

    void Reset();

private:
    std::deque<HostMouseEvent> queue_;
    bool present_ = false;
    bool movedLast_ = false; // the newest waiting record is a pure movement
    int x_ = 0;
    int y_ = 0;
    unsigned buttons_ = 0;
    int dropped_ = 0;
    int screenWidth_ = 640;
    int screenHeight_ = 480;
};

} // namespace platform
