// Reads patch records from arbitrary bytes through the patch factory until
// one fails, and exercises each patch: clone, clip flags, corner resolution
// and a write. Counts in the records (corners, mapping pairs, the name's
// length) must be checked against the data: no read past it, no allocation
// larger than the file.
#include "base/files/File.h"
#include "engine3d/math/VertexArray_3D.h"
#include "engine3d/model/Patch_3D.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <string>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("patch", data, size);
    if (!input)
        return 0;
    const std::string copy = input.Beside(".out");
    File& file = input.Open();
    VertexArray_3D positions;
    positions.Add(10, 0, 0, 0);
    positions.Add(11, 1, 0, 0);
    positions.Add(12, 1, 1, 0);
    const std::int32_t codes[4] = {0, 1, 0x10, 0x3F};
    for (int i = 0; i < 64; ++i) {
        auto patch = Patch_3D::CreateFromStream(file);
        if (!patch)
            break;
        auto clone = patch->Clone();
        clone->ClipFlags(codes, 4);
        clone->ResolveCorners(positions);
        Vector centre;
        clone->Centroid(positions, centre);
        File out;
        out.Create(copy.c_str());
        patch->Write(out);
        out.Close();
    }
    return 0;
}
