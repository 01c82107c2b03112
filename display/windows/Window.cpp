/*
 * Owns a window's pixel buffer and canvas, its RegionList, a widget list that owns its widgets, an
 * event queue and an optional palette. Pixels reach the screen only in RedrawScreenRect, through
 * the visible pieces. Stacking and moving reorder the owner's window list (front first), then the
 * RegionList, then redraw. The mouse handlers remember the last window point and pass events to
 * the hovered widget in widget coordinates.
 */
#include "display/windows/Window.h"

#include "base/containers/RingBuffer.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/RegionList.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"

#include <algorithm>

namespace {

Widget* AsWidget(ListNode* node)
{
    return static_cast<Widget*>(node);
}

Window* AsWindow(ListNode* node)
{
    return static_cast<Window*>(node);
}

} // namespace

Window::Window(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id,
               std::int32_t flags)
    : MouseTarget(x, y, x + width - 1, y + height - 1), flags_(flags), id_(id)
{
    pixels_ = new PixelBuffer(width, height);
    if (pixels_->Pixels() != nullptr)
        std::fill_n(pixels_->Pixels(), static_cast<std::size_t>(pixels_->Width()) * pixels_->Height(), 0);
    canvas_ = new Canvas(pixels_);
    regions_ = new RegionList(X1(), Y1(), X2(), Y2(), (flags & StaysBehind) ? RegionList::Backdrop : RegionList::Normal);
    widgets_ = new LinkedList;
    widgets_->SetOwnsNodes(1);
    events_ = new RingBuffer(EventCapacity);
}

Window::~Window()
{
    // The owner forgets the window first; each remaining widget loses its window before deletion,
    // so none draws into a window being torn down.
    if (owner_ != nullptr)
        owner_->Forget(this);
    delete palette_;
    delete events_;
    // The widgets still in the window go with it.
    while (ListNode* node = widgets_->FirstNode()) {
        Widget* widget = AsWidget(widgets_->Remove(node));
        widget->SetWindow(nullptr);
        delete widget;
    }
    delete widgets_;
    delete regions_;
    delete canvas_;
    delete pixels_;
}

std::unique_ptr<ListNode> Window::Clone() const
{
    return nullptr;
}

// --- drawing to the screen --------------------------------------------------------------

void Window::RedrawScreenRect(const Rect& rect)
{
    if (owner_ == nullptr)
        return;
    // Only visible pieces inside the rectangle are drawn, each from the canvas at its screen
    // corner minus the window corner. The pointer is hidden over the rectangle only when no
    // exclusion is active already, and only then shown again.
    std::unique_ptr<LinkedList> pieces = regions_->Clip(rect);
    Mouse& mouse = owner_->GetMouse();
    const bool began = !mouse.ExclusionActive() && mouse.BeginExclude(rect) != 0;
    VideoDriver& video = VideoDriver::Instance();
    const int bits = video.GetBitsPerPixel();
    for (ListNode* node = pieces->FirstNode(); node != nullptr; node = node->Next()) {
        const auto* piece = static_cast<const RegionRect*>(node);
        const std::int32_t cx = piece->X1() - X1();
        const std::int32_t cy = piece->Y1() - Y1();
        // On a display deeper than 8 bits with a palette, the palette is converted and pixels pass
        // through its 16-bit table; otherwise the 8-bit pixels go out as they are.
        if (bits != 8 && palette_ != nullptr) {
            palette_->ConvertTo(bits);
            video.Present8To16(*canvas_, cx, cy, piece->Width(), piece->Height(), piece->X1(), piece->Y1(),
                               palette_->Colour16Table());
        } else {
            video.Present8(*canvas_, cx, cy, piece->Width(), piece->Height(), piece->X1(), piece->Y1());
        }
    }
    pieces.reset();
    if (began)
        mouse.EndExclude();
}

void Window::RedrawRect(const Rect& rect)
{
    // Window point to screen point: (0,0)-(9,9) in a window at (100,50) becomes (100,50)-(109,59).
    RedrawScreenRect(Rect(rect.X1() + X1(), rect.Y1() + Y1(), rect.X2() + X1(), rect.Y2() + Y1()));
}

void Window::RedrawWidget(const Widget& widget)
{
    RedrawRect(widget);
}

void Window::Redraw()
{
    if (owner_ != nullptr)
        RedrawScreenRect(owner_->ScreenRect());
}

// --- stacking and position -----------------------------------------------------------

void Window::Raise()
{
    if (owner_ == nullptr)
        return;
    // Front of the window list and of the region list, then every now-visible pixel is drawn.
    LinkedList& windows = owner_->Windows();
    windows.Remove(this);
    windows.AddFirst(this);
    regions_->Raise();
    RedrawScreenRect(owner_->ScreenRect());
}

void Window::Lower()
{
    if (owner_ == nullptr)
        return;
    LinkedList& windows = owner_->Windows();
    // With one window nothing changes. A window already last keeps its place; otherwise it goes
    // before a last window that stays behind, or to the end.
    if (windows.Count() > 1) {
        Window* last = AsWindow(windows.LastNode());
        if (last != this) {
            windows.Remove(this);
            if (last->flags_ & StaysBehind) {
                windows.SetCursor(last);
                windows.InsertBeforeCurrent(this);
            } else {
                windows.AddLast(this);
            }
        }
        // After the region list sinks, every window but the list's last redraws this window's
        // area, each through its own pieces.
        regions_->Lower();
        const Rect area(*this);
        ListNode* lastNode = windows.LastNode();
        for (ListNode* node = windows.FirstNode(); node != nullptr && node != lastNode; node = node->Next())
            AsWindow(node)->RedrawScreenRect(area);
    }
}

