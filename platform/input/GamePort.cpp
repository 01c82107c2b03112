/*
 * Emulates the game port's one-shots. A write (Out8) loads each axis counter from the stick state
 * and notes the machine's waited time. Each read (In8) then sets an axis bit and counts that axis
 * down, until its counter or OneShotTime runs out.
 */
#include "platform/input/GamePort.h"

#include "platform/machine/Machine.h"

namespace platform {

void GamePort::Reset()
{
    state_ = JoystickState{};
    xLeft_ = yLeft_ = 0;
    triggerWaited_ = 0;
    triggers_ = 0;
}

std::uint8_t GamePort::In8(std::uint16_t)
{
    if (!state_.connected)
        return 0xFF;
    const bool running = machine_.TimeWaited() - triggerWaited_ < OneShotTime;
    std::uint8_t value = 0x0C; // no second stick
    if (running && xLeft_ > 0) {
        value |= 0x01;
        --xLeft_;
    }
    if (running && yLeft_ > 0) {
        value |= 0x02;
        --yLeft_;
    }
    for (int i = 0; i < 4; ++i)
        if (!state_.buttons[i])
            value |= static_cast<std::uint8_t>(0x10 << i);
    return value;
}

void GamePort::Out8(std::uint16_t, std::uint8_t)
{
    ++triggers_;
    triggerWaited_ = machine_.TimeWaited();
    xLeft_ = state_.xCount;
    yLeft_ = state_.yCount;
}

} // namespace platform
