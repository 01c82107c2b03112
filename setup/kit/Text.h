// setup's text in boxes, in the 8x8 font: every character and every line
// takes 8 pixels.
//
// SETUP_DrawText wraps words: a blank separates words (each further blank
// between two words adds 8 pixels), a line feed ends a line, '~' joins two
// parts of a word and marks where it may be broken with a hyphen, and '_' is
// a blank that never breaks (drawn as a blank).
#pragma once

#include "setup/support/PixelMap.h"

#include <cstdint>

constexpr int SETUP_CHAR_WIDTH = 8;
constexpr int SETUP_LINE_HEIGHT = 8;

// 1 when the whole text was drawn inside the box (x1, y1)-(x2, y2), 0 when
// it did not fit (what fitted is drawn): a word wider than the box, or more
// lines than it holds.
int SETUP_DrawText(const char* text, std::uint8_t colour, OPM* map, int x1, int y1, int x2, int y2);
// SETUP_DrawText with x1 moved so that the text's width is centred on the
// box's middle (x2 stays).
int SETUP_DrawCentredText(const char* text, std::uint8_t colour, OPM* map, int x1, int y1, int x2, int y2);
// 8 pixels for every character (also '~' and '_').
int SETUP_TextWidth(const char* text);
