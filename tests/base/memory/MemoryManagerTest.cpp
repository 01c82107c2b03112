/*
 * Checks the memory manager against a simulated DPMI host whose calls are counted and can be
 * refused or limited. On construction the manager learns the host's version and page size,
 * allocates and locks a block of BigMemoryTestSize to set BigMemory, then unlocks and frees it.
 * Alloc, AllocFilled and AllocNamed raise Current by the allocator's block size, Free lowers it,
 * and Peak keeps the highest Current seen. Static helpers for bit arrays, byte order, copies,
 * fills and transparent copies are checked against plain loops, and HeapDump's console text
 * against its expected layout.
 */
#include "base/memory/MemoryManager.h"

#include "platform/dpmi/DpmiHost.h"
#include "platform/dpmi/ConventionalMemory.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <cstring>
#include <regex>
#include <vector>

using platform::DpmiHost;
namespace dpmi = platform::dpmi;

namespace {

class MemoryManagerTest : public testsupport::MachineTest {};

// The simulated host reports version 0.90 and 4096-byte pages; one lock call is made, for the test
// block, and Current returns to 0 after the block is released.
TEST_F(MemoryManagerTest, StartUpLearnsTheHostAndPassesTheBigMemoryTest)
{
    MemoryManager mm;
    EXPECT_EQ(mm.DpmiVersionMajor(), 0);
    EXPECT_EQ(mm.DpmiVersionMinor(), 90);
    EXPECT_EQ(mm.PageSize(), 4096);
    EXPECT_GT(mm.FreeMemoryInfo()[0], 0u);
    EXPECT_EQ(mm.FreeMemoryInfo()[8], 0xFFFFFFFFu);
    EXPECT_EQ(mm.BigMemory(), 1);
    EXPECT_GE(mm.Peak(), static_cast<std::int32_t>(MemoryManager::BigMemoryTestSize));
    EXPECT_EQ(mm.Current(), 0);
    EXPECT_EQ(DpmiHost::Instance().CallCount(dpmi::LockRegion), 1);
    EXPECT_EQ(DpmiHost::Instance().LockedRegionCount(), 0) << "the test block is unlocked again";
}

TEST_F(MemoryManagerTest, HostThatCannotLock8MegabytesClearsTheFlagButThePeakCountsTheBlock)
{
    // One byte under the test size makes the lock fail: BigMemory is 0, yet the block was
    // allocated and counted in Peak, and nothing stays allocated.
    DpmiHost::Instance().SetLockLimit(MemoryManager::BigMemoryTestSize - 1);
    MemoryManager mm;
    EXPECT_EQ(mm.BigMemory(), 0);
    EXPECT_GE(mm.Peak(), static_cast<std::int32_t>(MemoryManager::BigMemoryTestSize));
    EXPECT_EQ(mm.Current(), 0);
    EXPECT_EQ(mm.BlockCount(), 0);
}

TEST_F(MemoryManagerTest, FailedPageSizeQueryFallsBackTo4096)
{
    // With the page-size query refused, the manager keeps 4096.
    DpmiHost::Instance().Refuse(dpmi::GetPageSize);
    MemoryManager mm;
    EXPECT_EQ(mm.PageSize(), 4096);
}

TEST_F(MemoryManagerTest, CountersFollowTheAllocatorsBlockSizes)
{
    MemoryManager mm;
    // The startup test block set this peak, and the blocks below stay under it.
    const std::int32_t peakAfterStart = mm.Peak();

    void* a = mm.Alloc(100);
    ASSERT_NE(a, nullptr);
    // Counters go by BlockSize, the allocator's own size for the block, which can exceed the 100
    // bytes asked for.
    const auto sizeA = static_cast<std::int32_t>(MemoryManager::BlockSize(a));
    EXPECT_GE(sizeA, 100);
    EXPECT_EQ(mm.Current(), sizeA);

    auto* b = static_cast<std::uint8_t*>(mm.AllocFilled(300, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[299], 0);
    void* c = mm.AllocNamed(50, 7, "ItemData");
    const auto total = sizeA + static_cast<std::int32_t>(MemoryManager::BlockSize(b) + MemoryManager::BlockSize(c));
    EXPECT_EQ(mm.Current(), total);
    EXPECT_EQ(mm.BlockCount(), 3);

    mm.Free(b);
    // Free of null changes no counter.
    mm.Free(nullptr);
    EXPECT_EQ(mm.Current(), sizeA + static_cast<std::int32_t>(MemoryManager::BlockSize(c)));
    mm.Free(a);
    mm.Free(c);
    EXPECT_EQ(mm.Current(), 0);
    EXPECT_EQ(mm.Peak(), peakAfterStart) << "8 MB test block is still the peak";
    EXPECT_EQ(MemoryManager::BlockSize(nullptr), 0u);
}

TEST_F(MemoryManagerTest, PeakNeverDecreases)
{
    DpmiHost::Instance().Refuse(dpmi::LockRegion);
    MemoryManager mm;
    void* big = mm.Alloc(MemoryManager::BigMemoryTestSize * 2);
    ASSERT_NE(big, nullptr);
    // A block twice the test size lifts Peak to exactly the Current of that moment, and freeing it
    // leaves Peak there.
    const std::int32_t peak = mm.Peak();
    EXPECT_EQ(peak, mm.Current());
    mm.Free(big);
    EXPECT_EQ(mm.Current(), 0);
    EXPECT_EQ(mm.Peak(), peak);
}

TEST_F(MemoryManagerTest, GlobalInstanceIsMadeOnFirstUseAndCanBeMadeAnew)
{
    MemoryManager& first = MemoryManager::Instance();
    void* block = first.Alloc(10);
    EXPECT_GT(first.Current(), 0);
    // DestroyInstance deletes the global manager; the next Instance call builds a new one with
    // fresh counters.
    MemoryManager::DestroyInstance();
    MemoryManager& second = MemoryManager::Instance();
    EXPECT_EQ(second.Current(), 0);
    second.Free(block); // a block of the earlier manager is released uncounted
    // The new manager has no record of the block, so Current does not drop below 0.
    EXPECT_EQ(second.Current(), 0);
}

TEST_F(MemoryManagerTest, LockAndUnlock)
{
    MemoryManager mm;
    std::uint8_t region[100];
    // Lock and Unlock take a start and a length, LockRange and UnlockRange a start and an end
    // pointer; each returns 1 on success.
    EXPECT_EQ(mm.Lock(region, sizeof region), 1);
    EXPECT_TRUE(DpmiHost::Instance().IsLocked(region, sizeof region));
    EXPECT_EQ(mm.Unlock(region, sizeof region), 1);
    EXPECT_EQ(mm.LockRange(region, region + 40), 1);
    EXPECT_TRUE(DpmiHost::Instance().IsLocked(region, 40));
    EXPECT_EQ(mm.UnlockRange(region, region + 40), 1);
    EXPECT_EQ(DpmiHost::Instance().LockedRegionCount(), 0);

    const int calls = DpmiHost::Instance().CallCount(dpmi::LockRegion);
    EXPECT_EQ(mm.Lock(nullptr, 16), 0);
    EXPECT_EQ(DpmiHost::Instance().CallCount(dpmi::LockRegion), calls) << "null never reaches the host";

    DpmiHost::Instance().Refuse(dpmi::LockRegion);
    // A refused host call gives 0.
    EXPECT_EQ(mm.Lock(region, sizeof region), 0);
}

TEST_F(MemoryManagerTest, ConventionalMemoryIsAllocatedThroughTheHost)
{
    MemoryManager mm;
    // The result is a linear address, nonzero and a multiple of 16, that ConventionalMemory maps
    // back to host memory; 0 means failure.
    const std::uint32_t linear = mm.AllocConventional(1000);
    ASSERT_NE(linear, 0u);
    EXPECT_EQ(linear % 16, 0u);
    EXPECT_NE(platform::ConventionalMemory::Instance().HostPointer(linear, 1000), nullptr);
    EXPECT_EQ(DpmiHost::Instance().CallCount(dpmi::AllocateDosMemory), 1);
    EXPECT_EQ(mm.AllocConventional(700 * 1024), 0u) << "more than conventional memory holds";
}

TEST(MemoryManagerBits, SetTestAndReverse)
{
    std::uint32_t words[2] = {0, 0};
    // SetBit counts from the most significant end of each word: bit 0 is 0x80000000 of words[0]
    // and bit 33 is 0x40000000 of words[1]. It returns the changed word; any nonzero value sets
    // the bit and 0 clears it.
    EXPECT_EQ(MemoryManager::SetBit(words, 0, 1), 0x80000000u);
    EXPECT_EQ(MemoryManager::SetBit(words, 33, 1), 0x40000000u);
    EXPECT_EQ(words[1], 0x40000000u);
    EXPECT_EQ(MemoryManager::TestBit(words, 32), 0);
    EXPECT_EQ(MemoryManager::TestBit(words, 33), 1);
    EXPECT_EQ(MemoryManager::TestBit(words, 0), 1);
    EXPECT_EQ(MemoryManager::SetBit(words, 31, 5), 0x80000001u);
    EXPECT_EQ(MemoryManager::SetBit(words, 0, 0), 0x00000001u);

    EXPECT_EQ(MemoryManager::ReverseBits(1), 0x80000000u);
    EXPECT_EQ(MemoryManager::ReverseBits(0x12345678u), 0x1E6A2C48u);
    EXPECT_EQ(MemoryManager::SwapBytes32(0x12345678u), 0x78563412u);
    EXPECT_EQ(MemoryManager::SwapBytes16(0x1234), 0x3412);
}

// Copies of every length and alignment agree with a plain byte copy.
TEST(MemoryManagerCopy, CopiesAgreeWithAByteCopyForAllAlignments)
{
    // Covers both variants, each source and destination offset from 0 to 3 and each length below
    // 20; the 0xEE bytes around the span show any write outside it. The source comes first and the
    // destination second.
    for (int onSource = 0; onSource < 2; ++onSource) {
        for (std::size_t srcOff = 0; srcOff < 4; ++srcOff) {
            for (std::size_t dstOff = 0; dstOff < 4; ++dstOff) {
                for (std::size_t n = 0; n < 20; ++n) {
                    std::uint8_t src[32], dst[32], want[32];
                    for (int i = 0; i < 32; ++i) {
                        src[i] = static_cast<std::uint8_t>(i + 1);
                        dst[i] = want[i] = 0xEE;
                    }
                    for (std::size_t i = 0; i < n; ++i)
                        want[dstOff + i] = src[srcOff + i];
                    if (onSource)
                        MemoryManager::CopySourceAligned(src + srcOff, dst + dstOff, n);
                    else
                        MemoryManager::Copy(src + srcOff, dst + dstOff, n);
                    ASSERT_EQ(0, std::memcmp(dst, want, sizeof dst)) << n << " " << srcOff << " " << dstOff;
                }
            }
        }
    }
}

TEST(MemoryManagerCopy, OverlappingCopyUpwardMovesFourByteUnits)
{
    // Destination one byte above the source, 4-aligned destination: after one
    // single byte the rest moves in 4-byte units read before they are written.
    alignas(4) std::uint8_t buffer[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The expected bytes match reading each 4-byte unit before writing it, moving upward.
    // buffer[4..7] gets 4 5 6 7. The next unit reads buffer[7..10] after buffer[7] became 7, so
    // buffer[8..11] gets 7 9 10 11. The last byte copies the already rewritten buffer[11], 11,
    // into buffer[12].
    MemoryManager::Copy(buffer + 3, buffer + 4, 9);
    const std::uint8_t want[16] = {1, 2, 3, 4, 4, 5, 6, 7, 7, 9, 10, 11, 11, 14, 15, 16};
    EXPECT_EQ(0, std::memcmp(buffer, want, sizeof want));
}

TEST(MemoryManagerCopy, RectanglesAndFills)
{
    std::uint8_t src[12];
    for (int i = 0; i < 12; ++i)
        src[i] = static_cast<std::uint8_t>(i + 1);
    // CopyRect takes source, destination, width, rows, then the bytes skipped after each row in
    // the source (2) and in the destination (1), so the second row, 6 7 8, lands at dst[4].
    std::uint8_t dst[12] = {};
    // 3 x 2 rectangle out of rows of 5 into rows of 4.
    MemoryManager::CopyRect(src, dst, 3, 2, 2, 1);
    const std::uint8_t want[12] = {1, 2, 3, 0, 6, 7, 8, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(dst, want, sizeof want));
    std::uint8_t dst2[12] = {};
    MemoryManager::CopyRectSourceAligned(src, dst2, 3, 2, 2, 1);
    EXPECT_EQ(0, std::memcmp(dst2, want, sizeof want));

    std::uint8_t fill[12] = {};
    // FillRect takes width, rows, skip and value: rows of 3 with 5 bytes skipped fill bytes 0 to 2
    // and 8 to 10.
    MemoryManager::FillRect(fill, 3, 2, 5, 0xAB);
    const std::uint8_t wantFill[12] = {0xAB, 0xAB, 0xAB, 0, 0, 0, 0, 0, 0xAB, 0xAB, 0xAB, 0};
    EXPECT_EQ(0, std::memcmp(fill, wantFill, sizeof wantFill));
    MemoryManager::FillRect(fill, 0, 2, 0, 0x11);
    MemoryManager::FillRect(fill, 2, 0, 0, 0x11);
    EXPECT_EQ(0, std::memcmp(fill, wantFill, sizeof wantFill)) << "zero width or rows fill nothing";
    // With no skip the two rows join into bytes 0 to 5.
    MemoryManager::FillRect(fill, 3, 2, 0, 0x22);
    EXPECT_EQ(fill[5], 0x22);
    EXPECT_EQ(fill[6], 0);
    // Fill takes the value before the count.
    MemoryManager::Fill(fill, 0x33, 2);
    EXPECT_EQ(fill[1], 0x33);
    EXPECT_EQ(fill[2], 0x22);
}

TEST(MemoryManagerCopy, TransparentCopiesKeepTheDestinationUnderZeros)
{
    const std::uint8_t src8[] = {0, 5, 0, 7};
    std::uint8_t dst8[] = {1, 1, 1, 1};
    // A zero source byte leaves the destination byte; any other byte is copied.
    MemoryManager::CopyTransparent8(src8, dst8, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(dst8, dst8 + 4), (std::vector<std::uint8_t>{1, 5, 1, 7}));

    // Lengths that are no multiple of the word: the tail is copied too.
    const std::uint8_t srcTail[] = {0, 0, 0, 0, 9, 0, 3};
    std::uint8_t dstTail[] = {1, 1, 1, 1, 1, 1, 1};
    MemoryManager::CopyTransparent8(srcTail, dstTail, 7);
    EXPECT_EQ(std::vector<std::uint8_t>(dstTail, dstTail + 7), (std::vector<std::uint8_t>{1, 1, 1, 1, 9, 1, 3}));

    const std::uint16_t src16[] = {0, 0x1234, 0, 0, 0x0100};
    std::uint16_t dst16[] = {9, 9, 9, 9, 9};
    // Pixels are tested whole: 0x0100 is copied although its low byte is 0.
    MemoryManager::CopyTransparent16(src16, dst16, 5);
    EXPECT_EQ(std::vector<std::uint16_t>(dst16, dst16 + 5), (std::vector<std::uint16_t>{9, 0x1234, 9, 9, 0x0100}));

    // 2 x 2 pixels out of rows of 3 pixels into rows of 2 pixels + 2 bytes.
    const std::uint16_t srcRect[] = {1, 0, 7, 0, 2, 7};
    std::uint16_t dstRect[] = {5, 5, 5, 5, 5, 5};
    // Both skips count bytes: 2 bytes pass over one source pixel and one destination pixel.
    // Destination rows are therefore 3 pixels long, the second row starts at dstRect[3], and only
    // the nonzero pixels 1 and 2 land.
    MemoryManager::CopyRectTransparent16(srcRect, dstRect, 2, 2, 2, 2);
    EXPECT_EQ(std::vector<std::uint16_t>(dstRect, dstRect + 6), (std::vector<std::uint16_t>{1, 5, 5, 5, 2, 5}));
}

TEST(MemoryManagerCopy, TransparentCopiesNeverReadPastTheirSource)
{
    // Sources allocated at their exact size: AddressSanitizer reports a read
    // past the end.
    for (std::size_t n = 1; n <= 9; ++n) {
        // Lengths 1 to 9 give every remainder modulo 4 and modulo 8.
        std::vector<std::uint8_t> src(n, 4);
        std::vector<std::uint8_t> dst(n, 0);
        MemoryManager::CopyTransparent8(src.data(), dst.data(), n);
        EXPECT_EQ(dst, src);
        std::vector<std::uint16_t> src16(n, 0x0404);
        std::vector<std::uint16_t> dst16(n, 0);
        MemoryManager::CopyTransparent16(src16.data(), dst16.data(), n);
        EXPECT_EQ(dst16, src16);
    }
}

TEST_F(MemoryManagerTest, HeapDumpWalksTheManagersOwnRecord)
{
    MemoryManager mm;
    // A block whose data begins with the letters of the old named-block
    // format and a huge "length": the dump must not take anything from it.
    auto* named = static_cast<std::uint8_t*>(mm.Alloc(24));
    std::memcpy(named, "TORV\xff\xff\xff\x7f" "ABCDEFGHIJKLMNOP", 24);
    auto* plain = static_cast<std::uint8_t*>(mm.AllocFilled(100, 'x'));

    testsupport::ConsoleCapture capture;
    mm.HeapDump("test");
    const std::string& out = capture.Text();
    const std::string line(61, '-');
    // The dump opens with a newline, a line of 61 dashes and the given name; rfind at position 0
    // checks only that prefix.
    EXPECT_EQ(out.rfind("\n" + line + "\nHeapDump: test\n\n", 0), 0u);
    // The block's data is listed byte by byte, printable bytes as letters and others as $ and hex,
    // and nothing from its leading bytes is read as a block name.
    EXPECT_NE(out.find("T O R V $ff $ff $ff $7f A B"), std::string::npos);
    EXPECT_EQ(out.find("TORVANE node"), std::string::npos);
    // 64 data bytes at most for the 100-byte block.
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i)
        sixtyFour += "x ";
    // A block's data line stops after 64 bytes.
    EXPECT_NE(out.find("data: " + sixtyFour + "\n"), std::string::npos);
    EXPECT_NE(out.find("OK - end of heap\n"), std::string::npos);
    const int used = static_cast<int>(MemoryManager::BlockSize(named) + MemoryManager::BlockSize(plain));
    // SumUsedBlocks adds the allocator's BlockSize of each live block.
    EXPECT_NE(out.find("SumUsedBlocks: " + std::to_string(used) + "     SumFreeBlocks: "), std::string::npos);
    EXPECT_NE(out.find("SumUsedTorvaneBlocks(netto): 0\n\nHeapDump END: test \n" + line + "\n"), std::string::npos);
    // Each used-block line gives the address in lower-case hex and the size in two zero-padded
    // fields, the second allowing hex digits.
    EXPECT_TRUE(std::regex_search(out, std::regex("  USED block at 0x[0-9a-f]+ of size 00[0-9][0-9]/00[0-9A-F][0-9A-F]  data: ")));
    mm.Free(named);
    mm.Free(plain);
}

TEST_F(MemoryManagerTest, HeapDumpOfAnEmptyManager)
{
    MemoryManager mm;
    testsupport::ConsoleCapture capture;
    mm.HeapDump("empty");
    // With no block the dump says the heap is empty and the sums are 0.
    EXPECT_NE(capture.Text().find("OK - heap is empty\nSumUsedBlocks: 0 "), std::string::npos);
}

} // namespace
