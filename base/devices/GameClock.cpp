/*
 * Keeps a 200 Hz tick count in one lazily created GameClock, which the sound kit's timer advances
 * by calling the static Tick. Tick reaches the clock through the file-scope pointer running, which
 * the constructor sets and the destructor clears. On the same ticks, Tick counts down the joystick
 * poll period. Readers turn ticks into seconds, and the setters overwrite the count directly.
 */
#include "base/devices/GameClock.h"

#include "base/devices/Joystick.h"
#include "base/memory/MemoryManager.h"
#include "platform/machine/Machine.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<GameClock>& InstancePointer()
{
    static std::unique_ptr<GameClock> instance;
    return instance;
}

// The clock the timer routine advances (null while none exists).
GameClock* running = nullptr;

const void* TickCode()
{
    return reinterpret_cast<const void*>(&GameClock::Tick);
}

} // namespace

GameClock& GameClock::Instance()
{
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void GameClock::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<GameClock>();
}

void GameClock::DestroyInstance()
{
    InstancePointer().reset();
}

bool GameClock::Exists()
{
    return InstancePointer() != nullptr;
}

GameClock::GameClock()
{
    MemoryManager& mm = MemoryManager::Instance();
    // Tick and the object are locked, and running is set, before the timer starts, since Tick may
    // fire as soon as AIL_start_timer returns.
    mm.Lock(TickCode(), 256);
    mm.Lock(this, 256);
    running = this;
    AIL_startup();
    timer_ = AIL_register_timer(&GameClock::Tick);
    AIL_set_timer_frequency(timer_, TicksPerSecond);
    AIL_start_timer(timer_);
    countdown_ = 0;
    period_ = 0;
}

GameClock::~GameClock()
{
    // The timer is stopped before running is cleared and the memory unlocked, so no Tick can run
    // on a clock that is being destroyed.
    AIL_stop_timer(timer_);
    AIL_release_timer_handle(timer_);
    AIL_shutdown();
    if (running == this)
        running = nullptr;
    MemoryManager& mm = MemoryManager::Instance();
    mm.Unlock(TickCode(), 256);
    mm.Unlock(this, 256);
}

std::int32_t GameClock::Ticks()
{
    // Machine::Poll runs before the read, so each read is a poll point.
    platform::Machine::Instance().Poll();
    return ticks_;
}

float GameClock::Now()
{
    platform::Machine::Instance().Poll();
    // Example: 300 ticks give 1.5 seconds.
    return static_cast<float>(ticks_) * 0.005f;
}

void GameClock::SetTime(float seconds)
{
    // seconds x 200 is exact in double precision; out-of-range values clamp
    // instead of giving the processor's undefined conversion.
    const double t = static_cast<double>(seconds) * TicksPerSecond;
    std::int32_t ticks;
    // Example: 1.5 s gives 300 ticks; -0.0125 s gives -2.5, which truncates to -2.
    if (std::isnan(t))
        ticks = 0;
    else if (t >= 2147483647.0)
        ticks = 2147483647;
    else if (t <= -2147483648.0)
        ticks = -2147483647 - 1;
    else
        ticks = static_cast<std::int32_t>(t); // truncates toward zero
    ticks_ = ticks;
    if (period_ != 0)
        countdown_ = period_;
}

void GameClock::SetJoystickPollPeriod(std::int32_t n)
{
    period_ = n;
    countdown_ = n;
}

void GameClock::Tick()
{
    GameClock* clock = running;
    if (clock == nullptr)
        return;
    // The count wraps as the 32-bit register does.
    clock->ticks_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock->ticks_) + 1u);
    // Polling needs a joystick that exists and is enabled, and a positive period. With period 4
    // the countdown goes 4, 3, 2, 1, 0, so the poll runs on every fourth tick and the countdown
    // restarts at 4.
    if (Joystick::Exists() && Joystick::Instance().Enabled() == 1 && clock->period_ > 0) {
        if (--clock->countdown_ <= 0) {
            clock->countdown_ = clock->period_;
            Joystick::Instance().Poll();
        }
    }
}
