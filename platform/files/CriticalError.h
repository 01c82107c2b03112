// DOS's critical errors (interrupt 24h).
//
// When DOS reaches a drive that has a fault (platform/files/DriveTable.h: no
// disk, a write-protected disk, a disk that fails to be read) it calls the
// critical-error handler on vector 24h with the device error word in AX (AH:
// bit 0 set for a write, bits 1-2 the disk area, bits 3-5 the answers
// allowed; AL: the drive, 0 for A:) and the error code in the low byte of DI
// (0 write-protected, 2 drive not ready, others such as 0Bh read fault). The
// handler answers in AL: retry (1) makes DOS try the access again, which
// meets the fault again while it lasts; fail (3), and every other answer
// here, makes the operation fail with a DOS error. A drive letter that is not
// mapped is an invalid drive: the operation fails without a critical error.
//
// The power-on vector 24h answers fail without a word (a program that
// installs no handler, as the games, sees its operation fail), where DOS's
// own handler would ask "Abort, Retry, Fail?" on the console.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

#include <cstdint>

namespace platform {

class CriticalError {
public:
    // Answers of the handler.
    static constexpr std::uint8_t Ignore = 0;
    static constexpr std::uint8_t Retry = 1;
    static constexpr std::uint8_t Abort = 2;
    static constexpr std::uint8_t Fail = 3;

    // Error codes.
    static constexpr std::uint8_t WriteProtected = 0x00;
    static constexpr std::uint8_t DriveNotReady = 0x02;
    static constexpr std::uint8_t ReadFault = 0x0B;

    // AH of the device error word: a write, in the directory area, with
    // retry and fail allowed.
    static constexpr std::uint8_t WriteBit = 0x01;
    static constexpr std::uint8_t DirectoryArea = 0x04;
    static constexpr std::uint8_t FailAllowed = 0x08;
    static constexpr std::uint8_t RetryAllowed = 0x10;

    // An access to the drive (1 for A:) as DOS makes it: true when it goes
    // through (no fault, or the fault was gone by a retry), false when the
    // handler let it fail. Every call of the handler is a poll point.
    static bool Access(int drive, bool write);

    // The power-on routine of vector 24h: fail.
    static void PowerOnHandler(DpmiRegisters& regs);
};

} // namespace platform
