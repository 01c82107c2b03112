// The sound daemon in the running mission: the scenario reads the sample map
// of its memory setting, fight gives the sound system the daemon's voice
// count before the first frame, and the daemon runs in every frame.
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/sound/SoundLog.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/SoundFixtures.h"

#include <cstdio>
#include <functional>

namespace {

class FightSoundTest : public testsupport::MachineTest {};

// Runs fight with these options and calls check at frame 5. beforeStart, when given, runs before
// the run starts, and the run's console is shown if the check was not reached.
void AtFrame5(const fixturegen::FightInOptions& options, const std::function<void(Scenario&)>& check,
              const std::function<void()>& beforeStart = nullptr)
{
    std::string console;
    EXPECT_TRUE(runner::CheckScenarioAtFrame(options, 5, check, beforeStart, &console)) << console;
}

TEST_F(FightSoundTest, TheMissionReadsTheSampleMapAndAllocatesTheDaemonsVoices)
{
    fixturegen::FightInOptions options;
    // Six voices with flipped stereo. The check below reads both values back from the daemon.
    options.voices = 6;
    options.flipStereo = 1;
    AtFrame5(options, [](Scenario& s) {
        SoundDaemon* daemon = s.GetSoundDaemon();
        ASSERT_NE(daemon, nullptr);
        EXPECT_EQ(daemon->GetScenario(), &s);
        // The daemon reads 84 slots, 0 to 83, as in the sample map tests.
        EXPECT_EQ(daemon->SlotsRead(), 84);
        EXPECT_EQ(daemon->VoiceCount(), 6);
        EXPECT_EQ(daemon->FlipStereo(), 1);
        EXPECT_EQ(daemon->Time(), s.Time());
        ASSERT_NE(daemon->SlotAt(5).sample, nullptr);
        EXPECT_EQ(daemon->SlotAt(5).rate, 11025);
        // In the normal map slots 15 and 16 have different samples; the low-memory test below
        // expects them to share one.
        EXPECT_NE(daemon->SlotAt(16).sample, daemon->SlotAt(15).sample) << "the normal map";
        ASSERT_TRUE(SoundSystem::Instance().Enabled());
        // The sound system gets the daemon's voice count before the first frame.
        EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 6u);
        // A click in the running mission plays on the first hardware voice.
        EXPECT_EQ(daemon->Play(5, 1, -1, -1, 1), 1);
        // The started voice takes the scenario's current time as its start time.
        EXPECT_EQ(daemon->OwnVoice(2).startTime, s.Time());
    });
}

TEST_F(FightSoundTest, TheLowMemorySettingReadsTheSecondMapAndMoreThan16VoicesAre16)
{
    fixturegen::FightInOptions options;
    options.voices = 20;
    // A lock limit of 4 MiB (4194304 bytes) picks the low-memory setting. Its map shares 15's
    // sample with 16 and plays at 8000; the 20 requested voices become 16.
    AtFrame5(
        options,
        [](Scenario& s) {
            SoundDaemon& daemon = *s.GetSoundDaemon();
            EXPECT_EQ(daemon.SlotAt(16).sample, daemon.SlotAt(15).sample);
            EXPECT_EQ(daemon.SlotAt(5).rate, 8000);
            EXPECT_EQ(daemon.VoiceCount(), 16);
            EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 16u);
        },
        [] { platform::DpmiHost::Instance().SetLockLimit(4 * 1024 * 1024); });
}

TEST_F(FightSoundTest, AnOwnSoundPlaysInTheRunningMission)
{
    runner::ProgramRun run = runner::FightRun();
    // A soundLog run writes a log line for each sound it plays, and result.soundLog returns those
    // lines.
    run.timeLimit = 1.5;
    run.soundLog = true;
    int frames = 0;
    // At frame 5, slot 22 plays through the current application's scenario. frames keeps the last
    // frame number, to show the run went past that frame.
    run.onFrame = [&](std::uint64_t frame) {
        if (frame == 5) {
            Scenario& s = FightApplication::Current()->GetScenario();
            s.GetSoundDaemon()->Play(22);
        }
        frames = static_cast<int>(frame);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_GT(frames, 8);
    // The log names the tone of slot 22 by its hash (of the data as played,
    // signed).
    std::vector<std::int8_t> tone;
    // SlotTone gives unsigned bytes. Adding 128 and casting gives the signed data as played: 0
    // becomes -128, 128 becomes 0 and 255 becomes 127.
    for (std::uint8_t b : fixturegen::SlotTone(22))
        tone.push_back(static_cast<std::int8_t>(b + 128));
    char start[64];
    // The marker holds the size and an 8-digit hex hash. The blanks around it keep it from
    // matching inside a longer number.
    std::snprintf(start, sizeof start, " size %zu data %08x ", tone.size(),
                  static_cast<unsigned>(platform::SoundLog::DataHash(tone.data(), tone.size())));
    int starts = 0;
    for (const std::string& line : result.soundLog)
        starts += line.find(start) != std::string::npos ? 1 : 0;
    // Exactly one log line with the marker means slot 22's tone started once.
    EXPECT_EQ(starts, 1) << start;
}

} // namespace
