/*
 * Waits by polling the DOS time call through a DPMI register block, pausing once for each read,
 * until the seconds field has changed n times and the hundredths have caught up with the starting
 * mark.
 */
#include "desktop/sound/WaitSeconds.h"

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"

namespace {

struct DosTime {
    int second;
    int hundredths;
};

DosTime ReadDosTime()
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x2C00);
    platform::SoftwareInterrupt(0x21, regs);
    // DH holds the seconds and DL the hundredths.
    return {regs.DX() >> 8, regs.DX() & 0xFF};
}

} // namespace

void WaitSeconds(int n)
{
    DosTime time = ReadDosTime();
    const int mark = time.hundredths > 90 ? 90 : time.hundredths;
    for (int i = 0; i < n; ++i) {
        const int second = time.second;
        do {
            platform::Wait("WaitSeconds");
            time = ReadDosTime();
        } while (time.second == second);
    }
    // Example: a start at 12.45 with n = 2 passes seconds 13 and 14, then waits until the
    // hundredths reach 45 or more.
    while (time.hundredths < mark) {
        platform::Wait("WaitSeconds");
        time = ReadDosTime();
    }
}
