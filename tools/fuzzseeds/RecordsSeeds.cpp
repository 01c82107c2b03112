// Tagged records of the base library, each behind the byte that picks the
// Records target's reader: a stream for the class-tag factory, collections,
// byte arrays, a text table, conversations and story flags, well-formed and
// with counts out of range.
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/RecordFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <algorithm>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

// The Records target reads the first byte as the reader to use.
Bytes For(int reader, const Bytes& record)
{
    Bytes bytes(record.size() + 1);
    bytes[0] = static_cast<uint8_t>(reader);
    std::copy(record.begin(), record.end(), bytes.begin() + 1);
    return bytes;
}

NodeFields Node(int32_t id, int32_t text, int32_t target, int32_t setFlag = -1)
{
    NodeFields node;
    node.id = id;
    node.options[0].text = text;
    node.options[0].target = target;
    node.options[0].setFlag = setFlag;
    return node;
}

} // namespace

void WriteRecordsSeeds(SeedDir& dir)
{
    dir.Save("stream", For(0, [] {
        Bytes b = TaggedTextString("hi");
        const Bytes t = TaggedTextTable("a.sen", {{1, "eins"}}, {1});
        const Bytes d = TaggedDialogueTree({Node(1, 10, -11)});
        b.insert(b.end(), t.begin(), t.end());
        b.insert(b.end(), d.begin(), d.end());
        return b;
    }()));
    dir.Save("id-collection", For(1, IdCollectionRecord({{7, TaggedTextString("a")}, {7, TaggedTextString("b")},
                                                         {8, TaggedDialogueNode(Node(8, 1, 2))}})));
    dir.Save("id-collection-unknown-tag",
             For(1, IdCollectionRecord({{1, TaggedTextString("a")}, {2, Tagged(1027, TextStringRecord("x"))}})));
    dir.Save("byte-array", For(2, ByteArrayRecord(16, 32, 17, "0123456789abcdefg")));
    dir.Save("byte-array-size-above-capacity", For(2, ByteArrayRecord(16, 16, 17, "0123456789abcdefg")));
    dir.Save("byte-array-huge-step", For(2, ByteArrayRecord(0x2E2E0010, 0, 0, "")));
    dir.Save("text-table", For(3, TaggedTextTable("txt\\x.sen", {{1, "a"}, {2, "b"}}, {2, 1, 0, 0})));
    dir.Save("dialogue-tree", For(4, DialogueFile({Node(1, 10, 2, 5), Node(2, 20, 1), Node(3, -1, -12)})));
    dir.Save("named-collection",
             For(5, NamedCollectionRecord({{"rock", TaggedTextString("r")}, {"rock", TaggedTextString("s")}})));
    dir.Save("story-flags", For(6, StoryFlagsRecord({1, 2, 3})));
    dir.Save("story-flags-too-many", For(6, StoryFlagsRecord(std::vector<int32_t>(1025, 4))));
    dir.Save("dialogue-node", For(7, DialogueNodeRecord(Node(4, 40, -10, 9))));
}

} // namespace fuzzseeds
