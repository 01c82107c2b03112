#include "platform/input/DosConsole.h"

#include "platform/machine/Cpu.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/MachineTest.h"

#include <string>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

platform::DpmiRegisters Int16(std::uint8_t function)
{
    platform::DpmiRegisters regs;
    regs.SetAH(function);
    platform::SoftwareInterrupt(0x16, regs);
    return regs;
}

int DosRead()
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x0800);
    platform::SoftwareInterrupt(0x21, regs);
    return regs.AL();
}

class DosConsoleTest : public testsupport::MachineTest {};

std::vector<int> seen;

// A program's keyboard routine that reads the byte and chains to the BIOS's,
// which reads it again.
void ChainingRoutine(platform::DpmiRegisters& regs)
{
    seen.push_back(platform::PortIn8(0x60));
    TheMachine().DefaultVector(9)(regs);
}

// Key bytes from the keyboard become the words an enhanced keyboard's BIOS
// puts into its buffer (the scan code high, the character low).
TEST_F(DosConsoleTest, TheBiosRoutineMakesEnhancedKeyWords)
{
    struct Case {
        const char* key;
        std::vector<std::uint8_t> bytes;
        std::uint16_t word;
    };
    const Case cases[] = {
        {"a", {0x1E, 0x9E}, 0x1E61},
        {"Shift+a", {0x2A, 0x1E, 0x9E, 0xAA}, 0x1E41},
        {"Ctrl+a", {0x1D, 0x1E, 0x9E, 0x9D}, 0x1E01},
        {"Alt+a", {0x38, 0x1E, 0x9E, 0xB8}, 0x1E00},
        {"Alt+1", {0x38, 0x02, 0x82, 0xB8}, 0x7800},
        {"Alt+P", {0x38, 0x19, 0x99, 0xB8}, 0x1900},
        {"Esc", {0x01, 0x81}, 0x011B},
        {"Enter", {0x1C, 0x9C}, 0x1C0D},
        {"keypad Enter", {0xE0, 0x1C, 0xE0, 0x9C}, 0xE00D},
        {"Tab", {0x0F, 0x8F}, 0x0F09},
        {"Shift+Tab", {0x2A, 0x0F, 0x8F, 0xAA}, 0x0F00},
        {"Ctrl+Tab", {0x1D, 0x0F, 0x8F, 0x9D}, 0x9400},
        {"Backspace", {0x0E, 0x8E}, 0x0E08},
        {"F1", {0x3B, 0xBB}, 0x3B00},
        {"Shift+F1", {0x2A, 0x3B, 0xBB, 0xAA}, 0x5400},
        {"Alt+F10", {0x38, 0x44, 0xC4, 0xB8}, 0x7100},
        {"F11", {0x57, 0xD7}, 0x8500},
        {"Ctrl+F12", {0x1D, 0x58, 0xD8, 0x9D}, 0x8A00},
        {"grey Left", {0xE0, 0x4B, 0xE0, 0xCB}, 0x4BE0},
        {"Ctrl+grey Left", {0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0x9D}, 0x73E0},
        {"Alt+grey Left", {0x38, 0xE0, 0x4B, 0xE0, 0xCB, 0xB8}, 0x9B00},
        {"keypad Left", {0x4B, 0xCB}, 0x4B00},
        {"Ctrl+keypad Left", {0x1D, 0x4B, 0xCB, 0x9D}, 0x7300},
        {"grey Page Up", {0xE0, 0x49, 0xE0, 0xC9}, 0x49E0},
        {"Alt+Page Up", {0x38, 0xE0, 0x49, 0xE0, 0xC9, 0xB8}, 0x9900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Headless().ScriptKeyBytes(TheMachine().Now(), c.bytes);
        platform::DpmiRegisters r = Int16(0x11);
        ASSERT_FALSE(r.zero);
        EXPECT_EQ(r.AX(), c.word);
        r = Int16(0x10);
        EXPECT_EQ(r.AX(), c.word);
        EXPECT_TRUE(Int16(0x11).zero) << "one key, one word";
    }
}

// DOS console input reads the same buffer: a character, or 00h and the scan
// code for a word with 00h or E0h and a scan code.
TEST_F(DosConsoleTest, DosReadsTheWordsAByteAtATime)
{
    Headless().ScriptConsoleWords(0, {0x1E61, 0x4BE0, 0x3B00, 0x00E0, 0xE00D});
    Headless().ScriptConsoleKeys(0, {'x', 0x00, 0x44});
    TheMachine().Poll();
    EXPECT_EQ(TheMachine().Console().Count(), 10);
    const std::vector<int> bytes = {'a', 0x00, 0x4B, 0x00, 0x3B, 0xE0, 0x0D, 'x', 0x00, 0x44};
    std::vector<int> read;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        read.push_back(DosRead());
    EXPECT_EQ(read, bytes);

    // The bytes a DOS script pushes make words for the BIOS services.
    Headless().ScriptConsoleKeys(TheMachine().Now(), {0x00, 0x48, 'q'});
    EXPECT_EQ(Int16(0x10).AX(), 0x4800);
    EXPECT_EQ(Int16(0x10).AX(), 0x0071);
}

TEST_F(DosConsoleTest, TheBiosReadWaitsForAKey)
{
    Headless().ScriptConsoleWords(250000, {0x2C7A});
    EXPECT_TRUE(Int16(0x11).zero);
    EXPECT_EQ(Int16(0x10).AX(), 0x2C7A);
    EXPECT_GE(TheMachine().Now(), 250000u);
    EXPECT_LT(TheMachine().Now(), 250000u + 2 * platform::Machine::WaitStep);

    TheMachine().SetWaitBudget(100000);
    try {
        Int16(0x10);
        FAIL() << "no key came";
    } catch (const testsupport::WaitBudgetExceeded& e) {
        EXPECT_NE(std::string(e.what()).find(platform::DosConsole::BiosReadPlace), std::string::npos);
    }
}

// The bytes come one per routine: a routine that chains to the BIOS
// routine finds the same byte there, and the BIOS keeps its buffer.
TEST_F(DosConsoleTest, AChainedBiosRoutineReadsTheSameByte)
{
    seen.clear();
    TheMachine().SetVector(9, ChainingRoutine);
    Headless().ScriptKeyBytes(0, {0x2A, 0x10, 0x90, 0xAA, 0x11, 0x91});
    TheMachine().Poll();
    EXPECT_EQ(seen, (std::vector<int>{0x2A, 0x10, 0x90, 0xAA, 0x11, 0x91}));
    EXPECT_EQ(Int16(0x10).AX(), 0x1051);
    EXPECT_EQ(Int16(0x10).AX(), 0x1177);
    EXPECT_EQ(TheMachine().EndOfInterruptCount(), 6);
}

} // namespace
