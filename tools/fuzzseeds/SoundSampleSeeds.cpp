// Sample records (.pcm): one and two in a row, a header cut short, a size
// past the end of the file; and a driver configuration (DIG.INI) for the
// target's second reader.
#include "tools/fixturegen/LeWriter.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstdint>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

// The header of a sample record: size, loop start, loop end, a reserved byte
// and word, pan code, rate, volume and priority; the data follows.
LeWriter& Sample(LeWriter& w, uint32_t size, uint32_t loopEnd, int32_t pan, uint32_t rate, int32_t volume,
                 int32_t priority)
{
    return w.U32(size).U32(0).U32(loopEnd).U8(0).U16(0).I32(pan).U32(rate).I32(volume).I32(priority);
}

} // namespace

void WriteSoundSampleSeeds(SeedDir& dir)
{
    LeWriter one;
    Sample(one, 4, 4, 63, 22050, 127, 5).U8(0x80).U8(0x90).U8(0x70).U8(0xFF);
    dir.Save("one-record", one);
    LeWriter two;
    Sample(two, 2, 0, -63, 11025, 64, 0).U8(1).U8(2);
    Sample(two, 1, 1, 100, 8000, 10, -1).U8(0x80);
    dir.Save("two-records", two);
    dir.Save("short-header", LeWriter().U32(4).U32(0));
    LeWriter past;
    Sample(past, 0x7FFFFFFF, 0, 0, 22050, 64, 0).U8(1).U8(2).U8(3);
    dir.Save("size-past-end", past);
    dir.SaveText("dig-ini", "DRIVER=SB16.DIG\nDEVICE=Card\nIO=220\nIRQ=5\nDMA=1\n");
}

} // namespace fuzzseeds
