// The mixer chip of a Sound Blaster compatible card: volumes, input and
// output settings and raw registers, through an index port and a data port.
// Every operation first tests the present flag and does nothing (setters) or
// returns 0 (getters) while it is 0. A Mixer as constructed is absent; the
// second constructor makes one for a card at known ports.
#pragma once

#include <cstdint>

class Mixer {
public:
    Mixer() = default;
    Mixer(std::uint32_t indexPort, std::uint32_t dataPort) : present_(1), indexPort_(indexPort), dataPort_(dataPort) {}
    ~Mixer() = default;

    void Reset();
    void SetVoiceVolume(int left, int right);
    void SetMicVolume(int value);
    void SetInput(int source, int filter);
    void SetOutput(int stereo, int filter);
    void SetMasterVolume(int left, int right);
    void SetFmVolume(int left, int right);
    void SetCDVolume(int left, int right);
    void SetLineVolume(int left, int right);
    void SetRegister(int reg, int value);

    int GetMicVolume();
    int GetMasterVolume();
    int GetVoiceVolume();
    int GetFmVolume();
    int GetCDVolume();
    int GetLineVolume();
    int GetRegister(int reg);

    std::int32_t Present() const { return present_; }

private:
    std::int32_t present_ = 0;
    std::int32_t spare_ = 0;
    std::uint32_t indexPort_ = 0;
    std::uint32_t dataPort_ = 0;
};
