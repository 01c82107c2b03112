// The window system: a stack of windows shown through their visible pieces,
// the one Mouse, and the event pump that hands the mouse to the windows.
//
// Calling order of a screen: construct windows and widgets; AddWindow; loop:
// ProcessEvents, then take the widgets out of the window's event queue and
// act on their ids; at the end RemoveWindow and destroy.
//
// The event pump (ProcessEvents) runs at most 50 times a second on the game
// clock. A pass first serves the held left button's repeat (the first repeat
// 0.5 s after the press, then every 0.2 s, with no movement needed) and the
// hovered widget's Update (the text field reads its keys there); then it
// takes mouse records up to and including the first one whose buttons differ
// from those last delivered, so that movements collapse into one and each
// pass delivers at most one button change. The record's point decides the
// hovered window (a window that refuses MouseLeave keeps every event, also
// outside it: this is how a widget captures the mouse while a button is
// held); the hovered window then gets MouseMove when the point changed and
// the button changes, left, right, middle.
//
// Screen areas that no open window covers keep their pixels when a window
// closes or moves away.
//
// Every read of the mouse's queue and position happens inside the nesting
// interrupt-disable pair (through the Mouse's and the driver's operations).
#pragma once

#include "base/containers/LinkedList.h"
#include "display/canvas/Rect.h"

#include <cstdint>

class Mouse;
class Window;

class WindowSystem {
public:
    static constexpr float PassPeriod = 0.02f;        // at most 50 passes a second
    static constexpr float FirstRepeatDelay = 0.5f;
    static constexpr float NextRepeatDelay = 0.2f;

    // The one instance: created by the start-up (or on first use), ended by
    // DestroyInstance.
    static WindowSystem& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    // Holds the pointer at the origin until a mode is set; creates the Mouse.
    WindowSystem();
    // Destroys the Mouse and the windows still open.
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Sets the display mode (linear frame buffer preferred, screen cleared):
    // 1, or 0 when the mode cannot be set (then nothing changes). Restarts
    // the game clock at 0 and stops joystick polling.
    int SetVideoMode(std::int32_t mode);
    void AddWindow(Window* window);
    void RemoveWindow(Window* window);
    void RedrawAll();
    // The front-most open window that contains the screen point, or null.
    Window* WindowAt(std::int32_t x, std::int32_t y);
    // The front-most open window with the id, or null.
    Window* FindWindow(std::int32_t id);
    // The event pump; screens call it once per pass of their loop.
    void ProcessEvents();

    Mouse& GetMouse() { return *mouse_; }
    std::int32_t Mode() const { return mode_; }
    LinkedList& Windows() { return windows_; }
    LinkedList& RegionLists() { return regions_; }
    Window* HoveredWindow() const { return hovered_; }
    std::int32_t LastX() const { return lastX_; }
    std::int32_t LastY() const { return lastY_; }
    std::int32_t LeftState() const { return left_; }
    std::int32_t RightState() const { return right_; }
    std::int32_t MiddleState() const { return middle_; }
    float RepeatTimer() const { return repeatTimer_; }
    // The whole screen of the current mode (0, 0, width - 1, height - 1).
    Rect ScreenRect() const;

private:
    friend class Window;
    // Takes a window that is being destroyed out of the lists (no redraw).
    void Forget(Window* window);

    std::int32_t mode_ = 0;
    Mouse* mouse_ = nullptr;
    LinkedList regions_;
    LinkedList windows_;
    Window* hovered_ = nullptr;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    std::int32_t left_ = 1;
    std::int32_t right_ = 1;
    std::int32_t middle_ = 1;
    float lastPassTime_ = 0.0f;
    float nextPassTime_ = 0.0f;
    float repeatTimer_ = 0.0f;
    float firstRepeatDelay_ = FirstRepeatDelay;
    float nextRepeatDelay_ = NextRepeatDelay;
};
