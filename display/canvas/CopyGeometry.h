// The clipped source and destination rectangles of a copy between two
// surfaces of different pixel sizes (the video driver's presentation).
#pragma once

#include <cstdint>

struct CopyGeometry {
    // Set by the caller.
    std::int32_t sourceWidth;         // pixels
    std::int32_t sourcePitch;         // bytes
    std::int32_t sourceHeight;
    std::int32_t sourceBytesPerPixel;
    std::int32_t destinationWidth;
    std::int32_t destinationPitch;
    std::int32_t destinationHeight;
    std::int32_t destinationBytesPerPixel;
    // Results of Clip.
    std::int32_t sourceRunWidth;      // pixels
    std::int32_t sourceRowBytes;
    std::int32_t sourceRows;
    std::int32_t sourceWidthLeft;     // source width minus run width
    std::int32_t sourceRowSkip;       // bytes from the end of a run to the next run
    std::int32_t sourceStartOffset;   // bytes
    std::int32_t destinationRunWidth;
    std::int32_t destinationRowBytes;
    std::int32_t destinationRows;
    std::int32_t destinationWidthLeft;
    std::int32_t destinationRowSkip;
    std::int32_t destinationStartOffset;

    // The constructor leaves every field as it is.
    CopyGeometry() {}

    // Clips the rectangle (sx, sy, width, height) copied to (dx, dy) against
    // both surfaces: 1 and the results filled when something remains, else 0.
    int Clip(std::int32_t sx, std::int32_t sy, std::int32_t width, std::int32_t height, std::int32_t dx,
             std::int32_t dy);
};
