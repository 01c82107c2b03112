// The screen library of setup's support libraries ("KZDSA Library").
//
// Puts a 256-colour off-screen pixel map (setup/support/PixelMap.h) on the
// display. The program draws only into that map; DSA_ShowScreen copies it to
// video memory in whichever layout the chosen mode has (a VESA mode through
// the bank window, BIOS mode 13h, the unchained four-plane layout), composing
// the system library's software pointer into the picture on the way. The
// mode comes from a fixed table of ten resolutions; the library keeps a
// palette of 256 entries and loads it into the DAC on request, and can flip
// between two display pages. The routines that touch video memory and the
// VGA are in setup/support/VideoRoutines.h.
//
// One screen exists at a time; opening another closes the first. A failing
// open leaves no screen, and the showing functions then do nothing.
#pragma once

#include "setup/support/PixelMap.h"
#include "setup/support/VideoRoutines.h"

#include <cstddef>
#include <cstdint>

// Open flags.
constexpr std::uint32_t DSA_FLAG_VESA_ONLY = 0x04;      // only VESA entries (kind 0)
constexpr std::uint32_t DSA_FLAG_UNCHAINED_ONLY = 0x08; // only unchained entries (kind 2)
constexpr std::uint32_t DSA_FLAG_TWO_PAGES = 0x10000;   // page flipping

// One entry of the resolution table: six 16-bit values.
struct DSA_Resolution {
    std::uint16_t width;
    std::uint16_t height;
    std::uint16_t bytesPerPixel;
    std::uint16_t mode;
    std::uint16_t kind;
    std::uint16_t twoPages; // two pages allowed
};
constexpr int DSA_RESOLUTIONS = 10;
// Ten entries and the all-zero end.
extern const DSA_Resolution DSA_ResolutionTable[DSA_RESOLUTIONS + 1];

// The palette record: entry count (256), a 16-bit word (0), 256 entries of
// red, green, blue (8 bits each) and a fill byte.
struct DSA_Palette {
    std::uint16_t count = 256;
    std::uint16_t word = 0;
    std::uint8_t entries[256 * 4] = {};
};

// The screen record.
struct DSA_Screen {
    std::uint32_t open = 0; // bit 0
    OPM* map = nullptr;
    DSA_Palette* palette = nullptr;
    std::uint32_t flags = 0;
};

extern DSA_Screen DSA_ScreenRecord;
extern DSA_Palette DSA_ScreenPalette;

int DSA_Init();
void DSA_Exit();
// 1 when the screen is open. The map must live until the screen is closed.
int DSA_OpenScreen(OPM* map, std::uint32_t flags);
void DSA_CloseScreen();
void DSA_ShowScreen(std::int32_t force);
void DSA_FlipPages();
void DSA_CopyOPMToScreen(OPM* map, std::int32_t x, std::int32_t y, std::int32_t force);
void DSA_CopyScreenToOPM(OPM* map, std::int32_t x, std::int32_t y);
void DSA_SetPalette(const DSA_Palette* source, std::int32_t firstSource, std::int32_t count,
                    std::int32_t firstTarget);
void DSA_SetPaletteEntry(std::int32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void DSA_ActivatePalette();
void DSA_ErrorText(char* out, std::size_t room, const std::uint8_t* record);

// A rectangle of a memory image to the current page, or of the current page
// into one, with the rectangle routine of the output kind (the page's first
// scan line added).
void DSA_PutRectPage(const std::uint8_t* source, std::int32_t sourceLine, std::int32_t x, std::int32_t y,
                     std::int32_t width, std::int32_t height);
void DSA_GetRectPage(std::uint8_t* target, std::int32_t targetLine, std::int32_t x, std::int32_t y,
                     std::int32_t width, std::int32_t height);

// Program start (tests): no screen, not initialised, the palette black.
void DSA_ResetForProgramStart();
