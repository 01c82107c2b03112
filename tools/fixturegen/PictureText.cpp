/*
 * Draws console-font text into 8- and 16-bit pictures. ForEachInk is the one walk over glyph
 * pixels: it passes each inked position to a callback. The draw functions pass a callback that
 * writes through Put, which clips to the picture. TextWidth uses the same per-byte advance as
 * ForEachInk, so a caller can centre a text before drawing it.
 */
#include "tools/fixturegen/PictureText.h"

namespace fixturegen {

namespace {

// Serves both picture types through their width, height and pixels members. It writes only inside
// the picture, at row-major index y * width + x; y is widened to size_t before the multiply.
template <typename Picture, typename Pixel>
void Put(Picture& picture, int32_t x, int32_t y, Pixel colour)
{
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
        picture.pixels[static_cast<size_t>(y) * picture.width + x] = colour;
}

} // namespace

// Every byte counts, including those below FirstCode that ForEachInk skips, so the two agree on
// where each glyph starts; e.g. 5 bytes, width 8, scale 2 give 80.
int32_t TextWidth(const ConsoleFont& font, const std::string& text, int32_t scale)
{
    return static_cast<int32_t>(text.size()) * font.width * scale;
}

void ForEachInk(const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
                const std::function<void(int32_t, int32_t)>& ink, int32_t scale)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // Going through uint8_t keeps bytes above 127 as codes 128 to 255 rather than negative
        // values.
        const int32_t code = static_cast<uint8_t>(text[i]);
        // A skipped byte still advances i, so it leaves a blank cell of one glyph width.
        if (code < ConsoleFont::FirstCode)
            continue;
        // For example, x 10, width 8, scale 2 and the third byte (i 2) give left = 10 + 32 = 42.
        const int32_t left = x + static_cast<int32_t>(i) * font.width * scale;
        for (int32_t gy = 0; gy < font.height; ++gy)
            for (int32_t gx = 0; gx < font.width; ++gx)
                if (font.Ink(code, gx, gy))
                    for (int32_t sy = 0; sy < scale; ++sy)
                        for (int32_t sx = 0; sx < scale; ++sx)
                            ink(left + gx * scale + sx, y + gy * scale + sy);
    }
}

void DrawText(Picture8& picture, const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
              uint8_t colour)
{
    // The 8-bit overload takes no scale, so it always draws at ForEachInk's default of 1.
    ForEachInk(font, text, x, y, [&](int32_t px, int32_t py) { Put(picture, px, py, colour); });
}

void DrawText(Picture16& picture, const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
              uint16_t colour, int32_t scale)
{
    ForEachInk(font, text, x, y, [&](int32_t px, int32_t py) { Put(picture, px, py, colour); }, scale);
}

void DrawOutlinedText(Picture16& picture, const ConsoleFont& font, const std::string& text, int32_t x, int32_t y,
                      uint16_t colour, uint16_t outline, int32_t scale)
{
    // The ring first, the letters over it: the ring of one pixel never
    // covers a neighbouring letter's ink.
    ForEachInk(
        font, text, x, y,
        [&](int32_t px, int32_t py) {
            // The block around each inked pixel includes the pixel itself; DrawText paints that
            // pixel in the letter colour afterwards.
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    Put(picture, px + dx, py + dy, outline);
        },
        scale);
    // Uses the same origin and scale as the ring pass, so every letter pixel lands on one the ring
    // already painted.
    DrawText(picture, font, text, x, y, colour, scale);
}

} // namespace fixturegen
