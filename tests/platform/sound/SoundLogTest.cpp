/*
 * Checks the sound kit's event log. Each line is the machine time followed by an event:
 * allocations, a start carrying all the voice's settings, later changes while the voice plays,
 * ends, and master-volume changes. Changes to a voice that is not playing leave no line of their
 * own; their values appear in the next start line. The log belongs to the machine's kit and
 * records nothing until SetEnabled(true).
 */
#include "platform/sound/SoundLog.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

#include <cstdio>
#include <vector>

using testsupport::ScratchDirectory;
using testsupport::TheMachine;

namespace {

class SoundLogTest : public testsupport::MachineTest {};

TEST_F(SoundLogTest, LogsStartsChangesOfPlayingVoicesAndEnds)
{
    ScratchDirectory::WriteText("sfx/drv/DIG.INI", "DRIVER=SB.DIG\n");
    AIL_startup();
    AIL_set_driver_directory("sfx\\drv");
    AilDigitalDriver* driver = nullptr;
    ASSERT_EQ(AIL_install_DIG_INI(&driver), ail::InstallOk);
    platform::SoundLog& log = TheMachine().Kit().Log();
    log.SetEnabled(true);

    const std::vector<std::int8_t> data = {1, 2, 3, -4};
    AilSample* first = AIL_allocate_sample_handle(driver);
    AilSample* second = AIL_allocate_sample_handle(driver);
    // Moving the clock puts the allocations at time 0 and the starts and changes at 5000.
    TheMachine().RunFor(5000);
    for (AilSample* s : {first, second}) {
        AIL_init_sample(s);
        AIL_set_sample_address(s, data.data(), static_cast<std::uint32_t>(data.size()));
        AIL_set_sample_playback_rate(s, 5512);
        AIL_set_sample_volume(s, 8); // not playing yet: not logged
        AIL_set_sample_pan(s, 100);
        AIL_start_sample(s);
        // A change made after the start gets its own line. The start line still shows pan 100 and
        // the default loop count of 1.
        AIL_set_sample_pan(s, s == first ? 0 : 128);
        AIL_set_sample_loop_count(s, 0);
    }
    TheMachine().RunFor(1000);
    AIL_set_sample_volume(second, 100);
    AIL_end_sample(first);
    AIL_end_sample(first); // no longer playing: not logged
    AIL_set_digital_master_volume(driver, 63);

    // FNV-1a of the bytes 01 02 03 FC, worked out by hand.
    std::uint32_t hash = 2166136261u;
    // The loop treats the bytes as unsigned, so the -4 in the data enters the hash as 0xFC.
    for (std::uint8_t b : {0x01, 0x02, 0x03, 0xFC}) {
        hash ^= b;
        hash *= 16777619u;
    }
    // Eight hex digits plus the terminating NUL.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    const std::vector<std::string> expected = {
        "0 allocate voice 0",
        "0 allocate voice 1",
        "5000 start voice 0 size 4 data " + std::string(hex) + " rate 5512 volume 8 pan 100 loops 1",
        "5000 pan voice 0 0",
        "5000 loops voice 0 0",
        "5000 start voice 1 size 4 data " + std::string(hex) + " rate 5512 volume 8 pan 100 loops 1",
        "5000 pan voice 1 128",
        "5000 loops voice 1 0",
        "6000 volume voice 1 100",
        "6000 end voice 0",
        "6000 master 63",
    };
    EXPECT_EQ(log.Lines(), expected);
    // DataHash is the same FNV-1a over the bytes, so a log line's data field identifies the sample
    // contents.
    EXPECT_EQ(platform::SoundLog::DataHash(data.data(), data.size()), hash);
    AIL_uninstall_DIG_driver(driver);
}

TEST_F(SoundLogTest, IsOffUntilEnabled)
{
    platform::SoundLog log;
    // A default-constructed log is disabled, so neither the start nor the note is kept.
    log.Start(1, 0, nullptr, 0, 0, 0, 0, 0);
    log.Note(2, "x");
    EXPECT_TRUE(log.Lines().empty());
    log.SetEnabled(true);
    log.Note(3, "y");
    // Text joins the lines, each written as the time, a space and the text, and each ending in a
    // newline.
    EXPECT_EQ(log.Text(), "3 y\n");
}

} // namespace
