/*
 * Keeps channel 0's interrupt schedule as a due time that Advance steps one period at a time,
 * carrying the fraction of a microsecond in remainder_. Load and Reset restart that schedule from
 * the current time. Count derives the current count from the time elapsed since start_, not from a
 * stored counter. In8 and Out8 decode the control word and the data bytes, including latching and
 * the low/high byte order. Service skips ticks that have fallen too far behind, and Deliver
 * advances one period before running vector 08h.
 */
#include "platform/machine/TimerChip.h"

namespace platform {

void TimerChip::Reset(std::uint64_t now)
{
    for (Channel& c : channels_)
        c = Channel{};
    delivered_ = 0;
    dropped_ = 0;
    start_ = now;
    due_ = now;
    remainder_ = 0;
    // The first tick falls due one period after now, not at now.
    Advance();
}

void TimerChip::Advance()
{
    // One period is divisor / ClockHz seconds: keep the fraction of a
    // microsecond so that the ticks do not drift.
    remainder_ += static_cast<std::uint64_t>(channels_[0].divisor) * 1000000;
    // With divisor 65536 the numerator is 65,536,000,000, so due_ moves 54925 µs and 478,650
    // carries over to the next period.
    due_ += remainder_ / ClockHz;
    remainder_ %= ClockHz;
}

void TimerChip::Load(int channel, std::uint32_t divisor)
{
    // A loaded 0 stands for 65536.
    channels_[channel].divisor = divisor == 0 ? BiosDivisor : divisor;
    // Only channel 0 restarts the tick schedule; channels 1 and 2 just keep the value.
    if (channel != 0)
        return;
    start_ = machine_.EventTime();
    due_ = start_;
    remainder_ = 0;
    Advance();
}

std::uint16_t TimerChip::Count(int channel) const
{
    const Channel& c = channels_[channel];
    if (channel != 0)
        return static_cast<std::uint16_t>(c.divisor);
    // Counting down from the divisor since the load, once per clock.
    const std::uint64_t now = machine_.EventTime();
    const std::uint64_t clocks = now > start_ ? (now - start_) * ClockHz / 1000000 : 0;
    // With divisor 1000, 500 µs after the load gives 596 clocks and a count of 404. A remainder of
    // 0 with divisor 65536 casts to 0, the chip's way of writing 65536.
    return static_cast<std::uint16_t>(c.divisor - clocks % c.divisor);
}

std::uint8_t TimerChip::In8(std::uint16_t port)
{
    // Port 43h is write-only and reads FFh.
    if (port == ControlPort || port < FirstPort || port > FirstPort + 2)
        return 0xFF;
    Channel& c = channels_[port - FirstPort];
    const std::uint16_t count = c.latched ? c.latch : Count(port - FirstPort);
    std::uint8_t byte = 0;
    switch (c.access) {
    case 1:
        byte = static_cast<std::uint8_t>(count);
        c.latched = false;
        break;
    case 2:
        byte = static_cast<std::uint8_t>(count >> 8);
        c.latched = false;
        break;
    default:
        byte = static_cast<std::uint8_t>(c.readHighNext ? count >> 8 : count);
        // In low-then-high access the latch is released only after the high byte has been read.
        if (c.readHighNext)
            c.latched = false;
        c.readHighNext = !c.readHighNext;
        break;
    }
    return byte;
}

void TimerChip::Out8(std::uint16_t port, std::uint8_t value)
{
    if (port == ControlPort) {
        const int channel = value >> 6;
        if (channel == 3)
            return; // the 8254's read-back command is not played
        Channel& c = channels_[channel];
        const int access = (value >> 4) & 3;
        if (access == 0) {
            // A second latch command while a latched value is unread keeps the first value.
            if (!c.latched) {
                c.latch = Count(channel);
                c.latched = true;
                c.readHighNext = false;
            }
            return;
        }
        c.access = access;
        c.mode = (value >> 1) & 7;
        if (c.mode > 5)
            c.mode -= 4; // modes 6 and 7 are modes 2 and 3
        c.highNext = false;
        c.readHighNext = false;
        c.latched = false;
        return;
    }
    if (port < FirstPort || port > FirstPort + 2)
        return;
    const int channel = port - FirstPort;
    Channel& c = channels_[channel];
    switch (c.access) {
    case 1:
        Load(channel, value);
        break;
    case 2:
        // A high byte of 0 yields divisor 0, which Load turns into 65536.
        Load(channel, static_cast<std::uint32_t>(value) << 8);
        break;
    default:
        if (!c.highNext) {
            c.lowByte = value;
            c.highNext = true;
        } else {
            c.highNext = false;
            // The divisor is loaded only when the high byte completes it.
            Load(channel, static_cast<std::uint32_t>(value) << 8 | c.lowByte);
        }
        break;
    }
}

void TimerChip::Service(std::uint64_t now)
{
    // A host that stalled: skip to the first tick within the limit.
    while (due_ + Machine::CatchUpLimit < now) {
        Advance();
        ++dropped_;
    }
}

void TimerChip::Deliver()
{
    Advance();
    ++delivered_;
    machine_.RunHardwareVector(0x08);
}

} // namespace platform
