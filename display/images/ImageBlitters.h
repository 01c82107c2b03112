// The routines that put image pixels on a canvas, one per image kind, each
// clipped to the canvas (except the compiled stores, which are drawn only when
// the whole image lies inside the canvas), plus the capture of a buffer
// rectangle.
//
// Units: for the 8-bit kinds x, widths and the canvas rectangle are bytes; for
// the 16-bit kinds they are pixels, and pixel (X, Y) of the buffer lies at
// byte pixels + Y x buffer width + 2X.
#pragma once

#include "display/images/ImageCodecs.h"

#include <cstdint>

class Canvas;
class PixelBuffer;

namespace blit {

// The geometry of one image draw after clipping.
struct ImageClip {
    std::int32_t clipTop, clipLeft, clipRight, clipBottom;
    std::int64_t destX, destY; // first destination pixel, buffer coordinates
    std::int32_t lines, columns;
};

// Clips an image of the size drawn at (x + offsetX, y + offsetY) of the
// canvas; false when nothing is visible.
bool ClipImage(std::int32_t width, std::int32_t height, std::int32_t offsetX, std::int32_t offsetY,
               const Canvas& canvas, std::int32_t x, std::int32_t y, ImageClip& clip);

void DrawRaw(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
             std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y);

// Run-length data: Bytes8 copies pixel bytes (8-bit canvas); Shape writes the
// low byte of the colour (8-bit) or, with sixteen set, its low 16 bits
// (16-bit canvas); Pixels16 copies 16-bit pixels (16-bit canvas).
void DrawRunLength(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
                   std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y, imagecodec::RunKind kind,
                   bool sixteen, std::uint32_t colour);

// The compiled stores at (x, y) of the canvas, without offsets: drawn only
// when the whole image lies inside the canvas, since the stores themselves
// are not clipped.
void DrawCompiled(const std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                  Canvas& canvas, std::int32_t x, std::int32_t y);

// Copies the rectangle of the buffer line by line into target (width x
// height bytes). Bytes outside the buffer are taken as 0, so that nothing
// outside it is read.
void Capture(const PixelBuffer& buffer, std::uint8_t* target, std::int32_t x, std::int32_t y, std::int32_t width,
             std::int32_t height);

// Nearest-neighbour scaled draw of 8-bit raw pixels (steps in 16.16).
void DrawScaled(const std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t offsetX,
                std::int32_t offsetY, Canvas& canvas, std::int32_t x, std::int32_t y, float scaleX, float scaleY);

} // namespace blit
