// The rasterisers' shared settings, their two reciprocal tables, the colour
// lookup of the untextured drawers and the records through which a patch
// hands a polygon to a drawer.
//
// There is one rasteriser state per program; the drawers are not reentrant.
// Settings change between draws only, never while a polygon is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ShadeTable_3D;
class Texture_3D;
class TextureMapping;
class SpanMask;
class Canvas;

struct RasterState {
    // 0 8-bit palette indices, 1 15-bit 5:5:5, 2 16-bit 5:6:5.
    int32_t colourMode = 0;
    // The tables for 8-, 15- and 16-bit output, and the one of the colour mode.
    ShadeTable_3D* shadeTables[3] = {nullptr, nullptr, nullptr};
    ShadeTable_3D* currentShadeTable = nullptr;
    // 0 none, 1 flat (one light per polygon), 2 gouraud (light per corner).
    int32_t shadingMode = 0;
    // 1: front to back against the canvas's coverage rows; 0: painter's order.
    int32_t textureMode = 0;
    // Nonzero: polygon line y goes to canvas line 2y (drawers / span fillers).
    int32_t drawerHalfHeight = 0;
    int32_t spanHalfHeight = 0;
    // The fractions given to a new left and right edge's start x.
    uint16_t leftEdgeBias = 0;
    uint16_t rightEdgeBias = 0;
};

// The one rasteriser state.
RasterState& GetRasterState();

// Builds the signed reciprocal table, sets the biases to 0xC000 / 0x4000 and
// the shading and colour modes to 0.
void InitRaster();
void BuildSignedReciprocalTable();
void SetRasterEdgeBias(uint16_t left, uint16_t right);
void SetRasterShadeTables(ShadeTable_3D* table8, ShadeTable_3D* table15, ShadeTable_3D* table16);
void SetRasterColourMode(int32_t mode);
void SetRasterShadingMode(int32_t mode);
void SetRasterTextureMode(int32_t mode);
void SetRasterHalfHeight(int32_t flag);
int32_t GetRasterHalfHeight();
void SetSpanHalfHeight(int32_t flag);
int32_t GetSpanHalfHeight();

// ReciprocalTable: 1024 entries, entry 0 is 0 and entry i is 2^30 / i
// truncated. Built once by the span-buffer view (BuildReciprocalTable may be
// called any number of times; it always gives the same table).
void BuildReciprocalTable();
const int32_t* GetReciprocalTable();

// SignedReciprocalTable: i = -1023..1023; entry 0 is 0x7FFFFFFF, entry i is
// 2^30 / i to the nearest integer (halves up) and entry -i is -(entry i).
constexpr int kReciprocalLimit = 1023;
int32_t SignedReciprocal(int32_t i);
// The table's centre (entry 0); valid indices -1023..1023.
const int32_t* GetSignedReciprocalTable();

// The fill value of colour c at light l (16.16), replicated to 32 bits:
// in colour mode 0 the (shaded, shading mode 1 only) index in all four bytes,
// in colour modes 1 and 2 the table's 16-bit word in both halves. A mode that
// needs a table it does not have uses the identity (the colour index itself).
uint32_t RasterColour(int32_t colour, int32_t light);

// Clamps a 16.16 light level to a shading-table row, 0..31.
inline int32_t LightRow(int32_t light)
{
    int32_t level = light >> 16;
    return level < 0 ? 0 : (level > 31 ? 31 : level);
}

// One (u, v) pair of a texture block, 16.16 texel units; both wrap at 256.
struct TexturePair {
    int32_t u = 0;
    int32_t v = 0;
};

// A textured patch's texture assignment as the drawers read it.
struct TextureBlock {
    Texture_3D* texture = nullptr;
    // Null: the current shading table of the raster state.
    ShadeTable_3D* shadeTable = nullptr;
    // 4: texel 0 is transparent (neither drawn nor marked covered).
    int32_t kind = 0;
    // (u, v) per corner; the block's count is pairs.size().
    std::vector<TexturePair> pairs;
};

// One corner of a polygon handed to a drawer.
struct RasterCorner {
    int32_t vertex = 0;  // index into the vertex buffer's arrays
    int32_t second = 0;  // not read by the rasterisers
    int32_t light = 0;   // 16.16 light level (gouraud)
};

// What a textured patch hands to a drawer. The corner count is corners.size().
struct CornerBlock {
    uint32_t outline = 0;  // low byte nonzero: draw the edges only
    TextureMapping* mapping = nullptr;
    TextureBlock* textureBlock = nullptr;
    int32_t flatLightIndex = 0;
    int32_t flatLight = 0;  // 16.16
    std::vector<RasterCorner> corners;
};

// What an untextured patch hands to the untextured drawers.
struct ColourCornerBlock {
    uint32_t outline = 0;  // only the low byte is tested
    int32_t flatLightVertex = 0;
    int32_t flatLight = 0;  // 16.16
    int32_t colour = 0;     // colour index 0..255
    std::vector<RasterCorner> corners;
};

// The drawing surface as the rasterisers see a canvas: the first pixel, the
// distance between lines in bytes, the clip size in pixels, the number of
// lines that exist from the first pixel down (so that half-height drawing
// can be refused where its doubled rows would leave the buffer) and the
// coverage table.
struct RasterSurface {
    uint8_t* origin = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 0;
    SpanMask* mask = nullptr;
};

// The rasterisers' view of a canvas: its first pixel, pitch and size, the
// lines of its buffer from the canvas's top down, and its SpanMask attachment.
RasterSurface RasterSurfaceOf(const Canvas& canvas);

// The rasterisers' view of width x height pixels of bytesPerPixel bytes
// each, stored line after line with no gap, every line drawable.
RasterSurface PackedRasterSurface(uint8_t* origin, int32_t bytesPerPixel, int32_t width, int32_t height,
                                  SpanMask* mask);

// The largest clip size the drawers accept: every per-line and per-span
// count indexes the reciprocal tables, which end at 1023.
constexpr int kRasterMaxSize = 1024;
