// Fonts of every kind, built by the font classes from a generated sheet of
// block glyphs and written by them, and malformed font files built with the
// fixture generator: huge and negative counts, codes beyond 255, a cut file
// and extreme sizes.
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

// A font sheet of the block glyphs for codes first .. first + count - 1: each
// glyph framed by a corner marker (250) above-left and an end marker (251)
// below-right.
std::unique_ptr<PixelBuffer> Sheet(int first, int count)
{
    const int cell = 10;
    // Room to the right: the end search of a cell walks diagonals whose start
    // lies up to width + height pixels right of its corner.
    auto b = std::make_unique<PixelBuffer>(cell * count + 16, 12);
    std::memset(b->Pixels(), 0, static_cast<std::size_t>(b->Width()) * b->Height());
    for (int k = 0; k < count; ++k) {
        const Picture8 g = BlockGlyph(first + k, BlockGlyphValue(first + k));
        const int x = k * cell;
        b->Pixels()[x] = 250;
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i)
                b->Pixels()[(1 + j) * b->Width() + x + 1 + i] = g.At(i, j);
        b->Pixels()[(1 + g.height) * b->Width() + x + 1 + g.width] = 251;
    }
    return b;
}

} // namespace

void WriteFontSeeds(SeedDir& dir)
{
    auto sheet = Sheet(32, 96);
    Canvas sheetCanvas(sheet.get());
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, i, 255 - i, (i * 7) & 255);
    dir.SaveTagged("rle.fnt", Font_Rle(sheetCanvas, 32, 250, 251));
    dir.SaveTagged("shape.fnt", Font_Shape(sheetCanvas, 32, 250, 251));
    dir.SaveTagged("shape16.fnt", Font_Shape16(sheetCanvas, 32, 250, 251));
    dir.SaveTagged("rle16.fnt", Font_Rle16(sheetCanvas, 32, 250, 251, palette));
    dir.SaveTagged("empty.fnt", Font_Shape());

    dir.Save("bad-count", LeWriter().U16(TagFontRle).I32(32).I32(0x7FFFFFFF).I32(8).I32(8));
    dir.Save("bad-negative-count", LeWriter().U16(TagFontShape).I32(32).I32(-5).I32(8).I32(8));
    const LeWriter beyond = BlockFontFile(TagFontRle16, 250, 20); // codes beyond 255
    dir.Save("beyond-255", beyond);
    dir.Save("bad-cut", std::vector<std::uint8_t>(beyond.Data().begin(), beyond.Data().begin() + 100));
    dir.Save("bad-extreme-sizes", LeWriter().U16(TagFontShape).I32(-0x7FFFFFFF).I32(1).I32(0x7FFFFFFF)
                                      .I32(0x7FFFFFFF).Bytes(ImageRecord(0x7FFFFFFF, 1, 0, 0, {0xFF, 0xFF, 0, 0}).Data()));
}

} // namespace fuzzseeds
