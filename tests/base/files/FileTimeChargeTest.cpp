// A block read costs the headless backend's block-read charge; the reads of
// single values do not.
#include "base/files/File.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

#include <cstdint>
#include <string>

using testsupport::Headless;
using testsupport::ScratchDirectory;
using testsupport::TheMachine;

namespace {

class FileTimeChargeTest : public testsupport::MachineTest {};

TEST_F(FileTimeChargeTest, EachBlockReadCostsTheCharge)
{
    ScratchDirectory::WriteText("data.bin", std::string(64, 'x'));
    Headless().SetTimeCharges(12000, 0);
    File file;
    file.Open("data.bin");
    const std::uint64_t start = TheMachine().Now();
    char block[16];
    ASSERT_EQ(file.ReadBlock(block, sizeof block), 1);
    EXPECT_EQ(TheMachine().Now() - start, 12000u);
    ASSERT_EQ(file.ReadBlock(block, sizeof block), 1);
    EXPECT_EQ(TheMachine().Now() - start, 24000u);
    std::int32_t value = 0;
    ASSERT_EQ(file.ReadInt(value), 1);
    EXPECT_EQ(TheMachine().Now() - start, 24000u);
    // An empty block reads nothing and costs nothing.
    EXPECT_EQ(file.ReadBlock(block, 0), 1);
    EXPECT_EQ(TheMachine().Now() - start, 24000u);
}

} // namespace
