// setup's mouse pointer: a 10 x 14 arrow with its hot spot at (1, 1),
// colour 0 transparent, 250 its outline and 255 its fill.
#pragma once

#include <cstdint>

constexpr int SETUP_POINTER_WIDTH = 10;
constexpr int SETUP_POINTER_HEIGHT = 14;
constexpr int SETUP_POINTER_HOT_X = 1;
constexpr int SETUP_POINTER_HOT_Y = 1;
extern const std::uint8_t SETUP_PointerImage[SETUP_POINTER_WIDTH * SETUP_POINTER_HEIGHT];

// Builds a GFX object of the pixels (transparent colour 0, offsets -hot x
// and -hot y) and makes it the system library's pointer: hidden, then shown
// with it. The object is not freed: the pointer keeps using it.
void SETUP_ShowPointer(int width, int height, int hotX, int hotY, const std::uint8_t* pixels);
// setup's own pointer, at start and after every DOS command.
void SETUP_ShowStandardPointer();
