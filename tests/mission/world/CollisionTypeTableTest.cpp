/*
 * Tests the reading of a collision table from a text file in which each kind has a row: a header
 * "[" and two digits, one more character, an optional sphere mark L directly after it, then 23
 * marks of '+' or '-' saying which kinds that kind collides with. Each test writes the file into a
 * scratch directory and reads it by its backslash name. It then checks Get, which takes one kind
 * bit, and SphereSet. A malformed or missing file ends the program through a captured exit, and
 * the table stays empty. File::LiveCount at zero shows that the read left no file open.
 */
#include "mission/world/CollisionTypeTable.h"

#include "base/files/File.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/FightFixtures.h"

#include <string>

using testsupport::ScratchDirectory;

namespace {

// The read must find under this backslash name the file Write puts at the slash path, or every
// test would end as the missing-file one does.
constexpr const char* kName = "vfx\\sobjects\\collide.des";

class CollisionTypeTableTest : public testsupport::MachineTest {
protected:
    static void Write(const std::string& text) { ScratchDirectory::WriteText("vfx/sobjects/collide.des", text); }
};

// Row i by hand: the header "[ii", what follows the digits, and the marks.
std::string Row(int i, const std::string& afterDigits, const std::string& marks)
{
    // Row(7, "]\r\n", kNone) gives "[07]\r\n" followed by 23 dashes; i must stay within 0 to 99 to
    // fit two digits.
    std::string row = "[";
    row += static_cast<char>('0' + i / 10);
    row += static_cast<char>('0' + i % 10);
    return row + afterDigits + marks;
}

// One '-' per kind: a row that collides with nothing.
const std::string kNone(23, '-');

TEST_F(CollisionTypeTableTest, AGeneratedFileGivesTheTableItWasWrittenFrom)
{
    Write(fixturegen::CollideText(fixturegen::DemoCollisionTable()));
    CollisionTypeTable table;
    table.Read(kName);
    // The demo table by hand: shots hit every solid kind (towers, tank,
    // trash, ground plan, tube, craft, bomber, ground vehicle, mine, the
    // turrets, building, module block, cargo ship), torpedoes decoys too.
    const std::uint32_t solid = 0x3DFFE0;
    // Get is asked with a kind's bit, not its row index.
    EXPECT_EQ(table.Get(0x1), solid);
    EXPECT_EQ(table.Get(0x10), solid | 0x8);
    EXPECT_EQ(table.Get(0x400), solid | 0x11);
    EXPECT_EQ(table.Get(0x800), solid | 0x11);
    EXPECT_EQ(table.Get(0x40), 0x3453E0u);
    EXPECT_EQ(table.Get(0x1000), 0x3453E0u);
    EXPECT_EQ(table.Get(0x2000), 0xC00u);
    // Kinds whose rows in the demo table carry no '+'.
    for (std::uint32_t bit : {0x2u, 0x4u, 0x8u, 0x20u, 0x80u, 0x20000u, 0x400000u})
        EXPECT_EQ(table.Get(bit), 0u) << std::hex << bit;
    EXPECT_EQ(table.SphereSet(), 0x201Du);
    EXPECT_EQ(File::LiveCount(), 0);
}

TEST_F(CollisionTypeTableTest, TheFightDemoSetCarriesTheDemoTable)
{
    const fixturegen::DataSet set = fixturegen::FightDataSet();
    const fixturegen::DataFile* file = set.Find(fixturegen::kCollideFile);
    ASSERT_NE(file, nullptr);
    ScratchDirectory::WriteBytes("vfx/sobjects/collide.des", file->bytes);
    CollisionTypeTable table;
    table.Read(kName);
    EXPECT_EQ(table.SphereSet(), 0x201Du);
    EXPECT_EQ(table.Get(0x2000), 0xC00u);
}

TEST_F(CollisionTypeTableTest, TheSphereMarkStandsDirectlyBehindTheHeader)
{
    std::string text;
    for (int i = 0; i < 23; ++i) {
        // Only rows 3 and 9 count: row 9's header closes with ')' and still takes the mark. It has
        // no line end, so row 10's header follows its dashes directly.
        if (i == 3)
            text += Row(i, "]L\n", kNone);      // in
        else if (i == 7)
            text += Row(i, "]\r\n", kNone);     // a line end: out
        else if (i == 8)
            text += Row(i, "] L\n", kNone);     // a blank first: out
        else if (i == 9)
            text += Row(i, ")L", kNone);        // any character before the mark
        else if (i == 10)
            text += Row(i, "]l\n", kNone);      // lower case is not the mark
        else
            text += Row(i, "]\n", kNone);
    }
    Write(text);
    CollisionTypeTable table;
    table.Read(kName);
    EXPECT_EQ(table.SphereSet(), (1u << 3) | (1u << 9));
}

TEST_F(CollisionTypeTableTest, MarksMaySpreadOverLinesBetweenAnyOtherCharacters)
{
    // Text before the first row, including a "[" not followed by digits, is passed over.
    std::string text = "collision table\nversion 2 (see [notes])\n";
    for (int i = 0; i < 23; ++i) {
        std::string marks;
        if (i == 4) {
            // Kind 4 collides with kinds 0, 5 and 22; comments and line ends
            // between the marks, and text after the 23rd mark.
            marks = " +\n  ; kind 1 2 3 4\n - - - -\n+ x y z\t";
            for (int j = 6; j < 22; ++j)
                marks += "-,";
            marks += "\n+ trailing words ++ -- up to the next header\n";
        } else if (i == 22) {
            // The last row marks only itself and ends without a line end.
            marks = std::string(22, '-') + "+";
        } else {
            marks = kNone + "\n";
        }
        text += Row(i, "]\n", marks);
    }
    Write(text);
    CollisionTypeTable table;
    table.Read(kName);
    EXPECT_EQ(table.Get(1u << 4), (1u << 0) | (1u << 5) | (1u << 22));
    EXPECT_EQ(table.Get(1u << 22), 1u << 22);
    // Had the "++" after row 4's 23rd mark been counted, it would have started row 5.
    EXPECT_EQ(table.Get(1u << 5), 0u) << "what followed row 4's last mark was skipped";
}

TEST_F(CollisionTypeTableTest, AHeaderOfAnotherRowIsSkippedWithItsText)
{
    // A stray "[05" before row 0 and a "[17" inside the text before row 1:
    // both are passed over up to the next "[".
    std::string text = "[05]L" + std::string(23, '+') + "\n";
    for (int i = 0; i < 23; ++i) {
        text += Row(i, "]\n", i == 0 ? "+" + std::string(22, '-') : kNone);
        if (i == 0)
            text += "\n[17]L +++\n";
    }
    Write(text);
    CollisionTypeTable table;
    table.Read(kName);
    EXPECT_EQ(table.Get(1u << 0), 1u);
    EXPECT_EQ(table.Get(1u << 5), 0u);
    EXPECT_EQ(table.Get(1u << 17), 0u);
    EXPECT_EQ(table.SphereSet(), 0u);
}

TEST_F(CollisionTypeTableTest, OnlyTheKindBitsHaveMasks)
{
    std::string text;
    for (int i = 0; i < 23; ++i)
        text += Row(i, "]\n", std::string(23, '+'));
    Write(text);
    CollisionTypeTable table;
    table.Read(kName);
    // All '+' gives the low 23 bits, 0x7FFFFF. Zero, a value with two bits, or bits above kind 22
    // match no row.
    EXPECT_EQ(table.Get(0x400000), 0x7FFFFFu);
    for (std::uint32_t value : {0x0u, 0x800000u, 0x3u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(table.Get(value), 0u) << std::hex << value;

    // A table never read answers zero everywhere.
    const CollisionTypeTable fresh;
    EXPECT_EQ(fresh.Get(0x1), 0u);
    EXPECT_EQ(fresh.SphereSet(), 0u);
}

TEST_F(CollisionTypeTableTest, AFileThatEndsEarlyEndsTheProgramWithTheSizeError)
{
    using fixturegen::CollideFault;
    const fixturegen::CollisionTable demo = fixturegen::DemoCollisionTable();
    // Each format fault reports errno 22, while a missing file reports 2 (below). Either way the
    // exit code is 0.
    for (CollideFault fault : {CollideFault::FewerRows, CollideFault::ShortRow, CollideFault::RowsOutOfOrder,
                               CollideFault::CutInHeader, CollideFault::Empty}) {
        Write(fixturegen::CollideTextWith(demo, fault));
        CollisionTypeTable table;
        const auto outcome = testsupport::RunCapturingExit([&] { table.Read(kName); });
        EXPECT_TRUE(outcome.exited) << static_cast<int>(fault);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.console, "FILE SIZE ERROR: vfx\\sobjects\\collide.des ERRNO: 22\n");
        // Never a partial table.
        EXPECT_EQ(table.SphereSet(), 0u);
        EXPECT_EQ(table.Get(0x1), 0u);
        EXPECT_EQ(File::LiveCount(), 0);
    }
}

TEST_F(CollisionTypeTableTest, AMissingFileIsTheFileLayersError)
{
    CollisionTypeTable table;
    const auto outcome = testsupport::RunCapturingExit([&] { table.Read(kName); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.console, "FILE SIZE ERROR: vfx\\sobjects\\collide.des ERRNO: 2\n");
}

TEST_F(CollisionTypeTableTest, AReadReplacesTheWholeTable)
{
    std::string all, none;
    for (int i = 0; i < 23; ++i) {
        // Rows with marks straight after "]L" and no line ends between rows still read.
        all += Row(i, "]L", std::string(23, '+'));
        none += Row(i, "]\n", kNone);
    }
    CollisionTypeTable table;
    Write(all);
    table.Read(kName);
    EXPECT_EQ(table.SphereSet(), 0x7FFFFFu);
    Write(none);
    // The second read clears the sphere set and masks left by the first.
    table.Read(kName);
    EXPECT_EQ(table.SphereSet(), 0u);
    EXPECT_EQ(table.Get(0x100), 0u);
}

} // namespace
