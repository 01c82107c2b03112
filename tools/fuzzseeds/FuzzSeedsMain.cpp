// Writes the seed corpora of the Description, Records and Sentence fuzz
// targets into <corpus root>/<Name>/, with the fixture generator's writers.
// The corpora are small and committed; run this again after a change of the
// writers or the formats.
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/RecordFixtures.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace fixturegen;

namespace {

bool Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(dir);
    LeWriter w;
    w.Bytes(bytes);
    if (!w.SaveTo((dir / name).string())) {
        std::fprintf(stderr, "cannot write %s\n", (dir / name).string().c_str());
        return false;
    }
    return true;
}

bool WriteText(const std::filesystem::path& dir, const std::string& name, const std::string& text)
{
    return Write(dir, name, Bytes(text.begin(), text.end()));
}

// The Records target reads the first byte as the reader to use.
Bytes For(int reader, const Bytes& record)
{
    Bytes bytes{static_cast<uint8_t>(reader)};
    bytes.insert(bytes.end(), record.begin(), record.end());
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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz corpus root>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    bool ok = true;

    const auto description = root / "Description";
    ok &= WriteText(description, "sections", "[Display]\nFlat = 1\n[Sound]\nVolume=  80\n");
    ok &= WriteText(description, "crlf-comments",
                    "; options\r\n[Mission]\r\nNumber = 010\r\nText1 = a = b\r\n;Flat = 0\r\nab\r\n"
                    "[mission]\r\nEnd = yes\r\n");
    ok &= WriteText(description, "line-250", "[S]\nk=" + std::string(247, 'v') + "\n");
    ok &= WriteText(description, "line-251", "[S]\nk=" + std::string(248, 'v') + "\n");
    ok &= WriteText(description, "empty-section", "[A]\nk=v\n[]\n");
    ok &= WriteText(description, "long-names",
                    "[" + std::string(40, 'N') + "]\n" + std::string(40, 'K') + " =\n= v\n[Open\n");

    const auto records = root / "Records";
    ok &= Write(records, "stream", For(0, [] {
        Bytes b = TaggedTextString("hi");
        const Bytes t = TaggedTextTable("a.sen", {{1, "eins"}}, {1});
        const Bytes d = TaggedDialogueTree({Node(1, 10, -11)});
        b.insert(b.end(), t.begin(), t.end());
        b.insert(b.end(), d.begin(), d.end());
        return b;
    }()));
    ok &= Write(records, "id-collection",
                For(1, IdCollectionRecord({{7, TaggedTextString("a")}, {7, TaggedTextString("b")},
                                           {8, TaggedDialogueNode(Node(8, 1, 2))}})));
    ok &= Write(records, "id-collection-unknown-tag",
                For(1, IdCollectionRecord({{1, TaggedTextString("a")}, {2, Tagged(1027, TextStringRecord("x"))}})));
    ok &= Write(records, "byte-array", For(2, ByteArrayRecord(16, 32, 17, "0123456789abcdefg")));
    ok &= Write(records, "byte-array-size-above-capacity", For(2, ByteArrayRecord(16, 16, 17, "0123456789abcdefg")));
    ok &= Write(records, "byte-array-huge-step", For(2, ByteArrayRecord(0x2E2E0010, 0, 0, "")));
    ok &= Write(records, "text-table", For(3, TaggedTextTable("txt\\x.sen", {{1, "a"}, {2, "b"}}, {2, 1, 0, 0})));
    ok &= Write(records, "dialogue-tree", For(4, DialogueFile({Node(1, 10, 2, 5), Node(2, 20, 1), Node(3, -1, -12)})));
    ok &= Write(records, "named-collection",
                For(5, NamedCollectionRecord({{"rock", TaggedTextString("r")}, {"rock", TaggedTextString("s")}})));
    ok &= Write(records, "story-flags", For(6, StoryFlagsRecord({1, 2, 3})));
    ok &= Write(records, "story-flags-too-many", For(6, StoryFlagsRecord(std::vector<int32_t>(1025, 4))));
    ok &= Write(records, "dialogue-node", For(7, DialogueNodeRecord(Node(4, 40, -10, 9))));

    const auto sentence = root / "Sentence";
    ok &= WriteText(sentence, "two", SentenceFile({{1, "Guten Tag"}, {2, "Hallo, Welt!"}}));
    ok &= WriteText(sentence, "starts-with-hash", SentenceFile({{1, "a"}, {2, "b"}}, "", "\n"));
    ok &= WriteText(sentence, "hash-after-brace", SentenceFile({{1, "a"}, {2, "b"}, {3, "c"}}, "x\n", ""));
    ok &= WriteText(sentence, "umlauts", SentenceFile({{5, "Gr\x81\xE1\t Gott \x84\x8E\x94\x99\x9A\xA0"}}));
    ok &= WriteText(sentence, "odd", "x#1{}#-2{a{b}}}#{c\n#3");

    return ok ? 0 : 1;
}
