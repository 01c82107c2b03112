// The VESA survey against the stand-in's display cards: which modes are
// usable, the memory, the version and the OEM string in section VESA.
#include "setup/app/SetupState.h"
#include "setup/ini/VesaSurvey.h"
#include "tests/setup/SetupTest.h"
#include "tests/support/ExitCapture.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"
#include "platform/video/CardProfiles.h"
#include "platform/video/VideoCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::CardProfile;

namespace {

// Every test in this fixture surveys the card chosen with Use() and writes into C:\SETUP.INI,
// which the test fills first; Ini() reads the result back.
class VesaSurveyTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        std::snprintf(SETUP_State.iniPath, sizeof SETUP_State.iniPath, "C:\\SETUP.INI");
    }
    // Switches the machine's display card to the given profile, so that later VESA calls answer as
    // that card.
    static void Use(const CardProfile& profile) { platform::Machine::Instance().Card().SelectProfile(profile); }
    std::string Ini()
    {
        const std::vector<std::uint8_t> b = Sandbox().ReadBytes("C:\\SETUP.INI");
        return std::string(b.begin(), b.end());
    }
};

// Section VESA as the survey writes it: "Y" or "N" for the thirteen modes
// in the table's order (1024x768x16.2M first, 640x400x256 last).
std::string Section(const char* usable, const char* memory, const char* minor, const char* major, const std::string& oem)
{
    static const char* const keys[] = {"MODE_1024x768x16.2M", "MODE_800x600x16.2M", "MODE_640x480x16.2M",
                                       "MODE_1024x768x64k",   "MODE_800x600x64k",   "MODE_640x480x64k",
                                       "MODE_1024x768x32k",   "MODE_800x600x32k",   "MODE_640x480x32k",
                                       "MODE_1024x768x256",   "MODE_800x600x256",   "MODE_640x480x256",
                                       "MODE_640x400x256"};
    std::string text = "[VESA]\r\n";
    // usable holds one 'Y' or 'N' for each of the 13 keys, in the table's order.
    for (int i = 0; i < 13; ++i)
        text += std::string(keys[i]) + "=" + usable[i] + "\r\n";
    text += std::string("MEMORY=") + memory + "\r\nVESA_VERSION_SUBNUMBER=" + minor + "\r\nVESA_VERSION_NUMBER=" + major +
            "\r\nOEM=" + oem + "\r\n";
    return text;
}

TEST_F(VesaSurveyTest, EachCardWritesItsModesMemoryVersionAndOem)
{
    // Mode 0x101 (640x480x256) fails its information call and mode 0x105 (1024x768x256) reports
    // itself unsupported, so the expected string has N at index 11 and at index 9 where the plain
    // VBE 2.0 row has Y.
    CardProfile failing = platform::cards::Vbe2();
    failing.oem = "Card with a silent mode";
    for (platform::CardMode& m : failing.modes) {
        if (m.number == 0x101)
            m.answers = false;   // listed, but the mode-information call fails
        if (m.number == 0x105)
            m.supported = false; // attributes AND 3 give 2
    }
    CardProfile blocks2 = platform::cards::Vbe2();
    // 32 blocks of 64 KB make the 2097152 bytes the row expects.
    blocks2.memoryBlocks = 32;
    struct Case {
        const char* name;
        CardProfile card;
        std::string section;
        int modeCalls; // mode-information calls made (listed modes only)
    };
    const Case cases[] = {
        {"VBE 2.0, 4 MB", platform::cards::Vbe2(),
         Section("NYYYYYYYYYYYY", "4194304", "0", "2", "Stand-in VBE 2.0 display card"), 12},
        {"VBE 1.2, 2 MB", platform::cards::Banked64(),
         Section("NYYYYYYYYYYYY", "2097152", "2", "1", "Stand-in VBE 1.2 banked card"), 12},
        {"the list inside the block", platform::cards::InBlock(),
         Section("NNNNYYNYYNYYY", "2097152", "2", "1", "Stand-in VBE 1.2 card, modes in the block"), 7},
        {"a failing information call, an unsupported mode", failing,
         Section("NYYYYYYYYNYNY", "4194304", "0", "2", "Card with a silent mode"), 12},
        {"2 MB on VBE 2.0", blocks2, Section("NYYYYYYYYYYYY", "2097152", "0", "2", "Stand-in VBE 2.0 display card"),
         12},
    };
    for (const Case& c : cases) {
        Use(c.card);
        Sandbox().WriteText("C:\\SETUP.INI", "[VESA]\r\n");
        // Interrupt calls are counted as a difference, because earlier rows and SetUp have already
        // made some.
        const int before = platform::DpmiHost::Instance().CallCount(platform::dpmi::SimulateRealModeInterrupt);
        EXPECT_EQ(SETUP_VesaPresent(), 1) << c.name;
        EXPECT_EQ(SETUP_WriteVesaKeys(), 1) << c.name;
        EXPECT_EQ(Ini(), c.section) << c.name;
        // The query of SETUP_VesaPresent, the survey's own and one call a
        // listed mode.
        EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::SimulateRealModeInterrupt) - before,
                  2 + c.modeCalls)
            << c.name;
    }
}

