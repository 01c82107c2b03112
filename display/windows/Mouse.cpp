/*
 * Keeps the pointer state that the driver's interrupt-time routine updates and the main program
 * reads: HandleDriverEvent moves the cursor, follows the buttons and queues a record, while
 * main-program calls change the position, image, palette, visibility and exclusion inside the
 * interrupt-disable pair. EraseCursor and DrawCursor share onScreen_ and the drawn fields, so each
 * erase pastes back exactly the rectangle, depth and place of the last draw.
 */
#include "display/windows/Mouse.h"

#include "base/memory/MemoryManager.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/MouseDriver.h"

#include <algorithm>

namespace {

// The Mouse whose routine is installed (interrupt-time code reaches it here).
Mouse* current = nullptr;

constexpr std::int32_t BufferBytes = 64; // room for 32 pixels of two bytes

} // namespace

Mouse::Mouse(std::int32_t x, std::int32_t y, std::int32_t xmin, std::int32_t ymin, std::int32_t xmax,
             std::int32_t ymax)
{
    MouseDriver& driver = MouseDriver::Instance();
    driver.SetRange(xmin, ymin, xmax, ymax);
    driver.SetPosition(x, y);
    {
        // The button states start from the driver, so buttons already held show in the first
        // record.
        NestedInterruptsOff pair;
        x_ = x;
        y_ = y;
        left_ = driver.Left();
        right_ = driver.Right();
        middle_ = driver.Middle();
    }
    MemoryManager& mm = MemoryManager::Instance();
    // The interrupt-time routine reads this object and writes the queue's items, so both are
    // locked before the routine is installed.
    mm.Lock(queue_.Items(), queue_.ItemsSize());
    mm.Lock(this, sizeof *this);
    // current is set before SetEventRoutine, since an event may arrive as soon as the routine is
    // in place.
    current = this;
    driver.SetEventRoutine(&Mouse::OnDriverEvent, RoutineCodeSize);
}

Mouse::~Mouse()
{
    // The routine is removed first, so no event reaches the object while it is torn down.
    if (MouseDriver::Exists())
        MouseDriver::Instance().RemoveEventRoutine();
    if (current == this)
        current = nullptr;
    delete palette_;
    if (imageObject_ != nullptr)
        ImageLibrary().Release(imageObject_);
    for (Canvas* canvas : {saveCanvas_, cursorCanvas_}) {
        if (canvas != nullptr) {
            // Each Unlock matches the Lock that SetCursorImage made before the delete.
            canvas->Unlock();
            delete canvas;
        }
    }
    for (PixelBuffer* buffer : {saveBuffer_, cursorBuffer_}) {
        if (buffer != nullptr) {
            buffer->Unlock();
            delete buffer;
        }
    }
    MemoryManager& mm = MemoryManager::Instance();
    mm.Unlock(this, sizeof *this);
    mm.Unlock(queue_.Items(), queue_.ItemsSize());
}

MouseEvent Mouse::CurrentState() const
{
    MouseEvent e;
    e.x = x_;
    e.y = y_;
    e.left = left_;
    e.middle = middle_;
    e.right = right_;
    return e;
}

Rect Mouse::CursorRect() const
{
    // Inclusive corners: with x_ 100, y_ 50 and hot spot (3, 5) the rectangle is (97, 45)-(128,
    // 76), 32 x 32 whatever the image size.
    const std::int32_t x = x_ - hotX_;
    const std::int32_t y = y_ - hotY_;
    return Rect(x, y, x + CursorSize - 1, y + CursorSize - 1);
}

// --- the screen routines ------------------------------------------------------------

void Mouse::EraseCursor()
{
    // A second erase without a draw does nothing, so one save-under is pasted back at most once.
    if (!onScreen_)
        return;
    onScreen_ = false;
    VideoDriver& video = VideoDriver::Instance();
    if (video.GetBitsPerPixel() != drawnBits_)
        return; // the mode changed under the cursor: nothing of it is left
    // The save-under goes back at the drawn place, not at x_, y_, which may have changed since.
    if (drawnBits_ == 8)
        video.Present8(*saveCanvas_, 0, 0, drawnWidth_, drawnHeight_, drawnX_, drawnY_);
    else
        video.Present16(*saveCanvas_, 0, 0, drawnWidth_, drawnHeight_, drawnX_, drawnY_);
}

