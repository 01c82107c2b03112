/*
 * Asks the VESA BIOS through DPMI and records the answers in section VESA of setup.ini.
 * ControllerQuery and SETUP_VesaModeUsable each take a block of conventional memory through
 * SETUP_DosAlloc on first use and keep its linear address at file scope. SETUP_ResetVesaSurvey
 * sets both addresses back to zero, so the next query allocates anew. SETUP_WriteVesaKeys runs the
 * controller query and reads the version, OEM pointer, mode-list pointer and memory from its
 * block, then asks about each table mode through SETUP_VesaModeUsable. Every address from the BIOS
 * is read only through At, so a list or string that runs past conventional memory ends there.
 */
#include "setup/ini/VesaSurvey.h"

#include "setup/app/SetupState.h"
#include "setup/ini/IniFile.h"
#include "setup/messages/FatalError.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiRegisters.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <string>

const SETUP_VesaModeKey SETUP_VesaModeKeys[SETUP_VESA_MODE_KEYS] = {
    {"MODE_1024x768x16.2M", 0x118}, {"MODE_800x600x16.2M", 0x115}, {"MODE_640x480x16.2M", 0x112},
    {"MODE_1024x768x64k", 0x117},   {"MODE_800x600x64k", 0x114},   {"MODE_640x480x64k", 0x111},
    {"MODE_1024x768x32k", 0x116},   {"MODE_800x600x32k", 0x113},   {"MODE_640x480x32k", 0x110},
    {"MODE_1024x768x256", 0x105},   {"MODE_800x600x256", 0x103},   {"MODE_640x480x256", 0x101},
    {"MODE_640x400x256", 0x100},
};

namespace {

constexpr std::uint32_t kControllerBlockSize = 256;
constexpr std::uint32_t kModeBlockSize = 257;
// The longest OEM string read (the BIOS's text ends at its NUL).
constexpr std::uint32_t kOemRoom = 255;

// These are kept between calls, so each block is allocated at most once per run, until
// SETUP_ResetVesaSurvey.
std::uint32_t controllerBlock = 0; // linear addresses, 0 before the first query
std::uint32_t modeBlock = 0;

// A VBE function on the block: true when AL is 4Fh and AH not 1.
bool VbeCall(std::uint16_t function, std::uint16_t cx, std::uint32_t block)
{
    namespace f = platform::dpmi::rmcs;
    // The real-mode call record starts all zero, so every register not set here goes to the BIOS
    // as zero; SS:SP zero lets the DPMI host supply the stack.
    std::uint8_t call[f::Size] = {};
    platform::Put32(call + f::Eax, function);
    platform::Put32(call + f::Ecx, cx);
    // ES:DI comes from the linear address: the segment is its sixteenth and the offset the rest.
    // Linear 12340h gives ES 1234h and DI 0.
    platform::Put32(call + f::Edi, block % 16);
    platform::Put16(call + f::Es, static_cast<std::uint16_t>(block / 16));
    platform::DpmiRegisters regs;
    regs.SetAX(platform::dpmi::SimulateRealModeInterrupt);
    regs.SetBX(0x0010);
    regs.SetCX(0);
    regs.hostPointer = call;
    platform::SoftwareInterrupt(0x31, regs);
    // The result is read from the record the host updated, not from regs: AL 4Fh means the
    // function is supported, and AH 1 means it failed.
    const std::uint32_t eax = platform::Get32(call + f::Eax);
    return (eax & 0xFF) == 0x4F && ((eax >> 8) & 0xFF) != 1;
}

// The bytes at a linear address of conventional memory; null outside it.
const std::uint8_t* At(std::uint32_t linear, std::uint32_t length)
{
    return platform::ConventionalMemory::Instance().HostPointer(linear, length);
}

bool ControllerQuery()
{
    if (controllerBlock == 0)
        controllerBlock = SETUP_DosAlloc(kControllerBlockSize);
    if (!VbeCall(0x4F00, 0, controllerBlock))
        return false;
    const std::uint8_t* block = At(controllerBlock, 4);
    return block != nullptr && std::memcmp(block, "VESA", 4) == 0;
}

std::uint32_t Linear(std::uint32_t farPointer)
{
    // The linear address is the segment times 16 plus the offset: far pointer C0001234h gives
    // linear C1234h.
    return (farPointer >> 16) * 16 + (farPointer & 0xFFFF);
}

// Whether the list holds the mode; the list ends at FFFFh or where
// conventional memory ends.
bool Listed(std::uint16_t mode, std::uint32_t list)
{
    // Steps two bytes per 16-bit mode number; a list with neither the mode nor FFFFh ends where At
    // leaves conventional memory.
    for (std::uint32_t at = list;; at += 2) {
        const std::uint8_t* entry = At(at, 2);
        if (entry == nullptr)
            return false;
        const std::uint16_t number = platform::Get16(entry);
        if (number == 0xFFFF)
            return false;
        if (number == mode)
            return true;
    }
}

} // namespace

