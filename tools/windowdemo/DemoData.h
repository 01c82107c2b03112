// The data of the window demo, generated: a readable 5 x 7 shape font, the
// button, bar and cursor images with their labels, and the palette, written
// in the system's formats with the fixture generator's little-endian writer.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace windowdemo {

// Palette indices of the demo.
enum Colour : std::uint8_t {
    Black = 0, // also the text field's background
    White = 1, // text
    Yellow = 2, // the text field's caret
    Sea = 3,
    Body = 4,
    ButtonUp = 5,
    ButtonDown = 6,
    Title = 7,
    TitleGrabbed = 8,
    Shadow = 9,
    Light = 10,
    Grid = 11,
};

constexpr int GlyphWidth = 6;  // 5 columns and a gap
constexpr int GlyphHeight = 9; // a gap, 7 rows, a gap
constexpr const char* FontName = "demo.fnt";

// The 256 RGB entries of the demo's palette.
std::vector<std::uint8_t> PaletteRgb();

// A picture of bytes with a label written in the 5 x 7 font.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    void Text(int x, int y, const std::string& text, std::uint8_t colour);
    void Fill(int x, int y, int w, int h, std::uint8_t colour);
};

// gfx\fnt\demo.fnt, gfx\fnt\std1.fnt (the canvases' default font) and the
// images below gfx\img\, to be written below the demo's directory.
fixturegen::DataSet DemoDataSet();

} // namespace windowdemo
