/*
 * Checks how ReadSentenceFile turns a sentence file into id-keyed TextString entries of an
 * IdCollection, and how TextTable loads such a file, records ids and reads and writes its id list
 * as a record. Each case writes a file into the scratch directory, either raw or through a
 * fixturegen builder, and loads it. The result is compared as an id-to-text map built by Contents.
 * A missing file is read under RunCapturingExit, which shows the printed error and whether the
 * program ended. A file placed only under SOURCE_PATH from setup.ini exercises the search path.
 */
#include "base/dialogue/SentenceFile.h"

#include "base/dialogue/TextTable.h"
#include "base/persistence/IdCollection.h"
#include "base/strings/TextString.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/RecordFixtures.h"

#include <map>
#include <string>

using namespace fixturegen;
using testsupport::ScratchDirectory;

namespace {

using Texts = std::map<std::int32_t, std::string>;

// Base fixture for the sentence file tests; TextTableTest derives from it only to share Contents.
class SentenceFileTest : public recordtest::RecordTest {
protected:
    // Flattens a collection into a map from key to text, ordered by key, so whole contents compare
    // in one EXPECT_EQ. An object that is not a TextString shows as "<?>" in the map.
    static std::map<std::int32_t, std::string> Contents(const IdCollection& c)
    {
        std::map<std::int32_t, std::string> texts;
        // Count is unsigned while KeyAt and ObjectAt take a signed index, hence the casts.
        for (std::uint32_t i = 0; i < c.Count(); ++i) {
            auto* text = dynamic_cast<TextString*>(c.ObjectAt(static_cast<std::int32_t>(i)));
            texts[c.KeyAt(static_cast<std::int32_t>(i))] = text != nullptr ? std::string(text->View()) : "<?>";
        }
        return texts;
    }
};

// Each row pairs a file's bytes with the map it should yield; every row must load with result 1,
// even those that yield no entries.
TEST_F(SentenceFileTest, Entries)
{
    struct Row {
        const char* what;
        std::string file;
        Texts texts;
    } rows[] = {
        {"two entries after a first line", "Texte\n#1{Guten Tag}\n#2{Hallo, Welt!}\n",
         {{1, "Guten Tag"}, {2, "Hallo, Welt!"}}},
        {"CR LF line ends", "Texte\r\n#1{Guten Tag}\r\n#2{Hallo, Welt!}\r\n", {{1, "Guten Tag"}, {2, "Hallo, Welt!"}}},
        // The first token (up to the first '#') is thrown away: without a
        // first line that is the first entry.
        {"file starting with '#'", "#1{Guten Tag}\n#2{Hallo, Welt!}\n", {{2, "Hallo, Welt!"}}},
        // The separator runs to the next '#' with leading '#'s skipped: an
        // entry right after a '}' is swallowed.
        {"'#' right after '}'", "x\n#1{a}#2{b}\n#3{c}\n", {{1, "a"}, {3, "c"}}},
        {"umlauts kept, tab and line end dropped", "x\n#1{Gr\x81\xE1\te\r\nGott \x84\x8E\x94\x99\x9A}",
         {{1, "Gr\x81\xE1" "eGott \x84\x8E\x94\x99\x9A"}}},
        {"code page 866 letter dropped", "x\n#1{a\xA0" "b\x80\xFF" "c}", {{1, "abc"}}},
        {"punctuation and backquote kept", "x\n#1{`a'b\"!?.,;:()-}", {{1, "`a'b\"!?.,;:()-"}}},
        {"id with blanks and sign", "x\n# -4 {neg}\n#+7x{pos}", {{-4, "neg"}, {7, "pos"}}},
        {"id without digits is 0", "x\n#abc{t}", {{0, "t"}}},
        {"a repeated id keeps its first text", "x\n#1{a}\n#1{b}\n", {{1, "a"}}},
        {"text without '}' runs to the end", "x\n#1{abc", {{1, "abc"}}},
        {"no '{': nothing", "x\n#1 abc\n", {}},
        {"an empty text takes the next '}'", "x\n#1{}\n#2{b}\n", {{1, "#2{b"}}},
        {"a zero byte ends the data", std::string("x\n#1{a}\n#2{b\0c}\n#3{d}", 22), {{1, "a"}, {2, "b"}}},
        {"empty file", "", {}},
        {"only '#'", "###", {}},
        // The file is read whole as bytes: DOS's end-of-file mark, Ctrl-Z,
        // ends nothing, and in a text it is a byte that is dropped.
        {"a Ctrl-Z after the last line end", "x\r\n#1{a}\r\n#2{b}\r\n\x1A", {{1, "a"}, {2, "b"}}},
        {"a Ctrl-Z in a text and between entries", "x\n#1{a\x1A" "b}\n\x1A#2{c}\n", {{1, "ab"}, {2, "c"}}},
    };
    // Every row overwrites the same s.sen and reads into a fresh collection, so no row sees
    // another row's entries.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ScratchDirectory::WriteText("s.sen", r.file);
        IdCollection c;
        EXPECT_EQ(ReadSentenceFile("s.sen", c), 1);
        EXPECT_EQ(Contents(c), r.texts);
    }
}