TEST_F(VesaSurveyTest, WithoutVesaNothingIsWrittenAndTheBlocksAreKept)
{
    Use(platform::cards::NoVesa());
    Sandbox().WriteText("C:\\SETUP.INI", "[VESA]\r\n");
    EXPECT_EQ(SETUP_VesaPresent(), 0);
    EXPECT_EQ(SETUP_WriteVesaKeys(), 0);
    EXPECT_EQ(Ini(), "[VESA]\r\n");
    // One conventional-memory allocation in all, even though both calls above ran.
    EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::AllocateDosMemory), 1)
        << "the controller block once, kept for the run";
    // No setup.ini: the survey answers 1 and writes nothing.
    Use(platform::cards::Vbe2());
    Sandbox().WriteText("C:\\SETUP.INI", "");
    std::snprintf(SETUP_State.iniPath, sizeof SETUP_State.iniPath, "C:\\NONE.INI");
    EXPECT_EQ(SETUP_WriteVesaKeys(), 1);
    EXPECT_FALSE(Sandbox().Exists("C:\\NONE.INI"));
}

TEST_F(VesaSurveyTest, AModeNotListedIsNotAskedFor)
{
    // A list of 16-bit mode numbers ending in 0xFFFF, as a card reports them, built in
    // conventional memory; three entries take the 6 bytes mapped here.
    const std::uint32_t list = SETUP_DosAlloc(8);
    std::uint8_t* p = platform::ConventionalMemory::Instance().HostPointer(list, 6);
    const std::uint16_t modes[] = {0x101, 0x103, 0xFFFF};
    for (int i = 0; i < 3; ++i)
        platform::Put16(p + 2 * i, modes[i]);
    const int before = platform::DpmiHost::Instance().CallCount(platform::dpmi::SimulateRealModeInterrupt);
    // 0x105 is not in the list, so the answer is 0 and no interrupt is made; the listed 0x103
    // costs exactly one call.
    EXPECT_EQ(SETUP_VesaModeUsable(0x105, list), 0);
    EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::SimulateRealModeInterrupt), before);
    EXPECT_EQ(SETUP_VesaModeUsable(0x103, list), 1);
    EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::SimulateRealModeInterrupt), before + 1);
}

TEST_F(VesaSurveyTest, NoConventionalMemoryIsFatal1049WithoutAText)
{
    // With the conventional-memory allocation refused, SETUP_VesaPresent ends the program with
    // code 255, and the console shows only the error number, with no text explaining it.
    platform::DpmiHost::Instance().Refuse(platform::dpmi::AllocateDosMemory);
    const auto outcome = testsupport::RunCapturingExit([] { SETUP_VesaPresent(); });
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1049 !\n");
}

} // namespace
