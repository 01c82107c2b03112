/*
 * Exercises the sound kit's driver-level calls on a test machine: parsing the digital driver INI,
 * installing and uninstalling the digital driver, sample handles, the master volume as heard in
 * the headless capture, and the CD audio calls. Each test first writes the INI text it needs into
 * the scratch directory and then drives the kit only through its public calls. Results are read
 * back through return codes, handle status and the headless backend's capture of mixed output.
 */
#include "platform/sound/SoundKit.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/sound/CdDrive.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

#include <string>

using testsupport::ScratchDirectory;
using testsupport::TheMachine;

namespace {

// Adds nothing to MachineTest; the tests reach the machine through TheMachine() and files through
// ScratchDirectory.
class SoundKitTest : public testsupport::MachineTest {
};

TEST_F(SoundKitTest, DigIniFormat)
{
    // The expected driver name and io, irq and dma; -1 means the key was never set.
    struct Case {
        const char* name;
        const char* text;
        int result;
        const char* driver;
        int io, irq, dma;
    };
    // The line is 307 characters long, and the case expects InstallBadIni even though a valid
    // DRIVER line follows, so an over-long line fails the whole file rather than being cut short.
    const std::string longLine = "DEVICE=" + std::string(300, 'x') + "\nDRIVER=A\n";
    // IO is read as hexadecimal: "220" gives 0x220. Keys match in any case, values are trimmed of
    // blanks and the CR, and ';', '#' and section lines are skipped. In every failing case the
    // settings stay at "" and -1, even when a DRIVER line was read before the bad one, so a failed
    // read leaves no partial values.
    const Case cases[] = {
        {"full", "DRIVER=SB16.DIG\nDEVICE=Card\nIO=220\nIRQ=7\nDMA=3\n", ail::InstallOk, "SB16.DIG", 0x220, 7, 3},
        {"driver only, comments and blanks", "; c\n# c\n[section]\n\n  driver = gus.dig  \r\n", ail::InstallOk,
         "gus.dig", -1, -1, -1},
        {"unknown keys skipped", "DRIVER=X\nVOLUME=9\n", ail::InstallOk, "X", -1, -1, -1},
        {"no driver", "IO=220\n", ail::InstallBadIni, "", -1, -1, -1},
        {"empty driver", "DRIVER=\n", ail::InstallBadIni, "", -1, -1, -1},
        {"bad number", "DRIVER=X\nIO=2g0\n", ail::InstallBadIni, "", -1, -1, -1},
        {"negative number", "DRIVER=X\nIRQ=-5\n", ail::InstallBadIni, "", -1, -1, -1},
        {"line without =", "DRIVER=X\nnonsense\n", ail::InstallBadIni, "", -1, -1, -1},
        {"line too long", longLine.c_str(), ail::InstallBadIni, "", -1, -1, -1},
        {"empty file", "", ail::InstallBadIni, "", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written as lower-case "dig.ini" with '/', yet it is read as
        // "sfx\\drv\\DIG.INI", so the lookup maps DOS paths onto the directory without regard to
        // case.
        ScratchDirectory::WriteText("sfx/drv/dig.ini", c.text);
        AilDriverSettings settings;
        EXPECT_EQ(platform::SoundKit::ReadIni("sfx\\drv\\DIG.INI", settings), c.result);
        EXPECT_STREQ(settings.driverFile, c.driver);
        EXPECT_EQ(settings.ioPort, c.io);
        EXPECT_EQ(settings.irq, c.irq);
        EXPECT_EQ(settings.dma, c.dma);
    }
    AilDriverSettings settings;
    // A missing file gives InstallNoIni, not InstallBadIni, so callers can tell absent from
    // malformed.
    EXPECT_EQ(platform::SoundKit::ReadIni("nowhere\\DIG.INI", settings), ail::InstallNoIni);
}

TEST_F(SoundKitTest, DriverInstallAndHandles)
{
    AilDigitalDriver* driver = nullptr;
    AIL_set_driver_directory("sfx\\drv");
    // With no INI present the install fails and leaves the out pointer null.
    EXPECT_EQ(AIL_install_DIG_INI(&driver), ail::InstallNoIni);
    EXPECT_EQ(driver, nullptr);
    ScratchDirectory::WriteText("sfx/drv/DIG.INI", "DRIVER=SB.DIG\n");
    ASSERT_EQ(AIL_install_DIG_INI(&driver), ail::InstallOk);
    ASSERT_NE(driver, nullptr);
    AilDigitalDriver* second = nullptr;
    // A second install while one driver is live is refused with InstallBusy.
    EXPECT_EQ(AIL_install_DIG_INI(&second), ail::InstallBusy);
    AilDriverSettings settings;
    // The file exists only under sfx/drv, so the bare name is found through the driver directory
    // set above. The call answers 1 or 0 instead of an install code.
    EXPECT_EQ(AIL_API_read_INI(&settings, "DIG.INI"), 1);
    EXPECT_EQ(AIL_API_read_INI(&settings, "MISSING.INI"), 0);

    AilSample* a = AIL_allocate_sample_handle(driver);
    AilSample* b = AIL_allocate_sample_handle(driver);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    // A newly allocated handle reports SampleDone, not SampleFree; only a released handle is free.
    EXPECT_EQ(AIL_sample_status(a), ail::SampleDone);
    AIL_release_sample_handle(b);
    EXPECT_EQ(AIL_sample_status(b), ail::SampleFree);
    // A type the kit does not play ends at once.
    static const std::int8_t data[4] = {1, 2, 3, 4};
    AIL_init_sample(a);
    AIL_set_sample_type(a, 1, 0);
    AIL_set_sample_address(a, data, 4);
    AIL_start_sample(a);
    EXPECT_EQ(AIL_sample_status(a), ail::SampleDone);

    AIL_uninstall_DIG_driver(driver);
    // Uninstalling also closes the backend's audio output.
    EXPECT_FALSE(TheMachine().GetBackend().AudioOpen());
    EXPECT_EQ(AIL_sample_status(a), ail::SampleFree) << "handles of an uninstalled driver are dead";
    // A driver that has been uninstalled hands out no more handles.
    EXPECT_EQ(AIL_allocate_sample_handle(driver), nullptr);
}

TEST_F(SoundKitTest, DigitalMasterVolumeIsAppliedToTheOutput)
{
    AilDigitalDriver* driver = nullptr;
    ScratchDirectory::WriteText("DIG.INI", "DRIVER=SB.DIG\n");
    // A null driver reads as volume 0, and the set on the next line is ignored.
    EXPECT_EQ(AIL_digital_master_volume(driver), 0) << "no driver";
    AIL_set_digital_master_volume(driver, 10); // nothing to set
    ASSERT_EQ(AIL_install_DIG_INI(&driver), ail::InstallOk);
    EXPECT_EQ(AIL_digital_master_volume(driver), 127);

    // 22050 bytes at 22050 Hz last one second, far longer than the 20 ms run, so the voice plays
    // for the whole test.
    static std::int8_t data[22050];
    for (std::int8_t& b : data)
        b = 100;
    AilSample* voice = AIL_allocate_sample_handle(driver);
    AIL_init_sample(voice);
    AIL_set_sample_type(voice, ail::Format8BitMono, ail::FlagSigned);
    AIL_set_sample_address(voice, data, sizeof data);
    AIL_set_sample_playback_rate(voice, 22050);
    AIL_set_sample_volume(voice, 127);
    AIL_set_sample_pan(voice, 64);
    AIL_start_sample(voice);
    TheMachine().RunFor(10000);
    // Lowered to 64 after 10 ms: what was mixed before keeps full volume.
    AIL_set_digital_master_volume(driver, 64);
    EXPECT_EQ(AIL_digital_master_volume(driver), 64);
    // Everything captured up to here was mixed at full master volume. The capture is interleaved
    // left/right, so out[before - 2] is the left value of the last full-volume frame.
    const std::size_t before = testsupport::Headless().Captured().size();
    TheMachine().RunFor(10000);
    const auto& out = testsupport::Headless().Captured();
    ASSERT_GT(out.size(), before + 2);
    // 100 × 127 × 64 / 32 = 25,400 at full master; master 64 halves it to 12,800.
    EXPECT_EQ(out[0], 25400);
    EXPECT_EQ(out[before - 2], 25400);
    EXPECT_EQ(out[before], 12800);
    EXPECT_EQ(out[out.size() - 1], 12800);

    // The master volume is clamped to 0..127.
    AIL_set_digital_master_volume(driver, 300);
    EXPECT_EQ(AIL_digital_master_volume(driver), 127);
    AIL_set_digital_master_volume(driver, -1);
    EXPECT_EQ(AIL_digital_master_volume(driver), 0);
    AIL_uninstall_DIG_driver(driver);
    EXPECT_EQ(AIL_digital_master_volume(driver), 0) << "a dead handle reads 0";
    ASSERT_EQ(AIL_install_DIG_INI(&driver), ail::InstallOk);
    EXPECT_EQ(AIL_digital_master_volume(driver), 127) << "full again after the install";
    AIL_uninstall_DIG_driver(driver);
}

TEST_F(SoundKitTest, RedbookOpensOnlyDriveZero)
{
    // Only drive 0 opens; any other number gives null.
    EXPECT_EQ(AIL_redbook_open(1), nullptr);
    AilRedbook* cd = AIL_redbook_open(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(AIL_redbook_status(cd), 0u) << "no disc";
    TheMachine().Cd().InsertDisc({{0, 1000}});
    // Once a disc is in, the status moves from 0 to 3, and it returns to 3 when the play ends
    // below.
    EXPECT_EQ(AIL_redbook_status(cd), 3u);
    std::uint32_t start = 7, end = 7;
    // The disc has one track, so track 2 does not exist and both outputs are set to 0.
    AIL_redbook_track_info(cd, 2, &start, &end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    AIL_redbook_track_info(cd, 1, &start, &end);
    EXPECT_EQ(end, 1000u);
    AIL_redbook_play(cd, start, end);
    EXPECT_EQ(AIL_redbook_status(cd), 1u);
    // One second of machine time is enough for the play of the track to end.
    TheMachine().RunFor(1000000);
    EXPECT_EQ(AIL_redbook_status(cd), 3u);
    AIL_redbook_close(cd);
}

} // namespace
