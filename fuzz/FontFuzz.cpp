// Reads a tagged font of any kind from arbitrary bytes and prints with it on
// a canvas: glyph counts, sizes and run lengths must be checked against the
// data.
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "display/images/Font.h"
#include "display/images/ResourceLibrary.h"
#include "fuzz/FuzzInput.h"

#include <memory>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    fuzzinput::ScratchInput input("font", data, size);
    if (!input)
        return 0;
    const std::uint16_t tag = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    std::unique_ptr<TaggedObject> object(CreateDisplayObject(tag));
    auto* font = dynamic_cast<Font*>(object.get());
    if (font != nullptr) {
        object.release(); // the library owns the font from here on
        font->TaggedRead(input.Open());
        // The font goes into a library of its own so that a canvas can use it.
        ResourceLibrary& library = FontLibrary();
        static int serial = 0;
        const std::string name = "fuzz" + std::to_string(serial++) + ".fnt";
        library.Insert(font, name.c_str());
        {
            PixelBuffer buffer(2 * 64, 32);
            Canvas canvas(&buffer, 4, 3, 50, 24);
            canvas.SetFont(name.c_str());
            canvas.SetCursor(-3, 2);
            canvas.PrintText("Abc\x04xyz\x0d\x02 ~\x7f\xff\x01\x03");
            canvas.SetAlignment(Canvas::AlignCentre);
            canvas.PrintInt(-12345);
            canvas.SetBackground(257);
            canvas.SetAlignment(Canvas::AlignRight);
            canvas.PrintText("right");
            canvas.PrintDouble(-0.125);
            std::int32_t at = 0, width = 0;
            canvas.FitText("a few words here", 30, at, width);
            canvas.CountWords("a b c");
            font->StringWidth(TextString("\x20\x41\xfe"));
        }
        library.FreeUnused();
    }
    return 0;
}
