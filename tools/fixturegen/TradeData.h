// The trade items' demo data, part of the desktop's demo set (built byte by
// byte here; no game class is used):
//
//   dat\world\weapcost.des     the prices: section Cost, C<i> and C<i>C for
//                              the 66 items that are sold
//   vfx\sobjects\<ship>.des    vedo, verur, zedo, vedareze: the section
//                              Compatibility (comp0, comp1, ...) with the
//                              codes each type accepts, from few on VEDO to
//                              every item on VEDAREZE
//   txt\thing\<text>           the 68 item texts: the item's full name and
//                              what it does, in Russian (ItemTexts.h)
//   gfx\img\icon\<picture>     the 68 item pictures, run-length images of
//                              IconWidth x IconHeight (colour 0 transparent):
//                              a picture of what the item is on a plate
//                              (ItemPictures.h)
//
// The mission's ship keys of the ship descriptions are fight's; its
// generator adds them beside the Compatibility section.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/ItemPictures.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

inline constexpr const char* kWeapCost = "dat\\world\\weapcost.des";
// The icons fill a strip cell of the depot, as the selection frame does.
inline constexpr int32_t IconWidth = ItemIconWidth;
inline constexpr int32_t IconHeight = ItemIconHeight;

// The items of the catalogue that have a picture and a text (every one but
// the ships): code, picture file, text file.
struct TradeItem {
    int32_t code;
    const char* picture;
    const char* text;
};
const std::vector<TradeItem>& TradeItems();

// The demo prices: {code, cost} in file order.
std::vector<std::pair<int32_t, int32_t>> DemoCosts();
// weapcost.des of the pairs (CR LF lines).
std::string WeapCostText(const std::vector<std::pair<int32_t, int32_t>>& costs);

// The codes a demo ship type accepts (2049-2052).
std::vector<int32_t> DemoCompatibility(int32_t shipType);
// A ship description with only its Compatibility section.
std::string ShipDescriptionText(const std::vector<int32_t>& codes);
// vfx\sobjects\<name>.des of the ship type.
std::string ShipDescriptionPath(int32_t shipType);

// The picture of the item's icon: what the item is, on a plate, with a
// transparent band (colour 0) around it (ItemPictures.h).
Picture8 ItemIcon(int32_t code);
// The text of the item's text file as it is on the disk (CR LF).
std::string ItemText(int32_t code);

void AddTradeData(DataSet& set);

} // namespace fixturegen
