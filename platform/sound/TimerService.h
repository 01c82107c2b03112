// The sound kit's timer service: periodic callbacks at a set frequency,
// delivered by the machine as interrupts (IRQ 0) at poll points.
//
// Tick k of a timer started at time s with frequency f falls due at
// s + k x 1,000,000 / f microseconds (exact, no drift). Every tick that fell
// due is delivered, earliest first across all timers; ticks more than the
// machine's CatchUpLimit late are dropped and counted.
#pragma once

#include "platform/machine/Machine.h"

#include <cstdint>
#include <vector>

namespace platform {

class TimerService : public InterruptSource {
public:
    using Callback = void (*)();

    explicit TimerService(Machine& machine) : machine_(machine) {}

    // A new stopped timer with frequency 0; -1 when the callback is null.
    std::int32_t Register(Callback callback);
    bool SetFrequency(std::int32_t handle, std::uint32_t hertz);
    bool Start(std::int32_t handle);
    bool Stop(std::int32_t handle);
    bool Release(std::int32_t handle);
    void ReleaseAll();

    int Count() const;
    bool Running(std::int32_t handle) const;
    std::uint64_t Delivered(std::int32_t handle) const;
    std::uint64_t Dropped() const { return dropped_; }

    std::uint64_t NextDue() override;
    void Deliver() override;
    void Service(std::uint64_t now) override;

private:
    struct Timer {
        Callback callback = nullptr;
        std::uint32_t hertz = 0;
        bool running = false;
        std::uint64_t start = 0;
        std::uint64_t tick = 0; // number of the next tick
        std::uint64_t delivered = 0;
    };
    Timer* Find(std::int32_t handle);
    const Timer* Find(std::int32_t handle) const;
    static std::uint64_t DueOf(const Timer& t);

    Machine& machine_;
    std::vector<Timer> timers_; // index = handle; released slots have no callback
    std::uint64_t dropped_ = 0;
};

} // namespace platform
