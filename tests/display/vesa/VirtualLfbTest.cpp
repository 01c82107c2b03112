/*
 * Checks the virtual linear framebuffer that makes a banked VESA window look linear: a page-fault
 * handler installed ahead of the previous gate 14 pages in one bank-sized slot of the window and
 * switches the card's bank to it. Each test first sets a paging model, puts a recorder on the
 * page-fault gate and sets a banked mode on the default card. The recorder only sees faults the
 * window passes on. The tests also cover the refusals (long stub, 4 KB granularity, unreachable
 * page tables) and the page-table helpers used underneath.
 */
#include "display/vesa/VirtualLfb.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/dpmi/Processor.h"
#include "tests/display/vesa/VesaTest.h"

#include <vector>

using platform::LinearMemory;
using platform::PagingModel;
using platform::Processor;

namespace {

// One fault as the recorder saw it; the address comes from CR2, not from the frame.
struct Seen {
    std::uint32_t address;
    std::uint32_t errorCode;
    std::uint16_t selector;
};
// Filled by Recorder and cleared in SetUp, so each test sees only its own passed-on faults.
std::vector<Seen> passedOn;

void Recorder(platform::ExceptionFrame& frame)
{
    passedOn.push_back({Processor::Instance().Cr2(), frame.errorCode, frame.codeSelector});
}

class VirtualLfbTest : public vesatest::VesaTest {
protected:
    void SetUp() override
    {
        VesaTest::SetUp();
        passedOn.clear();
    }

    // The default card in a banked 640x480 8-bit mode with the protected-mode
    // bank-switch stub; the page-fault gate before the window is the recorder.
    void Prepare(PagingModel model)
    {
        Processor::Instance().SetPagingModel(model);
        // Installed before GetVirtualLfb so the window's handler has this gate to chain to; tests
        // later check it is restored on removal.
        Processor::Instance().SetGate(14, platform::Gate{Recorder, Processor::HostCode});
        VbeControllerInfo controller;
        ASSERT_EQ(VesaBios::GetControllerInfo(controller), 0x0200);
        ASSERT_EQ(VesaBios::SetMode(0x101), 1);
        // The granularity 64 here matches the 64 passed to GetVirtualLfb; stubLength is filled in
        // with the stub's size.
        stub = VesaBios::CopyPmBankSwitch(64, stubLength);
        ASSERT_NE(stub, nullptr);
    }

    bool Present(std::uint32_t linear)
    {
        // Only a translation with outcome Ok counts as present; a not-present page or missing
        // table reads as false.
        return LinearMemory::Instance().Translate(linear, 1).outcome == LinearMemory::Outcome::Ok;
    }