void Mouse::DrawCursor()
{
    // Drawing while already on the screen would save the cursor itself as the save-under.
    if (hidden_ || takenOff_ || cursorBuffer_ == nullptr || onScreen_)
        return;
    VideoDriver& video = VideoDriver::Instance();
    const std::int32_t bits = video.GetBitsPerPixel();
    const std::int32_t x = x_ - hotX_;
    const std::int32_t y = y_ - hotY_;
    if (bits == 8) {
        video.ReadScreen8(*saveCanvas_, 0, 0, imageWidth_, imageHeight_, x, y);
        video.Present8Transparent(*cursorCanvas_, 0, 0, imageWidth_, imageHeight_, x, y);
    } else if (bits == 15 || bits == 16) {
        if (palette_ == nullptr)
            return;
        // Converted on each draw, since the mode may be 15 or 16 bits.
        palette_->ConvertTo(bits);
        video.ReadScreen(*saveCanvas_, 0, 0, imageWidth_, imageHeight_, x, y);
        video.Present8To16Transparent(*cursorCanvas_, 0, 0, imageWidth_, imageHeight_, x, y,
                                      palette_->Colour16Table());
    } else {
        // Other depths draw nothing and onScreen_ stays false, so the next erase is a no-op.
        return;
    }
    // What was drawn is recorded so EraseCursor can undo it after the position, image size or mode
    // change.
    onScreen_ = true;
    drawnX_ = x;
    drawnY_ = y;
    drawnWidth_ = imageWidth_;
    drawnHeight_ = imageHeight_;
    drawnBits_ = bits;
}

void Mouse::MoveCursorTo(std::int32_t x, std::int32_t y)
{
    EraseCursor();
    x_ = x;
    y_ = y;
    // Only while an exclusion is active does the new position decide the cursor's removal; moving
    // into the rectangle sets takenOff_ and DrawCursor then skips.
    if (exclusionActive_)
        takenOff_ = CursorInExclusion();
    DrawCursor();
}

void Mouse::ScreenCleared()
{
    // Only the flag drops: the save-under no longer matches the screen, so nothing is pasted back.
    NestedInterruptsOff pair;
    onScreen_ = false;
}

// --- interrupt time -------------------------------------------------------------------

void Mouse::OnDriverEvent()
{
    // current is null before the constructor installs the Mouse and after its destructor, and then
    // events are ignored.
    if (current != nullptr)
        current->HandleDriverEvent();
}

void Mouse::HandleDriverEvent()
{
    const MouseDriver& driver = MouseDriver::Instance();
    const std::int32_t mask = driver.LastEventMask();
    // Mask bit 0 is a movement; the bank is saved and restored because drawing the cursor may
    // switch it.
    if ((mask & 1) != 0 && VideoDriver::Exists() && !VideoDriver::Instance().InBankedAccess()) {
        VideoDriver& video = VideoDriver::Instance();
        const int bank = video.CurrentBank();
        // The driver's position is the image corner; adding the hot spot gives x_, y_.
        MoveCursorTo(driver.X() + hotX_, driver.Y() + hotY_);
        video.SetBank(bank);
    }
    // Each button has two mask bits: the lower sets its state to 0, the higher to 1; with both,
    // the lower wins; with neither, the state stays.
    if (mask & 0x02)
        left_ = 0;
    else if (mask & 0x04)
        left_ = 1;
    if (mask & 0x08)
        right_ = 0;
    else if (mask & 0x10)
        right_ = 1;
    if (mask & 0x20)
        middle_ = 0;
    else if (mask & 0x40)
        middle_ = 1;
    // A record is queued for every event, movements included.
    queue_.Push(CurrentState());
}

// --- main program ---------------------------------------------------------------------

void Mouse::Reset(std::int32_t x, std::int32_t y, std::int32_t xmin, std::int32_t ymin, std::int32_t xmax,
                  std::int32_t ymax)
{
    MouseDriver& driver = MouseDriver::Instance();
    driver.SetRange(xmin, ymin, xmax, ymax);
    driver.SetPosition(x, y);
    // The pair lasts to the end of the function, so the move and the button reads happen together
    // against the routine.
    NestedInterruptsOff pair;
    MoveCursorTo(x, y);
    left_ = driver.Left();
    right_ = driver.Right();
    middle_ = driver.Middle();
}

void Mouse::SetPosition(std::int32_t x, std::int32_t y)
{
    MouseDriver::Instance().SetPosition(x, y);
    NestedInterruptsOff pair;
    MoveCursorTo(x, y);
}

