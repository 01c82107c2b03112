// Reads a tagged image of any kind from arbitrary bytes and, when it is
// accepted, draws it clipped at several places of 8- and 16-bit canvases,
// scales, clones and writes it. Sizes and run lengths must be checked against
// the data: no read or write outside a block.
#include "base/files/File.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "display/images/Image.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "fuzz/FuzzInput.h"

#include <memory>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    fuzzinput::ScratchInput input("image", data, size);
    if (!input)
        return 0;
    const std::uint16_t tag = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    std::unique_ptr<TaggedObject> object(CreateDisplayObject(tag));
    auto* image = dynamic_cast<Image*>(object.get());
    if (image != nullptr) {
        image->TaggedRead(input.Open());

        PixelBuffer buffer(2 * 48, 40);
        Canvas canvas8(&buffer, 3, 2, 40, 30);
        Canvas canvas16(&buffer, 2, 2, 40, 30); // pixels for the 16-bit kinds
        const int places[][2] = {{0, 0}, {-5, -3}, {35, 25}, {10, -20}, {-image->Width() / 2, 4}};
        for (const auto& p : places) {
            image->Draw(canvas8, p[0], p[1]);
            image->Draw(canvas16, p[0], p[1]);
        }
        if (auto* raw = dynamic_cast<Image_Raw*>(image)) {
            raw->DrawScaled(canvas8, -3, -2, 1.7f, 0.4f);
            raw->DrawScaledUniform(canvas8, 5, 5, 3.0f);
        }
        if (auto* rle16 = dynamic_cast<Image_Rle16*>(image))
            rle16->ConvertTo15();
        std::unique_ptr<Image> clone(image->Clone());
        clone->Draw(canvas8, 1, 1);
        const std::string out = input.Beside(".out");
        File written;
        written.Create(out.c_str());
        clone->TaggedWrite(written);
        written.Close();
    }
    return 0;
}
