// The frame hook of the machine: the time a frame lets pass and the observer.
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "tests/support/MachineTest.h"

#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

class FrameDoneTest : public testsupport::MachineTest {};

int ticks = 0;
void CountTick()
{
    ++ticks;
}

// Headless, a frame is six ticks of the game's 200 Hz clock unless set; the
// timer interrupts of that time are delivered during the frame, and the
// frame does not count against the wait budget.
TEST_F(FrameDoneTest, HeadlessFramesLetTheFrameTimePass)
{
    platform::Machine& m = TheMachine();
    EXPECT_EQ(Headless().FrameTime(), 30000u);
    EXPECT_EQ(Headless().FrameDue(0, 12345), 12345u) << "no display to keep pace with";
    AIL_startup();
    ticks = 0;
    const AilTimer timer = AIL_register_timer(&CountTick);
    AIL_set_timer_frequency(timer, 200);
    AIL_start_timer(timer);
    const std::uint64_t start = m.Now();
    platform::FrameDone();
    EXPECT_EQ(m.Now() - start, 30000u);
    EXPECT_EQ(ticks, 6);
    Headless().SetFrameTime(1000);
    platform::FrameDone();
    EXPECT_EQ(m.Now() - start, 31000u);
    EXPECT_EQ(m.FramesDone(), 2u);
    EXPECT_EQ(m.WaitTimeUsed(), 0u);
    AIL_release_timer_handle(timer);
    AIL_shutdown();
}

TEST_F(FrameDoneTest, TheObserverSeesEveryFrameAfterItsTimePassed)
{
    platform::Machine& m = TheMachine();
    std::vector<std::uint64_t> seen;
    m.SetFrameObserver([&] { seen.push_back(m.Now()); });
    platform::FrameDone();
    platform::FrameDone();
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{30000, 60000}));
    // A wait is no frame.
    m.Wait("test");
    EXPECT_EQ(seen.size(), 2u);
    // Reset removes the observer and the count.
    m.Reset();
    platform::FrameDone();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(m.FramesDone(), 1u);
}

} // namespace
