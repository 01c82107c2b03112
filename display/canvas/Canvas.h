// The drawing surface: a rectangle of a PixelBuffer with clipping bounds, a
// text cursor, colours, a font and the state of the text printer.
//
// Units: the canvas's own operations (the origin address, clear, fills,
// copies, colour remapping) count bytes. The 16-bit image and glyph blitters
// and the dimming routine take the canvas's x, width and their own x as pixels
// of two bytes and step lines by the buffer's width in bytes; the 16-bit line
// starts from the origin address (bytes) and takes only its own x as pixels.
// A 16-bit canvas is therefore given its origin and size in pixels.
//
// A canvas never owns its buffer. It holds one use of its font in the font
// library and gives it back whenever the font is replaced or dropped. Nothing
// checks that the rectangle lies inside the buffer: the creator keeps it
// inside.
#pragma once

#include "display/canvas/Rect.h"

#include <cstdint>

class Font;
class Palette;
class PersistentObject;
class PixelBuffer;
class SpanMask;
class TextString;

class Canvas {
public:
    static constexpr std::uint16_t AlignLeft = 5;
    static constexpr std::uint16_t AlignRight = 6;
    static constexpr std::uint16_t AlignCentre = 7;
    // As a text background: the glyph cells are not filled.
    static constexpr std::int32_t NoBackground = 257;

