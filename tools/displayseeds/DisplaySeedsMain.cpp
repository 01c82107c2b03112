// Writes the seed corpora of the display fuzz targets into the given
// directory (its subdirectories Image, Font, Palette and Pcx must exist).
#include "base/files/File.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/PcxPicture.h"
#include "display/images/RunLengthImage.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace fixturegen;

namespace {

// The buffer is p.width bytes wide, so pixels must hold width*height bytes in rows.
std::unique_ptr<PixelBuffer> Buffer8(const Picture8& p)
{
    auto b = std::make_unique<PixelBuffer>(p.width, p.height);
    std::memcpy(b->Pixels(), p.pixels.data(), p.pixels.size());
    return b;
}

std::unique_ptr<PixelBuffer> Buffer16(const Picture16& p)
{
    // Each 16-bit pixel takes two bytes, low byte first, so a 20×5 picture becomes a buffer 40
    // bytes wide and 5 rows high.
    auto b = std::make_unique<PixelBuffer>(2 * p.width, p.height);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        b->Pixels()[2 * i] = static_cast<std::uint8_t>(p.pixels[i]);
        b->Pixels()[2 * i + 1] = static_cast<std::uint8_t>(p.pixels[i] >> 8);
    }
    return b;
}

// A font sheet of the block glyphs for codes first .. first + count - 1: each
// glyph framed by a corner marker (250) above-left and an end marker (251)
// below-right.
std::unique_ptr<PixelBuffer> Sheet(int first, int count)
{
    // Glyph k's corner marker sits at column 10*k and its pixels start one column and one row
    // further in. For 96 glyphs the sheet is 976 by 12.
    const int cell = 10;
    // Room to the right: the end search of a cell walks diagonals whose start
    // lies up to width + height pixels right of its corner.
    auto b = std::make_unique<PixelBuffer>(cell * count + 16, 12);
    // Cleared first, so every byte outside the glyphs and markers is 0.
    std::memset(b->Pixels(), 0, static_cast<std::size_t>(b->Width()) * b->Height());
    for (int k = 0; k < count; ++k) {
        const Picture8 g = BlockGlyph(first + k, BlockGlyphValue(first + k));
        const int x = k * cell;
        b->Pixels()[x] = 250;
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i)
                b->Pixels()[(1 + j) * b->Width() + x + 1 + i] = g.At(i, j);
        // The end marker sits one past the glyph's last row and column: for a w×h glyph at x, it
        // is at row 1+h, column x+1+w.
        b->Pixels()[(1 + g.height) * b->Width() + x + 1 + g.width] = 251;
    }
    return b;
}

