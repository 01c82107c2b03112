/*
 * Checks that registering the base singletons and running Start then Stop creates the keyboard,
 * joystick, game clock and sound system and then tears them down. Once the startup object leaves
 * scope, the test confirms the machine is back where it began: no locked memory regions, no
 * timers, and interrupt vector 9 at its default.
 */
#include "base/devices/BaseSingletons.h"

#include "base/devices/GameClock.h"
#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/sound/TimerService.h"
#include "tests/support/MachineTest.h"

using testsupport::TheMachine;

namespace {

class BaseSingletonsTest : public testsupport::MachineTest {
};

TEST_F(BaseSingletonsTest, StartAndStopTheBaseSingletons)
{
    platform::DpmiHost& host = platform::DpmiHost::Instance();
    {
        platform::EngineStartup startup;
        RegisterBaseSingletons(startup);
        // The base registration leaves the video driver slot empty.
        EXPECT_FALSE(startup.Registered(platform::SingletonSlot::VideoDriver));
        startup.Start();
        EXPECT_TRUE(Keyboard::Exists());
        EXPECT_TRUE(Joystick::Exists());
        EXPECT_TRUE(GameClock::Exists());
        EXPECT_TRUE(SoundSystem::Exists());
        // The joystick's detection (100 ms) ran before the clock started.
        EXPECT_EQ(TheMachine().Now(), 100000u);
        EXPECT_EQ(GameClock::Instance().Ticks(), 0);
        EXPECT_EQ(TheMachine().Timers().Count(), 1);
        // Starting the devices locks memory with the host; the count must fall back to zero after
        // the scope ends.
        EXPECT_GT(host.LockedRegionCount(), 0);

        // The keyboard is installed before Stop so that the final check shows Stop also puts
        // vector 9 back.
        Keyboard::Instance().Install();
        startup.Stop();
        EXPECT_FALSE(Keyboard::Exists());
        EXPECT_FALSE(Joystick::Exists());
        EXPECT_FALSE(GameClock::Exists());
        EXPECT_FALSE(SoundSystem::Exists());
    }
    EXPECT_EQ(host.LockedRegionCount(), 0) << "every lock matched by an unlock";
    EXPECT_EQ(TheMachine().Timers().Count(), 0);
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
}

} // namespace
