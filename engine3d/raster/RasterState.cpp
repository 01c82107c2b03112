/*
 * Keeps the one rasteriser state and the two reciprocal tables in file-scope globals. The setters
 * write state fields. The colour-mode and shade-table setters also choose the current shading
 * table again, so it follows whichever of the two was called last. Each reciprocal table is built
 * on its first request if nothing built it before. Alongside these sit the surface views of a
 * canvas or packed buffer, and the colour lookup of the untextured drawers.
 */
#include "engine3d/raster/RasterState.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/texture/ShadeTable_3D.h"

namespace {

RasterState g_state;

int32_t g_reciprocal[1024];
bool g_reciprocalBuilt = false;
// Entries -1023..1023 around the centre g_signedReciprocal[1023].
int32_t g_signedReciprocal[2 * kReciprocalLimit + 1];
bool g_signedBuilt = false;

void SelectCurrentTable()
{
    const int32_t mode = g_state.colourMode;
    // A colour mode outside 0..2 leaves no current table.
    g_state.currentShadeTable = mode >= 0 && mode <= 2 ? g_state.shadeTables[mode] : nullptr;
}

} // namespace

RasterState& GetRasterState()
{
    return g_state;
}

void InitRaster()
{
    BuildSignedReciprocalTable();
    // The defaults: edge biases 0xC000 and 0x4000, with shading and colour modes 0.
    SetRasterEdgeBias(0xC000, 0x4000);
    SetRasterShadingMode(0);
    SetRasterColourMode(0);
}

void BuildSignedReciprocalTable()
{
    // Indexing through the centre lets negative divisors read entries below it.
    int32_t* centre = g_signedReciprocal + kReciprocalLimit;
    // 0 has no reciprocal; it holds the largest int32.
    centre[0] = 0x7FFFFFFF;
    for (int32_t i = 1; i <= kReciprocalLimit; ++i) {
        // 2^30 / i to the nearest integer, halves up.
        const int64_t q = (int64_t{1} << 30) / i;
        const int64_t r = (int64_t{1} << 30) % i;
        // For i = 6: q = 178956970 and r = 4, and 8 >= 6, so the entry is 178956971.
        const int32_t value = static_cast<int32_t>(2 * r >= i ? q + 1 : q);
        centre[i] = value;
        centre[-i] = -value;
    }
    g_signedBuilt = true;
}

void SetRasterEdgeBias(uint16_t left, uint16_t right)
{
    g_state.leftEdgeBias = left;
    g_state.rightEdgeBias = right;
}

void SetRasterShadeTables(ShadeTable_3D* table8, ShadeTable_3D* table15, ShadeTable_3D* table16)
{
    g_state.shadeTables[0] = table8;
    g_state.shadeTables[1] = table15;
    g_state.shadeTables[2] = table16;
    SelectCurrentTable();
}

void SetRasterColourMode(int32_t mode)
{
    g_state.colourMode = mode;
    SelectCurrentTable();
}

void SetRasterShadingMode(int32_t mode)
{
    g_state.shadingMode = mode;
}

void SetRasterTextureMode(int32_t mode)
{
    g_state.textureMode = mode;
}

void SetRasterHalfHeight(int32_t flag)
{
    g_state.drawerHalfHeight = flag;
}

int32_t GetRasterHalfHeight()
{
    return g_state.drawerHalfHeight;
}

void SetSpanHalfHeight(int32_t flag)
{
    g_state.spanHalfHeight = flag;
}

int32_t GetSpanHalfHeight()
{
    return g_state.spanHalfHeight;
}

void BuildReciprocalTable()
{
    g_reciprocal[0] = 0;
    for (int32_t i = 1; i < 1024; ++i)
        g_reciprocal[i] = static_cast<int32_t>((int64_t{1} << 30) / i);
    g_reciprocalBuilt = true;
}

const int32_t* GetReciprocalTable()
{
    if (!g_reciprocalBuilt)
        BuildReciprocalTable();
    return g_reciprocal;
}

const int32_t* GetSignedReciprocalTable()
{
    // The drawers may run before the render context's start-up in tests and
    // tools; the table is the same whenever it is built.
    if (!g_signedBuilt)
        BuildSignedReciprocalTable();
    return g_signedReciprocal + kReciprocalLimit;
}

int32_t SignedReciprocal(int32_t i)
{
    // No range check: i must lie in -1023..1023.
    return GetSignedReciprocalTable()[i];
}

RasterSurface RasterSurfaceOf(const Canvas& canvas)
{
    RasterSurface s;
    s.origin = canvas.Origin();
    s.pitch = canvas.Pitch();
    s.width = canvas.GetWidth();
    s.height = canvas.GetHeight();
    const PixelBuffer* buffer = canvas.Buffer();
    // The lines from the canvas's top to the end of its buffer. Without a buffer this is 0, which
    // the line drawer's usability test refuses.
    s.rows = buffer != nullptr ? buffer->Height() - canvas.GetY() : 0;
    s.mask = canvas.Attachment();
    return s;
}

RasterSurface PackedRasterSurface(uint8_t* origin, int32_t bytesPerPixel, int32_t width, int32_t height,
                                  SpanMask* mask)
{
    RasterSurface s;
    s.origin = origin;
    // Lines follow each other with no gap, so every one of the height lines exists.
    s.pitch = bytesPerPixel * width;
    s.width = width;
    s.height = height;
    s.rows = height;
    s.mask = mask;
    return s;
}

uint32_t RasterColour(int32_t colour, int32_t light)
{
    // Only the low 8 bits of the colour are used.
    const uint32_t c = static_cast<uint32_t>(colour) & 0xFF;
    if (g_state.colourMode == 0) {
        uint32_t index = c;
        const ShadeTable_3D* table = g_state.shadeTables[0];
        // The 8-bit table is read in shading mode 1 only, at row x 256 + c.
        if (g_state.shadingMode == 1 && table != nullptr && table->IsDrawable8())
            index = table->LevelData()[LightRow(light) * 256 + c];
        // For example, index 0x2A gives 0x2A2A2A2A.
        return index * 0x01010101u;
    }
    // Without flat shading the brightest row, 31, is used.
    const int32_t level = g_state.shadingMode == 1 ? LightRow(light) : 31;
    const ShadeTable_3D* table = g_state.colourMode == 1 ? g_state.shadeTables[1] : g_state.shadeTables[2];
    uint32_t word = c;
    if (table != nullptr && table->IsDrawable16())
        word = static_cast<uint32_t>(table->Entry(level, static_cast<int>(c)));
    // For example, word 0x1234 gives 0x12341234.
    return word * 0x00010001u;
}
