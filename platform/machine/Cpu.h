// The processor instructions the system's code uses on the PC, as the
// stand-in machine plays them: port input and output, the interrupt flag
// (CLI, STI, and PUSHFD/POPFD around a section that must not be interrupted)
// and the software interrupt. Each port access and each STI is a poll point
// of the machine (platform/machine/Machine.h).
#pragma once

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/Machine.h"

#include <cstdint>

namespace platform {

inline std::uint8_t PortIn8(std::uint16_t port)
{
    return Machine::Instance().In8(port);
}

inline void PortOut8(std::uint16_t port, std::uint8_t value)
{
    Machine::Instance().Out8(port, value);
}

inline std::uint16_t PortIn16(std::uint16_t port)
{
    return Machine::Instance().In16(port);
}

inline void PortOut16(std::uint16_t port, std::uint16_t value)
{
    Machine::Instance().Out16(port, value);
}

// CLI and STI.
inline void DisableInterrupts()
{
    Machine::Instance().Cli();
}

inline void EnableInterrupts()
{
    Machine::Instance().Sti();
}

inline bool InterruptsEnabled()
{
    return Machine::Instance().InterruptsEnabled();
}

// PUSHFD, CLI ... POPFD: disables interrupts for a scope and puts the flag
// back as it was, so that the section works both in the main program and in
// an interrupt routine.
class InterruptsOff {
public:
    InterruptsOff() : wasEnabled_(InterruptsEnabled()) { DisableInterrupts(); }
    ~InterruptsOff()
    {
        if (wasEnabled_)
            EnableInterrupts();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    bool wasEnabled_;
};

// INT n with the register record.
inline void SoftwareInterrupt(std::uint8_t n, DpmiRegisters& regs)
{
    Machine::Instance().Interrupt(n, regs);
}

} // namespace platform
