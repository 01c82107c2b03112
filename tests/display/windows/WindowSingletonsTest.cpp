/*
 * Checks that registering the base and then the window singletons fills the mouse-driver and
 * window-system slots. It then checks that Start creates both, with the driver's event routine set
 * to Mouse::OnDriverEvent and the pointer range still zero, and that Stop destroys both and leaves
 * no mouse event routine installed.
 */
#include "display/windows/WindowSingletons.h"

#include "base/devices/BaseSingletons.h"
#include "base/devices/InterruptSupport.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseDriver.h"
#include "display/windows/WindowSystem.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

namespace {

class WindowSingletonsTest : public testsupport::MachineTest {};

TEST_F(WindowSingletonsTest, TheMouseDriverComesEarlyAndTheWindowSystemLate)
{
    platform::EngineStartup startup;
    RegisterBaseSingletons(startup);
    RegisterWindowSingletons(startup);
    EXPECT_TRUE(startup.Registered(platform::SingletonSlot::MouseDriver));
    EXPECT_TRUE(startup.Registered(platform::SingletonSlot::WindowSystem));
    // The Exists checks below hold only once Start has created the registered singletons.
    startup.Start();
    ASSERT_TRUE(MouseDriver::Exists());
    ASSERT_TRUE(WindowSystem::Exists());
    // Until a mode is set the pointer is held at the origin.
    EXPECT_EQ(platform::Machine::Instance().Mouse().XMax(), 0);
    EXPECT_EQ(MouseDriver::EventRoutine(), &Mouse::OnDriverEvent);
    // Stop tears both singletons down, and the checks after it also require the installed mouse
    // event routine to be cleared.
    startup.Stop();
    EXPECT_FALSE(WindowSystem::Exists());
    EXPECT_FALSE(MouseDriver::Exists());
    EXPECT_EQ(InstalledMouseEventRoutine(), nullptr);
}

} // namespace
