// The game port (I/O port 201h) with an analogue two-axis, four-button stick.
//
// A write starts the four one-shots. Bit 0 (X) and bit 1 (Y) then read 1 for
// as many reads as the stick's count for that axis, and 0 afterwards; a
// one-shot also runs out once the program has waited OneShotTime since the
// write (Machine::TimeWaited; the real one-shots last about a millisecond at
// most), so that a read after a pause sees it expired (the joystick's
// detection reads 100 ms after its write). The time the host takes between
// two reads does not count: on a loaded host, or while a picture is shown,
// a poll still reads the stick's whole count. Bits 2 and 3 (the second
// stick) read 1; bits 4-7 read 0 while buttons 1-4 are held. Without a stick
// the port reads FFh: the one-shots never run out and no button is held.
//
// A poll that counts reads from 1, adds one after each read and notes the
// count at the first read that shows the bit 0 thus measures the axis count
// plus 2.
#pragma once

#include "platform/machine/PortBus.h"

#include <array>
#include <cstdint>

namespace platform {

class Machine;

struct JoystickState {
    bool connected = false;
    std::int32_t xCount = 0;
    std::int32_t yCount = 0;
    std::array<bool, 4> buttons{};
};

class GamePort : public PortDevice {
public:
    static constexpr std::uint16_t Port = 0x201;
    static constexpr std::uint64_t OneShotTime = 2000; // microseconds

    explicit GamePort(Machine& machine) : machine_(machine) {}

    void SetState(const JoystickState& state) { state_ = state; }
    const JoystickState& State() const { return state_; }
    int Triggers() const { return triggers_; }
    void Reset();

    std::uint8_t In8(std::uint16_t port) override;
    void Out8(std::uint16_t port, std::uint8_t value) override;

private:
    Machine& machine_;
    JoystickState state_;
    std::int64_t xLeft_ = 0;
    std::int64_t yLeft_ = 0;
    std::uint64_t triggerWaited_ = 0; // TimeWaited at the write
    int triggers_ = 0;
};

} // namespace platform
