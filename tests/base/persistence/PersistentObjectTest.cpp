#include "base/persistence/PersistentObject.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "platform/files/FileSystem.h"
#include "tests/support/MachineTest.h"

#include <filesystem>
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

// A by-name save whose writes fail on the disk answers 0 and leaves the file
// it would have replaced as it was, in both the plain and the tagged form.
TEST_F(PersistentObjectTest, AFailedSaveKeepsTheOldFile)
{
    struct Case {
        const char* name;
        bool tagged;
        std::vector<std::uint8_t> old;
    };
    const Case cases[] = {
        {"plain.bin", false, {4, 3, 2, 1}},
        {"tagged.bin", true, {0xAD, 0x0B, 4, 3, 2, 1}},
    };
    platform::FileSystem& files = platform::FileSystem::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample out;
        out.value = 0x01020304;
        ASSERT_EQ(c.tagged ? out.SaveTagged(c.name) : out.Save(c.name), 1);
        // Every write fails when it reaches the disk, whichever file is written.
        files.SetFault(c.name, platform::FileSystem::Fault::Write);
        files.SetFault(SafeFileWriter::TemporaryNameFor(c.name), platform::FileSystem::Fault::Write);
        out.value = -1;
        EXPECT_EQ(c.tagged ? out.SaveTagged(c.name) : out.Save(c.name), 0);
        files.ClearFaults();
        EXPECT_EQ(ScratchDirectory::ReadBytes(c.name), c.old);
        EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::TemporaryNameFor(c.name)));
    }
    EXPECT_EQ(File::LiveCount(), 0);
}

TEST_F(PersistentObjectTest, DestructionThroughTheRoot)
{
    std::unique_ptr<PersistentObject> object = std::make_unique<Sample>();
    object.reset();
    SUCCEED();
}

} // namespace
