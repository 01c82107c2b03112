/*
 * An 8-bit drawing surface that views a rectangle of a PixelBuffer: origin_ points at the
 * rectangle's first byte, and rows are pitch_ bytes apart, the buffer's width. Every constructor
 * and Attach take the library's standard font 0, which SetFont swaps and the destructor releases.
 * Positions are clipped to the rectangle before each fill or copy, and cursor helpers set where
 * text goes. The destructor deletes any span mask still attached, and TakeAttachment hands one
 * over.
 */
#include "display/canvas/Canvas.h"

#include "base/memory/MemoryManager.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/images/Font.h"
#include "display/images/ResourceLibrary.h"

#include <algorithm>
#include <cstring>

namespace {

// The clipped rectangle of a byte operation, relative to the canvas.
struct Clipped {
    std::int32_t x, y, width, height;
};

// A start point is compared with the canvas size as unsigned numbers, so that
// a negative x or y draws nothing; the size is cut at the right and bottom
// edges. A non-positive size draws nothing.
bool ClipStart(std::int32_t x, std::int32_t y, std::int64_t width, std::int64_t height, std::int32_t canvasWidth,
               std::int32_t canvasHeight, Clipped& out)
{
    // As unsigned numbers a negative start becomes huge, e.g. x = -3, so the whole operation is
    // skipped rather than clipped.
    if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(canvasWidth)
        || static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(canvasHeight))
        return false;
    // The size is cut at the edges in 64-bit arithmetic: a width of 100 at x = 600 on a 640-wide
    // canvas becomes 40.
    width = std::min<std::int64_t>(width, static_cast<std::int64_t>(canvasWidth) - x);
    height = std::min<std::int64_t>(height, static_cast<std::int64_t>(canvasHeight) - y);
    if (width <= 0 || height <= 0)
        return false;
    out = Clipped{x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    return true;
}

} // namespace

Canvas::Canvas()
{
    TakeFont(StandardFontName(0).CStr());
}

Canvas::Canvas(PixelBuffer* buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    SetGeometry(buffer, x, y, width, height);
    TakeFont(StandardFontName(0).CStr());
}

Canvas::Canvas(PixelBuffer* buffer)
{
    SetGeometry(buffer, 0, 0, buffer != nullptr ? buffer->Width() : 0, buffer != nullptr ? buffer->Height() : 0);
    TakeFont(StandardFontName(0).CStr());
}

Canvas::~Canvas()
{
    DropFont();
    delete attachment_;
}

void Canvas::SetGeometry(PixelBuffer* buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height)
{
    buffer_ = buffer;
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    // The right and bottom edges and the largest x and y are computed with unsigned wrap-around,
    // so a width of 0 gives maxX_ = -1 without signed overflow.
    right_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(width));
    bottom_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(height));
    maxX_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(width) - 1u);
    maxY_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(height) - 1u);
    pitch_ = buffer != nullptr ? buffer->Width() : 0;
    origin_ = nullptr;
    // origin_ stays null without pixels, and every drawing function returns early on a null
    // origin.
    if (buffer != nullptr && buffer->Pixels() != nullptr)
        origin_ = buffer->Pixels() + static_cast<std::ptrdiff_t>(y) * pitch_ + x;
}

void Canvas::ResetText()
{
    cursorX_ = 0;
    cursorY_ = 0;
    radix_ = 10;
    decimals_ = 5;
    alignment_ = AlignLeft;
    radixPrefix_ = 0;
    colour_ = 1;
    background_ = 0;
}

void Canvas::Attach(PixelBuffer* buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    SetGeometry(buffer, x, y, width, height);
    ResetText();
    DropFont();
    // The old font is released before the standard one is taken, so each canvas holds one library
    // reference at a time.
    TakeFont(StandardFontName(0).CStr());
    // The field is cleared without destroying the mask spans: a caller that
    // re-points the canvas of a 3D view keeps them through TakeAttachment.
    attachment_ = nullptr;
}

