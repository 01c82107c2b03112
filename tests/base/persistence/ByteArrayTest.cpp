/*
 * Checks a byte array whose capacity is its size rounded up to its step, whose block starts
 * zero-filled, and which drops its block when resized to 0. LoadFrom reads a serialized record of
 * step, capacity, size and data; a record that breaks these rules is refused and the array stays
 * as it was. Blocks come from the global MemoryManager, whose Current shows when one is released.
 */
#include "base/persistence/ByteArray.h"

#include "base/memory/MemoryManager.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tools/fixturegen/RecordFixtures.h"

#include <string>

using namespace fixturegen;

namespace {

class ByteArrayTest : public recordtest::RecordTest {
protected:
    // Reads n bytes of the block, or gives <null> when there is none, so an absent block differs
    // from empty text; n must not exceed the capacity.
    static std::string Contents(const ByteArray& a, std::uint32_t n)
    {
        return a.Data() == nullptr ? "<null>" : std::string(reinterpret_cast<const char*>(a.Data()), n);
    }
};

TEST_F(ByteArrayTest, ConstructionRaisesTheCapacityToTheStep)
{
    ByteArray empty;
    // A default array has step 16 and no block.
    EXPECT_EQ(empty.Step(), 16u);
    EXPECT_EQ(empty.Capacity(), 0u);
    EXPECT_EQ(empty.Data(), nullptr);

    ByteArray a(17, 16);
    // 17 rounded up to the step of 16 gives 32, and the whole capacity is zeroed, not only the
    // size.
    EXPECT_EQ(a.Capacity(), 32u);
    EXPECT_EQ(a.Size(), 17u);
    EXPECT_EQ(Contents(a, 32), std::string(32, '\0'));

    ByteArray none(0, 16);
    // Size 0 allocates nothing.
    EXPECT_EQ(none.Data(), nullptr);

    ByteArray filled(3, 'x', 8);
    EXPECT_EQ(filled.Capacity(), 8u);
    EXPECT_EQ(Contents(filled, 8), "xxxxxxxx") << "the whole capacity";
}

TEST_F(ByteArrayTest, Resize)
{
    struct Row {
        std::uint32_t n, capacity;
        std::string kept; // the first bytes after the resize
    } rows[] = {
        {40, 48, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}, // larger: the old capacity's bytes move
        {30, 32, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}, // same capacity: only the size
        {5, 16, "ABCDEFGHIJKLMNOP"},                   // smaller: as many bytes as the new block holds
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        ByteArray a(17, 16);
        // Each row starts from size 17 in 32 bytes holding 32 known characters, so the kept prefix
        // shows how many old bytes survived.
        std::memcpy(a.Data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
        // Resize returns the current data pointer, which can differ from the one before.
        std::uint8_t* data = a.Resize(r.n);
        EXPECT_EQ(data, a.Data());
        EXPECT_EQ(a.Size(), r.n);
        EXPECT_EQ(a.Capacity(), r.capacity);
        EXPECT_EQ(Contents(a, static_cast<std::uint32_t>(r.kept.size())), r.kept);
    }

    const std::int32_t before = MemoryManager::Instance().Current();
    ByteArray a(17, 16);
    EXPECT_GT(MemoryManager::Instance().Current(), before);
    // Resize to 0 frees the block and returns null; the step stays, so Resize(1) gets a 16-byte
    // block again.
    EXPECT_EQ(a.Resize(0), nullptr);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(a.Size(), 0u);
    EXPECT_EQ(MemoryManager::Instance().Current(), before) << "the block was released";
    EXPECT_NE(a.Resize(1), nullptr);
    EXPECT_EQ(a.Capacity(), 16u);
}

TEST_F(ByteArrayTest, CloneCopiesTheSizeAndZeroesTheRest)
{
    ByteArray a(3, 0xAA, 16);
    std::unique_ptr<ByteArray> b = a.Clone();
    EXPECT_EQ(b->Size(), 3u);
    EXPECT_EQ(b->Capacity(), 16u);
    EXPECT_EQ(b->Step(), 16u);
    // The source was filled across its whole capacity with 0xAA, yet the clone takes only the 3
    // bytes of its size, zeroes the other 13 and has a block of its own.
    EXPECT_EQ(Contents(*b, 16), std::string(3, '\xAA') + std::string(13, '\0'));
    EXPECT_NE(b->Data(), a.Data());
}

TEST_F(ByteArrayTest, ReadTakesTheRecord)
{
    ByteArray a;
    // ByteArrayRecord takes step, capacity, size and data; 5 rounded up to 4 gives capacity 8, and
    // the bytes past the size are zero.
    EXPECT_EQ(LoadFrom(a, ByteArrayRecord(4, 8, 5, "hello")), 1);
    EXPECT_EQ(a.Step(), 4u);
    EXPECT_EQ(a.Capacity(), 8u);
    EXPECT_EQ(Contents(a, 8), std::string("hello\0\0\0", 8));
    // A step of 64 KB is still accepted.
    EXPECT_EQ(LoadFrom(a, ByteArrayRecord(65536, 65536, 1, "z")), 1);
    EXPECT_EQ(a.Capacity(), 65536u);
    // A record of size 0 leaves no block.
    EXPECT_EQ(LoadFrom(a, ByteArrayRecord(16, 0, 0, "")), 1);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Size(), 0u);
}

TEST_F(ByteArrayTest, MalformedRecordsAreRefusedAndChangeNothing)
{
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        {"size above the capacity", ByteArrayRecord(16, 16, 17, std::string(17, 'x'))},
        {"step 0", ByteArrayRecord(0, 16, 5, "hello")},
        {"step above 64 KB", ByteArrayRecord(0x10000000, 0, 0, "")},
        {"capacity not the size raised to the step", ByteArrayRecord(16, 0x7FFFFFF0, 5, "hello")},
        {"capacity not a multiple of the step", ByteArrayRecord(16, 20, 17, std::string(17, 'x'))},
        {"size beyond the data", ByteArrayRecord(16, 32, 20, "short")},
        {"fields cut short", {16, 0, 0, 0, 16, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from step 4, capacity 4 and size 3 filled with k, and a refused load
        // must leave all of it unchanged.
        ByteArray a(3, 'k', 4);
        EXPECT_EQ(LoadFrom(a, r.record), 0);
        EXPECT_EQ(a.Step(), 4u);
        EXPECT_EQ(a.Capacity(), 4u);
        EXPECT_EQ(a.Size(), 3u);
        EXPECT_EQ(Contents(a, 4), "kkkk");
    }
}

} // namespace