void Mouse::SetCursorImage(const char* name, std::int32_t hotX, std::int32_t hotY)
{
    // The buffers and canvases are made with the first image and kept for later ones.
    if (cursorBuffer_ == nullptr) {
        cursorBuffer_ = new PixelBuffer(BufferBytes, CursorSize);
        saveBuffer_ = new PixelBuffer(BufferBytes, CursorSize);
        // Pixels are zeroed only when the buffer got pixel memory.
        for (PixelBuffer* buffer : {cursorBuffer_, saveBuffer_})
            if (buffer->Pixels() != nullptr)
                std::fill_n(buffer->Pixels(), static_cast<std::size_t>(BufferBytes) * CursorSize, 0);
        cursorCanvas_ = new Canvas(cursorBuffer_, 0, 0, CursorSize, CursorSize);
        saveCanvas_ = new Canvas(saveBuffer_, 0, 0, CursorSize, CursorSize);
        // Locked because interrupt-time drawing reads them.
        cursorBuffer_->Lock();
        saveBuffer_->Lock();
        cursorCanvas_->Lock();
        saveCanvas_->Lock();
    }
    PersistentObject* previous = imageObject_;
    PersistentObject* object = ImageLibrary().Get(name);
    // A name that is no Image gives a null image: the object is still kept and released later, and
    // the cursor draws as empty.
    Image* image = dynamic_cast<Image*>(object);

    NestedInterruptsOff pair;
    EraseCursor();
    imageObject_ = object;
    image_ = image;
    // Clamped to 0..32, e.g. a 40 x 20 image is drawn as 32 x 20.
    imageWidth_ = image != nullptr ? std::clamp(image->Width(), 0, CursorSize) : 0;
    imageHeight_ = image != nullptr ? std::clamp(image->Height(), 0, CursorSize) : 0;
    // The image stays where it was drawn; the reported position moves by the
    // change of the hot spot.
    x_ = x_ - hotX_ + hotX;
    // E.g. x_ 100 with the hot x changing from 0 to 4 gives x_ 104, while the corner stays at 100.
    y_ = y_ - hotY_ + hotY;
    hotX_ = hotX;
    hotY_ = hotY;
    // Index 0 is transparent, so the area outside a smaller image shows the screen.
    cursorCanvas_->Clear(0);
    if (image_ != nullptr)
        image_->Draw(*cursorCanvas_, 0, 0);
    DrawCursor();
    // The previous object is released only after image_ and the cursor canvas hold the new one.
    if (previous != nullptr)
        ImageLibrary().Release(previous);
}

void Mouse::SetCursorPalette(Palette* palette)
{
    NestedInterruptsOff pair;
    // Passing the palette already held keeps it rather than deleting it.
    if (palette_ != palette)
        delete palette_;
    palette_ = palette;
    // Converted at once to the present depth; DrawCursor converts again on each draw.
    if (palette_ != nullptr && VideoDriver::Exists())
        palette_->ConvertTo(VideoDriver::Instance().GetBitsPerPixel());
}

Palette* Mouse::TakeCursorPalette()
{
    NestedInterruptsOff pair;
    Palette* palette = palette_;
    palette_ = nullptr;
    return palette;
}

void Mouse::HideCursor()
{
    if (hidden_)
        return;
    NestedInterruptsOff pair;
    EraseCursor();
    hidden_ = 1;
}

void Mouse::ShowCursor()
{
    if (!hidden_)
        return;
    NestedInterruptsOff pair;
    hidden_ = 0;
    DrawCursor();
}

int Mouse::CursorInExclusion() const
{
    // The full 32 x 32 rectangle counts, not only the image.
    return CursorRect().Intersects(exclusion_);
}

int Mouse::BeginExclude(const Rect& rect)
{
    // Exclusions do not nest: a second BeginExclude keeps the first rectangle.
    if (exclusionActive_)
        return 0;
    exclusion_.Assign(rect);
    NestedInterruptsOff pair;
    exclusionActive_ = 1;
    if (CursorInExclusion()) {
        EraseCursor();
        takenOff_ = 1;
    }
    return 1;
}

int Mouse::EndExclude()
{
    if (!exclusionActive_)
        return 0;
    NestedInterruptsOff pair;
    // The cursor comes back only if the exclusion took it off; DrawCursor still honours hidden_.
    if (takenOff_) {
        takenOff_ = 0;
        DrawCursor();
    }
    exclusionActive_ = 0;
    return 1;
}

int Mouse::GetEvent(std::int32_t& x, std::int32_t& y, std::int32_t& left, std::int32_t& right,
                    std::int32_t& middle)
{
    NestedInterruptsOff pair;
    // e starts as the current state, which is what the outputs carry when the queue is empty.
    MouseEvent e = CurrentState();
    const int taken = queue_.Pop(e);
    x = e.x;
    y = e.y;
    left = e.left;
    right = e.right;
    middle = e.middle;
    return taken;
}

int Mouse::HasEvents()
{
    NestedInterruptsOff pair;
    return queue_.NotEmpty();
}

void Mouse::FlushEvents()
{
    NestedInterruptsOff pair;
    queue_.Clear();
}