// An id already in the collection keeps its stored text: id 1 stays "old" while id 2 is added. A
// missing file returns 0 and prints an error, but the program does not end and the two entries
// stay.
TEST_F(SentenceFileTest, StoredTextsStayAndAMissingFileChangesNothing)
{
    IdCollection c;
    c.Insert(1, new TextString("old"));
    ScratchDirectory::WriteText("s.sen", SentenceFile({{1, "new"}, {2, "two"}}));
    EXPECT_EQ(ReadSentenceFile("s.sen", c), 1);
    EXPECT_EQ(Contents(c), (Texts{{1, "old"}, {2, "two"}}));

    testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&c] {
        EXPECT_EQ(ReadSentenceFile("gone.sen", c), 0);
    });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.console, "ERROR: could not load file gone.sen\n");
    EXPECT_EQ(c.Count(), 2u);
}

TEST_F(SentenceFileTest, FoundUnderTheSourcePath)
{
    ScratchDirectory::WriteText("cd/TXT/A.SEN", SentenceFile({{4, "vier"}}));
    ScratchDirectory::WriteText("setup.ini", "[SYSTEM]\r\nSOURCE_PATH=cd\\\r\n");
    IdCollection c;
    EXPECT_EQ(ReadSentenceFile("txt\\a.sen", c), 1);
    EXPECT_EQ(Contents(c), (Texts{{4, "vier"}}));
}

// Same fixture under a separate suite name for the TextTable cases.
class TextTableTest : public SentenceFileTest {};

// Load reads the named sentence file but records no ids. Three RecordId calls raise IdCount from 0
// to 4, and the fourth slot holds id 0. TextAt(i) looks up the text of the id in slot i. It yields
// null for an id without text, for id 0, and for any position outside 0 to IdCount()-1.
TEST_F(TextTableTest, LoadAndTextsByPosition)
{
    ScratchDirectory::WriteText("txt/names.sen", SentenceFile({{10, "zehn"}, {20, "zwanzig"}}));
    TextTable table;
    table.SetName("txt\\names.sen");
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(table.IdCount(), 0u);
    EXPECT_EQ(table.TextAt(0), nullptr);
    table.RecordId(20);
    table.RecordId(10);
    table.RecordId(30);
    EXPECT_EQ(table.IdCount(), 4u);
    EXPECT_EQ(*table.TextAt(0), "zwanzig");
    EXPECT_EQ(*table.TextAt(1), "zehn");
    EXPECT_EQ(table.TextAt(2), nullptr) << "no text 30";
    EXPECT_EQ(table.TextAt(3), nullptr) << "id 0";
    EXPECT_EQ(table.TextAt(4), nullptr);
    EXPECT_EQ(table.TextAt(-1), nullptr);

    TextTable missing;
    missing.SetName("none.sen");
    testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&missing] { EXPECT_EQ(missing.Load(), 0); });
    EXPECT_EQ(outcome.console, "ERROR: could not load file none.sen\n");
}

// The ids go into slots 0 to n-1; the growth by 4 makes the rest, which hold
// 0 (and are written as such).
TEST_F(TextTableTest, ReadGrowsTheIdListWithZeros)
{
    TextTable table;
    // Five ids round up to a list of 8, so slots 5 to 7 hold 0 and are saved back as three zeros.
    ASSERT_EQ(LoadFrom(table, TextTableRecord("n", {{1, "a"}}, {5, 6, 7, 8, 9})), 1);
    EXPECT_EQ(table.IdCount(), 8u);
    for (std::int32_t i = 5; i < 8; ++i)
        EXPECT_EQ(table.IdAt(i), 0) << i;
    EXPECT_EQ(Saved(table), TextTableRecord("n", {{1, "a"}}, {5, 6, 7, 8, 9, 0, 0, 0}));

    // The counts -1, 3 (only two ids follow) and 0x7FFFFFFF must each be refused with result 0 and
    // leave the table with no ids.
    for (std::int32_t n : {-1, 3, 0x7FFFFFFF}) {
        SCOPED_TRACE(n);
        LeWriter w;
        w.Bytes(TextStringRecord("n")).Bytes(IdCollectionRecord({})).I32(n).I32(1).I32(2);
        TextTable refused;
        EXPECT_EQ(LoadFrom(refused, w.Data()), 0) << "a count that is negative or runs beyond the data";
        EXPECT_EQ(refused.IdCount(), 0u);
    }
}

} // namespace
