// The memory manager's block record: an open-addressing table checked
// against an ordered map through long runs of puts and takes.
#include "base/memory/BlockTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

// Addresses as the allocator hands them out: 16-byte aligned, close
// together, so that many share the bits the hash works on.
const void* Address(std::size_t n)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x10000 + 16 * n));
}

TEST(BlockTableTest, PutFindTakeAndReplace)
{
    BlockTable table;
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Find(Address(1)), nullptr);
    BlockRecord record;
    EXPECT_FALSE(table.Take(Address(1), record));
    table.Put(nullptr, BlockRecord{1, 1}); // never recorded
    EXPECT_EQ(table.Size(), 0u);

    table.Put(Address(1), BlockRecord{10, 24});
    table.Put(Address(2), BlockRecord{20, 24});
    table.Put(Address(1), BlockRecord{11, 40}); // the same block again
    EXPECT_EQ(table.Size(), 2u);
    ASSERT_NE(table.Find(Address(1)), nullptr);
    EXPECT_EQ(table.Find(Address(1))->requested, 11u);
    EXPECT_EQ(table.Find(Address(1))->counted, 40u);
    ASSERT_TRUE(table.Take(Address(1), record));
    EXPECT_EQ(record.requested, 11u);
    EXPECT_FALSE(table.Take(Address(1), record));
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Find(Address(2))->requested, 20u);
}

TEST(BlockTableTest, LongRunsOfPutsAndTakesAgreeWithAnOrderedMap)
{
    // A fixed sequence from a 32-bit linear congruential step: puts of new
    // and known blocks, takes from the middle of probe runs, growth of the
    // table (past 64, 128, ... entries) and shrinking back to nothing.
    BlockTable table;
    std::map<const void*, std::size_t> reference;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::size_t n = next() % 3000;
        const bool put = round < 12000 ? next() % 3 != 0 : next() % 4 == 0;
        if (put) {
            table.Put(Address(n), BlockRecord{n, n + 8});
            reference[Address(n)] = n;
        } else {
            BlockRecord record;
            const bool took = table.Take(Address(n), record);
            ASSERT_EQ(took, reference.erase(Address(n)) == 1) << round;
            if (took) {
                ASSERT_EQ(record.requested, n);
            }
        }
        ASSERT_EQ(table.Size(), reference.size());
        if (round % 997 == 0) {
            for (const auto& [address, value] : reference) {
                const BlockRecord* found = table.Find(address);
                ASSERT_NE(found, nullptr) << round;
                ASSERT_EQ(found->requested, value);
            }
        }
    }
    const std::vector<BlockTable::Entry> sorted = table.Sorted();
    ASSERT_EQ(sorted.size(), reference.size());
    std::size_t i = 0;
    for (const auto& [address, value] : reference) {
        EXPECT_EQ(sorted[i].address, address);
        EXPECT_EQ(sorted[i].record.counted, value + 8);
        ++i;
    }
    for (const auto& [address, value] : reference) {
        BlockRecord record;
        ASSERT_TRUE(table.Take(address, record));
    }
    EXPECT_TRUE(table.Empty());
    EXPECT_TRUE(table.Sorted().empty());
}

} // namespace
