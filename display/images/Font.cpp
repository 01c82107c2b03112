#include "display/images/Font.h"

#include "base/files/File.h"
#include "base/strings/TextString.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Glyph.h"
#include "display/images/ImageCodecs.h"

#include <algorithm>

namespace {

// The smallest glyph record: five 32-bit values.
constexpr std::int64_t kMinGlyphRecord = 20;

std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

Font::~Font() = default;

void Font::Clear()
{
    glyphs_.clear();
    firstChar_ = glyphCount_ = lineHeight_ = charWidth_ = 0;
}

// Every glyph's record is checked by its image; the count is checked against
// the bytes left before any glyph is made. A refused record leaves the font
// as a new one is: no glyphs and all counts 0.
int Font::Read(File& file)
{
    Clear();
    std::int32_t firstChar = 0, count = 0, charWidth = 0, lineHeight = 0;
    if (!file.ReadInt(firstChar) || !file.ReadInt(count) || !file.ReadInt(charWidth) || !file.ReadInt(lineHeight))
        return 0;
    if (count < 0 || count * kMinGlyphRecord > file.Remaining())
        return 0;
    std::vector<std::unique_ptr<Glyph>> glyphs;
    glyphs.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        glyphs.push_back(NewGlyph());
        if (!glyphs.back()->Read(file))
            return 0;
    }
    glyphs_ = std::move(glyphs);
    firstChar_ = firstChar;
    glyphCount_ = count;
    charWidth_ = charWidth;
    lineHeight_ = lineHeight;
    return 1;
}

int Font::Write(File& file)
{
    if (!file.WriteInt(firstChar_) || !file.WriteInt(glyphCount_) || !file.WriteInt(charWidth_)
        || !file.WriteInt(lineHeight_))
        return 0;
    for (auto& glyph : glyphs_)
        if (!glyph->Write(file))
            return 0;
    return 1;
}

int Font::TaggedWrite(File& file)
{
    return file.WriteShort(ClassTag()) && Write(file) ? 1 : 0;
}

int Font::TaggedRead(File& file)
{
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}

const Glyph* Font::GlyphAt(int code) const
{
    const std::int64_t index = static_cast<std::int64_t>(code) - firstChar_;
    if (index < 0 || index >= static_cast<std::int64_t>(glyphs_.size()))
        return nullptr;
    return glyphs_[static_cast<std::size_t>(index)].get();
}

Glyph* Font::GetGlyph(int code)
{
    auto* glyph = const_cast<Glyph*>(GlyphAt(code));
    if (glyph != nullptr) {
        glyph->SetBackground(background_);
        glyph->SetColour(colour_);
    }
    return glyph;
}

std::int32_t Font::GlyphWidth(int code) const
{
    const Glyph* glyph = GlyphAt(code);
    return glyph != nullptr ? glyph->Width() : 0;
}

std::int32_t Font::GlyphHeight(int code) const
{
    const Glyph* glyph = GlyphAt(code);
    return glyph != nullptr ? glyph->Height() : 0;
}

std::int32_t Font::StringWidth(const TextString& text) const
{
    std::int32_t total = 0;
    for (const char c : text.View())
        total = Add32(total, GlyphWidth(static_cast<unsigned char>(c)));
    return total;
}

std::int32_t Font::TextWidth(const char* text) const
{
    std::int32_t total = 0;
    if (text == nullptr)
        return 0;
    for (const char* p = text; *p != 0; ++p)
        total = Add32(total, GlyphWidth(static_cast<unsigned char>(*p)));
    return total;
}

const PixelBuffer* Font::GlyphSource(Canvas& sheet, std::unique_ptr<PixelBuffer>& /*converted*/)
{
    return sheet.Buffer();
}

