#include "display/images/Glyph.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ImageCodecs.h"

#include <algorithm>

namespace {

// The cell fill of the 16-bit glyphs. The 8-bit glyphs fill their cell with
// the canvas's byte fill; on a 16-bit canvas that would fill half the cell
// with a byte pattern, so the 16-bit glyphs fill in pixels with the 16-bit
// colour, clipped by the same rules as the byte fill (a start point outside
// the canvas fills nothing, the size is cut at the right and bottom edges).
void FillCell16(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::uint32_t colour)
{
    if (canvas.Buffer() == nullptr || canvas.Buffer()->Pixels() == nullptr)
        return;
    if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(canvas.GetWidth())
        || static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(canvas.GetHeight()))
        return;
    const std::int64_t w = std::min<std::int64_t>(width, static_cast<std::int64_t>(canvas.GetWidth()) - x);
    const std::int64_t h = std::min<std::int64_t>(height, static_cast<std::int64_t>(canvas.GetHeight()) - y);
    const std::int64_t pitch = canvas.Pitch();
    std::uint8_t* line = canvas.Buffer()->Pixels() + (static_cast<std::int64_t>(canvas.GetY()) + y) * pitch
                         + 2 * (static_cast<std::int64_t>(canvas.GetX()) + x);
    for (std::int64_t j = 0; j < h; ++j, line += pitch)
        for (std::int64_t i = 0; i < w; ++i)
            imagecodec::Store16(line + 2 * i, colour);
}

} // namespace

Glyph::~Glyph() = default;

int Glyph::Read(File& file)
{
    return GetImage().Read(file);
}

int Glyph::Write(File& file)
{
    return GetImage().Write(file);
}

void Glyph_Rle::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    if (background_ != Canvas::NoBackground)
        canvas.FillRect(x, y, Width(), Height(), background_);
    image_.Draw(canvas, x, y);
}

void Glyph_Shape::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    if (background_ != Canvas::NoBackground)
        canvas.FillRect(x, y, Width(), Height(), background_);
    image_.DrawInColour(canvas, x, y, foreground_);
}

void Glyph_Shape16::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    if (background_ != Canvas::NoBackground)
        FillCell16(canvas, x, y, Width(), Height(), static_cast<std::uint32_t>(background_));
    image_.DrawInColour(canvas, x, y, foreground_);
}

void Glyph_Rle16::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    if (background_ != Canvas::NoBackground)
        FillCell16(canvas, x, y, Width(), Height(), static_cast<std::uint32_t>(background_));
    image_.Draw(canvas, x, y);
}
