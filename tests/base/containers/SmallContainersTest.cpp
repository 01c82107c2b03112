#include "base/containers/MovingAverage.h"
#include "base/containers/PointerStack.h"
#include "base/containers/RingBuffer.h"

#include "base/memory/MemoryManager.h"
#include "tests/support/MachineTest.h"

#include <vector>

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

// The mission loop's windows of frame times: the simulation window starts
// filled with 0.01 s, the drawing window with 0.1 s. Frames measured in
// whole ticks of the game clock (0.005 s), a frame of 50 ticks (the longest
// the clock clamp lets through, as after a stall or around a pause) among
// them, and then frames shorter than a tick (0, as always headless).
TEST(MovingAverageTest, AWindowOfFrameTimesNeverDriftsBelowZero)
{
    for (const float filled : {0.01f, 0.1f}) {
        MovingAverage average;
        average.Fill(filled);
        std::vector<float> times;
        for (int i = 0; i < 20; ++i)
            times.push_back(i % 3 == 0 ? 0.005f : 0.01f);
        times.push_back(0.25f);
        for (int i = 0; i < 7; ++i)
            times.push_back(0.015f);
        times.insert(times.end(), 40, 0.0f);
        std::vector<double> window(MovingAverage::Window, filled);
        for (std::size_t i = 0; i < times.size(); ++i) {
            average.Add(times[i]);
            window[i % MovingAverage::Window] = times[i];
            double expected = 0.0;
            for (const double t : window)
                expected += t;
            EXPECT_GE(average.Sum(), 0.0f) << "frame " << i;
            EXPECT_GE(average.Mean(), 0.0f) << "frame " << i;
            EXPECT_NEAR(average.Sum(), expected, 1e-6) << "frame " << i;
        }
        // Sixteen frames of 0 after the long ones: exactly 0, not a residue
        // of the times that passed through (a running sum left -1.9e-7
        // after 0.1 s, whose frame rate read -82595528).
        EXPECT_EQ(average.Sum(), 0.0f);
        EXPECT_EQ(average.Mean(), 0.0f);
    }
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
