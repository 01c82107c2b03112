/*
 * Checks the factory that reads a two-byte tag from a File, finds the creator registered for it,
 * builds the object and has it load the record that follows. On success the File stands right
 * after the record; whenever no object results, the File is put back at the tag. Creators are
 * registered only through RegisterClassTag or RegisterBaseClasses, and only for tags the class
 * table knows. Records nested too deep are refused. Create writes the bytes to a scratch file and
 * reports where the factory left the position.
 */
#include "base/persistence/ClassFactory.h"

#include "base/dialogue/TextTable.h"
#include "base/strings/TextString.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/RecordFixtures.h"

#include <memory>

using namespace fixturegen;
using recordtest::Probe;
using testsupport::ScratchDirectory;

namespace {

class ClassFactoryTest : public recordtest::RecordTest {
protected:
    // Runs the factory on the bytes; returns the object and the position.
    std::unique_ptr<TaggedObject> Create(const Bytes& bytes, std::int32_t& position)
    {
        ScratchDirectory::WriteBytes("stream.bin", bytes);
        File file;
        file.Open("stream.bin");
        std::unique_ptr<TaggedObject> object = CreateObjectFromStream(file);
        position = file.Tell();
        return object;
    }
};

TEST_F(ClassFactoryTest, AKnownTagMakesItsObjectAndLeavesTheStreamAfterTheRecord)
{
    // The trailing 0xEE is not part of the record, so position 12, the two tag bytes plus ten
    // record bytes, shows the factory stopped just before it.
    Bytes bytes = {0x08, 0x04, 2, 0, 0, 0, 0, 0, 0, 0, 'h', 'i', 0xEE};
    std::int32_t position = -1;
    std::unique_ptr<TaggedObject> object = Create(bytes, position);
    auto* text = dynamic_cast<TextString*>(object.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "hi");
    EXPECT_EQ(position, 12);

    // A text table with its name and one entry comes through the same path.
    std::unique_ptr<TaggedObject> table = Create(TaggedTextTable("t", {{1, "a"}}, {1}), position);
    EXPECT_NE(dynamic_cast<TextTable*>(table.get()), nullptr);
}

// Whatever makes no object leaves the stream at the tag.
TEST_F(ClassFactoryTest, NoObjectLeavesTheStreamAtTheTag)
{
    struct Row {
        const char* what;
        Bytes bytes;
    } rows[] = {
        {"tag outside the table", Tagged(1027, TextStringRecord("hi"))},
        {"tag 0", Tagged(0, TextStringRecord("hi"))},
        {"known tag, class not registered", Tagged(classtag::ImageRle, TextStringRecord("hi"))},
        {"record cut short", Tagged(TagTextString, {5, 0, 0, 0, 0, 0, 0, 0, 'a'})},
        {"one byte of a tag", {0x08}},
        {"nothing", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::int32_t position = -1;
        EXPECT_EQ(Create(r.bytes, position), nullptr);
        // Every failure, including a record read part way, rewinds to 0.
        EXPECT_EQ(position, 0);
    }
}

TEST_F(ClassFactoryTest, RegistrationIsExplicitAndLimitedToTheTable)
{
    // ClearClassRegistry removes every creator, the base classes included.
    ClearClassRegistry();
    std::int32_t position = -1;
    EXPECT_EQ(Create(TaggedTextString("hi"), position), nullptr) << "nothing registered yet";

    const ObjectCreator probe = []() -> std::unique_ptr<TaggedObject> { return std::make_unique<Probe>(); };
    // 1027 lies outside the class table, so it is neither registered nor known, while
    // classtag::ShadeTable3D counts as known with nothing registered for it.
    EXPECT_EQ(RegisterClassTag(1027, probe), 0) << "not a class tag";
    EXPECT_EQ(RegisteredCreator(1027), nullptr);
    EXPECT_EQ(IsKnownClassTag(1027), 0);
    EXPECT_EQ(IsKnownClassTag(classtag::ShadeTable3D), 1);
    EXPECT_EQ(RegisterClassTag(Probe::Tag, probe), 1);
    // The probe's tag in two little-endian bytes, then a 32-bit 42 that the probe loads as its
    // value.
    std::unique_ptr<TaggedObject> object = Create({0x01, 0x08, 42, 0, 0, 0}, position);
    ASSERT_NE(dynamic_cast<Probe*>(object.get()), nullptr);
    EXPECT_EQ(static_cast<Probe*>(object.get())->value, 42);

    // RegisterBaseClasses makes text-string records readable again.
    RegisterBaseClasses();
    EXPECT_NE(Create(TaggedTextString("hi"), position), nullptr);
}

TEST_F(ClassFactoryTest, FromFile)
{
    ScratchDirectory::WriteBytes("TEXT.BIN", TaggedTextString("abc"));
    // The file was written as TEXT.BIN and is found as text.bin.
    std::unique_ptr<TaggedObject> object = CreateObjectFromFile("text.bin");
    ASSERT_NE(dynamic_cast<TextString*>(object.get()), nullptr);
    EXPECT_EQ(*static_cast<TextString*>(object.get()), "abc");

    testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([] {
        // A missing file gives null without exiting or printing and leaves no File open.
        EXPECT_EQ(CreateObjectFromFile("missing.bin"), nullptr);
    });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.console, "") << "a missing file is no error";
    EXPECT_EQ(File::LiveCount(), 0);
}

// Text tables holding text tables: a stack of records as deep as a hostile
// file makes it is refused instead of exhausting the stack.
Bytes NestedTables(int depth)
{
    // Each level: the tag, the table's name, one text entry (id 1) holding
    // the next level; after it the table's empty id list.
    LeWriter w;
    for (int i = 0; i < depth; ++i)
        w.U16(TagTextTable).Bytes(TextStringRecord("t")).I32(1).I32(1);
    w.Bytes(TaggedTextString("leaf"));
    // The empty id lists close the levels from the innermost out, one 32-bit 0 each.
    for (int i = 0; i < depth; ++i)
        w.I32(0);
    return w.Data();
}

TEST_F(ClassFactoryTest, DeeplyNestedRecordsAreRefused)
{
    std::int32_t position = -1;
    // Eight levels pass and forty are refused, so the limit lies between them; twenty thousand are
    // refused before they can exhaust the stack.
    EXPECT_NE(Create(NestedTables(8), position), nullptr);
    EXPECT_EQ(Create(NestedTables(40), position), nullptr);
    // A refused nesting rewinds to the first tag even after many levels were read.
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Create(NestedTables(20000), position), nullptr);
    EXPECT_NE(Create(NestedTables(8), position), nullptr) << "the depth count is back at 0";
}

} // namespace
