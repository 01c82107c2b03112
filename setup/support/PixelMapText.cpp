// Text in the pixel-map library: OPM_Text and OPM_Printf in the 8x8 font,
// and the table of the built-in fonts.
#include "setup/support/PixelMap.h"

#include "setup/support/fonts/FontTables.h"

#include "platform/machine/LittleEndian.h"

#include <cstdarg>
#include <cstdio>

namespace {

// OPM_Printf's text: 200 characters and the terminating zero.
constexpr std::size_t kPrintfCharacters = 200;

// Where text goes: the whole pixel map, (0, 0) to (right, bottom) inclusive,
// without origin or clip rectangle.
struct TextTarget {
    std::uint8_t* data;
    std::int32_t bytesPerLine;
    std::int32_t right;
    std::int32_t bottom;
};

void DrawGlyph(const TextTarget& t, const std::uint8_t* font, std::uint8_t code, std::int32_t x, std::int32_t y,
               std::uint8_t colour)
{
    const std::int32_t width = platform::Get16(font);
    const std::int32_t height = platform::Get16(font + 2);
    const std::int32_t rowBytes = (width + 7) / 8;
    const std::uint8_t* glyph = font + 4 + static_cast<std::size_t>(code) * static_cast<std::size_t>(rowBytes * height);
    // A glyph wholly inside draws every row and column; one that crosses the
    // edges is cut on all four sides (the right column and the bottom row
    // are still inside).
    const std::int32_t firstRow = y < 0 ? -y : 0;
    const std::int32_t lastRow = y + height - 1 > t.bottom ? t.bottom - y : height - 1;
    const std::int32_t firstColumn = x < 0 ? -x : 0;
    const std::int32_t lastColumn = x + width - 1 > t.right ? t.right - x : width - 1;
    if (width == 8 && firstColumn == 0 && lastColumn == 7) {
        // A glyph eight pixels wide wholly inside its columns: only the
        // set bits are visited, from the left.
        for (std::int32_t row = firstRow; row <= lastRow; ++row) {
            std::uint8_t* line = t.data + static_cast<std::ptrdiff_t>(y + row) * t.bytesPerLine + x;
            for (unsigned bits = glyph[row]; bits != 0;) {
                const int column = __builtin_clz(bits) - 24; // bit 7 is column 0
                line[column] = colour;
                bits &= ~(0x80u >> column);
            }
        }
        return;
    }
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        const std::uint8_t* bits = glyph + row * rowBytes;
        std::uint8_t* line = t.data + static_cast<std::ptrdiff_t>(y + row) * t.bytesPerLine + x;
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column)
            if (bits[column >> 3] & (0x80 >> (column & 7)))
                line[column] = colour;
    }
}

void DrawText(OPM* map, const std::uint8_t* font, const char* text, std::int32_t x, std::int32_t y,
              std::uint8_t colour)
{
    const TextTarget target{map->data, map->bytesPerLine, map->width - 1, map->height - 1};
    if (target.right < 0 || target.bottom < 0)
        return;
    const std::int32_t advance = platform::Get16(font);
    for (const char* p = text; *p != '\0'; ++p, x += advance)
        DrawGlyph(target, font, static_cast<std::uint8_t>(*p), x, y, colour);
}

} // namespace

const std::uint8_t* OPM_Font(int number)
{
    if (number < 0 || number > 16)
        return nullptr;
    if (number == 8)
        return kFont8x8;
    if (number == 16)
        return kFont8x16;
    return kFont6x6;
}

void OPM_Text(OPM* map, const char* text, std::int32_t x, std::int32_t y, std::uint8_t colour)
{
    DrawText(map, kFont8x8, text, x, y, colour);
}

// The original formatted into its 200-character buffer without a bound; a
// longer text is cut to 200 characters here.
void OPM_Printf(OPM* map, std::int32_t x, std::int32_t y, std::uint8_t colour, const char* format, ...)
{
    char text[kPrintfCharacters + 1];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    DrawText(map, kFont8x8, text, x, y, colour);
}
