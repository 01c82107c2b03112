/*
 * Routes 8- and 16-bit port reads and writes to the device that claimed each port, through a table
 * of 65536 device pointers, and counts and optionally logs every access. A device that only
 * implements byte access gets 16-bit access as two byte accesses on port and port + 1, low byte
 * first. A read from an unclaimed port yields all ones, 0xFF or 0xFFFF, and a write to one is
 * recorded and dropped. From StartLog until StopLog the log keeps accesses to the chosen ports, or
 * to every port when the chosen set is empty.
 */
#include "platform/PortBus.h"

namespace platform {

std::uint16_t PortDevice::In16(std::uint16_t port)
{
    const std::uint8_t low = In8(port);
    // For port FFFFh the cast wraps the high byte's port to 0.
    const std::uint8_t high = In8(static_cast<std::uint16_t>(port + 1));
    return static_cast<std::uint16_t>(low | (high << 8));
}

void PortDevice::Out16(std::uint16_t port, std::uint16_t value)
{
    Out8(port, static_cast<std::uint8_t>(value));
    Out8(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

PortBus::PortBus() : owners_(new PortDevice*[0x10000]())
{
}

void PortBus::Claim(std::uint16_t first, int count, PortDevice* device)
{
    // The bound drops the part of a range past FFFFh, so claiming 4 ports from FFFEh sets only
    // FFFEh and FFFFh.
    for (int i = 0; i < count && first + i <= 0xFFFF; ++i)
        owners_[first + i] = device;
}

void PortBus::Release(std::uint16_t first, int count)
{
    Claim(first, count, nullptr);
}

void PortBus::Record(std::uint64_t time, std::uint16_t port, std::uint16_t value, bool write, bool wide)
{
    ++accesses_;
    if (logging_ && (logPorts_.empty() || logPorts_.count(port)))
        log_.push_back(PortAccess{time, port, value, write, wide});
}

std::uint8_t PortBus::In8(std::uint64_t time, std::uint16_t port)
{
    PortDevice* device = owners_[port];
    const std::uint8_t value = device ? device->In8(port) : 0xFF;
    Record(time, port, value, false, false);
    return value;
}

void PortBus::Out8(std::uint64_t time, std::uint16_t port, std::uint8_t value)
{
    // A write is recorded before the device sees it; a read is recorded after, so the log holds
    // the value the device returned.
    Record(time, port, value, true, false);
    if (PortDevice* device = owners_[port])
        device->Out8(port, value);
}

std::uint16_t PortBus::In16(std::uint64_t time, std::uint16_t port)
{
    // Only the owner of the first port is asked, so a 16-bit access whose two ports have different
    // owners goes wholly to the first one.
    PortDevice* device = owners_[port];
    const std::uint16_t value = device ? device->In16(port) : 0xFFFF;
    Record(time, port, value, false, true);
    return value;
}

void PortBus::Out16(std::uint64_t time, std::uint16_t port, std::uint16_t value)
{
    Record(time, port, value, true, true);
    if (PortDevice* device = owners_[port])
        device->Out16(port, value);
}

void PortBus::StartLog(std::set<std::uint16_t> ports)
{
    logging_ = true;
    logPorts_ = std::move(ports);
    log_.clear();
}

void PortBus::StopLog()
{
    logging_ = false;
}

void PortBus::Reset()
{
    for (int i = 0; i < 0x10000; ++i)
        owners_[i] = nullptr;
    logging_ = false;
    logPorts_.clear();
    log_.clear();
    accesses_ = 0;
}

} // namespace platform