// A failed save is only reported; the program goes on and still returns 0.
void Write(const std::string& name, const LeWriter& w)
{
    if (!w.SaveTo(name))
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-dir\n", argv[0]);
        return 2;
    }
    // Every name below is relative to the corpus directory, made current here.
    std::filesystem::current_path(argv[1]);

    // Images: every kind from generated pictures, written by SaveTagged.
    const Picture8 p8 = MakePicture8(140, 6, 3);
    // 20×5 matches the rectangle Image_Rle16 is given below.
    const Picture16 p16 = MakePicture16(20, 5, 4);
    auto b8 = Buffer8(p8);
    auto b16 = Buffer16(p16);
    Image_Raw(*b8, 0, 0, 9, 4, -2, 1).SaveTagged("Image\\raw.img");
    Image_Rle(*b8, 0, 0, 33, 6, 3, -4).SaveTagged("Image\\rle.img");
    Image_Shape(*b8, 5, 1, 20, 5).SaveTagged("Image\\shape.img");
    Image_Shape16(*b8, 5, 1, 20, 5).SaveTagged("Image\\shape16.img");
    Image_Rle16(*b16, 0, 0, 20, 5, -1, -1).SaveTagged("Image\\rle16.img");
    Image_Compiled(*b8, 0, 0, 140, 6).SaveTagged("Image\\compiled.img");
    // The same call as the line before, with 0 in place of 140.
    Image_Compiled(*b8, 0, 0, 0, 3).SaveTagged("Image\\compiled-width0.img");
    // Malformed images.
    const auto rle = RunLengthData(p8, 1);
    // Run data built for the 140-wide picture under a header of width 100.
    Write("Image/bad-run-past-width", ImageFile(TagImageRle, 100, 6, 0, 0, RunLengthData(p8, 1)));
    Write("Image/bad-shape-as-rle", ImageFile(TagImageRle, 140, 6, 0, 0, RunLengthData(p8, 0)));
    // 0x10000 × 0x10000 is 2^32 pixels, beyond 32 bits, with 4 data bytes.
    Write("Image/bad-huge-raw", ImageFile(TagImageRaw, 0x10000, 0x10000, 0, 0, {1, 2, 3, 4}));
    // The last I32, 0x7FFFFFF0, is far above the four bytes that follow it.
    Write("Image/bad-datasize", LeWriter().U16(TagImageRle16).I32(4).I32(4).I32(0).I32(0).I32(0x7FFFFFF0).U32(0));
    // The header claims 9 lines over the compiled data of the 6-line picture.
    Write("Image/bad-compiled-lines", ImageFile(TagImageCompiled, 140, 9, 0, 0, CompiledData(p8)));
    Write("Image/bad-compiled-store", ImageFile(TagImageCompiled, 4, 1, 0, 0, {0xC7, 0x87, 1, 0, 0, 0, 1, 2, 3, 4, 0xC3}));
    // The header stops after two of its fields.
    Write("Image/bad-header-cut", LeWriter().U16(TagImageShape).I32(3).I32(3));
    // Valid run data under offsets at both ends of a 32-bit int.
    Write("Image/bad-offsets", ImageFile(TagImageRle, 140, 6, 0x7FFFFFFF, -0x7FFFFFFF, rle));

    // Fonts: every kind built from a generated sheet, written by SaveTagged.
    auto sheet = Sheet(32, 96);
    Canvas sheetCanvas(sheet.get());
    Palette palette;
    // Colour i is (i, 255-i, 7i & 255), e.g. colour 10 is (10, 245, 70).
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, i, 255 - i, (i * 7) & 255);
    Font_Rle(sheetCanvas, 32, 250, 251).SaveTagged("Font\\rle.fnt");
    Font_Shape(sheetCanvas, 32, 250, 251).SaveTagged("Font\\shape.fnt");
    Font_Shape16(sheetCanvas, 32, 250, 251).SaveTagged("Font\\shape16.fnt");
    Font_Rle16(sheetCanvas, 32, 250, 251, palette).SaveTagged("Font\\rle16.fnt");
    // A default-made font, for a seed with no glyphs.
    Font_Shape().SaveTagged("Font\\empty.fnt");
    // Malformed fonts.
    Write("Font/bad-count", LeWriter().U16(TagFontRle).I32(32).I32(0x7FFFFFFF).I32(8).I32(8));
    Write("Font/bad-negative-count", LeWriter().U16(TagFontShape).I32(32).I32(-5).I32(8).I32(8));
    {
        // Codes 250 to 269, past one byte.
        LeWriter w = BlockFontFile(TagFontRle16, 250, 20); // codes beyond 255
        Write("Font/beyond-255", w);
        // Takes the first 100 bytes, so w must hold at least that many.
        LeWriter cut;
        cut.Bytes(std::vector<std::uint8_t>(w.Data().begin(), w.Data().begin() + 100));
        Write("Font/bad-cut", cut);
    }
    // Fields at ±0x7FFFFFFF and a record of width 0x7FFFFFFF carrying four data bytes.
    Write("Font/bad-extreme-sizes", LeWriter().U16(TagFontShape).I32(-0x7FFFFFFF).I32(1).I32(0x7FFFFFFF).I32(0x7FFFFFFF)
                                       .Bytes(ImageRecord(0x7FFFFFFF, 1, 0, 0, {0xFF, 0xFF, 0, 0}).Data()));

    // Palettes.
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, (i * 3) & 255, i, 255 - i);
    // The ramp is rewritten only after the Rle16 font was saved with the first one. Colour 100 is
    // now (44, 100, 155).
    palette.Save("Palette\\ramp.pal");
    // 100 bytes after the two U16s, far fewer than 256 colours need.
    Write("Palette/short", LeWriter().U16(0).U16(256).Fill(100, 9));
    Write("Palette/two-records", PaletteFile(MakeRgb(1)).Bytes(PaletteFile(MakeRgb(2)).Data()));

    // PCX pictures, written by SaveFile.
    {
        PcxPicture picture;
        auto pixels = std::make_unique<PixelBuffer>(130, 4);
        Picture8 runs = MakePicture8(130, 4, 8, false);
        std::memcpy(pixels->Pixels(), runs.pixels.data(), runs.pixels.size());
        // 63 is the longest run one PCX count byte holds.
        std::memset(pixels->Pixels(), 1, 63);      // exactly 63 equal bytes
        // Row two (offset 130) gets 100 bytes of 0xD7. Bytes from 0xC0 up must be written as runs
        // in PCX.
        std::memset(pixels->Pixels() + 130, 0xD7, 100);
        // pixels.release() gives up the unique_ptr's hold, so the buffer is not deleted when the
        // block ends. It is handed to Adopt with the palette.
        auto* colours = new Palette();
        colours->CopyFrom(palette);
        picture.Adopt(pixels.release(), colours);
        picture.SaveFile("Pcx\\runs.pcx");
        // Adopt is given a 1×1 picture, cleared to 0xC0, a byte that again needs a run.
        picture.Adopt(new PixelBuffer(1, 1), new Palette());
        picture.GetCanvas()->Clear(0xC0);
        picture.SaveFile("Pcx\\one.pcx");
    }
    Write("Pcx/bad-short", LeWriter().U8(10).U8(5).Fill(300, 0));
    {
        LeWriter w = PcxFile(MakePicture8(20, 3, 2, false), MakeRgb(3), 0, 0);
        std::vector<std::uint8_t> bytes = w.Data();
        bytes[10] = 0xFF; // ymax: more lines than the data holds
        bytes[11] = 0xFF;
        LeWriter big;
        big.Bytes(bytes);
        Write("Pcx/bad-height", big);
        // Taken afresh from w, so bad-inverted carries only the xmin change.
        bytes = w.Data();
        bytes[4] = 200; // xmin above xmax
        LeWriter inverted;
        inverted.Bytes(bytes);
        Write("Pcx/bad-inverted", inverted);
    }
    return 0;
}
