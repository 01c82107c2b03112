// A widget: an active rectangle inside a window (coordinates relative to the
// window's top-left corner). The window passes the mouse to the widget under
// the pointer; a widget that wants its owner to act puts itself into its
// window's event queue ("reports"), and the owner takes it out and acts on
// its id and state.
//
// State bit 0 (MemoryManager::SetBit/TestBit): 1 = up (released, not
// selected, not grabbed), 0 = down. A widget is in no window after
// construction and in one after Window::AddWidget; without a window it draws
// nothing. Destroying a window destroys the widgets still in it, so an owner
// that destroys a widget itself first removes it from the window.
#pragma once

#include "base/containers/LinkedList.h"
#include "display/windows/MouseTarget.h"

#include <cstdint>
#include <memory>

class Image;
class PersistentObject;
class Window;

class Widget : public MouseTarget, public ListNode {
public:
    enum Kind : std::int32_t {
        ToggleKind = 0,
        PushKind = 1,
        RadioKind = 2,
        DragBarKind = 3,
        MouseAreaKind = 4,
        RaiseKind = 5,
        LowerKind = 6,
        TextFieldKind = 7,
    };

    // Rectangle (x, y) .. (x + width - 1, y + height - 1), no window, state 0,
    // enabled, no repeat.
    Widget(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Kind kind);
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Widgets are not copied into other lists: null.
    std::unique_ptr<ListNode> Clone() const override;

    virtual void Draw() = 0;
    virtual void Update() = 0;
    // Set the enabled flag; 1.
    virtual int Enable();
    virtual int Disable();
    // Screen point: when it lies in the widget, the widget-relative point
    // and 1, else 0.
    virtual int HitTest(std::int32_t screenX, std::int32_t screenY, std::int32_t& x, std::int32_t& y);

    // The handlers a kind does not use do nothing; MouseLeave lets go.
    void MouseEnter(std::int32_t, std::int32_t) override {}
    void MouseMove(std::int32_t, std::int32_t) override {}
    int MouseLeave(std::int32_t, std::int32_t) override { return 1; }
    void LeftUp(std::int32_t, std::int32_t) override {}
    void LeftDown(std::int32_t, std::int32_t) override {}
    void LeftRepeat(std::int32_t, std::int32_t) override {}
    void RightUp(std::int32_t, std::int32_t) override {}
    void RightDown(std::int32_t, std::int32_t) override {}
    void MiddleUp(std::int32_t, std::int32_t) override {}
    void MiddleDown(std::int32_t, std::int32_t) override {}

    Kind GetKind() const { return kind_; }
    Window* GetWindow() const { return window_; }
    void SetWindow(Window* window) { window_ = window; }
    std::uint32_t State() const { return state_; }
    std::int32_t Id() const { return id_; }
    std::int32_t Enabled() const { return enabled_; }
    std::int32_t Repeat() const { return repeat_; }
    void SetRepeat(std::int32_t repeat) { repeat_ = repeat; }

    // Bit 0 of the state: 1 up, 0 down.
    int IsUp() const;
    int IsDown() const { return IsUp() ? 0 : 1; }

protected:
    void SetUpBit(int up);
    // Puts the widget into its window's event queue (dropped when full or
    // without a window).
    void Report();

    Kind kind_;
    Window* window_ = nullptr;
    std::uint32_t state_ = 0;
    std::int32_t id_;
    std::int32_t enabled_ = 1;
    std::int32_t repeat_ = 0;
};

// An image taken from the image library, given back on destruction.
class LibraryImage {
public:
    LibraryImage() = default;
    explicit LibraryImage(const char* name);
    ~LibraryImage();
    LibraryImage(const LibraryImage&) = delete;
    LibraryImage& operator=(const LibraryImage&) = delete;

    Image* Get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }

private:
    PersistentObject* object_ = nullptr;
    Image* image_ = nullptr;
};
