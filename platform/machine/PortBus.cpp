/*
 * Routes each port access through a table of 65536 device pointers indexed by port. In8 and Out8
 * go through the private Read and Send plus Record, and Record counts every access. Record also
 * appends an entry to the log while logging is on and the port passes the filter. A 16-bit access
 * is two byte accesses, at port and port + 1, recorded once under the first port.
 */
#include "platform/machine/PortBus.h"

namespace platform {

// The trailing () value-initialises every entry to nullptr, so every port starts unclaimed.
PortBus::PortBus() : owners_(new PortDevice*[0x10000]())
{
}

void PortBus::Claim(std::uint16_t first, int count, PortDevice* device)
{
    // first + i is computed as int, so a range stops at FFFFh instead of wrapping: first FFFEh
    // with count 4 claims only FFFEh and FFFFh. A count of zero or less claims nothing.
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
    // An empty filter logs every port; a wide access is filtered by its first port only.
    if (logging_ && (logPorts_.empty() || logPorts_.count(port)))
        log_.push_back(PortAccess{time, port, value, write, wide});
}

std::uint8_t PortBus::Read(std::uint16_t port)
{
    PortDevice* device = owners_[port];
    return device ? device->In8(port) : 0xFF;
}

void PortBus::Send(std::uint16_t port, std::uint8_t value)
{
    if (PortDevice* device = owners_[port])
        device->Out8(port, value);
}

std::uint8_t PortBus::In8(std::uint64_t time, std::uint16_t port)
{
    const std::uint8_t value = Read(port);
    Record(time, port, value, false, false);
    return value;
}

void PortBus::Out8(std::uint64_t time, std::uint16_t port, std::uint8_t value)
{
    // Recorded before the device sees the write.
    Record(time, port, value, true, false);
    Send(port, value);
}

std::uint16_t PortBus::In16(std::uint64_t time, std::uint16_t port)
{
    const std::uint8_t low = Read(port);
    // The cast wraps port FFFFh's high byte to port 0.
    const std::uint8_t high = Read(static_cast<std::uint16_t>(port + 1));
    const std::uint16_t value = static_cast<std::uint16_t>(low | (high << 8));
    Record(time, port, value, false, true);
    return value;
}

void PortBus::Out16(std::uint64_t time, std::uint16_t port, std::uint16_t value)
{
    Record(time, port, value, true, true);
    Send(port, static_cast<std::uint8_t>(value));
    Send(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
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
