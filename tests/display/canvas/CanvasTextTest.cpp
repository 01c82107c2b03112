// The canvas's text printer against a per-pixel reference: the glyphs of the
// block font (tools/fixturegen) drawn character by character.
#include "display/canvas/Canvas.h"

#include "base/strings/TextString.h"
#include "display/canvas/CanvasTextRecorder.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "tests/display/DisplayTest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using displaytest::DisplayTest;
using namespace fixturegen;

// The text buffer is 120 x 40 bytes; the canvas below is 100 x 30 at (5, 3).
constexpr int kBufW = 120, kBufH = 40;
constexpr int kCx = 5, kCy = 3, kCw = 100, kCh = 30;

class CanvasTextTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // The font file must exist before the canvas is built. The new canvas takes std1.fnt as
        // its font, which FontsComeFromTheLibraryAndGoBack sees as a use count of 1.
        WriteFixture("gfx/fnt/std1.fnt", BlockFontFile(TagFontRle, 32, 96));
        buffer = std::make_unique<PixelBuffer>(kBufW, kBufH);
        // The buffer and the expected copy both start at 0xEE, so Draw only has to change what the
        // printer should change.
        std::memset(buffer->Pixels(), 0xEE, kBufW * kBufH);
        expected.assign(buffer->Pixels(), buffer->Pixels() + kBufW * kBufH);
        canvas = std::make_unique<Canvas>(buffer.get(), kCx, kCy, kCw, kCh);
    }
    void TearDown() override
    {
        // The canvas is released before the base TearDown destroys the resource libraries, while
        // its font's library still exists.
        canvas.reset();
        DisplayTest::TearDown();
    }
    std::vector<std::uint8_t> Bytes() const
    {
        return std::vector<std::uint8_t>(buffer->Pixels(), buffer->Pixels() + kBufW * kBufH);
    }

    // The reference printer: each character's cell filled with the
    // background (unless 257; a cell starting outside the canvas is not
    // filled, a cell running past it is cut), then its visible pixels.
    int Draw(const std::string& text, int x, int y, int background = 0)
    {
        for (unsigned char c : text) {
            const Picture8 glyph = BlockGlyph(c, BlockGlyphValue(c));
            for (int j = 0; j < glyph.height; ++j)
                for (int i = 0; i < glyph.width; ++i) {
                    const int px = x + i, py = y + j;
                    // Pixels outside the canvas are skipped one by one; the glyph is clipped, not
                    // dropped.
                    if (px < 0 || py < 0 || px >= kCw || py >= kCh)
                        continue;
                    // Whether the background is filled depends on where the cell starts, not on
                    // each pixel. A cell starting inside the canvas is filled even where it runs
                    // past the edge, up to the clip.
                    const bool fill = background != 257 && x >= 0 && y >= 0 && x < kCw && y < kCh;
                    std::uint8_t& b = expected[(kCy + py) * kBufW + kCx + px];
                    // A nonzero glyph pixel is written with its own value, and a zero pixel
                    // becomes the background.
                    if (glyph.At(i, j) != 0)
                        b = glyph.At(i, j);
                    else if (fill)
                        b = static_cast<std::uint8_t>(background);
                }
            x += glyph.width;
        }
        // Returns the x after the last glyph, so that calls can be chained across control codes.
        return x;
    }
    static int Width(const std::string& text)
    {
        int w = 0;
        // Sums the glyph widths without looking at control codes, so it is only used on plain
        // text.
        for (unsigned char c : text)
            w += BlockGlyphWidth(c);
        return w;
    }

    std::unique_ptr<PixelBuffer> buffer;
    std::unique_ptr<Canvas> canvas;
    std::vector<std::uint8_t> expected;
};

