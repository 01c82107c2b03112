#include "platform/input/KeyboardController.h"

#include "platform/input/HostKeys.h"

#include <algorithm>

namespace platform {

KeyboardController::KeyboardController(Machine& machine)
    : machine_(machine), down_(hostkey::Count, false), presses_(hostkey::Count)
{
}

void KeyboardController::Reset()
{
    queue_.clear();
    data_ = 0;
    full_ = false;
    irqPending_ = false;
    inRoutine_ = false;
    loadTime_ = 0;
    expect_ = Expect::Command;
    leds_ = 0;
    typematic_ = 0;
    silent_ = false;
    commands_.clear();
    std::fill(down_.begin(), down_.end(), false);
    lastPress_ = {};
}

void KeyboardController::Push(Byte byte)
{
    // Bytes come in order; a byte scripted for an earlier time than the one
    // before it comes right after it.
    if (!queue_.empty())
        byte.time = std::max(byte.time, queue_.back().time);
    queue_.push_back(byte);
}

void KeyboardController::Receive(std::uint64_t time, std::uint8_t byte)
{
    Push(Byte{time, byte});
}

void KeyboardController::ReceiveKey(std::uint64_t time, int hostKey, bool release)
{
    bytes_.clear();
    SetOneBytes(hostKey, release, bytes_);
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        Push(Byte{time, bytes_[i], i == 0 ? hostKey : -1, release});
}

void KeyboardController::Service(std::uint64_t now)
{
    if (full_ || inRoutine_ || queue_.empty() || queue_.front().time > now)
        return;
    const Byte& front = queue_.front();
    if (front.key >= 0) {
        const auto key = static_cast<std::size_t>(front.key);
        if (!front.release) {
            // A repeated press (the host's typematic) keeps the first one's mark.
            if (!down_[key]) {
                presses_[key] = machine_.MarkPress();
                lastPress_ = presses_[key];
            }
            down_[key] = true;
        } else if (down_[key]) {
            // The key's own press must have been seen, and so must the last
            // press before this release: a key that went down while this
            // one was held. A host tool types a chord as modifier down, key
            // down, modifier up, key up, a few milliseconds apart; the key's
            // press may come in a frame after the modifier's, and the frame
            // that reads the key from the ring must find the modifier still
            // down in the key-state table.
            if (std::max(machine_.ReleaseDue(presses_[key], front.time), machine_.ReleaseDue(lastPress_, front.time)) >
                now)
                return;
            down_[key] = false;
        }
    }
    data_ = queue_.front().value;
    // The byte is due at its own time, but not before the previous one.
    loadTime_ = std::max(loadTime_, queue_.front().time);
    queue_.pop_front();
    full_ = true;
    irqPending_ = true;
}

std::uint64_t KeyboardController::NextDue()
{
    return irqPending_ ? loadTime_ : NoEvent;
}

void KeyboardController::Deliver()
{
    irqPending_ = false;
    inRoutine_ = true;
    machine_.RunHardwareVector(9);
    inRoutine_ = false;
}

std::uint8_t KeyboardController::In8(std::uint16_t port)
{
    if (port == DataPort) {
        full_ = false;
        return data_;
    }
    if (port == StatusPort)
        return full_ ? 0x1C | 0x01 : 0x1C; // system flag, command/data, unlocked
    return 0xFF;
}

void KeyboardController::Out8(std::uint16_t port, std::uint8_t value)
{
    if (port != DataPort)
        return; // controller commands (port 64h) are not played
    commands_.push_back(value);
    switch (expect_) {
    case Expect::LedByte:
        leds_ = value & 7;
        expect_ = Expect::Command;
        break;
    case Expect::TypematicByte:
        typematic_ = value & 0x7F;
        expect_ = Expect::Command;
        break;
    case Expect::Command:
        if (value == 0xED)
            expect_ = Expect::LedByte;
        else if (value == 0xF3)
            expect_ = Expect::TypematicByte;
        break;
    }
    if (silent_)
        return;
    // The acknowledge goes ahead of every key byte not yet read.
    if (full_)
        queue_.push_front(Byte{loadTime_, data_});
    data_ = Acknowledge;
    full_ = true;
    irqPending_ = true;
    loadTime_ = std::max(loadTime_, machine_.EventTime());
}

} // namespace platform
