/*
 * Checks DialogueNode through its saved record, record loading and option queries, using the
 * RecordTest fixture's Saved, SavedTagged and LoadFrom helpers. A node holds an id and four
 * options of seven 32-bit fields; a new node has every field at -1, and option availability is
 * judged against the StoryFlags singleton.
 */
#include "base/dialogue/DialogueNode.h"

#include "base/dialogue/StoryFlags.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tools/fixturegen/DialogueFixtures.h"

using namespace fixturegen;

namespace {

class DialogueNodeTest : public recordtest::RecordTest {};

TEST_F(DialogueNodeTest, ANewNodeIsAllMinusOne)
{
    DialogueNode node;
    // 116 bytes is the 4-byte id plus four options of seven 32-bit fields (4 + 4 × 28), with each
    // -1 saved as four FFh bytes.
    EXPECT_EQ(Saved(node), Bytes(116, 0xFF));
    EXPECT_EQ(node.OptionCount(), 0);
    EXPECT_EQ(SavedTagged(node).size(), 118u);
}

TEST_F(DialogueNodeTest, RecordFieldsInStoredOrder)
{
    NodeFields fields;
    fields.id = 99;
    // Option i gets i*10+1 to i*10+7 in field order, so option 2 holds 21 to 27 and a field read
    // into the wrong slot shows up.
    for (int i = 0; i < 4; ++i)
        fields.options[static_cast<std::size_t>(i)] = {i * 10 + 1, i * 10 + 2, i * 10 + 3, {i * 10 + 4, i * 10 + 5},
                                                      {i * 10 + 6, i * 10 + 7}};
    DialogueNode node;
    ASSERT_EQ(LoadFrom(node, DialogueNodeRecord(fields)), 1);
    EXPECT_EQ(node.id, 99);
    for (int i = 0; i < 4; ++i) {
        const DialogueOption& o = node.options[static_cast<std::size_t>(i)];
        EXPECT_EQ(o.textId, i * 10 + 1);
        EXPECT_EQ(o.setFlag, i * 10 + 2);
        EXPECT_EQ(o.target, i * 10 + 3);
        EXPECT_EQ(o.requiredSet[0], i * 10 + 4);
        EXPECT_EQ(o.requiredSet[1], i * 10 + 5);
        EXPECT_EQ(o.requiredClear[0], i * 10 + 6);
        EXPECT_EQ(o.requiredClear[1], i * 10 + 7);
    }

    Bytes cut = DialogueNodeRecord(fields);
    // 115 is one byte short of the 116-byte record: LoadFrom returns 0 and even the last field
    // keeps its -1.
    cut.resize(115);
    DialogueNode untouched;
    EXPECT_EQ(LoadFrom(untouched, cut), 0);
    EXPECT_EQ(untouched.id, -1) << "a short record changes nothing";
    EXPECT_EQ(untouched.options[3].requiredClear[1], -1);
}

TEST_F(DialogueNodeTest, OptionConditions)
{
    // Flags 1 and 2 are set, 3 and 4 stay clear; a -1 requirement is ignored, and a text id of -1
    // makes the option absent whatever its requirements.
    StoryFlags::Instance().Set(1);
    StoryFlags::Instance().Set(2);
    struct Row {
        std::int32_t text;
        std::array<std::int32_t, 2> requiredSet, requiredClear;
        int available;
    } rows[] = {
        {5, {-1, -1}, {-1, -1}, 1},
        {-1, {-1, -1}, {-1, -1}, 0}, // absent
        {5, {1, -1}, {-1, -1}, 1},
        {5, {1, 2}, {-1, -1}, 1},
        {5, {-1, 3}, {-1, -1}, 0},   // 3 not set
        {5, {-1, -1}, {3, -1}, 1},   // 3 is clear
        {5, {-1, -1}, {-1, 2}, 0},   // 2 is set
        {5, {1, 2}, {3, 4}, 1},
    };
    for (const Row& r : rows) {
        DialogueNode node;
        node.options[2].textId = r.text;
        node.options[2].requiredSet = r.requiredSet;
        node.options[2].requiredClear = r.requiredClear;
        EXPECT_EQ(node.IsOptionAvailable(2), r.available)
            << r.text << " set " << r.requiredSet[0] << "," << r.requiredSet[1] << " clear " << r.requiredClear[0]
            << "," << r.requiredClear[1];
    }
    DialogueNode node;
    // Indices outside 0 to 3 report 0 rather than reading past the four options.
    EXPECT_EQ(node.IsOptionAvailable(4), 0);
    EXPECT_EQ(node.IsOptionAvailable(-1), 0);
}

TEST_F(DialogueNodeTest, OptionCountAndClearOption)
{
    DialogueNode node;
    node.options[0].textId = 1;
    node.options[2] = {3, 4, 5, {6, 7}, {8, 9}};
    // Only options 0 and 2 carry a text id, and option 0 counts with nothing but its text id set.
    EXPECT_EQ(node.OptionCount(), 2);
    EXPECT_EQ(node.ClearOption(4), 0);
    EXPECT_EQ(node.ClearOption(-1), 0);
    // For an index in range, clearing returns 1 and puts every field of that option back to -1.
    EXPECT_EQ(node.ClearOption(2), 1);
    EXPECT_EQ(node.OptionCount(), 1);
    EXPECT_EQ(node.options[2].setFlag, -1);
    EXPECT_EQ(node.options[2].requiredClear[1], -1);
}

} // namespace
