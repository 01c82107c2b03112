/*
 * Tests the BASEMEM allocator against an emulated DPMI host and emulated conventional memory. In
 * the flags, the low byte picks the memory type (1 for linear memory, 2 for DOS memory), 0x100
 * fills a new block with zero instead of 0xCC, and 0x200 locks it. Blocks are found again through
 * a table of entries, and every failure pushes a record onto the error stack, which Messages reads
 * and empties. SetUp calls BASEMEM_Init and counts the host's descriptors and DOS blocks at that
 * point. ExpectNothingLeft then checks that allocations, frees, resizes and BASEMEM_Exit bring
 * every count back to that start.
 */
#include "setup/support/BaseMemory.h"

#include "setup/support/ErrorStack.h"
#include "tests/setup/SetupTest.h"
#include "tests/support/ExitCapture.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiHost.h"

#include <cstring>
#include <string>
#include <vector>

using platform::ConventionalMemory;
using platform::DpmiHost;
namespace dpmi = platform::dpmi;

namespace {

class BaseMemoryTest : public setuptest::SetupTest {
protected:
    // The host is one shared instance, so the fixture compares counts rather than absolute values.
    DpmiHost& host = DpmiHost::Instance();
    int descriptorsAtStart = 0;
    int dosBlocksAtStart = 0;

    void SetUp() override
    {
        SetupTest::SetUp();
        ASSERT_EQ(BASEMEM_Init(), 1);
        // Counted after BASEMEM_Init, so whatever Init itself holds is part of the start.
        descriptorsAtStart = host.DescriptorCount();
        dosBlocksAtStart = ConventionalMemory::Instance().BlockCount();
    }

    // The error stack's messages without the "(line ... of file kzbasmem)"
    // part, which follows the source; the stack is empty afterwards.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const std::string& line : TakeErrors()) {
            // Cut at the "(line" part, so expectations do not depend on line numbers. The check
            // below confirms that the 18-character tail names kzbasmem.
            const std::size_t cut = line.find("\n(line ");
            messages.push_back(line.substr(0, cut));
            if (cut != std::string::npos) {
                EXPECT_EQ(line.substr(line.size() - 18), " of file kzbasmem)") << line;
            }
        }
        return messages;
    }

    // Nothing of the library's or the host's is left over.
    void ExpectNothingLeft(const std::string& context)
    {
        // Covers table entries, descriptors, linear blocks, DOS blocks and locks, each of which a
        // failed or partial operation could leave behind.
        EXPECT_EQ(BASEMEM_UsedEntries(), 0) << context;
        EXPECT_EQ(host.DescriptorCount(), descriptorsAtStart) << context;
        EXPECT_EQ(host.LinearBlockCount(), 0) << context;
        EXPECT_EQ(ConventionalMemory::Instance().BlockCount(), dosBlocksAtStart) << context;
        EXPECT_EQ(host.LockedRegionCount(), 0) << context;
    }

    static bool AllBytes(const void* p, std::uint32_t n, std::uint8_t value)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::uint32_t i = 0; i < n; ++i)
            if (b[i] != value)
                return false;
        return true;
    }
};

