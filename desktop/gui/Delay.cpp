/*
 * Loops on the game clock until the seconds have passed; zero or negative returns at once.
 */
#include "desktop/gui/Delay.h"

#include "base/devices/GameClock.h"
#include "platform/machine/Machine.h"

void Delay(float seconds)
{
    GameClock& clock = GameClock::Instance();
    const float end = clock.Now() + seconds;
    while (clock.Now() < end)
        platform::Wait("Delay");
}
