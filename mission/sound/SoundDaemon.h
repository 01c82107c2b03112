// The sound-effect manager of a mission. The Scenario owns one.
//
// It holds the sample map, 84 numbered slots read from a description file
// ("sfx\snd\smpmap.des", "smpmap2.des" in the low-memory setting), three
// voices of its own for sounds without a place in the world (cockpit clicks,
// warnings, weapon reports), and the table of the sound system's hardware
// voices. Every scenario object may own one more voice (SoundVoice) that is
// heard from its place. Once per frame Update ranks every sounding voice by
// loudness and hands the hardware voices to the loudest; it sets pan,
// distance-attenuated volume and rate of every positional sound from the
// owner's place relative to the cockpit camera.
//
// The ranking is a counting sort into 2048 buckets of 16 source ids held
// inside the daemon: nothing is allocated and nothing compared in the frame.
// An id >= 0 is an index into the frame's object snapshot; -1, -2 and -3 are
// own voices 0, 1 and 2. A bucket that overflows drops its extra ids for
// that frame only.
//
// Loudness of a positional source: with d = its horizontal distance squared
// from the camera / 1024 (in units of 32 world units, squared), the
// effective volume is the volume when d < 4 (within 64 units), else
// volume - trunc(sqrt(d) x volume x 0.01), and 0 when that is negative: it
// loses 1 % for every 32 units and is silent from 3200 units on. Loudness =
// effective volume x priority. The own voices always get the frame's largest
// loudness, so they are served first and never displaced.
//
// Every call of the sound kit is made only while sound is enabled; while it
// is disabled a hardware voice reads as free, so a started sound takes a
// hardware voice for one frame and is idle again in the next.
#pragma once

#include "mission/sound/SoundVoice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class DescriptionReader;
class Scenario;
class SoundSample;
class WorldObject;

// Where an object's view record puts it relative to the cockpit camera (the
// record's second copies).
struct SoundPlace {
    // Horizontal distance squared.
    float distance2 = 0.0f;
    // Heading position: x to the right of the camera's heading, y ahead.
    float x = 0.0f;
    float y = 0.0f;
};

// How the daemon looks at the objects of the frame's snapshot.
class SoundSources {
public:
    virtual ~SoundSources() = default;
    // The object's voice when the object is alive and owns one; else null.
    virtual SoundVoice* LiveVoice(WorldObject& object) const = 0;
    // The object's place relative to the cockpit camera.
    virtual SoundPlace Place(const WorldObject& object) const = 0;

    // The mission's: every object of its grid is a scenario object, alive
    // in state 1, placed by the second copies of its view record.
    static const SoundSources& ScenarioObjects();
};

class SoundDaemon {
public:
    static constexpr std::int32_t SlotCount = 84;
    static constexpr std::int32_t OwnVoiceCount = 3;
    static constexpr std::int32_t MaxHardwareVoices = 16;
    static constexpr std::int32_t BucketCount = 2048;
    static constexpr std::int32_t BucketSize = 16;
    // The grid's snapshot holds at most this many objects; ids beyond are
    // not looked at.
    static constexpr std::int32_t MaxSources = 2048;
    // The voice count when the player description does not give one.
    static constexpr std::int32_t DefaultVoiceCount = 8;

    // One slot of the sample map. A slot that refers to another shares its
    // sample; only the slot that loaded a sample owns it.
    struct Slot {
        SoundSample* sample = nullptr;
        std::int32_t volume = 0;
        std::int32_t rate = 11025;
        float spread = 0.0f;
        std::int32_t owned = 0;
    };

    struct Bucket {
        std::int16_t ids[BucketSize] = {};
        std::int16_t count = 0;
    };

    // The three own voices (no owner), voice count 0, slot count 0. The
    // scenario (null in tests) gives the time, the player description, the
    // flip-stereo setting and the frame's snapshot.
    explicit SoundDaemon(Scenario* scenario);
    // Destroys the samples the slots own, then the own voices.
    ~SoundDaemon();
    SoundDaemon(const SoundDaemon&) = delete;
    SoundDaemon& operator=(const SoundDaemon&) = delete;

