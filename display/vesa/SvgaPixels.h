// The pixel routines of the VESA layer's second mode-set path
// (display/vesa/SvgaModeSet.h), which nothing in the programs calls. They
// work on the path's globals: pitch, visible width and height, bits per
// pixel, window base, active-page offset, current bank, bank-switch routine,
// linear base and page size.
//
// Banked routines split y x pitch + x x bytes per pixel + the page offset
// into a 64 KB bank and an offset in the window and switch banks as they
// cross window ends (a 24-bit pixel cut by the window end is written byte by
// byte across the bank change). Linear routines store at the linear base
// plus that offset: the mapped frame buffer, or the virtual window at
// F0000000h (display/vesa/VirtualLfb.h), reached through the flat selector.
//
// The 4-bit planar routines of the original (through the VGA graphics
// controller) are not built: no card of the stand-in machine offers a 4-bit
// mode and its card has no planar memory.
//
// Changes from the original, for faults it had: the linear clear fills the
// page (height x pitch bytes), not one line more, which wrote into the next
// page or past the frame buffer.
#pragma once

#include "display/vesa/VbeBlocks.h"

#include <cstdint>
#include <vector>

struct SvgaRoutines {
    void (*putPixel)(int x, int y, std::uint32_t colour) = nullptr;
    void (*clearPage)(std::uint32_t colour) = nullptr;
    // (x1, y1) to (x2, y2) inclusive.
    void (*line)(int x1, int y1, int x2, int y2, std::uint32_t colour) = nullptr;
};

enum class SvgaBankSwitch { None, BiosA, BiosAB, FarA, FarAB, ProtectedA, ProtectedAB };

struct SvgaState {
    // SvgaInit.
    bool initialised = false;
    int version = 0;
    VbeControllerInfo controller;
    std::vector<std::uint16_t> modes;  // 100h and above, graphics
    std::uint32_t firstLinearAddress = 0;
    int memoryKb = 0;
    char oem[80] = {};
    std::vector<std::uint8_t> bankStub; // assembled, with its RET
    bool virtualPossible = false;
    // SvgaSetMode.
    int mode = -1;
    VbeModeInfo info;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    std::uint8_t* window = nullptr;
    int shift = 0;                     // granularity units per 64 KB, as a power of two
    std::uint32_t pageOffset = 0;      // the active page
    std::uint32_t pageSize = 0;
    int currentBank = -1;
    SvgaBankSwitch bankKind = SvgaBankSwitch::None;
    void (*bankSwitch)(int bank) = nullptr;
    bool linear = false;
    std::uint8_t* linearBase = nullptr;  // the mapped frame buffer
    std::uint32_t virtualBase = 0;       // F0000000h while drawing through the virtual window
    int redSize = 0, redPosition = 0, greenSize = 0, greenPosition = 0, blueSize = 0, bluePosition = 0;
    bool fiftyLines = false;
    SvgaRoutines routines;
};

SvgaState& Svga();

// Bank and window offset of a pixel in the active page.
void SvgaPixelAddress(int x, int y, int& bank, std::uint32_t& offset);
// Selects the bank when it differs from the current one.
void SvgaSetBank(int bank);
// The six bank-switch routines (bank in 64 KB units).
void SvgaBankBiosA(int bank);
void SvgaBankBiosAB(int bank);
void SvgaBankFarA(int bank);
void SvgaBankFarAB(int bank);
void SvgaBankProtectedA(int bank);
void SvgaBankProtectedAB(int bank);

// The routine table for the depth (8, 15, 16, 24, 32) and the access.
SvgaRoutines SvgaRoutinesFor(int bitsPerPixel, bool linear);

// The drawing page and the shown page (wait: for the vertical retrace).
void SvgaSetActivePage(int page);
void SvgaSetVisualPage(int page, int wait);
// Writes count entries (4 bytes each: blue, green, red, spare; 6-bit
// values) from first on to the DAC ports, sent red, green, blue; with wait,
// after the start of a vertical retrace.
void SvgaLoadDac(int first, int count, const std::uint8_t* table, int wait);

// Back to the state at program start (the machine's reset runs it).
void ResetSvga();
