/*
 * Tests a bounded list of object pointers. Adding an object already held answers 1 and adds
 * nothing, while a null or an object past the capacity answers 0 and leaves the list as it was.
 * Removing moves the last entry into the freed slot. The capacity accepts 0 to 8, and a capacity
 * lowered below the count keeps every entry and counts as full until the count falls below it.
 */
#include "mission/objects/LockerList.h"

#include "mission/objects/WorldObject.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A minimal concrete WorldObject whose update does nothing, so the tests have distinct addresses
// to store.
class Locker : public WorldObject {
public:
    std::int32_t Update(float) override { return 0; }
};

TEST(LockerListTest, AddingTwiceKeepsOneEntry)
{
    Locker a;
    LockerList list;
    EXPECT_EQ(list.Add(&a), 1);
    EXPECT_EQ(list.Add(&a), 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0), &a);
}

TEST(LockerListTest, NoObjectIsRefused)
{
    LockerList list;
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(LockerListTest, AFullListRefusesAndStaysAsItWas)
{
    // Nine lockers: eight fill the default capacity, and the ninth probes the refusal.
    std::array<Locker, 9> lockers;
    LockerList list;
    EXPECT_EQ(list.Capacity(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.Add(&lockers[static_cast<size_t>(i)]), 1);
    EXPECT_TRUE(list.IsFull());
    EXPECT_EQ(list.Add(&lockers[8]), 0);
    EXPECT_EQ(list.Count(), 8);
    EXPECT_FALSE(list.Contains(&lockers[8]));
    // One already held is still answered 1.
    EXPECT_EQ(list.Add(&lockers[3]), 1);

    // A smaller capacity set before any add is enforced the same way: the fifth object is refused.
    LockerList four;
    four.SetCapacity(4);
    for (int i = 0; i < 4; ++i)
        four.Add(&lockers[static_cast<size_t>(i)]);
    EXPECT_TRUE(four.IsFull());
    EXPECT_EQ(four.Add(&lockers[4]), 0);
}

// Removing slot 0 of three fills it with the last entry (third), so second keeps slot 1, and At
// past the count answers nullptr.
TEST(LockerListTest, RemovingTheFirstOfThreeMovesTheLastIntoItsSlot)
{
    Locker first, second, third;
    LockerList list;
    list.Add(&first);
    list.Add(&second);
    list.Add(&third);
    EXPECT_EQ(list.Remove(&first), 1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0), &third);
    EXPECT_EQ(list.At(1), &second);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.Remove(&first), 0) << "no longer held";
    EXPECT_EQ(list.Remove(&second), 1);
    EXPECT_EQ(list.Remove(&third), 1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(LockerListTest, SetCapacity)
{
    const struct {
        std::int32_t n, stored, result;
    } rows[] = {{0, 0, 1}, {4, 4, 1}, {8, 8, 1}, {9, 8, 0}, {100, 8, 0}, {-1, 0, 0}};
    for (const auto& r : rows) {
        LockerList list;
        EXPECT_EQ(list.SetCapacity(r.n), r.result) << r.n;
        EXPECT_EQ(list.Capacity(), r.stored) << r.n;
    }
}

// Though Capacity reads 0 after -1, the list reports full and refuses the first add.
TEST(LockerListTest, ANegativeCapacityRefusesEveryLock)
{
    Locker a;
    LockerList list;
    list.SetCapacity(-1);
    EXPECT_TRUE(list.IsFull());
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(LockerListTest, LoweringTheCapacityKeepsTheLockersAndCountsAsFull)
{
    std::array<Locker, 4> lockers;
    LockerList list;
    for (Locker& l : lockers)
        list.Add(&l);
    // Lowering to 2 under four entries is accepted and drops none of them.
    EXPECT_EQ(list.SetCapacity(2), 1);
    EXPECT_EQ(list.Count(), 4);
    // Full, as the refusal of Add says: a lock test that asked only for
    // count == capacity would think there was room.
    EXPECT_TRUE(list.IsFull());
    Locker other;
    EXPECT_EQ(list.Add(&other), 0);
    list.Remove(&lockers[0]);
    list.Remove(&lockers[1]);
    // With two left the count equals the capacity of 2, still full; at one it is not.
    EXPECT_TRUE(list.IsFull());
    list.Remove(&lockers[2]);
    EXPECT_FALSE(list.IsFull());
}

} // namespace
