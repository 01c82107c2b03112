// Every persistent class of the base library against records written by the
// fixture generator: reading a record and writing it again gives the same
// bytes, and so does a second round through the class's own output.
#include "base/dialogue/DialogueNode.h"
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/StoryFlags.h"
#include "base/dialogue/TextTable.h"
#include "base/persistence/ByteArray.h"
#include "base/persistence/IdCollection.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tools/fixturegen/DialogueFixtures.h"

#include <functional>
#include <memory>

using namespace fixturegen;
using testsupport::ScratchDirectory;

namespace {

class RoundTripTest : public recordtest::RecordTest {};

// Option 2 stays default-constructed, so a default option must also survive a round trip.
// 0x01020304 puts a different byte in each position, and -0x7FFFFFFF is a large negative value.
NodeFields SampleNode()
{
    NodeFields node;
    node.id = 12;
    node.options[0] = {120, 5, 13, {1, -1}, {-1, 2}};
    node.options[1] = {121, -1, -11, {-1, -1}, {-1, -1}};
    node.options[3] = {0x01020304, -0x7FFFFFFF, 0, {3, 4}, {5, 6}};
    return node;
}

TEST_F(RoundTripTest, EveryClassWritesBackWhatItRead)
{
    struct Row {
        const char* what;
        // Each call builds a fresh, empty object, so the first and second rounds do not share
        // state.
        std::function<std::unique_ptr<PersistentObject>()> make;
        Bytes record;
        // Selects LoadTagged/SaveTagged instead of Load/Save.
        bool tagged;
    };
    // The IdCollection row nests other base classes and a negative id. Nesting works only because
    // RecordTest::SetUp registers the base classes. The NamedCollection row uses two names that
    // differ only in case.
    const std::vector<Row> rows = {
        {"TextString", [] { return std::make_unique<TextString>(); },
         TextStringRecord("Gr\x81\xE1 Gott", 3), false},
        {"TextString tagged", [] { return std::make_unique<TextString>(); }, TaggedTextString("", 0), true},
        {"IdCollection", [] { return std::make_unique<IdCollection>(); },
         IdCollectionRecord({{5, TaggedTextString("x")},
                             {-1, TaggedTextString("yy", 1)},
                             {9, TaggedDialogueNode(SampleNode())},
                             {10, TaggedTextTable("t.sen", {{1, "a"}}, {1, 0, 0, 0})}}),
         false},
        {"IdCollection empty", [] { return std::make_unique<IdCollection>(); }, IdCollectionRecord({}), false},
        {"ByteArray", [] { return std::make_unique<ByteArray>(); }, ByteArrayRecord(8, 24, 17, "0123456789abcdef\xff"),
         false},
        {"ByteArray empty", [] { return std::make_unique<ByteArray>(); }, ByteArrayRecord(16, 0, 0, ""), false},
        {"NamedCollection", [] { return std::make_unique<NamedCollection>(); },
         NamedCollectionRecord({{"rock.mod", TaggedTextString("r")}, {"Rock.mod", TaggedTextString("R")}}), false},
        {"TextTable", [] { return std::make_unique<TextTable>(); },
         TextTableRecord("txt\\dia\\a.sen", {{1, "Guten Tag"}, {2, "Hallo, Welt!"}}, {2, 1, 7, 0}), false},
        {"TextTable tagged, no ids", [] { return std::make_unique<TextTable>(); }, TaggedTextTable("", {}, {}), true},
        {"StoryFlags", [] { return std::make_unique<StoryFlags>(); }, StoryFlagsRecord({5, -3, 1000000}), false},
        {"StoryFlags empty", [] { return std::make_unique<StoryFlags>(); }, StoryFlagsRecord({}), false},
        {"DialogueNode", [] { return std::make_unique<DialogueNode>(); }, DialogueNodeRecord(SampleNode()), false},
        {"DialogueNode tagged", [] { return std::make_unique<DialogueNode>(); }, TaggedDialogueNode(NodeFields()),
         true},
        {"DialogueTree", [] { return std::make_unique<DialogueTree>(); },
         DialogueFile({SampleNode(), NodeFields{1, {}}}), false},
        {"DialogueTree tagged", [] { return std::make_unique<DialogueTree>(); }, TaggedDialogueTree({SampleNode()}),
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<PersistentObject> first = r.make();
        // Null for classes that are not TaggedObject; this is checked only on tagged rows.
        auto* tagged = dynamic_cast<TaggedObject*>(first.get());
        if (r.tagged) {
            ASSERT_NE(tagged, nullptr);
            // ASSERT leaves the whole test function, not just this row, so a failing load hides
            // the rows after it.
            ASSERT_EQ(LoadTaggedFrom(*tagged, r.record), 1);
            EXPECT_EQ(SavedTagged(*tagged), r.record);
        } else {
            ASSERT_EQ(LoadFrom(*first, r.record), 1);
            EXPECT_EQ(Saved(*first), r.record);
        }
        // Once more from the class's own output.
        std::unique_ptr<PersistentObject> second = r.make();
        if (r.tagged) {
            // No null check is needed: the same factory's object was already asserted to be
            // TaggedObject above.
            auto* secondTagged = dynamic_cast<TaggedObject*>(second.get());
            // Reads the "out.bin" that SavedTagged just wrote. The load must come before this
            // object's own save, because that save overwrites the file.
            ASSERT_EQ(secondTagged->LoadTagged("out.bin"), 1);
            EXPECT_EQ(SavedTagged(*secondTagged), r.record);
        } else {
            ASSERT_EQ(second->Load("out.bin"), 1);
            // Comparing with r.record rather than the first output is equivalent, since the first
            // round already matched it.
            EXPECT_EQ(Saved(*second), r.record);
        }
    }
}

} // namespace