    // No buffer, every geometry field 0, the text defaults and "std1.fnt".
    Canvas();
    // CanvasOnRect: the canvas over that rectangle of the buffer.
    Canvas(PixelBuffer* buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // CanvasOnBuffer: the canvas over the whole buffer.
    explicit Canvas(PixelBuffer* buffer);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Re-points the canvas and resets the text state and the font. The
    // attachment field is cleared without destroying what it held.
    void Attach(PixelBuffer* buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    // The owned mask spans of a 3D view.
    void SetAttachment(SpanMask* attachment);
    SpanMask* TakeAttachment();
    SpanMask* Attachment() const { return attachment_; }

    int Lock();
    int Unlock();

    PixelBuffer* Buffer() const { return buffer_; }
    std::int32_t GetX() const { return x_; }
    std::int32_t GetY() const { return y_; }
    std::int32_t GetRight() const { return right_; }
    std::int32_t GetBottom() const { return bottom_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    std::int32_t GetMaxX() const { return maxX_; }
    std::int32_t GetMaxY() const { return maxY_; }
    // Buffer pixels + y x pitch + x (bytes).
    std::uint8_t* Origin() const { return origin_; }
    std::int32_t Pitch() const { return pitch_; }
    Font* GetFont() const { return font_; }
    void SetColour(std::int32_t colour) { colour_ = colour; }
    std::int32_t GetColour() const { return colour_; }
    void SetBackground(std::int32_t background) { background_ = background; }
    std::int32_t GetBackground() const { return background_; }
    void SetRadix(std::int32_t radix) { radix_ = radix; }
    std::int32_t GetRadix() const { return radix_; }
    void SetDecimals(std::uint16_t decimals) { decimals_ = decimals; }
    std::uint16_t GetDecimals() const { return decimals_; }
    void SetAlignment(std::uint16_t alignment) { alignment_ = alignment; }
    std::uint16_t GetAlignment() const { return alignment_; }
    void ShowRadixPrefix() { radixPrefix_ = 1; }
    void HideRadixPrefix() { radixPrefix_ = 0; }
    const Rect& GetTextExtent() const { return extent_; }
    // Gives the canvas's colour and background to its font.
    void ApplyColours();

    // Cursor, relative to the canvas origin.
    void SetCursor(std::int32_t x, std::int32_t y);
    void SetCursorX(std::int32_t x) { cursorX_ = x; }
    void SetCursorY(std::int32_t y) { cursorY_ = y; }
    std::int32_t GetCursorX() const { return cursorX_; }
    std::int32_t GetCursorY() const { return cursorY_; }
    void MoveCursor(std::int32_t dx, std::int32_t dy);
    void CentreCursor(std::int32_t y, std::int32_t textWidth);
    void CentreCursorAt(std::int32_t centreX, std::int32_t y, std::int32_t textWidth);
    void CentreCursorBetween(std::int32_t left, std::int32_t right, std::int32_t y, std::int32_t textWidth);
    // The text printed centred on the canvas's width at y (CentreCursor for
    // its width, then PrintText).
    void PrintCentred(std::int32_t y, const char* text);

    // Byte operations. A start point outside the canvas (negative included)
    // draws nothing; the size is cut at the right and bottom edges.
    void Clear(std::int32_t value);
    void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t colour);
    // Sets the bytes whose offsets i + j from the rectangle's corner are odd.
    void FillRectDithered(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t colour);
    // Copy the rectangle of this canvas to (tx, ty) of the target.
    void Blit(Canvas& target, std::int32_t sx, std::int32_t sy, std::int32_t width, std::int32_t height,
              std::int32_t tx, std::int32_t ty);
    // The same, keeping the target's byte under every source byte 0.
    void BlitTransparent(Canvas& target, std::int32_t sx, std::int32_t sy, std::int32_t width,
                         std::int32_t height, std::int32_t tx, std::int32_t ty);
    // 8-bit: every byte becomes the nearest colour of the target palette to
    // its colour in the source palette (the tolerance has no effect).
    void RemapColours(const Palette& sourcePalette, const Palette& targetPalette, std::int32_t tolerance);

    // Text.
    void SetFont(const char* name);
    void PutChar(int c);
    void PrintText(const char* text);
    void Print(const TextString& text);
    void PrintChar(std::int8_t value);
    void PrintByte(std::uint8_t value);
    void PrintShort(std::int16_t value);
    void PrintUnsignedShort(std::uint16_t value);
    void PrintInt(std::int32_t value);
    void PrintUnsigned(std::uint32_t value);
    void PrintHex(std::uint32_t value);
    void PutRadixPrefix();
    void PrintFloat(float value);
    void PrintDouble(double value);
    std::int32_t TextWidth(const char* text);
    std::int32_t CountWords(const char* text);
    // breakPosition: index of the newline or of the last space seen, -1 for
    // none.
    void FitText(const char* text, std::int32_t maxWidth, std::int32_t& breakPosition, std::int32_t& width);
    // Applies the control codes at the start of the text; the index of its
    // first printable character or of its end.
    std::int32_t ApplyControlCodes(const char* text);

    // Lines and dimming.
    // 16.16 end points, not clipped by the stepping; pixels outside the
    // canvas are not written. Pixel (x, y) lies at Origin() + y x pitch + 2x.
    void DrawLine16(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t colour);
    // Halves every channel of the 5-6-5 pixels shift times (16-bit canvas,
    // pixel units), within the canvas.
    void DimRect16(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t shift);
    std::int32_t ClipOutcode(std::int32_t x, std::int32_t y) const;
    // The clipped 8-bit line: 1 when something was drawn.
    int DrawLine8(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t colour);

private:
    void SetGeometry(PixelBuffer* buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void ResetText();
    void TakeFont(const char* name);
    void DropFont();
    const unsigned char* ApplyCodes(const unsigned char* p);
    void DrawCharacter(unsigned char c);
    std::int32_t Measure(const unsigned char* p);
    void PrintLeft(const unsigned char* p);
    void PrintConverted(const char* digits);
    void PrintFixed(double value);

    PixelBuffer* buffer_ = nullptr;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t right_ = 0;
    std::int32_t bottom_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t maxX_ = 0;
    std::int32_t maxY_ = 0;
    std::uint8_t* origin_ = nullptr;
    std::int32_t pitch_ = 0;
    SpanMask* attachment_ = nullptr;
    // The object the font library gave (released as it was given) and the
    // font it is, null when the name gave no font.
    PersistentObject* fontObject_ = nullptr;
    Font* font_ = nullptr;
    std::int32_t cursorX_ = 0;
    std::int32_t cursorY_ = 0;
    std::int32_t radix_ = 10;
    std::uint16_t decimals_ = 5;
    std::uint16_t alignment_ = AlignLeft;
    std::int32_t radixPrefix_ = 0;
    std::int32_t colour_ = 1;
    std::int32_t background_ = 0;
    Rect extent_;
};
