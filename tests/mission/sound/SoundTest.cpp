/*
 * Implements the sound tests' fixture. SetUp writes the fight sample maps and a driver
 * configuration into the scratch directory, then starts fight's engine start-up; TearDown drops
 * the daemon before stopping that start-up. A daemon is built from a generated player description
 * with no scenario and is pointed at the fixture's own sources, and Frame hands those sources to
 * one daemon update. The other helpers read a hardware voice back through the sound system's
 * handle and the kit's mixer, so tests can check what the daemon set.
 */
#include "tests/mission/sound/SoundTest.h"

#include "base/description/DescriptionReader.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "mission/app/FightStartup.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/VoiceMixer.h"
#include "tools/fixturegen/SoundFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cmath>
#include <fstream>

namespace soundtest {

SoundPlace At(float distance, float bearingDegrees)
{
    // The bearing goes to radians; x takes the sine and y the cosine, so At(1600, 90) gives x
    // 1600, y about 0, to the right, and distance2 is 1600 squared.
    const double a = bearingDegrees * 3.14159265358979323846 / 180.0;
    SoundPlace place;
    place.x = static_cast<float>(distance * std::sin(a));
    place.y = static_cast<float>(distance * std::cos(a));
    place.distance2 = distance * distance;
    return place;
}

void SoundTest::SetUp()
{
    MachineTest::SetUp();
    fixturegen::DataSet set;
    fixturegen::AddFightSounds(set);
    set.Add("sfx\\drv\\DIG.INI", fixturegen::TextBytes("DRIVER=SB16.DIG\r\nIO=220\r\nIRQ=5\r\nDMA=1\r\n"));
    ASSERT_TRUE(set.WriteTo(Scratch().Path().string()));
    RegisterFightStartup(startup_);
    startup_.Start();
}

void SoundTest::TearDown()
{
    // The daemon is released first, while the start-up it was made after is still running.
    daemon_.reset();
    startup_.Stop();
    MachineTest::TearDown();
}

void SoundTest::StartSound(int voices)
{
    SoundSystem::Instance().Init();
    SoundSystem::Instance().AllocateVoices(voices);
}

void SoundTest::WriteFile(const std::string& dosPath, const std::string& text)
{
    fixturegen::DataSet set;
    set.Add(dosPath, fixturegen::TextBytes(text));
    ASSERT_TRUE(set.WriteTo(Scratch().Path().string()));
}

SoundDaemon& SoundTest::MakeDaemonWithPlayer(const std::string& playerText, const char* map)
{
    WriteFile("player.des", playerText);
    DescriptionReader player;
    player.Load("player.des");
    // No scenario here; SetSources below makes the daemon read the fixture's sources instead.
    daemon_ = std::make_unique<SoundDaemon>(nullptr);
    daemon_->ParseDescription(map, &player);
    daemon_->SetSources(&sources_);
    return *daemon_;
}

SoundDaemon& SoundTest::MakeDaemon(int voiceCount, const char* map)
{
    fixturegen::TextLines l;
    l("[Sound]").Key("NumOfVoices", voiceCount);
    return MakeDaemonWithPlayer(l.Text(), map);
}

void SoundTest::Frame(const std::vector<Source*>& sources)
{
    // Each Source pointer is upcast in list order, which is the snapshot order the daemon ranks
    // sources by.
    std::vector<WorldObject*> snapshot(sources.begin(), sources.end());
    daemon_->Update(snapshot);
}

void SoundTest::RunFor(double seconds)
{
    // Seconds become whole microseconds of virtual time, so 1.0 is 1000000 and any fraction of a
    // microsecond is dropped.
    platform::Machine::Instance().RunFor(static_cast<std::uint64_t>(seconds * 1e6));
}

AilSample* SoundTest::Handle(int h)
{
    return SoundSystem::Instance().VoiceHandle(h);
}

int SoundTest::MixerVoice(int h)
{
    platform::SoundKit& kit = platform::Machine::Instance().Kit();
    // Finds the mixer voice holding the sound system's handle for h; a null handle never matches,
    // so -1 means none.
    for (int v = 0; v < platform::VoiceMixer::VoiceCount; ++v)
        if (Handle(h) != nullptr && kit.SampleHandle(v) == Handle(h))
            return v;
    return -1;
}

std::uint32_t SoundTest::Status(int h)
{
    return AIL_sample_status(Handle(h));
}

std::int32_t SoundTest::Pan(int h)
{
    return AIL_sample_pan(Handle(h));
}

std::int32_t SoundTest::Volume(int h)
{
    return AIL_sample_volume(Handle(h));
}

std::int32_t SoundTest::Rate(int h)
{
    return AIL_sample_playback_rate(Handle(h));
}

const std::int8_t* SoundTest::Data(int h)
{
    const int v = MixerVoice(h);
    // With no mixer voice for h, Data gives null and Position 0.
    return v < 0 ? nullptr : platform::Machine::Instance().Kit().Mixer().Data(v);
}

std::uint32_t SoundTest::Position(int h)
{
    const int v = MixerVoice(h);
    return v < 0 ? 0 : platform::Machine::Instance().Kit().Mixer().Position(v);
}

const std::int8_t* SoundTest::SlotData(int n)
{
    // An empty slot has no sample, so its data reads as null.
    const SoundSample* sample = daemon_->SlotAt(n).sample;
    return sample != nullptr ? sample->Data() : nullptr;
}

} // namespace soundtest
