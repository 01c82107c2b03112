// Sea floors for the surface loader (fuzz/SurfaceFuzz.cpp): a byte of
// settings, then the description, scale file, height picture, Mapping and
// Direction maps and vertex normal file, each as a size, a length and the
// bytes repeated up to the size. The pictures are small-stepped so that
// their run-length coding stays short; the maps are 16 x 16 (they wrap);
// the normal file is one normal repeated. Well-formed floors in each
// shading mode and patch combination, and faulty ones: files cut short, a
// picture too small, a normal file of another size, files missing, a
// description without keys.
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <optional>
#include <string>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

struct Chunk {
    uint32_t size;
    std::vector<uint8_t> bytes;
};

Chunk Whole(const std::vector<uint8_t>& bytes)
{
    return {static_cast<uint32_t>(bytes.size()), bytes};
}

Chunk Text(const std::string& text)
{
    return Whole(std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> Input(uint8_t settings, const std::vector<Chunk>& chunks)
{
    LeWriter w;
    w.U8(settings);
    for (const Chunk& c : chunks)
        w.U32(c.size).U32(static_cast<uint32_t>(c.bytes.size())).Bytes(c.bytes);
    return w.Data();
}

std::vector<uint8_t> Terraces(int width, int height)
{
    std::vector<uint8_t> h(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            h[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x / 64 + y / 64) * 30 + (x == 100 ? 90 : 0));
    return h;
}

std::vector<uint8_t> SmallMap(int modulo)
{
    std::vector<uint8_t> m(256);
    for (int i = 0; i < 256; ++i)
        m[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7) % modulo);
    return m;
}

Chunk Normals(uint32_t size)
{
    LeWriter w;
    w.F32(0.0f).F32(0.6f).F32(0.8f);
    return {size, w.Data()};
}

std::vector<Chunk> Floor()
{
    return {
        Text(SurfaceDescriptionText("f.scl", "f.map", "f.dir", "f.pcx", "f.nrm")),
        Whole(SurfaceScaleFile(640.0f, 512.0f, 10.0f)),
        Whole(HeightPicture(Terraces(256, 256), 256, 256)),
        Whole(ByteMapFile(SmallMap(80), 4)),
        Whole(ByteMapFile(SmallMap(256), 4)),
        Normals(256 * 256 * 12),
    };
}

} // namespace

void WriteSurfaceSeeds(SeedDir& dir)
{
    dir.Save("flat-shading", Input(0, Floor()));
    dir.Save("gouraud", Input(1, Floor()));
    dir.Save("gouraud-comb1", Input(1 | 2, Floor()));
    dir.Save("comb2", Input(4, Floor()));
    dir.Save("comb3", Input(6, Floor()));

    std::vector<Chunk> chunks = Floor();
    chunks[2] = Whole(HeightPicture(Terraces(300, 260), 300, 260));
    dir.Save("large-picture", Input(1, chunks));

    chunks = Floor();
    chunks[5] = Normals(256 * 256 * 12 - 12);
    dir.Save("short-normals", Input(1, chunks));
    chunks.pop_back();
    dir.Save("no-normals", Input(1, chunks));

    chunks = Floor();
    chunks[1].bytes.pop_back();
    chunks[1].size -= 1;
    dir.Save("short-scale", Input(0, chunks));

    chunks = Floor();
    chunks[3].bytes.pop_back();
    chunks[3].size -= 1;
    dir.Save("short-mapping", Input(0, chunks));

    chunks = Floor();
    chunks[2] = Whole(HeightPicture(Terraces(256, 255), 256, 255));
    dir.Save("small-picture", Input(0, chunks));

    chunks = Floor();
    chunks[0] = Text("[Map]\r\nScale = f.scl\r\n[Texture]\r\nMapping = f.map\r\n[Height]\r\nName = f.pcx\r\n");
    dir.Save("missing-keys", Input(1, chunks));

    dir.Save("nothing", Input(0, {}));
}

} // namespace fuzzseeds
