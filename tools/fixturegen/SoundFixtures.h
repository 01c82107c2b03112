// fight's sound data: the sample maps sfx\snd\smpmap.des (the normal
// setting) and sfx\snd\smpmap2.des (the low-memory setting) and their .pcm
// samples under sfx\snd\, built as plain text and bytes.
//
// Every slot a mission plays gets its own sample, a tone of its own pitch
// (slot n: 200 + 25 n Hz, 0.2 s at 11,025 Hz), so that the data hash in the
// sound kit's log tells which slot played. Some slots refer to an earlier
// slot (`ref`) and share its sample. The low-memory map shares more samples
// among the explosions, shots and engines, and plays them at 8000 Hz.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

// One entry of a sample map. `name` empty and `ref` >= 0: a reference;
// both empty: the keys are written as given (fault variants).
struct SampleSlot {
    int slot = 0;
    std::string name;       // nam<slot>
    int rate = 11025;       // per<slot>
    int volume = 100;       // vol<slot>
    std::string spread = "0.0"; // ran<slot>
    int ref = -1;           // ref<slot>
};

// The slots the mission's parts play, in the normal and the low-memory map.
std::vector<SampleSlot> DemoSampleMap();
std::vector<SampleSlot> LowMemorySampleMap();
// A [SampleMap] section of the entries.
std::string SampleMapText(const std::vector<SampleSlot>& slots);
// The tone of a slot (unsigned bytes) and its sample file.
std::vector<uint8_t> SlotTone(int slot);
std::vector<uint8_t> SlotSampleFile(int slot, int32_t rate = 11025);
// The file name (without ".pcm") the demo maps give slot n: "fx05".
std::string SlotSampleName(int slot);

// Adds both maps and every sample they name to the set.
void AddFightSounds(DataSet& set);

inline constexpr const char* kSampleMap = "sfx\\snd\\smpmap.des";
inline constexpr const char* kLowMemorySampleMap = "sfx\\snd\\smpmap2.des";

} // namespace fixturegen
