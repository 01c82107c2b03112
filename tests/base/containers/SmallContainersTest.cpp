#include "base/containers/MovingAverage.h"
#include "base/containers/PointerStack.h"
#include "base/containers/RingBuffer.h"

#include "base/memory/MemoryManager.h"
#include "tests/support/MachineTest.h"

namespace {

int x, y, z;

class RingBufferTest : public testsupport::MachineTest {};

TEST_F(RingBufferTest, FullRingDropsAndWrapsAround)
{
    RingBuffer ring(2);
    EXPECT_EQ(ring.Peek(), nullptr);
    EXPECT_EQ(ring.Get(), nullptr);
    EXPECT_EQ(ring.IsNotEmpty(), 0);
    EXPECT_EQ(ring.Put(&x), &x);
    EXPECT_EQ(ring.Put(&y), &y);
    EXPECT_EQ(ring.Put(&z), nullptr) << "full: dropped";
    EXPECT_EQ(ring.Peek(), &x);
    EXPECT_EQ(ring.Get(), &x);
    EXPECT_EQ(ring.Put(&z), &z);
    EXPECT_EQ(ring.Get(), &y);
    EXPECT_EQ(ring.Get(), &z);
    EXPECT_EQ(ring.Get(), nullptr);
    EXPECT_EQ(ring.Count(), 0u);
}

TEST_F(RingBufferTest, FlushEmptiesAndTheBlockIsCounted)
{
    const std::int32_t before = MemoryManager::Instance().Current();
    {
        RingBuffer ring(64);
        EXPECT_GT(MemoryManager::Instance().Current(), before);
        for (int i = 0; i < 70; ++i)
            ring.Put(&x);
        EXPECT_EQ(ring.Count(), 64u);
        EXPECT_EQ(ring.Flush(), 0);
        EXPECT_EQ(ring.IsNotEmpty(), 0);
        EXPECT_EQ(ring.Put(&y), &y);
        EXPECT_EQ(ring.Get(), &y);
    }
    EXPECT_EQ(MemoryManager::Instance().Current(), before);
    RingBuffer none(0);
    EXPECT_EQ(none.Put(&x), nullptr);
}

TEST(MovingAverageTest, FillThenAdd)
{
    MovingAverage average;
    EXPECT_EQ(average.Mean(), 0.0f);
    average.Fill(2.0f);
    EXPECT_EQ(average.Sum(), 32.0f);
    EXPECT_EQ(average.Mean(), 2.0f);
    average.Add(18.0f);
    EXPECT_EQ(average.Sum(), 48.0f);
    EXPECT_EQ(average.Mean(), 3.0f);
    EXPECT_EQ(average.Index(), 1u);
    for (int i = 0; i < 15; ++i)
        average.Add(18.0f);
    EXPECT_EQ(average.Index(), 0u) << "wraps after 16";
    EXPECT_EQ(average.Mean(), 18.0f);
    average.Add(2.0f); // replaces the oldest, the first 18
    EXPECT_EQ(average.Sum(), 15 * 18.0f + 2.0f);
}

TEST(PointerStackTest, PushPopAndReset)
{
    PointerStack stack(2);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Push(&x), 1);
    EXPECT_EQ(stack.Push(&y), 1);
    EXPECT_EQ(stack.Push(&z), 0) << "full";
    EXPECT_EQ(stack.Items()[0], &x);
    EXPECT_EQ(stack.Items()[1], &y);
    EXPECT_EQ(stack.Pop(), &y);
    EXPECT_EQ(stack.Size(), 1);
    stack.Reset();
    EXPECT_EQ(stack.Size(), 0);
    EXPECT_EQ(stack.Pop(), nullptr);
    PointerStack none(-3);
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_EQ(none.Push(&x), 0);
}

} // namespace
