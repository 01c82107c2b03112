// Writes patch records (untextured and textured, with their mappings),
// well-formed and broken, as seeds for the fuzz target of the patch reader.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fixturegen/PatchFixtures.h"

using namespace fixturegen;

namespace {

// Like modelseeds' Save, but this main makes no directory first; a failed write is told on
// standard error and turns the exit code to 1.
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

// Concatenates the parts in order, so "two-patches" is the textured quad record directly followed
// by the untextured one.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: patchseeds <dir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Three corners with different third fields; four corners with all of them 0.
    const std::vector<PatchCorner> three = {{0, 10, 0}, {1, 11, 0x10000}, {2, 12, 0x1F0000}};
    const std::vector<PatchCorner> four = {{0, 10, 0}, {1, 11, 0}, {2, 12, 0}, {3, 13, 0}};
    MappingFields rock{"rock", 0, {{0, 0}, {0x100000, 0}, {0x100000, 0x100000}}};
    // Four mapping pairs for four corners; rock has three pairs, which "fewer-pairs" reuses with
    // four corners.
    MappingFields quad{"Kelp", 4, {{0, 0}, {0x80000, 0}, {0x80000, 0x80000}, {0, 0x80000}}};
    bool ok = true;
    ok &= Save(dir, "untextured-triangle", UntexturedPatchRecord(12, three));
    ok &= Save(dir, "untextured-point", UntexturedPatchRecord(255, {{0, 1, 0}}));
    ok &= Save(dir, "textured-triangle", TexturedPatchRecord(rock, three));
    ok &= Save(dir, "two-patches", Join({TexturedPatchRecord(quad, four), UntexturedPatchRecord(3, four)}));
    ok &= Save(dir, "fewer-pairs", TexturedPatchRecord(rock, four));
    {
        PatchHeader h;
        h.countOverride = 0x7FFFFFFF;
        // Only the count differs from a well-formed record of the same corners.
        ok &= Save(dir, "huge-count", UntexturedPatchRecord(1, three, h));
    }
    {
        MappingFields huge = rock;
        huge.countOverride = 0x20000000;
        ok &= Save(dir, "huge-mapping-count", TexturedPatchRecord(huge, three));
    }
    {
        std::vector<uint8_t> cut = TexturedPatchRecord(rock, three);
        // The last 5 bytes are dropped from a well-formed textured record.
        cut.resize(cut.size() - 5);
        ok &= Save(dir, "truncated", cut);
    }
    {
        std::vector<uint8_t> other = UntexturedPatchRecord(1, three);
        // The record's first byte is overwritten with 2; the rest is left as written.
        other[0] = 2;
        ok &= Save(dir, "unknown-tag", other);
    }
    // 0 only when every seed was written.
    return ok ? 0 : 1;
}