TEST_F(CanvasTextTest, LeftAlignedTextWithControlCodes)
{
    ASSERT_NE(canvas->GetFont(), nullptr);
    const int charWidth = canvas->GetFont()->GetCharWidth();
    EXPECT_EQ(charWidth, 6);
    canvas->SetCursor(2, 1);
    canvas->PrintText("AB\n\rC\x02" "D\x01\x03" "E");
    int x = Draw("AB", 2, 1);
    x = Draw("C", 0, 6);
    x = Draw("D", x + charWidth, 6);
    x = Draw("E", x - charWidth, 1);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(canvas->GetCursorX(), x);
    EXPECT_EQ(canvas->GetCursorY(), 1);
    // The extent starts at the cursor on entry and ends at the cursor.
    const Rect& e = canvas->GetTextExtent();
    // The extent is in buffer coordinates (the canvas origin is added), and X2 and Y2 are
    // inclusive.
    EXPECT_EQ(e.X1(), kCx + 2);
    EXPECT_EQ(e.Y1(), kCy + 1);
    EXPECT_EQ(e.X2(), kCx + x - 1);
    EXPECT_EQ(e.Y2(), kCy + 1 + 5 - 1);
}

// A test's recorder hears each printed text with the place of its first
// character in the buffer, the control codes left out; without one nothing
// is recorded.
TEST_F(CanvasTextTest, ARecorderHearsWhatIsPrintedAndWhere)
{
    struct Record : CanvasTextRecorder {
        void Printed(std::int32_t x, std::int32_t y, const char* text) override
        {
            texts.push_back(std::to_string(x) + "," + std::to_string(y) + " " + text);
        }
        std::vector<std::string> texts;
    } record;
    ASSERT_EQ(CanvasTextRecorder::Current(), nullptr);
    CanvasTextRecorder::Set(&record);
    canvas->SetCursor(2, 1);
    canvas->PrintText("\x02" "AB\n\rC");
    canvas->SetCursor(10, 20);
    canvas->PrintInt(-42);
    canvas->PrintText("");
    CanvasTextRecorder::Set(nullptr);
    canvas->PrintText("unheard");
    const int charWidth = canvas->GetFont()->GetCharWidth();
    // Positions include the canvas origin. The first record starts after the \x02 gap; C joins AB
    // in one record. The empty print adds no record, and nothing is recorded after Set(nullptr).
    EXPECT_EQ(record.texts, (std::vector<std::string>{std::to_string(kCx + 2 + charWidth) + "," +
                                                          std::to_string(kCy + 1) + " ABC",
                                                      std::to_string(kCx + 10) + "," + std::to_string(kCy + 20) +
                                                          " -42"}));
}

