#include "display/images/ImageBlitters.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace blit {

using imagecodec::Le16;
using imagecodec::RunKind;

bool ClipImage(std::int32_t width, std::int32_t height, std::int32_t offsetX, std::int32_t offsetY,
               const Canvas& canvas, std::int32_t x, std::int32_t y, ImageClip& clip)
{
    if (width <= 0 || height <= 0 || canvas.Buffer() == nullptr || canvas.Buffer()->Pixels() == nullptr)
        return false;
    // Buffer coordinates in 64 bits: offsets from a file may be extreme.
    const std::int64_t X = static_cast<std::int64_t>(x) + offsetX + canvas.GetX();
    const std::int64_t Y = static_cast<std::int64_t>(y) + offsetY + canvas.GetY();
    const std::int64_t left = canvas.GetX(), top = canvas.GetY();
    const std::int64_t right = static_cast<std::int64_t>(canvas.GetX()) + canvas.GetWidth();
    const std::int64_t bottom = static_cast<std::int64_t>(canvas.GetY()) + canvas.GetHeight();
    const std::int64_t clipTop = Y < top ? top - Y : 0;
    const std::int64_t clipLeft = X < left ? left - X : 0;
    const std::int64_t clipRight = std::max<std::int64_t>(X + width - right, 0);
    const std::int64_t clipBottom = std::max<std::int64_t>(Y + height - bottom, 0);
    if (clipTop >= height || clipBottom >= height || clipLeft >= width || clipRight >= width)
        return false;
    const std::int64_t lines = height - clipTop - clipBottom;
    const std::int64_t columns = width - clipLeft - clipRight;
    if (lines <= 0 || columns <= 0)
        return false;
    clip.clipTop = static_cast<std::int32_t>(clipTop);
    clip.clipLeft = static_cast<std::int32_t>(clipLeft);
    clip.clipRight = static_cast<std::int32_t>(clipRight);
    clip.clipBottom = static_cast<std::int32_t>(clipBottom);
    clip.destX = std::max(X, left);
    clip.destY = std::max(Y, top);
    clip.lines = static_cast<std::int32_t>(lines);
    clip.columns = static_cast<std::int32_t>(columns);
    return true;
}

void DrawRaw(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
             std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y)
{
    ImageClip c;
    if (data == nullptr || !ClipImage(width, height, offsetX, offsetY, canvas, x, y, c))
        return;
    const std::int64_t pitch = canvas.Pitch();
    const std::uint8_t* source = data + static_cast<std::int64_t>(c.clipTop) * width + c.clipLeft;
    std::uint8_t* line = canvas.Buffer()->Pixels() + c.destY * pitch + c.destX;
    for (std::int32_t j = 0; j < c.lines; ++j, source += width, line += pitch)
        std::memcpy(line, source, static_cast<std::size_t>(c.columns));
}

