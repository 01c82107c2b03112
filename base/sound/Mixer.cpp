/*
 * Writes and reads mixer registers: the register number goes to the index port, then the value
 * moves through the data port. Each named setter and getter maps one setting onto one fixed
 * register, and stereo pairs are packed into a single byte.
 */
#include "base/sound/Mixer.h"

#include "platform/machine/Cpu.h"

void Mixer::SetRegister(int reg, int value)
{
    if (!present_)
        return;
    // The index must be written first, because the data port acts on whichever register it
    // selects.
    platform::PortOut8(static_cast<std::uint16_t>(indexPort_), static_cast<std::uint8_t>(reg));
    platform::PortOut8(static_cast<std::uint16_t>(dataPort_), static_cast<std::uint8_t>(value));
}

int Mixer::GetRegister(int reg)
{
    if (!present_)
        return 0;
    platform::PortOut8(static_cast<std::uint16_t>(indexPort_), static_cast<std::uint8_t>(reg));
    return platform::PortIn8(static_cast<std::uint16_t>(dataPort_));
}

void Mixer::Reset() { SetRegister(0x00, 0xFF); }
// Left goes in the high four bits and right in the low four: left 12 and right 5 give 12*16+5 =
// 197.
void Mixer::SetVoiceVolume(int left, int right) { SetRegister(0x04, left * 16 + right); }
void Mixer::SetMicVolume(int value) { SetRegister(0x0A, value); }
void Mixer::SetInput(int source, int filter) { SetRegister(0x0C, source * 2 + filter * 8); }
void Mixer::SetOutput(int stereo, int filter) { SetRegister(0x0E, stereo * 2 + filter * 32); }
void Mixer::SetMasterVolume(int left, int right) { SetRegister(0x22, left * 16 + right); }
void Mixer::SetFmVolume(int left, int right) { SetRegister(0x26, left * 16 + right); }
void Mixer::SetCDVolume(int left, int right) { SetRegister(0x28, left * 16 + right); }
void Mixer::SetLineVolume(int left, int right) { SetRegister(0x2E, left * 16 + right); }

int Mixer::GetMicVolume() { return GetRegister(0x0A); }
int Mixer::GetMasterVolume() { return GetRegister(0x22); }
int Mixer::GetVoiceVolume() { return GetRegister(0x04); }
int Mixer::GetFmVolume() { return GetRegister(0x26); }
int Mixer::GetCDVolume() { return GetRegister(0x28); }
int Mixer::GetLineVolume() { return GetRegister(0x2E); }
