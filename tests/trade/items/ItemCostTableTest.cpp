// The cost table of dat\world\weapcost.des: read once by the first thing,
// entries C<i> / C<i>C from 0 to the first gap, 100 for every code it does
// not list.
#include "trade/items/ItemCostTable.h"

#include "tests/trade/TradeFixture.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ThingFamilies.h"

#include <gtest/gtest.h>

#include <filesystem>

using tradetest::TradeTest;

namespace {

class ItemCostTableTest : public TradeTest {
protected:
    void Costs(const std::string& text)
    {
        WriteDosText(fixturegen::kWeapCost, text);
        RefillCatalogue();
    }
    static std::int32_t CostOf(std::int32_t code) { return ItemCatalogue::Find(code)->GetCost(); }
};

TEST_F(ItemCostTableTest, TheDemoPricesAreReadForEveryItemSold)
{
    for (const auto& [code, cost] : fixturegen::DemoCosts())
        EXPECT_EQ(CostOf(code), cost) << code;
    EXPECT_EQ(ItemCostTable::Instance().Count(), 66);
    // The symbol items and the ships are not listed.
    for (const std::int32_t code : {8193, 8194, 2049, 2052})
        EXPECT_EQ(CostOf(code), 100) << code;
}

TEST_F(ItemCostTableTest, ListedTwiceUnlistedAndACostMissing)
{
    const struct {
        const char* text;
        std::int32_t code;
        std::int32_t cost;
    } cases[] = {
        // The first entry of a code counts.
        {"[Cost]\nC0 = 5\nC0C = 700\nC1 = 5\nC1C = 900\n", 5, 700},
        // An unlisted code costs 100.
        {"[Cost]\nC0 = 5\nC0C = 700\n", 6, 100},
        // C<i> without C<i>C: the reader's last integer, C<i> itself.
        {"[Cost]\nC0 = 3074\nC0C = 2500\nC1 = 3081\n", 3081, 3081},
        // Numbering with a gap ends the table: C3 is never read.
        {"[Cost]\nC0 = 1\nC0C = 10\nC1 = 2\nC1C = 20\nC3 = 4\nC3C = 40\n", 4, 100},
        {"[Cost]\nC0 = 1\nC0C = 10\nC1 = 2\nC1C = 20\nC3 = 4\nC3C = 40\n", 2, 20},
        // Keys without regard to case, values with base prefixes.
        {"[cost]\nc0 = 0x1001\nc0c = 010\n", 4097, 8},
        // No section Cost: an empty table.
        {"[Kosten]\nC0 = 5\nC0C = 700\n", 5, 100},
    };
    for (const auto& c : cases) {
        Costs(c.text);
        EXPECT_EQ(CostOf(c.code), c.cost) << c.text;
    }
}

TEST_F(ItemCostTableTest, AMissingFileLeavesEveryPriceAt100)
{
    std::filesystem::remove(Scratch().Path() / "dat" / "world" / "weapcost.des");
    RefillCatalogue();
    EXPECT_TRUE(ItemCostTable::Instance().Loaded());
    EXPECT_EQ(ItemCostTable::Instance().Count(), 0);
    EXPECT_EQ(CostOf(1), 100);
    EXPECT_EQ(CostOf(9218), 100);
}

TEST_F(ItemCostTableTest, TheTableIsReadByTheFirstThingOnly)
{
    // The catalogue's things are made; a new price file changes nothing,
    // not even for a thing made later.
    const std::int32_t before = CostOf(1);
    WriteDosText(fixturegen::kWeapCost, "[Cost]\nC0 = 1\nC0C = 5\n");
    const Thing_Torpedo later(1);
    EXPECT_EQ(later.GetCost(), before);
    EXPECT_NE(before, 5);
    // Only when the table is forgotten does the next thing read it again.
    RefillCatalogue();
    EXPECT_EQ(CostOf(1), 5);
}

TEST_F(ItemCostTableTest, EntriesBeyondTheCapacityAreIgnored)
{
    // 130 entries: codes 1000 + i cost i. The 129th and 130th are not kept.
    std::string text = "[Cost]\n";
    for (int i = 0; i < 130; ++i) {
        const std::string n = std::to_string(i);
        text.append("C").append(n).append(" = ").append(std::to_string(1000 + i));
        text.append("\nC").append(n).append("C = ").append(n).append("\n");
    }
    Costs(text);
    const ItemCostTable& table = ItemCostTable::Instance();
    EXPECT_EQ(table.Count(), ItemCostTable::Capacity);
    EXPECT_EQ(table.CostOf(1127), 127);
    EXPECT_EQ(table.CostOf(1128), 100);
    EXPECT_EQ(table.CostOf(1129), 100);
}

} // namespace
