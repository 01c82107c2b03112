// Reads arbitrary bytes as the collision-type file. The reader either fills
// the table or ends the program with the size error (caught by the entry's
// throwing exit handler); it must never hang at the end of the file or read
// past it, and whatever it fills holds only the 23 kind bits.
#include "fuzz/FuzzInput.h"
#include "mission/world/CollisionTypeTable.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("collide", data, size, ".des");
    if (!input)
        return 0;
    CollisionTypeTable table;
    table.Read(input.Path());
    constexpr std::uint32_t kinds = (1u << CollisionTypeTable::KindCount) - 1;
    if ((table.SphereSet() & ~kinds) != 0)
        __builtin_trap();
    for (std::int32_t i = 0; i < CollisionTypeTable::KindCount; ++i)
        if ((table.Get(1u << i) & ~kinds) != 0)
            __builtin_trap();
    if (table.Get(0) != 0 || table.Get(1u << CollisionTypeTable::KindCount) != 0)
        __builtin_trap();
    return 0;
}
