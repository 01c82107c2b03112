// The canvas's text printer: control codes, alignments, number conversion and
// the floating-point printer. Text is bytes; 32 to 255 are printable.
#include "display/canvas/Canvas.h"

#include "base/strings/TextString.h"
#include "display/canvas/CanvasTextRecorder.h"
#include "display/images/Font.h"
#include "display/images/Glyph.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Sub32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

const unsigned char* Bytes(const char* text)
{
    static const unsigned char empty = 0;
    return text != nullptr ? reinterpret_cast<const unsigned char*>(text) : &empty;
}

CanvasTextRecorder* gTextRecorder = nullptr;

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// The text of a converted number: room for 32 binary digits, a sign and a
// zero.
struct Digits {
    char text[40];
};

// Digits of an unsigned value in the radix; the empty text for a radix
// outside 2..36.
Digits ConvertUnsigned(std::uint32_t value, std::int32_t radix, bool negative = false)
{
    Digits digits;
    char* out = digits.text;
    if (radix < 2 || radix > 36) {
        out[0] = '\0';
        return digits;
    }
    char reversed[33];
    int n = 0;
    do {
        reversed[n++] = kDigits[value % static_cast<std::uint32_t>(radix)];
        value /= static_cast<std::uint32_t>(radix);
    } while (value != 0);
    int k = 0;
    if (negative)
        out[k++] = '-';
    while (n > 0)
        out[k++] = reversed[--n];
    out[k] = '\0';
    return digits;
}

// Signed values: radix 10 writes a sign and the magnitude; any other radix
// writes the 32-bit two's-complement pattern (-1 in radix 16 is ffffffff).
Digits ConvertSigned(std::int32_t value, std::int32_t radix)
{
    if (radix == 10 && value < 0)
        return ConvertUnsigned(static_cast<std::uint32_t>(-static_cast<std::int64_t>(value)), radix, true);
    return ConvertUnsigned(static_cast<std::uint32_t>(value), radix);
}

} // namespace

// Control codes: 1/2 move the cursor a character width left/right, 3/4 a
// line up/down, 5-7 choose the alignment of the next print, 10 is a line feed
// (x unchanged), 13 a carriage return. Codes 8, 9, 11, 12 and 14-31 have no
// meaning in the system's texts; they are passed over without effect, so that
// the walk over a text always advances.
const unsigned char* Canvas::ApplyCodes(const unsigned char* p)
{
    const std::int32_t charWidth = font_ != nullptr ? font_->GetCharWidth() : 0;
    const std::int32_t lineHeight = font_ != nullptr ? font_->GetLineHeight() : 0;
    for (;; ++p) {
        switch (*p) {
        case 1: cursorX_ = Sub32(cursorX_, charWidth); break;
        case 2: cursorX_ = Add32(cursorX_, charWidth); break;
        case 3: cursorY_ = Sub32(cursorY_, lineHeight); break;
        case 4:
        case 10: cursorY_ = Add32(cursorY_, lineHeight); break;
        case 5: alignment_ = AlignLeft; break;
        case 6: alignment_ = AlignRight; break;
        case 7: alignment_ = AlignCentre; break;
        case 13: cursorX_ = 0; break;
        default:
            if (*p == 0 || *p >= 32)
                return p;
            break;
        }
    }
}

std::int32_t Canvas::ApplyControlCodes(const char* text)
{
    const unsigned char* start = Bytes(text);
    return static_cast<std::int32_t>(ApplyCodes(start) - start);
}

// One character: the font takes the canvas's colours, the glyph draws itself
// at the cursor (filling its cell first unless the background is 257) and the
// cursor advances by its width. Without a font, or for a code the font has no
// glyph for, nothing is drawn and the cursor stays.
void Canvas::DrawCharacter(unsigned char c)
{
    if (font_ == nullptr)
        return;
    font_->SetColour(colour_);
    font_->SetBackground(background_);
    Glyph* glyph = font_->GetGlyph(c);
    if (glyph == nullptr)
        return;
    glyph->Draw(*this, cursorX_, cursorY_);
    cursorX_ = Add32(cursorX_, glyph->Width());
}

