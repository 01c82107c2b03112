/*
 * Checks DialogueTree as a conversation: a tree loaded from a generated dialogue file starts at
 * the node with id 1, and CollectOptions gathers the available options of the current node into an
 * offered list. OfferedOption and OfferedText map an offered index to its option slot and
 * sentence, and ChooseOption sets the option's flag and moves to its target node or ends the
 * conversation. A node that offers nothing yields an end code, and sentences come from a separate
 * file whose missing entries are null texts. The StoryFlags singleton carries flags between calls
 * and is read to decide availability.
 */
#include "base/dialogue/DialogueTree.h"

#include "base/dialogue/DialogueNode.h"
#include "base/dialogue/StoryFlags.h"
#include "base/dialogue/TextTable.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/DialogueFixtures.h"

#include <string>
#include <utility>
#include <vector>

using namespace fixturegen;
using testsupport::ScratchDirectory;

namespace {

class DialogueTreeTest : public recordtest::RecordTest {
protected:
    // A tree of the given nodes, standing at node 1 (which is the first).
    void Make(const std::vector<NodeFields>& nodes)
    {
        // Make loads from a generated file under the name tree.dia and calls Start, so each test
        // begins at node 1.
        ASSERT_EQ(LoadFrom(tree, DialogueFile(nodes), "tree.dia"), 1);
        tree.Start();
    }
    // A null text prints as "<null>", which lets transcripts show a missing sentence.
    static std::string Text(const TextString* text) { return text != nullptr ? std::string(text->View()) : "<null>"; }

    DialogueTree tree;
};

// Only text, target and set flag are given; the requirement fields keep the defaults of
// OptionFields.
OptionFields Option(std::int32_t text, std::int32_t target, std::int32_t setFlag = -1)
{
    OptionFields o;
    o.text = text;
    o.target = target;
    o.setFlag = setFlag;
    return o;
}

TEST_F(DialogueTreeTest, StartGoesToNodeOne)
{
    // Node 2 is listed first, so Start finds node 1 by id, not by position.
    Make({NodeFields{2, {}}, NodeFields{1, {}}});
    ASSERT_NE(tree.CurrentNode(), nullptr);
    EXPECT_EQ(tree.CurrentNode()->id, 1);
    EXPECT_EQ(tree.State(), 1);
    EXPECT_EQ(tree.EndCode(), -1);

    DialogueTree noStart;
    LoadFrom(noStart, DialogueFile({NodeFields{2, {}}}), "other.dia");
    // Start still returns 1 when no node 1 exists, leaving no current node.
    EXPECT_EQ(noStart.Start(), 1);
    EXPECT_EQ(noStart.CurrentNode(), nullptr);
}

TEST_F(DialogueTreeTest, OnlyAvailableOptionsAreOffered)
{
    NodeFields node{1, {}};
    // Slot 2 stays empty and slot 1 needs flag 40, so only slots 0 and 3 are offered, at offered
    // indices 0 and 1.
    node.options[0] = Option(10, 2);
    node.options[1] = Option(11, 3);
    node.options[1].requiredSet = {40, -1};
    node.options[3] = Option(13, 4);
    Make({node});
    ScratchDirectory::WriteText("t.sen", SentenceFile({{10, "zehn"}, {13, "dreizehn"}}));
    tree.LoadSentences("t.sen");

    EXPECT_EQ(tree.CollectOptions(), 2);
    EXPECT_EQ(tree.OfferedOption(0), 0);
    EXPECT_EQ(Text(tree.OfferedText(0)), "zehn");
    EXPECT_EQ(tree.OfferedOption(1), 3);
    EXPECT_EQ(Text(tree.OfferedText(1)), "dreizehn");
    // An offered index past the count gives a null text.
    EXPECT_EQ(tree.OfferedText(2), nullptr);
    EXPECT_EQ(tree.EndCode(), -1) << "options were offered: the end code stays";
    EXPECT_EQ(tree.CollectOptionsEnded(), 0);

    // With flag 40 set, slot 1 joins the list between slots 0 and 3, moving to offered index 1.
    StoryFlags::Instance().Set(40);
    EXPECT_EQ(tree.CollectOptions(), 3);
    EXPECT_EQ(tree.OfferedOption(1), 1);
    EXPECT_EQ(tree.OfferedText(1), nullptr) << "text 11 has no sentence";
}

TEST_F(DialogueTreeTest, EndCodesOfNodesThatOfferNothing)
{
    struct Row {
        const char* what;
        NodeFields node;
        std::int32_t endCode;
    };
    NodeFields twoBlocked{1, {}};
    twoBlocked.options[0] = Option(10, 2);
    twoBlocked.options[1] = Option(11, 3);
    twoBlocked.options[0].requiredSet[0] = 50;
    twoBlocked.options[1].requiredClear[1] = 51;
    twoBlocked.options[2].target = 12;
    NodeFields fourBlocked{1, {}};
    for (auto& o : fourBlocked.options) {
        o = Option(10, 2);
        o.requiredSet[1] = 50;
    }
    NodeFields endMinus11{1, {}};
    endMinus11.options[0].target = -11;
    NodeFields end5{1, {}};
    end5.options[0].target = 5;
    NodeFields extreme{1, {}};
    // For an end node the code is -target - 10: target -11 gives 1 and 5 gives -15, while
    // INT32_MIN negates to itself and INT32_MIN - 10 wraps to INT32_MAX - 9.
    extreme.options[0].target = INT32_MIN; // -t - 10 wraps as on the original machine
    // The first row's -12 equals -2 - 10 from option 0's target 2; with all four options carrying
    // text the code is 0.
    const Row rows[] = {
        {"two options, both unavailable", twoBlocked, -12},
        {"four options, all unavailable", fourBlocked, 0},
        {"end node, target -11", endMinus11, 1},
        {"end node, target 5", end5, -15},
        {"end node, extreme target", extreme, INT32_MAX - 9},
    };
    // Flag 51 blocks option 1 of the first row through its clear requirement, and flag 50 is never
    // set, so every requirement of 50 fails.
    StoryFlags::Instance().Set(51);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Make({r.node});
        EXPECT_EQ(tree.CollectOptions(), 0);
        EXPECT_EQ(tree.EndCode(), r.endCode);
        EXPECT_EQ(tree.CollectOptionsEnded(), 1);
    }
}

