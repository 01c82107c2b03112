// Images of every kind, written by the image classes themselves from
// generated pictures, and malformed image files built with the fixture
// generator: runs past the width, a shape read as runs, huge sizes, a wrong
// data size, compiled code that stores out of bounds, a cut header and
// extreme offsets.
#include "display/canvas/PixelBuffer.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/RunLengthImage.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/PictureBuffers.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstring>
#include <memory>

using namespace fixturegen;

namespace fuzzseeds {

void WriteImageSeeds(SeedDir& dir)
{
    const Picture8 p8 = MakePicture8(140, 6, 3);
    const Picture16 p16 = MakePicture16(20, 5, 4);
    auto b8 = Buffer8(p8);
    auto b16 = Buffer16(p16);
    dir.SaveTagged("raw.img", Image_Raw(*b8, 0, 0, 9, 4, -2, 1));
    dir.SaveTagged("rle.img", Image_Rle(*b8, 0, 0, 33, 6, 3, -4));
    dir.SaveTagged("shape.img", Image_Shape(*b8, 5, 1, 20, 5));
    dir.SaveTagged("shape16.img", Image_Shape16(*b8, 5, 1, 20, 5));
    dir.SaveTagged("rle16.img", Image_Rle16(*b16, 0, 0, 20, 5, -1, -1));
    dir.SaveTagged("compiled.img", Image_Compiled(*b8, 0, 0, 140, 6));
    dir.SaveTagged("compiled-width0.img", Image_Compiled(*b8, 0, 0, 0, 3));

    const auto rle = RunLengthData(p8, 1);
    dir.Save("bad-run-past-width", ImageFile(TagImageRle, 100, 6, 0, 0, rle));
    dir.Save("bad-shape-as-rle", ImageFile(TagImageRle, 140, 6, 0, 0, RunLengthData(p8, 0)));
    dir.Save("bad-huge-raw", ImageFile(TagImageRaw, 0x10000, 0x10000, 0, 0, {1, 2, 3, 4}));
    dir.Save("bad-datasize", LeWriter().U16(TagImageRle16).I32(4).I32(4).I32(0).I32(0).I32(0x7FFFFFF0).U32(0));
    dir.Save("bad-compiled-lines", ImageFile(TagImageCompiled, 140, 9, 0, 0, CompiledData(p8)));
    dir.Save("bad-compiled-store",
             ImageFile(TagImageCompiled, 4, 1, 0, 0, {0xC7, 0x87, 1, 0, 0, 0, 1, 2, 3, 4, 0xC3}));
    dir.Save("bad-header-cut", LeWriter().U16(TagImageShape).I32(3).I32(3));
    dir.Save("bad-offsets", ImageFile(TagImageRle, 140, 6, 0x7FFFFFFF, -0x7FFFFFFF, rle));
}

} // namespace fuzzseeds
