// Reads a .pal record from arbitrary bytes and uses the palette: a short
// record must leave the palette as it was.
#include "base/files/File.h"
#include "display/canvas/Palette.h"
#include "fuzz/FuzzInput.h"

#include <memory>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("palette", data, size);
    if (!input)
        return 0;
    Palette palette;
    File& file = input.Open();
    palette.Read(file);
    palette.Read(file); // whatever follows the first record
    palette.ConvertTo(size % 2 == 0 ? 15 : 16);
    const std::uint8_t target[3] = {size > 0 ? data[0] : std::uint8_t(0), 128, 7};
    palette.FindNearest(target);
    palette.FindNearestMix(size > 1 ? data[1] : 0, 255);
    std::unique_ptr<Palette> reduced(palette.Reduce(size > 2 ? static_cast<float>(data[2]) * 10.0f : 0.0f));
    return 0;
}