TEST_F(DialogueTreeTest, AnEndNodeSetsItsFlag)
{
    NodeFields end{1, {}};
    end.options[0].setFlag = 33;
    end.options[0].target = -10;
    Make({end});
    // Collecting on an end node sets its flag at once; target -10 gives end code 10 - 10 = 0.
    EXPECT_EQ(tree.CollectOptions(), 0);
    EXPECT_EQ(StoryFlags::Instance().Test(33), 1);
    EXPECT_EQ(tree.EndCode(), 0);
}

TEST_F(DialogueTreeTest, ChoosingAnOption)
{
    NodeFields one{1, {}};
    one.options[1] = Option(11, 2, 7);
    one.options[2] = Option(12, -10);
    // Slot 0 is empty, so offered indices 0, 1 and 2 stand for slots 1, 2 and 3.
    one.options[3] = Option(13, 9); // no node 9
    NodeFields two{2, {}};
    Make({one, two});

    ASSERT_EQ(tree.CollectOptions(), 3);
    // Offered 0 is slot 1: ChooseOption returns its flag 7, sets it and moves to node 2.
    EXPECT_EQ(tree.ChooseOption(0), 7) << "the option's set flag";
    EXPECT_EQ(StoryFlags::Instance().Test(7), 1);
    ASSERT_NE(tree.CurrentNode(), nullptr);
    EXPECT_EQ(tree.CurrentNode()->id, 2);
    EXPECT_EQ(tree.State(), 0) << "the offered index";

    tree.Start();
    tree.CollectOptions();
    // Offered 1 is slot 2, which has no flag, so -1 comes back and target -10 ends with code 0.
    EXPECT_EQ(tree.ChooseOption(1), -1);
    EXPECT_EQ(tree.CurrentNode(), nullptr);
    EXPECT_EQ(tree.EndCode(), 0) << "target -10";

    tree.Start();
    tree.CollectOptions();
    EXPECT_EQ(tree.ChooseOption(2), -1);
    EXPECT_EQ(tree.CurrentNode(), nullptr) << "a missing node ends the conversation";
    EXPECT_EQ(tree.EndCode(), -1) << "with the end code unchanged";
    EXPECT_EQ(tree.State(), 2);
}

