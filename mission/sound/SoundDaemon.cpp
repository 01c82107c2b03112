#include "mission/sound/SoundDaemon.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "engine3d/math/FloatToInt.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/scenario/ScenarioHost.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/world/ObjectGrid.h"
#include "platform/sound/SoundKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool SoundEnabled()
{
    return SoundSystem::Exists() && SoundSystem::Instance().Enabled();
}

// The kit's handle of hardware voice h; null while sound is off or when the
// sound system holds no such voice.
AilSample* Handle(std::int32_t h)
{
    return SoundEnabled() ? SoundSystem::Instance().VoiceHandle(h) : nullptr;
}

bool Sounding(const SoundVoice& voice)
{
    return voice.state == SoundVoice::Playing || voice.state == SoundVoice::StartRequested ||
           voice.state == SoundVoice::Waiting;
}

// The effective volume at d = horizontal distance squared / 1024: full
// within d < 4, then 1 % less for every 32 units. The subtraction wraps as
// the processor's did, so that a distance too large for the conversion
// (integer indefinite) still gives silence.
std::int32_t Attenuated(std::int32_t volume, float d)
{
    if (d < 4.0f)
        return volume;
    const std::int32_t loss = TruncateToInt(std::sqrt(static_cast<double>(d)) * volume * 0.01);
    const auto effective = static_cast<std::int32_t>(static_cast<std::uint32_t>(volume) - static_cast<std::uint32_t>(loss));
    return effective < 0 ? 0 : effective;
}

class ScenarioObjectSources final : public SoundSources {
public:
    SoundVoice* LiveVoice(WorldObject& object) const override
    {
        auto& o = static_cast<ScenarioObject&>(object);
        return o.state == ScenarioObject::Alive ? o.voice : nullptr;
    }
    SoundPlace Place(const WorldObject& object) const override
    {
        const ViewRecord& view = static_cast<const ScenarioObject&>(object).view;
        return SoundPlace{view.horizontalDistance2Copy, view.headingPosition2.x, view.headingPosition2.y};
    }
};

const ScenarioObjectSources scenarioObjects;

} // namespace

const SoundSources& SoundSources::ScenarioObjects()
{
    return scenarioObjects;
}

SoundDaemon::SoundDaemon(Scenario* scenario) : scenario_(scenario), sources_(&scenarioObjects)
{
    if (scenario_ != nullptr && scenario_->Host() != nullptr)
        flipStereo_ = scenario_->Host()->FlipStereo();
}

SoundDaemon::~SoundDaemon()
{
    FreeSamples();
}

void SoundDaemon::FreeSamples()
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = Slot{};
        ownedSamples_[i].reset();
    }
}

float SoundDaemon::Time() const
{
    return scenario_ != nullptr ? scenario_->Time() : 0.0f;
}

const SoundDaemon::Slot& SoundDaemon::SlotAt(std::int32_t n) const
{
    return n >= 0 && n < SlotCount ? slots_[static_cast<std::size_t>(n)] : emptySlot_;
}

int SoundDaemon::ParseDescription(const char* name)
{
    DescriptionReader* player = nullptr;
    if (scenario_ != nullptr && scenario_->Host() != nullptr)
        player = &scenario_->Host()->PlayerDescription();
    return ParseDescription(name, player);
}

int SoundDaemon::ParseDescription(const char* name, DescriptionReader* player)
{
    // 1. The map in a reader of its own; one that does not load has no
    //    sections, so every slot below stays empty.
    DescriptionReader map;
    map.Load((TextString(name) + ".des").CStr());

    // 2. The voice count. The table holds 16 hardware voices; the program
    //    took any count and overran it.
    std::int32_t count = DefaultVoiceCount;
    if (player != nullptr && player->SelectSection(handover::sound::Section) &&
        player->Get(handover::sound::NumOfVoices, DescriptionReader::Integer))
        count = player->IntegerValue();
    voiceCount_ = std::clamp(count, 0, MaxHardwareVoices);

    // 3. The slots. Missing per, vol and ran keys take the reader's previous
    //    value of their type, as they always did (ran is read as a string,
    //    so a missing ran converts the slot's own file name: 0).
    FreeSamples();
    map.SelectSection("SampleMap");
    const TextString directory = DirectoryTable::Entry(2) + "snd\\";
    for (std::int32_t i = 0; i < SlotCount; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        const TextString nameKey = DescriptionReader::NumberedKey("nam", i);
        if (map.Get(nameKey.CStr(), DescriptionReader::String) && map.StringValue().Length() > 0) {
            // The sample's name goes through the reader's check of the names
            // a description gives (RequireFileName) before it is loaded; an
            // empty name is no sample, as it always was.
            const TextString path = directory + map.StringValue() + ".pcm";
            map.RequireFileName(nameKey.CStr(), path.CStr());
            auto sample = std::make_unique<SoundSample>();
            sample->Load(path.CStr());
            sample->SetLoop(0, sample->Size());
            slot.sample = sample.get();
            ownedSamples_[static_cast<std::size_t>(i)] = std::move(sample);
            slot.rate = map.GetInt(DescriptionReader::NumberedKey("per", i).CStr(), "SoundDaemon no per");
            slot.volume = map.GetInt(DescriptionReader::NumberedKey("vol", i).CStr(), "SoundDaemon no vol");
            slot.spread =
                static_cast<float>(map.GetFloat(DescriptionReader::NumberedKey("ran", i).CStr(), "SoundDaemon no ran"));
            slot.owned = 1;
            continue;
        }
        slot = Slot{};
        if (map.Get(DescriptionReader::NumberedKey("ref", i).CStr(), DescriptionReader::Integer)) {
            // A slot shares an earlier slot's sample. The program did not
            // check the number: the slot itself, a later one or one outside
            // the map leaves this slot empty.
            const std::int32_t r = map.IntegerValue();
            if (r >= 0 && r < i) {
                slot = slots_[static_cast<std::size_t>(r)];
                slot.owned = 0;
            }
        }
    }

    // 4. No hardware voice is held yet.
    slotCount_ = SlotCount;
    for (std::int32_t h = 0; h < voiceCount_; ++h)
        table_[static_cast<std::size_t>(h)] = nullptr;
    return 1;
}

