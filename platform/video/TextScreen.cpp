/*
 * Lays text out on a fixed grid of character cells as a teletype would, scrolling at the bottom,
 * then renders that grid with the ROM font: Picture calls Cells and paints each cell's glyph over
 * the background.
 */
#include "platform/video/TextScreen.h"

#include "platform/video/RomFont.h"

#include <algorithm>

namespace platform {

std::vector<std::uint8_t> TextScreen::Cells(std::string_view text)
{
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(Columns * Rows), ' ');
    int column = 0;
    int row = 0;
    // On the last row the grid scrolls instead: every row copies up one, the last is blanked, and
    // row stays on the last row.
    const auto newLine = [&] {
        column = 0;
        if (row + 1 < Rows) {
            ++row;
            return;
        }
        // Below the last row: everything moves up one row.
        std::copy(cells.begin() + Columns, cells.end(), cells.begin());
        std::fill(cells.end() - Columns, cells.end(), ' ');
    };
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
        case '\n':
            newLine();
            continue;
        case '\r':
            column = 0;
            continue;
        case '\t':
            // Tab jumps to the next multiple of 8, capped at Columns, where it wraps: column 13
            // goes to 16 and column 16 to 24.
            column = std::min(Columns, (column / 8 + 1) * 8);
            if (column == Columns)
                newLine();
            continue;
        case '\b':
            // Backspace only moves left, stopping at column 0, and the cell keeps its character.
            column = std::max(0, column - 1);
            continue;
        default:
            break;
        }
        // Any other byte, including other control codes, is stored as a glyph index.
        cells[static_cast<std::size_t>(row * Columns + column)] = byte;
        if (++column == Columns)
            newLine();
    }
    return cells;
}

std::vector<std::uint32_t> TextScreen::Picture(std::string_view text)
{
    const std::vector<std::uint8_t> cells = Cells(text);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width * Height), Background);
    const std::uint8_t* glyphs = kRomFont8x16 + 4;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const std::uint8_t* glyph = glyphs + cells[static_cast<std::size_t>(row * Columns + column)] * CellHeight;
            for (int y = 0; y < CellHeight; ++y) {
                std::uint32_t* out =
                    pixels.data() + static_cast<std::size_t>((row * CellHeight + y) * Width + column * CellWidth);
                for (int x = 0; x < CellWidth; ++x)
                    if ((glyph[y] & (0x80 >> x)) != 0)
                        out[x] = Foreground;
            }
        }
    }
    return pixels;
}

} // namespace platform
