/*
 * Makes a DOS-style drive access against the drive table's pending errors. It raises interrupt 24h
 * for each error and tries again while the handler answers retry.
 */
#include "platform/files/CriticalError.h"

#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"

namespace platform {

bool CriticalError::Access(int drive, bool write)
{
    // Numbers outside A: to Z: count as accessible without asking the table.
    if (drive < 1 || drive > 26)
        return true;
    const char letter = static_cast<char>('A' + drive - 1);
    Machine& machine = Machine::Instance();
    for (;;) {
        // A negative code means no error is pending; each retry asks the table again.
        const int code = FileSystem::Instance().Drives().TakeFault(letter, write);
        if (code < 0)
            return true;
        DpmiRegisters regs;
        const std::uint8_t flags = static_cast<std::uint8_t>(RetryAllowed | FailAllowed | DirectoryArea |
                                                             (write ? WriteBit : 0));
        // A write to A: gives AH 1Dh (retry, fail, directory area, write) and AL 0, so AX is
        // 1D00h.
        regs.SetAX(static_cast<std::uint16_t>(flags << 8 | (drive - 1)));
        regs.edi = static_cast<std::uint32_t>(code);
        machine.Poll();
        machine.Interrupt(0x24, regs);
        if (regs.AL() != Retry)
            return false;
    }
}

void CriticalError::PowerOnHandler(DpmiRegisters& regs)
{
    regs.SetAL(Fail);
}

} // namespace platform