int SoundDaemon::Play(std::int32_t n, std::int32_t once, std::int32_t volume, std::int32_t rate,
                      std::int32_t priority)
{
    if (n < 0 || n >= SlotCount)
        return 0;
    // 1. A sound an own voice holds is not restarted (idle voices hold 0).
    for (const SoundVoice& voice : own_)
        if (voice.sampleNumber == n)
            return 0;
    // 2. The highest-numbered idle voice. 3. With none idle the request is
    //    lost: a busy voice refuses every start.
    for (std::int32_t k = OwnVoiceCount - 1; k >= 0; --k) {
        SoundVoice& voice = own_[static_cast<std::size_t>(k)];
        if (voice.state == SoundVoice::Idle)
            return voice.Start(*this, n, once, volume, rate, priority);
    }
    return 0;
}

std::int32_t SoundDaemon::Pan(const WorldObject& owner) const
{
    return Pan(sources_ != nullptr ? sources_->Place(owner) : SoundPlace{});
}

std::int32_t SoundDaemon::Pan(const SoundPlace& place) const
{
    const float d = place.distance2 / 1024.0f;
    if (d < 4.0f)
        return 64;
    // f in [-1, 1]: 0 straight ahead, negative to the right. A source
    // behind is mirrored to the front, so that straight behind is centred.
    double f = std::atan2(-static_cast<double>(place.x), static_cast<double>(place.y)) / std::numbers::pi;
    if (f > 0.5)
        f = 1.0 - f;
    else if (f < -0.5)
        f = -1.0 - f;
    std::int32_t pan = TruncateToInt(64.0 - 128.0 * f);
    if (flipStereo_ != 0)
        pan = 128 - pan;
    return pan;
}

void SoundDaemon::Update()
{
    ObjectGrid* grid = scenario_ != nullptr ? scenario_->Grid() : nullptr;
    if (grid != nullptr)
        Update(grid->Snapshot());
    else
        Update(std::span<WorldObject* const>{});
}

void SoundDaemon::Update(std::span<WorldObject* const> snapshot)
{
    // 1.
    for (Bucket& bucket : buckets_)
        bucket.count = 0;
    // 2., 3.
    const float max = RankSources(snapshot);
    // 4., 5.
    FillBuckets(static_cast<std::int32_t>(std::min<std::size_t>(snapshot.size(), MaxSources)), max);
    // 6., 7.
    HardwarePass();
    AssignmentPass();
}

float SoundDaemon::RankSources(std::span<WorldObject* const> snapshot)
{
    const std::size_t count = std::min<std::size_t>(snapshot.size(), MaxSources);
    float max = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        SoundVoice* voice = sources_ != nullptr ? sources_->LiveVoice(*snapshot[i]) : nullptr;
        if (voice == nullptr || !Sounding(*voice)) {
            sourceVoices_[i] = nullptr;
            continue;
        }
        const SoundPlace place = sources_->Place(*snapshot[i]);
        voice->effectiveVolume = Attenuated(voice->volume, place.distance2 / 1024.0f);
        voice->loudness =
            static_cast<float>(static_cast<std::int64_t>(voice->effectiveVolume) * voice->priority);
        max = std::max(max, voice->loudness);
        sourceVoices_[i] = voice;
    }
    return max;
}

