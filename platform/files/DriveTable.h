// The drive table: which host directory plays which DOS drive.
//
// A DOS path with a drive letter ("D:\GAME\") is looked up under the host
// directory mapped to that letter. Letters are case-insensitive. A drive
// without a mapping does not exist: nothing on it can be found or created.
//
// A mapped drive can be given a fault, as a floppy or a CD drive has one: no
// disk in it (not ready), a write-protected disk, or a disk that fails to be
// read. DOS meets the fault when it reaches the drive and calls the
// critical-error handler (platform/files/CriticalError.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class DriveFaultKind {
    None,
    NotReady,       // every access: critical error 2 (drive not ready)
    WriteProtected, // writes only: critical error 0 (write-protected)
    ReadError,      // every access: the fault's own critical error code
};

struct DriveFault {
    DriveFaultKind kind = DriveFaultKind::None;
    std::uint8_t code = 0x0B; // ReadError: the DOS error code (0Bh read fault)
    int times = -1;           // accesses that fail before the fault goes (-1: it stays)
};

class DriveTable {
public:
    // Maps the drive letter ('A'..'Z', either case) to a host directory.
    // Returns false for a character that is no drive letter.
    bool Map(char drive, std::string hostDirectory);
    void Unmap(char drive);
    void Clear();

    // The host directory of the drive, or nothing when it is unmapped.
    std::optional<std::string> HostRoot(char drive) const;

    static bool IsDriveLetter(char c);

    // The drive's fault (kept while the drive is mapped or unmapped; Clear
    // takes every fault away).
    void SetFault(char drive, DriveFault fault);
    DriveFault Fault(char drive) const;
    // The critical error code an access meets on the drive, or -1 when the
    // access goes through; counts one failure of a fault that fails a given
    // number of times.
    int TakeFault(char drive, bool write);

private:
    std::array<std::optional<std::string>, 26> roots_;
    std::array<DriveFault, 26> faults_{};
};

} // namespace platform
