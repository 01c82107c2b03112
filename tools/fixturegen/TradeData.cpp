/*
 * Builds the trade items' demo data from one fixed table of item codes with their picture and text
 * file names. DemoCosts prices each sold item from the code's family (code / 1024) and number
 * (code % 1024), and WeapCostText writes those pairs as C<i> and C<i>C keys. DemoCompatibility
 * chooses for each ship type which codes it accepts, and ShipDescriptionText writes them as
 * comp<i> keys. AddTradeData puts the price file, the four ship descriptions, and each item's text
 * and run-length icon into the set. All text ends its lines through DosLineEnds.
 */
#include "tools/fixturegen/TradeData.h"

#include "tools/fixturegen/ItemPictures.h"
#include "tools/fixturegen/ItemTexts.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

// Both bounds are inclusive, so a family's first and last codes are both inside.
bool InRange(int32_t code, int32_t first, int32_t last)
{
    return code >= first && code <= last;
}

} // namespace

// The table is built once, on the first call, and returned by reference. Its order is the order of
// the price and compatibility lists, so the C<i> and comp<i> indices follow it. It holds 68 items,
// with codes in families 0, 1 and 3 to 9.
const std::vector<TradeItem>& TradeItems()
{
    static const std::vector<TradeItem> items = {
        {1, "stanley2.img", "stanley1.txt"},   {2, "stanley3.img", "stanley2.txt"},
        {3, "threshr1.img", "threshr1.txt"},   {4, "threshr2.img", "threshr2.txt"},
        {5, "bull1.img", "bull1.txt"},         {6, "bull2.img", "bull2.txt"},
        {7, "tiger1.img", "tiger1.txt"},       {8, "tiger2.img", "tiger2.txt"},
        {9, "maneatr1.img", "maneatr1.txt"},   {10, "maneatr2.img", "maneatr2.txt"},
        {11, "hammerhd.img", "hammerhd.txt"},  {12, "flash1.img", "flash1.txt"},
        {13, "flash2.img", "flash2.txt"},      {14, "flash3.img", "flash3.txt"},
        {15, "bigbang2.img", "bigbang1.txt"},  {16, "bigbang3.img", "bigbang2.txt"},
        {17, "subsonc1.img", "subsonc1.txt"},  {18, "subsonc2.img", "subsonc2.txt"},
        {19, "ripper.img", "ripper.txt"},      {20, "leech1.img", "leech1.txt"},
        {21, "leech2.img", "leech2.txt"},      {22, "estroker.img", "estroker.txt"},
        {1025, "s02_mag.img", "s02_mag.txt"},  {1026, "s04_mag.img", "s04_mag.txt"},
        {1027, "s06_mag.img", "s06_mag.txt"},  {1028, "s08_mag.img", "s08_mag.txt"},
        {1029, "f04_mag.img", "f04_mag.txt"},  {1030, "f06_mag.img", "f06_mag.txt"},
        {1031, "f08_mag.img", "f08_mag.txt"},  {1032, "f10_mag.img", "f10_mag.txt"},
        {3073, "plasgun1.img", "plasgun1.txt"}, {3074, "plasgun2.img", "plasgun2.txt"},
        {3075, "plasdth1.img", "plasdth1.txt"}, {3076, "plasdth2.img", "plasdth2.txt"},
        {3077, "plasdth3.img", "plasdth3.txt"}, {3078, "d-mortar.img", "d-mortar.txt"},
        {3079, "maximp1.img", "maximp1.txt"},  {3080, "maximp2.img", "maximp2.txt"},
        {3081, "vendett1.img", "vendett1.txt"}, {3082, "vendett2.img", "vendett2.txt"},
        {3083, "vendett3.img", "vendett3.txt"}, {4097, "generat1.img", "generat1.txt"},
        {4098, "generat2.img", "generat2.txt"}, {4099, "generat3.img", "generat3.txt"},
        {4100, "booster.img", "booster.txt"},  {4101, "silator.img", "silator.txt"},
        {5121, "armor1.img", "armor1.txt"},    {5122, "armor2.img", "armor2.txt"},
        {5123, "armor3.img", "armor3.txt"},    {5124, "armor4.img", "armor4.txt"},
        {5126, "nrskin.img", "nrskin.txt"},    {6145, "sonar1.img", "sonar1.txt"},
        {6146, "sonar2.img", "sonar2.txt"},    {6147, "sonar3.img", "sonar3.txt"},
        {6148, "sonar4.img", "sonar4.txt"},    {7169, "softw11.img", "softw11.txt"},
        {7170, "softw12.img", "softw12.txt"},  {7171, "softw13.img", "softw13.txt"},
        {7172, "softw21.img", "softw21.txt"},  {7173, "softw22.img", "softw22.txt"},
        {7174, "softw23.img", "softw23.txt"},  {7175, "softw31.img", "softw31.txt"},
        {7176, "softw32.img", "softw32.txt"},  {7177, "softw33.img", "softw33.txt"},
        {8193, "magsym.img", "magsym.txt"},    {8194, "softsym.img", "softsym.txt"},
        {9217, "buzzer1.img", "buzzer1.txt"},  {9218, "repair.img", "repair.txt"},
    };
    return items;
}

