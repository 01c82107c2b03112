// Item lists in both modes: adding and removing, family counts and
// appends, the removal that fills holes from the end, the cursor and the
// wildcard family 9222; a full list takes nothing more.
#include "trade/lists/ItemList.h"

#include "tests/trade/TradeFixture.h"
#include "trade/items/ItemCodes.h"

#include <gtest/gtest.h>

#include <vector>

using tradetest::Codes;
using tradetest::Separate;
using tradetest::TradeTest;

namespace {

class ItemListTest : public TradeTest {};

TEST_F(ItemListTest, ANewListIsEmptyWithSeparateEntries)
{
    ItemList list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Separate(), 1);
    EXPECT_EQ(list.Cursor(), 0u);
    EXPECT_EQ(list.FindNextFamily(itemcode::AnyFamily), nullptr);
}

TEST_F(ItemListTest, WithSeparateEntriesEveryUnitIsAnEntry)
{
    ItemList list;
    EXPECT_EQ(list.Add(5, 1), 0);
    EXPECT_EQ(list.Add(5, 1), 1);
    EXPECT_EQ(list.Add(5, 1), 2);
    EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{5, 5, 5}));
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list.At(i).count, 1);
    EXPECT_EQ(list.Remove(5, 1), 1);
    EXPECT_EQ(list.Count(), 2u);
    // n is not used: one entry goes.
    list.Add(7, 4);
    EXPECT_EQ(list.Remove(5, 99), 1);
    EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{5, 7}));
    EXPECT_EQ(list.Remove(6, 1), 0);
}

TEST_F(ItemListTest, WithoutSeparateEntriesUnitsOfACodeShareAnEntry)
{
    ItemList list;
    list.SetSeparate(0);
    EXPECT_EQ(list.Add(5, 128), 0);
    EXPECT_EQ(list.Add(12, 1), 1);
    EXPECT_EQ(list.Add(5, 2), 0);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).count, 130);
    EXPECT_EQ(list.Remove(5, 1), 0);
    EXPECT_EQ(list.At(0).count, 129);
    EXPECT_EQ(list.Remove(5, 129), 1);
    EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{12}));
    EXPECT_EQ(list.Remove(5, 1), 0);
    // Removing more than there is removes the entry.
    EXPECT_EQ(list.Remove(12, 5), 1);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(ItemListTest, ARemovedEntrysFollowersMoveUpInOrder)
{
    ItemList list = Separate({1025, 5, 12, 5, 3});
    EXPECT_EQ(list.Remove(5, 1), 1);
    EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{1025, 12, 5, 3}));
}

TEST_F(ItemListTest, RemoveFamilyFillsEachHoleWithTheLastEntry)
{
    const struct {
        std::vector<std::int32_t> before;
        std::int32_t family;
        std::int32_t removed;
        std::vector<std::int32_t> after;
    } cases[] = {
        {{1026, 8193, 5, 12}, 0, 2, {1026, 8193}},
        // 12 moves into the place of 5, then 1026 into the place of 12.
        {{5, 1026, 12}, 0, 2, {1026}},
        {{5, 1026, 3, 7170, 12}, 0, 3, {7170, 1026}},
        {{9217, 6145, 9217, 5121, 9218}, 9216, 3, {5121, 6145}},
        {{3074, 99, 3081}, 9222, 2, {99}},
        {{3074, 7170}, 1024, 0, {3074, 7170}},
    };
    for (const auto& c : cases) {
        ItemList list = Separate(c.before);
        EXPECT_EQ(list.RemoveFamily(c.family), c.removed) << c.family;
        EXPECT_EQ(Codes(list), c.after) << c.family;
    }
}

TEST_F(ItemListTest, FamilyCountsAndTheWildcard)
{
    // 99 and 5125 are no catalogue items: they match no family, not even
    // the wildcard (see also AnEntryTheCatalogueLacksMatchesNoCode).
    ItemList list = Separate({5, 1026, 99, 5125, 12, 8193, 9217});
    EXPECT_EQ(list.CountFamily(0), 2);
    EXPECT_EQ(list.CountFamily(7), 2); // any code of the family selects it
    EXPECT_EQ(list.CountFamily(1024), 1);
    EXPECT_EQ(list.CountFamily(5120), 0);
    EXPECT_EQ(list.CountFamily(8192), 1);
    EXPECT_EQ(list.CountFamily(9216), 1);
    EXPECT_EQ(list.CountFamily(9222), 5);
    EXPECT_EQ(list.CountItem(12), 1);
    EXPECT_EQ(list.CountItem(4), 0);
    // Every code in the catalogue: the wildcard counts them all.
    ItemList known = Separate({1, 1025, 3073, 4097, 5121, 6145, 7169, 8194, 9218, 2049});
    EXPECT_EQ(known.CountFamily(9222), static_cast<std::int32_t>(known.Count()));
    // In a merged list entries are counted, not units.
    ItemList merged;
    merged.SetSeparate(0);
    merged.Add(5, 10);
    merged.Add(6, 3);
    EXPECT_EQ(merged.CountFamily(0), 2);
    EXPECT_EQ(merged.CountItem(5), 1);
}

