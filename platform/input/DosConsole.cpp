#include "platform/input/DosConsole.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/files/CriticalError.h"
#include "platform/files/FileSystem.h"
#include "platform/input/HostKeys.h"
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

// A word whose character tells DOS console input to hand out the scan code
// after a 00h byte.
bool Extended(std::uint16_t word)
{
    const auto character = static_cast<std::uint8_t>(word);
    return character == 0x00 || (character == 0xE0 && (word >> 8) != 0);
}

} // namespace

void DosConsole::Push(std::uint8_t byte)
{
    if (halfKey_) {
        keys_.back() = static_cast<std::uint16_t>(keys_.back() | byte << 8);
        halfKey_ = false;
        return;
    }
    keys_.push_back(byte);
    halfKey_ = byte == 0;
}

void DosConsole::PushWord(std::uint16_t word)
{
    keys_.push_back(word);
    halfKey_ = false;
}

int DosConsole::Count() const
{
    int bytes = scanPending_ >= 0 ? 1 : 0;
    for (std::uint16_t word : keys_)
        bytes += Extended(word) ? 2 : 1;
    return bytes;
}

int DosConsole::PeekWord() const
{
    return keys_.empty() ? -1 : keys_.front();
}

int DosConsole::TakeWord()
{
    if (keys_.empty())
        return -1;
    const std::uint16_t word = keys_.front();
    keys_.pop_front();
    if (keys_.empty())
        halfKey_ = false;
    return word;
}

int DosConsole::Take()
{
    if (scanPending_ >= 0) {
        const int scan = scanPending_;
        scanPending_ = -1;
        return scan;
    }
    const int word = TakeWord();
    if (word < 0)
        return -1;
    if (Extended(static_cast<std::uint16_t>(word))) {
        scanPending_ = word >> 8;
        return 0x00;
    }
    return word & 0xFF;
}

void DosConsole::Clear()
{
    keys_.clear();
    halfKey_ = false;
    scanPending_ = -1;
}

void DosConsole::Reset()
{
    Clear();
    e0_ = false;
    shift_[0] = shift_[1] = false;
    ctrl_ = false;
    alt_ = false;
}

void DosConsole::Key(std::uint8_t scan, std::uint8_t character)
{
    PushWord(static_cast<std::uint16_t>(scan << 8 | character));
}

// The keys of an enhanced keyboard as its BIOS puts them into the buffer.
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
    const bool shift = shift_[0] || shift_[1];
    if (extended) {
        // The grey keys: E0h as the character where the plain keyboard has 00h.
        if (code == 0x1C)
            alt_ ? Key(0xA6, 0x00) : Key(0xE0, ctrl_ ? 0x0A : 0x0D);
        else if (code == 0x35)
            alt_ ? Key(0xA4, 0x00) : ctrl_ ? Key(0x95, 0x00) : Key(0xE0, '/');
        else if (const int i = BiosCursorIndex(code); i >= 0)
            alt_ ? Key(BiosCursorAlt[i], 0x00) : Key(ctrl_ ? BiosCursorCtrl[i] : code, 0xE0);
        return;
    }
    if (code >= 0x3B && code <= 0x44) {
        Key(static_cast<std::uint8_t>((alt_ ? 0x68 : ctrl_ ? 0x5E : shift ? 0x54 : 0x3B) + code - 0x3B), 0x00);
        return;
    }
    if (code == 0x57 || code == 0x58) {
        Key(static_cast<std::uint8_t>((alt_ ? 0x8B : ctrl_ ? 0x89 : shift ? 0x87 : 0x85) + code - 0x57), 0x00);
        return;
    }
    if (code >= 0x47 && code <= 0x53 && code != 0x4A && code != 0x4E) {
        // The numeric keypad as cursor keys (NumLock off); Alt with the
        // keypad composes a character code, which is not played.
        if (alt_)
            return;
        if (const int i = BiosCursorIndex(code); i >= 0)
            Key(ctrl_ ? BiosCursorCtrl[i] : code, 0x00);
        else
            Key(ctrl_ ? 0x8F : code, 0x00); // keypad 5
        return;
    }
    switch (code) {
    case 0x01:
        Key(code, alt_ ? 0x00 : 0x1B);
        return;
    case 0x0E:
        Key(code, alt_ ? 0x00 : ctrl_ ? 0x7F : 0x08);
        return;
    case 0x0F:
        alt_ ? Key(0xA5, 0x00) : ctrl_ ? Key(0x94, 0x00) : Key(code, shift ? 0x00 : 0x09);
        return;
    case 0x1C:
        Key(code, alt_ ? 0x00 : ctrl_ ? 0x0A : 0x0D);
        return;
    case 0x4A:
        Key(code, '-');
        return;
    case 0x4E:
        Key(code, '+');
        return;
    default:
        break;
    }
    if (code > 0x39)
        return;
    if (alt_) {
        if (code >= 0x02 && code <= 0x0D)
            Key(static_cast<std::uint8_t>(0x78 + code - 0x02), 0x00); // the digit row
        else
            Key(code, code == 0x39 ? ' ' : 0x00);
        return;
    }
    char c = LayoutCharacter(code, shift);
    if (c == 0)
        return;
    if (ctrl_) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 1);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 1);
    }
    Key(code, static_cast<std::uint8_t>(c));
}

char DosConsole::LayoutCharacter(std::uint8_t code, bool shift)
{
    if (code > 0x39)
        return 0;
    return shift ? kShifted[code] : kPlain[code];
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
        // A drive named in DL must be mapped (else: invalid drive) and is
        // reached, so that its fault raises the critical error; its space
        // is its own (FileSystem::FreeSpace). Drive 0 is the host's current
        // file system.
        std::uint64_t bytes = 0;
        FileSystem& files = FileSystem::Instance();
        const int drive = regs.DL();
        if (drive != 0 && (drive > 26 || !files.Drives().HostRoot(static_cast<char>('A' + drive - 1)) ||
                           !CriticalError::Access(drive, false))) {
            regs.SetAX(0xFFFF);
            return;
        }
        if (!(drive == 0 ? files.FreeSpace(bytes) : files.FreeSpace(drive, bytes))) {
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
    // A backend that types the console's keys itself does so only while no
    // program handler sits on vector 9; a program handler that chains here
    // leaves the keys to this routine, as on the PC.
    if (!machine.GetBackend().SuppliesConsoleKeys() || machine.Vector(9) != machine.DefaultVector(9))
        machine.Console().TranslateScanCode(byte);
    PortOut8(0x20, 0x20);
}

void DosConsole::BiosKeyboardServices(DpmiRegisters& regs)
{
    Machine& machine = Machine::Instance();
    DosConsole& console = machine.Console();
    switch (regs.AH()) {
    case 0x10:
        machine.Poll();
        while (console.PeekWord() < 0)
            machine.Wait(BiosReadPlace);
        regs.SetAX(static_cast<std::uint16_t>(console.TakeWord()));
        return;
    case 0x11: {
        machine.Poll();
        const int word = console.PeekWord();
        regs.zero = word < 0;
        if (word >= 0)
            regs.SetAX(static_cast<std::uint16_t>(word));
        return;
    }
    default:
        return;
    }
}

void DosConsole::Dpmi(DpmiRegisters& regs)
{
    DpmiHost::Instance().Call(regs);
}

} // namespace platform
