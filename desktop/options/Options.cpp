/*
 * Reads and writes one options set through table-driven sections: each Section names a file
 * section and points at Entry rows that pair a key with a pointer to an Options field, so Load and
 * Text walk the same tables in the same order. Load starts from the defaults and lets only the
 * keys it finds override them. Text builds the file's text, which Save hands to the options-file
 * writer. MasterVolume turns the stored volume into the sound kit's scale, and ApplyVolume sends
 * it only while sound is on.
 */
#include "desktop/options/Options.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"
#include "desktop/options/OptionsFile.h"
#include "engine3d/math/FloatToInt.h"

#include <cstdio>

namespace {

// Every value of a section, in file order: the key, the field, and whether
// the reader takes it as a boolean.
struct Entry {
    const char* key;
    // A pointer to member, applied as this->*field, so one loop can read or print any of the
    // fifteen fields.
    std::int32_t Options::*field;
    bool boolean;
};

struct Section {
    const char* name;
    const Entry* entries;
    // The number of rows in entries. It has to match its array's length (4, 6, 3 and 2 below),
    // since the loops index up to it.
    int count;
};

constexpr Entry kSound[] = {
    {"Volume", &Options::volume, false},
    {"FlipStereo", &Options::flipStereo, true},
    {"CDMusic", &Options::cdMusic, true},
    {"NumOfVoices", &Options::numOfVoices, false},
};
constexpr Entry kVgfx[] = {
    {"Halfline", &Options::halfline, false},       {"Shading", &Options::shading, false},
    {"Perspective", &Options::perspective, false}, {"Cockpit", &Options::cockpit, false},
    {"Difficulty", &Options::difficulty, false},   {"Transparency", &Options::transparency, false},
};
constexpr Entry kMovie[] = {
    {"Autopilot", &Options::autopilot, true},
    {"Approach", &Options::approach, true},
    {"Harbour", &Options::harbour, true},
};
constexpr Entry kInput[] = {
    {"Steering", &Options::steering, false},
    {"Joystick", &Options::joystick, false},
};
// Text writes the sections in this order, and Load looks each one up by its name.
constexpr Section kSections[] = {
    {"Sound", kSound, 4},
    {"Vgfx", kVgfx, 6},
    {"Movie", kMovie, 3},
    {"Input", kInput, 2},
};

} // namespace

Options::Options()
{
    SetDefaults();
}

void Options::SetDefaults()
{
    // Low memory (the 8 MB test failed) starts with flat shading and the
    // small cockpit.
    const bool bigMemory = MemoryManager::Instance().BigMemory() != 0;
    volume = 100;
    flipStereo = 0;
    cdMusic = 1;
    numOfVoices = 8;
    halfline = 0;
    shading = bigMemory ? 1 : 0;
    perspective = 1;
    cockpit = bigMemory ? 0 : 2;
    difficulty = 1;
    transparency = 0;
    autopilot = 1;
    approach = 1;
    harbour = 1;
    steering = 0;
    joystick = 0;
}

int Options::Load(const char* fileName)
{
    // Defaults come first, so a missing file, a missing section or a missing key each leave the
    // default value in place.
    SetDefaults();
    if (!File::Exists(fileName))
        return 0;
    DescriptionReader reader;
    reader.Load(fileName);
    for (const Section& section : kSections) {
        if (!reader.SelectSection(section.name))
            continue;
        for (int i = 0; i < section.count; ++i) {
            const Entry& e = section.entries[i];
            if (e.boolean) {
                if (reader.Get(e.key, DescriptionReader::Boolean))
                    this->*e.field = reader.BooleanValue();
            } else if (reader.Get(e.key, DescriptionReader::Integer)) {
                this->*e.field = reader.IntegerValue();
            }
        }
    }
    return 1;
}

std::string Options::Text() const
{
    std::string text;
    char line[64];
    for (const Section& section : kSections) {
        text += "[";
        text += section.name;
        text += "]\n";
        for (int i = 0; i < section.count; ++i) {
            // The 64-byte line holds the longest key, Transparency, with any 32-bit value and
            // still has room to spare.
            std::snprintf(line, sizeof line, "%s = %d\n", section.entries[i].key,
                          static_cast<int>(this->*section.entries[i].field));
            text += line;
        }
        text += "\n";
    }
    return text;
}

int Options::Save(const char* fileName) const
{
    return WriteOptionsFile(fileName, Text());
}

std::int32_t Options::MasterVolume() const
{
    // The tenths are an integer division; the product is a double, rounded
    // to double precision before it is truncated, so 5 x 12.6 and 10 x 12.6
    // give exactly 63 and 126.
    const double product = static_cast<double>(VolumeTenths()) * 12.6;
    // Example: volume 37 gives 3 tenths, and 3 x 12.6 = 37.8, which is truncated to 37.
    return TruncateToInt(product);
}

void Options::ApplyVolume() const
{
    // With no sound system at all, or with sound off, the master volume is left as it is.
    if (!SoundSystem::Exists() || !SoundSystem::Instance().Enabled())
        return;
    SetDesktopMasterVolume(MasterVolume());
}
