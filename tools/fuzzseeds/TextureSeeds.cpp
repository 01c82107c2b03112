// Texture blocks (the tag, then the record), well-formed at three sides and
// broken: too few texels, a mask that does not fit the side, a huge size.
#include "tools/fixturegen/TextureFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

using namespace fixturegen;

namespace fuzzseeds {

namespace {

uint8_t Diagonal(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x + y); }

} // namespace

void WriteTextureSeeds(SeedDir& dir)
{
    dir.Save("side-256", TextureBlockFile(8, TexelPattern(256, Diagonal)));
    dir.Save("side-4", TextureBlockFile(2, TexelPattern(4, Diagonal)));
    dir.Save("side-1", TextureBlockFile(0, {7}));
    dir.Save("short-texels", LeWriter().U16(1039).Bytes(TextureRecord(3, 7, 8, TexelPattern(4, Diagonal))));
    dir.Save("wrong-mask", LeWriter().U16(1039).Bytes(TextureRecord(2, 1, 4, TexelPattern(4, Diagonal))));
    dir.Save("huge-size", LeWriter().U16(1039).U32(16).U32(16).U32(0xFFFFFFF0));
}

} // namespace fuzzseeds
