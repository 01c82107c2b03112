// .mod files, well-formed and broken: the demo shapes, and records whose
// counts, patch tags, draw-order header or length are wrong.
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

// resize with a keep past the end would pad with zero bytes, so the clamp keeps the file whole
// instead; for example, Cut(whole, 300) on a 200-byte file returns all 200 bytes.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(keep < bytes.size() ? keep : bytes.size());
    return bytes;
}

} // namespace

void WriteModelSeeds(SeedDir& dir)
{
    const ModelSpec cube = CubeModel(40.0f, {"brick", "plate"});
    dir.Save("triangle.mod", ModelFile(TriangleModel("check", 80.0f)));
    dir.Save("cube.mod", ModelFile(cube));
    dir.Save("ball.mod", ModelFile(BallModel(30.0f, 5, 2, "rock")));
    dir.Save("mixed.mod", ModelFile(MixedModel("brick", "grid")));
    dir.Save("empty.mod", ModelFile(ModelSpec{}));
    {
        ModelOptions o;
        o.overrideU = true;
        o.u = 7;
        dir.Save("bad-order-backwards.mod", ModelFile(cube, o));
    }
    {
        ModelOptions o;
        o.overrideS = true;
        o.s = 0x10000000;
        o.listEntries = 1;
        dir.Save("bad-order-huge.mod", ModelFile(TriangleModel("check", 8.0f), o));
    }
    {
        ModelOptions o;
        o.overrideS = true;
        o.s = 9;
        dir.Save("spare-order-entries.mod", ModelFile(cube, o));
    }
    {
        ModelSpec spec = cube;
        // Index 2 assumes the cube has at least three patches; only that patch gets the wrong tag,
        // so the records around it stay well-formed.
        spec.patches[2].tagOverride = 2;
        dir.Save("bad-patch-tag.mod", ModelFile(spec));
    }
    {
        ModelOptions o;
        o.overrideP = true;
        o.p = 0x7FFFFFFF;
        dir.Save("bad-patch-count.mod", ModelFile(cube, o));
    }
    {
        ModelOptions o;
        o.overrideP = true;
        o.p = 7;
        dir.Save("bad-patch-count-one-more.mod", ModelFile(cube, o));
    }
    // All three cuts come from this one cube file: they end at byte 40, at byte 300 and 120 bytes
    // before the end.
    const std::vector<uint8_t> whole = ModelFile(cube);
    dir.Save("bad-cut-in-positions.mod", Cut(whole, 40));
    dir.Save("bad-cut-in-patch.mod", Cut(whole, 300));
    dir.Save("bad-cut-in-orders.mod", Cut(whole, whole.size() - 120));
    {
        ModelSpec spec = TriangleModel("check", 80.0f);
        spec.positions.push_back({99, 1.0f, 2.0f, 3.0f});
        ModelPatch broken = spec.patches[0];
        broken.key = 41;
        // Corner 77 and key 41 belong to no position in the spec, and the appended position 99 is
        // used by no patch.
        broken.corners = {3, 7, 77};
        spec.patches.push_back(broken);
        // Patch 0 is added again as the last patch, after broken, so the file holds it twice.
        spec.patches.push_back(spec.patches[0]);
        dir.Save("unresolved-and-repeated.mod", ModelFile(spec));
    }
    {
        ModelSpec spec = MixedModel("brick", "grid");
        spec.patches[5].mapping.countOverride = 1;  // fewer pairs than corners
        dir.Save("bad-mapping-pairs.mod", ModelFile(spec));
    }
}

} // namespace fuzzseeds
