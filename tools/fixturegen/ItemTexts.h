// The trade items' description texts (txt\thing\<text>, TradeData.h): what
// the depot's info panel prints below an item's name and price, in code
// page 866 Russian like the item names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

// The info panel prints the text in dpsmall.fnt (6 x 10) from its row 30,
// on a canvas 128 pixels wide, above the item turning in its film.
inline constexpr int ItemTextColumns = 21;
inline constexpr int ItemTextRows = 4;

// The lines of the item's text (code page 866, without line ends): its full
// name, then what it does. Empty for a code without a text (the ships).
std::vector<std::string> ItemTextLines(int32_t code);

} // namespace fixturegen
