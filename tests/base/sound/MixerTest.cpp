/*
 * Tests Mixer in two states. A default-built mixer has no ports: every setter does nothing, every
 * getter answers 0, and no port is accessed. A mixer given the chip's ports writes each register
 * as an index-port write followed by a data-port write.
 */
#include "base/sound/Mixer.h"

#include "platform/machine/Machine.h"
#include "platform/sound/MixerChip.h"
#include "tests/support/MachineTest.h"

using testsupport::TheMachine;

namespace {

class MixerTest : public testsupport::MachineTest {
};

TEST_F(MixerTest, AbsentMixerTouchesNoPort)
{
    Mixer mixer;
    const std::uint64_t before = TheMachine().Ports().AccessCount();
    mixer.Reset();
    mixer.SetCDVolume(8, 8);
    mixer.SetVoiceVolume(15, 15);
    mixer.SetMasterVolume(15, 15);
    mixer.SetMicVolume(3);
    mixer.SetInput(1, 1);
    mixer.SetOutput(1, 1);
    mixer.SetFmVolume(1, 2);
    mixer.SetLineVolume(1, 2);
    mixer.SetRegister(0x30, 0xFF);
    EXPECT_EQ(mixer.GetMasterVolume(), 0);
    EXPECT_EQ(mixer.GetCDVolume(), 0);
    EXPECT_EQ(mixer.GetRegister(0x04), 0);
    // Comparing the port access count shows that not even a read happened.
    EXPECT_EQ(TheMachine().Ports().AccessCount(), before);
}

TEST_F(MixerTest, PresentMixerWritesIndexThenValue)
{
    Mixer mixer(platform::MixerChip::IndexPort, platform::MixerChip::DataPort);
    TheMachine().Ports().StartLog();
    mixer.SetMasterVolume(15, 3);
    mixer.SetCDVolume(2, 4);
    mixer.SetInput(3, 1);
    mixer.SetOutput(1, 1);
    const auto& log = TheMachine().Ports().Log();
    // Four setters at two port writes each.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0].port, platform::MixerChip::IndexPort);
    EXPECT_EQ(log[0].value, 0x22);
    EXPECT_EQ(log[1].port, platform::MixerChip::DataPort);
    // Master 15 and 3 become 0xF3: left in the high nibble, right in the low.
    EXPECT_EQ(log[1].value, 0xF3);
    const platform::MixerChip& chip = TheMachine().Mixer();
    // CD volume 2 and 4 become 0x24 by the same nibble packing.
    EXPECT_EQ(chip.Register(0x28), 0x24);
    EXPECT_EQ(chip.Register(0x0C), 3 * 2 + 8);
    EXPECT_EQ(chip.Register(0x0E), 2 + 32);
    EXPECT_EQ(mixer.GetMasterVolume(), 0xF3);
    mixer.Reset();
    // Reset reaches the chip once, after which the CD volume reads back 0.
    EXPECT_EQ(chip.Resets(), 1);
    EXPECT_EQ(mixer.GetCDVolume(), 0);
}

} // namespace
