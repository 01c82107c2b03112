/*
 * Checks GrowVector's growth rule and what a growth keeps: At on an index at or past the capacity
 * grows the vector to index plus step, old elements keep their values, new ones start zeroed, and
 * Resize only ever enlarges.
 */
#include "base/containers/GrowVector.h"

#include "base/containers/NamedVector.h"

#include <gtest/gtest.h>

namespace {

TEST(GrowVectorTest, AccessPastTheEndGrowsToIndexPlusStep)
{
    // Each row gives the starting capacity and step, the index written through At and the capacity
    // expected afterwards; capacity 20, step 20 and index 25 give 25 + 20 = 45, not a doubled 40.
    struct Row {
        std::uint32_t capacity, step, index, grown;
    } rows[] = {
        {0, 4, 0, 4},    // the text table's id list: first slot
        {20, 20, 25, 45}, // exactly index + step, never doubling
        {20, 20, 19, 20}, // inside: no growth
        {20, 20, 20, 40},
        {4, 4, 4, 8},
        {3, 0, 3, 4},     // step 0 still makes room for the index
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.capacity << "/" << r.step << " At(" << r.index << ")");
        GrowVector<int> v(r.capacity, r.step);
        v.At(r.index) = 7;
        EXPECT_EQ(v.Capacity(), r.grown);
        EXPECT_EQ(v.At(r.index), 7);
    }
}

TEST(GrowVectorTest, GrowthKeepsTheElementsAndZeroesTheNewOnes)
{
    GrowVector<int> v(2, 3);
    EXPECT_EQ(v.At(0), 0) << "new elements are zero";
    v.At(0) = 10;
    v.At(1) = 11;
    // Index 6 lies past capacity 2, so the vector grows to 6 + 3 = 9.
    v.At(6) = 16;
    ASSERT_EQ(v.Capacity(), 9u);
    EXPECT_EQ(v.At(0), 10);
    EXPECT_EQ(v.At(1), 11);
    for (std::uint32_t i = 2; i < 9; ++i) {
        if (i != 6) {
            EXPECT_EQ(*v.ElementAddress(i), 0) << i;
        }
    }

    v.Resize(5); // not larger: nothing
    EXPECT_EQ(v.Capacity(), 9u);
    v.Resize(12);
    EXPECT_EQ(v.Capacity(), 12u);
    EXPECT_EQ(v.At(6), 16);
    EXPECT_EQ(v.At(11), 0);
}

TEST(GrowVectorTest, NamedEntriesAreCopiedByNameAndPointer)
{
    GrowVector<NamedEntry<int>> v(1, 1);
    int object = 5;
    v.At(0).name = "abc";
    v.At(0).name.CursorEnd();
    v.At(0).object = &object;
    v.At(3); // grows and copies
    EXPECT_EQ(v.At(0).name, "abc");
    EXPECT_EQ(v.At(0).name.Cursor(), 3);
    EXPECT_EQ(v.At(0).object, &object);
    EXPECT_EQ(v.At(2).name, "");
    EXPECT_EQ(v.At(2).object, nullptr);
}

} // namespace
