// Reads arbitrary bytes as fight's sample map and a sample it names. The
// map reader must keep every slot inside the map: a slot holds its own
// sample, an earlier slot's or none; the voice count stays within the 16
// hardware voices; a sample file that cannot be opened ends the program with
// the file layer's fatal error (caught by the fuzz entry). The daemon then
// starts, plays and ranks without reading outside its tables.
//
// The input: a byte v (the player description's NumOfVoices is v - 100), a
// 16-bit length L (little-endian), L bytes of the map (sfx\snd\m.des), and
// the rest as the sample file sfx\snd\f.pcm.
#include "base/description/DescriptionReader.h"
#include "fuzz/FuzzInput.h"
#include "mission/sound/SoundDaemon.h"

#include <cstdint>
#include <string>

namespace {

class NoSources : public SoundSources {
public:
    SoundVoice* LiveVoice(WorldObject&) const override { return nullptr; }
    SoundPlace Place(const WorldObject&) const override { return {}; }
};

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    fuzzinput::ScratchTree tree("smpmap", "sfx/snd");
    if (!tree)
        return 0;
    const std::size_t declared = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
    const std::size_t mapSize = declared < size - 3 ? declared : size - 3;
    tree.Write("sfx/snd/m.des", data + 3, mapSize);
    tree.Write("sfx/snd/f.pcm", data + 3 + mapSize, size - 3 - mapSize);
    const std::string player = "[Sound]\nNumOfVoices = " + std::to_string(static_cast<int>(data[0]) - 100) + "\n";
    tree.Write("player.des", reinterpret_cast<const std::uint8_t*>(player.data()), player.size());
    DescriptionReader playerReader;
    playerReader.Load("player.des");

    SoundDaemon daemon(nullptr);
    NoSources sources;
    daemon.SetSources(&sources);
    daemon.ParseDescription("sfx\\snd\\m", &playerReader);
    if (daemon.VoiceCount() < 0 || daemon.VoiceCount() > SoundDaemon::MaxHardwareVoices ||
        daemon.SlotsRead() != SoundDaemon::SlotCount)
        __builtin_trap();
    for (std::int32_t n = 0; n < SoundDaemon::SlotCount; ++n) {
        const SoundDaemon::Slot& slot = daemon.SlotAt(n);
        if (slot.owned != 0 && slot.sample == nullptr)
            __builtin_trap();
        // A shared sample belongs to an earlier slot.
        if (slot.sample != nullptr && slot.owned == 0) {
            bool found = false;
            for (std::int32_t r = 0; r < n && !found; ++r)
                found = daemon.SlotAt(r).owned != 0 && daemon.SlotAt(r).sample == slot.sample;
            if (!found)
                __builtin_trap();
        }
    }
    SoundVoice voice(nullptr);
    for (std::int32_t n = -2; n < SoundDaemon::SlotCount + 2; ++n) {
        daemon.Play(n, n & 1, -1, -1, n % 5);
        voice.Stop();
        voice.Start(daemon, n, 0, -1, -1, 3);
        daemon.Update();
    }
    return 0;
}
