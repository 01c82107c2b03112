#include "base/description/DescriptionFile.h"

#include "base/description/DescriptionReader.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/TextLines.h"

#include <string>

using testsupport::ScratchDirectory;

namespace {

class DescriptionFileTest : public testsupport::MachineTest {
protected:
    // The parse of the text as "[section]key=value|key=value|[section]...",
    // or "FAIL" with the result when the file does not load.
    static std::string Parse(const std::string& text)
    {
        ScratchDirectory::WriteText("t.des", text);
        DescriptionRoot root;
        const int result = ReadDescriptionFile("t.des", &root);
        std::string dump;
        for (const DescriptionSection* s = root.first; s != nullptr; s = s->next) {
            dump.append("[").append(s->name).append("]");
            for (const DescriptionItem* i = s->items; i != nullptr; i = i->next)
                dump += std::string(i->key) + "=" + i->value + "|";
        }
        ReleaseDescription(&root);
        if (result != 0)
            return "FAIL " + std::to_string(result) + (dump.empty() ? "" : " leaving " + dump);
        return dump;
    }
};

TEST_F(DescriptionFileTest, Syntax)
{
    const std::string name40 = "SectionNameOfFortyCharacters0123456789AB";
    const std::string key40 = "KeyOfFortyCharactersAbcdefghijklmnopqrst";
    const std::string name31 = name40.substr(0, 31);
    const std::string key31 = key40.substr(0, 31);
    const std::string key30(30, 'k');
    const std::string name29(29, 'n');
    struct Row {
        const char* what;
        std::string text;
        std::string parse;
    } rows[] = {
        {"sections and items", "[Display]\nFlat = 1\n[Sound]\nVolume=  80\n", "[Display]Flat=1|[Sound]Volume=80|"},
        {"no line end at the end", "[A]\nk=v", "[A]k=v|"},
        {"items before the first section are dropped", "Early = 1\n[S]\nk=v\n", "[S]k=v|"},
        {"comments and short lines", "[S]\n;Flat = 0\n  ; x=1\nab\na=\nk=v\n", "[S]k=v|"},
        {"'=' inside a value", "[S]\nText1 = a = b\n", "[S]Text1=a = b|"},
        {"empty value and empty key", "[S]\nKey =\n= v\n", "[S]Key=|=v|"},
        {"a line without '=' is skipped", "[S]\nno equals here\n", "[S]"},
        {"white space around everything", "\t[  Spaced \t] after\r\n \t k \t= \t v v \t\f\n", "[Spaced]k=v v|"},
        {"'[' without ']' is skipped", "[Open\nk=v\n[S]\n", "[S]"},
        {"names are cut to 31 characters", "[" + name40 + "]\n" + key40 + " = 1\n",
         "[" + name31 + "]" + key31 + "=1|"},
        {"a key is cut before its blanks are trimmed", "[S]\n" + key30 + "   x = 1\n", "[S]" + key30 + "=1|"},
        {"a name is cut before it is trimmed", "[" + name29 + "  x]\n", "[" + name29 + "]"},
        {"repeats are all stored", "[S]\nk=1\nK=2\n[s]\nk=3\n", "[S]k=1|K=2|[s]k=3|"},
        {"the empty section name fails the file", "[S]\nk=v\n[]\n", "FAIL -1"},
        {"also with blanks inside", "[S]\n[ \t ]\n", "FAIL -1"},
        {"and with text after it", "[] x\n", "FAIL -1"},
        {"a zero byte ends the line", std::string("[S]\nk=v\0junk\nl=w\n", 17), "[S]k=v|l=w|"},
        {"empty file", "", ""},
        // The text ends at its first Ctrl-Z, DOS's end-of-file mark: what
        // follows it is not read, even what would fail the file.
        {"a Ctrl-Z after the last line end", "[S]\nk=v\n\x1A", "[S]k=v|"},
        {"a Ctrl-Z between two lines", "[S]\nk=v\n\x1A[T]\nl=w\n", "[S]k=v|"},
        {"a Ctrl-Z inside a value", "[S]\nk=v\x1Aw\nl=x\n", "[S]k=v|"},
        {"a Ctrl-Z as the first byte", "\x1A[S]\nk=v\n", ""},
        {"an empty section name after a Ctrl-Z", "[S]\nk=v\n\x1A[]\n", "[S]k=v|"},
        {"an over-long line after a Ctrl-Z", "[S]\nk=v\n\x1A" + std::string(600, 'x') + "\n", "[S]k=v|"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Parse(r.text), r.parse) << "LF";
        EXPECT_EQ(Parse(fixturegen::DosLineEnds(r.text)), r.parse) << "CR LF";
    }
}

// 250 characters with the line feed pass; 251 fail the file, whatever the
// line is. A CR before the line feed is not counted.
TEST_F(DescriptionFileTest, LineLengthLimit)
{
    const std::string value249 = "k=" + std::string(247, 'v'); // 249 characters
    const std::string value250 = value249 + "v";
    struct Row {
        const char* what;
        std::string text;
        bool loads;
    } rows[] = {
        {"249 + LF", "[S]\n" + value249 + "\n[T]\n", true},
        {"250 + LF", "[S]\n" + value250 + "\n[T]\n", false},
        {"249 + CR LF", "[S]\r\n" + value249 + "\r\n[T]\r\n", true},
        {"250 + CR LF", "[S]\r\n" + value250 + "\r\n[T]\r\n", false},
        {"250 at the end without LF", "[S]\n" + value250, true},
        {"251 at the end without LF", "[S]\n" + value250 + "v", false},
        {"a 251-character comment", "[S]\n;" + std::string(249, 'c') + "\n", false},
        {"a blank line of 251", "[S]\n" + std::string(250, ' ') + "\n", false},
        {"a line of 600", "[S]\n" + std::string(600, 'x') + "\n", false},
        {"only the CR right before the LF is dropped", "[S]\n" + std::string(248, 'x') + "\r\r\n", true},
        {"another CR counts", "[S]\n" + std::string(249, 'x') + "\r\r\n", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string parse = Parse(r.text);
        if (r.loads) {
            EXPECT_EQ(parse.rfind("[S]", 0), 0u) << parse;
            EXPECT_EQ(parse.find("FAIL"), std::string::npos) << parse;
        } else {
            EXPECT_EQ(parse, "FAIL -1");
        }
    }
    EXPECT_EQ(Parse("[S]\n" + value249 + "\n"), "[S]k=" + std::string(247, 'v') + "|");
}

// The item of the last line is marked when no line end follows its value
// (a file cut short inside it); a line with its line end, LF, CR LF or the
// CR of one cut before its LF, is whole. The section such a line stands in
// is marked whatever the line made: a key cut inside its name or before its
// '=' makes no item, yet the cut took it; such a line is told apart.
TEST_F(DescriptionFileTest, TheLastLineWithoutALineEndMarksItsItemAndSection)
{
    const struct {
        const char* what;
        std::string text;
        const char* marked;  // the key and value of the marked item, or "" for none
        const char* section; // the name of the marked section, or "" for none
        const char* cutKey;  // what a cut left of a key's name on the last line, or null
    } rows[] = {
        {"CR LF", "[S]\r\nk = fx\r\nl = boom\r\n", "", "", nullptr},
        {"LF", "[S]\nk = fx\nl = boom\n", "", "", nullptr},
        {"the CR of a line end cut before its LF", "[S]\r\nk = fx\r\nl = boom\r", "", "", nullptr},
        {"no line end on the last line", "[S]\r\nk = fx\r\nl = bo", "l=bo", "S", nullptr},
        {"also with blanks after the value", "[S]\nk = fx\nl = bo \t", "l=bo", "S", nullptr},
        {"an empty value", "[S]\nk = fx\nl =", "l=", "S", nullptr},
        {"a zero byte in the last line", std::string("[S]\nk = fx\nl = bo\0om", 20), "l=bo", "S", nullptr},
        {"a key repeated on the last line", "[S]\nk = fx\nk = bo", "k=bo", "S", nullptr},
        {"in the second section", "[S]\nk = fx\n[T]\nl = bo", "l=bo", "T", nullptr},
        {"the last line a section", "[S]\nk = fx\n[T]", "", "T", nullptr},
        {"the last line a section with text after it", "[S]\nk = fx\n[T] x", "", "T", nullptr},
        {"a section line cut before its ']'", "[S]\nk = fx\n[T", "", "", nullptr},
        {"the last line without '='", "[S]\nk = fx\nl", "", "S", "l"},
        {"a key cut inside its name", "[S]\r\nType = credit\r\nAm", "", "S", "Am"},
        {"a key cut before its '='", "[S]\r\nType = credit\r\nAmount ", "", "S", "Amount"},
        {"a cut key of three characters", "[S]\nk = fx\nAmo", "", "S", "Amo"},
        {"a line too short for an item", "[S]\nk = fx\nA=", "", "S", "A"},
        {"the last line a comment", "[S]\nk = fx\n;l = bo", "", "", nullptr},
        {"the last line blank", "[S]\nk = fx\n  ", "", "", nullptr},
        {"an item before the first section", "k = fx", "", "", nullptr},
        {"a cut key before the first section", "Am", "", "", nullptr},
        // A cut that left no name at all: the section lost a key, whose
        // name is not known.
        {"a line of '=' and a value too short for an item", "[S]\nk = fx\n=5", "", "S", ""},
        // The text ends at its first Ctrl-Z: a file whose last line end
        // is followed by one is whole; the line before a Ctrl-Z without a
        // line end is the text's last line, cut as without the mark.
        {"CR LF and a Ctrl-Z", "[S]\r\nk = fx\r\nl = boom\r\n\x1A", "", "", nullptr},
        {"LF and a Ctrl-Z", "[S]\nk = fx\nl = boom\n\x1A", "", "", nullptr},
        {"the CR of a line end and a Ctrl-Z", "[S]\r\nk = fx\r\nl = boom\r\x1A", "", "", nullptr},
        {"CR LF, a Ctrl-Z and more text", "[S]\r\nk = fx\r\n\x1A[T]\r\nl = bo", "", "", nullptr},
        {"a Ctrl-Z right after a value", "[S]\r\nk = fx\r\nl = bo\x1A", "l=bo", "S", nullptr},
        {"a Ctrl-Z right after a value, then a line end", "[S]\r\nk = fx\r\nl = bo\x1A\r\n", "l=bo", "S",
         nullptr},
        {"a Ctrl-Z inside a key's name", "[S]\r\nType = credit\r\nAm\x1Aount = 5\r\n", "", "S", "Am"},
        {"a Ctrl-Z right after a section's line", "[S]\r\nk = fx\r\n[T]\x1A", "", "T", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ScratchDirectory::WriteText("t.des", r.text);
        DescriptionRoot root;
        ASSERT_EQ(ReadDescriptionFile("t.des", &root), 0);
        std::string marked;
        std::string section;
        for (const DescriptionSection* s = root.first; s != nullptr; s = s->next) {
            if (s == root.cutSection)
                section = s->name;
            for (const DescriptionItem* i = s->items; i != nullptr; i = i->next)
                if (i == root.unterminated)
                    marked = std::string(i->key) + "=" + i->value;
        }
        EXPECT_EQ(marked, r.marked);
        EXPECT_EQ(root.unterminated == nullptr, r.marked[0] == '\0') << "the mark is an item of the file";
        EXPECT_EQ(section, r.section);
        EXPECT_EQ(root.cutSection == nullptr, r.section[0] == '\0') << "the mark is a section of the file";
        EXPECT_EQ(root.keyCut, r.cutKey != nullptr);
        EXPECT_EQ(std::string(root.cutKey.CStr()), r.cutKey != nullptr ? r.cutKey : "");
        ReleaseDescription(&root);
        EXPECT_EQ(root.unterminated, nullptr) << "released with the items";
        EXPECT_EQ(root.cutSection, nullptr) << "released with the sections";
        EXPECT_FALSE(root.keyCut);
        EXPECT_EQ(root.cutKey.Length(), 0);
    }
    // The mark of a file read before goes with it.
    DescriptionRoot root;
    ScratchDirectory::WriteText("cut.des", "[S]\nk = f");
    ScratchDirectory::WriteText("whole.des", "[S]\nk = f\n");
    ASSERT_EQ(ReadDescriptionFile("cut.des", &root), 0);
    ASSERT_NE(root.unterminated, nullptr);
    ASSERT_NE(root.cutSection, nullptr);
    ASSERT_EQ(ReadDescriptionFile("whole.des", &root), 0);
    EXPECT_EQ(root.unterminated, nullptr);
    EXPECT_EQ(root.cutSection, nullptr);
    ReleaseDescription(&root);
}

// Every description of the demo game read with DOS's end-of-file mark,
// Ctrl-Z, after its last line end, as an editor or COPY leaves it, gives the
// same sections and items as without it, and no mark of a cut: the whole
// game reads the same.
TEST_F(DescriptionFileTest, EveryDescriptionOfTheDemoGameReadsTheSameWithACtrlZAfterItsLastLineEnd)
{
    // Sections, items and the marks of a last line without a line end.
    const auto read = [](const std::string& text) {
        ScratchDirectory::WriteText("game.des", text);
        DescriptionRoot root;
        const int result = ReadDescriptionFile("game.des", &root);
        std::string dump = std::to_string(result) + " ";
        for (const DescriptionSection* s = root.first; s != nullptr; s = s->next) {
            dump.append("[").append(s->name).append(s == root.cutSection ? " cut]" : "]");
            for (const DescriptionItem* i = s->items; i != nullptr; i = i->next)
                dump += std::string(i->key) + "=" + i->value + (i == root.unterminated ? " cut|" : "|");
        }
        if (root.keyCut)
            dump += " key cut: " + std::string(root.cutKey.CStr());
        ReleaseDescription(&root);
        return dump;
    };
    const fixturegen::DataSet game = fixturegen::GameDataSet();
    int descriptions = 0;
    for (const fixturegen::DataFile& f : game.Files()) {
        const std::string& name = f.dosPath;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".des") != 0)
            continue;
        SCOPED_TRACE(name);
        const std::string text(f.bytes.begin(), f.bytes.end());
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n') << "the game's files end every line with a line end";
        const std::string whole = read(text);
        EXPECT_EQ(whole.rfind("0 [", 0), 0u) << "a description: " << whole;
        EXPECT_EQ(whole.find(" cut"), std::string::npos) << "nothing marked cut: " << whole;
        EXPECT_EQ(read(text + '\x1A'), whole);
        ++descriptions;
    }
    EXPECT_GT(descriptions, 100) << "the demo game's descriptions";
}

TEST_F(DescriptionFileTest, ResultsAndMemory)
{
    EXPECT_EQ(ReadDescriptionFile("t.des", nullptr), -1);
    DescriptionRoot root;
    EXPECT_EQ(ReadDescriptionFile("missing.des", &root), 1);

    const std::int32_t before = MemoryManager::Instance().Current();
    ScratchDirectory::WriteText("t.des", "[A]\nk=v\n[B]\n");
    EXPECT_EQ(ReadDescriptionFile("t.des", &root), 0);
    EXPECT_GT(MemoryManager::Instance().Current(), before) << "sections and items are counted blocks";
    EXPECT_EQ(root.path, "t.des");
    EXPECT_EQ(root.current, nullptr);
    ScratchDirectory::WriteText("bad.des", "[A]\nk=v\n[]\n");
    EXPECT_EQ(ReadDescriptionFile("bad.des", &root), -1);
    EXPECT_EQ(root.first, nullptr) << "a failed file leaves no sections";
    EXPECT_EQ(MemoryManager::Instance().Current(), before) << "and nothing allocated";
}

} // namespace
