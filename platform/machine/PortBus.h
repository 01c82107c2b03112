// The machine's I/O ports.
//
// Devices claim the ports they decode; an IN or OUT of the program goes to the
// device that claims the port. An unclaimed port reads FFh (nothing drives the
// bus) and ignores writes, as on the PC. A 16-bit access is two 8-bit
// accesses, the low byte at the port and the high byte at port + 1, each to
// the device that claims that port (logged as one wide access).
//
// The bus can keep a log of accesses (time, direction, port, value) for the
// tests, of every port or of a chosen set, and always counts them.
//
// A device whose port answers change with time by themselves (the display
// card's status port follows its beam) says when they next change, so that a
// loop that polls the port can sleep until then (Machine::Wait).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace platform {

class PortDevice {
public:
    // NextChange's answer for a port that changes only through what the
    // machine already wakes for (interrupts, host input).
    static constexpr std::uint64_t NoChange = ~std::uint64_t{0};

    virtual ~PortDevice() = default;
    virtual std::uint8_t In8(std::uint16_t port) = 0;
    virtual void Out8(std::uint16_t port, std::uint8_t value) = 0;
    // The earliest machine time after now (microseconds) at which a read of
    // the port can give other values of the bits than a read at now.
    virtual std::uint64_t NextChange(std::uint16_t port, std::uint8_t bits, std::uint64_t now) const
    {
        (void)port;
        (void)bits;
        (void)now;
        return NoChange;
    }
};

struct PortAccess {
    std::uint64_t time = 0; // machine time in microseconds
    std::uint16_t port = 0;
    std::uint16_t value = 0;
    bool write = false;
    bool wide = false; // a 16-bit access

    bool operator==(const PortAccess&) const = default;
};

class PortBus {
public:
    PortBus();

    // Claims ports [first, first + count) for the device (a later claim
    // replaces an earlier one); Release gives them back.
    void Claim(std::uint16_t first, int count, PortDevice* device);
    void Release(std::uint16_t first, int count);
    PortDevice* Owner(std::uint16_t port) const { return owners_[port]; }

    std::uint8_t In8(std::uint64_t time, std::uint16_t port);
    void Out8(std::uint64_t time, std::uint16_t port, std::uint8_t value);
    std::uint16_t In16(std::uint64_t time, std::uint16_t port);
    void Out16(std::uint64_t time, std::uint16_t port, std::uint16_t value);

    // The log: StartLog with no ports logs every port.
    void StartLog(std::set<std::uint16_t> ports = {});
    void StopLog();
    const std::vector<PortAccess>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Accesses of every port since the last Reset, logged or not.
    std::uint64_t AccessCount() const { return accesses_; }

    // No devices, no log, count 0.
    void Reset();

private:
    std::uint8_t Read(std::uint16_t port);
    void Send(std::uint16_t port, std::uint8_t value);
    void Record(std::uint64_t time, std::uint16_t port, std::uint16_t value, bool write, bool wide);

    std::unique_ptr<PortDevice*[]> owners_;
    bool logging_ = false;
    std::set<std::uint16_t> logPorts_;
    std::vector<PortAccess> log_;
    std::uint64_t accesses_ = 0;
};

} // namespace platform
