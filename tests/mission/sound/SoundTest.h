// The fixture of the sound daemon's tests: the machine powered on anew,
// fight's engine start-up, the demo sample maps with their samples and the
// driver configuration in the scratch directory, and small sound sources of
// the tests' own (world objects with a voice and a place) in place of the
// scenario's objects.
#pragma once

#include "mission/objects/WorldObject.h"
#include "mission/sound/SoundDaemon.h"
#include "platform/machine/EngineStartup.h"
#include "tests/support/MachineTest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AilSample;

namespace soundtest {

// A source: alive and with a voice unless told otherwise, at its place.
class Source : public WorldObject {
public:
    Source() : voice(this) {}
    explicit Source(const SoundPlace& at) : voice(this), place(at) {}
    std::int32_t Update(float) override { return 0; }

    SoundVoice voice;
    SoundPlace place;
    bool alive = true;
};

class TestSources : public SoundSources {
public:
    SoundVoice* LiveVoice(WorldObject& object) const override
    {
        Source& source = static_cast<Source&>(object);
        return source.alive ? &source.voice : nullptr;
    }
    SoundPlace Place(const WorldObject& object) const override { return static_cast<const Source&>(object).place; }
};

// A place at the distance and bearing (degrees, positive to the right of
// the camera's heading).
SoundPlace At(float distance, float bearingDegrees = 0.0f);

class SoundTest : public testsupport::MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sound on with the given number of hardware voices (sound stays off
    // without DIG.INI).
    void StartSound(int voices);
    // A daemon with the named map ("sfx\snd\smpmap" by default) and a
    // player description whose [Sound] NumOfVoices is the count (none: no
    // [Sound] section); it looks at the sources.
    SoundDaemon& MakeDaemon(int voiceCount, const char* map = "sfx\\snd\\smpmap");
    SoundDaemon& MakeDaemonWithPlayer(const std::string& playerText, const char* map = "sfx\\snd\\smpmap");
    // One frame of the daemon over the sources.
    void Frame(const std::vector<Source*>& sources);
    // Lets machine time pass (the mixer plays on).
    void RunFor(double seconds);
    // Writes a file of the scratch directory (DOS path).
    void WriteFile(const std::string& dosPath, const std::string& text);

    // The kit's view of hardware voice h.
    AilSample* Handle(int h);
    int MixerVoice(int h);
    std::uint32_t Status(int h);
    std::int32_t Pan(int h);
    std::int32_t Volume(int h);
    std::int32_t Rate(int h);
    // The data the mixer plays on hardware voice h, and how far it is.
    const std::int8_t* Data(int h);
    std::uint32_t Position(int h);
    // The data of slot n as loaded.
    const std::int8_t* SlotData(int n);

    platform::EngineStartup startup_;
    std::unique_ptr<SoundDaemon> daemon_;
    TestSources sources_;
};

} // namespace soundtest
