// The video memory routines under setup's screen library (setup/support/Screen.h)
// and its software mouse pointer: they move pixels between memory and the
// three layouts of video memory (the VESA bank window, BIOS mode 13h at
// A0000h, the unchained four-plane VGA layout), program the VGA for the
// unchained layout, set the display start, load the DAC, wait for the
// vertical retrace, and save and restore the bank and plane registers around
// the pointer drawing that the mouse interrupt does. Pixels are 8-bit
// palette indices.
//
// Video memory is addressed as the program addressed it: page and window
// addresses are 32-bit linear addresses of the machine's first megabyte
// (A0000h); the routines reach the bytes through the machine's conventional
// memory, where the display card shows its window.
//
// The interrupt protocol: a routine that switches the bank marks the switch
// busy (the mouse interrupt does not draw meanwhile); the interrupt code
// saves the bank or the plane registers before it draws and restores them
// afterwards, so that the interrupted transfer goes on with its registers;
// the planar routines record what they select, except when they run inside
// the interrupt code (the interrupt-context flag).
#pragma once

#include <cstdint>

// Output kinds of the screen library.
constexpr std::uint16_t DSA_KIND_VBE = 0;       // VESA mode through the bank window
constexpr std::uint16_t DSA_KIND_LINEAR = 1;    // BIOS mode 13h at A0000h
constexpr std::uint16_t DSA_KIND_UNCHAINED = 2; // mode 13h reprogrammed into four planes

constexpr std::uint16_t DSA_NO_MODE = 0xFFFF;
constexpr std::uint16_t DSA_NO_BANK = 0xFFFF;
constexpr std::uint32_t DSA_VIDEO_WINDOW = 0xA0000;
constexpr int DSA_PAGE_SLOTS = 4;

// The display state, kept while a screen is open.
struct DSA_DisplayState {
    std::uint16_t mode = DSA_NO_MODE; // FFFFh while no screen is open
    std::uint16_t kind = DSA_KIND_LINEAR;
    std::uint16_t savedMode = 0;      // the mode found at open, restored at close
    std::uint16_t pageCount = 1;
    std::uint16_t currentPage = 0;    // the page the next show writes
    std::uint32_t pageAddress[DSA_PAGE_SLOTS] = {}; // linear addresses
    std::uint32_t pageFirstLine[DSA_PAGE_SLOTS] = {};
    std::uint32_t pictureSize = 0;    // bytes
    std::uint32_t pictureLineLength = 0;
    std::uint32_t pictureHeight = 0;
    std::uint32_t lineLength = 0;     // bytes per line of video memory
    bool lengthsDiffer = false;
    // VESA modes.
    std::uint32_t windowSize = 0;     // bytes
    std::uint32_t bankStep = 1;       // window size / granularity
    std::uint16_t currentBank = DSA_NO_BANK;
    bool windowBWithA = false;
    std::uint8_t* controllerInfo = nullptr; // the two 256-byte DOS blocks
    std::uint8_t* modeInfo = nullptr;
};

// The bank and plane bookkeeping shared with the pointer code.
struct DSA_VideoState {
    std::uint16_t savedBank = 0;
    std::uint16_t bankBusy = 0;          // FFFFh while the bank is being switched
    std::uint16_t interruptContext = 0;  // set while the mouse interrupt draws
    std::uint8_t mapMask = 0;            // last map mask written
    std::uint8_t writeInProgress = 0;    // FFh while a planar write runs
    std::uint8_t readMap = 0;            // last read map selected
    std::uint8_t readInProgress = 0;     // FFh while a planar read runs
    std::uint8_t savedMapMask = 0;
    std::uint8_t savedReadMap = 0;
};

extern DSA_DisplayState DSA_Display;
extern DSA_VideoState DSA_Video;

// count entries of 4 bytes (red, green, blue, fill; 8 bits each) into the
// DAC from colour 0, each component shifted right by 2; interrupts disabled.
void DSA_LoadDAC(const std::uint8_t* entries, std::int32_t count);
// Three 6-bit components into DAC colour 0; interrupts disabled.
void DSA_SetColor0(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Whole pictures (the display state's picture size).
void DSA_CopyLinear(const std::uint8_t* source, std::uint32_t target);
void DSA_CopyBanked(const std::uint8_t* source, std::uint32_t window);
void DSA_CopyPlanar(const std::uint8_t* source, std::uint32_t page);

// Rectangles of a memory image (line length in bytes) at (x, y) of video
// memory, whose line length is the display state's.
void DSA_PutRectLinear(const std::uint8_t* source, std::uint32_t page, std::int32_t sourceLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height);
void DSA_PutRectBanked(const std::uint8_t* source, std::uint32_t page, std::int32_t sourceLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height);
void DSA_PutRectPlanar(const std::uint8_t* source, std::uint32_t page, std::int32_t sourceLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height);
void DSA_GetRectLinear(std::uint8_t* target, std::uint32_t page, std::int32_t targetLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height);
void DSA_GetRectBanked(std::uint8_t* target, std::uint32_t page, std::int32_t targetLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height);
void DSA_GetRectPlanar(std::uint8_t* target, std::uint32_t page, std::int32_t targetLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height);

// After mode 13h: the unchained layout for 320x200 or 360x240 (FFFFh); any
// other size changes nothing (0).
std::uint16_t DSA_SetUnchained(std::int32_t width, std::int32_t height);
// The CRTC start address (low 16 bits of the address); interrupts disabled.
void DSA_SetStartAddress(std::uint32_t address);

// Wait while the vertical retrace is active; wait until it is active.
void DSA_WaitDisplay();
void DSA_WaitRetrace();
// Without a retrace active, wait for one to begin; then for its end.
void DSA_WaitRetraceEnd();
// With a retrace active, wait for its end; then for the next one to begin.
void DSA_WaitRetraceStart();

// Switches the bank window to the bank (VESA 4F05h, window A and, when it is
// set with it, window B) when it is not current; busy meanwhile.
void DSA_SwitchBank(std::uint16_t bank);
void DSA_SaveBank();
void DSA_RestoreBank();
void DSA_SavePlanes();
void DSA_RestorePlanes();

// For each pixel: the work pixel into the save buffer, then the pointer pixel
// over the work pixel unless it is the transparent colour.
void DSA_ComposeMousePtr(std::int32_t count, std::uint8_t transparent, const std::uint8_t* pointer,
                         std::uint8_t* work, std::uint8_t* save);

// The display and bank state back to program start (tests).
void DSA_ResetVideoState();
