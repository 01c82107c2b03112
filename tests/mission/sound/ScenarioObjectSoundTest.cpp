// The voices of scenario objects: the daemon places them by the second
// copies of their view records and ranks only live objects; a destroyed
// object's voice is stopped.
#include "mission/sound/SoundDaemon.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tools/fixturegen/SoundFixtures.h"

namespace {

class ObjectSoundTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        fixturegen::DataSet set;
        fixturegen::AddFightSounds(set);
        ASSERT_TRUE(set.WriteTo(Scratch().Path().string()));
    }
    void TearDown() override
    {
        daemon.reset();
        ObjectTest::TearDown();
    }
    SoundDaemon& MakeDaemon()
    {
        daemon = std::make_unique<SoundDaemon>(&MakeScenario());
        daemon->ParseDescription("sfx\\snd\\smpmap", nullptr);
        return *daemon;
    }
    std::unique_ptr<SoundDaemon> daemon;
};

TEST_F(ObjectSoundTest, TheDaemonHearsALiveObjectWhereItsViewRecordPutsIt)
{
    SoundDaemon& sound = MakeDaemon();
    EXPECT_EQ(sound.Sources(), &SoundSources::ScenarioObjects());
    objecttest::TestObject& craft = Make(Vector(1000.0f, 1000.0f, 900.0f));
    SoundVoice voice(&craft);
    craft.voice = &voice;
    // The first copies say "here"; the second copies, which the daemon
    // reads, 1600 units to the right.
    craft.view.horizontalDistance2 = 0.0f;
    craft.view.headingPosition = Vector(0.0f, 0.0f, 0.0f);
    craft.view.horizontalDistance2Copy = 1600.0f * 1600.0f;
    craft.view.headingPosition2 = Vector(1600.0f, 0.0f, 0.0f);
    ASSERT_EQ(voice.Start(sound, 23, 0, 100, 11025, 4), 1);
    EXPECT_EQ(voice.startTime, 1.0f) << "the scenario time";
    WorldObject* snapshot[] = {&craft};
    sound.Update(snapshot);
    EXPECT_EQ(voice.effectiveVolume, 50);
    EXPECT_EQ(voice.loudness, 200.0f);
    EXPECT_EQ(sound.Pan(craft), 128);
    EXPECT_EQ(voice.state, SoundVoice::Playing) << "assigned (sound is off)";
    // Sound off: the hardware voice reads free next frame.
    sound.Update(snapshot);
    EXPECT_EQ(voice.state, SoundVoice::Idle);

    // An object that is not alive is not heard.
    voice.Start(*daemon, 23, 0, 100, 11025, 4);
    craft.state = ScenarioObject::Unborn;
    voice.effectiveVolume = -1;
    sound.Update(snapshot);
    EXPECT_EQ(voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(voice.effectiveVolume, -1);
    // Nor is one without a voice.
    craft.state = ScenarioObject::Alive;
    craft.voice = nullptr;
    sound.Update(snapshot);
    EXPECT_EQ(voice.state, SoundVoice::StartRequested);
}

TEST_F(ObjectSoundTest, DyingStopsTheObjectsVoice)
{
    MakeDaemon();
    objecttest::TestObject& a = Make(Vector(0.0f, 0.0f, 900.0f));
    SoundVoice voice(&a);
    a.voice = &voice;
    voice.Start(*daemon, 4, 0, -1, -1, 3);
    a.Die();
    EXPECT_EQ(a.state, ScenarioObject::Destroyed);
    EXPECT_EQ(voice.state, SoundVoice::Idle);
    EXPECT_EQ(voice.sampleNumber, 0);
    // A playing voice is ended by the daemon's next pass.
    objecttest::TestObject& b = Make(Vector(0.0f, 0.0f, 900.0f));
    SoundVoice playing(&b);
    b.voice = &playing;
    playing.Start(*daemon, 4, 0, -1, -1, 3);
    playing.state = SoundVoice::Playing;
    b.Die();
    EXPECT_EQ(playing.state, SoundVoice::StopRequested);
    // An object without a voice dies quietly.
    objecttest::TestObject& c = Make(Vector(0.0f, 0.0f, 900.0f));
    c.Die();
    EXPECT_EQ(c.state, ScenarioObject::Destroyed);
}

} // namespace