void SoundDaemon::FillBuckets(std::int32_t sources, float max)
{
    // 4. The own voices are as loud as the loudest source, and enter the
    //    top bucket before any object.
    Bucket& top = buckets_[BucketCount - 1];
    for (std::int32_t k = 0; k < OwnVoiceCount; ++k) {
        SoundVoice& voice = own_[static_cast<std::size_t>(k)];
        voice.loudness = max;
        if (Sounding(voice))
            top.ids[top.count++] = static_cast<std::int16_t>(-1 - k);
    }
    // 5. The objects by loudness x 2047 / max (bucket 0 when nothing is
    //    heard). A negative loudness (a negative priority or volume, which
    //    no caller gives) goes to bucket 0 rather than outside the table.
    const float scale = max > 0.0f ? 2047.0f / max : 0.0f;
    for (std::int32_t i = 0; i < sources; ++i) {
        const SoundVoice* voice = sourceVoices_[static_cast<std::size_t>(i)];
        if (voice == nullptr)
            continue;
        std::int32_t b = max > 0.0f ? TruncateToInt(voice->loudness * scale) : 0;
        b = std::clamp(b, 0, BucketCount - 1);
        Bucket& bucket = buckets_[static_cast<std::size_t>(b)];
        if (bucket.count < BucketSize)
            bucket.ids[bucket.count++] = static_cast<std::int16_t>(i);
    }
}

SoundVoice* SoundDaemon::VoiceOfId(std::int32_t id) const
{
    if (id < 0)
        return const_cast<SoundVoice*>(&own_[static_cast<std::size_t>(-1 - id)]);
    return sourceVoices_[static_cast<std::size_t>(id)];
}

void SoundDaemon::ApplySettings(const SoundVoice& voice, std::int32_t h) const
{
    AilSample* handle = Handle(h);
    if (handle == nullptr)
        return;
    if (voice.owner != nullptr) {
        AIL_set_sample_pan(handle, Pan(*voice.owner));
        AIL_set_sample_volume(handle, voice.effectiveVolume);
    } else {
        AIL_set_sample_pan(handle, 64);
        AIL_set_sample_volume(handle, voice.volume);
    }
    AIL_set_sample_playback_rate(handle, voice.rate);
}

void SoundDaemon::HardwarePass()
{
    for (std::int32_t h = 0; h < voiceCount_; ++h) {
        SoundVoice*& entry = table_[static_cast<std::size_t>(h)];
        if (entry == nullptr)
            continue;
        if (entry->state == SoundVoice::Playing) {
            AilSample* handle = Handle(h);
            const std::uint32_t status = handle != nullptr ? AIL_sample_status(handle) : ail::SampleFree;
            if (status == ail::SampleDone || status == ail::SampleFree) {
                entry->state = SoundVoice::Idle;
                entry->sampleNumber = 0;
                entry = nullptr;
            } else if (entry->owner != nullptr) {
                // An own voice is not touched while it plays.
                ApplySettings(*entry, h);
            }
        } else if (entry->state == SoundVoice::StopRequested) {
            if (AilSample* handle = Handle(h))
                AIL_end_sample(handle);
            entry->state = SoundVoice::Idle;
            entry->sampleNumber = 0;
            entry = nullptr;
        }
    }
}

std::int32_t SoundDaemon::ChooseHardwareVoice(float loudness) const
{
    for (std::int32_t h = 0; h < voiceCount_; ++h)
        if (table_[static_cast<std::size_t>(h)] == nullptr)
            return h;
    // None free: the quietest voice below this one gives way (the lowest
    // index among equals); one as loud or louder is never displaced.
    std::int32_t best = -1;
    for (std::int32_t h = 0; h < voiceCount_; ++h) {
        const float other = table_[static_cast<std::size_t>(h)]->loudness;
        if (other < loudness && (best < 0 || other < table_[static_cast<std::size_t>(best)]->loudness))
            best = h;
    }
    return best;
}

void SoundDaemon::AssignmentPass()
{
    for (std::int32_t b = BucketCount - 1; b >= 0; --b) {
        const Bucket& bucket = buckets_[static_cast<std::size_t>(b)];
        for (std::int32_t j = 0; j < bucket.count; ++j) {
            SoundVoice* voice = VoiceOfId(bucket.ids[j]);
            if (voice == nullptr ||
                (voice->state != SoundVoice::StartRequested && voice->state != SoundVoice::Waiting))
                continue;
            // a, b. No hardware voice: the rest waits for a later frame.
            const std::int32_t h = ChooseHardwareVoice(voice->loudness);
            if (h < 0)
                return;
            // c. A once sound that gives way is dropped; a looping one waits
            //    for another hardware voice.
            SoundVoice*& entry = table_[static_cast<std::size_t>(h)];
            if (entry != nullptr) {
                if (entry->once != 0) {
                    entry->state = SoundVoice::Idle;
                    entry->sampleNumber = 0;
                } else {
                    entry->state = SoundVoice::Waiting;
                }
            }
            // d.
            entry = voice;
            voice->state = SoundVoice::Playing;
            voice->hardwareVoice = h;
            // e. The slot's sample is shared by every voice that plays the
            //    slot; its loop is set for this start.
            SoundSample* sample = slots_[static_cast<std::size_t>(voice->sampleNumber)].sample;
            if (sample != nullptr) {
                if (voice->once != 0)
                    sample->SetLoop(sample->Size(), sample->Size());
                else
                    sample->SetLoop(0, sample->Size());
            }
            // f. From the beginning, g. with the voice's settings.
            if (AilSample* handle = Handle(h)) {
                AIL_end_sample(handle);
                if (sample != nullptr)
                    sample->Play(h);
            }
            ApplySettings(*voice, h);
        }
    }
}
