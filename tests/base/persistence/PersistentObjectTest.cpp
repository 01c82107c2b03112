#include "base/persistence/PersistentObject.h"

#include "base/files/File.h"
#include "tests/support/MachineTest.h"

#include <vector>

using testsupport::ScratchDirectory;

namespace {

// A small tagged class: one 32-bit value.
class Sample : public TaggedObject {
public:
    static constexpr int Tag = 0x0BAD;
    std::int32_t value = 0;

    int Read(File& file) override { return file.ReadInt(value); }
    int Write(File& file) override { return file.WriteInt(value); }
    int TaggedWrite(File& file) override { return file.WriteShort(Tag) && Write(file) ? 1 : 0; }
    int TaggedRead(File& file) override { return file.SeekCurrent(2) && Read(file) ? 1 : 0; }
};

class PersistentObjectTest : public testsupport::MachineTest {};

TEST_F(PersistentObjectTest, SaveAndLoadByName)
{
    Sample out;
    out.value = 0x01020304;
    EXPECT_EQ(out.Save("plain.bin"), 1);
    EXPECT_EQ(ScratchDirectory::ReadBytes("plain.bin"), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    Sample in;
    EXPECT_EQ(in.Load("PLAIN.BIN"), 1);
    EXPECT_EQ(in.value, 0x01020304);
}

TEST_F(PersistentObjectTest, TaggedFormPutsTheTagFirstAndReadSkipsIt)
{
    Sample out;
    out.value = -1;
    EXPECT_EQ(out.SaveTagged("tagged.bin"), 1);
    EXPECT_EQ(ScratchDirectory::ReadBytes("tagged.bin"),
              (std::vector<std::uint8_t>{0xAD, 0x0B, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Any two bytes stand in front: the tag is not compared with anything.
    ScratchDirectory::WriteBytes("other.bin", {0x99, 0x99, 7, 0, 0, 0});
    Sample in;
    EXPECT_EQ(in.LoadTagged("other.bin"), 1);
    EXPECT_EQ(in.value, 7);
}

TEST_F(PersistentObjectTest, LoadOfAShortRecordAnswers0)
{
    ScratchDirectory::WriteBytes("short.bin", {1, 2});
    Sample in;
    in.value = 5;
    EXPECT_EQ(in.Load("short.bin"), 0);
    EXPECT_EQ(in.value, 5);
    EXPECT_EQ(File::LiveCount(), 0);
}

TEST_F(PersistentObjectTest, DestructionThroughTheRoot)
{
    std::unique_ptr<PersistentObject> object = std::make_unique<Sample>();
    object.reset();
    SUCCEED();
}

} // namespace