void Window::MoveTo(std::int32_t x, std::int32_t y)
{
    // The old rectangle is kept so each window behind this one can repaint what the move
    // uncovered; without an owner only the rectangles move.
    const Rect old(*this);
    Rect::MoveTo(x, y);
    regions_->MoveTo(x, y);
    if (owner_ == nullptr)
        return;
    RedrawScreenRect(owner_->ScreenRect());
    for (ListNode* node = Next(); node != nullptr; node = node->Next())
        AsWindow(node)->RedrawScreenRect(old);
}

void Window::MoveBy(std::int32_t dx, std::int32_t dy)
{
    MoveTo(X1() + dx, Y1() + dy);
}

// --- widgets -----------------------------------------------------------------------------

void Window::AddWidget(Widget* widget)
{
    // Added first, the newest widget wins where widgets overlap, since WidgetUnder returns the
    // first match. If the pointer already rests in the window with nothing hovered, a widget under
    // it gets MouseEnter at once.
    widget->SetWindow(this);
    widgets_->AddFirst(widget);
    widget->Draw();
    if (hovered_ == nullptr && mouseInside_) {
        if (Widget* under = WidgetUnder(lastX_, lastY_)) {
            hovered_ = under;
            std::int32_t rx, ry;
            under->Clamped(lastX_, lastY_, rx, ry);
            under->MouseEnter(rx, ry);
        }
    }
}

void Window::RemoveWidget(Widget* widget)
{
    // Null and widgets of other lists are ignored. The widget is not deleted, so the caller owns
    // it now; the hover is dropped so no more events reach it.
    if (widget == nullptr || widget->List() != widgets_)
        return;
    widget->SetWindow(nullptr);
    widgets_->Remove(widget);
    if (hovered_ == widget)
        hovered_ = nullptr;
}

Widget* Window::RemoveWidgetById(std::int32_t id)
{
    Widget* widget = FindWidget(id);
    RemoveWidget(widget);
    return widget;
}

Widget* Window::WidgetUnder(std::int32_t x, std::int32_t y)
{
    for (ListNode* node = widgets_->FirstNode(); node != nullptr; node = node->Next())
        if (AsWidget(node)->Contains(x, y))
            return AsWidget(node);
    return nullptr;
}

Widget* Window::WidgetAt(std::int32_t x, std::int32_t y)
{
    return WidgetUnder(x, y);
}

Widget* Window::FindWidget(std::int32_t id)
{
    for (ListNode* node = widgets_->FirstNode(); node != nullptr; node = node->Next())
        if (AsWidget(node)->Id() == id)
            return AsWidget(node);
    return nullptr;
}

void Window::DrawWidgets()
{
    for (ListNode* node = widgets_->FirstNode(); node != nullptr; node = node->Next())
        AsWidget(node)->Draw();
}

void Window::SetPalette(Palette* palette)
{
    // The window owns its palette: the old one is deleted unless it is the same, and TakePalette
    // hands ownership back.
    if (palette_ != palette)
        delete palette_;
    palette_ = palette;
}

Palette* Window::TakePalette()
{
    Palette* palette = palette_;
    palette_ = nullptr;
    return palette;
}

void Window::UpdateHoveredWidget()
{
    // Only the widget under the pointer gets Update.
    if (hovered_ != nullptr)
        hovered_->Update();
}

// --- the mouse handlers ------------------------------------------------------------------

void Window::MouseEnter(std::int32_t x, std::int32_t y)
{
    mouseInside_ = 1;
    lastX_ = x;
    lastY_ = y;
    if (Widget* under = WidgetUnder(x, y)) {
        hovered_ = under;
        std::int32_t rx, ry;
        under->Clamped(x, y, rx, ry);
        under->MouseEnter(rx, ry);
    }
}

void Window::MouseMove(std::int32_t x, std::int32_t y)
{
    // A move within the same widget goes to it as MouseMove; any change of widget, to or from none
    // included, goes to HandOverMouse.
    lastX_ = x;
    lastY_ = y;
    Widget* under = WidgetUnder(x, y);
    if (hovered_ != nullptr && under == hovered_) {
        std::int32_t rx, ry;
        hovered_->Clamped(x, y, rx, ry);
        hovered_->MouseMove(rx, ry);
        return;
    }
    HandOverMouse(hovered_, under, x, y);
}

int Window::MouseLeave(std::int32_t x, std::int32_t y)
{
    // A widget that refuses to let go (returns 0) stays hovered and the window returns 0 too,
    // though mouseInside_ is already cleared.
    mouseInside_ = 0;
    if (hovered_ == nullptr)
        return 1;
    std::int32_t rx, ry;
    hovered_->Relative(x, y, rx, ry);
    if (!hovered_->MouseLeave(rx, ry))
        return 0;
    hovered_ = nullptr;
    return 1;
}

// Each button handler records the point and passes it, clamped to the widget, to the hovered
// widget; with none it is dropped.
#define FORWARD_TO_HOVERED(Handler)                                      \
    void Window::Handler(std::int32_t x, std::int32_t y)                 \
    {                                                                    \
        lastX_ = x;                                                      \
        lastY_ = y;                                                      \
        if (hovered_ != nullptr) {                                       \
            std::int32_t rx, ry;                                         \
            hovered_->Clamped(x, y, rx, ry);                             \
            hovered_->Handler(rx, ry);                                   \
        }                                                                \
    }

FORWARD_TO_HOVERED(LeftUp)
FORWARD_TO_HOVERED(LeftDown)
FORWARD_TO_HOVERED(LeftRepeat)
FORWARD_TO_HOVERED(RightUp)
FORWARD_TO_HOVERED(RightDown)
FORWARD_TO_HOVERED(MiddleUp)
FORWARD_TO_HOVERED(MiddleDown)

#undef FORWARD_TO_HOVERED
