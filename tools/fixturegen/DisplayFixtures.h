// Fixtures for the display layer: images, fonts, palettes and PCX pictures
// built byte by byte with the little-endian writer, from pictures generated
// here. Nothing in this file uses the display classes, so that a reader and a
// writer that agree on a wrong format cannot hide it.
#pragma once

#include "tools/fixturegen/LeWriter.h"

#include <cstdint>
#include <vector>

namespace fixturegen {

// A picture of bytes (8-bit) or 16-bit values, line after line.
struct Picture8 {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
struct Picture16 {
    int32_t width = 0, height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A generated 8-bit picture with transparent (0) holes: runs of 0 and of
// non-zero values of varying lengths, different on every line.
Picture8 MakePicture8(int32_t width, int32_t height, uint32_t seed, bool holes = true);
// The same for 16-bit values (0 transparent).
Picture16 MakePicture16(int32_t width, int32_t height, uint32_t seed, bool holes = true);

// The image class tags.
enum ImageTag : uint16_t {
    TagImageRle = 1024,
    TagImageRaw = 1025,
    TagImageShape = 1029,
    TagImageCompiled = 1040,
    TagImageShape16 = 1041,
    TagImageRle16 = 1043,
};
enum FontTag : uint16_t {
    TagFontRle = 1026,
    TagFontShape = 1028,
    TagFontShape16 = 1042,
    TagFontRle16 = 1044,
};

// Run-length lines of a picture: pairs (skip, count) of 16-bit values, with
// count pixel bytes (bytesPerPixel 1), 16-bit pixels (2) or none (0) after
// each pair; each line ends with a pair of count 0.
std::vector<uint8_t> RunLengthData(const Picture8& picture, int bytesPerPixel);
std::vector<uint8_t> RunLengthData16(const Picture16& picture);
// The compiled stores of an 8-bit picture.
std::vector<uint8_t> CompiledData(const Picture8& picture);

// Image records: without tag (glyph records) and with tag (.img files).
LeWriter ImageRecord(int32_t width, int32_t height, int32_t offsetX, int32_t offsetY,
                     const std::vector<uint8_t>& data, bool withDataSize = true);
LeWriter ImageFile(uint16_t tag, int32_t width, int32_t height, int32_t offsetX, int32_t offsetY,
                   const std::vector<uint8_t>& data);

// A glyph picture of the block font: glyph of code c is 3 + c % 4 pixels wide
// and 5 high; pixel (i, j) is 0 where (i + 2j + c) % 3 == 0, else value(c).
Picture8 BlockGlyph(int code, uint8_t value);
inline int32_t BlockGlyphWidth(int code) { return 3 + code % 4; }
constexpr int32_t BlockGlyphHeight = 5;
// A font file of the kind with the block glyphs for codes first .. first +
// count - 1 (8-bit kinds: pixel values = the code's value; 16-bit kinds:
// value * 0x0101 for Rle16).
LeWriter BlockFontFile(uint16_t tag, int32_t first, int32_t count);
uint8_t BlockGlyphValue(int code);

// A palette record (.pal): 0, 256, 768 colour bytes.
LeWriter PaletteFile(const std::vector<uint8_t>& rgb);
std::vector<uint8_t> MakeRgb(uint32_t seed);

// An uncompressed 24-bit TGA picture (the screenshot format) of 0x00RRGGBB
// pixels, top row first: the 18-byte header with the top-left origin bit,
// then blue, green, red of every pixel.
LeWriter TgaFile(const std::vector<uint32_t>& pixels, int32_t width, int32_t height);

// A PCX file: the header with (xmin, ymin, xmax, ymax), the line-by-line
// run-length data, 12 and the palette.
LeWriter PcxFile(const Picture8& picture, const std::vector<uint8_t>& rgb, int32_t xmin = 0, int32_t ymin = 0);
// The PCX coding of one line.
std::vector<uint8_t> PcxLine(const uint8_t* line, int32_t width);

} // namespace fixturegen
