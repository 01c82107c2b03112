// The programmable interval timer (an 8253/8254) of the stand-in machine:
// channel 0, whose output is the interrupt controller's IRQ 0.
//
// The chip counts a clock of 1,193,182 Hz down from the divisor the program
// loads; in mode 3 (square wave, what the BIOS and the programs use) its
// output raises IRQ 0 once per divisor clocks, so the interrupt rate is
// 1,193,182 / divisor Hz. A divisor of 0 counts 65536: the BIOS rate of
// about 18.2 Hz, which the chip has from power-on. Each interrupt runs
// vector 08h as a hardware interrupt (Machine::RunHardwareVector), whose
// power-on routine, the BIOS's, counts the BIOS tick at 0040:006Ch and ends
// the interrupt.
//
// Ports: 43h takes the control word (bits 7-6 the channel, 5-4 the access:
// 0 latch the count, 1 low byte, 2 high byte, 3 low then high byte; bits
// 3-1 the mode); 40h-42h take and give the counts of channels 0-2 in that
// access. A new divisor of channel 0 takes effect when it is loaded whole:
// the first interrupt comes one period after the load, and so on (exactly:
// tick k falls due at load time + k x divisor / 1,193,182 s, rounded down to
// the microsecond). Channels 1 and 2 (memory refresh, speaker) keep their
// counts and do nothing else. Ticks more than the machine's CatchUpLimit late
// are dropped, as for the sound kit's timers.
#pragma once

#include "platform/machine/Machine.h"
#include "platform/machine/PortBus.h"

#include <cstdint>

namespace platform {

class TimerChip : public PortDevice, public InterruptSource {
public:
    static constexpr std::uint16_t FirstPort = 0x40; // channel 0; 41h, 42h channels 1 and 2
    static constexpr std::uint16_t ControlPort = 0x43;
    static constexpr std::uint32_t ClockHz = 1193182;
    static constexpr std::uint32_t BiosDivisor = 65536;

    explicit TimerChip(Machine& machine) : machine_(machine) {}

    // Power-on: every channel in mode 3 with the BIOS divisor, channel 0
    // counting from the given time.
    void Reset(std::uint64_t now);

    // Channel 0: its divisor (1-65536), mode and the interrupts raised.
    std::uint32_t Divisor() const { return channels_[0].divisor; }
    int Mode() const { return channels_[0].mode; }
    std::uint64_t Ticks() const { return delivered_; }
    std::uint64_t Dropped() const { return dropped_; }

    // PortDevice.
    std::uint8_t In8(std::uint16_t port) override;
    void Out8(std::uint16_t port, std::uint8_t value) override;

    // InterruptSource.
    void Service(std::uint64_t now) override;
    std::uint64_t NextDue() override { return due_; }
    void Deliver() override;

private:
    struct Channel {
        std::uint32_t divisor = BiosDivisor;
        int mode = 3;
        int access = 3;
        bool highNext = false;   // the next data byte is the high byte
        std::uint8_t lowByte = 0;
        bool latched = false;
        std::uint16_t latch = 0;
        bool readHighNext = false;
    };

    void Load(int channel, std::uint32_t divisor);
    void Advance();
    std::uint16_t Count(int channel) const;

    Machine& machine_;
    Channel channels_[3];
    std::uint64_t start_ = 0;     // when channel 0 was loaded
    std::uint64_t due_ = 0;       // channel 0's next interrupt
    std::uint64_t remainder_ = 0; // of the due time, in 1/ClockHz microseconds
    std::uint64_t delivered_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace platform
