// The 3D engine's records in the order the target reads them: vertex arrays
// (until one fails), a tagged terrain reference, a bounding box and a
// camera; and broken vertex arrays: a huge and a negative count, an entry
// cut short, nothing at all.
#include "tools/fixturegen/LeWriter.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

LeWriter& Vec(LeWriter& w, float x, float y, float z) { return w.F32(x).F32(y).F32(z); }

// An angle record of 0: value, sine, negated sine, cosine, cosine again.
LeWriter& ZeroAngle(LeWriter& w) { return w.F32(0.0f).F32(0.0f).F32(-0.0f).F32(1.0f).F32(1.0f); }

} // namespace

void WriteEngine3dRecordsSeeds(SeedDir& dir)
{
    LeWriter w;
    // A vertex array (count, capacity, then key and vector per entry), an
    // empty one, and a negative count that ends the arrays.
    Vec(w.I32(2).I32(5).I32(1), 1.0f, 2.0f, 3.0f);
    Vec(w.I32(2), -0.0f, 0.0f, 0.0f);
    w.I32(0).I32(0);
    w.I32(-1).I32(0);
    w.U16(2049).I32(3).I32(4); // terrain reference
    w.I32(0x3F).F32(-1.0f).F32(1.0f).F32(-1.0f).F32(1.0f).F32(-1.0f).F32(1.0f); // bounding box
    // Camera: view heading, pitch and roll, the user word, position and
    // relative position, heading, pitch and roll, scale, centre, near and far.
    ZeroAngle(ZeroAngle(ZeroAngle(w)));
    w.U32(0);
    Vec(Vec(w, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
    ZeroAngle(ZeroAngle(ZeroAngle(w)));
    Vec(Vec(w, 319.0f, 1.0f, -319.0f), 160.0f, 1.0f, 100.0f);
    w.F32(1.0f).F32(1000.0f);
    dir.Save("two-arrays-and-camera", w);

    dir.Save("huge-count", LeWriter().I32(0x7FFFFFFF).I32(0).Fill(32, 1));
    dir.Save("negative-count", LeWriter().I32(-5).I32(0));
    dir.Save("truncated-entry", LeWriter().I32(1).I32(1).I32(1).F32(1.0f).F32(2.0f).U8(0));
    dir.Save("empty", std::vector<uint8_t>());
}

} // namespace fuzzseeds
