/*
 * Checks the MouseDriver singleton, which drives the DOS mouse driver through the DPMI host's
 * simulated real-mode interrupts. The driver works in device units equal to pixels times a
 * per-axis scale (8 by default), and it converts positions, ranges and sensitivity through that
 * scale. Button fields read 1 when released and 0 when pressed; they are updated by the driver's
 * event handler, which also calls at most one user routine for events in its mask. TearDown
 * destroys the singleton so each test constructs a fresh one, and the last test covers the nested
 * interrupt disable and enable pair.
 */
#include "display/windows/MouseDriver.h"

#include "base/devices/InterruptSupport.h"
#include "base/memory/MemoryManager.h"
#include "platform/machine/Cpu.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/input/MouseScript.h"
#include "tests/support/MachineTest.h"

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

// Counts user-routine calls; reset in SetUp.
int routineCalls = 0;
void CountingRoutine()
{
    ++routineCalls;
}
void OtherRoutine() {}

class MouseDriverTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        routineCalls = 0;
    }
    void TearDown() override
    {
        // Destroying first resets the driver and releases its locks before the machine goes away.
        MouseDriver::DestroyInstance();
        MachineTest::TearDown();
    }
    platform::DosMouseDriver& Device() { return TheMachine().Mouse(); }
};

TEST_F(MouseDriverTest, ConstructionResetsAndSetsUpTheDriver)
{
    MouseDriver& driver = MouseDriver::Instance();
    // The driver is called through the DPMI host's real-mode interrupt:
    // reset, the starting sensitivity, two ranges, the sensitivity step (read
    // and write), position, light pen, hide.
    EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::SimulateRealModeInterrupt), 9);
    EXPECT_EQ(driver.Present(), 1);
    EXPECT_EQ(driver.ButtonCount(), 3);
    EXPECT_EQ(driver.XScale(), 8);
    EXPECT_EQ(Device().XMin(), 0);
    // Ranges are stored in device units: 640 pixels at scale 8 gives 5120.
    EXPECT_EQ(Device().XMax(), 640 * 8);
    EXPECT_EQ(Device().YMax(), 480 * 8);
    // The start position is 16 pixels, or 128 units; driver.X() divides it back to 16.
    EXPECT_EQ(Device().X(), 16 * 8);
    EXPECT_EQ(Device().Y(), 16 * 8);
    EXPECT_EQ(driver.X(), 16);
    // Sensitivity is 50 times the scale: 50 * 8 = 400.
    EXPECT_EQ(Device().HorizontalSensitivity(), 50 * 8);
    EXPECT_EQ(Device().VerticalSensitivity(), 50 * 8);
    EXPECT_EQ(Device().DoubleSpeedThreshold(), 50);
    EXPECT_FALSE(Device().LightPen());
    EXPECT_EQ(Device().ShowCount(), -2) << "the driver's own cursor is hidden";
    EXPECT_EQ(Device().HandlerMask(), MouseDriver::EventMask);
    EXPECT_EQ(Device().Handler(), &MouseEventEntry);
    // A released button reads 1.
    EXPECT_EQ(driver.Left(), 1);
    EXPECT_EQ(driver.Right(), 1);
    EXPECT_EQ(driver.Middle(), 1);
}

TEST_F(MouseDriverTest, RepeatedModeSetsSetTheSensitivityInsteadOfMultiplyingIt)
{
    MouseDriver& driver = MouseDriver::Instance();
    // Every mode set sets the range again (a film, a screen change, ...).
    for (int i = 0; i < 6; ++i) {
        // Each call sets the sensitivity to 50 * scale again instead of scaling the current value,
        // so it stays at 400.
        driver.SetRange(1, 1, 640, 480);
        EXPECT_EQ(Device().HorizontalSensitivity(), 400) << "mode set " << i;
        EXPECT_EQ(Device().VerticalSensitivity(), 400);
        EXPECT_EQ(Device().DoubleSpeedThreshold(), 50);
    }
    driver.SetScale(8, 8); // what desktop does at start-up
    EXPECT_EQ(Device().HorizontalSensitivity(), 400);
    driver.SetScale(2, 4);
    // 50 * 2 = 100 horizontally and 50 * 4 = 200 vertically.
    EXPECT_EQ(Device().HorizontalSensitivity(), 100);
    EXPECT_EQ(Device().VerticalSensitivity(), 200);
}

