/*
 * Holds the single window system in a static pointer that is created on demand, and implements its
 * window stack and its mouse pump. Open windows sit in windows_ from front to back, and each
 * window's RegionList is linked into regions_. Adding or removing a window updates those lists,
 * redraws what the change exposed, and then works out again which window holds the mouse.
 * ProcessEvents is paced by the game clock: it serves the left-button repeat and the hovered
 * widget's Update, then drains the Mouse queue up to one button change and calls the hovered
 * window's handlers.
 */
#include "display/windows/WindowSystem.h"

#include "base/devices/GameClock.h"
#include "base/memory/MemoryManager.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseDriver.h"
#include "display/windows/RegionList.h"
#include "display/windows/Widget.h"
#include "display/windows/Window.h"

#include <memory>

namespace {

// The static lives inside the function so it exists before any caller uses it, and DestroyInstance
// only resets it, so a later CreateInstance builds a new system.
std::unique_ptr<WindowSystem>& InstancePointer()
{
    static std::unique_ptr<WindowSystem> instance;
    return instance;
}

// Valid here because windows_ only ever receives Window objects, through AddWindow.
Window* AsWindow(ListNode* node)
{
    return static_cast<Window*>(node);
}

} // namespace

WindowSystem& WindowSystem::Instance()
{
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void WindowSystem::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<WindowSystem>();
}

void WindowSystem::DestroyInstance()
{
    InstancePointer().reset();
}

bool WindowSystem::Exists()
{
    return InstancePointer() != nullptr;
}

WindowSystem::WindowSystem()
{
    // The range locked is the mouse_ pointer's own storage; the destructor unlocks the same range
    // as its very last step.
    MemoryManager::Instance().Lock(&mouse_, sizeof mouse_);
    MouseDriver& driver = MouseDriver::Instance();
    driver.SetRange(0, 0, 0, 0);
    driver.SetPosition(0, 0);
    windows_.SetOwnsNodes(1);
    mouse_ = new Mouse(0, 0, 0, 0, 0, 0);
    lastPassTime_ = GameClock::Instance().Now();
    // Only a relative value until SetVideoMode sets both pass times from the clock.
    nextPassTime_ = PassPeriod;
}

WindowSystem::~WindowSystem()
{
    // The region list goes without the RegionLists (each window owns its
    // own), then the Mouse, then the windows still open.
    while (ListNode* node = regions_.FirstNode())
        regions_.Remove(node);
    delete mouse_;
    mouse_ = nullptr;
    // Each window is unlinked and gets owner_ cleared before it is deleted, so it counts as closed
    // when its destructor runs.
    while (ListNode* node = windows_.FirstNode()) {
        Window* window = AsWindow(windows_.Remove(node));
        window->owner_ = nullptr;
        delete window;
    }
    hovered_ = nullptr;
    MemoryManager::Instance().Unlock(&mouse_, sizeof mouse_);
}

Rect WindowSystem::ScreenRect() const
{
    VideoDriver& video = VideoDriver::Instance();
    return Rect(0, 0, video.GetWidth() - 1, video.GetHeight() - 1);
}

int WindowSystem::SetVideoMode(std::int32_t mode)
{
    VideoDriver& video = VideoDriver::Instance();
    if (!video.SetMode(mode, 1))
        return 0;
    mode_ = mode;
    // The mode set cleared the screen under the cursor; Reset sets the
    // driver's range and position and draws the cursor at (1, 1).
    mouse_->ScreenCleared();
    mouse_->Reset(1, 1, 1, 1, video.GetWidth(), video.GetHeight());
    GameClock& clock = GameClock::Instance();
    clock.SetTime(0.0f);
    clock.SetJoystickPollPeriod(0);
    lastPassTime_ = clock.Now();
    nextPassTime_ = lastPassTime_ + PassPeriod;
    // A mode change puts the repeat delays back to their default values.
    firstRepeatDelay_ = FirstRepeatDelay;
    nextRepeatDelay_ = NextRepeatDelay;
    return 1;
}

void WindowSystem::AddWindow(Window* window)
{
    // Ignoring a window that already has an owner keeps a window from entering the list twice.
    if (window == nullptr || window->owner_ != nullptr)
        return;
    window->owner_ = this;
    // A StaysBehind window goes to the back and any other window goes to the front; in an empty
    // list the two cases give the same result.
    if (windows_.FirstNode() != nullptr && (window->Flags() & Window::StaysBehind))
        windows_.AddLast(window);
    else
        windows_.AddFirst(window);
    AddRegionList(regions_, &window->Regions());
    window->RedrawScreenRect(ScreenRect());

    std::int32_t x, y;
    {
        // Both coordinates are read inside the interrupt-off pair, so they come from the same
        // driver update.
        NestedInterruptsOff pair;
        const MouseDriver& driver = MouseDriver::Instance();
        x = driver.X();
        y = driver.Y();
    }
    // A window that opens under the cursor takes the mouse at once, without waiting for the next
    // movement.
    HandOverMouse(hovered_, WindowAt(x, y), x, y);
}