    const std::uint8_t* stub = nullptr;
    int stubLength = 0;
};

TEST_F(VirtualLfbTest, TouchingTheNextSlotPagesItInAndSwitchesTheBank)
{
    for (PagingModel model : {PagingModel::Extender, PagingModel::RingZero}) {
        // Both models install the window in turn, so the previous iteration's state is cleared
        // first.
        ResetVirtualLfb();
        Prepare(model);
        ASSERT_EQ(VirtualLfbPossible(), 1);
        ASSERT_EQ(GetVirtualLfb(0xA0000, 64, stubLength, stub), VirtualLfbBase);
        EXPECT_TRUE(VirtualLfbInstalled());
        EXPECT_FALSE(Present(0xF0000000u)) << "no slot before the first fault";
        const std::uint16_t flat = VirtualLfbFlatSelector();

        // 0xF000FFFF is the last byte of slot 0, since slots are 64 KB (0x10000) from the base
        // 0xF0000000.
        FarPokeByte(flat, 0xF000FFFFu, 0x11);
        EXPECT_TRUE(Present(0xF0000000u));
        EXPECT_EQ(Card().WindowPosition(0), 0u);
        // 0xF0010000 - 0xF0000000 = 0x10000, one slot size, so this faults slot 1 in and pushes
        // slot 0 out: only one slot is present at a time.
        FarPokeByte(flat, 0xF0010000u, 0x22);
        EXPECT_TRUE(Present(0xF0010000u));
        EXPECT_TRUE(Present(0xF001F000u)) << "all 16 pages of slot 1";
        EXPECT_FALSE(Present(0xF0000000u)) << "slot 0 paged out";
        EXPECT_FALSE(Present(0xF000F000u));
        EXPECT_EQ(Card().WindowPosition(0), 1u) << "the card's bank is the slot";
        // Each byte lands at its offset from the base in card memory, whichever bank was mapped at
        // the time.
        EXPECT_EQ(Card().Memory()[0xFFFF], 0x11);
        EXPECT_EQ(Card().Memory()[0x10000], 0x22);

        // Far into video memory: slot 37.
        FarPokeWord(flat, 0x250000u + 6 + VirtualLfbBase, 0x3344);
        // 0x250006 / 0x10000 = 0x25, so the word write pages in slot 37 and selects bank 37.
        EXPECT_EQ(Card().WindowPosition(0), 0x25u);
        EXPECT_EQ(Card().Memory()[0x250006], 0x44);
        // The word is stored low byte first: 0x44 at offset 0x250006, 0x33 at 0x250007.
        EXPECT_EQ(FarPeekByte(flat, 0xF0250007u), 0x33);
        EXPECT_TRUE(passedOn.empty()) << "every fault was the window's";

        RemoveVirtualLfb();
        EXPECT_FALSE(VirtualLfbInstalled());
        EXPECT_EQ(Processor::Instance().GetGate(14).routine, Recorder) << "the previous gate is back";
        EXPECT_EQ(LinearMemory::Instance().Translate(0xF0000000u, 1).outcome, LinearMemory::Outcome::NotPresent);
        // 0xFFFFFFFF is what PhysicalOfLinear returns for an unmapped address.
        EXPECT_EQ(PhysicalOfLinear(0xF0000000u), 0xFFFFFFFFu) << "the directory is as it was";
    }
}

TEST_F(VirtualLfbTest, FaultsOutsideTheWindowOrFromAnotherSelectorArePassedOnUnchanged)
{
    Prepare(PagingModel::Extender);
    ASSERT_EQ(GetVirtualLfb(0xA0000, 64, stubLength, stub), VirtualLfbBase);
    Processor& cpu = Processor::Instance();
    // 0xF0400000 is 4 MB past the base, which the test treats as outside the window.
    cpu.PageFault(0xF0400000u, 6, Processor::ProgramCode);
    // Inside the window, but selector 0x0008 is not the program's code selector, so the fault is
    // passed on too.
    cpu.PageFault(0xF0000010u, 4, 0x0008);
    cpu.PageFault(0x00100000u, 2, Processor::ProgramCode);
    ASSERT_EQ(passedOn.size(), 3u);
    EXPECT_EQ(passedOn[0].address, 0xF0400000u);
    EXPECT_EQ(passedOn[0].errorCode, 6u);
    EXPECT_EQ(passedOn[1].selector, 0x0008);
    EXPECT_EQ(passedOn[1].errorCode, 4u);
    EXPECT_EQ(passedOn[2].address, 0x00100000u);
    EXPECT_FALSE(Present(0xF0000000u)) << "no slot was paged in";
    EXPECT_EQ(VirtualLfbPresentSlotEntries(), 0u);
}

TEST_F(VirtualLfbTest, AStubLongerThan100BytesInstallsNothing)
{
    Prepare(PagingModel::Extender);
    std::vector<std::uint8_t> longStub(101, 0x90);
    // 101 bytes is one past the limit: nothing is installed and the gate and directory stay
    // untouched.
    EXPECT_EQ(GetVirtualLfb(0xA0000, 64, 101, longStub.data()), 0u);
    EXPECT_FALSE(VirtualLfbInstalled());
    EXPECT_EQ(Processor::Instance().GetGate(14).routine, Recorder);
    EXPECT_EQ(LinearMemory::Instance().Translate(0xF0000000u, 1).outcome, LinearMemory::Outcome::NotPresent);
    std::vector<std::uint8_t> fits(100, 0x90);
    EXPECT_EQ(GetVirtualLfb(0xA0000, 64, 100, fits.data()), VirtualLfbBase);
    // Once installed, further calls return the base without checking the stub again.
    EXPECT_EQ(GetVirtualLfb(0xA0000, 64, 101, longStub.data()), VirtualLfbBase) << "installed already";
}

TEST_F(VirtualLfbTest, NotWhereTheTablesCannotBeReached)
{
    struct Case {
        PagingModel model;
        int possible;
    };
    // Only the Extender and RingZero models allow the window; under a DPMI host or with paging
    // off, GetVirtualLfb returns 0.
    for (const Case c : {Case{PagingModel::DpmiHost, 0}, Case{PagingModel::RingZeroPagingOff, 0},
                         Case{PagingModel::Extender, 1}, Case{PagingModel::RingZero, 1}}) {
        ResetVirtualLfb();
        Prepare(c.model);
        EXPECT_EQ(VirtualLfbPossible(), c.possible) << static_cast<int>(c.model);
        EXPECT_EQ(GetVirtualLfb(0xA0000, 64, stubLength, stub), c.possible ? VirtualLfbBase : 0u);
        EXPECT_EQ(UnderDpmiHost(), c.model == PagingModel::DpmiHost ? 1 : 0);
        // Called even where nothing was installed, so removal must cope with that.
        RemoveVirtualLfb();
    }
}

TEST_F(VirtualLfbTest, FourKilobyteGranularityIsRefused)
{
    Prepare(PagingModel::Extender);
    // A 4 KB granularity is refused outright.
    EXPECT_EQ(GetVirtualLfb(0xA0000, 4, stubLength, stub), 0u);
    EXPECT_FALSE(VirtualLfbInstalled());
}

TEST_F(VirtualLfbTest, PageTableTools)
{
    Prepare(PagingModel::RingZero);
    // OpenPageTables must succeed before the page-table helpers are used; it returns 0 on success.
    ASSERT_EQ(OpenPageTables(), 0);
    EXPECT_EQ(PhysicalOfLinear(0x12345u), 0x12345u) << "the first 4 MB are one to one";
    const int flushes = Processor::Instance().TlbFlushes();
    // Physical 0xB8123 and linear 0x50456 are both rounded down to 0xB8000 and 0x50000, and two
    // consecutive pages are mapped.
    ASSERT_EQ(MapPages(0x000B8123u, 0x00050456u, 2, 3), 0);
    EXPECT_GT(Processor::Instance().TlbFlushes(), flushes);
    EXPECT_EQ(PhysicalOfLinear(0x00050010u), 0x000B8010u) << "both addresses rounded down";
    EXPECT_EQ(PhysicalOfLinear(0x00051010u), 0x000B9010u);
    *platform::ConventionalMemory::Instance().HostPointer(0xB9010) = 0x5C;
    // A byte written through conventional memory at 0xB9010 is read back through the flat selector
    // at 0x51010, proving the second page's mapping.
    EXPECT_EQ(FarPeekByte(VirtualLfbFlatSelector(), 0x00051010u), 0x5C);
    // A range in a directory entry that is not present gets a page table.
    ASSERT_EQ(MapPages(0x000A0000u, 0x40000000u, 1, 3), 0);
    EXPECT_EQ(PhysicalOfLinear(0x40000004u), 0x000A0004u);
    // Undoes the page table added for 0x40000000, so the address is unmapped again.
    RestorePageDirectory();
    EXPECT_EQ(PhysicalOfLinear(0x40000004u), 0xFFFFFFFFu);
}

} // namespace
