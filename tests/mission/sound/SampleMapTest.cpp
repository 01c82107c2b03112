// The sample map: slots with their own samples, slots that share an
// earlier slot's sample, empty slots, the voice count, and the maps of both
// memory settings.
#include "base/sound/SoundSample.h"
#include "tests/mission/sound/SoundTest.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/SoundFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <set>

namespace soundtest {
namespace {

using fixturegen::SampleMapText;
using fixturegen::SampleSlot;

TEST_F(SoundTest, TheDemoMapGivesEverySlotItsSampleVolumeRateAndSpread)
{
    SoundDaemon& daemon = MakeDaemon(8);
    EXPECT_EQ(daemon.SlotsRead(), 84);
    std::set<int> named;
    for (const SampleSlot& s : fixturegen::DemoSampleMap()) {
        const SoundDaemon::Slot& slot = daemon.SlotAt(s.slot);
        if (s.ref >= 0)
            continue;
        named.insert(s.slot);
        ASSERT_NE(slot.sample, nullptr) << s.slot;
        EXPECT_EQ(slot.owned, 1) << s.slot;
        EXPECT_EQ(slot.rate, 11025) << s.slot;
        EXPECT_EQ(slot.volume, s.volume) << s.slot;
        EXPECT_FLOAT_EQ(slot.spread, std::stof(s.spread)) << s.slot;
        // The whole sample loops until the daemon says otherwise.
        const std::vector<std::uint8_t> tone = fixturegen::SlotTone(s.slot);
        ASSERT_EQ(slot.sample->Size(), tone.size()) << s.slot;
        EXPECT_EQ(slot.sample->LoopStart(), 0u);
        EXPECT_EQ(slot.sample->LoopEnd(), tone.size());
        EXPECT_EQ(static_cast<std::uint8_t>(slot.sample->Data()[100] + 128), tone[100]) << s.slot;
    }
    EXPECT_EQ(daemon.SlotAt(5).volume, 60);
    EXPECT_EQ(daemon.SlotAt(82).volume, 127);
    EXPECT_FLOAT_EQ(daemon.SlotAt(23).spread, 0.1f);
    // Slots 8, 19, 30, 66 and 70 share the sample of 7, 18, 29, 65 and 69.
    for (const auto& [slot, ref] : {std::pair{8, 7}, {19, 18}, {30, 29}, {66, 65}, {70, 69}}) {
        EXPECT_EQ(daemon.SlotAt(slot).sample, daemon.SlotAt(ref).sample) << slot;
        EXPECT_EQ(daemon.SlotAt(slot).owned, 0) << slot;
        EXPECT_EQ(daemon.SlotAt(slot).volume, daemon.SlotAt(ref).volume) << slot;
    }
    // The rest is empty, with the base rate 11025.
    for (int n : {0, 36, 50, 63, 73}) {
        EXPECT_EQ(daemon.SlotAt(n).sample, nullptr) << n;
        EXPECT_EQ(daemon.SlotAt(n).rate, 11025) << n;
        EXPECT_EQ(daemon.SlotAt(n).volume, 0) << n;
        EXPECT_EQ(daemon.SlotAt(n).owned, 0) << n;
    }
    EXPECT_EQ(daemon.SlotAt(84).sample, nullptr);
    EXPECT_EQ(daemon.SlotAt(-1).sample, nullptr);
    // Every named slot its own tone.
    std::set<const std::int8_t*> data;
    for (int n : named)
        data.insert(daemon.SlotAt(n).sample->Data());
    EXPECT_EQ(data.size(), named.size());
}

TEST_F(SoundTest, TheLowMemoryMapSharesMoreSamples)
{
    SoundDaemon& daemon = MakeDaemon(8, "sfx\\snd\\smpmap2");
    EXPECT_EQ(daemon.SlotAt(16).sample, daemon.SlotAt(15).sample);
    EXPECT_EQ(daemon.SlotAt(34).sample, daemon.SlotAt(23).sample);
    EXPECT_EQ(daemon.SlotAt(34).rate, 8000);
    EXPECT_EQ(daemon.SlotAt(5).rate, 8000);
}

TEST_F(SoundTest, TheVoiceCountComesFromThePlayerDescription)
{
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"[Sound]\r\nNumOfVoices = 5\r\n", 5},
        {"[Sound]\r\nVolume = 3\r\n", 8},                // no key: 8
        {"[Display]\r\nNumOfVoices = 5\r\n", 8},         // no [Sound]: 8, whatever is current
        {"[Sound]\r\nNumOfVoices = 16\r\n", 16},
        {"[Sound]\r\nNumOfVoices = 20\r\n", 16},         // the table holds 16
        {"[Sound]\r\nNumOfVoices = -3\r\n", 0},
        {"[Sound]\r\nNumOfVoices = 0\r\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDaemonWithPlayer(c.text).VoiceCount(), c.count) << c.text;
    daemon_ = std::make_unique<SoundDaemon>(nullptr);
    daemon_->ParseDescription("sfx\\snd\\smpmap", nullptr);
    EXPECT_EQ(daemon_->VoiceCount(), 8);
}

TEST_F(SoundTest, MissingKeysTakeThePreviousValuesOfTheirType)
{
    // Slot 2 names its file only: its rate and volume are the last integer
    // read (slot 1's volume), and its spread converts the last string read,
    // its own file name (0).
    fixturegen::TextLines l;
    l("[SampleMap]").Key("nam1", "fx01").Key("per1", 9000).Key("vol1", 77).Key("ran1", "0.25");
    l.Key("nam2", "fx02");
    WriteFile("sfx\\snd\\test.des", l.Text());
    SoundDaemon& daemon = MakeDaemon(8, "sfx\\snd\\test");
    EXPECT_EQ(daemon.SlotAt(1).rate, 9000);
    EXPECT_EQ(daemon.SlotAt(2).rate, 77);
    EXPECT_EQ(daemon.SlotAt(2).volume, 77);
    EXPECT_EQ(daemon.SlotAt(2).spread, 0.0f);
    EXPECT_FLOAT_EQ(daemon.SlotAt(1).spread, 0.25f);
    EXPECT_NE(daemon.SlotAt(2).sample, daemon.SlotAt(1).sample);
}

// The program read a reference to the slot itself, a later slot or one
// outside the map without a check; such a slot stays empty.
TEST_F(SoundTest, AReferenceOnlyReachesAnEarlierSlot)
{
    fixturegen::TextLines l;
    l("[SampleMap]").Key("nam3", "fx03").Key("per3", 11025).Key("vol3", 50).Key("ran3", "0.0");
    l.Key("ref4", 3);       // earlier: shared
    l.Key("ref5", 5);       // itself
    l.Key("ref6", 7).Key("nam7", "fx07").Key("per7", 11025).Key("vol7", 50); // later
    l.Key("ref8", -1).Key("ref9", 84).Key("ref10", 1000000);
    l.Key("ref11", 4);      // a slot that refers on
    l.Key("nam12", "").Key("ref12", 3); // an empty name: the reference counts
    WriteFile("sfx\\snd\\test.des", l.Text());
    SoundDaemon& daemon = MakeDaemon(8, "sfx\\snd\\test");
    const SoundSample* three = daemon.SlotAt(3).sample;
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(daemon.SlotAt(4).sample, three);
    EXPECT_EQ(daemon.SlotAt(4).volume, 50);
    for (int n : {5, 6, 8, 9, 10})
        EXPECT_EQ(daemon.SlotAt(n).sample, nullptr) << n;
    EXPECT_NE(daemon.SlotAt(7).sample, nullptr);
    EXPECT_EQ(daemon.SlotAt(11).sample, three);
    EXPECT_EQ(daemon.SlotAt(12).sample, three);
    // Starting the empty slots is refused.
    SoundVoice voice(nullptr);
    for (int n : {5, 6, 8})
        EXPECT_EQ(voice.Start(daemon, n, 1, -1, -1, 4), 0) << n;
}

TEST_F(SoundTest, AMissingMapLeavesTheMissionSilent)
{
    SoundDaemon& daemon = MakeDaemon(6, "sfx\\snd\\nomap");
    EXPECT_EQ(daemon.SlotsRead(), 84);
    EXPECT_EQ(daemon.VoiceCount(), 6);
    for (int n = 0; n < 84; ++n)
        ASSERT_EQ(daemon.SlotAt(n).sample, nullptr) << n;
    EXPECT_EQ(daemon.Play(5), 0);
}

// The demo map cut short, as a copy that stopped leaves it: the slots whose
// keys it still holds are read, every slot whose keys are cut off is empty
// (a slot without nam and ref has no sample), and a map cut before
// [SampleMap] is the silent mission of a missing one. Nothing is fatal:
// the missing keys of the map have their values.
TEST_F(SoundTest, AMapCutShortKeepsTheSlotsItHolds)
{
    const std::string whole = fixturegen::SampleMapText(fixturegen::DemoSampleMap());
    const struct {
        const char* where;
        const char* before; // the map ends just before this line
        int slotsRead;      // slots 0 .. slotsRead - 1 as the whole map gives them
    } cases[] = {
        {"before [SampleMap]", "[SampleMap]", 0},
        {"before slot 7", "nam7 =", 7},
        {"before slot 29", "nam29 =", 29},
    };
    for (const auto& c : cases) {
        const std::size_t at = whole.find(std::string("\r\n") + c.before);
        ASSERT_NE(at, std::string::npos) << c.where;
        WriteFile("sfx\\snd\\cut.des", whole.substr(0, at + 2));
        const testsupport::ExitOutcome outcome =
            testsupport::RunCapturingExit([this] { MakeDaemon(8, "sfx\\snd\\cut"); });
        ASSERT_FALSE(outcome.exited) << c.where << ": " << outcome.console;
        SoundDaemon& cut = *daemon_;
        EXPECT_EQ(cut.SlotsRead(), 84) << c.where;
        int sounding = 0;
        for (const fixturegen::SampleSlot& s : fixturegen::DemoSampleMap()) {
            // The references come last in the demo map: every cut loses them.
            if (s.ref >= 0 || s.slot >= c.slotsRead) {
                EXPECT_EQ(cut.SlotAt(s.slot).sample, nullptr) << c.where << ", slot " << s.slot;
                continue;
            }
            ASSERT_NE(cut.SlotAt(s.slot).sample, nullptr) << c.where << ", slot " << s.slot;
            EXPECT_EQ(cut.SlotAt(s.slot).volume, s.volume) << c.where << ", slot " << s.slot;
            ++sounding;
        }
        EXPECT_EQ(sounding > 0, c.slotsRead > 0) << c.where;
    }
}

// The map cut inside a sample's name on its last line: the part of the
// name left finds no sample, and the map is named with the key, where the
// open named a sample the map never gave. The same part with its line end
// is a name the map gives: its missing sample is named. The whole name
// without a line end (a map edited by hand) finds its sample and is read.
// Cut inside a key's name, the map is named with the cut.
TEST_F(SoundTest, AMapCutInsideASamplesNameIsNamedWithTheKey)
{
    const std::string whole = fixturegen::SampleMapText(fixturegen::DemoSampleMap());
    const std::string name = fixturegen::SlotSampleName(1);
    ASSERT_GE(name.size(), 2u);
    const std::size_t value = whole.find("\r\nnam1 = ") + 9;
    ASSERT_EQ(whole.compare(value, name.size(), name), 0);
    const std::string half = name.substr(0, name.size() / 2);
    const struct {
        const char* where;
        std::string text;
        std::string console; // empty: the map is read
    } cases[] = {
        {"inside the name", whole.substr(0, value) + half, "FILE KEY ERROR: sfx\\snd\\cut.des [SampleMap] nam1\n"},
        {"the part with its line end", whole.substr(0, value) + half + "\r\n",
         "FILE OPEN ERROR: sfx\\snd\\" + half + ".pcm ERRNO: 2\n"},
        {"the whole name without a line end", whole.substr(0, value) + name, ""},
        // Cut inside the first key's name: the map asks for nam0 first,
        // which the file never held; the cut is named with what it left.
        {"inside the first key's name", whole.substr(0, whole.find("\r\nnam1 = ") + 4),
         "FILE KEY ERROR: sfx\\snd\\cut.des [SampleMap] na\n"},
    };
    for (const auto& c : cases) {
        WriteFile("sfx\\snd\\cut.des", c.text);
        const testsupport::ExitOutcome outcome =
            testsupport::RunCapturingExit([this] { MakeDaemon(8, "sfx\\snd\\cut"); });
        EXPECT_EQ(outcome.exited, !c.console.empty()) << c.where;
        EXPECT_EQ(outcome.console, c.console) << c.where;
        if (!outcome.exited) {
            EXPECT_NE(daemon_->SlotAt(1).sample, nullptr) << c.where;
        }
    }
}

TEST_F(SoundTest, AMissingSampleFileIsFatal)
{
    fixturegen::TextLines l;
    l("[SampleMap]").Key("nam1", "fx01").Key("nam2", "gone");
    WriteFile("sfx\\snd\\test.des", l.Text());
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([this] { MakeDaemon(8, "sfx\\snd\\test"); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.console.find("FILE OPEN ERROR: sfx\\snd\\gone.pcm"), std::string::npos) << outcome.console;
}

} // namespace
} // namespace soundtest
