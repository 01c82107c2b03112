/*
 * Keeps the host pointer's latest position and buttons and queues each change for the mouse driver
 * to take oldest first. Consecutive pure movements are merged into the newest waiting record, and
 * records that find the queue full are counted and dropped. Reset restores the 640 by 480 default
 * screen size.
 */
#include "platform/input/HostMouse.h"

#include <algorithm>

namespace platform {

void HostMouse::Push(const HostMouseEvent& event)
{
    const bool moved = event.x != x_ || event.y != y_;
    const bool buttonsChanged = event.buttons != buttons_;
    if (!moved && !buttonsChanged)
        return;
    x_ = event.x;
    y_ = event.y;
    buttons_ = event.buttons;
    // Only a movement may merge, and only into a waiting movement; a button change always gets a
    // record of its own.
    if (!buttonsChanged && movedLast_ && !queue_.empty()) {
        // Merge into the movement still waiting.
        queue_.back().x = event.x;
        queue_.back().y = event.y;
        queue_.back().time = event.time;
        return;
    }
    // The record is lost, but x_, y_ and buttons_ above already hold it.
    if (static_cast<int>(queue_.size()) >= Capacity) {
        ++dropped_;
        return;
    }
    queue_.push_back(event);
    movedLast_ = !buttonsChanged;
}

bool HostMouse::Take(HostMouseEvent& event)
{
    if (queue_.empty())
        return false;
    event = queue_.front();
    queue_.pop_front();
    // With nothing waiting, there is no record a later movement could merge into.
    if (queue_.empty())
        movedLast_ = false;
    return true;
}

void HostMouse::SetScreenSize(int width, int height)
{
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

int HostMouse::ToDriverUnits(int pixel, int pixels, int min, int max)
{
    if (pixels <= 0 || max <= min)
        return min;
    // The long long math keeps the product from overflowing int. For example, pixel 320 of 640
    // over 0..5120 gives 0 + 320 * 5120 / 640 = 2560.
    const long long units = min + static_cast<long long>(pixel) * (static_cast<long long>(max) - min) / pixels;
    return static_cast<int>(std::clamp<long long>(units, min, max));
}

void HostMouse::Reset()
{
    queue_.clear();
    present_ = false;
    movedLast_ = false;
    x_ = y_ = 0;
    buttons_ = 0;
    dropped_ = 0;
    screenWidth_ = 640;
    screenHeight_ = 480;
}

} // namespace platform