void Canvas::SetAttachment(SpanMask* attachment)
{
    attachment_ = attachment;
}

SpanMask* Canvas::TakeAttachment()
{
    SpanMask* attachment = attachment_;
    attachment_ = nullptr;
    return attachment;
}

int Canvas::Lock()
{
    // Always reports 1; the memory manager locks the canvas object itself, not its pixels.
    MemoryManager::Instance().Lock(this, sizeof *this);
    return 1;
}

int Canvas::Unlock()
{
    MemoryManager::Instance().Unlock(this, sizeof *this);
    return 1;
}

void Canvas::TakeFont(const char* name)
{
    fontObject_ = FontLibrary().Get(name);
    font_ = dynamic_cast<Font*>(fontObject_);
}

void Canvas::DropFont()
{
    FontLibrary().Release(fontObject_);
    fontObject_ = nullptr;
    font_ = nullptr;
}

void Canvas::SetFont(const char* name)
{
    // The old font is released before the new name is looked up; when the new font is missing,
    // font_ is left null.
    DropFont();
    TakeFont(name);
}

void Canvas::ApplyColours()
{
    if (font_ != nullptr) {
        font_->SetColour(colour_);
        font_->SetBackground(background_);
    }
}

void Canvas::SetCursor(std::int32_t x, std::int32_t y)
{
    cursorX_ = x;
    cursorY_ = y;
}

namespace {

std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Sub32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Halves toward zero, as the signed division by 2 does.
std::int32_t Half(std::int64_t value)
{
    return static_cast<std::int32_t>(value / 2);
}

} // namespace

void Canvas::MoveCursor(std::int32_t dx, std::int32_t dy)
{
    // Wrap-around addition, so moving past the int32 range wraps instead of overflowing.
    cursorX_ = Add32(cursorX_, dx);
    cursorY_ = Add32(cursorY_, dy);
}

void Canvas::CentreCursor(std::int32_t y, std::int32_t textWidth)
{
    cursorY_ = y;
    // Centres across the canvas width, e.g. 640 and a text of 101 give (640 - 101) / 2 = 269; a
    // text wider than the canvas gives a negative x.
    cursorX_ = Half(static_cast<std::int64_t>(width_) - textWidth);
}

void Canvas::PrintCentred(std::int32_t y, const char* text)
{
    CentreCursor(y, TextWidth(text));
    PrintText(text);
}

void Canvas::CentreCursorAt(std::int32_t centreX, std::int32_t y, std::int32_t textWidth)
{
    cursorY_ = y;
    // e.g. centre 320 and a width of 101 give 320 - 50 = 270.
    cursorX_ = Sub32(centreX, textWidth / 2);
}

void Canvas::CentreCursorBetween(std::int32_t left, std::int32_t right, std::int32_t y, std::int32_t textWidth)
{
    cursorY_ = y;
    // e.g. left 100, right 300 and a width of 51 give 100 + 149 / 2 = 174; the halving rounds
    // toward zero.
    cursorX_ = static_cast<std::int32_t>(left + Half(static_cast<std::int64_t>(right) - left - textWidth));
}

void Canvas::Clear(std::int32_t value)
{
    if (origin_ == nullptr || width_ <= 0 || height_ <= 0)
        return;
    // The whole rectangle is filled with the low byte of the value, and each row skips the gap to
    // the next row's start.
    MemoryManager::FillRect(origin_, static_cast<std::size_t>(width_), static_cast<std::size_t>(height_),
                            pitch_ - width_, value & 0xFF);
}

void Canvas::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t colour)
{
    Clipped r;
    if (origin_ == nullptr || !ClipStart(x, y, width, height, width_, height_, r))
        return;
    std::uint8_t* first = origin_ + static_cast<std::ptrdiff_t>(r.y) * pitch_ + r.x;
    MemoryManager::FillRect(first, static_cast<std::size_t>(r.width), static_cast<std::size_t>(r.height),
                            pitch_ - r.width, colour & 0xFF);
}

