/*
 * Checks StoryFlags, a set of int ids kept in a list of fixed capacity. Set and Clear return 1
 * only when they change the set, and Clear moves the last id into the freed slot. Reading a record
 * replaces the whole set, but only when the count and the ids that follow are well-formed; a
 * malformed record leaves the earlier set as it was.
 */
#include "base/dialogue/StoryFlags.h"

#include "tests/base/persistence/RecordTestSupport.h"
#include "tools/fixturegen/RecordFixtures.h"

using namespace fixturegen;

namespace {

class StoryFlagsTest : public recordtest::RecordTest {};

TEST_F(StoryFlagsTest, SetTestAndClear)
{
    // Instance returns the same object on each call; the later tests construct their own sets
    // instead.
    StoryFlags& flags = StoryFlags::Instance();
    EXPECT_EQ(&flags, &StoryFlags::Instance()) << "one global set";
    EXPECT_EQ(flags.Set(5), 1);
    EXPECT_EQ(flags.Set(5), 0);
    EXPECT_EQ(flags.Test(5), 1);
    EXPECT_EQ(flags.Clear(5), 1);
    EXPECT_EQ(flags.Clear(5), 0);
    EXPECT_EQ(flags.Test(5), 0);

    flags.Set(1);
    flags.Set(2);
    flags.Set(3);
    flags.Clear(1);
    EXPECT_EQ(flags.Count(), 2);
    // Clearing 1 from slots {1,2,3} moves 3 into slot 0, leaving {3,2}.
    EXPECT_EQ(flags.IdAt(0), 3) << "the last id moved into the gap";
    EXPECT_EQ(flags.IdAt(1), 2);
}

TEST_F(StoryFlagsTest, AFullSetRefusesMoreIds)
{
    // All Capacity slots, 1024 of them, are filled, so Set refuses a new id until Clear frees a
    // slot.
    StoryFlags flags;
    for (int i = 0; i < StoryFlags::Capacity; ++i)
        ASSERT_EQ(flags.Set(1000 + i), 1);
    EXPECT_EQ(flags.Set(5), 0);
    EXPECT_EQ(flags.Test(5), 0);
    EXPECT_EQ(flags.Count(), 1024);
    EXPECT_EQ(flags.Clear(1000), 1);
    EXPECT_EQ(flags.Set(5), 1);
}

TEST_F(StoryFlagsTest, ReadReplacesTheSetAndRefusesImpossibleCounts)
{
    StoryFlags flags;
    flags.Set(77);
    EXPECT_EQ(LoadFrom(flags, StoryFlagsRecord({1, 2, 3})), 1);
    EXPECT_EQ(flags.Count(), 3);
    EXPECT_EQ(flags.Test(77), 0);
    EXPECT_EQ(flags.Test(2), 1);

    // Each malformed record must return 0 and leave the set read just before, {1,2,3}, untouched.
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        {"count -1", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count 1025", StoryFlagsRecord(std::vector<std::int32_t>(1025, 9))},
        {"fewer ids than counted", [] {
             Bytes b = StoryFlagsRecord({4, 5});
             // Raises the first byte of the count from 2 to 3, so the record claims three ids
             // while only two follow.
             b[0] = 3;
             return b;
         }()},
        {"no count", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(LoadFrom(flags, r.record), 0);
        EXPECT_EQ(flags.Count(), 3);
        EXPECT_EQ(flags.IdAt(2), 3);
    }
    EXPECT_EQ(LoadFrom(flags, StoryFlagsRecord(std::vector<std::int32_t>(1024, 9))), 1) << "1024 is the limit";
}

} // namespace