namespace {

// Passes over one line of run-length data.
const std::uint8_t* SkipLine(const std::uint8_t* p, int dataBytes)
{
    for (;;) {
        const std::uint32_t count = Le16(p + 2);
        p += 4;
        if (count == 0)
            return p;
        p += static_cast<std::size_t>(count) * dataBytes;
    }
}

// Writes count visible pixels at d from the pixel data s.
template <RunKind Kind, bool Sixteen>
inline void WriteRun(std::uint8_t* d, const std::uint8_t* s, std::uint32_t count, std::uint32_t colour)
{
    if constexpr (Kind == RunKind::Bytes8) {
        std::memcpy(d, s, count);
    } else if constexpr (Kind == RunKind::Pixels16) {
        std::memcpy(d, s, 2 * static_cast<std::size_t>(count));
    } else if constexpr (!Sixteen) {
        std::memset(d, static_cast<int>(colour & 0xFF), count);
    } else {
        for (std::uint32_t i = 0; i < count; ++i)
            imagecodec::Store16(d + 2 * i, colour);
    }
}

template <RunKind Kind, bool Sixteen>
void DrawRunLengthT(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
                    std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y, std::uint32_t colour)
{
    ImageClip c;
    if (data == nullptr || !ClipImage(width, height, offsetX, offsetY, canvas, x, y, c))
        return;
    constexpr int unit = Sixteen ? 2 : 1;
    constexpr int dataBytes = imagecodec::DataBytes(Kind);
    const std::int64_t pitch = canvas.Pitch();
    const std::uint8_t* p = data;
    for (std::int32_t j = 0; j < c.clipTop; ++j)
        p = SkipLine(p, dataBytes);
    std::uint8_t* line = canvas.Buffer()->Pixels() + c.destY * pitch + unit * c.destX;

    if (c.clipLeft == 0 && c.clipRight == 0) {
        // Fast path: whole lines.
        for (std::int32_t j = 0; j < c.lines; ++j, line += pitch) {
            std::uint8_t* d = line;
            for (;;) {
                const std::uint32_t skip = Le16(p);
                const std::uint32_t count = Le16(p + 2);
                p += 4;
                d += static_cast<std::size_t>(skip) * unit;
                if (count == 0)
                    break;
                WriteRun<Kind, Sixteen>(d, p, count, colour);
                d += static_cast<std::size_t>(count) * unit;
                p += static_cast<std::size_t>(count) * dataBytes;
            }
        }
        return;
    }
    // Clipped path: the columns clipLeft .. width - clipRight - 1 are written.
    const std::int64_t first = c.clipLeft;
    const std::int64_t end = static_cast<std::int64_t>(width) - c.clipRight;
    for (std::int32_t j = 0; j < c.lines; ++j, line += pitch) {
        std::int64_t column = 0;
        for (;;) {
            const std::uint32_t skip = Le16(p);
            const std::uint32_t count = Le16(p + 2);
            p += 4;
            column += skip;
            if (count == 0)
                break;
            const std::int64_t a = std::max(column, first);
            const std::int64_t b = std::min<std::int64_t>(column + count, end);
            if (a < b)
                WriteRun<Kind, Sixteen>(line + (a - first) * unit, p + (a - column) * dataBytes,
                                        static_cast<std::uint32_t>(b - a), colour);
            p += static_cast<std::size_t>(count) * dataBytes;
            column += count;
        }
    }
}

} // namespace

void DrawRunLength(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
                   std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y, RunKind kind, bool sixteen,
                   std::uint32_t colour)
{
    switch (kind) {
    case RunKind::Bytes8:
        DrawRunLengthT<RunKind::Bytes8, false>(data, width, height, offsetX, offsetY, canvas, x, y, colour);
        break;
    case RunKind::Pixels16:
        DrawRunLengthT<RunKind::Pixels16, true>(data, width, height, offsetX, offsetY, canvas, x, y, colour);
        break;
    case RunKind::Shape:
        if (sixteen)
            DrawRunLengthT<RunKind::Shape, true>(data, width, height, offsetX, offsetY, canvas, x, y, colour);
        else
            DrawRunLengthT<RunKind::Shape, false>(data, width, height, offsetX, offsetY, canvas, x, y, colour);
        break;
    }
}

void DrawCompiled(const std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                  Canvas& canvas, std::int32_t x, std::int32_t y)
{
    if (data == nullptr || canvas.Origin() == nullptr)
        return;
    // The original ran the stores wherever the caller put the image; a
    // compiled image that does not lie wholly inside the canvas is not drawn.
    if (x < 0 || y < 0 || static_cast<std::int64_t>(x) + width > canvas.GetWidth()
        || static_cast<std::int64_t>(y) + height > canvas.GetHeight())
        return;
    std::uint8_t* line = canvas.Origin() + static_cast<std::int64_t>(y) * canvas.Pitch() + x;
    imagecodec::WalkCompiled(data, size, width, height, line, canvas.Pitch());
}

void Capture(const PixelBuffer& buffer, std::uint8_t* target, std::int32_t x, std::int32_t y, std::int32_t width,
             std::int32_t height)
{
    if (target == nullptr || width <= 0 || height <= 0)
        return;
    const std::int64_t bw = buffer.Width(), bh = buffer.Height();
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, bw);
    for (std::int32_t j = 0; j < height; ++j) {
        std::uint8_t* out = target + static_cast<std::int64_t>(j) * width;
        const std::int64_t line = static_cast<std::int64_t>(y) + j;
        if (buffer.Pixels() == nullptr || line < 0 || line >= bh || left >= right) {
            std::memset(out, 0, static_cast<std::size_t>(width));
            continue;
        }
        std::memset(out, 0, static_cast<std::size_t>(left - x));
        std::memcpy(out + (left - x), buffer.Pixels() + line * bw + left, static_cast<std::size_t>(right - left));
        std::memset(out + (right - x), 0, static_cast<std::size_t>(static_cast<std::int64_t>(x) + width - right));
    }
}

