/*
 * Turns a pixel array into an in-memory picture block (an INFO header, the pixels after a BODY tag
 * and an ENDE trailer) and hands its address to the system library as the mouse pointer.
 * SETUP_ShowStandardPointer passes the built-in arrow and its hot-spot constants to
 * SETUP_ShowPointer, which builds the block.
 */
#include "setup/kit/Pointer.h"

#include "setup/messages/FatalError.h"
#include "setup/support/PixelMap.h"
#include "setup/support/SystemPointer.h"

#include "platform/machine/LittleEndian.h"

#include <cstring>

namespace {

// The pixels: T transparent, O the outline (250), F the fill (255).
constexpr std::uint8_t T = 0;
constexpr std::uint8_t O = 250;
constexpr std::uint8_t F = 255;

} // namespace

// Ten pixels per row, fourteen rows, top row first; the hot spot (1, 1) lands on the first fill
// pixel inside the outline's tip.
const std::uint8_t SETUP_PointerImage[SETUP_POINTER_WIDTH * SETUP_POINTER_HEIGHT] = {
    O, O, T, T, T, T, T, T, T, T,
    O, F, O, T, T, T, T, T, T, T,
    O, F, F, O, T, T, T, T, T, T,
    O, F, F, F, O, T, T, T, T, T,
    O, F, F, F, F, O, T, T, T, T,
    O, F, F, F, F, F, O, T, T, T,
    O, F, F, F, F, F, F, O, T, T,
    O, F, F, F, F, F, F, F, O, T,
    O, F, F, F, F, F, O, O, O, T,
    O, F, F, O, F, F, O, T, T, T,
    O, F, O, O, F, F, F, O, T, T,
    O, O, T, T, O, F, F, O, T, T,
    T, T, T, T, O, F, F, O, T, T,
    T, T, T, T, T, O, O, T, T, T,
};

void SETUP_ShowPointer(int width, int height, int hotX, int hotY, const std::uint8_t* pixels)
{
    const std::uint32_t count = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
    // Header, pixels and four more bytes for the trailer. The block comes from SETUP_Alloc, so a
    // size over its limit ends the program.
    auto* gfx = static_cast<std::uint8_t*>(SETUP_Alloc(OPM_GFX_HEADER_SIZE + count + 4));
    std::memset(gfx, 0, OPM_GFX_HEADER_SIZE);
    std::memcpy(gfx, "INFO", 4);
    gfx[4] = 0;
    gfx[OPM_GFX_TRANSPARENT] = 0;
    gfx[OPM_GFX_TRANSPARENT + 1] = 255; // the bits-per-pixel byte
    // The hot spot is stored negated in 16 bits: a hot x of 1 stores FFFFh.
    platform::Put16(gfx + OPM_GFX_XOFFSET, static_cast<std::uint16_t>(-hotX));
    platform::Put16(gfx + OPM_GFX_YOFFSET, static_cast<std::uint16_t>(-hotY));
    platform::Put16(gfx + OPM_GFX_WIDTH, static_cast<std::uint16_t>(width));
    platform::Put16(gfx + OPM_GFX_HEIGHT, static_cast<std::uint16_t>(height));
    std::memcpy(gfx + OPM_GFX_PIXELS - 4, "BODY", 4);
    std::memcpy(gfx + OPM_GFX_PIXELS, pixels, count);
    std::memcpy(gfx + OPM_GFX_PIXELS + count, "ENDE", 4);
    SYSTEM_HideMousePtr();
    SYSTEM_ShowMousePtr(reinterpret_cast<std::uintptr_t>(gfx));
}

void SETUP_ShowStandardPointer()
{
    SETUP_ShowPointer(SETUP_POINTER_WIDTH, SETUP_POINTER_HEIGHT, SETUP_POINTER_HOT_X, SETUP_POINTER_HOT_Y,
                      SETUP_PointerImage);
}