TEST_F(CanvasTextTest, RightAndCentredAlignment)
{
    // Right: the text ends at the canvas's right edge.
    canvas->PutChar(6);
    // After PutChar(6), AB is drawn ending at the right edge (100), and the cursor is left there.
    canvas->PrintText("AB");
    Draw("AB", kCw - Width("AB"), 0);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(canvas->GetCursorX(), kCw);

    // Centred, with the cursor at 0 on entry: the extent starts at the
    // canvas's x, not where the text starts.
    canvas->SetCursor(0, 10);
    canvas->SetAlignment(Canvas::AlignCentre);
    canvas->PrintText("AB");
    // The start is truncated: for an odd leftover width, the extra pixel goes to the right.
    const int start = (kCw - Width("AB")) / 2;
    Draw("AB", start, 10);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(canvas->GetCursorX(), start + Width("AB"));
    EXPECT_EQ(canvas->GetTextExtent().X1(), kCx);
    EXPECT_EQ(canvas->GetTextExtent().X2(), kCx + start + Width("AB") - 1);

    // Measuring applies the codes too: a code 4 moves two lines down.
    canvas->SetCursor(0, 0);
    canvas->PrintText("\x04" "C");
    // C appears centred at y 10, two 5-pixel lines below the cursor at 0, and the cursor stays on
    // that line.
    Draw("C", (kCw - Width("C")) / 2, 10);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(canvas->GetCursorY(), 10);

    // An alignment code takes effect with the next print.
    canvas->SetCursor(0, 20);
    canvas->PrintText("\x05" "D");
    Draw("D", (kCw - Width("D")) / 2, 20);
    canvas->SetCursor(3, 20);
    // D is still centred by SetAlignment. E drawn at x 3 shows that the \x05 made this print
    // left-aligned.
    canvas->PrintText("E");
    Draw("E", 3, 20);
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(CanvasTextTest, EmptyTextAndClippedExtent)
{
    canvas->SetCursor(4, 4);
    canvas->PrintText("");
    const Rect& e = canvas->GetTextExtent();
    EXPECT_EQ(e.Width(), 0);
    EXPECT_EQ(e.Height(), 0);
    // An empty text gives a zero-size extent whose X2 is one left of X1.
    EXPECT_EQ(e.X2(), e.X1() - 1);
    EXPECT_EQ(Bytes(), expected);

    // A text running past the right edge: glyphs are clipped, the extent is
    // cut to the canvas.
    canvas->SetCursor(kCw - 8, kCh - 3);
    // The text starts at (92, 27). The extent's width is the 8 pixels left to the edge, and its
    // bottom is cut from row 31 to row 29 of the canvas.
    canvas->PrintText("WXYZ");
    Draw("WXYZ", kCw - 8, kCh - 3);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(e.X2(), kCx + kCw - 1);
    EXPECT_EQ(e.Y2(), kCy + kCh - 1);
    EXPECT_EQ(e.Width(), 8);
}

TEST_F(CanvasTextTest, BackgroundLeftAloneWith257)
{
    // Background 257 leaves the zero pixels of the cell untouched, while 0x33 fills them.
    canvas->SetBackground(257);
    canvas->PrintText("Hi");
    Draw("Hi", 0, 0, 257);
    canvas->SetBackground(0x33);
    canvas->PrintText("!");
    Draw("!", Width("Hi"), 0, 0x33);
    EXPECT_EQ(Bytes(), expected);
}

struct NumberCase {
    const char* name;
    std::function<void(Canvas&)> print;
    std::string text;
};

TEST_F(CanvasTextTest, NumberFormats)
{
    // Negative values in radix 16 print as their 32-bit unsigned form. The prefix letters are x,
    // #, b and o, and radix 36 has none. PrintHex ignores the radix and prefix, and radix 1 prints
    // nothing. Floats default to 5 decimals with no leading zero, keep the point at 0 decimals,
    // and carry rounding into the integer part.
    const NumberCase cases[] = {
        {"int", [](Canvas& c) { c.PrintInt(-10); }, "-10"},
        {"int radix 16 prefix", [](Canvas& c) { c.SetRadix(16); c.ShowRadixPrefix(); c.PrintInt(-10); }, "xfffffff6"},
        {"int radix 10 prefix", [](Canvas& c) { c.ShowRadixPrefix(); c.PrintInt(-10); }, "#-10"},
        {"int minimum", [](Canvas& c) { c.PrintInt(INT32_MIN); }, "-2147483648"},
        {"char widened", [](Canvas& c) { c.SetRadix(16); c.PrintChar(-1); }, "ffffffff"},
        {"byte", [](Canvas& c) { c.SetRadix(2); c.ShowRadixPrefix(); c.PrintByte(200); }, "b11001000"},
        {"short", [](Canvas& c) { c.PrintShort(-32768); }, "-32768"},
        {"unsigned short octal", [](Canvas& c) { c.SetRadix(8); c.ShowRadixPrefix(); c.PrintUnsignedShort(65535); }, "o177777"},
        {"unsigned", [](Canvas& c) { c.PrintUnsigned(4294967295u); }, "4294967295"},
        {"radix 36 no prefix letter", [](Canvas& c) { c.SetRadix(36); c.ShowRadixPrefix(); c.PrintInt(35); }, "z"},
        {"hex ignores settings", [](Canvas& c) { c.SetRadix(2); c.ShowRadixPrefix(); c.PrintHex(0xBEEF); }, "xbeef"},
        {"invalid radix", [](Canvas& c) { c.SetRadix(1); c.PrintInt(5); }, ""},
        {"float", [](Canvas& c) { c.PrintFloat(3.14159f); }, "3.14159"},
        {"float below 1", [](Canvas& c) { c.PrintFloat(0.5f); }, ".50000"},
        {"float small", [](Canvas& c) { c.PrintDouble(0.05); }, ".05000"},
        {"float negative", [](Canvas& c) { c.PrintDouble(-2.0); }, "-2.00000"},
        {"decimals 0", [](Canvas& c) { c.SetDecimals(0); c.PrintDouble(12.4); }, "12."},
        {"decimals 0 rounds", [](Canvas& c) { c.SetDecimals(0); c.PrintFloat(7.6f); }, "8."},
        {"rounds up to 1", [](Canvas& c) { c.SetDecimals(2); c.PrintDouble(0.999); }, "1.00"},
        {"many decimals", [](Canvas& c) { c.SetDecimals(12); c.PrintDouble(0.25); }, ".250000000000"},
    };
    for (const NumberCase& c : cases) {
        std::memset(buffer->Pixels(), 0xEE, kBufW * kBufH);
        expected.assign(buffer->Pixels(), buffer->Pixels() + kBufW * kBufH);
        // Attach resets radix, prefix state and cursor before each case, so settings from the
        // previous case do not leak into the next.
        canvas->Attach(buffer.get(), kCx, kCy, kCw, kCh);
        c.print(*canvas);
        Draw(c.text, 0, 0);
        EXPECT_EQ(Bytes(), expected) << c.name;
        // Each case starts at x 0, so the cursor should end at the text's width.
        EXPECT_EQ(canvas->GetCursorX(), Width(c.text)) << c.name;
    }
}

TEST_F(CanvasTextTest, PutCharAppliesControlCodesAndDrawsTheRest)
{
    canvas->SetCursor(30, 2);
    // Code 13 returns the cursor to x 0 and draws nothing.
    canvas->PutChar(13);
    EXPECT_EQ(canvas->GetCursorX(), 0);
    EXPECT_EQ(Bytes(), expected);
    canvas->PutChar(9); // no meaning: passed over
    canvas->PutChar(65);
    Draw("A", 0, 2);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(canvas->GetCursorX(), BlockGlyphWidth('A'));
    canvas->PutChar(0); // drawn: the font has no glyph 0
    // Code 0 leaves the cursor where it was.
    EXPECT_EQ(canvas->GetCursorX(), BlockGlyphWidth('A'));
}

TEST_F(CanvasTextTest, MeasuringWordsAndLineBreaks)
{
    // TextWidth skips the 0x0d code. CountWords gives 4 for the double space and 1 for an empty
    // string, so each space adds one. ApplyControlCodes returns 2, the number of leading codes it
    // consumed.
    EXPECT_EQ(canvas->TextWidth("AB\x0d" "C"), Width("ABC"));
    EXPECT_EQ(canvas->CountWords("one two  three"), 4);
    EXPECT_EQ(canvas->CountWords(""), 1);
    EXPECT_EQ(canvas->ApplyControlCodes("\x05\x0d" "x"), 2);

    std::int32_t at = 0, width = 0;
    canvas->FitText("ab cd ef", Width("abcd") + 1, at, width);
    EXPECT_EQ(at, 5);                  // the last space before the limit was passed
    EXPECT_EQ(width, Width("abcde"));
    // A newline before the limit is reported at its index, with width set to the limit. Text that
    // fits reports -1 and its full width.
    canvas->FitText("ab\ncd", 100, at, width);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(width, 100);
    canvas->FitText("abc", 100, at, width);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(width, Width("abc"));
}

TEST_F(CanvasTextTest, FontsComeFromTheLibraryAndGoBack)
{
    EXPECT_EQ(FontLibrary().UseCount("std1.fnt"), 1);
    {
        // The second canvas shares the library's font object. SetFont to a missing file leaves it
        // with none and gives its use back.
        Canvas second(buffer.get());
        EXPECT_EQ(FontLibrary().UseCount("std1.fnt"), 2);
        EXPECT_EQ(second.GetFont(), canvas->GetFont());
        second.SetFont("missing.fnt");
        EXPECT_EQ(second.GetFont(), nullptr);
        EXPECT_EQ(FontLibrary().UseCount("std1.fnt"), 1);
    }
    // Attach keeps the canvas's font, so the use count stays at 1.
    canvas->Attach(buffer.get(), 0, 0, 10, 10);
    EXPECT_EQ(FontLibrary().UseCount("std1.fnt"), 1);
}

class CanvasWithoutFontTest : public DisplayTest {};

TEST_F(CanvasWithoutFontTest, PrintingDrawsNothing)
{
    PixelBuffer buffer(50, 20);
    std::memset(buffer.Pixels(), 0xEE, 1000);
    // This fixture writes no std1.fnt, so the canvas gets no font. Printing then draws nothing,
    // leaves the cursor in place, and measures text as 0.
    Canvas canvas(&buffer);
    EXPECT_EQ(canvas.GetFont(), nullptr);
    canvas.SetCursor(3, 4);
    canvas.PrintText("Hello\n");
    canvas.PrintInt(42);
    canvas.PrintDouble(1.5);
    canvas.PutChar('x');
    EXPECT_EQ(canvas.GetCursorX(), 3);
    EXPECT_EQ(canvas.TextWidth("abc"), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.Pixels(), buffer.Pixels() + 1000),
              std::vector<std::uint8_t>(1000, 0xEE));
}

