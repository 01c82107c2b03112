#include "platform/input/DosConsole.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"

#include <algorithm>

namespace platform {

namespace {

// US layout of the BIOS, scan codes 00h-39h; 0 where the key gives no
// character (modifiers and keys that give 00h and the scan code).
constexpr char kPlain[0x3A + 1] =
    "\0\x1b" "1234567890-=\b\t" "qwertyuiop[]\r\0" "asdfghjkl;'`\0\\" "zxcvbnm,./\0*\0 ";
constexpr char kShifted[0x3A + 1] =
    "\0\x1b" "!@#$%^&*()_+\b\t" "QWERTYUIOP{}\r\0" "ASDFGHJKL:\"~\0|" "ZXCVBNM<>?\0*\0 ";

} // namespace

int DosConsole::Take()
{
    if (keys_.empty())
        return -1;
    const std::uint8_t byte = keys_.front();
    keys_.pop_front();
    return byte;
}

void DosConsole::Reset()
{
    keys_.clear();
    e0_ = false;
    shift_[0] = shift_[1] = false;
    ctrl_ = false;
    alt_ = false;
}

void DosConsole::TranslateScanCode(std::uint8_t byte)
{
    // Keyboard answers, not keys.
    if (byte == 0xFA || byte == 0xFE || byte == 0xEE || byte == 0x00 || byte == 0xFF)
        return;
    if (byte == 0xE0) {
        e0_ = true;
        return;
    }
    const bool extended = e0_;
    e0_ = false;
    const bool release = (byte & 0x80) != 0;
    const std::uint8_t code = byte & 0x7F;
    switch (code) {
    case 0x2A:
    case 0x36:
        if (!extended) // the prefixed shifts some keyboards send around cursor keys
            shift_[code == 0x36] = !release;
        return;
    case 0x1D:
        ctrl_ = !release;
        return;
    case 0x38:
        alt_ = !release;
        return;
    case 0x3A:
    case 0x45:
    case 0x46:
        return;
    default:
        break;
    }
    if (release)
        return;
    if (extended) {
        if (code == 0x1C)
            Push('\r');
        else if (code == 0x35)
            Push('/');
        else if (code >= 0x47 && code <= 0x53) {
            Push(0);
            Push(code);
        }
        return;
    }
    if (alt_ || (code >= 0x3B && code <= 0x44) || (code >= 0x47 && code <= 0x53 && code != 0x4A &&
                                                    code != 0x4E) || code == 0x57 || code == 0x58) {
        Push(0);
        Push(code);
        return;
    }
    if (code == 0x4A) {
        Push('-');
        return;
    }
    if (code == 0x4E) {
        Push('+');
        return;
    }
    if (code > 0x39)
        return;
    char c = (shift_[0] || shift_[1]) ? kShifted[code] : kPlain[code];
    if (c == 0)
        return;
    if (ctrl_) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 1);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 1);
        else if (c == '\r')
            c = '\n';
        else if (c == '\b')
            c = 0x7F;
    }
    Push(static_cast<std::uint8_t>(c));
}

void DosConsole::DosServices(DpmiRegisters& regs)
{
    Machine& machine = Machine::Instance();
    regs.carry = false;
    switch (regs.AH()) {
    case 0x08: {
        machine.Poll();
        while (!machine.Console().Available())
            machine.Wait(ReadPlace);
        regs.SetAL(static_cast<std::uint8_t>(machine.Console().Take()));
        return;
    }
    case 0x0B:
        machine.Poll();
        regs.SetAL(machine.Console().Available() ? 0xFF : 0x00);
        return;
    case 0x25:
        machine.SetVector(regs.AL(), regs.routine);
        return;
    case 0x2C: {
        // The time of day runs with the machine's clock from midnight at
        // power-on (on both backends), so that waits on the DOS clock take
        // exactly the machine time they ask for.
        machine.Poll();
        constexpr std::uint64_t HundredthsPerDay = 24ull * 60 * 60 * 100;
        const std::uint64_t hundredths = (machine.Now() / 10000) % HundredthsPerDay;
        const std::uint64_t seconds = hundredths / 100;
        regs.SetCX(static_cast<std::uint16_t>((seconds / 3600) << 8 | (seconds / 60 % 60)));
        regs.SetDX(static_cast<std::uint16_t>((seconds % 60) << 8 | (hundredths % 100)));
        return;
    }
    case 0x35:
        regs.routine = machine.Vector(regs.AL());
        return;
    case 0x36: {
        // Every drive is the host's current file system.
        std::uint64_t bytes = 0;
        if (!FileSystem::Instance().FreeSpace(bytes)) {
            regs.SetAX(0xFFFF);
            return;
        }
        constexpr std::uint64_t ClusterBytes = 64 * 512;
        const std::uint64_t clusters = std::min<std::uint64_t>(bytes / ClusterBytes, 0xFFFF);
        regs.SetAX(64);
        regs.SetBX(static_cast<std::uint16_t>(clusters));
        regs.SetCX(512);
        regs.SetDX(0xFFFF);
        return;
    }
    default:
        regs.SetAX(0x0001);
        regs.carry = true;
        return;
    }
}

void DosConsole::RealModeDosServices(DpmiRegisters& regs)
{
    std::uint8_t* ivt = ConventionalMemory::Instance().HostPointer(regs.AL() * 4u, 4);
    switch (regs.AH()) {
    case 0x25:
        ivt[0] = static_cast<std::uint8_t>(regs.DX());
        ivt[1] = static_cast<std::uint8_t>(regs.DX() >> 8);
        ivt[2] = static_cast<std::uint8_t>(regs.ds);
        ivt[3] = static_cast<std::uint8_t>(regs.ds >> 8);
        regs.carry = false;
        return;
    case 0x35:
        regs.SetBX(static_cast<std::uint16_t>(ivt[0] | ivt[1] << 8));
        regs.es = static_cast<std::uint16_t>(ivt[2] | ivt[3] << 8);
        regs.carry = false;
        return;
    default:
        DosServices(regs);
        return;
    }
}

void DosConsole::BiosKeyboard(DpmiRegisters&)
{
    const std::uint8_t byte = PortIn8(0x60);
    Machine& machine = Machine::Instance();
    if (!machine.GetBackend().SuppliesConsoleKeys())
        machine.Console().TranslateScanCode(byte);
    PortOut8(0x20, 0x20);
}

void DosConsole::Dpmi(DpmiRegisters& regs)
{
    DpmiHost::Instance().Call(regs);
}

} // namespace platform