std::uint32_t SETUP_DosAlloc(std::uint32_t bytes)
{
    platform::DpmiRegisters regs;
    regs.SetAX(platform::dpmi::AllocateDosMemory);
    // Rounded up to whole paragraphs: 257 bytes ask for 17 (272 bytes), and 256 for 16.
    regs.SetBX(static_cast<std::uint16_t>((bytes + 15) / 16));
    platform::SoftwareInterrupt(0x31, regs);
    if (regs.carry)
        SETUP_FatalError(SETUP_ERR_DOS_MEMORY);
    // On success AX holds the real-mode segment of the block; times 16 it is the block's linear
    // address.
    return static_cast<std::uint32_t>(regs.AX()) * 16;
}

int SETUP_VesaPresent()
{
    return ControllerQuery() ? 1 : 0;
}

int SETUP_VesaModeUsable(std::uint16_t mode, std::uint32_t modeList)
{
    if (!Listed(mode, modeList))
        return 0;
    // Allocated only after the mode was found listed, so a card that lists none of the table's
    // modes never takes this block.
    if (modeBlock == 0)
        modeBlock = SETUP_DosAlloc(kModeBlockSize);
    if (!VbeCall(0x4F01, mode, modeBlock))
        return 0;
    const std::uint8_t* block = At(modeBlock, 2);
    // The attribute word AND 3: a result of 2 (optional information present, mode not supported)
    // gives 0; results 0, 1 and 3 give 1.
    return block != nullptr && (platform::Get16(block) & 3) != 2 ? 1 : 0;
}

int SETUP_WriteVesaKeys()
{
    if (!ControllerQuery())
        return 0;
    const std::uint8_t* block = At(controllerBlock, 20);
    const std::uint16_t version = platform::Get16(block + 4);
    const std::uint32_t oem = Linear(platform::Get32(block + 6));
    const std::uint32_t modeList = Linear(platform::Get32(block + 14));
    // Offset 18 counts 64 KB units: 16 gives MEMORY=1048576.
    const std::uint32_t memory = static_cast<std::uint32_t>(platform::Get16(block + 18)) * 65536;
    // The block was read before setup.ini is checked; without a readable file nothing is written,
    // yet the result is 1, as for a card that answered.
    if (std::FILE* file = platform::FileSystem::Instance().Open(SETUP_State.iniPath, "rb"))
        std::fclose(file);
    else
        return 1;
    for (const SETUP_VesaModeKey& k : SETUP_VesaModeKeys)
        INI_WriteKeyOrFatal(SETUP_SECTION_VESA, k.key, SETUP_VesaModeUsable(k.mode, modeList) ? "Y" : "N");
    char number[16];
    std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(memory));
    INI_WriteKeyOrFatal(SETUP_SECTION_VESA, "MEMORY", number);
    // A version word 0102h writes subnumber 2 (the low byte) and number 1 (the high byte).
    std::snprintf(number, sizeof number, "%u", version & 0xFFu);
    INI_WriteKeyOrFatal(SETUP_SECTION_VESA, "VESA_VERSION_SUBNUMBER", number);
    std::snprintf(number, sizeof number, "%u", version >> 8);
    INI_WriteKeyOrFatal(SETUP_SECTION_VESA, "VESA_VERSION_NUMBER", number);
    // The OEM string up to its NUL, within conventional memory.
    std::string text;
    // At most 255 characters are taken even when the BIOS's text runs on, and a null from At ends
    // the text as its NUL would.
    for (std::uint32_t at = oem; text.size() < kOemRoom; ++at) {
        const std::uint8_t* c = At(at, 1);
        if (c == nullptr || *c == 0)
            break;
        text += static_cast<char>(*c);
    }
    INI_WriteKeyOrFatal(SETUP_SECTION_VESA, "OEM", text.c_str());
    return 1;
}

void SETUP_ResetVesaSurvey()
{
    controllerBlock = 0;
    modeBlock = 0;
}
