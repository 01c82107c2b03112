// fight's sample map (with a sample file after it): the demo map naming the
// one sample for every slot, references of every kind (earlier, itself,
// later, outside the map), keys without values, numbers that do not fit, a
// map cut in a section header, and sample files cut short or claiming more
// data than they hold.
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/SoundFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

// The input: the voice count + 100, the map's length (16 bits), the map,
// the sample file.
std::vector<uint8_t> Input(const std::string& map, const std::vector<uint8_t>& sample, int voices = 8)
{
    std::vector<uint8_t> out;
    // The whole input's size is known: one allocation, no regrowth.
    out.reserve(3 + map.size() + sample.size());
    out.push_back(static_cast<uint8_t>(voices + 100));
    out.push_back(static_cast<uint8_t>(map.size() & 0xFF));
    out.push_back(static_cast<uint8_t>(map.size() >> 8));
    out.insert(out.end(), map.begin(), map.end());
    out.insert(out.end(), sample.begin(), sample.end());
    return out;
}

} // namespace

void WriteSampleMapSeeds(SeedDir& dir)
{
    std::vector<SampleSlot> demo = DemoSampleMap();
    for (SampleSlot& s : demo)
        if (!s.name.empty())
            s.name = "f";
    const std::vector<uint8_t> sample = SlotSampleFile(5);
    dir.Save("demo", Input(SampleMapText(demo), sample));

    std::vector<SampleSlot> refs = {{1, "f", 11025, 100, "0.1", -1}, {2, "", 0, 0, "", 1},   {3, "", 0, 0, "", 3},
                                    {4, "", 0, 0, "", 9},            {5, "", 0, 0, "", -7}, {6, "", 0, 0, "", 84},
                                    {7, "", 0, 0, "", 2},            {83, "f", 8000, 127, "", 0}};
    dir.Save("references", Input(SampleMapText(refs), sample, 40));

    dir.Save("bad-values",
             Input("[SampleMap]\r\nnam1 = f\r\nper1 = 0x7fffffffff\r\nvol1 = -99999999999\r\nran1 = 1e39\r\n"
                   "nam2 =\r\nref2 = \r\nnam3 = f\r\nran3 = nan\r\nref4 = 0x10\r\nref5 = 01\r\n",
                   sample));
    dir.Save("cut-header", Input("[SampleMap]\r\nnam1 = f\r\n[Sample", sample));
    dir.Save("missing-sample", Input("[SampleMap]\r\nnam1 = f\r\nnam2 = g\r\n", sample));
    std::vector<uint8_t> cut = sample;
    cut.resize(20);
    dir.Save("short-sample", Input("[SampleMap]\r\nnam1 = f\r\nref9 = 1\r\n", cut));
    LeWriter past;
    past.U32(0x7FFFFFFF).U32(0).U32(0).U8(0).U16(0).I32(0).U32(11025).I32(100).I32(0).U8(1).U8(2);
    dir.Save("sample-past-end", Input("[SampleMap]\r\nnam0 = f\r\n", past.Data()));
    dir.Save("no-map", Input("", sample, -100));
    dir.Save("no-voices", Input(SampleMapText(demo), sample, 0));
}

} // namespace fuzzseeds
