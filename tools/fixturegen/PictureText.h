// Words drawn into generated pictures with the console fonts
// (ConsoleFontTable.h): the captions of buttons, the names on a map, the
// lines of the credits. Texts are code page 866 bytes, one glyph a byte.
#pragma once

#include "tools/fixturegen/ConsoleFontTable.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <functional>
#include <string>

namespace fixturegen {

// The width of the text in pixels: every glyph advances the font's width,
// times the scale.
int32_t TextWidth(const ConsoleFont& font, const std::string& text, int32_t scale = 1);

// Calls ink(x, y) for every pixel the text inks, with the text's top left
// corner at (x, y); at scale s each pixel of a glyph is a square of s x s.
void ForEachInk(const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
                const std::function<void(int32_t, int32_t)>& ink, int32_t scale = 1);

// The text in the colour, clipped to the picture.
void DrawText(Picture8& picture, const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
              uint8_t colour);
void DrawText(Picture16& picture, const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
              uint16_t colour, int32_t scale = 1);
// The same with a ring of the outline colour one pixel wide around every
// inked pixel, so that the text stays readable on a busy picture.
void DrawOutlinedText(Picture16& picture, const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
                      uint16_t colour, uint16_t outline, int32_t scale = 1);

} // namespace fixturegen
