// The VESA layer's second mode-set path: a complete set of mode set, pixel
// routines (display/vesa/SvgaPixels.h), palette loader and text drawer beside
// the path the programs use. Nothing in either program calls it.
//
// SvgaSetMode picks one of six bank-switch routines: windows A and B both
// (when window A is not both readable and writable) or A alone, through the
// protected-mode interface (VBE 2.0 and a bank-switch stub), the BIOS's far
// window function, or INT 10h 4F05h. Without the linear bit and above 4 bits
// per pixel it draws through the virtual linear frame buffer when SvgaInit
// found it possible.
//
// The OEM string SvgaInit keeps is cut to its buffer and always terminated.
#pragma once

#include "display/vesa/SvgaPixels.h"

#include <array>
#include <cstdint>

// Reads the controller information into the path's own block, keeps the
// numbers from 100h on whose mode information says graphics, the first
// linear frame-buffer address seen, the memory size and the OEM string, and
// from VBE 2.0 on builds the bank-switch stub. 1, or 0 without a VESA BIOS.
int SvgaInit();
// Mode 13h or a number from 100h (bit 14: the linear frame buffer). 1 when
// the mode is set; 0 when it is refused. A mapping that fails restores text
// mode and ends the program with exit code 1. 8-bit modes get the standard
// VGA palette.
int SvgaSetMode(int mode);
// BIOS mode 3; 50 lines again (the 8x8 ROM font) when the text mode before
// the first SvgaSetMode had them.
void SvgaRestore();
// count entries (blue, green, red, spare; 6 bits) from first on, in chunks
// of chunk entries with a wait for the vertical retrace before each (-1: one
// piece, no wait): through 4F09h from VBE 2.0 on (the protected-mode entry
// when the card has one), through the DAC ports otherwise.
void SvgaSetPalette(int first, int count, const std::uint8_t* table, int chunk);
// 8-bit r, g, b packed into the mode's pixel: each shifted right by 8 - its
// size and left by its position (8-bit modes: 3-3-2).
std::uint32_t SvgaPackColour(int red, int green, int blue);
// The text with the built-in 8x16 font (bit 7 leftmost), 8 pixels a
// character, through the put-pixel routine; only the glyphs' set pixels.
void SvgaDrawText(int x, int y, const char* text, std::uint32_t colour);

// The built-in font: 256 glyphs of 16 rows.
const std::array<std::uint8_t, 4096>& SvgaFont();
// The standard VGA palette as 256 entries of blue, green, red, spare.
const std::array<std::uint8_t, 1024>& SvgaStandardPalette();