TEST_F(BaseMemoryTest, OneByteGivesAPageOfLinearMemoryOrAParagraphOfDosMemory)
{
    struct Case {
        std::uint32_t flags;
        std::uint32_t blockSize;
        std::uint8_t fill;
    };
    // A linear block is at least one 4096-byte page and a DOS block one 16-byte paragraph. The
    // fill is 0xCC unless 0x100 is set.
    const Case cases[] = {
        {0x001, 4096, 0xCC},
        {0x101, 4096, 0x00},
        {0x002, 16, 0xCC},
        {0x102, 16, 0x00},
    };
    for (const Case& c : cases) {
        const std::uint32_t type = c.flags & 0xFF;
        const std::uint32_t before = BASEMEM_GetLargestFree(type);
        auto* block = static_cast<std::uint8_t*>(BASEMEM_Alloc(1, c.flags));
        ASSERT_NE(block, nullptr) << c.flags;
        // The block size is measured as the drop in the largest free block.
        EXPECT_EQ(before - BASEMEM_GetLargestFree(type), c.blockSize) << c.flags;
        EXPECT_TRUE(AllBytes(block, c.blockSize, c.fill)) << c.flags;
        if (type == BASEMEM_TYPE_DOS) {
            // Below 1 MB, in the emulated conventional memory.
            std::uint8_t* first = ConventionalMemory::Instance().HostPointer(0);
            // DOS blocks come from the arena between offsets 0x10000 and 0xA0000 of conventional
            // memory.
            EXPECT_GE(block, first + 0x10000);
            EXPECT_LE(block + 16, first + 0xA0000);
        }
        EXPECT_EQ(BASEMEM_Free(block), 1);
    }
    // A size of 0 gives null but pushes no error.
    EXPECT_EQ(BASEMEM_Alloc(0, 0x101), nullptr);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1) << "a size of 0 is no error";
    ExpectNothingLeft("after the frees");
}

TEST_F(BaseMemoryTest, ALinearBlockIsReachedThroughItsOwnDescriptor)
{
    // 5000 bytes rounds up to two pages, 8192, so the block's descriptor has the limit 8191.
    auto* block = static_cast<std::uint8_t*>(BASEMEM_Alloc(5000, 0x101));
    ASSERT_NE(block, nullptr);
    // One descriptor more, based at the block, with the limit of 8192 bytes.
    ASSERT_EQ(host.DescriptorCount(), descriptorsAtStart + 1);
    block[8191] = 0x5A;
    std::uint16_t selector = 0;
    // Steps through LDT selectors with privilege level 3 (low bits 7) until one with this limit
    // turns up.
    for (std::uint32_t s = 0x0107; s <= 0xFFFF && selector == 0; s += 8)
        if (host.Find(static_cast<std::uint16_t>(s)) != nullptr && host.Find(static_cast<std::uint16_t>(s))->limit == 8191)
            selector = static_cast<std::uint16_t>(s);
    ASSERT_NE(selector, 0);
    std::uint8_t byte = 0;
    // Reading through the selector finds the byte written at the block's last offset, so the
    // descriptor's base is the block.
    platform::FarRead(selector, 8191, &byte, 1);
    EXPECT_EQ(byte, 0x5A);
    BASEMEM_Free(block);
}

