/*
 * Tests NamedVector and IdVector, tables that own their objects: lookup by name or integer key,
 * refusal of duplicates, removal that moves the last entry into the hole and hands the object back
 * undeleted, and Reset and destruction that delete what the table still holds.
 */
#include "base/containers/IdVector.h"
#include "base/containers/NamedVector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the live objects, so that ownership shows.
struct Item {
    // Each test sets live to 0 first, so counts left by earlier tests do not carry over.
    static int live;
    explicit Item(int v) : value(v) { ++live; }
    virtual ~Item() { --live; }
    int value;
};
int Item::live = 0;

TEST(NamedVectorTest, InsertLookupAndCaseSensitiveNames)
{
    Item::live = 0;
    NamedVector<Item> table(20, 20);
    EXPECT_EQ(table.ObjectByName("a"), nullptr) << "empty table";
    EXPECT_EQ(table.IndexOfName("a"), -1);

    auto* a = new Item(1);
    auto* b = new Item(2);
    EXPECT_EQ(table.Insert("Flat", a), 0);
    EXPECT_EQ(table.Insert("flat", b), 1) << "names differing in case are different";
    // A refused object stays the caller's, so the test deletes it itself.
    auto* dup = new Item(3);
    EXPECT_EQ(table.Insert("Flat", dup), -1) << "a present name is refused";
    delete dup;
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.ObjectByName("Flat"), a);
    EXPECT_EQ(table.ObjectByName("flat"), b);
    EXPECT_EQ(table.IndexOfObject(b), 1);
    EXPECT_EQ(table.NameOf(b), "flat");
    EXPECT_EQ(table.NameOf(nullptr), "") << "no entry holds it";
    EXPECT_EQ(table.ObjectAt(1), b);
    EXPECT_EQ(table.ObjectAt(2), nullptr) << "beyond the entries in use";
    EXPECT_EQ(table.ObjectAt(-1), nullptr);
}

TEST(NamedVectorTest, RemovalMovesTheLastEntryAndHandsBackOwnership)
{
    Item::live = 0;
    // The third insert goes past the starting capacity of 2, so the removals below run on a grown
    // table.
    NamedVector<Item> table(2, 2);
    Item* items[3] = {new Item(0), new Item(1), new Item(2)};
    table.Insert("a", items[0]);
    table.Insert("b", items[1]);
    table.Insert("c", items[2]);

    Item* removed = table.RemoveAt(0);
    EXPECT_EQ(removed, items[0]);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.ObjectAt(0), items[2]) << "the former last entry fills the hole";
    EXPECT_EQ(table.NameOf(items[2]), "c");
    EXPECT_EQ(table.IndexOfName("a"), -1);
    EXPECT_EQ(Item::live, 3) << "removal destroys nothing";
    delete removed;

    EXPECT_EQ(table.RemoveByName("zz"), nullptr);
    EXPECT_EQ(table.RemoveAt(5), nullptr) << "an index outside the entries removes nothing";
    EXPECT_EQ(table.Count(), 2u);
    // RemoveByName hands back the object it removed, and the caller deletes it.
    delete table.RemoveByName("b");
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(Item::live, 1);
}

TEST(NamedVectorTest, ResetAndDestructionDestroyTheObjects)
{
    Item::live = 0;
    {
        NamedVector<Item> table(1, 1);
        for (int i = 0; i < 5; ++i)
            table.Insert(std::to_string(i).c_str(), new Item(i));
        // A null entry must not disturb what Reset deletes: live goes from 5 straight to 0.
        table.Insert("null", nullptr);
        EXPECT_EQ(Item::live, 5);
        // Reset deletes the objects held and starts over empty with a capacity of 20.
        table.Reset(20, 20);
        EXPECT_EQ(Item::live, 0);
        EXPECT_EQ(table.Count(), 0u);
        EXPECT_EQ(table.EntryCapacity(), 20u);
        table.Insert("x", new Item(9));
        EXPECT_EQ(Item::live, 1);
    }
    EXPECT_EQ(Item::live, 0);
}

TEST(IdVectorTest, KeyedOperations)
{
    Item::live = 0;
    {
        IdVector<Item> table(20, 20);
        EXPECT_EQ(table.ObjectByKey(7), nullptr);
        EXPECT_EQ(table.IndexOfKey(7), -1);
        auto* seven = new Item(7);
        auto* minus = new Item(-1);
        auto* other = new Item(8);
        EXPECT_EQ(table.Insert(7, seven), 0);
        // A key of -1 is stored like any other, so KeyAt(1) returning -1 below is that key and not
        // a failure value.
        EXPECT_EQ(table.Insert(-1, minus), 1);
        EXPECT_EQ(table.Insert(8, other), 2);
        auto* dup = new Item(70);
        EXPECT_EQ(table.Insert(7, dup), -1);
        delete dup;
        EXPECT_EQ(table.ObjectByKey(-1), minus);
        EXPECT_EQ(table.KeyOf(other), 8);
        EXPECT_EQ(table.KeyAt(1), -1);

        EXPECT_EQ(table.RemoveByKey(7), seven);
        EXPECT_EQ(table.ObjectAt(0), other) << "the last entry moved into slot 0";
        EXPECT_EQ(table.KeyAt(0), 8);
        EXPECT_EQ(table.RemoveByKey(7), nullptr);
        // RemoveByKey handed seven back, so the test deletes it; the table still owns minus and
        // other, which its destruction deletes.
        delete seven;
        EXPECT_EQ(Item::live, 2);
    }
    EXPECT_EQ(Item::live, 0);
}

} // namespace