void Canvas::PutChar(int c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 1 && byte < 32) {
        const unsigned char text[2] = {byte, 0};
        ApplyCodes(text);
        return;
    }
    DrawCharacter(byte);
}

std::int32_t Canvas::Measure(const unsigned char* p)
{
    std::int32_t total = 0;
    for (;;) {
        p = ApplyCodes(p);
        if (*p == 0)
            return total;
        if (font_ != nullptr)
            total = Add32(total, font_->GlyphWidth(*p));
        ++p;
    }
}

void CanvasTextRecorder::Set(CanvasTextRecorder* recorder)
{
    gTextRecorder = recorder;
}

CanvasTextRecorder* CanvasTextRecorder::Current()
{
    return gTextRecorder;
}

void Canvas::PrintLeft(const unsigned char* p)
{
    if (*p == 0) {
        extent_.SetSize(0, 0);
        return;
    }
    std::int32_t startX = 0, startY = 0;
    std::string printed;
    for (;;) {
        p = ApplyCodes(p);
        if (*p == 0)
            break;
        if (gTextRecorder != nullptr) {
            if (printed.empty()) {
                startX = Add32(x_, cursorX_);
                startY = Add32(y_, cursorY_);
            }
            printed.push_back(static_cast<char>(*p));
        }
        DrawCharacter(*p++);
    }
    if (gTextRecorder != nullptr && !printed.empty())
        gTextRecorder->Printed(startX, startY, printed.c_str());
    const std::int32_t lineHeight = font_ != nullptr ? font_->GetLineHeight() : 0;
    extent_.SetX2(Sub32(Add32(x_, cursorX_), 1));
    extent_.SetY2(Sub32(Add32(Add32(y_, cursorY_), lineHeight), 1));
}

void Canvas::PrintText(const char* text)
{
    const unsigned char* p = Bytes(text);
    // The extent starts at the cursor on entry; the alignment steps do not
    // move its left edge.
    extent_.SetTopLeft(Add32(x_, cursorX_), Add32(y_, cursorY_));
    switch (alignment_) {
    case AlignLeft:
        PrintLeft(p);
        break;
    case AlignRight: {
        // Measuring applies the control codes as well, and printing applies
        // them again (a code 4 moves the cursor two lines down).
        const std::int32_t measure = Measure(p);
        cursorX_ = width_ > measure ? width_ - measure : 0;
        PrintLeft(p);
        break;
    }
    case AlignCentre: {
        const std::int32_t measure = Measure(p);
        cursorX_ = width_ > measure ? static_cast<std::int32_t>((static_cast<std::int64_t>(width_) - measure) / 2) : 0;
        PrintLeft(p);
        break;
    }
    default:
        break;
    }
    // The extent ends at the canvas's last column and line (compared
    // unsigned, as the original did).
    const std::int32_t lastX = Sub32(right_, 1);
    const std::int32_t lastY = Sub32(bottom_, 1);
    if (static_cast<std::uint32_t>(extent_.X2()) > static_cast<std::uint32_t>(lastX))
        extent_.SetX2(lastX);
    if (static_cast<std::uint32_t>(extent_.Y2()) > static_cast<std::uint32_t>(lastY))
        extent_.SetY2(lastY);
}

void Canvas::Print(const TextString& text)
{
    PrintText(text.CStr());
}

void Canvas::PutRadixPrefix()
{
    if (radixPrefix_ != 1)
        return;
    switch (radix_) {
    case 2: PutChar('b'); break;
    case 8: PutChar('o'); break;
    case 10: PutChar('#'); break;
    case 16: PutChar('x'); break;
    default: break;
    }
}

void Canvas::PrintConverted(const char* digits)
{
    PutRadixPrefix();
    PrintText(digits);
}