namespace {

// The 16.16 source step of a scale: 65536 / scale truncated toward zero for a
// positive scale, the largest value for a negative one (only the first source
// column or line is drawn), none for zero. A positive scale so small that the
// step would not fit takes the largest step as well (the original's
// conversion gave a negative step there).
bool StepOf(float scale, std::int64_t& step)
{
    if (std::isnan(scale) || scale == 0.0f)
        return false;
    if (scale < 0.0f) {
        step = 2147483647;
        return true;
    }
    const double exact = 65536.0 / static_cast<double>(scale);
    step = exact >= 2147483647.0 ? 2147483647 : static_cast<std::int64_t>(exact);
    return true;
}

// The destination range of one axis: destination position c shows source
// position pos(c) = -offset x 65536 + 32767 + (c - at) x step (16.16), and is
// drawn when it lies on the canvas (0 .. size-1) and pos(c) >> 16 lies in the
// image. The original found the first such c by moving a start position one
// step at a time; the result is the same range. It could start at a negative
// source position for a positive offset; here the range starts where the
// source does.
bool AxisRange(std::int32_t at, std::int32_t offset, std::int64_t step, std::int32_t canvasSize,
               std::int32_t imageSize, std::int64_t& first, std::int64_t& firstPos, std::int64_t& count)
{
    if (canvasSize <= 0 || imageSize <= 0 || step <= 0)
        return false;
    const std::int64_t pos0 = -static_cast<std::int64_t>(offset) * 65536 + 32767;
    const std::int64_t limit = static_cast<std::int64_t>(imageSize) << 16; // first position past the image
    // Smallest c with pos(c) >= 0: c >= at + ceil(-pos0 / step).
    auto ceilDiv = [](std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    auto floorDiv = [](std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const std::int64_t lo = static_cast<std::int64_t>(at) + ceilDiv(-pos0, step);
    // Largest c with pos(c) < limit: c <= at + floor((limit - 1 - pos0) / step).
    const std::int64_t hi = static_cast<std::int64_t>(at) + floorDiv(limit - 1 - pos0, step);
    first = std::max<std::int64_t>(lo, 0);
    const std::int64_t last = std::min<std::int64_t>(hi, static_cast<std::int64_t>(canvasSize) - 1);
    if (first > last)
        return false;
    firstPos = pos0 + (first - at) * step;
    count = last - first + 1;
    return true;
}

} // namespace

void DrawScaled(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
                std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y, float scaleX, float scaleY)
{
    std::int64_t stepX = 0, stepY = 0;
    if (data == nullptr || canvas.Origin() == nullptr || !StepOf(scaleX, stepX) || !StepOf(scaleY, stepY))
        return;
    std::int64_t firstX, posX, columns, firstY, posY, lines;
    if (!AxisRange(x, offsetX, stepX, canvas.GetWidth(), width, firstX, posX, columns)
        || !AxisRange(y, offsetY, stepY, canvas.GetHeight(), height, firstY, posY, lines))
        return;
    const std::int64_t pitch = canvas.Pitch();
    // The source columns of a group of 160 destination columns are computed
    // once and used for every line.
    constexpr int kGroup = 160;
    std::int32_t sourceColumn[kGroup];
    for (std::int64_t group = 0; group < columns; group += kGroup) {
        const int n = static_cast<int>(std::min<std::int64_t>(kGroup, columns - group));
        for (int i = 0; i < n; ++i)
            sourceColumn[i] = static_cast<std::int32_t>((posX + (group + i) * stepX) >> 16);
        std::int64_t lpos = posY;
        std::uint8_t* line = canvas.Origin() + firstY * pitch + firstX + group;
        for (std::int64_t j = 0; j < lines; ++j, lpos += stepY, line += pitch) {
            const std::uint8_t* source = data + (lpos >> 16) * width;
            for (int i = 0; i < n; ++i)
                line[i] = source[sourceColumn[i]];
        }
    }
}

} // namespace blit
