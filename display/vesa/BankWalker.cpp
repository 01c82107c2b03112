/*
 * Splits a rectangle of video memory into pieces for copying. Init fixes the mode geometry and
 * Start loads a rectangle. Each Next call then fills bank, address, bytesPerLine and lines for one
 * piece and advances offset and linesLeft, until it returns 0. A bankSize of 0 takes the linear
 * path, and split carries a cut line from one call to the next.
 */
#include "display/vesa/BankWalker.h"

#include <algorithm>

void BankWalker::Init(bool linear, std::uint32_t windowSizeKb, std::uint32_t granularityKb, std::uint32_t base,
                      std::int32_t bytesPerScanLine, std::int32_t bitsPerPixel)
{
    if (linear) {
        bankSize = 0;
        bankStep = 0;
    } else {
        bankSize = windowSizeKb * 1024;
        // A 64 KB window with 4 KB granularity gives 16 bank numbers per window step; a
        // granularity of 0 gives 0, so every piece selects bank 0.
        bankStep = granularityKb != 0 ? static_cast<std::int32_t>(windowSizeKb / granularityKb) : 0;
    }
    windowBase = base;
    pitch = bytesPerScanLine;
    // 15 and 16 bits both take two bytes.
    bytesPerPixel = (bitsPerPixel + 1) / 8;
}

void BankWalker::Start(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    lineBytes = width * bytesPerPixel;
    linesLeft = height;
    // The byte offset of the first pixel: x 10, y 2, pitch 640 at one byte per pixel gives 1290.
    offset = static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(pitch) +
             static_cast<std::uint32_t>(x * bytesPerPixel);
    split = 0;
    firstPartBytes = 0;
}

int BankWalker::Next()
{
    if (linesLeft <= 0)
        return 0;
    if (bankSize == 0) {
        bank = -1;
        address = windowBase + offset;
        bytesPerLine = lineBytes;
        lines = linesLeft;
        linesLeft = 0;
        return 1;
    }
    const std::uint32_t q = offset / bankSize;
    const std::uint32_t r = offset % bankSize;
    bank = static_cast<std::int32_t>(q) * bankStep;
    address = windowBase + r;
    if (split) {
        // The rest of the cut line, from the start of the next window.
        const std::uint32_t lineStart = offset - static_cast<std::uint32_t>(firstPartBytes);
        bytesPerLine = lineBytes - firstPartBytes;
        lines = 1;
        split = 0;
        --linesLeft;
        offset = lineStart + static_cast<std::uint32_t>(pitch);
        return 1;
    }
    if (r + static_cast<std::uint32_t>(lineBytes) > bankSize) {
        // A window boundary cuts this line: its first part now.
        bytesPerLine = static_cast<std::int32_t>(bankSize - r);
        firstPartBytes = bytesPerLine;
        lines = 1;
        split = 1;
        offset += static_cast<std::uint32_t>(bytesPerLine);
        return 1;
    }
    lines = pitch > 0 ? static_cast<std::int32_t>((bankSize - r) / static_cast<std::uint32_t>(pitch)) : linesLeft;
    lines = std::clamp(lines, 1, linesLeft);
    // One more line is taken when its bytes end strictly before the window's end even though a
    // whole pitch does not fit. At r 0, pitch 640 and 200-byte lines, 102 lines fit by pitch and
    // the 103rd ends at 65480, so 103 are taken.
    if (lines != linesLeft &&
        r + static_cast<std::uint64_t>(pitch) * static_cast<std::uint32_t>(lines) + static_cast<std::uint32_t>(lineBytes) <
            bankSize)
        ++lines;
    bytesPerLine = lineBytes;
    offset += static_cast<std::uint32_t>(pitch * lines);
    linesLeft -= lines;
    return 1;
}
