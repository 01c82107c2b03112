// Palettes: a colour ramp written by the palette class itself, a short
// record and two records in a row.
#include "display/canvas/Palette.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

using namespace fixturegen;

namespace fuzzseeds {

void WritePaletteSeeds(SeedDir& dir)
{
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, (i * 3) & 255, i, 255 - i);
    dir.SaveWith("ramp.pal", [&palette](const char* name) { return palette.Save(name); });
    dir.Save("short", LeWriter().U16(0).U16(256).Fill(100, 9));
    dir.Save("two-records", PaletteFile(MakeRgb(1)).Bytes(PaletteFile(MakeRgb(2)).Data()));
}

} // namespace fuzzseeds