TEST_F(DialogueTreeTest, CallsWithoutAnOfferedOptionOrANodeChangeNothing)
{
    NodeFields one{1, {}};
    one.options[0] = Option(10, -20, 8);
    one.options[1] = Option(11, -30);
    Make({one});
    ASSERT_EQ(tree.CollectOptions(), 2);
    // With two options offered, every index outside 0 and 1 returns -1 and leaves node, end code
    // and flags as they were.
    for (int i : {2, 3, 4, -1, 1000}) {
        EXPECT_EQ(tree.ChooseOption(i), -1) << i;
        EXPECT_NE(tree.CurrentNode(), nullptr);
        EXPECT_EQ(tree.EndCode(), -1);
        EXPECT_EQ(StoryFlags::Instance().Count(), 0);
    }
    // Slot 1's target -30 ends the conversation with code 30 - 10 = 20.
    EXPECT_EQ(tree.ChooseOption(1), -1);
    EXPECT_EQ(tree.EndCode(), 20);
    ASSERT_EQ(tree.CurrentNode(), nullptr);
    // Once there is no current node, choosing sets no flag and collecting keeps the end code of
    // 20.
    EXPECT_EQ(tree.ChooseOption(0), -1) << "no current node";
    EXPECT_EQ(StoryFlags::Instance().Test(8), 0);
    EXPECT_EQ(tree.EndCode(), 20);
    EXPECT_EQ(tree.CollectOptions(), 0);
    EXPECT_EQ(tree.EndCode(), 20);
    EXPECT_EQ(tree.CollectOptionsEnded(), 1);
    EXPECT_EQ(tree.CurrentText(), nullptr);
}

TEST_F(DialogueTreeTest, ReadingEndsARunningConversation)
{
    Make({NodeFields{1, {}}});
    ASSERT_NE(tree.CurrentNode(), nullptr);
    // Loading again while a conversation runs drops the current node.
    ASSERT_EQ(LoadFrom(tree, DialogueFile({NodeFields{1, {}}}), "again.dia"), 1);
    EXPECT_EQ(tree.CurrentNode(), nullptr);
}

TEST_F(DialogueTreeTest, TheRecorderCollectsNodeAndOptionTextIds)
{
    NodeFields one{1, {}};
    one.options[0] = Option(15, 2);
    Make({one, NodeFields{2, {}}});
    ScratchDirectory::WriteText("talk.sen", SentenceFile({{1, "a"}}));
    ASSERT_EQ(tree.LoadSentences("talk.sen"), 1);

    TextTable recorder;
    TextTable other;
    EXPECT_EQ(tree.AttachRecorder(&recorder), 1);
    // A second recorder is refused while one is attached.
    EXPECT_EQ(tree.AttachRecorder(&other), 0);
    tree.CurrentText();
    tree.CollectOptions();
    tree.ChooseOption(0);
    tree.CurrentText();
    EXPECT_EQ(tree.DetachRecorder(), &recorder);
    EXPECT_EQ(tree.DetachRecorder(), nullptr);
    EXPECT_EQ(recorder.Name(), "talk.sen");
    // The sentence file holds only id 1, yet ids 15 and 2 are recorded as well, so recording does
    // not depend on a sentence being found.
    EXPECT_EQ(recorder.IdCount(), 4u);
    EXPECT_EQ(recorder.IdAt(0), 1);
    EXPECT_EQ(recorder.IdAt(1), 15);
    EXPECT_EQ(recorder.IdAt(2), 2);
    EXPECT_EQ(recorder.IdAt(3), 0);
}

TEST_F(DialogueTreeTest, MissingSentenceFile)
{
    testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([this] {
        // LoadSentences reports the failure on the console and returns 0 without ending the
        // program.
        EXPECT_EQ(tree.LoadSentences("txt\\dia\\none.sen"), 0);
    });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.console, "ERROR: could not load file txt\\dia\\none.sen\n");
    EXPECT_EQ(tree.FileName(), "");
}

// A three-node conversation, its tree and its sentences:
//   1 "Guten Tag."   -> "Wer bist du?" (node 2) | "Tschüss." (ends, code 0)
//   2 "Ich bin Ole." -> "Was gibt es Neues?" (node 3, sets flag 7)
//                     | "Kennst du Kim?" (only with flag 9)
//   3 "Nichts Neues." : end node, sets flag 8, target -12 (code 2)
std::vector<NodeFields> OleTree()
{
    // Node text ids equal node ids, so sentence 1 is node 1's text; option 102 ends with code 0.
    NodeFields one{1, {}};
    one.options[0] = Option(101, 2);
    one.options[1] = Option(102, -10);
    NodeFields two{2, {}};
    two.options[0] = Option(201, 3, 7);
    two.options[1] = Option(202, 3);
    // Flag 9 is never set in these tests, so option 202 is never offered.
    two.options[1].requiredSet[0] = 9;
    NodeFields three{3, {}};
    three.options[0].setFlag = 8;
    // Target -12 gives end code 12 - 10 = 2.
    three.options[0].target = -12;
    return {one, two, three};
}

