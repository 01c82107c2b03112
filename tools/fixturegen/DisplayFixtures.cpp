/*
 * Generates reproducible pseudo-random pictures and encodes them byte by byte into the image,
 * font, palette, TGA and PCX layouts described in the header. Each call seeds its own small linear
 * congruential generator, so equal seeds give equal bytes; the 16-bit picture reuses the 8-bit one
 * as its hole mask. Both run-length encoders share RunLines and differ only in how they append a
 * pixel. ImageRecord and ImageFile wrap any pixel data with its size and offsets, and
 * BlockFontFile combines the glyph, encoder and record helpers for each character code.
 */
#include "tools/fixturegen/DisplayFixtures.h"

namespace fixturegen {

namespace {

// The system's own generator (multiplier 1103515245, increment 12345).
struct Lcg {
    uint32_t state;
    uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2^32; the mask keeps bits 16 to 30, so each draw is
        // between 0 and 32767.
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    }
};

} // namespace

Picture8 MakePicture8(int32_t width, int32_t height, uint32_t seed, bool holes)
{
    Picture8 p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * height);
    Lcg rng{seed};
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        // Without holes, every line starts visible and never toggles, so no pixel is 0; with
        // holes, one low bit chooses whether a line starts with a hole.
        bool visible = (rng.Next() & 1) != 0 || !holes;
        while (x < width) {
            // Runs are 1 to 9 pixels long, and the last run on a line is cut off at the width.
            const int32_t run = 1 + static_cast<int32_t>(rng.Next() % 9);
            for (int32_t k = 0; k < run && x < width; ++k, ++x)
                p.pixels[static_cast<size_t>(y) * width + x]
                    = visible ? static_cast<uint8_t>(1 + rng.Next() % 255) : 0;
            if (holes)
                visible = !visible;
        }
    }
    return p;
}

Picture16 MakePicture16(int32_t width, int32_t height, uint32_t seed, bool holes)
{
    Picture16 p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * height);
    const Picture8 mask = MakePicture8(width, height, seed, holes);
    // The xor gives the values their own random stream instead of repeating the mask's draws.
    Lcg rng{seed ^ 0x5A5Au};
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = mask.pixels[i] == 0 ? 0 : static_cast<uint16_t>(1 + (rng.Next() * 2 + rng.Next()) % 65535);
    return p;
}

namespace {

void Pair(std::vector<uint8_t>& out, uint32_t skip, uint32_t count)
{
    // Skip and count are written as 16-bit little-endian values; any bits above 16 are dropped.
    out.push_back(static_cast<uint8_t>(skip));
    out.push_back(static_cast<uint8_t>(skip >> 8));
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(static_cast<uint8_t>(count >> 8));
}

template <typename Get, typename Put>
std::vector<uint8_t> RunLines(int32_t width, int32_t height, Get get, Put put)
{
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        while (x < width) {
            int32_t skip = 0;
            while (x < width && get(x, y) == 0) {
                ++skip;
                ++x;
            }
            if (x == width) {
                Pair(out, skip, 0);
                break;
            }
            int32_t start = x;
            while (x < width && get(x, y) != 0)
                ++x;
            Pair(out, skip, x - start);
            for (int32_t k = start; k < x; ++k)
                put(out, get(k, y));
            // A line that ends in a run gets its own closing (0,0) pair, so every line still ends
            // with count 0.
            if (x == width)
                Pair(out, 0, 0);
        }
    }
    return out;
}

} // namespace

std::vector<uint8_t> RunLengthData(const Picture8& picture, int bytesPerPixel)
{
    return RunLines(
        picture.width, picture.height, [&](int32_t x, int32_t y) { return static_cast<uint32_t>(picture.At(x, y)); },
        [&](std::vector<uint8_t>& out, uint32_t v) {
            // Only 1 appends the pixel byte; any other value writes the pairs alone.
            if (bytesPerPixel == 1)
                out.push_back(static_cast<uint8_t>(v));
        });
}

