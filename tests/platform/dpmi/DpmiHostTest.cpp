#include "platform/dpmi/DpmiHost.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "tests/support/MachineTest.h"

#include <cstring>

using platform::ConventionalMemory;
using platform::DpmiHost;
using platform::DpmiRegisters;
namespace dpmi = platform::dpmi;

namespace {

class DpmiHostTest : public testsupport::MachineTest {
protected:
    DpmiHost& host = DpmiHost::Instance();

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
    EXPECT_EQ(regs.AL(), 90);
    EXPECT_EQ(regs.BX() & 1, 1) << "32-bit host";

    regs = Call(dpmi::GetPageSize);
    EXPECT_FALSE(regs.carry);
    EXPECT_EQ(regs.BXCX(), 4096u);
}

TEST_F(DpmiHostTest, FreeMemoryInformationGoesToTheHostBuffer)
{
    std::uint8_t info[dpmi::FreeMemoryInfoSize];
    std::memset(info, 0xCC, sizeof info);
    DpmiRegisters regs;
    regs.SetAX(dpmi::GetFreeMemoryInfo);
    regs.hostPointer = info;
    host.Call(regs);
    ASSERT_FALSE(regs.carry);
    // Little-endian values; the paging file size is unavailable (-1).
    const std::uint32_t largest = info[0] | info[1] << 8 | info[2] << 16 | static_cast<std::uint32_t>(info[3]) << 24;
    EXPECT_GT(largest, 8u * 1024 * 1024);
    for (int i = 32; i < 48; ++i)
        EXPECT_EQ(info[i], 0xFF);

    EXPECT_TRUE(Call(dpmi::GetFreeMemoryInfo).carry) << "no buffer";
}

TEST_F(DpmiHostTest, LocksAreRecordedUntilUnlockedAndCanBeRefused)
{
    static std::uint8_t region[64];
    DpmiRegisters regs;
    regs.SetAX(dpmi::LockRegion);
    regs.hostPointer = region;
    regs.SetSIDI(sizeof region);
    host.Call(regs);
    EXPECT_FALSE(regs.carry);
    EXPECT_TRUE(host.IsLocked(region, sizeof region));

    regs.SetAX(dpmi::UnlockRegion);
    host.Call(regs);
    EXPECT_FALSE(regs.carry);
    EXPECT_EQ(host.LockedRegionCount(), 0);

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
    EXPECT_EQ(host.CallCount(dpmi::LockRegion), 4);
}

TEST_F(DpmiHostTest, ConventionalMemoryBlocksTranslateToHostMemory)
{
    DpmiRegisters regs;
    regs.SetAX(dpmi::AllocateDosMemory);
    regs.SetBX(64); // 1 KB
    host.Call(regs);
    ASSERT_FALSE(regs.carry);
    const std::uint32_t linear = static_cast<std::uint32_t>(regs.AX()) * 16;
    const std::uint16_t selector = regs.DX();
    EXPECT_GE(linear, 0x10000u);
    EXPECT_LT(linear + 1024, 0xA0000u);

    std::uint8_t* p = ConventionalMemory::Instance().HostPointer(linear, 1024);
    ASSERT_NE(p, nullptr);
    p[1023] = 0x5A;
    EXPECT_EQ(*ConventionalMemory::Instance().HostPointer(linear + 1023), 0x5A);
    EXPECT_EQ(ConventionalMemory::Instance().HostPointer(0xFFFFF, 2), nullptr);
    EXPECT_NE(ConventionalMemory::Instance().HostPointer(0xFFFFF, 1), nullptr);

    // A second block does not overlap the first.
    DpmiRegisters second;
    second.SetAX(dpmi::AllocateDosMemory);
    second.SetBX(64);
    host.Call(second);
    ASSERT_FALSE(second.carry);
    EXPECT_GE(static_cast<std::uint32_t>(second.AX()) * 16, linear + 1024);

    // Locking an emulated linear address in BX:CX.
    DpmiRegisters lock;
    lock.SetAX(dpmi::LockRegion);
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

} // namespace