void Canvas::PrintChar(std::int8_t value)
{
    PrintConverted(ConvertSigned(value, radix_).text);
}

void Canvas::PrintByte(std::uint8_t value)
{
    PrintConverted(ConvertUnsigned(value, radix_).text);
}

void Canvas::PrintShort(std::int16_t value)
{
    PrintConverted(ConvertSigned(value, radix_).text);
}

void Canvas::PrintUnsignedShort(std::uint16_t value)
{
    PrintConverted(ConvertUnsigned(value, radix_).text);
}

void Canvas::PrintInt(std::int32_t value)
{
    PrintConverted(ConvertSigned(value, radix_).text);
}

void Canvas::PrintUnsigned(std::uint32_t value)
{
    PrintConverted(ConvertUnsigned(value, radix_).text);
}

void Canvas::PrintHex(std::uint32_t value)
{
    PutChar('x');
    PrintText(ConvertUnsigned(value, 16).text);
}

// Fixed-point printing: the value rounded to the nearest value with decimals
// fraction digits (from its exact binary value), printed as an optional "-",
// the integer digits (none below 1: no leading zero), "." and exactly
// decimals fraction digits. The characters are drawn one by one from the
// cursor, without control codes, alignment or extent.
void Canvas::PrintFixed(double value)
{
    // A double's exact decimal expansion ends within 1074 fraction digits, so
    // converting at most that many and padding with zeros is exact; the
    // buffer is static so that printing makes no allocation.
    constexpr int kMaxExact = 1100;
    static char text[340 + kMaxExact + 8];
    if (std::isnan(value) || std::isinf(value)) {
        std::snprintf(text, sizeof text, "%f", value);
        for (const char* p = text; *p != 0; ++p)
            DrawCharacter(static_cast<unsigned char>(*p));
        return;
    }
    const int decimals = decimals_;
    const int exact = decimals < kMaxExact ? decimals : kMaxExact;
    if (value < 0)
        DrawCharacter('-');
    std::snprintf(text, sizeof text, "%.*f", exact, std::fabs(value));
    const char* p = text;
    // No leading zero: "0.5" prints as ".5".
    if (p[0] == '0')
        ++p;
    for (; *p != 0 && *p != '.'; ++p)
        DrawCharacter(static_cast<unsigned char>(*p));
    DrawCharacter('.');
    if (*p == '.')
        ++p;
    for (; *p != 0; ++p)
        DrawCharacter(static_cast<unsigned char>(*p));
    for (int i = exact; i < decimals; ++i)
        DrawCharacter('0');
}

void Canvas::PrintFloat(float value)
{
    PrintFixed(static_cast<double>(value));
}

void Canvas::PrintDouble(double value)
{
    PrintFixed(value);
}

std::int32_t Canvas::TextWidth(const char* text)
{
    return Measure(Bytes(text));
}

std::int32_t Canvas::CountWords(const char* text)
{
    const unsigned char* p = Bytes(text);
    std::int32_t spaces = 0;
    for (;;) {
        p = ApplyCodes(p);
        if (*p == 0)
            return spaces + 1;
        if (*p == ' ')
            ++spaces;
        ++p;
    }
}

void Canvas::FitText(const char* text, std::int32_t maxWidth, std::int32_t& breakPosition, std::int32_t& width)
{
    const unsigned char* start = Bytes(text);
    const unsigned char* p = start;
    std::int32_t total = 0;
    std::int32_t lastSpace = -1;
    while (total < maxWidth) {
        if (*p == 0)
            break;
        if (*p == '\n') {
            breakPosition = static_cast<std::int32_t>(p - start);
            width = maxWidth;
            return;
        }
        if (*p == ' ')
            lastSpace = static_cast<std::int32_t>(p - start);
        else if (*p > ' ' && font_ != nullptr)
            total = Add32(total, font_->GlyphWidth(*p));
        ++p;
    }
    breakPosition = lastSpace;
    width = total;
}
