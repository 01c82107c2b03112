// The headless backend: the machine for tests and batch runs.
//
// - Time is virtual: it starts at 0, never reads the host's clock, and
//   passes only when the machine lets it (its wait call, Delay, RunFor) or a
//   test advances it.
// - Input is scripted: key bytes for the keyboard controller, keys for the
//   DOS console and joystick states, each at a virtual time; PumpInput hands
//   over what fell due.
// - Audio is mixed synchronously: while the output is open, every
//   ServiceAudio mixes the frames from the last one up to the current time
//   into the capture buffer (16-bit stereo at the output rate), so the tests
//   can look at what was played and when.
// - Time charges: a test can make the engine's slow operations cost virtual
//   time, a set time for each block read of the file layer and each present
//   of the video driver (Machine::ChargeBlockRead, Machine::ChargePresent),
//   so that a loop that keeps pace with the clock falls behind it.
// - Frames: a frame loop that never waits lets the set frame time pass at
//   each frame (Machine::FrameDone); six ticks of the game's 200 Hz clock
//   unless set.
#pragma once

#include "platform/machine/Backend.h"
#include "platform/input/GamePort.h"
#include "platform/input/KeyScript.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace platform {

class HeadlessBackend : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool VirtualTime() const override { return true; }
    std::uint64_t Now() override { return now_; }
    void LetTimePass(std::uint64_t microseconds) override { now_ += microseconds; }
    void PumpInput(Machine& machine) override;

    bool OpenAudio(int rate, VoiceMixer& mixer) override;
    void CloseAudio() override;
    bool AudioOpen() const override { return mixer_ != nullptr; }
    int OutputRate() const override { return rate_; }
    void ServiceAudio() override;

    static constexpr std::uint64_t DefaultFrameTime = 30000; // 6 ticks of 5 ms
    std::uint64_t FrameTime() const override { return frameTime_; }
    void SetFrameTime(std::uint64_t microseconds) { frameTime_ = microseconds; }

    // --- scripts -----------------------------------------------------------
    // Scan code bytes from the keyboard, all at the time (in order).
    void ScriptKeyBytes(std::uint64_t time, std::initializer_list<std::uint8_t> bytes);
    void ScriptKeyBytes(std::uint64_t time, const std::vector<std::uint8_t>& bytes);
    // Every press and release of a key script (platform/input/KeyScript.h),
    // each at its time, as host keys (KeyboardController::ReceiveKey: the
    // set-1 bytes, a release held until its press could be seen).
    void ScriptKeys(const std::vector<KeyEvent>& events);
    // Key bytes for DOS console input (a character, or 00h and a scan code).
    void ScriptConsoleKeys(std::uint64_t time, std::initializer_list<std::uint8_t> keys);
    // Whole keys for the BIOS keyboard buffer: the scan code in the high
    // byte, the character in the low byte (INT 16h AH=10h hands out the word).
    void ScriptConsoleWords(std::uint64_t time, std::initializer_list<std::uint16_t> words);
    // The stick's state from the time on.
    void ScriptJoystick(std::uint64_t time, const JoystickState& state);
    // The host pointer at the time: screen pixels and button bits (bit 0
    // left, bit 1 right, bit 2 middle); makes the pointer present.
    void ScriptMouse(std::uint64_t time, int x, int y, unsigned buttons);
    int PendingScriptEvents() const { return static_cast<int>(events_.size()); }

    // --- time charges ------------------------------------------------------
    // Microseconds that each block read and each present lets pass (0, the
    // default: none).
    void SetTimeCharges(std::uint64_t blockRead, std::uint64_t present)
    {
        blockReadCharge_ = blockRead;
        presentCharge_ = present;
    }
    std::uint64_t BlockReadCharge() const { return blockReadCharge_; }
    std::uint64_t PresentCharge() const { return presentCharge_; }

    // --- audio capture -----------------------------------------------------
    // Interleaved left, right values of every frame mixed since the output
    // was opened (or the capture cleared).
    const std::vector<std::int16_t>& Captured() const { return captured_; }
    std::uint64_t CapturedFrames() const { return captured_.size() / 2; }
    // Machine time of captured frame 0.
    std::uint64_t CaptureStart() const { return captureStart_; }
    void ClearCapture();
    // When false, mixing still runs but the frames are not kept (long runs).
    void SetCaptureEnabled(bool enabled) { keepFrames_ = enabled; }

private:
    enum class Kind { KeyByte, HostKey, ConsoleKey, ConsoleWord, Joystick, Mouse };
    struct Event {
        std::uint64_t time;
        Kind kind;
        std::uint8_t byte;
        JoystickState joystick;
        std::uint16_t word = 0;
        int key = 0; // HostKey: the host scan code; release in byte
        int x = 0;
        int y = 0;
        unsigned buttons = 0;
    };
    void Add(Event event);

    std::uint64_t now_ = 0;
    std::uint64_t blockReadCharge_ = 0;
    std::uint64_t presentCharge_ = 0;
    std::uint64_t frameTime_ = DefaultFrameTime;
    std::deque<Event> events_; // by time, in script order for equal times

    VoiceMixer* mixer_ = nullptr;
    int rate_ = 0;
    std::uint64_t openedAt_ = 0;
    std::uint64_t framesMixed_ = 0; // since the output was opened
    std::uint64_t captureStart_ = 0;
    bool keepFrames_ = true;
    std::vector<std::int16_t> captured_;
    std::vector<std::int16_t> block_;
};

} // namespace platform
