// setup's drawing kit on top of the pixel-map library: frames, bevelled
// panels, drop shadows, the pressed and released look of buttons, scroll
// arrows, the interface colours and the scaled background picture.
//
// Coordinates are pixels of the map, (0, 0) at the top left; rectangles are
// given by their inclusive corners (x1, y1)-(x2, y2). Everything is drawn
// with the pixel-map library's operations, so it is clipped to the map and
// marks it changed.
#pragma once

#include "setup/support/PixelMap.h"

#include <cstdint>

// The interface colours (palette entries that SETUP_SetUiColours sets).
constexpr std::uint8_t SETUP_BLACK = 0;             // text, shadows
constexpr std::uint8_t SETUP_ERROR_TITLE = 242;     // error box: title bar, button outline
constexpr std::uint8_t SETUP_ERROR_SHADOW = 243;    // error box: shadow edge
constexpr std::uint8_t SETUP_ERROR_FACE = 244;      // error box: face
constexpr std::uint8_t SETUP_ERROR_LIGHT = 245;     // error box: light edge
constexpr std::uint8_t SETUP_TITLE_BAR = 246;       // title bars, inner faces, button outlines
constexpr std::uint8_t SETUP_SHADOW_EDGE = 247;
constexpr std::uint8_t SETUP_PANEL_FACE = 248;
constexpr std::uint8_t SETUP_LIGHT_EDGE = 249;      // light edges, the focus frame
constexpr std::uint8_t SETUP_POINTER_OUTLINE = 250;
constexpr std::uint8_t SETUP_BUTTON_SHADOW = 251;   // button shadow edge, pressed edge
constexpr std::uint8_t SETUP_BUTTON_FACE = 253;     // button and text-field face
constexpr std::uint8_t SETUP_TITLE_TEXT = 254;      // title text, disabled text
constexpr std::uint8_t SETUP_WHITE = 255;           // button light edge, pointer fill

// One interface colour: the palette entry and its components in percent.
struct SETUP_UiColour {
    std::uint16_t index;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
// The interface colours, ended by index FFFFh.
extern const SETUP_UiColour SETUP_UiColours[];

// Sets the interface colours into the screen library's palette (percent
// turned into 0-255 by value x 255 / 100) and loads the palette.
void SETUP_SetUiColours();

// The outline (top, left, bottom, right); nothing when x2 < x1 or y2 < y1.
void SETUP_Frame(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t colour);
// A panel: filled with the face, the top and left edges in light, the bottom
// and right ones in shadow (a light colour on top: raised; a dark one:
// sunken). Nothing when x1 >= x2 or y1 >= y2.
void SETUP_Bevel(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t face,
                 std::uint8_t shadow);
// A raised rim, a sunken step three pixels in and a flat inner face four
// pixels in: every window of setup.
void SETUP_TripleBevel(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t c1, std::uint8_t c2,
                       std::uint8_t c3, std::uint8_t inner);
// A button: a bevel in 255, 253, 251 with an outline one pixel outside it.
void SETUP_ButtonFace(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t outline);
// The black shadow, three pixels wide, along the right and bottom sides,
// offset by (3, 3) and kept inside the 320 x 200 screen.
void SETUP_Shadow(OPM* map, int x1, int y1, int x2, int y2);
// The face moved two pixels right and down, the first two rows and columns
// in 251, the third in 253.
void SETUP_PressButton(OPM* map, int x1, int y1, int x2, int y2);
// The face moved back, the last two rows and columns in 253, the edges
// redrawn raised (255 top and left, 251 bottom and right).
void SETUP_ReleaseButton(OPM* map, int x1, int y1, int x2, int y2);
// An arrow at (x, y): direction -1 up, +1 down; a head of five lines from
// the row y on and a shaft of four lines three pixels wide behind it.
void SETUP_DrawArrow(OPM* map, int x, int y, std::uint8_t colour, int direction);

// Fills the whole target with the source scaled by nearest neighbour.
void SETUP_ScalePicture(const OPM* source, OPM* target);
