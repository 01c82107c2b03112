// The mouse of the window system: the pointer position and buttons, a
// software cursor drawn straight onto the screen, and the queue of driver
// events for the event pump (display/windows/WindowSystem.h).
//
// The Mouse installs its event routine in the MouseDriver. At interrupt time,
// on every driver event, it moves the cursor (erase, new position, draw),
// follows the button changes and appends a record to its queue of 64, which
// drops records when it is full.
//
// Position: x, y are the driver's pixel position plus the hot spot of the
// cursor image; the image is drawn with its top-left corner at (x - hot x,
// y - hot y). The cursor rectangle of the exclusion tests is 32 x 32 pixels
// from that corner.
//
// Cursor states: no image yet (nothing is ever drawn), hidden (the start),
// shown, and shown but taken off the screen because it overlaps the
// exclusion rectangle. Hiding is a flag, not a count. While an exclusion is
// active (BeginExclude .. EndExclude) the cursor disappears whenever it
// overlaps the rectangle and comes back when it leaves it; callers bracket
// every direct screen write with an exclusion.
//
// Drawing: the screen under the cursor is saved into the save-under canvas
// and the cursor canvas (8-bit, index 0 transparent) is copied over it,
// through the cursor palette's 16-bit colours in 15/16-bit modes. While the
// video driver's banked-access counter is above 0 (the main program is
// copying to a banked screen), a movement event changes neither the position
// nor the cursor; when the routine draws, it restores the bank afterwards.
//
// Every main-program operation that touches the position, the buttons, the
// cursor or the queue runs inside the nesting interrupt-disable pair.
//
// Choices where the behaviour was left open, and faults mended:
// - The cursor is taken off exactly where it was drawn: the routines remember
//   whether and where the cursor is on the screen, so that erasing never
//   pastes a save-under that was not taken (a second draw without an erase,
//   a position set while the cursor was shown, a mode set that cleared the
//   screen under it).
// - SetPosition and Reset move the drawn cursor at once (erase, move, draw)
//   instead of leaving the image at its old place until the next movement.
// - GetEvent on an empty queue answers 0 and yields the current position and
//   buttons.
// - In a 15/16-bit mode without a cursor palette the cursor is not drawn.
// - A cursor image larger than 32 x 32 is cut to 32 x 32 (the size of the
//   cursor buffers).
#pragma once

#include "display/canvas/Rect.h"
#include "display/windows/MouseEventQueue.h"

#include <cstdint>

class Canvas;
class Image;
class Palette;
class PersistentObject;
class PixelBuffer;

class Mouse {
public:
    static constexpr std::int32_t CursorSize = 32;
    static constexpr std::uint32_t RoutineCodeSize = 1024;

    Mouse(std::int32_t x, std::int32_t y, std::int32_t xmin, std::int32_t ymin, std::int32_t xmax,
          std::int32_t ymax);
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // Range, position and button states again.
    void Reset(std::int32_t x, std::int32_t y, std::int32_t xmin, std::int32_t ymin, std::int32_t xmax,
               std::int32_t ymax);
    void SetPosition(std::int32_t x, std::int32_t y);

    // The cursor image from the image library, with its hot spot.
    void SetCursorImage(const char* name, std::int32_t hotX, std::int32_t hotY);
    // Takes ownership (the previous palette is destroyed).
    void SetCursorPalette(Palette* palette);
    // Returns the palette and gives up ownership.
    Palette* TakeCursorPalette();

    void HideCursor();
    void ShowCursor();

    // 1, or 0 when an exclusion is already active.
    int BeginExclude(const Rect& rect);
    // 1, or 0 when none is active.
    int EndExclude();
    int CursorInExclusion() const;

    // 1 with the oldest record, or 0 (the current state) when none waits.
    int GetEvent(std::int32_t& x, std::int32_t& y, std::int32_t& left, std::int32_t& right, std::int32_t& middle);
    int HasEvents();
    void FlushEvents();

    // The screen routines (also at interrupt time).
    void EraseCursor();
    void DrawCursor();
    // A mode set cleared the screen: the cursor is no longer on it (its
    // save-under is stale). The next draw puts it back.
    void ScreenCleared();

    // The event routine installed in the MouseDriver (interrupt time).
    static void OnDriverEvent();

    // State (reading it from the main program is for tests and for callers
    // inside the interrupt-disable pair).
    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    std::int32_t Left() const { return left_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Middle() const { return middle_; }
    std::int32_t HotX() const { return hotX_; }
    std::int32_t HotY() const { return hotY_; }
    std::int32_t Hidden() const { return hidden_; }
    std::int32_t TakenOff() const { return takenOff_; }
    std::int32_t ExclusionActive() const { return exclusionActive_; }
    const Rect& Exclusion() const { return exclusion_; }
    bool OnScreen() const { return onScreen_; }
    std::int32_t ImageWidth() const { return imageWidth_; }
    std::int32_t ImageHeight() const { return imageHeight_; }
    const Palette* CursorPalette() const { return palette_; }
    const MouseEventQueue& Queue() const { return queue_; }
    Canvas* CursorCanvas() const { return cursorCanvas_; }

private:
    void HandleDriverEvent();
    Rect CursorRect() const;
    // The position and buttons as a queue record.
    MouseEvent CurrentState() const;
    // Erase, new position, draw (taken off while it overlaps an active
    // exclusion); runs with interrupts off: inside the pair or at interrupt
    // time.
    void MoveCursorTo(std::int32_t x, std::int32_t y);

    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t left_ = 1;
    std::int32_t right_ = 1;
    std::int32_t middle_ = 1;
    std::int32_t hotX_ = 0;
    std::int32_t hotY_ = 0;
    PixelBuffer* saveBuffer_ = nullptr;
    Canvas* saveCanvas_ = nullptr;
    PixelBuffer* cursorBuffer_ = nullptr;
    Canvas* cursorCanvas_ = nullptr;
    PersistentObject* imageObject_ = nullptr; // as the image library gave it
    Image* image_ = nullptr;
    Palette* palette_ = nullptr;
    std::int32_t hidden_ = 1;
    Rect exclusion_;
    std::int32_t exclusionActive_ = 0;
    std::int32_t takenOff_ = 0;
    MouseEventQueue queue_;
    std::int32_t imageWidth_ = 0;
    std::int32_t imageHeight_ = 0;
    // Where the cursor stands on the screen while it is drawn.
    bool onScreen_ = false;
    std::int32_t drawnX_ = 0;
    std::int32_t drawnY_ = 0;
    std::int32_t drawnWidth_ = 0;
    std::int32_t drawnHeight_ = 0;
    std::int32_t drawnBits_ = 0;
};
