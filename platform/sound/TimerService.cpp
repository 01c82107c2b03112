/*
 * Keeps periodic timers in a vector indexed by handle and serves them to the machine as an
 * interrupt source. NextDue reports the earliest tick due; Deliver runs one tick of the earliest
 * timer; Service skips ticks that fell too far behind. A tick's due time is computed from the
 * timer's start and tick number. SetFrequency and Start therefore restart the phase by setting
 * start to the machine's time and the next tick to 1.
 */
#include "platform/sound/TimerService.h"

namespace platform {

TimerService::Timer* TimerService::Find(std::int32_t handle)
{
    // Released slots keep their place with a null callback, so a handle to one is rejected like an
    // out-of-range handle.
    if (handle < 0 || handle >= static_cast<std::int32_t>(timers_.size()) || !timers_[handle].callback)
        return nullptr;
    return &timers_[handle];
}

const TimerService::Timer* TimerService::Find(std::int32_t handle) const
{
    return const_cast<TimerService*>(this)->Find(handle);
}

std::uint64_t TimerService::DueOf(const Timer& t)
{
    // Example: start 1,000,000, tick 3 and 60 Hz give 1,000,000 + 3,000,000 / 60 = 1,050,000.
    // Callers pass only timers whose frequency is nonzero.
    return t.start + t.tick * 1000000 / t.hertz;
}

std::int32_t TimerService::Register(Callback callback)
{
    if (!callback)
        return -1;
    // The lowest free slot is reused, so a released handle's number can come back for a new
    // callback.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (!timers_[i].callback) {
            timers_[i] = Timer{};
            timers_[i].callback = callback;
            return static_cast<std::int32_t>(i);
        }
    }
    timers_.push_back(Timer{});
    timers_.back().callback = callback;
    return static_cast<std::int32_t>(timers_.size() - 1);
}

bool TimerService::SetFrequency(std::int32_t handle, std::uint32_t hertz)
{
    Timer* t = Find(handle);
    if (!t)
        return false;
    t->hertz = hertz;
    // A running timer keeps its phase from now on.
    t->start = machine_.Now();
    t->tick = 1;
    return true;
}

bool TimerService::Start(std::int32_t handle)
{
    Timer* t = Find(handle);
    if (!t)
        return false;
    if (!t->running) {
        t->running = true;
        t->start = machine_.Now();
        t->tick = 1;
    }
    return true;
}

bool TimerService::Stop(std::int32_t handle)
{
    Timer* t = Find(handle);
    if (!t)
        return false;
    t->running = false;
    return true;
}

bool TimerService::Release(std::int32_t handle)
{
    Timer* t = Find(handle);
    if (!t)
        return false;
    *t = Timer{};
    return true;
}

void TimerService::ReleaseAll()
{
    timers_.clear();
    dropped_ = 0;
}

int TimerService::Count() const
{
    int n = 0;
    for (const Timer& t : timers_)
        n += t.callback != nullptr;
    return n;
}

bool TimerService::Running(std::int32_t handle) const
{
    const Timer* t = Find(handle);
    return t && t->running;
}

std::uint64_t TimerService::Delivered(std::int32_t handle) const
{
    const Timer* t = Find(handle);
    return t ? t->delivered : 0;
}

void TimerService::Service(std::uint64_t now)
{
    for (Timer& t : timers_) {
        if (!t.callback || !t.running || t.hertz == 0)
            continue;
        const std::uint64_t due = DueOf(t);
        // Example with a limit of 100,000, start 0, 100 Hz, tick 1 and now 500,000: (400,000 x
        // 100) / 1,000,000 + 1 = 41, due at 410,000, so 40 ticks count as dropped. Since due is at
        // least start, now minus the limit is past start here and cannot underflow.
        if (due + Machine::CatchUpLimit < now) {
            // Skip to the first tick within the limit.
            const std::uint64_t first = (now - Machine::CatchUpLimit - t.start) * t.hertz / 1000000 + 1;
            dropped_ += first - t.tick;
            t.tick = first;
        }
    }
}

std::uint64_t TimerService::NextDue()
{
    std::uint64_t best = NoEvent;
    for (const Timer& t : timers_)
        if (t.callback && t.running && t.hertz != 0)
            best = std::min(best, DueOf(t));
    return best;
}

void TimerService::Deliver()
{
    Timer* best = nullptr;
    for (Timer& t : timers_)
        if (t.callback && t.running && t.hertz != 0 && (!best || DueOf(t) < DueOf(*best)))
            best = &t;
    if (!best)
        return;
    // The counts are updated before the callback runs, since the callback may register a timer and
    // so move the vector that best points into.
    ++best->tick;
    ++best->delivered;
    best->callback();
}

} // namespace platform
