#include "platform/sound/MixerChip.h"

namespace platform {

void MixerChip::PowerOn()
{
    registers_.fill(0);
    // Levels after a reset: 4 of 15 on the master, voice and FM controls.
    registers_[0x04] = 0x99;
    registers_[0x22] = 0x99;
    registers_[0x26] = 0x99;
}

void MixerChip::Reset()
{
    PowerOn();
    index_ = 0;
    resets_ = 0;
}

std::uint8_t MixerChip::In8(std::uint16_t port)
{
    if (port == IndexPort)
        return index_;
    return registers_[index_];
}

void MixerChip::Out8(std::uint16_t port, std::uint8_t value)
{
    if (port == IndexPort) {
        index_ = value;
        return;
    }
    if (index_ == 0x00) {
        PowerOn();
        ++resets_;
        return;
    }
    registers_[index_] = value;
}

} // namespace platform
