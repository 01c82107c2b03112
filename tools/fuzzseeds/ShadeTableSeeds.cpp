// Shading tables of 16- and 8-bit rows, an empty one, one whose rows are too
// short for its type, and one cut in half.
#include "tools/fixturegen/TextureFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

void WriteShadeTableSeeds(SeedDir& dir)
{
    const std::vector<uint8_t> rgb = RampPalette();
    dir.Save("s16", ShadeTableFile(512, 2, rgb, LevelTexelTable16()));
    dir.Save("s08", ShadeTableFile(256, 0, rgb, std::vector<uint8_t>(32 * 256, 3)));
    dir.Save("empty-type3", ShadeTableFile(0, 3, std::vector<uint8_t>(768, 0), {}, 16, 0));
    dir.Save("s16-with-8-bit-rows", ShadeTableFile(256, 2, rgb, std::vector<uint8_t>(32 * 256, 1)));
    std::vector<uint8_t> cut = ShadeTableFile(512, 1, rgb, LevelTexelTable16());
    cut.resize(cut.size() / 2);
    dir.Save("truncated", cut);
}

} // namespace fuzzseeds
