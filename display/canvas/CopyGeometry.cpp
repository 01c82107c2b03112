/*
 * Clips a copy rectangle against the source surface, then against the destination, moving the
 * start on the other side by the same amount whenever an edge is cut. What remains becomes row
 * counts, byte widths and start offsets. The caller fills the eight surface fields first; the
 * result fields change only when Clip answers 1.
 */
#include "display/canvas/CopyGeometry.h"

#include <algorithm>

int CopyGeometry::Clip(std::int32_t sx, std::int32_t sy, std::int32_t width, std::int32_t height,
                       std::int32_t dx, std::int32_t dy)
{
    // 64-bit working values: extreme arguments cannot overflow.
    std::int64_t x = sx, y = sy, w = width, h = height, tx = dx, ty = dy;
    // Against the source.
    if (x < 0) {
        // A negative start shortens the run and shifts the target alike: sx -3, width 10, dx 5
        // gives x 0, w 7, tx 8.
        w += x;
        tx -= x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        ty -= y;
        y = 0;
    }
    w = std::min<std::int64_t>(w, sourceWidth - x);
    h = std::min<std::int64_t>(h, sourceHeight - y);
    if (w <= 0 || h <= 0)
        return 0;
    // Against the destination.
    if (tx < 0) {
        w += tx;
        // A cut at the destination moves the source start too, so both sides stay matched pixel
        // for pixel.
        x -= tx;
        tx = 0;
    }
    if (ty < 0) {
        h += ty;
        y -= ty;
        ty = 0;
    }
    w = std::min<std::int64_t>(w, destinationWidth - tx);
    h = std::min<std::int64_t>(h, destinationHeight - ty);
    if (w <= 0 || h <= 0)
        return 0;

    sourceRunWidth = destinationRunWidth = static_cast<std::int32_t>(w);
    sourceRows = destinationRows = static_cast<std::int32_t>(h);
    sourceRowBytes = static_cast<std::int32_t>(w * sourceBytesPerPixel);
    sourceRowSkip = sourcePitch - sourceRowBytes;
    sourceStartOffset = static_cast<std::int32_t>(y * sourcePitch + x * sourceBytesPerPixel);
    sourceWidthLeft = static_cast<std::int32_t>(sourceWidth - w);
    destinationRowBytes = static_cast<std::int32_t>(w * destinationBytesPerPixel);
    destinationRowSkip = destinationPitch - destinationRowBytes;
    destinationStartOffset = static_cast<std::int32_t>(ty * destinationPitch + tx * destinationBytesPerPixel);
    destinationWidthLeft = static_cast<std::int32_t>(destinationWidth - w);
    return 1;
}
