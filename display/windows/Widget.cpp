/*
 * Gives widgets their default behaviour, turns screen points into widget points through the
 * window's position, keeps up or down in state bit 0 and reports into the window's event queue;
 * LibraryImage holds one library object for its lifetime.
 */
#include "display/windows/Widget.h"

#include "base/containers/RingBuffer.h"
#include "base/memory/MemoryManager.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "display/windows/Window.h"

Widget::Widget(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Kind kind)
    : MouseTarget(x, y, x + width - 1, y + height - 1), kind_(kind), id_(id)
{
}

Widget::~Widget() = default;

std::unique_ptr<ListNode> Widget::Clone() const
{
    return nullptr;
}

int Widget::Enable()
{
    enabled_ = 1;
    return 1;
}

int Widget::Disable()
{
    enabled_ = 0;
    return 1;
}

int Widget::HitTest(std::int32_t screenX, std::int32_t screenY, std::int32_t& x, std::int32_t& y)
{
    // Screen point to window point, then widget point: window at (100,50), widget at
    // (10,20)-(29,39), screen (115,75) gives (5,5).
    std::int32_t wx = screenX;
    std::int32_t wy = screenY;
    if (window_ != nullptr) {
        wx -= window_->X1();
        wy -= window_->Y1();
    }
    if (!Contains(wx, wy))
        return 0;
    x = wx - X1();
    y = wy - Y1();
    return 1;
}

int Widget::IsUp() const
{
    return MemoryManager::TestBit(&state_, 0);
}

void Widget::SetUpBit(int up)
{
    MemoryManager::SetBit(&state_, 0, up);
}

void Widget::Report()
{
    if (window_ != nullptr)
        window_->Events().Put(this);
}

LibraryImage::LibraryImage(const char* name)
{
    if (name == nullptr || *name == '\0')
        return;
    // The object is released on destruction even when it is not an Image and Get is null.
    object_ = ImageLibrary().Get(name);
    image_ = dynamic_cast<Image*>(object_);
}

LibraryImage::~LibraryImage()
{
    if (object_ != nullptr)
        ImageLibrary().Release(object_);
}
