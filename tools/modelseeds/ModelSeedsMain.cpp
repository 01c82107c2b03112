// Writes .mod files, well-formed and broken, as seeds for the fuzz target of
// the model reader: the demo shapes, and records whose counts, patch tags,
// draw-order header or length are wrong.
//
//   modelseeds <dir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixturegen/ModelFixtures.h"

using namespace fixturegen;

namespace {

// Bytes are copied into a LeWriter to reach SaveTo. A failed write is told on standard error and
// gives false; main keeps writing the other files and ends with 1.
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

// Keeps at most keep bytes and never grows the vector. A keep of 300 on a 200-byte file leaves all
// 200, where resize alone would pad with zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(keep < bytes.size() ? keep : bytes.size());
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelseeds <dir>\n");
        // Exit code 2 for a wrong number of arguments, before the directory is made.
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    const ModelSpec cube = CubeModel(40.0f, {"brick", "plate"});
    // &= carries any earlier failure to the end while every later file is still written.
    bool ok = true;
    ok &= Save(dir, "triangle.mod", ModelFile(TriangleModel("check", 80.0f)));
    ok &= Save(dir, "cube.mod", ModelFile(cube));
    ok &= Save(dir, "ball.mod", ModelFile(BallModel(30.0f, 5, 2, "rock")));
    ok &= Save(dir, "mixed.mod", ModelFile(MixedModel("brick", "grid")));
    // A default ModelSpec, with nothing in it.
    ok &= Save(dir, "empty.mod", ModelFile(ModelSpec{}));
    {
        ModelOptions o;
        o.overrideU = true;
        o.u = 7;
        ok &= Save(dir, "bad-order-backwards.mod", ModelFile(cube, o));
    }
    {
        ModelOptions o;
        o.overrideS = true;
        o.s = 0x10000000;
        o.listEntries = 1;
        ok &= Save(dir, "bad-order-huge.mod", ModelFile(TriangleModel("check", 8.0f), o));
    }
    {
        ModelOptions o;
        o.overrideS = true;
        o.s = 9;
        ok &= Save(dir, "spare-order-entries.mod", ModelFile(cube, o));
    }
    {
        ModelSpec spec = cube;
        spec.patches[2].tagOverride = 2;
        ok &= Save(dir, "bad-patch-tag.mod", ModelFile(spec));
    }
    {
        ModelOptions o;
        o.overrideP = true;
        o.p = 0x7FFFFFFF;
        ok &= Save(dir, "bad-patch-count.mod", ModelFile(cube, o));
    }
    {
        ModelOptions o;
        o.overrideP = true;
        o.p = 7;
        ok &= Save(dir, "bad-patch-count-one-more.mod", ModelFile(cube, o));
    }
    // One well-formed cube file, cut at 40 bytes, at 300 bytes and 120 bytes before its end. If it
    // were shorter than 120 bytes, the unsigned subtraction would wrap and Cut would keep it
    // whole.
    const std::vector<uint8_t> whole = ModelFile(cube);
    ok &= Save(dir, "bad-cut-in-positions.mod", Cut(whole, 40));
    ok &= Save(dir, "bad-cut-in-patch.mod", Cut(whole, 300));
    ok &= Save(dir, "bad-cut-in-orders.mod", Cut(whole, whole.size() - 120));
    {
        ModelSpec spec = TriangleModel("check", 80.0f);
        // A position keyed 99, a copy of the first patch keyed 41 whose corners 3, 7 and 77 are
        // appended, then the first patch once more, unchanged.
        spec.positions.push_back({99, 1.0f, 2.0f, 3.0f});
        ModelPatch broken = spec.patches[0];
        broken.key = 41;
        broken.corners = {3, 7, 77};
        spec.patches.push_back(broken);
        spec.patches.push_back(spec.patches[0]);
        ok &= Save(dir, "unresolved-and-repeated.mod", ModelFile(spec));
    }
    {
        ModelSpec spec = MixedModel("brick", "grid");
        spec.patches[5].mapping.countOverride = 1;  // fewer pairs than corners
        ok &= Save(dir, "bad-mapping-pairs.mod", ModelFile(spec));
    }
    // 0 only when every file was written.
    return ok ? 0 : 1;
}
