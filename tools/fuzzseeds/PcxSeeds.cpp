// PCX pictures written by the picture class itself (a run of exactly 63
// bytes, a long run and a single pixel of values that need a count byte),
// and malformed ones built with the fixture generator: a short file, more
// lines than the data holds, xmin above xmax.
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

void WritePcxSeeds(SeedDir& dir)
{
    {
        PcxPicture picture;
        auto pixels = std::make_unique<PixelBuffer>(130, 4);
        Picture8 runs = MakePicture8(130, 4, 8, false);
        std::memcpy(pixels->Pixels(), runs.pixels.data(), runs.pixels.size());
        std::memset(pixels->Pixels(), 1, 63);      // exactly 63 equal bytes
        std::memset(pixels->Pixels() + 130, 0xD7, 100);
        auto* colours = new Palette();
        for (int i = 0; i < 256; ++i)
            colours->SetColour(i, (i * 3) & 255, i, 255 - i); // the Palette corpus's ramp
        picture.Adopt(pixels.release(), colours);
        dir.SaveWith("runs.pcx", [&picture](const char* name) { return picture.SaveFile(name); });
        picture.Adopt(new PixelBuffer(1, 1), new Palette());
        picture.GetCanvas()->Clear(0xC0);
        dir.SaveWith("one.pcx", [&picture](const char* name) { return picture.SaveFile(name); });
    }
    dir.Save("bad-short", LeWriter().U8(10).U8(5).Fill(300, 0));
    const std::vector<std::uint8_t> good = PcxFile(MakePicture8(20, 3, 2, false), MakeRgb(3), 0, 0).Data();
    std::vector<std::uint8_t> bytes = good;
    bytes[10] = 0xFF; // ymax: more lines than the data holds
    bytes[11] = 0xFF;
    dir.Save("bad-height", bytes);
    bytes = good;
    bytes[4] = 200; // xmin above xmax
    dir.Save("bad-inverted", bytes);
}

} // namespace fuzzseeds