TEST_F(MouseDriverTest, ScaleChangesKeepThePixelPosition)
{
    MouseDriver& driver = MouseDriver::Instance();
    driver.SetRange(1, 1, 640, 480);
    driver.SetPosition(100, 50);
    EXPECT_EQ(Device().X(), 800);
    // Ranges and position are rescaled from pixels: XMin 1*4 = 4, XMax 640*4 = 2560, YMax 480*2 =
    // 960, X 100*4 = 400, Y 50*2 = 100.
    driver.SetScale(4, 2);
    EXPECT_EQ(Device().XMin(), 4);
    EXPECT_EQ(Device().XMax(), 2560);
    EXPECT_EQ(Device().YMax(), 960);
    EXPECT_EQ(Device().X(), 400);
    EXPECT_EQ(Device().Y(), 100);
    EXPECT_EQ(driver.X(), 100);
}

TEST_F(MouseDriverTest, EventsUpdateThePixelPositionAndButtons)
{
    MouseDriver& driver = MouseDriver::Instance();
    driver.SetRange(1, 1, 640, 480);
    // Returns 1 when installed and 0 while another routine is already in place.
    EXPECT_EQ(driver.SetEventRoutine(CountingRoutine, 1024), 1);
    EXPECT_EQ(driver.SetEventRoutine(OtherRoutine, 1024), 0) << "one routine at a time";
    platform::MouseScript script(Headless());
    script.MoveTo(1000, 200, 100);
    script.Press(2000);
    TheMachine().RunFor(3000);
    // One call for the move and one for the left press; the press is the last event.
    EXPECT_EQ(routineCalls, 2);
    EXPECT_EQ(driver.X(), 200);
    EXPECT_EQ(driver.Y(), 100);
    EXPECT_EQ(driver.Left(), 0);
    EXPECT_EQ(driver.LastEventMask(), 0x02);
    EXPECT_EQ(driver.ButtonBits(), 1);

    // A middle press alone is not in the mask: no event at all.
    script.Press(4000, platform::HostMouse::MiddleButton);
    TheMachine().RunFor(1000);
    EXPECT_EQ(routineCalls, 2);
    // With no event, the handler never ran, so Middle keeps its released value.
    EXPECT_EQ(driver.Middle(), 1);

    driver.RemoveEventRoutine();
    script.Release(6000);
    // The release comes a hand's shortest press after the press.
    TheMachine().RunFor(platform::Machine::MinimumPress);
    EXPECT_EQ(routineCalls, 2);
    EXPECT_EQ(driver.Left(), 1) << "the fields follow the driver without a routine";
}

TEST_F(MouseDriverTest, WithoutADriverNothingIsInstalled)
{
    // Must come before Instance() so construction finds no driver.
    Device().SetInstalled(false);
    MouseDriver& driver = MouseDriver::Instance();
    EXPECT_EQ(driver.Present(), 0);
    // Buttons still read as released when no driver is present.
    EXPECT_EQ(driver.Left(), 1);
    EXPECT_EQ(InstalledMouseEventRoutine(), nullptr);
    driver.SetRange(0, 0, 10, 10); // still goes to the driver, harmlessly
}

TEST_F(MouseDriverTest, LocksAreGivenBackAtTheEnd)
{
    platform::DpmiHost& host = platform::DpmiHost::Instance();
    LockInterruptSupport(); // its locks stay for the program's life
    MemoryManager::Instance();
    // The baseline is taken after interrupt support and the memory manager have locked their
    // regions, so only the driver's locks are measured.
    const int before = host.LockedRegionCount();
    MouseDriver::CreateInstance();
    MouseDriver::Instance().SetEventRoutine(CountingRoutine, 1024);
    EXPECT_GT(host.LockedRegionCount(), before);
    MouseDriver::DestroyInstance();
    EXPECT_EQ(host.LockedRegionCount(), before);
    EXPECT_EQ(InstalledMouseEventRoutine(), nullptr);
    EXPECT_EQ(Device().Handler(), nullptr) << "the reset dropped the driver's handler";
}

TEST_F(MouseDriverTest, NestedPairEnablesOnlyAtTheOutermostEnable)
{
    EXPECT_EQ(InterruptNesting(), 0);
    DisableInterruptsNested();
    DisableInterruptsNested();
    EXPECT_FALSE(platform::InterruptsEnabled());
    EnableInterruptsNested();
    EXPECT_FALSE(platform::InterruptsEnabled());
    EXPECT_EQ(InterruptNesting(), 1);
    EnableInterruptsNested();
    EXPECT_TRUE(platform::InterruptsEnabled());
    // Nesting never drops below zero.
    EnableInterruptsNested(); // an extra enable changes nothing
    EXPECT_EQ(InterruptNesting(), 0);
}

} // namespace
