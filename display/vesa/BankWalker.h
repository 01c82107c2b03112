// Cuts a screen rectangle into pieces that each lie inside one bank window,
// the core of every copy between a canvas and the screen.
//
// In a linear mode the whole rectangle is one piece. In a banked mode each
// piece is a run of whole lines inside one window position; a line that a
// window boundary cuts becomes two pieces of one line each, the second in the
// next bank. Addresses are those of the mode: the window (window A segment x
// 16 + the offset inside the window) or the linear frame buffer.
#pragma once

#include <cstdint>

struct BankWalker {
    // Output of Next: the bank to select (-1 in linear modes), the piece's
    // first byte, the bytes of each of its lines and the number of lines.
    std::int32_t bank = -1;
    std::uint32_t address = 0;
    std::int32_t bytesPerLine = 0;
    std::int32_t lines = 0;
    // 1 while the previous piece was the first part of a cut line.
    std::int32_t split = 0;
    std::int32_t lineBytes = 0;
    std::int32_t linesLeft = 0;
    std::uint32_t offset = 0;    // of the next line start from the start of video memory
    std::uint32_t bankSize = 0;  // window bytes; 0 in linear modes
    std::int32_t bankStep = 0;   // bank numbers per window position
    std::int32_t pitch = 0;
    std::uint32_t windowBase = 0;
    std::int32_t bytesPerPixel = 0;
    std::int32_t firstPartBytes = 0; // bytes of the first part of a cut line

    // Linear modes: the frame buffer's address; banked modes: window size and
    // granularity in KB and the window's address.
    void Init(bool linear, std::uint32_t windowSizeKb, std::uint32_t granularityKb, std::uint32_t base,
              std::int32_t bytesPerScanLine, std::int32_t bitsPerPixel);
    // The rectangle in screen pixels (already clipped to the screen).
    void Start(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // The next piece: 1, or 0 when the rectangle is done.
    int Next();
};
