// Tagged text-string records: two in a row (one with a zero inside and a
// cursor past its end, one empty), a plain one, and broken ones: a huge and
// a negative length, a record cut inside its length.
#include "tools/fixturegen/RecordFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string_view>

using namespace fixturegen;

namespace fuzzseeds {

void WriteTextStringSeeds(SeedDir& dir)
{
    dir.Save("two-chars", TaggedTextString("hi"));
    dir.Save("zero-and-empty",
             LeWriter().Bytes(TaggedTextString(std::string_view("ab\0cd", 5), 9)).Bytes(TaggedTextString("")));
    dir.Save("huge-length", LeWriter().U16(TagTextString).I32(0x7FFFFFFF).I32(0).Bytes("abc"));
    dir.Save("negative-length", LeWriter().U16(TagTextString).I32(-1).I32(0));
    dir.Save("truncated", LeWriter().U16(TagTextString).U8(3));
}

} // namespace fuzzseeds
