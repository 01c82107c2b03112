// The mixer chip of a Sound Blaster compatible card: an index port (base +
// 4) selects one of 256 byte registers, the data port (base + 5) reads and
// writes it. Writing any value to register 00h resets the chip.
#pragma once

#include "platform/machine/PortBus.h"

#include <array>
#include <cstdint>

namespace platform {

class MixerChip : public PortDevice {
public:
    static constexpr std::uint16_t DefaultBase = 0x220;
    static constexpr std::uint16_t IndexPort = DefaultBase + 4;
    static constexpr std::uint16_t DataPort = DefaultBase + 5;

    std::uint8_t Register(int index) const { return registers_[index & 0xFF]; }
    int Resets() const { return resets_; }
    void Reset();

    std::uint8_t In8(std::uint16_t port) override;
    void Out8(std::uint16_t port, std::uint8_t value) override;

private:
    void PowerOn();

    std::array<std::uint8_t, 256> registers_{};
    std::uint8_t index_ = 0;
    int resets_ = 0;
};

} // namespace platform
