// Which kinds of scenario object collide with which. Every scenario object
// has exactly one of 23 kind bits (0x1 .. 0x400000); for each kind the table
// holds the mask of the kinds it collides with, and the set of kinds that
// collide as one moving sphere rather than with the polygons of their
// models. A mask need not be symmetric: the collision pass tests a pair
// when either member's mask holds the other's kind bit.
//
// One table serves the whole program, read once per run from
// "vfx\sobjects\collide.des" by the first scenario object.
//
// The file is read one character at a time (it is not a description file):
// 23 rows, one per kind in ascending order. Row i begins with a header "["
// and i as two decimal digits, one more character (normally "]") and a
// mark: "L" puts kind i into the sphere set, anything else (a blank, a line
// end) leaves it out. Then come 23 marks for the kinds j = 0..22: "+" kind i
// collides with kind j, "-" it does not; every other character between them
// is skipped, so the marks may spread over lines and carry comments. Text
// before a header and after a row's 23rd mark is skipped up to the next
// "["; a header with the digits of another row is skipped with everything up
// to the next "[".
#pragma once

#include <array>
#include <cstdint>

class CollisionTypeTable {
public:
    static constexpr std::int32_t KindCount = 23;

    // Every mask 0, the sphere set 0.
    CollisionTypeTable() = default;

    // Fills the table from the file. A file that cannot be found or opened
    // is the file layer's fatal error. A file that ends before the 23rd row
    // or before a row's 23rd mark is the fatal size error naming the file
    // (the program kept asking for characters at the end of the file and
    // never finished); the table is then left as it was.
    void Read(const char* name);

    // The collides-with mask of a kind bit; 0 for anything that is not one
    // of the 23 kind bits, 0 included.
    std::uint32_t Get(std::uint32_t kindBit) const;
    // The kinds that collide as single spheres.
    std::uint32_t SphereSet() const { return words_[0]; }

private:
    // Word 0 the sphere set, word i + 1 the mask of kind bit 1 << i.
    std::array<std::uint32_t, KindCount + 1> words_{};
};