class CanvasText16Test : public DisplayTest {};

// A 16-bit shape font on a 16-bit canvas whose origin is at pixel 3: glyph
// pixels land at byte 2 x (3 + x) of their line, in the canvas colour; the
// cell is filled in pixels with the 16-bit background.
TEST_F(CanvasText16Test, ShapeFont16OnACanvasWithAnOffsetOrigin)
{
    WriteFixture("gfx/fnt/s16.fnt", BlockFontFile(TagFontShape16, 32, 96));
    constexpr int kW = 30, kH = 10, kX = 3, kY = 2;
    // The buffer is 80 bytes wide, which is 40 16-bit pixels.
    PixelBuffer buffer(2 * 40, 16);
    std::memset(buffer.Pixels(), 0, buffer.Width() * buffer.Height());
    Canvas canvas(&buffer, kX, kY, kW, kH);
    canvas.SetFont("s16.fnt");
    ASSERT_NE(canvas.GetFont(), nullptr);
    EXPECT_EQ(canvas.GetFont()->IsShapeFont(), 1);
    canvas.SetColour(0xF81F);
    canvas.SetBackground(0x1234);
    canvas.SetCursor(1, 1);
    canvas.PrintText("AB");

    // Expected values are 16-bit pixels at 40 per line, starting from the canvas origin at (3, 2)
    // plus the cursor (1, 1).
    std::vector<std::uint16_t> expected(40 * 16, 0);
    int x = 1;
    for (unsigned char c : std::string("AB")) {
        // Only zero versus nonzero matters here: a nonzero pixel takes the canvas colour, and a
        // zero pixel takes the 16-bit background.
        const Picture8 glyph = BlockGlyph(c, 1);
        for (int j = 0; j < glyph.height; ++j)
            for (int i = 0; i < glyph.width; ++i)
                expected[(kY + 1 + j) * 40 + kX + x + i] = glyph.At(i, j) != 0 ? 0xF81F : 0x1234;
        x += glyph.width;
    }
    for (int p = 0; p < 40 * 16; ++p)
        ASSERT_EQ(displaytest::Get16(buffer.Pixels() + 2 * p), expected[p]) << "pixel " << p;
}

} // namespace
