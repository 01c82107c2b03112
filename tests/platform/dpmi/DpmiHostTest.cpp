/*
 * Exercises the DPMI host singleton through its register-based Call entry point. Each test puts a
 * function number in AX and operands in other registers or in hostPointer, calls the host, and
 * checks the carry flag and the result registers. The tests cover version and page size,
 * free-memory reporting into a caller buffer, region locks with a settable limit,
 * conventional-memory blocks and their selectors, and linear memory blocks. They also cover the
 * hooks that refuse functions or cap memory. Results are cross-checked through ConventionalMemory
 * and LinearMemory translation, so a block's address and its host bytes are verified together.
 * Host state carries from call to call, so the order of allocations, resizes and frees inside a
 * test matters.
 */
#include "platform/dpmi/DpmiHost.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/dpmi/Processor.h"
#include "tests/support/MachineTest.h"

#include <cstring>

using platform::ConventionalMemory;
using platform::DpmiHost;
using platform::DpmiRegisters;
namespace dpmi = platform::dpmi;

namespace {

class DpmiHostTest : public testsupport::MachineTest {
protected:
    // A reference to the one shared instance, so refusals, limits and blocks set up by one call
    // are still in force for the next call in the same test.
    DpmiHost& host = DpmiHost::Instance();

    // For functions that need only AX. The other registers keep their default-constructed values,
    // and the returned copy holds the host's outputs.
    DpmiRegisters Call(std::uint16_t function)
    {
        DpmiRegisters regs;
        regs.SetAX(function);
        host.Call(regs);
        return regs;
    }
};

TEST_F(DpmiHostTest, VersionAndPageSize)
{
    DpmiRegisters regs = Call(dpmi::GetVersion);
    EXPECT_FALSE(regs.carry);
    EXPECT_EQ(regs.AH(), 0);
    // AH holds the major number and AL the minor, so 0 and 90 together mean version 0.90.
    EXPECT_EQ(regs.AL(), 90);
    EXPECT_EQ(regs.BX() & 1, 1) << "32-bit host";

    regs = Call(dpmi::GetPageSize);
    EXPECT_FALSE(regs.carry);
    // The page size comes back split across BX:CX, and BXCX joins the two halves into 4096.
    EXPECT_EQ(regs.BXCX(), 4096u);
}

TEST_F(DpmiHostTest, FreeMemoryInformationGoesToTheHostBuffer)
{
    std::uint8_t info[dpmi::FreeMemoryInfoSize];
    // Filling with 0xCC makes any byte the host leaves untouched stand out from the 0xFF it must
    // write.
    std::memset(info, 0xCC, sizeof info);
    DpmiRegisters regs;
    regs.SetAX(dpmi::GetFreeMemoryInfo);
    regs.hostPointer = info;
    host.Call(regs);
    ASSERT_FALSE(regs.carry);
    // Little-endian values; the paging file size is unavailable (-1).
    const std::uint32_t largest = info[0] | info[1] << 8 | info[2] << 16 | static_cast<std::uint32_t>(info[3]) << 24;
    EXPECT_GT(largest, 8u * 1024 * 1024);
    // Bytes 32 to 47 form four 32-bit fields, and every byte must be all ones rather than the 0xCC
    // fill.
    for (int i = 32; i < 48; ++i)
        EXPECT_EQ(info[i], 0xFF);

    // The helper sets no buffer, so the host has nowhere to write and reports the failure with
    // carry.
    EXPECT_TRUE(Call(dpmi::GetFreeMemoryInfo).carry) << "no buffer";
}

TEST_F(DpmiHostTest, LocksAreRecordedUntilUnlockedAndCanBeRefused)
{
    static std::uint8_t region[64];
    DpmiRegisters regs;
    regs.SetAX(dpmi::LockRegion);
    regs.hostPointer = region;
    // SI:DI carries the length of 64 bytes, and hostPointer carries the start of the region.
    regs.SetSIDI(sizeof region);
    host.Call(regs);
    EXPECT_FALSE(regs.carry);
    EXPECT_TRUE(host.IsLocked(region, sizeof region));

    // The same regs still hold the pointer and the length, so the unlock matches the earlier lock
    // exactly and leaves no locked region.
    regs.SetAX(dpmi::UnlockRegion);
    host.Call(regs);
    EXPECT_FALSE(regs.carry);
    EXPECT_EQ(host.LockedRegionCount(), 0);

    // A 32-byte limit makes the 64-byte lock fail with ErrorMemoryUnavailable, while a 32-byte
    // lock fits exactly.
    host.SetLockLimit(32);
    regs.SetAX(dpmi::LockRegion);
    host.Call(regs);
    EXPECT_TRUE(regs.carry);
    EXPECT_EQ(regs.AX(), dpmi::ErrorMemoryUnavailable);
    regs.SetSIDI(32);
    regs.SetAX(dpmi::LockRegion);
    host.Call(regs);
    EXPECT_FALSE(regs.carry);

    host.Refuse(dpmi::LockRegion);
    regs.SetAX(dpmi::LockRegion);
    host.Call(regs);
    EXPECT_TRUE(regs.carry);
    // The count of 4 includes the first lock, the over-limit lock, the 32-byte lock and the
    // refused call, so failed and refused calls are counted too.
    EXPECT_EQ(host.CallCount(dpmi::LockRegion), 4);
}

TEST_F(DpmiHostTest, ConventionalMemoryBlocksTranslateToHostMemory)
{
    DpmiRegisters regs;
    regs.SetAX(dpmi::AllocateDosMemory);
    regs.SetBX(64); // 1 KB
    host.Call(regs);
    ASSERT_FALSE(regs.carry);
    // AX returns a real-mode segment, and multiplying it by 16 gives the linear address, so
    // segment 1000h becomes 10000h. DX holds the block's selector.
    const std::uint32_t linear = static_cast<std::uint32_t>(regs.AX()) * 16;
    const std::uint16_t selector = regs.DX();
    // The whole 1024-byte block must lie between 64 KB and A0000h.
    EXPECT_GE(linear, 0x10000u);
    EXPECT_LT(linear + 1024, 0xA0000u);

    std::uint8_t* p = ConventionalMemory::Instance().HostPointer(linear, 1024);
    ASSERT_NE(p, nullptr);
    p[1023] = 0x5A;
    EXPECT_EQ(*ConventionalMemory::Instance().HostPointer(linear + 1023), 0x5A);
    // HostPointer checks the whole span. A 2-byte access at FFFFFh runs past the 1 MB end and
    // yields null, but the last single byte is still reachable.
    EXPECT_EQ(ConventionalMemory::Instance().HostPointer(0xFFFFF, 2), nullptr);
    EXPECT_NE(ConventionalMemory::Instance().HostPointer(0xFFFFF, 1), nullptr);

    // A second block does not overlap the first.
    DpmiRegisters second;
    second.SetAX(dpmi::AllocateDosMemory);
    second.SetBX(64);
    host.Call(second);
    ASSERT_FALSE(second.carry);
    // 64 paragraphs are 1024 bytes, so the second block must start at or after the first block's
    // end.
    EXPECT_GE(static_cast<std::uint32_t>(second.AX()) * 16, linear + 1024);

    // Locking an emulated linear address in BX:CX.
    DpmiRegisters lock;
    lock.SetAX(dpmi::LockRegion);
    // Here the region is given as an emulated linear address in BX:CX. 200000h (2 MB) has nothing
    // behind it and is rejected.
    lock.SetBXCX(linear);
    lock.SetSIDI(1024);
    host.Call(lock);
    EXPECT_FALSE(lock.carry);
    lock.SetAX(dpmi::LockRegion);
    lock.SetBXCX(0x200000);
    host.Call(lock);
    EXPECT_TRUE(lock.carry);
    EXPECT_EQ(lock.AX(), dpmi::ErrorInvalidLinearAddress);

    DpmiRegisters free;
    free.SetAX(dpmi::FreeDosMemory);
    // FreeDosMemory takes the selector in DX, not the segment. A second free of the same selector
    // fails because the block is already gone.
    free.SetDX(selector);
    host.Call(free);
    EXPECT_FALSE(free.carry);
    free.SetAX(dpmi::FreeDosMemory);
    host.Call(free);
    EXPECT_TRUE(free.carry) << "freed twice";
}

TEST_F(DpmiHostTest, TooLargeDosBlockReportsTheLargestFree)
{
    DpmiRegisters regs;
    regs.SetAX(dpmi::AllocateDosMemory);
    // FFFFh paragraphs cannot fit, so the host fails and puts the largest free size in BX. With
    // nothing allocated, that is the whole span from FirstSegment to EndSegment.
    regs.SetBX(0xFFFF);
    host.Call(regs);
    EXPECT_TRUE(regs.carry);
    EXPECT_EQ(regs.AX(), dpmi::ErrorDosInsufficientMemory);
    EXPECT_EQ(regs.BX(), ConventionalMemory::EndSegment - ConventionalMemory::FirstSegment);
}

TEST_F(DpmiHostTest, UnknownFunctionsAndRefusedFunctionsSetCarry)
{
    EXPECT_TRUE(Call(0x0303).carry);
    EXPECT_EQ(Call(0x0303).AX(), dpmi::ErrorUnsupported);
    host.Refuse(dpmi::GetPageSize);
    EXPECT_TRUE(Call(dpmi::GetPageSize).carry);
    host.Refuse(dpmi::GetPageSize, false);
    EXPECT_FALSE(Call(dpmi::GetPageSize).carry);
}

// --- DOS block resize and linear memory blocks --------------------------------

TEST_F(DpmiHostTest, ADosBlockResizesInPlaceAsFarAsTheNextBlock)
{
    DpmiRegisters first;
    first.SetAX(dpmi::AllocateDosMemory);
    first.SetBX(4);
    host.Call(first);
    DpmiRegisters second;
    second.SetAX(dpmi::AllocateDosMemory);
    second.SetBX(4);
    host.Call(second);
    ASSERT_FALSE(first.carry || second.carry);
    // Two 4-paragraph blocks lie one after the other. room is the distance in paragraphs from the
    // first segment to the second, which bounds how far the first block can grow in place.
    const std::uint16_t room = static_cast<std::uint16_t>(second.AX() - first.AX());

    struct Case {
        std::uint16_t paragraphs;
        bool carry;
        std::uint16_t ax;
        std::uint16_t bx;
    };
    // The cases resize the first block in turn: shrink to 2, then grow to exactly room, then one
    // past room, which fails and reports room in BX, then 0, which is rejected as invalid.
    const Case cases[] = {
        {2, false, 0, 2},
        {room, false, 0, room},
        {static_cast<std::uint16_t>(room + 1), true, dpmi::ErrorDosInsufficientMemory, room},
        {0, true, dpmi::ErrorInvalidValue, 0},
    };
    for (const Case& c : cases) {
        DpmiRegisters regs;
        regs.SetAX(dpmi::ResizeDosMemory);
        regs.SetBX(c.paragraphs);
        regs.SetDX(first.DX());
        host.Call(regs);
        EXPECT_EQ(regs.carry, c.carry) << c.paragraphs;
        if (c.carry) {
            EXPECT_EQ(regs.AX(), c.ax) << c.paragraphs;
            if (c.ax == dpmi::ErrorDosInsufficientMemory) {
                EXPECT_EQ(regs.BX(), c.bx) << "the largest size the block can have";
            }
        } else {
            // The selector's limit follows the block.
            EXPECT_EQ(host.Find(first.DX())->limit, c.paragraphs * 16u - 1);
        }
    }

    DpmiRegisters unknown;
    unknown.SetAX(dpmi::ResizeDosMemory);
    unknown.SetBX(1);
    // 0x7777 was never handed out by the host, so the resize fails with ErrorInvalidSelector.
    unknown.SetDX(0x7777);
    host.Call(unknown);
    EXPECT_TRUE(unknown.carry);
    EXPECT_EQ(unknown.AX(), dpmi::ErrorInvalidSelector);
}

namespace {

// Linear block functions take the size in BX:CX and the handle in SI:DI, each a 32-bit value split
// across a register pair.
DpmiRegisters CallBlock(std::uint16_t function, std::uint32_t size, std::uint32_t handle)
{
    DpmiRegisters regs;
    regs.SetAX(function);
    regs.SetBXCX(size);
    regs.SetSIDI(handle);
    DpmiHost::Instance().Call(regs);
    return regs;
}

// Returns the first little-endian 32-bit field of the free-memory info, which is the largest free
// block in bytes.
std::uint32_t LargestFree()
{
    std::uint8_t info[dpmi::FreeMemoryInfoSize];
    DpmiRegisters regs;
    regs.SetAX(dpmi::GetFreeMemoryInfo);
    regs.hostPointer = info;
    DpmiHost::Instance().Call(regs);
    return static_cast<std::uint32_t>(info[0] | info[1] << 8 | info[2] << 16 | info[3] << 24);
}

} // namespace

TEST_F(DpmiHostTest, LinearBlocksAreHostMemoryAtTheirLinearAddress)
{
    platform::LinearMemory& memory = platform::LinearMemory::Instance();
    // Taken before any allocation, so the test can check that allocations move the free count by
    // whole pages and that freeing restores it exactly.
    const std::uint32_t freeAtStart = LargestFree();

    const DpmiRegisters a = CallBlock(dpmi::AllocateMemoryBlock, 5000, 0);
    const DpmiRegisters b = CallBlock(dpmi::AllocateMemoryBlock, 4096, 0);
    ASSERT_FALSE(a.carry || b.carry);
    EXPECT_NE(a.SIDI(), 0u);
    EXPECT_NE(a.SIDI(), b.SIDI());
    // 5000 bytes round up to two 4096-byte pages (8192), and one unused page follows. So b lies at
    // least 8192 + 4096 bytes past a.
    EXPECT_EQ(a.BXCX() % 4096, 0u);
    EXPECT_GE(a.BXCX(), 0x10000000u) << "above conventional and extended memory";
    EXPECT_GE(b.BXCX(), a.BXCX() + 8192 + 4096) << "whole pages, and a free page between blocks";
    EXPECT_EQ(host.LinearBlockCount(), 2);
    EXPECT_EQ(freeAtStart - LargestFree(), 8192u + 4096u) << "the free memory counts whole pages";

    // The one translation reaches the block, within its pages only.
    std::uint8_t* p = memory.ToHost(a.BXCX(), 8192);
    ASSERT_NE(p, nullptr);
    // 8193 bytes from a's start reach into the unused page, so the span check fails. Any single
    // byte at a + 8192 fails the same way.
    EXPECT_EQ(memory.ToHost(a.BXCX(), 8193), nullptr);
    EXPECT_EQ(memory.ToHost(a.BXCX() + 8192), nullptr);
    p[100] = 0x42;

    // ... and so does a selector based there, also with the extender's paging.
    DpmiRegisters descriptor;
    descriptor.SetAX(dpmi::AllocateDescriptors);
    descriptor.SetCX(1);
    host.Call(descriptor);
    const std::uint16_t selector = descriptor.AX();
    DpmiRegisters base;
    base.SetAX(dpmi::SetSegmentBase);
    base.SetBX(selector);
    // The descriptor gets a's 32-bit base with the high word in CX and the low word in DX, and a
    // limit of 8191 that covers both pages.
    base.SetCX(static_cast<std::uint16_t>(a.BXCX() >> 16));
    base.SetDX(static_cast<std::uint16_t>(a.BXCX()));
    host.Call(base);
    DpmiRegisters limit;
    limit.SetAX(dpmi::SetSegmentLimit);
    limit.SetBX(selector);
    limit.SetDX(8191);
    host.Call(limit);
    // The read goes through the selector under the extender paging model. The DpmiHost model is
    // restored right after, before the later ToHost checks.
    platform::Processor::Instance().SetPagingModel(platform::PagingModel::Extender);
    std::uint8_t byte = 0;
    platform::FarRead(selector, 100, &byte, 1);
    EXPECT_EQ(byte, 0x42);
    platform::Processor::Instance().SetPagingModel(platform::PagingModel::DpmiHost);

    // Resizing moves the block with its contents under a new handle.
    const DpmiRegisters moved = CallBlock(dpmi::ResizeMemoryBlock, 20000, a.SIDI());
    ASSERT_FALSE(moved.carry);
    EXPECT_NE(moved.BXCX(), a.BXCX());
    EXPECT_NE(moved.SIDI(), a.SIDI());
    EXPECT_EQ(memory.ToHost(moved.BXCX() + 100)[0], 0x42);
    EXPECT_EQ(memory.ToHost(a.BXCX()), nullptr) << "the old address is gone";
    EXPECT_TRUE(CallBlock(dpmi::FreeMemoryBlock, 0, a.SIDI()).carry) << "and so is the old handle";
    // Still two blocks: the resized block replaces a instead of adding to the count.
    EXPECT_EQ(host.LinearBlockCount(), 2);

    EXPECT_FALSE(CallBlock(dpmi::FreeMemoryBlock, 0, moved.SIDI()).carry);
    EXPECT_FALSE(CallBlock(dpmi::FreeMemoryBlock, 0, b.SIDI()).carry);
    EXPECT_EQ(host.LinearBlockCount(), 0);
    EXPECT_EQ(memory.ToHost(b.BXCX()), nullptr);
    EXPECT_EQ(LargestFree(), freeAtStart);
}

TEST_F(DpmiHostTest, LinearBlockRequestsTheHostCannotMeet)
{
    struct Case {
        const char* what;
        std::uint16_t function;
        std::uint32_t size;
        bool validHandle;
        std::uint16_t error;
    };
    // A 64 KB limit with 32 KB held leaves 32 KB free, so a request of 32 KB + 1 fails.
    host.SetLinearMemoryLimit(64 * 1024);
    const DpmiRegisters held = CallBlock(dpmi::AllocateMemoryBlock, 32 * 1024, 0);
    ASSERT_FALSE(held.carry);
    // Handles are 0x5555, never issued, unless validHandle picks the held block. The nearly-4 GB
    // size would wrap past zero if 4095 were added to round it up to a page, yet it must still
    // fail.
    const Case cases[] = {
        {"size 0", dpmi::AllocateMemoryBlock, 0, false, dpmi::ErrorInvalidValue},
        {"beyond the free memory", dpmi::AllocateMemoryBlock, 32 * 1024 + 1, false, dpmi::ErrorMemoryUnavailable},
        {"nearly 4 GB", dpmi::AllocateMemoryBlock, 0xFFFFFFFFu, false, dpmi::ErrorMemoryUnavailable},
        {"free an unknown handle", dpmi::FreeMemoryBlock, 0, false, dpmi::ErrorInvalidHandle},
        {"resize an unknown handle", dpmi::ResizeMemoryBlock, 4096, false, dpmi::ErrorInvalidHandle},
        {"resize to 0", dpmi::ResizeMemoryBlock, 0, true, dpmi::ErrorInvalidValue},
        {"resize beyond the free memory", dpmi::ResizeMemoryBlock, 64 * 1024 + 1, true, dpmi::ErrorMemoryUnavailable},
    };
    for (const Case& c : cases) {
        const DpmiRegisters regs = CallBlock(c.function, c.size, c.validHandle ? held.SIDI() : 0x5555);
        EXPECT_TRUE(regs.carry) << c.what;
        EXPECT_EQ(regs.AX(), c.error) << c.what;
    }
    // The block that was held is untouched; a resize within the free memory
    // (its own pages count as free) succeeds.
    EXPECT_EQ(host.LinearBlockCount(), 1);
    EXPECT_NE(platform::LinearMemory::Instance().ToHost(held.BXCX(), 32 * 1024), nullptr);
    // The block's own 32 KB plus the 32 KB free reach the 64 KB limit exactly, so the resize fits.
    EXPECT_FALSE(CallBlock(dpmi::ResizeMemoryBlock, 64 * 1024, held.SIDI()).carry);

    // Reset drops every block and restores the default linear limit, which shows as free memory
    // above the old 64 KB cap.
    host.Reset();
    EXPECT_EQ(host.LinearBlockCount(), 0);
    EXPECT_EQ(host.LinearBytesInUse(), 0u);
    EXPECT_GT(LargestFree(), 64u * 1024) << "the limit is back at its default";
}

TEST_F(DpmiHostTest, ARefusalCanCarryTheCodeTheTestChooses)
{
    // A plain refusal reports ErrorMemoryUnavailable for this function, and RefuseWith substitutes
    // the test's own code.
    host.Refuse(dpmi::AllocateMemoryBlock);
    EXPECT_EQ(CallBlock(dpmi::AllocateMemoryBlock, 4096, 0).AX(), dpmi::ErrorMemoryUnavailable);
    host.RefuseWith(dpmi::AllocateMemoryBlock, 0x8016);
    EXPECT_EQ(CallBlock(dpmi::AllocateMemoryBlock, 4096, 0).AX(), 0x8016);
    host.Refuse(dpmi::AllocateMemoryBlock, false);
    EXPECT_FALSE(CallBlock(dpmi::AllocateMemoryBlock, 4096, 0).carry);
    host.Refuse(dpmi::AllocateMemoryBlock);
    EXPECT_EQ(CallBlock(dpmi::AllocateMemoryBlock, 4096, 0).AX(), dpmi::ErrorMemoryUnavailable)
        << "lifting a refusal forgets its code";

    // A refused DOS memory request reports no paragraphs free.
    host.Refuse(dpmi::AllocateDosMemory);
    DpmiRegisters regs;
    regs.SetAX(dpmi::AllocateDosMemory);
    regs.SetBX(0xFFFF);
    host.Call(regs);
    EXPECT_TRUE(regs.carry);
    EXPECT_EQ(regs.AX(), dpmi::ErrorDosInsufficientMemory);
    // A refusal reports 0 free paragraphs in BX, unlike a real shortage, which reports the largest
    // block.
    EXPECT_EQ(regs.BX(), 0);
}

} // namespace
