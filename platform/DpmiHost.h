// The stand-in DPMI host (interrupt 31h).
//
// Serves the functions the engine calls: DOS memory (0100h, 0101h), version
// (0400h), free-memory information (0500h), lock and unlock (0600h, 0601h)
// and page size (0604h). Others answer "unsupported function" with the carry
// flag set. The host has no paging, so locks always succeed unless a test
// makes them refuse; the host keeps a record of the locked regions so that
// tests can see every lock matched by an unlock.
#pragma once

#include "platform/DpmiRegisters.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace platform {

class DpmiHost {
public:
    static DpmiHost& Instance();

    // The DPMI call: function in AX, arguments and results in the record.
    void Call(DpmiRegisters& regs);

    // Test controls.
    void Refuse(std::uint16_t function, bool refuse = true); // the function fails
    void SetLockLimit(std::uint32_t bytes);  // locks of more bytes fail
    std::uint32_t LockLimit() const { return lockLimit_; }
    int LockedRegionCount() const { return static_cast<int>(locked_.size()); }
    bool IsLocked(const void* address, std::uint32_t size) const;
    int CallCount(std::uint16_t function) const;

    // Back to the state at program start: nothing refused, no lock limit,
    // no locked regions, counts 0, conventional memory cleared.
    void Reset();

private:
    DpmiHost() = default;

    void Fail(DpmiRegisters& regs, std::uint16_t error);
    void Lock(DpmiRegisters& regs, bool lock);

    std::set<std::uint16_t> refused_;
    std::uint32_t lockLimit_ = 0xFFFFFFFFu;
    // Locked regions by (address key, size), with a count for repeated locks.
    std::map<std::pair<std::uintptr_t, std::uint32_t>, int> locked_;
    std::map<std::uint16_t, int> calls_;
};

} // namespace platform