TEST_F(ItemListTest, AppendFamilyCopiesMatchingEntriesWithTheirCountsWithoutMerging)
{
    ItemList stock;
    stock.SetSeparate(0);
    stock.Add(5, 10);
    stock.Add(3074, 2);
    stock.Add(6, 3);
    ItemList offer;
    offer.SetSeparate(0);
    offer.Add(5, 1);
    EXPECT_EQ(offer.AppendFamily(stock, 0), 2);
    ASSERT_EQ(offer.Count(), 3u);
    EXPECT_EQ(offer.At(0).code, 5);
    EXPECT_EQ(offer.At(0).count, 1);
    EXPECT_EQ(offer.At(1).code, 5);
    EXPECT_EQ(offer.At(1).count, 10);
    EXPECT_EQ(offer.At(2).code, 6);
    EXPECT_EQ(offer.At(2).count, 3);
    EXPECT_EQ(offer.AppendFamily(stock, 5120), 0);
    // A list appended to itself takes its own entries once.
    ItemList self = Separate({1, 2});
    EXPECT_EQ(self.AppendFamily(self, 9222), 2);
    EXPECT_EQ(Codes(self), (std::vector<std::int32_t>{1, 2, 1, 2}));
}

TEST_F(ItemListTest, TheSearchesStartAtTheCursorAndLeaveItOnTheirFind)
{
    ItemList list = Separate({3074, 7170, 3081, 3074});
    ItemList::Entry* first = list.FindNextFamily(3072);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &list.At(0));
    // Without moving the cursor the same entry again.
    EXPECT_EQ(list.FindNextFamily(3072), first);
    EXPECT_EQ(list.Cursor(), 0u);
    // The software entry starts a search at index 1; the next gun is 3081.
    EXPECT_EQ(list.FindNextFamily(7168), &list.At(1));
    EXPECT_EQ(list.Cursor(), 1u);
    EXPECT_EQ(list.FindNextFamily(3072), &list.At(2));
    EXPECT_EQ(list.FindNextItem(3074), &list.At(3));
    EXPECT_EQ(list.Cursor(), 3u);
    // Nothing further: none, and the cursor at the count.
    EXPECT_EQ(list.FindNextItem(3081), nullptr);
    EXPECT_EQ(list.Cursor(), 4u);
    EXPECT_EQ(list.FindNextFamily(9222), nullptr);
    list.ResetCursor();
    EXPECT_EQ(list.FindNextItem(3081), &list.At(2));
}

// An entry whose code the catalogue does not hold (99, and 5125, the "no
// armour" number) matches no family code, 9222 included, and no code, not
// even its own: every query passes over it.
TEST_F(ItemListTest, AnEntryTheCatalogueLacksMatchesNoCode)
{
    for (const int separate : {1, 0}) {
        SCOPED_TRACE(separate);
        ItemList list;
        list.SetSeparate(separate);
        for (const std::int32_t code : {99, 5, 5125, 99})
            list.Add(code, 2);
        ASSERT_EQ(list.Count(), separate ? 4u : 3u);
        EXPECT_EQ(list.CountItem(99), 0);
        EXPECT_EQ(list.CountItem(5125), 0);
        EXPECT_EQ(list.CountItem(5), 1);
        EXPECT_EQ(list.CountFamily(9222), 1);
        EXPECT_EQ(list.CountFamily(0), 1) << "99 lies in family 0 by its number, but is no torpedo";
        EXPECT_EQ(list.CountFamily(5120), 0);
        // The searches find nothing and leave the cursor at the count.
        EXPECT_EQ(list.FindNextItem(99), nullptr);
        EXPECT_EQ(list.Cursor(), list.Count());
        list.ResetCursor();
        EXPECT_EQ(list.FindNextItem(5125), nullptr);
        EXPECT_EQ(list.Cursor(), list.Count());
        list.ResetCursor();
        EXPECT_EQ(list.FindNextFamily(9222), &list.At(1));
        EXPECT_EQ(list.FindNextItem(5), &list.At(1));
        // Nor are they appended by family or removed by family.
        ItemList copy;
        EXPECT_EQ(copy.AppendFamily(list, 9222), 1);
        EXPECT_EQ(Codes(copy), (std::vector<std::int32_t>{5}));
        EXPECT_EQ(list.RemoveFamily(9222), 1);
        EXPECT_EQ(list.CountItem(99), 0);
        EXPECT_EQ(list.Count(), separate ? 3u : 2u);
    }
}

TEST_F(ItemListTest, AFullListTakesNothingMore)
{
    for (const int separate : {1, 0}) {
        ItemList list;
        list.SetSeparate(separate);
        for (std::int32_t i = 0; i < 74; ++i)
            ASSERT_EQ(list.Add(separate ? 5 : 1 + i % 22 + 1024 * (i / 22), 1), i);
        EXPECT_EQ(list.Count(), ItemList::Capacity);
        EXPECT_EQ(list.Add(9999, 1), -1);
        EXPECT_EQ(list.Count(), ItemList::Capacity);
        EXPECT_EQ(list.AppendFamily(Separate({1, 2}), 0), 0);
        EXPECT_EQ(list.Count(), ItemList::Capacity);
    }
    // Without separate entries a code the full list holds still adds up.
    ItemList merged;
    merged.SetSeparate(0);
    for (std::int32_t i = 0; i < 74; ++i)
        merged.Add(100 + i, 1);
    EXPECT_EQ(merged.Add(100, 4), 0);
    EXPECT_EQ(merged.At(0).count, 5);
    // An append stops where the list is full.
    ItemList nearly;
    for (int i = 0; i < 72; ++i)
        nearly.Add(5, 1);
    EXPECT_EQ(nearly.AppendFamily(Separate({1, 2, 3, 4}), 0), 2);
    EXPECT_EQ(nearly.Count(), 74u);
}

} // namespace
