// A set of glyphs for a contiguous range of 8-bit character codes, in four
// kinds (tags 1026 Font_Rle, 1028 Font_Shape, 1042 Font_Shape16, 1044
// Font_Rle16), each with the glyph class of its kind.
//
// The record (a .fnt file after its tag) is firstChar, glyphCount, charWidth,
// lineHeight (32-bit each), then glyphCount glyph records. A record whose
// count or glyphs do not fit its data is refused and leaves the font empty.
//
// Fonts are shared through the font library: the colour and background set
// by the last canvas that printed are given to every glyph GetGlyph returns.
// Codes outside firstChar .. firstChar + glyphCount - 1 have no glyph and
// width 0.
#pragma once

#include "base/persistence/PersistentObject.h"
#include "display/images/Glyph.h"

#include <cstdint>
#include <memory>
#include <vector>

class Canvas;
class Palette;
class PixelBuffer;
class TextString;

class Font : public TaggedObject {
public:
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

    // Builds the glyphs from a font sheet: a canvas over an 8-bit buffer
    // (origin at the buffer's origin) in which every pixel of cornerColour
    // starts a cell, closed by the first endColour pixel found on the
    // diagonals below and right of it; the glyph is the cell's interior. A
    // sheet with a corner that has no end, or with more than 256 corners, is
    // refused: the font is left without glyphs.
    virtual void CreateFromSheet(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour,
                                 std::int32_t endColour);
    // The glyph of the code with the font's colour and background, null for a
    // code outside the font.
    Glyph* GetGlyph(int code);
    std::int32_t GetGlyphCount() const { return glyphCount_; }
    std::int32_t GetFirstChar() const { return firstChar_; }
    std::int32_t GlyphWidth(int code) const;
    std::int32_t GlyphHeight(int code) const;
    std::int32_t GetLineHeight() const { return lineHeight_; }
    std::int32_t GetCharWidth() const { return charWidth_; }
    void SetColour(std::int32_t colour) { colour_ = colour; }
    std::int32_t GetColour() const { return colour_; }
    void SetBackground(std::int32_t background) { background_ = background; }
    std::int32_t GetBackground() const { return background_; }
    // Sums of the glyph widths of the characters; no control codes.
    std::int32_t StringWidth(const TextString& text) const;
    std::int32_t TextWidth(const char* text) const;
    virtual int IsShapeFont() const = 0;
    virtual std::uint16_t ClassTag() const = 0;

protected:
    Font() = default;

    virtual std::unique_ptr<Glyph> NewGlyph() const = 0;
    // The buffer the glyphs are encoded from (the 16-bit fonts convert the
    // sheet first); null when there is none.
    virtual const PixelBuffer* GlyphSource(Canvas& sheet, std::unique_ptr<PixelBuffer>& converted);
    void Clear();
    const Glyph* GlyphAt(int code) const;

    std::int32_t firstChar_ = 0;
    std::int32_t glyphCount_ = 0;
    std::int32_t lineHeight_ = 0;
    std::int32_t charWidth_ = 0;
    std::int32_t colour_ = 1;
    std::int32_t background_ = 0;
    std::vector<std::unique_ptr<Glyph>> glyphs_;
};

class Font_Rle : public Font {
public:
    static constexpr std::uint16_t Tag = 1026;
    Font_Rle() = default;
    Font_Rle(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour);
    int IsShapeFont() const override { return 0; }
    std::uint16_t ClassTag() const override { return Tag; }

protected:
    std::unique_ptr<Glyph> NewGlyph() const override;
};

class Font_Shape : public Font {
public:
    static constexpr std::uint16_t Tag = 1028;
    Font_Shape() = default;
    Font_Shape(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour);
    int IsShapeFont() const override { return 1; }
    std::uint16_t ClassTag() const override { return Tag; }

protected:
    std::unique_ptr<Glyph> NewGlyph() const override;
};

class Font_Shape16 : public Font {
public:
    static constexpr std::uint16_t Tag = 1042;
    Font_Shape16() = default;
    Font_Shape16(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour);
    int IsShapeFont() const override { return 1; }
    std::uint16_t ClassTag() const override { return Tag; }

protected:
    std::unique_ptr<Glyph> NewGlyph() const override;
};

// The 16-bit font with coloured glyphs. Built from an 8-bit sheet, it turns
// the sheet into 16-bit pixels through its palette's 5-6-5 table first; the
// builder gives it the palette (the font keeps its own copy).
class Font_Rle16 : public Font {
public:
    static constexpr std::uint16_t Tag = 1044;
    Font_Rle16();
    Font_Rle16(Canvas& sheet, std::int32_t firstChar, std::int32_t cornerColour, std::int32_t endColour,
               const Palette& palette);
    ~Font_Rle16() override;
    int IsShapeFont() const override { return 0; }
    std::uint16_t ClassTag() const override { return Tag; }
    Palette* GetPalette() const { return palette_; }

protected:
    std::unique_ptr<Glyph> NewGlyph() const override;
    const PixelBuffer* GlyphSource(Canvas& sheet, std::unique_ptr<PixelBuffer>& converted) override;

private:
    Palette* palette_ = nullptr; // owned
};