const std::vector<std::pair<std::int32_t, std::string>> kOleSentences = {
    {1, "Guten Tag."},
    {101, "Wer bist du?"},
    {102, "Tsch\x81ss."},
    {2, "Ich bin Ole."},
    {201, "Was gibt es Neues?"},
    {202, "Kennst du Kim?"},
    {3, "Nichts Neues."},
};

// The conversation from a ".dia" and a ".sen" file made here.
TEST_F(DialogueTreeTest, AThreeNodeConversationFromFiles)
{
    ScratchDirectory::WriteBytes("TXT/DIA/OLE.DIA", DialogueFile(OleTree()));
    ScratchDirectory::WriteText("TXT/DIA/OLE.SEN", SentenceFile(kOleSentences));

    DialogueTree talk;
    // The files were written under upper-case, slash-separated names, while Load and LoadSentences
    // get lower-case, backslash-separated paths and still succeed.
    ASSERT_EQ(talk.Load("txt\\dia\\ole.dia"), 1);
    ASSERT_EQ(talk.LoadSentences("txt\\dia\\ole.sen"), 1);
    // FileName reports the sentence path as it was given.
    EXPECT_EQ(talk.FileName(), "txt\\dia\\ole.sen");

    // The player always takes the first offered option.
    std::string transcript;
    talk.Start();
    while (talk.CurrentNode() != nullptr) {
        transcript.append("<").append(Text(talk.CurrentText())).append(">");
        const int offered = talk.CollectOptions();
        for (int i = 0; i < offered; ++i)
            transcript.append(" [").append(Text(talk.OfferedText(i))).append("]");
        // Node 3 offers nothing, so the loop stops there rather than choosing.
        if (offered == 0)
            break;
        talk.ChooseOption(0);
    }
    EXPECT_EQ(transcript, "<Guten Tag.> [Wer bist du?] [Tsch\x81ss.]"
                          "<Ich bin Ole.> [Was gibt es Neues?]"
                          "<Nichts Neues.>");
    EXPECT_EQ(talk.EndCode(), 2);
    EXPECT_EQ(StoryFlags::Instance().Test(7), 1);
    EXPECT_EQ(StoryFlags::Instance().Test(8), 1);
    ASSERT_NE(talk.CurrentNode(), nullptr) << "an end node stays current";
    EXPECT_EQ(talk.CurrentNode()->id, 3);
}

// A sentence the file lacks is no text, not an error: the conversation
// goes the same way, with that text null. Each one left out in turn.
TEST_F(DialogueTreeTest, AMissingSentenceIsNoTextAndTheConversationGoesOn)
{
    // Plays the same conversation on a fresh tree, always taking the first offered option, and
    // returns its transcript with the end code through endCode.
    const auto Transcript = [this](const std::vector<std::pair<std::int32_t, std::string>>& sentences,
                                   std::int32_t& endCode) {
        DialogueTree talk;
        EXPECT_EQ(LoadFrom(talk, DialogueFile(OleTree()), "talk.dia"), 1);
        ScratchDirectory::WriteText("talk.sen", SentenceFile(sentences));
        EXPECT_EQ(talk.LoadSentences("talk.sen"), 1);
        std::string transcript;
        talk.Start();
        while (talk.CurrentNode() != nullptr) {
            transcript.append("<").append(Text(talk.CurrentText())).append(">");
            const int offered = talk.CollectOptions();
            for (int i = 0; i < offered; ++i)
                transcript.append(" [").append(Text(talk.OfferedText(i))).append("]");
            if (offered == 0)
                break;
            talk.ChooseOption(0);
        }
        endCode = talk.EndCode();
        return transcript;
    };
    // Each pass removes one sentence; the expected transcript swaps that text for "<null>", and if
    // the text never appears the expected transcript stays as it is.
    for (std::size_t out = 0; out < kOleSentences.size(); ++out) {
        std::vector<std::pair<std::int32_t, std::string>> entries = kOleSentences;
        const std::string lost = entries[out].second;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(out));
        std::string expected = "<Guten Tag.> [Wer bist du?] [Tsch\x81ss.]<Ich bin Ole.> [Was gibt es Neues?]"
                               "<Nichts Neues.>";
        // Kim's answer is not offered, so its text is never asked for.
        if (const std::size_t at = expected.find(lost); at != std::string::npos)
            expected.replace(at, lost.size(), "<null>");
        std::int32_t endCode = 0;
        EXPECT_EQ(Transcript(entries, endCode), expected) << lost;
        EXPECT_EQ(endCode, 2) << lost;
    }
}

} // namespace
