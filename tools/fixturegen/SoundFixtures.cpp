/*
 * Builds fight's two sample maps and their tone files. Map turns a rate and a list of (slot,
 * referred slot) pairs into entries: each named slot that is not in the list gets its own sample
 * name, the given rate, and its own volume and spread, and each listed pair is then added as a
 * reference entry. SampleMapText writes the entries as keys. AddFightSounds stores both maps and
 * one tone file for every named slot, so a slot that the low-memory map turns into a reference
 * still has its file.
 */
#include "tools/fixturegen/SoundFixtures.h"

#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdio>
#include <set>

namespace fixturegen {

namespace {

// The slots the mission plays: explosions 1, 2, 15-17; shots 3, 12, 13,
// 25, 26; the torpedo's run 4; the click 5; the HUD 6, 10, 72; the ship's
// commands 7, 14, 29, 31, 32; the torpedo lock 9, 67; the engines 11, 23,
// 24, 34; sinking 18; the magazine 20, 77; locks 21, 69, 71; the radio 22;
// collisions 27; decoys 28; the plume 33; the cargo ship 35; the sonar 64,
// 65, 68; the cues 78-83.
constexpr int kNamedSlots[] = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                               18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35,
                               64, 65, 67, 68, 69, 71, 72, 77, 78, 79, 80, 81, 82, 83};

// Slots not listed get 100: e.g. the click (5) is quieter and the cues 81..83 are the loudest.
int SlotVolume(int n)
{
    switch (n) {
    case 5:
        return 60;
    case 81:
    case 82:
    case 83:
        return 127;
    case 11:
        return 90;
    case 23:
    case 24:
    case 34:
        return 110;
    default:
        return 100;
    }
}

std::string SlotSpread(int n)
{
    switch (n) {
    case 1:
    case 2:
    case 15:
    case 16:
    case 17:
        return "0.15";
    case 4:
        return "0.05";
    case 23:
    case 24:
    case 34:
        return "0.1";
    default:
        return "0.0";
    }
}

std::vector<SampleSlot> Map(int rate, const std::vector<std::pair<int, int>>& refs)
{
    // A slot listed in refs is dropped from the named entries. In the low-memory map, for example,
    // slot 16 appears only as a reference to 15.
    std::set<int> referring;
    for (const auto& r : refs)
        referring.insert(r.first);
    std::vector<SampleSlot> slots;
    for (int n : kNamedSlots) {
        if (referring.count(n) != 0)
            continue;
        slots.push_back({n, SlotSampleName(n), rate, SlotVolume(n), SlotSpread(n), -1});
    }
    // References come after all named slots. Slots 8, 19, 30, 66 and 70 are not named at all, so
    // they exist only as references.
    for (const auto& r : refs)
        slots.push_back({r.first, "", 0, 0, "", r.second});
    return slots;
}

} // namespace

std::string SlotSampleName(int slot)
{
    char name[16];
    // Zero-padded to two digits: slot 5 gives "fx05" and slot 83 gives "fx83".
    std::snprintf(name, sizeof name, "fx%02d", slot);
    return name;
}

std::vector<SampleSlot> DemoSampleMap()
{
    return Map(11025, {{8, 7}, {19, 18}, {30, 29}, {66, 65}, {70, 69}});
}

std::vector<SampleSlot> LowMemorySampleMap()
{
    return Map(8000, {{8, 7}, {16, 15}, {17, 15}, {19, 18}, {25, 13}, {26, 13}, {30, 29}, {34, 23}, {66, 65}, {70, 69}});
}

std::string SampleMapText(const std::vector<SampleSlot>& slots)
{
    TextLines l;
    l("; The sample map: slot n plays sfx\\snd\\<nam n>.pcm at per n Hz,")("; volume vol n, rate spread ran n.");
    l("[SampleMap]");
    for (const SampleSlot& s : slots) {
        const std::string n = std::to_string(s.slot);
        // A reference entry has an empty name, so only its ref key is written. An entry with an
        // empty name and ref -1 writes nothing.
        if (!s.name.empty()) {
            l.Key("nam" + n, s.name).Key("per" + n, s.rate).Key("vol" + n, s.volume);
            if (!s.spread.empty())
                l.Key("ran" + n, s.spread);
        }
        if (s.ref >= 0)
            l.Key("ref" + n, s.ref);
    }
    return l.Text();
}

std::vector<uint8_t> SlotTone(int slot)
{
    // The pitch rises 25 Hz per slot: slot 5 plays 200 + 125 = 325 Hz.
    return Tone(11025, 0.2, 200.0 + 25.0 * slot, 90);
}

std::vector<uint8_t> SlotSampleFile(int slot, int32_t rate)
{
    const std::vector<uint8_t> tone = SlotTone(slot);
    // The tone is always built at 11,025 Hz; only the rate passed here goes to PcmFile.
    return PcmFile(tone, rate, 100, 0, 0, 0, 0);
}

void AddFightSounds(DataSet& set)
{
    set.Add(kSampleMap, TextBytes(SampleMapText(DemoSampleMap())));
    set.Add(kLowMemorySampleMap, TextBytes(SampleMapText(LowMemorySampleMap())));
    for (int n : kNamedSlots)
        set.Add("sfx\\snd\\" + SlotSampleName(n) + ".pcm", SlotSampleFile(n));
}

} // namespace fixturegen