    // Reads the sample map name + ".des" and the voice count ([Sound]
    // NumOfVoices of the player description, 8 without the section or the
    // key); 1. A map that cannot be loaded leaves every slot empty: the
    // mission is silent. A `nam` key names "sfx\snd\" + value + ".pcm",
    // whose absence is the file layer's fatal error.
    //
    // The program did not handle a voice count above the table's 16, a `ref`
    // naming the slot itself or a later one, or one outside the map; here
    // the count is held to 0..16, and such a slot stays empty.
    int ParseDescription(const char* name);
    // The same with the given player description (null: the default count).
    int ParseDescription(const char* name, DescriptionReader* player);

    // Plays slot n on an own voice: 0 when an own voice holds sample n in
    // any state (it is not restarted; idle voices hold 0, so sample 0 is
    // refused while one is idle), else Start on the highest-numbered idle
    // own voice and its answer; 0 when all three are busy (the request is
    // lost). Sample numbers outside 0-83 are refused with 0.
    int Play(std::int32_t n, std::int32_t once = 1, std::int32_t volume = -1, std::int32_t rate = -1,
             std::int32_t priority = 4);

    // The frame's pass over the scenario grid's snapshot.
    void Update();
    // The frame's pass over the given snapshot.
    void Update(std::span<WorldObject* const> snapshot);

    // The pan of a sound at the object's place: 0 full left, 64 centre, 128
    // full right; mirrored with flip stereo.
    std::int32_t Pan(const WorldObject& owner) const;
    std::int32_t Pan(const SoundPlace& place) const;

    // --- settings ----------------------------------------------------------------
    // The objects' voices and places: the scenario objects' unless set
    // otherwise (none: no positional source sounds).
    void SetSources(const SoundSources* sources) { sources_ = sources; }
    const SoundSources* Sources() const { return sources_; }
    // Taken from the scenario's host at construction.
    void SetFlipStereo(std::int32_t flip) { flipStereo_ = flip; }
    std::int32_t FlipStereo() const { return flipStereo_; }

    // --- state -------------------------------------------------------------------
    // The scenario time (0 without a scenario).
    float Time() const;
    Scenario* GetScenario() const { return scenario_; }
    SoundVoice& OwnVoice(std::int32_t k) { return own_[static_cast<std::size_t>(k)]; }
    const SoundVoice& OwnVoice(std::int32_t k) const { return own_[static_cast<std::size_t>(k)]; }
    std::int32_t VoiceCount() const { return voiceCount_; }
    std::int32_t SlotsRead() const { return slotCount_; }
    // Slot n; an empty slot for numbers outside 0-83.
    const Slot& SlotAt(std::int32_t n) const;
    // The voice that holds hardware voice h, or null.
    const SoundVoice* HardwareVoice(std::int32_t h) const
    {
        return h >= 0 && h < MaxHardwareVoices ? table_[static_cast<std::size_t>(h)] : nullptr;
    }
    const Bucket& BucketAt(std::int32_t b) const { return buckets_[static_cast<std::size_t>(b)]; }

private:
    void FreeSamples();
    // Steps of Update.
    float RankSources(std::span<WorldObject* const> snapshot);
    void FillBuckets(std::int32_t sources, float max);
    void HardwarePass();
    void AssignmentPass();
    SoundVoice* VoiceOfId(std::int32_t id) const;
    // The hardware voice for a voice of that loudness: the first free one,
    // else the one holding the quietest voice below it; -1 when none.
    std::int32_t ChooseHardwareVoice(float loudness) const;
    // The kit's settings of a voice that holds hardware voice h.
    void ApplySettings(const SoundVoice& voice, std::int32_t h) const;

    std::array<SoundVoice, OwnVoiceCount> own_{SoundVoice(nullptr), SoundVoice(nullptr), SoundVoice(nullptr)};
    Scenario* scenario_;
    std::array<SoundVoice*, MaxHardwareVoices> table_{};
    std::int32_t voiceCount_ = 0;
    std::array<Bucket, BucketCount> buckets_{};
    std::array<Slot, SlotCount> slots_{};
    std::int32_t slotCount_ = 0;
    std::array<std::unique_ptr<SoundSample>, SlotCount> ownedSamples_;
    Slot emptySlot_;
    const SoundSources* sources_;
    std::int32_t flipStereo_ = 0;
    // The voice of each snapshot index ranked this frame (null: none).
    std::array<SoundVoice*, MaxSources> sourceVoices_{};
};