std::vector<uint8_t> RunLengthData16(const Picture16& picture)
{
    return RunLines(
        picture.width, picture.height, [&](int32_t x, int32_t y) { return static_cast<uint32_t>(picture.At(x, y)); },
        [&](std::vector<uint8_t>& out, uint32_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        });
}

std::vector<uint8_t> CompiledData(const Picture8& picture)
{
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < picture.height; ++y) {
        int32_t x = 0;
        while (x < picture.width) {
            if (picture.At(x, y) == 0) {
                ++x;
                continue;
            }
            int32_t end = x;
            while (end < picture.width && picture.At(end, y) != 0)
                ++end;
            while (x < end) {
                const int32_t left = end - x;
                // Each run is split greedily into stores of 4, 2 and 1 pixels, so a run of 7 gives
                // 4, then 2, then 1.
                const int n = left >= 4 ? 4 : left >= 2 ? 2 : 1;
                if (n == 2)
                    out.push_back(0x66);
                out.push_back(n == 1 ? 0xC6 : 0xC7);
                // The offset is the column within the line; below 128 it takes one byte after
                // 0x47, otherwise four little-endian bytes after 0x87.
                if (x < 128) {
                    out.push_back(0x47);
                    out.push_back(static_cast<uint8_t>(x));
                } else {
                    out.push_back(0x87);
                    for (int k = 0; k < 4; ++k)
                        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * k)));
                }
                for (int k = 0; k < n; ++k)
                    out.push_back(picture.At(x + k, y));
                x += n;
            }
        }
        // Lines are separated by the two bytes 0x03 0xF9, and the last line ends with 0xC3; a
        // height of 0 writes nothing.
        if (y + 1 < picture.height) {
            out.push_back(0x03);
            out.push_back(0xF9);
        } else {
            out.push_back(0xC3);
        }
    }
    return out;
}

LeWriter ImageRecord(int32_t width, int32_t height, int32_t offsetX, int32_t offsetY,
                     const std::vector<uint8_t>& data, bool withDataSize)
{
    LeWriter w;
    w.I32(width).I32(height).I32(offsetX).I32(offsetY);
    if (withDataSize)
        w.I32(static_cast<int32_t>(data.size()));
    w.Bytes(data);
    return w;
}

LeWriter ImageFile(uint16_t tag, int32_t width, int32_t height, int32_t offsetX, int32_t offsetY,
                   const std::vector<uint8_t>& data)
{
    LeWriter w;
    w.U16(tag);
    // Raw images leave out the data size field, and every other tag includes it.
    w.Bytes(ImageRecord(width, height, offsetX, offsetY, data, tag != TagImageRaw).Data());
    return w;
}

uint8_t BlockGlyphValue(int code)
{
    // Gives glyph values from 1 to 200, never 0, so glyph pixels stay apart from holes; for
    // example, code 65 gives 66.
    return static_cast<uint8_t>(1 + code % 200);
}

Picture8 BlockGlyph(int code, uint8_t value)
{
    Picture8 p;
    p.width = BlockGlyphWidth(code);
    p.height = BlockGlyphHeight;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int32_t j = 0; j < p.height; ++j)
        for (int32_t i = 0; i < p.width; ++i)
            p.pixels[static_cast<size_t>(j) * p.width + i] = (i + 2 * j + code) % 3 == 0 ? 0 : value;
    return p;
}