void Canvas::FillRectDithered(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                              std::int32_t colour)
{
    Clipped r;
    if (origin_ == nullptr || !ClipStart(x, y, width, height, width_, height_, r))
        return;
    const auto value = static_cast<std::uint8_t>(colour);
    std::uint8_t* line = origin_ + static_cast<std::ptrdiff_t>(r.y) * pitch_ + r.x;
    // Even rows start at column 1 and odd rows at column 0, counted from the clipped corner, which
    // gives a checkerboard over half the pixels.
    for (std::int32_t j = 0; j < r.height; ++j, line += pitch_)
        for (std::int32_t i = (j & 1) == 0 ? 1 : 0; i < r.width; i += 2)
            line[i] = value;
}

// The copies test the source start against this canvas and the target start
// against the target, and cut the size against both canvases: a source
// rectangle that runs past this canvas is cut to it as well, so that no byte
// outside the source canvas is read.
void Canvas::Blit(Canvas& target, std::int32_t sx, std::int32_t sy, std::int32_t width, std::int32_t height,
                  std::int32_t tx, std::int32_t ty)
{
    Clipped s, t;
    if (origin_ == nullptr || target.origin_ == nullptr || !ClipStart(sx, sy, width, height, width_, height_, s)
        || !ClipStart(tx, ty, s.width, s.height, target.width_, target.height_, t))
        return;
    // The source is clipped first and the target clip uses the already-cut size, so both
    // rectangles end up width by height; the start offsets are the unclipped ones, which ClipStart
    // never moves.
    const std::uint8_t* from = origin_ + static_cast<std::ptrdiff_t>(sy) * pitch_ + sx;
    std::uint8_t* to = target.origin_ + static_cast<std::ptrdiff_t>(ty) * target.pitch_ + tx;
    MemoryManager::CopyRect(from, to, static_cast<std::size_t>(t.width), static_cast<std::size_t>(t.height),
                            pitch_ - t.width, target.pitch_ - t.width);
}

void Canvas::BlitTransparent(Canvas& target, std::int32_t sx, std::int32_t sy, std::int32_t width,
                             std::int32_t height, std::int32_t tx, std::int32_t ty)
{
    Clipped s, t;
    if (origin_ == nullptr || target.origin_ == nullptr || !ClipStart(sx, sy, width, height, width_, height_, s)
        || !ClipStart(tx, ty, s.width, s.height, target.width_, target.height_, t))
        return;
    const std::uint8_t* from = origin_ + static_cast<std::ptrdiff_t>(sy) * pitch_ + sx;
    std::uint8_t* to = target.origin_ + static_cast<std::ptrdiff_t>(ty) * target.pitch_ + tx;
    // Rows are copied one at a time through the memory manager's transparent byte copy, which
    // decides which bytes are skipped.
    for (std::int32_t line = 0; line < t.height; ++line, from += pitch_, to += target.pitch_)
        MemoryManager::CopyTransparent8(from, to, static_cast<std::size_t>(t.width));
}

void Canvas::RemapColours(const Palette& sourcePalette, const Palette& targetPalette, std::int32_t tolerance)
{
    std::uint8_t map[256];
    // The map is built from all 256 entries of the source palette before the null-origin check,
    // then every pixel is replaced by its entry, e.g. a pixel of 5 becomes the target palette's
    // nearest match to source colour 5 within the tolerance.
    for (int i = 0; i < 256; ++i) {
        std::uint8_t rgb[3];
        sourcePalette.GetColour(i, rgb);
        map[i] = static_cast<std::uint8_t>(targetPalette.FindNearest(rgb, tolerance));
    }
    if (origin_ == nullptr)
        return;
    std::uint8_t* line = origin_;
    for (std::int32_t j = 0; j < height_; ++j, line += pitch_)
        for (std::int32_t i = 0; i < width_; ++i)
            line[i] = map[line[i]];
}