// Each cost is base[family] + 50 * number * (family + 1). For 22 (family 0, number 22) that is 100
// + 1100 = 1200. For 1025 (family 1, number 1) it is 1000 + 100 = 1100. For 7169 (family 7, number
// 1) it is 600 + 400 = 1000. Family 8 is skipped, which leaves 66 pairs.
std::vector<std::pair<int32_t, int32_t>> DemoCosts()
{
    // Every item that is sold (the symbol items are not): torpedoes from
    // 150, magazines from 1200, guns from 2500, and so on up the families.
    std::vector<std::pair<int32_t, int32_t>> costs;
    for (const TradeItem& item : TradeItems()) {
        const int32_t family = item.code / 1024, number = item.code % 1024;
        if (family == 8)
            continue;
        // Indexed by family. The entries for families 2 and 8 are never read for a table item:
        // family 8 is skipped and the table has no family 2 code.
        static const int32_t base[10] = {100, 1000, 0, 2200, 1800, 1400, 900, 600, 0, 250};
        costs.emplace_back(item.code, base[family] + 50 * number * (family + 1));
    }
    return costs;
}

// i is the pair's position in the list, not the item's code. With DemoCosts the first lines are
// "C0 = 1" and "C0C = 150".
std::string WeapCostText(const std::vector<std::pair<int32_t, int32_t>>& costs)
{
    std::string text = "[Cost]\n";
    for (size_t i = 0; i < costs.size(); ++i) {
        text += "C" + std::to_string(i) + " = " + std::to_string(costs[i].first) + "\n";
        text += "C" + std::to_string(i) + "C = " + std::to_string(costs[i].second) + "\n";
    }
    return DosLineEnds(text);
}

// Step 0 takes torpedoes 1-10, magazines up to 1028, guns up to 3076, and 4097-4101 without 4099.
// It also takes armour 5121-5122 plus 5126, sonar up to 6146, no 7169-7177 codes, and both 9217
// and 9218. The extra 1 at step 3 lets magazines and guns reach their last codes, 1032 and 3083.
// So type 2052 takes all 66 sold items, and family 8 is never taken.
std::vector<int32_t> DemoCompatibility(int32_t shipType)
{
    // Each type takes more of the families' higher numbers: VEDO the first
    // few of each, VEDAREZE everything that is sold. Software only for the
    // types with turrets.
    const int32_t step = shipType - 2049; // 0 .. 3
    std::vector<int32_t> codes;
    for (const TradeItem& item : TradeItems()) {
        const int32_t code = item.code;
        bool takes = false;
        if (InRange(code, 1, 22))
            takes = code <= 10 + 4 * step;
        else if (InRange(code, 1025, 1032))
            takes = code <= 1028 + step + (step == 3 ? 1 : 0);
        else if (InRange(code, 3073, 3083))
            takes = code <= 3076 + 2 * step + (step == 3 ? 1 : 0);
        else if (InRange(code, 4097, 4101))
            takes = code != 4099 || step >= 1;
        else if (InRange(code, 5121, 5126))
            takes = code <= 5122 + step || code == 5126;
        else if (InRange(code, 6145, 6148))
            takes = code <= 6146 + step;
        else if (InRange(code, 7169, 7177))
            takes = step >= 1 && code <= 7171 + 2 * step;
        else if (code == 9217 || code == 9218)
            takes = true;
        if (takes)
            codes.push_back(code);
    }
    return codes;
}

std::string ShipDescriptionText(const std::vector<int32_t>& codes)
{
    std::string text = "[Compatibility]\n";
    for (size_t i = 0; i < codes.size(); ++i)
        text += "comp" + std::to_string(i) + " = " + std::to_string(codes[i]) + "\n";
    return DosLineEnds(text);
}

// Masking with 3 keeps the index in 0..3. 2049 gives vedo, and 2052 gives vedareze.
std::string ShipDescriptionPath(int32_t shipType)
{
    static const char* names[4] = {"vedo", "verur", "zedo", "vedareze"};
    return std::string("vfx\\sobjects\\") + names[(shipType - 2049) & 3] + ".des";
}

Picture8 ItemIcon(int32_t code)
{
    return ItemIconPicture(code);
}

std::string ItemText(int32_t code)
{
    // The item's lines (ItemTexts.h), each ended as a DOS text file ends
    // it: the info panel's print starts the next line at a line feed.
    std::string text;
    for (const std::string& line : ItemTextLines(code)) {
        text += line;
        text += '\n';
    }
    return DosLineEnds(text);
}

void AddTradeData(DataSet& set)
{
    // Prices, then one description for each of the four ship types 2049-2052, then each item's
    // text and icon.
    set.Add(kWeapCost, TextBytes(WeapCostText(DemoCosts())));
    for (int32_t type = 2049; type <= 2052; ++type)
        set.Add(ShipDescriptionPath(type), TextBytes(ShipDescriptionText(DemoCompatibility(type))));
    // Every table item gets both files, including the two family 8 items that have no price.
    for (const TradeItem& item : TradeItems()) {
        set.Add(std::string("txt\\thing\\") + item.text, TextBytes(ItemText(item.code)));
        const Picture8 icon = ItemIcon(item.code);
        // Run-length coded with colour 0 transparent: the selection frame
        // drawn before the icon stays visible around its plate.
        set.Add(std::string("gfx\\img\\icon\\") + item.picture,
                ImageFile(TagImageRle, icon.width, icon.height, 0, 0, RunLengthData(icon, 1)).Data());
    }
}

} // namespace fixturegen
