// Writes small texture blocks and shading tables, well-formed and broken,
// as seeds for the fuzz targets of their readers.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fixturegen/TextureFixtures.h"

using namespace fixturegen;

namespace {

// Returns x + y cut to 8 bits, so texel values wrap around; for example (200, 100) gives 300 - 256
// = 44.
uint8_t Diagonal(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x + y); }

// Copies the bytes into a little-endian writer and writes them to dir/name. On failure it prints
// the path and returns false.
bool Save(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes)
{
    LeWriter w;
    w.Bytes(bytes);
    const std::string path = dir + "/" + name;
    if (!w.SaveTo(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: textureseeds <texture dir> <shading-table dir>\n");
        return 2;
    }
    const std::string tex = argv[1], shade = argv[2];
    // Results are combined with &=, so every seed is still written after a failure, and any
    // failure makes the exit code 1.
    bool ok = true;
    // Texture blocks: the tag, then the record.
    ok &= Save(tex, "side-256", TextureBlockFile(8, TexelPattern(256, Diagonal)));
    ok &= Save(tex, "side-4", TextureBlockFile(2, TexelPattern(4, Diagonal)));
    // A texture block whose texel list holds the single value 7.
    ok &= Save(tex, "side-1", TextureBlockFile(0, {7}));
    {
        LeWriter w;
        w.U16(1039).Bytes(TextureRecord(3, 7, 8, TexelPattern(4, Diagonal)));
        ok &= Save(tex, "short-texels", w.Data());
    }
    {
        LeWriter w;
        w.U16(1039).Bytes(TextureRecord(2, 1, 4, TexelPattern(4, Diagonal)));
        ok &= Save(tex, "wrong-mask", w.Data());
    }
    {
        LeWriter w;
        // The tag is followed by three 32-bit values and no texel bytes at all.
        w.U16(1039).U32(16).U32(16).U32(0xFFFFFFF0);
        ok &= Save(tex, "huge-size", w.Data());
    }
    // Shading tables.
    const std::vector<uint8_t> rgb = RampPalette();
    ok &= Save(shade, "s16", ShadeTableFile(512, 2, rgb, LevelTexelTable16()));
    ok &= Save(shade, "s08", ShadeTableFile(256, 0, rgb, std::vector<uint8_t>(32 * 256, 3)));
    ok &= Save(shade, "empty-type3", ShadeTableFile(0, 3, std::vector<uint8_t>(768, 0), {}, 16, 0));
    ok &= Save(shade, "s16-with-8-bit-rows", ShadeTableFile(256, 2, rgb, std::vector<uint8_t>(32 * 256, 1)));
    {
        std::vector<uint8_t> cut = ShadeTableFile(512, 1, rgb, LevelTexelTable16());
        // Integer halving keeps the first half of the file; for example 1001 bytes become 500.
        cut.resize(cut.size() / 2);
        ok &= Save(shade, "truncated", cut);
    }
    return ok ? 0 : 1;
}
