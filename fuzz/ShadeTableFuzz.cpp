// Reads a shading table from arbitrary bytes: the row size must agree with
// the type and the level block with 32 rows of it; a table that reads is
// looked up at its last entry and, when it is a 16-bit table, drawn with.
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/TriangleFuzzSupport.h"

#include <cstdint>
#include <string>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("shadetable", data, size);
    if (!input)
        return 0;
    ShadeTable_3D table;
    if (table.TaggedRead(input.Open())) {
        volatile int32_t sink = table.Entry(31, 255) + table.Entry(0, 0);
        (void)sink;
        std::string name;
        table.MakeFileName("c:\\texture\\abcdef.pal", name);
        Texture_3D texture(8);
        fuzzinput::DrawTexturedTriangle(texture, table, 32, 32, {{1, 1}, {30, 4}, {9, 31}}, {{0, 0}, {0, 0}, {0, 0}},
                                        31 << 16);
    }
    return 0;
}