TEST_F(BaseMemoryTest, TheFiftyFirstBlockFindsNoEntry)
{
    std::vector<void*> blocks;
    // 50 blocks, alternating the two types, fill every table entry.
    for (int i = 0; i < 50; ++i) {
        blocks.push_back(BASEMEM_Alloc(16, i % 2 ? 0x101 : 0x102));
        ASSERT_NE(blocks.back(), nullptr) << i;
    }
    EXPECT_EQ(BASEMEM_Alloc(16, 0x101), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: No free entry in table."});
    // Freeing one entry makes room for exactly one more allocation.
    EXPECT_EQ(BASEMEM_Free(blocks[17]), 1);
    blocks[17] = BASEMEM_Alloc(16, 0x101);
    EXPECT_NE(blocks[17], nullptr);
    BASEMEM_Exit();
    ExpectNothingLeft("after BASEMEM_Exit");
}

TEST_F(BaseMemoryTest, FreeingAnUnknownAddressOrTwiceIsError7)
{
    // After one good free, a second free of the same block, a stack address and null each return 0
    // with one message, three in all.
    void* block = BASEMEM_Alloc(100, 0x001);
    int local = 0;
    EXPECT_EQ(BASEMEM_Free(block), 1);
    EXPECT_EQ(BASEMEM_Free(block), 0);
    EXPECT_EQ(BASEMEM_Free(&local), 0);
    EXPECT_EQ(BASEMEM_Free(nullptr), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>(3, "BASEMEM: Could not find entry."));
}

TEST_F(BaseMemoryTest, TypesOtherThanOneAndTwoAreUnsupported)
{
    // Low bytes 0, 3 and 0xFF are refused, whatever the other flag bits say.
    for (std::uint32_t flags : {0x000u, 0x003u, 0x103u, 0x2FFu}) {
        EXPECT_EQ(BASEMEM_Alloc(64, flags), nullptr) << flags;
        EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Unsupported memory type."});
    }
    for (std::uint32_t type : {0u, 3u}) {
        EXPECT_EQ(BASEMEM_GetLargestFree(type), 0u);
        EXPECT_EQ(BASEMEM_GetLargestLockable(type), 0u);
        EXPECT_EQ(BASEMEM_GetFreePhysical(type), 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>(3, "BASEMEM: Unsupported memory type."));
    }
    ExpectNothingLeft("after the refusals");
}

TEST_F(BaseMemoryTest, ADosBlockResizesInPlaceALinearBlockMoves)
{
    // DOS memory: the address stays, the contents too, the new part is
    // filled by the block's ZERO flag.
    auto* dos = static_cast<std::uint8_t*>(BASEMEM_Alloc(32, 0x102));
    ASSERT_NE(dos, nullptr);
    std::memset(dos, 0x11, 32);
    // 32 bytes are 2 paragraphs; 40 needs 3, or 48 bytes. The 16 new bytes are zeroed because of
    // 0x100.
    EXPECT_EQ(BASEMEM_Resize(dos, 40), dos);
    EXPECT_TRUE(AllBytes(dos, 32, 0x11));
    EXPECT_TRUE(AllBytes(dos + 32, 16, 0x00));
    // Shrinking marks the part cut off with 0xCC.
    EXPECT_EQ(BASEMEM_Resize(dos, 20), dos);
    EXPECT_TRUE(AllBytes(dos, 20, 0x11));
    EXPECT_TRUE(AllBytes(dos + 20, 28, 0xCC));

    // Linear memory: a new address; the old one is no longer known.
    auto* linear = static_cast<std::uint8_t*>(BASEMEM_Alloc(4096, 0x001));
    ASSERT_NE(linear, nullptr);
    std::memset(linear, 0x22, 4096);
    // 10000 rounds up to 3 pages, 12288 bytes, at a new address. The contents are copied over.
    auto* moved = static_cast<std::uint8_t*>(BASEMEM_Resize(linear, 10000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, linear);
    EXPECT_TRUE(AllBytes(moved, 4096, 0x22));
    EXPECT_TRUE(AllBytes(moved + 4096, 12288 - 4096, 0xCC)) << "no ZERO flag: the new part is 0xCC";
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    EXPECT_EQ(BASEMEM_Free(linear), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Could not find entry."});

    // A new size of 0 gives null, and the block stays valid and known.
    EXPECT_EQ(BASEMEM_Resize(moved, 0), nullptr);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1) << "a new size of 0 is no error";
    EXPECT_EQ(BASEMEM_Free(moved), 1) << "and changes nothing";
    EXPECT_EQ(BASEMEM_Free(dos), 1);
    ExpectNothingLeft("after the frees");
}

TEST_F(BaseMemoryTest, ErrorTextsShowTheDpmiCodeLineAndFile)
{
    struct Case {
        std::uint16_t code;
        std::uint16_t dpmiCode;
        std::uint16_t line;
        const char* file;
        const char* text;
    };
    // The DPMI code appears in lowercase hex only when its high bit is set (0x0013 shows as 0).
    // The line part appears only with a line other than 0 and a file. Code 17 has no text.
    const Case cases[] = {
        {3, 0x8013, 700, "kzbasmem", "Out of XMS memory (DPMI error code : 0x8013).\n(line 700 of file kzbasmem)"},
        {3, 0x0013, 700, "kzbasmem", "Out of XMS memory (DPMI error code : 0).\n(line 700 of file kzbasmem)"},
        {14, 0x8001, 0, "kzbasmem", "Could not lock memory region (DPMI error code : 0x8001)"},
        {1, 0x8013, 12, nullptr, "No free entry in table."},
        {17, 0, 5, "kzbasmem", "Illegal error code.\n(line 5 of file kzbasmem)"},
        {11, 0x8FFF, 65535, "kzbasmem",
         "Couldn't resize DOS memory (DPMI error code : 0x8fff).\n(line 65535 of file kzbasmem)"},
    };
    for (const Case& c : cases) {
        std::uint8_t record[BASEMEM_ERROR_RECORD_SIZE];
        BASEMEM_MakeErrorRecord(record, c.code, c.dpmiCode, c.line, c.file);
        char out[ERROR_LINE_SIZE];
        BASEMEM_ErrorText(out, sizeof out, record);
        EXPECT_STREQ(out, c.text);
    }

    // Through the stack: the record fits the 16 bytes of an entry.
    BASEMEM_PushError(3, 0x8013, 700, "kzbasmem");
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{
                                "BASEMEM: Out of XMS memory (DPMI error code : 0x8013).\n(line 700 of file kzbasmem)"});

    // The text is cut to the room the caller gives.
    std::uint8_t record[BASEMEM_ERROR_RECORD_SIZE];
    BASEMEM_MakeErrorRecord(record, 3, 0x8013, 700, "kzbasmem");
    char small[12];
    std::memset(small, '#', sizeof small);
    // Room for 10 means 9 characters and the NUL, and nothing is written past it.
    BASEMEM_ErrorText(small, 10, record);
    EXPECT_STREQ(small, "Out of XM");
    EXPECT_EQ(small[10], '#');
}

TEST_F(BaseMemoryTest, ALockedBlockIsUnlockedWhenFreed)
{
    void* block = BASEMEM_Alloc(100, 0x201);
    ASSERT_NE(block, nullptr);
    // A locked linear block is locked for its whole page. The DOS block's 100 bytes become 7
    // paragraphs, 112 bytes.
    EXPECT_TRUE(host.IsLocked(block, 4096));
    void* dos = BASEMEM_Alloc(100, 0x302);
    ASSERT_NE(dos, nullptr);
    EXPECT_TRUE(host.IsLocked(dos, 112));
    EXPECT_EQ(host.LockedRegionCount(), 2);

    // A resize moves the lock along with the block.
    void* moved = BASEMEM_Resize(block, 9000);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(host.IsLocked(moved, 12288));
    EXPECT_EQ(host.LockedRegionCount(), 2);

    BASEMEM_Free(moved);
    BASEMEM_Free(dos);
    EXPECT_EQ(host.LockedRegionCount(), 0);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(BaseMemoryTest, AFailedAllocationLeavesNothingBehind)
{
    struct Case {
        std::uint16_t function;
        std::uint32_t flags;
        const char* message;
    };
    const Case cases[] = {
        {dpmi::AllocateMemoryBlock, 0x101, "BASEMEM: Out of XMS memory (DPMI error code : 0x8013)."},
        {dpmi::AllocateDescriptors, 0x101,
         "BASEMEM: Could not allocate LDT segment descriptor (DPMI error code : 0x8013)."},
        {dpmi::SetSegmentBase, 0x101, "BASEMEM: Could not set segment base (DPMI error code : 0x8013)."},
        {dpmi::SetSegmentLimit, 0x101, "BASEMEM: Could not set segment upper limit (DPMI error code : 0x8013)."},
        {dpmi::LockRegion, 0x301, "BASEMEM: Could not lock memory region (DPMI error code : 0x8013)"},
        {dpmi::AllocateDosMemory, 0x102, "BASEMEM: Out of DOS memory (DPMI error code : 0)."},
        {dpmi::LockRegion, 0x302, "BASEMEM: Could not lock memory region (DPMI error code : 0x8013)"},
    };
    // Each case refuses one step of the allocation path. Everything done before that step must be
    // undone, with exactly one message.
    for (const Case& c : cases) {
        host.Refuse(c.function);
        EXPECT_EQ(BASEMEM_Alloc(5000, c.flags), nullptr) << c.message;
        host.Refuse(c.function, false);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        ExpectNothingLeft(c.message);
    }

    // The refusal's code is the host's: a test can choose it.
    host.RefuseWith(dpmi::AllocateMemoryBlock, 0x8012);
    EXPECT_EQ(BASEMEM_Alloc(1, 0x101), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Out of XMS memory (DPMI error code : 0x8012)."});
    host.RefuseWith(dpmi::AllocateMemoryBlock, 0x0012);
    EXPECT_EQ(BASEMEM_Alloc(1, 0x101), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Out of XMS memory (DPMI error code : 0)."});
    host.Refuse(dpmi::AllocateMemoryBlock, false);

    // Memory the host does not have.
    host.SetLinearMemoryLimit(64 * 1024);
    EXPECT_EQ(BASEMEM_Alloc(64 * 1024 + 1, 0x101), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Out of XMS memory (DPMI error code : 0x8013)."});
    EXPECT_EQ(BASEMEM_Alloc(0x0A0000, 0x102), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Out of DOS memory (DPMI error code : 0)."});
    // More paragraphs than BX holds is refused as such, not cut to 16 bits.
    EXPECT_EQ(BASEMEM_Alloc(0x100010, 0x102), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Out of DOS memory (DPMI error code : 0)."});
    ExpectNothingLeft("after the host ran out");
}

TEST_F(BaseMemoryTest, AFailedResizeLeavesTheBlockOrNothing)
{
    // The host refuses the resize itself: the block is as it was and still
    // the caller's.
    for (std::uint32_t flags : {0x101u, 0x102u}) {
        auto* block = static_cast<std::uint8_t*>(BASEMEM_Alloc(100, flags));
        ASSERT_NE(block, nullptr);
        block[0] = 0x77;
        const std::uint16_t function = flags == 0x101 ? dpmi::ResizeMemoryBlock : dpmi::ResizeDosMemory;
        host.Refuse(function);
        EXPECT_EQ(BASEMEM_Resize(block, 20000), nullptr);
        host.Refuse(function, false);
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  flags == 0x101 ? "BASEMEM: Could not resize XMS memory (DPMI error code : 0x8013)."
                                                 : "BASEMEM: Couldn't resize DOS memory (DPMI error code : 0)."});
        EXPECT_EQ(block[0], 0x77);
        EXPECT_EQ(BASEMEM_Free(block), 1);
        EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    }
    ExpectNothingLeft("after the refused resizes");

    // The descriptor cannot follow the moved block: descriptor and block are
    // given back, and the entry goes with them (a later free must not write
    // to memory that is gone).
    for (std::uint16_t function : {dpmi::SetSegmentBase, dpmi::SetSegmentLimit}) {
        void* block = BASEMEM_Alloc(100, 0x101);
        ASSERT_NE(block, nullptr);
        host.Refuse(function);
        EXPECT_EQ(BASEMEM_Resize(block, 20000), nullptr);
        host.Refuse(function, false);
        EXPECT_EQ(Messages().size(), 1u);
        ExpectNothingLeft("after a refused descriptor change");
        EXPECT_EQ(BASEMEM_Free(block), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Could not find entry."});
    }
}

TEST_F(BaseMemoryTest, ABlockWhoseRelockFailsAfterAResizeCanStillBeFreed)
{
    // A DOS block keeps its address: the caller frees it as before.
    void* dos = BASEMEM_Alloc(100, 0x302);
    ASSERT_NE(dos, nullptr);
    // A 112-byte lock limit covers the 100-byte DOS block but not the 1008 bytes of the resized
    // one.
    host.SetLockLimit(112);
    EXPECT_EQ(BASEMEM_Resize(dos, 1000), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Could not lock memory region (DPMI error code : 0x8013)"});
    EXPECT_EQ(BASEMEM_Free(dos), 1);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);

    // A linear block moved: the table knows it by its new address, and
    // BASEMEM_Exit frees it.
    host.SetLockLimit(4096);
    void* linear = BASEMEM_Alloc(100, 0x301);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(BASEMEM_Resize(linear, 8192), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"BASEMEM: Could not lock memory region (DPMI error code : 0x8013)"});
    EXPECT_EQ(BASEMEM_UsedEntries(), 1);
    EXPECT_EQ(host.LinearBlockCount(), 1);
    BASEMEM_Exit();
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    ExpectNothingLeft("after BASEMEM_Exit");
}

TEST_F(BaseMemoryTest, FreeAnswersOneWhateverTheHostSays)
{
    struct Case {
        std::uint32_t flags;
        std::uint16_t function;
        const char* message;
    };
    // Each case refuses one release step. Free still returns 1, records one message and frees the
    // entry.
    const Case cases[] = {
        {0x102, dpmi::FreeDosMemory, "BASEMEM: Could not free DOS memory (DPMI error code : 0x8022)."},
        {0x101, dpmi::FreeDescriptor, "BASEMEM: Could not free LDT segment descriptor (DPMI error code : 0x8022)."},
        {0x101, dpmi::FreeMemoryBlock, "BASEMEM: Could not free XMS memory (DPMI error code : 0x8023)."},
        {0x301, dpmi::UnlockRegion, "BASEMEM: Could not unlock memory region (DPMI error code : 0x8022)"},
    };
    for (const Case& c : cases) {
        void* block = BASEMEM_Alloc(10, c.flags);
        ASSERT_NE(block, nullptr);
        host.RefuseWith(c.function, c.function == dpmi::FreeMemoryBlock ? 0x8023 : 0x8022);
        EXPECT_EQ(BASEMEM_Free(block), 1) << c.message;
        host.Refuse(c.function, false);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(BASEMEM_UsedEntries(), 0) << "the entry is free in every case";
    }
}

TEST_F(BaseMemoryTest, FillAndCopyFunctions)
{
    std::uint8_t bytes[11];
    std::memset(bytes, 0xEE, sizeof bytes);
    // Only whole 4-byte words are written, low byte first: two for 11 bytes.
    BASEMEM_FillMemLong(bytes, 11, 0x11223344);
    const std::uint8_t expected[11] = {0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0) << "two whole words; the 3 bytes left stay";

    BASEMEM_FillMem(bytes, 5, 0x7F);
    EXPECT_TRUE(AllBytes(bytes, 5, 0x7F));
    // Byte 5 keeps 0x33 from the second word.
    EXPECT_EQ(bytes[5], 0x33);

    std::uint8_t text[] = "abcdefgh";
    // The source comes first. Copying "abcde" two bytes further on, across the overlap, gives
    // "ababcdeh", so the copy behaves like memmove.
    BASEMEM_CopyMem(text, text + 2, 5);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "ababcdeh") << "overlapping regions";
    BASEMEM_CopyMem(text + 2, text, 5);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "abcdedeh");
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);

    // Each of the six calls with a null pointer pushes "Illegal parameters".
    BASEMEM_FillMem(nullptr, 4, 0);
    BASEMEM_FillMemLong(nullptr, 4, 0);
    BASEMEM_CopyMem(nullptr, bytes, 4);
    BASEMEM_CopyMem(bytes, nullptr, 4);
    EXPECT_EQ(BASEMEM_LockRegion(nullptr, 4), 0);
    EXPECT_EQ(BASEMEM_UnlockRegion(nullptr, 4), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>(6, "BASEMEM: Illegal parameters."));

    // Sizes round up to a multiple of 8, and 0 stays 0.
    for (auto [size, aligned] : {std::pair{0u, 0u}, {1u, 8u}, {8u, 8u}, {9u, 16u}, {4095u, 4096u}})
        EXPECT_EQ(BASEMEM_AlignSize(size), aligned) << size;
}

TEST_F(BaseMemoryTest, FreeMemoryQueries)
{
    // The host has 14336 pages of 4 KB free, 56 MB; the DOS arena runs from
    // segment 1000h to A000h, 9000h paragraphs.
    EXPECT_EQ(BASEMEM_GetLargestFree(1), 14336u * 4096 - 65536);
    EXPECT_EQ(BASEMEM_GetLargestLockable(1), 14336u * 4096) << "a host with virtual memory: its locked pages";
    EXPECT_EQ(BASEMEM_GetFreePhysical(1), 14336u * 4096 - 65536);
    for (auto query : {BASEMEM_GetLargestFree, BASEMEM_GetLargestLockable, BASEMEM_GetFreePhysical})
        EXPECT_EQ(query(2), 0x90000u);

    // Less free than the 64 KB kept back reads as none (not as nearly 4 GB).
    host.SetLinearMemoryLimit(32 * 1024);
    EXPECT_EQ(BASEMEM_GetLargestFree(1), 0u);
    EXPECT_EQ(BASEMEM_GetFreePhysical(1), 0u);
    EXPECT_EQ(BASEMEM_GetLargestLockable(1), 32u * 1024);

    // With both queries refused, every answer is 0 and no error is pushed.
    host.Refuse(dpmi::GetFreeMemoryInfo);
    host.Refuse(dpmi::AllocateDosMemory);
    for (std::uint32_t type : {1u, 2u}) {
        EXPECT_EQ(BASEMEM_GetLargestFree(type), 0u);
        EXPECT_EQ(BASEMEM_GetLargestLockable(type), 0u);
        EXPECT_EQ(BASEMEM_GetFreePhysical(type), 0u);
    }
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(BaseMemoryTest, ReportShowsTheHostAndItsFreeMemory)
{
    testsupport::ConsoleCapture console;
    // The largest block line shows all 14336 pages, 58720256 bytes, without the 64 KB kept back.
    BASEMEM_Report(nullptr);
    EXPECT_EQ(console.Text(),
              "\nBASEMEM report\n\n"
              "DPMI version : 0.90\n"
              "CPU type     : 5\n"
              "Flags        : 0x5\n\n"
              "Largest available free block in bytes  : 58720256\n"
              "Maximum unlocked page allocation       : 14336\n"
              "Maximum locked page allocation         : 14336\n"
              "Linear addr space size in pages        : 262144\n"
              "Total number of unlocked pages         : 14336\n"
              "Number of free pages                   : 14336\n"
              "Total number of physical pages         : 16384\n"
              "Free linear address space in pages     : 260096\n"
              "\n");
}

TEST_F(BaseMemoryTest, InitAsksTheHostOnceAndExitFreesEverything)
{
    // Init ran in SetUp, so a second call must not ask the host for its version again.
    const int versionCalls = host.CallCount(dpmi::GetVersion);
    EXPECT_EQ(BASEMEM_Init(), 1);
    EXPECT_EQ(host.CallCount(dpmi::GetVersion), versionCalls) << "a second call does nothing";

    // A host without the page-size call: pages of 4096 bytes.
    BASEMEM_Exit();
    // With the page-size call refused, Init assumes 4096-byte pages, so the lockable size is
    // unchanged.
    host.Refuse(dpmi::GetPageSize);
    EXPECT_EQ(BASEMEM_Init(), 1);
    EXPECT_EQ(BASEMEM_GetLargestLockable(1), 14336u * 4096);
    host.Refuse(dpmi::GetPageSize, false);

    // One of each kind (locked linear, DOS, plain linear) for BASEMEM_Exit to release.
    BASEMEM_Alloc(10, 0x301);
    BASEMEM_Alloc(10, 0x102);
    BASEMEM_Alloc(10000, 0x001);
    EXPECT_EQ(BASEMEM_UsedEntries(), 3);
    BASEMEM_Exit();
    ExpectNothingLeft("after BASEMEM_Exit");
    BASEMEM_Exit(); // not initialised: nothing
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

} // namespace