LeWriter BlockFontFile(uint16_t tag, int32_t first, int32_t count)
{
    LeWriter w;
    int32_t charWidth = 0;
    // The header width is that of the widest glyph (3 to 6); an empty range gives a width and
    // height of 0.
    for (int32_t c = first; c < first + count; ++c)
        charWidth = BlockGlyphWidth(c) > charWidth ? BlockGlyphWidth(c) : charWidth;
    w.U16(tag).I32(first).I32(count).I32(charWidth).I32(count > 0 ? BlockGlyphHeight : 0);
    for (int32_t c = first; c < first + count; ++c) {
        const Picture8 glyph = BlockGlyph(c, BlockGlyphValue(c));
        std::vector<uint8_t> data;
        if (tag == TagFontRle) {
            data = RunLengthData(glyph, 1);
        } else if (tag == TagFontRle16) {
            Picture16 p16{glyph.width, glyph.height, {}};
            for (uint8_t v : glyph.pixels)
                p16.pixels.push_back(static_cast<uint16_t>(v * 0x0101));
            data = RunLengthData16(p16);
        } else {
            // Font kinds other than the two run-length ones store only the pairs, with no pixel
            // bytes.
            data = RunLengthData(glyph, 0);
        }
        w.Bytes(ImageRecord(glyph.width, glyph.height, 0, 0, data).Data());
    }
    return w;
}

LeWriter TgaFile(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    LeWriter w;
    w.U8(0).U8(0).U8(2);          // no id, no colour map, uncompressed true colour
    w.Fill(9, 0);                 // colour map and origin fields
    w.U16(static_cast<uint32_t>(width)).U16(static_cast<uint32_t>(height));
    w.U8(24).U8(0x20);            // bits per pixel, top row first
    for (uint32_t p : pixels)
        w.U8(p).U8(p >> 8).U8(p >> 16);
    return w;
}

LeWriter PaletteFile(const std::vector<uint8_t>& rgb)
{
    LeWriter w;
    w.U16(0).U16(256).Bytes(rgb);
    return w;
}

std::vector<uint8_t> MakeRgb(uint32_t seed)
{
    // 256 colours × 3 components; each byte is the low 8 bits of one draw.
    std::vector<uint8_t> rgb(768);
    Lcg rng{seed};
    for (auto& b : rgb)
        b = static_cast<uint8_t>(rng.Next());
    return rgb;
}

std::vector<uint8_t> PcxLine(const uint8_t* line, int32_t width)
{
    std::vector<uint8_t> out;
    int32_t x = 0;
    while (x < width) {
        int32_t n = 1;
        // A run is capped at 63 because the count lives in the low six bits of the 0xC0 + n
        // marker.
        while (x + n < width && n < 63 && line[x + n] == line[x])
            ++n;
        // A single byte with its top two bits set has to carry a count of 1, or it would read as a
        // marker; a lone 0xC5 becomes 0xC1 0xC5.
        if (n > 1 || (line[x] & 0xC0) == 0xC0)
            out.push_back(static_cast<uint8_t>(0xC0 + n));
        out.push_back(line[x]);
        x += n;
    }
    return out;
}

LeWriter PcxFile(const Picture8& picture, const std::vector<uint8_t>& rgb, int32_t xmin, int32_t ymin)
{
    LeWriter w;
    // Manufacturer 10, version 5, run-length encoding 1, and 8 bits per pixel.
    w.U8(10).U8(5).U8(1).U8(8);
    w.U16(static_cast<uint32_t>(xmin)).U16(static_cast<uint32_t>(ymin));
    // The maxima are inclusive, so a picture 4 wide at xmin 0 has xmax 3.
    w.U16(static_cast<uint32_t>(xmin + picture.width - 1)).U16(static_cast<uint32_t>(ymin + picture.height - 1));
    // Both resolutions, a zeroed 48-byte 16-colour palette, a reserved 0, one plane and bytes per
    // line equal to the width (with no padding), followed by three zero words.
    w.U16(320).U16(200).Fill(48, 0).U8(0).U8(1).U16(static_cast<uint32_t>(picture.width)).U16(0).U16(0).U16(0);
    // The fields so far take 74 bytes; 54 zeros bring the header to 128 bytes.
    w.Fill(54, 0);
    for (int32_t y = 0; y < picture.height; ++y)
        w.Bytes(PcxLine(picture.pixels.data() + static_cast<size_t>(y) * picture.width, picture.width));
    // The byte 12 comes right before the 768-byte palette, which is copied unchecked from the
    // caller.
    w.U8(12).Bytes(rgb);
    return w;
}

} // namespace fixturegen
