// The pixel-map library of setup's support libraries ("DURIR Library").
//
// Off-screen pixel maps of 8-bit palette indices and what setup draws with:
// pixels, lines, boxes, fills, copies between pixel maps (plain, with a
// transparent colour, scaled), images in the GFX object format, colour
// remapping and text in three built-in fonts. Every drawing operation adds
// the map's origin to its coordinates, draws only inside the clip rectangle
// and, when it drew anything, marks the map changed (the screen library
// copies a map to the display only when it changed); the two text
// operations are the exception: they neither add the origin nor mark the map.
//
// A view is a pixel map that shows a rectangle of a parent map: it shares the
// parent's pixels and bytes per line, so drawing into it lands in the
// parent's memory, which the parent's owner frees. A view must not outlive
// its parent.
//
// Failures (no memory for OPM_New, a GFX record of another format) push an
// entry under "DURIR Library" on the error stack; drawing outside the clip
// rectangle is cut silently.
#pragma once

#include <cstddef>
#include <cstdint>

// Flags of a pixel map.
constexpr std::uint32_t OPM_FLAG_OWNS_MEMORY = 0x01; // OPM_Del frees the pixels
constexpr std::uint32_t OPM_FLAG_CHANGED = 0x02;     // drawn into since last shown
constexpr std::uint32_t OPM_FLAG_CREATED = 0x04;     // set by OPM_New and by views
constexpr std::uint32_t OPM_FLAG_VIEW = 0x08;        // a view into a parent
constexpr std::uint32_t OPM_FLAG_TRANSPARENT = 0x10; // copies from it leave out its transparent colour

// A pixel map, fields in the original record's order.
struct OPM {
    std::uint32_t flags = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t bytesPerPixel = 0;
    std::uint8_t* data = nullptr; // the first pixel
    std::uint32_t size = 0;       // width x height x bytes per pixel
    std::uint16_t pixelBytes = 0; // bytes per pixel again
    std::uint16_t bytesPerLine = 0;
    std::int16_t originX = 0;     // added to every drawing coordinate
    std::int16_t originY = 0;
    std::int16_t clipLeft = 0;    // the clip rectangle, after the origin is added
    std::int16_t clipTop = 0;
    std::int16_t clipWidth = 0;
    std::int16_t clipHeight = 0;
    std::uint16_t transparentColor = 0; // low byte used
    std::int16_t viewX = 0;       // a view's position in its parent
    std::int16_t viewY = 0;
    OPM* parent = nullptr;        // views only
};

// The GFX object: an image record in memory.
constexpr int OPM_GFX_TRANSPARENT = 12; // transparent colour (1 byte)
constexpr int OPM_GFX_XOFFSET = 14;     // signed 16 bits, added to the drawing position
constexpr int OPM_GFX_YOFFSET = 16;
constexpr int OPM_GFX_WIDTH = 18;       // 16 bits
constexpr int OPM_GFX_HEIGHT = 20;
constexpr int OPM_GFX_PIXELS = 26;      // after "BODY": width x height bytes, row by row
constexpr int OPM_GFX_HEADER_SIZE = 26; // then the pixels, then "ENDE"

// 1, or 0 (with an error entry) when the memory cannot be allocated. With
// memory null the map allocates and owns its pixels (zero-filled).
int OPM_New(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel, OPM* map,
            std::uint8_t* memory);
void OPM_Del(OPM* map);
void OPM_CreateVirtualOPM(OPM* parent, OPM* view, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height);

void OPM_SetPixel(OPM* map, std::int32_t x, std::int32_t y, std::uint8_t colour);
// count pixels from (x, y) to the right, set as OPM_SetPixel sets each one
// (the picture loader's rows).
void OPM_PutPixels(OPM* map, std::int32_t x, std::int32_t y, const std::uint8_t* pixels, std::int32_t count);
// The colour, or 0 outside the clip rectangle.
std::uint8_t OPM_GetPixel(const OPM* map, std::int32_t x, std::int32_t y);
void OPM_HorLine(OPM* map, std::int32_t x, std::int32_t y, std::int32_t length, std::uint8_t colour);
void OPM_VerLine(OPM* map, std::int32_t x, std::int32_t y, std::int32_t length, std::uint8_t colour);
void OPM_Box(OPM* map, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::uint8_t colour);
void OPM_FillBox(OPM* map, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::uint8_t colour);
void OPM_CopyOPMOPM(const OPM* source, OPM* target, std::int32_t sourceX, std::int32_t sourceY,
                    std::int32_t width, std::int32_t height, std::int32_t targetX, std::int32_t targetY);
void OPM_CopyGFXOPM(OPM* map, const std::uint8_t* gfx, std::int32_t x, std::int32_t y, std::int32_t unused);
void OPM_ScaleOPMOPM(const OPM* source, OPM* target, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height);
void OPM_RemapColors(OPM* map, const std::uint8_t* table);

// Text in the 8x8 font (code page 866 letters at 80h-AFh and E0h-EFh).
void OPM_Text(OPM* map, const char* text, std::int32_t x, std::int32_t y, std::uint8_t colour);
// At most 200 characters of the formatted text, drawn as OPM_Text draws.
void OPM_Printf(OPM* map, std::int32_t x, std::int32_t y, std::uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// The built-in fonts: a header of width and height (16 bits each), then 256
// glyphs of height rows of (width + 7) / 8 bytes, leftmost pixel in bit 7.
// Font numbers 0-16: 8 is the 8x8 font, 16 the 8x16 font, every other number
// the 6x6 font; a number outside 0-16 gives null.
const std::uint8_t* OPM_Font(int number);

void OPM_ErrorText(char* out, std::size_t room, const std::uint8_t* record);
