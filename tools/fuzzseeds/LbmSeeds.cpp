// IFF pictures for the picture loader, built with the fixture generator:
// raw, packed row by row, packed as one stream whose runs cross the rows'
// ends, an odd width, a "BODY" inside the colour map; and malformed ones: no
// colour map, a colour map cut short at the end, a BMHD at the very end, a
// picture far larger than its data, a literal run that promises more bytes
// than there are, and cuts of a whole file.
#include "tools/fixturegen/IffFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstring>
#include <string>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

void WriteLbmSeeds(SeedDir& dir)
{
    const std::vector<uint8_t> rgb = MakeRgb(21);
    const Picture8 picture = MakePicture8(24, 10, 3, true);
    dir.Save("raw", IffPictureFile(picture, rgb, IffPacking::Raw));
    dir.Save("rows", IffPictureFile(picture, rgb, IffPacking::RowByRow));
    const std::vector<uint8_t> stream = IffPictureFile(picture, rgb, IffPacking::Stream);
    dir.Save("stream", stream);
    dir.Save("odd", IffPictureFile(MakePicture8(7, 5, 4, false), rgb, IffPacking::RowByRow));

    std::vector<uint8_t> map = rgb;
    std::memcpy(map.data() + 30, "BODY", 4);
    dir.Save("body-in-cmap", IffForm({{"BMHD", IffBitmapHeader(4, 2, 0)},
                                      {"CMAP", map},
                                      {"BODY", IffBody(picture, IffPacking::Raw)}}));

    dir.Save("bad-no-cmap",
             IffForm({{"BMHD", IffBitmapHeader(24, 10, 1)}, {"BODY", IffBody(picture, IffPacking::RowByRow)}}));
    std::vector<uint8_t> shortMap =
        IffForm({{"BMHD", IffBitmapHeader(24, 10, 0)}, {"BODY", IffBody(picture, IffPacking::Raw)}});
    shortMap.insert(shortMap.end(), {'C', 'M', 'A', 'P', 0, 0, 3, 0});
    shortMap.insert(shortMap.end(), rgb.begin(), rgb.begin() + 700);
    dir.Save("bad-short-cmap", shortMap);
    std::vector<uint8_t> lateHeader = IffForm({{"CMAP", rgb}, {"BODY", IffBody(picture, IffPacking::Raw)}});
    lateHeader.insert(lateHeader.end(), {'B', 'M', 'H', 'D', 0, 0, 0, 20, 0, 24, 0});
    dir.Save("bad-late-bmhd", lateHeader);
    dir.Save("bad-huge", IffForm({{"BMHD", IffBitmapHeader(0xFFFF, 0xFFFF, 1)},
                                  {"CMAP", rgb},
                                  {"BODY", {0x81, 0x07, 0x05, 1, 2}}}));
    dir.Save("bad-literal", IffForm({{"BMHD", IffBitmapHeader(24, 10, 1)}, {"CMAP", rgb}, {"BODY", {0x7F, 1, 2, 3}}}));
    for (size_t cut : {size_t{12}, size_t{40}, size_t{800}, stream.size() - 9, stream.size() - 1})
        dir.Save("cut-" + std::to_string(cut), std::vector<uint8_t>(stream.begin(), stream.begin() + cut));
}

} // namespace fuzzseeds