void Font::CreateFromSheet(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour)
{
    Clear();
    const std::uint8_t* pixels = sheet.Origin();
    const std::int32_t width = sheet.GetWidth();
    const std::int32_t height = sheet.GetHeight();
    const std::int32_t pitch = sheet.Pitch();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const auto corner = static_cast<std::uint8_t>(cornerColour);
    const auto end = static_cast<std::uint8_t>(endColour);
    auto at = [&](std::int32_t x, std::int32_t y) { return pixels[static_cast<std::int64_t>(y) * pitch + x]; };

    struct Cell {
        std::int32_t x, y, right, bottom;
    };
    std::vector<Cell> cells;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (at(x, y) != corner)
                continue;
            if (cells.size() == 256)
                return; // more than 256 cells: refused
            cells.push_back(Cell{x, y, -1, -1});
        }
    }
    // The end of a cell: the diagonals d = 1, 2, ... from their upper-right
    // pixel (cx + d, cy) down and left to (cx + 1, cy + d - 1); the search
    // stops when a diagonal would start beyond the right edge. The original
    // also gave up as soon as a walk reached the bottom line, so that a large
    // cell near the bottom of a sheet found no end; here a walk is only cut
    // at the bottom line and the search goes on with the next diagonal (an
    // end the original found is found first here as well).
    for (Cell& cell : cells) {
        bool found = false;
        for (std::int32_t d = 1; !found && static_cast<std::int64_t>(cell.x) + d < width; ++d) {
            const std::int32_t steps = std::min(d, height - cell.y);
            for (std::int32_t k = 0; k < steps; ++k) {
                const std::int32_t px = cell.x + d - k;
                const std::int32_t py = cell.y + k;
                if (at(px, py) == end) {
                    cell.right = px;
                    cell.bottom = py;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            return; // a corner without an end: refused
    }

    std::unique_ptr<PixelBuffer> converted;
    const PixelBuffer* source = GlyphSource(sheet, converted);
    if (source == nullptr)
        return;
    std::vector<std::unique_ptr<Glyph>> glyphs;
    std::int32_t charWidth = 0, lineHeight = 0;
    for (const Cell& cell : cells) {
        // An end on the corner's own line gives a negative height: the glyph
        // is then empty.
        const std::int32_t w = std::max(cell.right - cell.x - 1, 0);
        const std::int32_t h = std::max(cell.bottom - cell.y - 1, 0);
        glyphs.push_back(NewGlyph());
        glyphs.back()->CreateFromBuffer(*source, cell.x + 1, cell.y + 1, w, h);
        charWidth = std::max(charWidth, w);
        lineHeight = std::max(lineHeight, h);
    }
    glyphs_ = std::move(glyphs);
    firstChar_ = firstChar;
    glyphCount_ = static_cast<std::int32_t>(glyphs_.size());
    charWidth_ = charWidth;
    lineHeight_ = lineHeight;
}

Font_Rle::Font_Rle(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour)
{
    CreateFromSheet(sheet, firstChar, cornerColour, endColour);
}

std::unique_ptr<Glyph> Font_Rle::NewGlyph() const
{
    return std::make_unique<Glyph_Rle>();
}

Font_Shape::Font_Shape(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour)
{
    CreateFromSheet(sheet, firstChar, cornerColour, endColour);
}

std::unique_ptr<Glyph> Font_Shape::NewGlyph() const
{
    return std::make_unique<Glyph_Shape>();
}

Font_Shape16::Font_Shape16(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour,
                           std::int32_t endColour)
{
    CreateFromSheet(sheet, firstChar, cornerColour, endColour);
}

std::unique_ptr<Glyph> Font_Shape16::NewGlyph() const
{
    return std::make_unique<Glyph_Shape16>();
}

Font_Rle16::Font_Rle16() = default;

Font_Rle16::Font_Rle16(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour,
                       const Palette& palette)
    : palette_(palette.Clone())
{
    CreateFromSheet(sheet, firstChar, cornerColour, endColour);
}

Font_Rle16::~Font_Rle16()
{
    delete palette_;
}

std::unique_ptr<Glyph> Font_Rle16::NewGlyph() const
{
    return std::make_unique<Glyph_Rle16>();
}

// The whole 8-bit sheet buffer becomes a 16-bit buffer of twice the width in
// bytes through the palette's 5-6-5 table; the glyphs are encoded from it at
// the same pixel coordinates. Without a palette there is nothing to convert
// with, and no glyphs are made.
const PixelBuffer* Font_Rle16::GlyphSource(Canvas& sheet, std::unique_ptr<PixelBuffer>& converted)
{
    const PixelBuffer* buffer = sheet.Buffer();
    if (palette_ == nullptr || buffer == nullptr || buffer->Pixels() == nullptr)
        return nullptr;
    palette_->ConvertTo(16);
    converted = std::make_unique<PixelBuffer>(2 * buffer->Width(), buffer->Height());
    if (converted->Pixels() == nullptr)
        return nullptr;
    const std::int64_t n = static_cast<std::int64_t>(buffer->Width()) * buffer->Height();
    for (std::int64_t i = 0; i < n; ++i)
        imagecodec::Store16(converted->Pixels() + 2 * i, palette_->Colour16(buffer->Pixels()[i]));
    return converted.get();
}
