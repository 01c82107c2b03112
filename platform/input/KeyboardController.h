// The keyboard controller and the keyboard behind it.
//
// Bytes from the keyboard (set-1 scan codes: make code, make code + 80h for
// the release, E0h before the extended keys) arrive in a queue, each with its
// machine time. The controller loads one byte at a time into its output
// buffer and raises IRQ 1; the interrupt routine (vector 9) reads it from port
// 60h, which empties the buffer so that the next byte can come. Port 60h keeps
// returning the last byte loaded until another one comes, as the hardware
// does (a loop that reads the port until a given byte appears relies on it).
// The next byte comes after the interrupt routine of the last one has
// returned: on the PC the keyboard's serial line takes about a millisecond
// per byte, so that a routine that reads the port and then chains to the
// BIOS routine, which reads it again, finds the same byte both times.
// Port 64h reads the status: bit 0 output buffer full.
//
// Bytes written to port 60h are commands to the keyboard. It answers each with
// the acknowledge FAh, which comes before any key byte not yet read: EDh takes
// the LED byte that follows (bit 0 ScrollLock, 1 NumLock, 2 CapsLock), F3h the
// typematic byte. Tests can make the keyboard silent (no acknowledge).
//
// Host keys come through ReceiveKey, as the bytes the keyboard sends for the
// press or the release. The first byte of a release waits until the key's
// press had its chance to be seen (Machine::ReleaseDue), and so had the last
// press of any key before it, and every byte behind it waits with it: a tap
// whose press and release the host hands over together still sets the key
// in a program's key-state table for the frame (or the pass of its loop)
// that samples it, a modifier let go right after the key of its chord is
// still down when that key is read, while the make and break codes reach
// the interrupt routine in their order. Bytes given through Receive are sent
// as they are.
#pragma once

#include "platform/machine/Machine.h"
#include "platform/machine/PortBus.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class KeyboardController : public PortDevice, public InterruptSource {
public:
    static constexpr std::uint16_t DataPort = 0x60;
    static constexpr std::uint16_t StatusPort = 0x64;
    static constexpr std::uint8_t Acknowledge = 0xFA;

    explicit KeyboardController(Machine& machine);

    // A byte from the keyboard at the machine time.
    void Receive(std::uint64_t time, std::uint8_t byte);
    // The press (release false) or the release of a host key
    // (platform/input/HostKeys.h) at the machine time: its set-1 bytes; a key
    // the keyboard lacks sends nothing.
    void ReceiveKey(std::uint64_t time, int hostKey, bool release);
    // Bytes received and not yet loaded into the output buffer.
    int Pending() const { return static_cast<int>(queue_.size()); }
    bool OutputFull() const { return full_; }

    // What the keyboard was told.
    std::uint8_t Leds() const { return leds_; }
    std::uint8_t Typematic() const { return typematic_; }
    const std::vector<std::uint8_t>& Commands() const { return commands_; }
    void SetSilent(bool silent) { silent_ = silent; }

    void Reset();

    // PortDevice
    std::uint8_t In8(std::uint16_t port) override;
    void Out8(std::uint16_t port, std::uint8_t value) override;

    // InterruptSource
    void Service(std::uint64_t now) override;
    std::uint64_t NextDue() override;
    void Deliver() override;

private:
    struct Byte {
        std::uint64_t time;
        std::uint8_t value;
        int key = -1;         // the host key whose press or release this byte begins
        bool release = false;
    };
    void Push(Byte byte);

    Machine& machine_;
    std::deque<Byte> queue_;
    std::uint8_t data_ = 0;
    bool full_ = false;
    bool irqPending_ = false;
    bool inRoutine_ = false; // vector 9 runs for the byte loaded
    std::uint64_t loadTime_ = 0;
    enum class Expect { Command, LedByte, TypematicByte } expect_ = Expect::Command;
    std::uint8_t leds_ = 0;
    std::uint8_t typematic_ = 0;
    bool silent_ = false;
    std::vector<std::uint8_t> commands_;
    // The host keys down, with when their press was loaded, and the mark of
    // the last press loaded of any key.
    std::vector<bool> down_;
    std::vector<Machine::PressMark> presses_;
    Machine::PressMark lastPress_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform
