// Shared by the record tests: a machine-test fixture with the base classes
// registered and fresh story flags, and file helpers.
#pragma once

#include "base/dialogue/StoryFlags.h"
#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "base/persistence/PersistentObject.h"
#include "tests/support/MachineTest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace recordtest {

using Bytes = std::vector<std::uint8_t>;

class RecordTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ClearClassRegistry();
        RegisterBaseClasses();
        StoryFlags::DestroyInstance();
    }
    void TearDown() override
    {
        StoryFlags::DestroyInstance();
        ClearClassRegistry();
        MachineTest::TearDown();
    }

    // Writes the bytes to a file and loads the object from it (Load or
    // LoadTagged); the result of the read.
    static int LoadFrom(PersistentObject& object, const Bytes& bytes, const char* name = "in.bin")
    {
        testsupport::ScratchDirectory::WriteBytes(name, bytes);
        return object.Load(name);
    }
    static int LoadTaggedFrom(TaggedObject& object, const Bytes& bytes, const char* name = "in.bin")
    {
        testsupport::ScratchDirectory::WriteBytes(name, bytes);
        return object.LoadTagged(name);
    }
    // The bytes the object writes (Save or SaveTagged).
    static Bytes Saved(PersistentObject& object)
    {
        EXPECT_EQ(object.Save("out.bin"), 1);
        return testsupport::ScratchDirectory::ReadBytes("out.bin");
    }
    static Bytes SavedTagged(TaggedObject& object)
    {
        EXPECT_EQ(object.SaveTagged("out.bin"), 1);
        return testsupport::ScratchDirectory::ReadBytes("out.bin");
    }
};

// A tagged stand-in that counts its live instances: one 32-bit value.
class Probe : public TaggedObject {
public:
    static inline int live = 0;
    static constexpr std::uint16_t Tag = classtag::TerrainReference;
    Probe() { ++live; }
    ~Probe() override { --live; }
    int Read(File& file) override { return file.ReadInt(value); }
    int Write(File& file) override { return file.WriteInt(value); }
    int TaggedWrite(File& file) override { return file.WriteShort(Tag) && Write(file) ? 1 : 0; }
    int TaggedRead(File& file) override { return file.SeekCurrent(2) && Read(file) ? 1 : 0; }
    std::int32_t value = 0;
};

} // namespace recordtest
