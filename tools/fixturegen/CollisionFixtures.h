// The collision-type file "vfx\sobjects\collide.des": 23 rows, one per kind
// of scenario object in ascending order, each a header "[nn]" whose next
// character is the sphere mark ("L") or anything else, then 23 "+" or "-"
// marks for the kinds 0..22. Written here as plain text from a table of
// masks (nothing in this file uses the game's classes), in the layout a
// person keeps such a file: a comment block first, a comment on each
// header line, the marks in two lines with a comment between, line ends
// CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fixturegen {

inline constexpr int kCollisionKinds = 23;
inline constexpr const char* kCollideFile = "vfx\\sobjects\\collide.des";

struct CollisionTable {
    // Bit i: kind i collides as one sphere (the "L" mark).
    uint32_t sphereSet = 0;
    // masks[i] bit j: kind i collides with kind j.
    std::array<uint32_t, kCollisionKinds> masks{};
};

// The demo table: shots and torpedoes hit everything solid, craft and
// bombers meet everything solid and each other, structures stand still and
// sweep nothing, effects and markers collide with nothing; shots, torpedoes,
// mines, debris and bubbles are spheres. Not symmetric.
CollisionTable DemoCollisionTable();

// The English name of kind i (comments of the file).
const char* CollisionKindName(int kind);

// The file of the table.
std::string CollideText(const CollisionTable& table);

enum class CollideFault {
    FewerRows,      // the last row is missing
    ShortRow,       // row 7 has 22 marks
    RowsOutOfOrder, // rows 3 and 4 change places
    CutInHeader,    // the file ends inside the header of row 22
    Empty,
};
std::string CollideTextWith(const CollisionTable& table, CollideFault fault);

} // namespace fixturegen
