// The fixed data of the catalogue's items, by code: name, picture, text,
// film and capacity. The names are the Russian edition's, code page 866
// bytes, trailing blanks included (the lists print them as they stand).
// Prices are not here: they come from the cost table.
//
// The ships (2049-2052) have no row: their data are the ship types'.
#pragma once

#include <cstdint>

struct ItemRow {
    std::int32_t code;
    std::int32_t family;
    const char* name;
    const char* picture;     // below gfx\img\icon\ .
    const char* text;        // below txt\thing\ .
    std::int32_t filmIndex;  // the entry of the item-film table
    std::int32_t capacity;   // magazines: torpedoes held; guns: 10; else 0
};

class ItemTable {
public:
    static constexpr int RowCount = 68;

    // The row of the code, null when it has none.
    static const ItemRow* Find(std::int32_t code);
    static const ItemRow& Row(int index);
};