void WindowSystem::RemoveWindow(Window* window)
{
    if (window == nullptr || window->owner_ != this)
        return;
    // The area is read while the window's regions still belong to the shared list.
    const Rect area(window->Regions().FullRect());
    window->owner_ = nullptr;
    RemoveRegionList(regions_, &window->Regions());
    // Only windows behind this one, which come later in the list, could have been covered by it,
    // and each redraws the freed area through its own pieces. The list removal comes after the
    // loop because the loop starts from window->Next().
    for (ListNode* node = window->Next(); node != nullptr; node = node->Next())
        AsWindow(node)->RedrawScreenRect(area);
    windows_.Remove(window);
    if (hovered_ == window)
        hovered_ = nullptr;
}

// Unlike RemoveWindow, this performs no owner check, no redraw and no MouseLeave.
void WindowSystem::Forget(Window* window)
{
    regions_.Remove(&window->Regions());
    windows_.Remove(window);
    window->owner_ = nullptr;
    if (hovered_ == window)
        hovered_ = nullptr;
}

void WindowSystem::RedrawAll()
{
    const Rect screen = ScreenRect();
    for (ListNode* node = windows_.FirstNode(); node != nullptr; node = node->Next())
        AsWindow(node)->RedrawScreenRect(screen);
}

Window* WindowSystem::WindowAt(std::int32_t x, std::int32_t y)
{
    for (ListNode* node = windows_.FirstNode(); node != nullptr; node = node->Next())
        if (AsWindow(node)->Contains(x, y))
            return AsWindow(node);
    return nullptr;
}

Window* WindowSystem::FindWindow(std::int32_t id)
{
    for (ListNode* node = windows_.FirstNode(); node != nullptr; node = node->Next())
        if (AsWindow(node)->Id() == id)
            return AsWindow(node);
    return nullptr;
}

void WindowSystem::ProcessEvents()
{
    const float now = GameClock::Instance().Now();
    // Example: a pass at 1.00 sets the next pass to 1.02, so a call at 1.01 returns at once.
    if (now < nextPassTime_)
        return;
    nextPassTime_ = now + PassPeriod;

    std::int32_t rx, ry;
    if (hovered_ != nullptr) {
        // The held left button repeats without any movement.
        if (left_ == 0) {
            const float elapsed = now - lastPassTime_;
            bool repeat = false;
            // A positive timer (0.5 after a press) counts down to below 0, and a negative one
            // (-0.2 after each repeat) counts up to above 0. Each repeat resets the timer, so time
            // left over from a pass is dropped.
            if (repeatTimer_ < 0.0f) {
                repeatTimer_ += elapsed;
                repeat = repeatTimer_ > 0.0f;
            } else {
                repeatTimer_ -= elapsed;
                repeat = repeatTimer_ < 0.0f;
            }
            if (repeat) {
                hovered_->Clamped(lastX_, lastY_, rx, ry);
                hovered_->LeftRepeat(rx, ry);
                repeatTimer_ = -nextRepeatDelay_;
            }
        }
        // The hovered window is checked again because a handler may have closed it, and
        // RemoveWindow clears hovered_.
        if (hovered_ != nullptr && hovered_->HoveredWidget() != nullptr)
            hovered_->HoveredWidget()->Update();
    }
    // The time is updated even with no hovered window, so the repeat timer only ever sees the time
    // of one pass.
    lastPassTime_ = now;

    if (!mouse_->HasEvents())
        return;
    // Movements collapse; a button change ends the batch.
    std::int32_t x = 0, y = 0, left = 1, right = 1, middle = 1;
    // Example: with the queue holding move, move, press, move, the loop takes three records and
    // ends on the press and its point; the last move waits for the next pass.
    do {
        mouse_->GetEvent(x, y, left, right, middle);
    } while (left == left_ && right == right_ && middle == middle_ && mouse_->HasEvents());

    HandOverMouse(hovered_, WindowAt(x, y), x, y);
    if (hovered_ == nullptr)
        return;
    // MouseMove is sent only when the point has changed; rx and ry are the window-relative point
    // that the handlers take.
    if (x != lastX_ || y != lastY_) {
        lastX_ = x;
        lastY_ = y;
        hovered_->Clamped(x, y, rx, ry);
        hovered_->MouseMove(rx, ry);
    }
    // The new state is stored before the handler runs, so a handler that reads LeftState sees the
    // new value.
    if (hovered_ != nullptr && left != left_) {
        left_ = left;
        hovered_->Clamped(x, y, rx, ry);
        if (left) {
            hovered_->LeftUp(rx, ry);
        } else {
            // The repeat is armed before LeftDown, so the first repeat comes FirstRepeatDelay
            // after the press.
            repeatTimer_ = firstRepeatDelay_;
            hovered_->LeftDown(rx, ry);
        }
    }
    if (hovered_ != nullptr && right != right_) {
        right_ = right;
        hovered_->Clamped(x, y, rx, ry);
        if (right)
            hovered_->RightUp(rx, ry);
        else
            hovered_->RightDown(rx, ry);
    }
    if (hovered_ != nullptr && middle != middle_) {
        middle_ = middle;
        hovered_->Clamped(x, y, rx, ry);
        if (middle)
            hovered_->MiddleUp(rx, ry);
        else
            hovered_->MiddleDown(rx, ry);
    }
}
