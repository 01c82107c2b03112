/*
 * Scripted input becomes Events that Add keeps ordered by time in one deque, and PumpInput hands
 * each event that has fallen due at the virtual time to the machine's keyboard, console, joystick
 * or pointer. OpenAudio records the mixer, rate and start time; ServiceAudio then mixes every
 * frame due since that start, and ClearCapture restarts the capture at the next frame still to be
 * mixed.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/input/DosConsole.h"
#include "platform/input/HostMouse.h"
#include "platform/input/KeyboardController.h"
#include "platform/machine/Machine.h"
#include "platform/sound/VoiceMixer.h"

#include <algorithm>

namespace platform {

void HeadlessBackend::Add(Event event)
{
    // Keep the script sorted by time; equal times stay in script order.
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](std::uint64_t t, const Event& e) { return t < e.time; });
    events_.insert(it, event);
}

void HeadlessBackend::ScriptKeyBytes(std::uint64_t time, std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes)
        Add(Event{time, Kind::KeyByte, b, {}});
}

void HeadlessBackend::ScriptKeyBytes(std::uint64_t time, const std::vector<std::uint8_t>& bytes)
{
    for (std::uint8_t b : bytes)
        Add(Event{time, Kind::KeyByte, b, {}});
}

void HeadlessBackend::ScriptKeys(const std::vector<KeyEvent>& events)
{
    for (const KeyEvent& e : events) {
        // A release travels in byte as 1, a press as 0; PumpInput turns it back into a flag with
        // byte != 0.
        Event event{e.time, Kind::HostKey, static_cast<std::uint8_t>(e.release ? 1 : 0), {}};
        event.key = e.hostKey;
        Add(event);
    }
}

void HeadlessBackend::ScriptConsoleKeys(std::uint64_t time, std::initializer_list<std::uint8_t> keys)
{
    for (std::uint8_t k : keys)
        Add(Event{time, Kind::ConsoleKey, k, {}});
}

void HeadlessBackend::ScriptConsoleWords(std::uint64_t time, std::initializer_list<std::uint16_t> words)
{
    for (std::uint16_t w : words) {
        Event e{time, Kind::ConsoleWord, 0, {}};
        e.word = w;
        Add(e);
    }
}

void HeadlessBackend::ScriptJoystick(std::uint64_t time, const JoystickState& state)
{
    Add(Event{time, Kind::Joystick, 0, state});
}

void HeadlessBackend::ScriptMouse(std::uint64_t time, int x, int y, unsigned buttons)
{
    Event e{time, Kind::Mouse, 0, {}};
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    Add(e);
}

void HeadlessBackend::PumpInput(Machine& machine)
{
    // Events later than now_ stay queued for a later pump.
    while (!events_.empty() && events_.front().time <= now_) {
        const Event& e = events_.front();
        switch (e.kind) {
        case Kind::KeyByte:
            machine.Keyboard().Receive(e.time, e.byte);
            break;
        case Kind::HostKey:
            machine.Keyboard().ReceiveKey(e.time, e.key, e.byte != 0);
            break;
        case Kind::ConsoleKey:
            machine.Console().Push(e.byte);
            break;
        case Kind::ConsoleWord:
            machine.Console().PushWord(e.word);
            break;
        case Kind::Joystick:
            machine.Joystick().SetState(e.joystick);
            break;
        case Kind::Mouse:
            machine.Pointer().SetPresent(true);
            machine.Pointer().Push(HostMouseEvent{e.time, e.x, e.y, e.buttons});
            break;
        }
        // e refers to the front entry, so it is popped only after its dispatch.
        events_.pop_front();
    }
}

bool HeadlessBackend::OpenAudio(int rate, VoiceMixer& mixer)
{
    if (rate <= 0)
        return false;
    mixer_ = &mixer;
    rate_ = rate;
    openedAt_ = now_;
    // The frame count restarts at zero because ServiceAudio counts frames from openedAt_.
    framesMixed_ = 0;
    captureStart_ = now_;
    captured_.clear();
    return true;
}

void HeadlessBackend::CloseAudio()
{
    mixer_ = nullptr;
}

void HeadlessBackend::ClearCapture()
{
    // Mixing up to now first makes the new capture begin at the next unmixed frame: at 44100 Hz
    // with 441 frames mixed it starts 10000 us after openedAt_.
    ServiceAudio();
    captured_.clear();
    captureStart_ = now_;
    if (rate_ > 0)
        captureStart_ = openedAt_ + framesMixed_ * 1000000 / static_cast<std::uint64_t>(rate_);
}

void HeadlessBackend::ServiceAudio()
{
    if (mixer_ == nullptr)
        return;
    // Frame f plays at openedAt + f / rate; mix every frame that starts
    // before now.
    const std::uint64_t due = ((now_ - openedAt_) * static_cast<std::uint64_t>(rate_) + 999999) / 1000000;
    if (due <= framesMixed_)
        return;
    const std::size_t frames = static_cast<std::size_t>(due - framesMixed_);
    if (keepFrames_) {
        const std::size_t at = captured_.size();
        // Two values per frame, left and right; the mixer writes after the frames already kept.
        captured_.resize(at + frames * 2);
        mixer_->Mix(captured_.data() + at, frames, rate_);
    } else {
        block_.resize(frames * 2);
        mixer_->Mix(block_.data(), frames, rate_);
    }
    framesMixed_ = due;
}

} // namespace platform
