// The picture of a text screen: what a program printed after it returned to
// text mode, as the display card shows it in mode 3, light grey (attribute
// 07h) on black in the card's 8x16 ROM font (platform/video/RomFont.h).
//
// The text starts in the top left corner (a mode set clears the screen and
// puts the cursor there) and is written as the BIOS's teletype output
// writes it: a line feed goes to the start of the next line, a carriage
// return to the start of the line, a tab to the next multiple of eight
// columns, a backspace one column back; a line that reaches the last column
// goes on in the next one, and below the last row the screen scrolls up.
// Every other byte is a glyph of the font (code page 437).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class TextScreen {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 16;
    static constexpr int Width = Columns * CellWidth;   // 640, mode 3's picture
    static constexpr int Height = Rows * CellHeight;   // 400
    static constexpr std::uint32_t Foreground = 0x00AAAAAAu;
    static constexpr std::uint32_t Background = 0x00000000u;

    // The characters of the screen after the text was written to an empty
    // one: Rows lines of Columns bytes, blanks where nothing was written.
    static std::vector<std::uint8_t> Cells(std::string_view text);
    // The screen's picture (Width x Height 0x00RRGGBB pixels, top row first).
    static std::vector<std::uint32_t> Picture(std::string_view text);
};

} // namespace platform
