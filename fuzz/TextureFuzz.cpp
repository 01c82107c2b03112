// Reads a texture block from arbitrary bytes: the sizes in the record must be
// checked against each other and the data, and a texture that reads must be
// safe to copy, roll and (when it is 256 x 256) draw.
#include "display/canvas/Palette.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/TriangleFuzzSupport.h"

#include <cstdint>
#include <vector>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("texture", data, size);
    if (!input)
        return 0;
    Texture_3D texture;
    if (texture.TaggedRead(input.Open()) && texture.HasTexels() && texture.Side() > 0) {
        std::vector<std::uint8_t> row(texture.Side() * 2);
        texture.CopyRowSpan(row.data(), -3, 5, static_cast<int32_t>(row.size()));
        texture.RollColumns(3);
        texture.RollRows(-1);
        texture.FlipRows();
        auto copy = texture.Clone();
        if (texture.IsDrawable()) {
            ShadeTable_3D table(2, new Palette());
            fuzzinput::DrawTexturedTriangle(texture, table, 64, 32, {{3, 2}, {60, 9}, {20, 30}},
                                            {{0, 0}, {300 << 16, 7}, {-5, 90 << 16}});
        }
    }
    return 0;
}
