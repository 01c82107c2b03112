// Patch records (untextured and textured, with their mappings), well-formed
// and broken: huge counts, fewer mapping pairs than corners, a cut record
// and an unknown tag.
#include "tools/fixturegen/PatchFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

void WritePatchSeeds(SeedDir& dir)
{
    // Each corner has three fields; three has three corners and four has four, which the mapping
    // lists below are paired against.
    const std::vector<PatchCorner> three = {{0, 10, 0}, {1, 11, 0x10000}, {2, 12, 0x1F0000}};
    const std::vector<PatchCorner> four = {{0, 10, 0}, {1, 11, 0}, {2, 12, 0}, {3, 13, 0}};
    MappingFields rock{"rock", 0, {{0, 0}, {0x100000, 0}, {0x100000, 0x100000}}};
    MappingFields quad{"Kelp", 4, {{0, 0}, {0x80000, 0}, {0x80000, 0x80000}, {0, 0x80000}}};
    dir.Save("untextured-triangle", UntexturedPatchRecord(12, three));
    dir.Save("untextured-point", UntexturedPatchRecord(255, {{0, 1, 0}}));
    dir.Save("textured-triangle", TexturedPatchRecord(rock, three));
    dir.Save("two-patches", LeWriter().Bytes(TexturedPatchRecord(quad, four)).Bytes(UntexturedPatchRecord(3, four)));
    // rock has three mapping pairs but four has four corners, so the record lacks one pair.
    dir.Save("fewer-pairs", TexturedPatchRecord(rock, four));
    {
        PatchHeader h;
        // The count claims 0x7FFFFFFF corners while only the three corners of three follow.
        h.countOverride = 0x7FFFFFFF;
        dir.Save("huge-count", UntexturedPatchRecord(1, three, h));
    }
    {
        MappingFields huge = rock;
        huge.countOverride = 0x20000000;
        dir.Save("huge-mapping-count", TexturedPatchRecord(huge, three));
    }
    {
        std::vector<uint8_t> cut = TexturedPatchRecord(rock, three);
        // Dropping the last 5 bytes leaves a record whose header promises data that is not there.
        cut.resize(cut.size() - 5);
        dir.Save("truncated", cut);
    }
    {
        std::vector<uint8_t> other = UntexturedPatchRecord(1, three);
        // Only the first byte changes to 2, so the rest of the record keeps a valid untextured
        // body.
        other[0] = 2;
        dir.Save("unknown-tag", other);
    }
}

} // namespace fuzzseeds
