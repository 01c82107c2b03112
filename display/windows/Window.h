// A window: a rectangle of the screen with its own 8-bit pixels, shown
// through its visible pieces, with widgets that it passes the mouse to and an
// event queue into which activated widgets put themselves.
//
// A window is closed (no owner) after construction, open between
// WindowSystem::AddWindow and WindowSystem::RemoveWindow, and may be opened
// again. Moving, raising and lowering apply to open windows; widgets may be
// added and removed at any time. Destroying a window destroys the widgets
// still in it; an open window that is destroyed leaves the window system
// first (without redrawing anything).
//
// The owner of a window reads its activity from the event queue: after each
// WindowSystem::ProcessEvents it takes the widget pointers out of Events()
// and acts on their ids.
#pragma once

#include "base/containers/LinkedList.h"
#include "display/windows/MouseTarget.h"

#include <cstdint>
#include <memory>

class Canvas;
class Palette;
class PixelBuffer;
class RegionList;
class RingBuffer;
class Widget;
class WindowSystem;

class Window : public MouseTarget, public ListNode {
public:
    // Flags bit 0: the window stays behind all others.
    static constexpr std::int32_t StaysBehind = 1;
    static constexpr std::int32_t EventCapacity = 64;

    // Rectangle (x, y) .. (x + width - 1, y + height - 1); pixels cleared to 0.
    Window(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id,
           std::int32_t flags);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Windows are not copied into other lists: null.
    std::unique_ptr<ListNode> Clone() const override;

    // Copies window pixels to the screen through the visible pieces: a
    // rectangle relative to the window, a widget's rectangle, the whole
    // window, or a rectangle in screen coordinates.
    void RedrawRect(const Rect& rect);
    void RedrawWidget(const Widget& widget);
    void Redraw();
    void RedrawScreenRect(const Rect& rect);

    void Raise();
    void Lower();
    void MoveTo(std::int32_t x, std::int32_t y);
    void MoveBy(std::int32_t dx, std::int32_t dy);

    void AddWidget(Widget* widget);
    void RemoveWidget(Widget* widget);
    Widget* RemoveWidgetById(std::int32_t id);
    // Window-relative point; newest widget first.
    Widget* WidgetAt(std::int32_t x, std::int32_t y);
    Widget* FindWidget(std::int32_t id);
    void DrawWidgets();

    // Takes ownership and destroys the previous palette.
    void SetPalette(Palette* palette);
    Palette* TakePalette();

    void UpdateHoveredWidget();

    // The mouse handlers (window-relative points), called by the pump.
    void MouseEnter(std::int32_t x, std::int32_t y) override;
    void MouseMove(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;
    void LeftUp(std::int32_t x, std::int32_t y) override;
    void LeftDown(std::int32_t x, std::int32_t y) override;
    void LeftRepeat(std::int32_t x, std::int32_t y) override;
    void RightUp(std::int32_t x, std::int32_t y) override;
    void RightDown(std::int32_t x, std::int32_t y) override;
    void MiddleUp(std::int32_t x, std::int32_t y) override;
    void MiddleDown(std::int32_t x, std::int32_t y) override;

    PixelBuffer* Pixels() const { return pixels_; }
    Canvas& GetCanvas() const { return *canvas_; }
    RegionList& Regions() const { return *regions_; }
    Palette* GetPalette() const { return palette_; }
    RingBuffer& Events() const { return *events_; }
    std::int32_t Flags() const { return flags_; }
    std::int32_t Id() const { return id_; }
    LinkedList& Widgets() const { return *widgets_; }
    Widget* HoveredWidget() const { return hovered_; }
    WindowSystem* Owner() const { return owner_; }
    std::int32_t MouseInside() const { return mouseInside_; }
    std::int32_t LastX() const { return lastX_; }
    std::int32_t LastY() const { return lastY_; }

private:
    friend class WindowSystem;
    // The widget under the window-relative point, newest first.
    Widget* WidgetUnder(std::int32_t x, std::int32_t y);

    PixelBuffer* pixels_ = nullptr;
    Canvas* canvas_ = nullptr;
    RegionList* regions_ = nullptr;
    Palette* palette_ = nullptr;
    RingBuffer* events_ = nullptr;
    std::int32_t flags_;
    std::int32_t id_;
    LinkedList* widgets_ = nullptr;
    Widget* hovered_ = nullptr;
    WindowSystem* owner_ = nullptr;
    std::int32_t mouseInside_ = 0;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
};
