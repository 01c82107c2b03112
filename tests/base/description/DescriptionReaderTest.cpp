#include "base/description/DescriptionReader.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

using testsupport::ScratchDirectory;

namespace {

class DescriptionReaderTest : public testsupport::MachineTest {};

TEST(DescriptionConversionTest, Integers)
{
    struct Row {
        const char* text;
        std::int32_t value;
    } rows[] = {
        {"010", 8},
        {"0x10", 16},
        {"0X1f", 31},
        {"08", 0},
        {"-5", -5},
        {"12abc", 12},
        {"  +7", 7},
        {"\t-0x10", -16},
        {"0x", 0},
        {"0xg", 0},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"0xFFFFFFFF", INT32_MAX},
        {"99999999999999999999999999", INT32_MAX},
        {"1.5", 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DescriptionReader::ToInteger(r.text), r.value) << "'" << r.text << "'";
}

TEST(DescriptionConversionTest, Booleans)
{
    struct Row {
        const char* text;
        std::int32_t value;
    } rows[] = {
        {"TRUE", 1}, {"Yes", 1}, {"y", 1}, {"OK", 1}, {"true", 1}, {"1", 1}, {"01x", 1}, {"+1", 1}, {"1.9", 1},
        {"0x1", 0},  // decimal only: the integer read is 0
        {"2", 0},    {"no", 0},  {"11", 0}, {"", 0},   {"yes!", 0}, {"n", 0}, {"-1", 0}, {"on", 0},
        {"4294967297", 0}, // not 1 modulo 2^32: out of range is not 1
    };
    for (const Row& r : rows)
        EXPECT_EQ(DescriptionReader::ToBoolean(r.text), r.value) << "'" << r.text << "'";
}

TEST_F(DescriptionReaderTest, SectionsAndKeysMatchWithoutRegardToCase)
{
    ScratchDirectory::WriteText("config.des", "[Display]\r\nFlat = 1\r\nName = Tiefsee\r\n[display]\r\nFlat = 2\r\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("config.des"), 1);
    EXPECT_EQ(reader.FileName(), "config.des");
    EXPECT_EQ(reader.Get("Flat", DescriptionReader::Integer), 0) << "no section selected after a load";

    EXPECT_EQ(reader.SelectSection("DISPLAY"), 1);
    EXPECT_EQ(reader.SectionName(), "DISPLAY");
    EXPECT_EQ(reader.GetInt("FLAT", "Test::Flat"), 1) << "the first of the repeated sections";
    EXPECT_EQ(reader.Get("name", DescriptionReader::String), 1);
    EXPECT_STREQ(reader.LastResult(), "Tiefsee");
    EXPECT_EQ(reader.StringValue(), "Tiefsee");

    EXPECT_EQ(reader.SelectSection("Sound"), 0);
    EXPECT_EQ(reader.SectionName(), "DISPLAY") << "a failed selection keeps the old one";
    EXPECT_EQ(reader.GetInt("flat", ""), 1);
    EXPECT_EQ(reader.Get("Flat", 3), 0) << "no such kind";
    EXPECT_EQ(reader.LastResult(), nullptr);
}

// A fatal error unwinds the program after the start-up sequence has ended
// the memory manager: a reader that goes then gives its lists back without
// making a new manager (whose big-memory test would run for nothing and
// whose state would outlive the program).
TEST_F(DescriptionReaderTest, AReaderThatGoesAfterTheEngineStoppedMakesNoMemoryManager)
{
    ScratchDirectory::WriteText("a.des", "[A]\nOne = 1\nTwo = 2\n[B]\nThree = 3\n");
    {
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("a.des"), 1);
        ASSERT_NE(MemoryManager::Live(), nullptr);
        MemoryManager::DestroyInstance();
    }
    EXPECT_EQ(MemoryManager::Live(), nullptr);
    // With a manager the lists are counted and given back through it.
    MemoryManager& memory = MemoryManager::Instance();
    const int blocks = memory.BlockCount();
    {
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("a.des"), 1);
        EXPECT_GT(memory.BlockCount(), blocks);
    }
    EXPECT_EQ(memory.BlockCount(), blocks);
}

TEST_F(DescriptionReaderTest, AMissingKeyKeepsThePreviousValueOfItsKind)
{
    ScratchDirectory::WriteText("a.des",
                                "[A]\nSeven = 7\nYes = yes\nFloat = 2.5\nName = abc\nMs = 1500\n[B]\nOther = 1\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("a.des"), 1);
    ASSERT_EQ(reader.SelectSection("A"), 1);
    // Before the first successful fetch: 0 and the empty text.
    EXPECT_EQ(reader.GetInt("Missing", ""), 0);
    EXPECT_EQ(reader.GetBool("Missing", ""), 0);
    EXPECT_EQ(reader.GetString("Missing", ""), "");
    EXPECT_EQ(reader.GetFloat("Missing", ""), 0.0);

    EXPECT_EQ(reader.GetInt("Seven", ""), 7);
    EXPECT_EQ(reader.GetInt("Missing", "Test::Read no missing found"), 7);
    EXPECT_EQ(reader.GetBool("Yes", ""), 1);
    EXPECT_EQ(reader.GetBool("Missing", ""), 1);
    EXPECT_EQ(reader.GetFloat("Float", ""), 2.5);
    EXPECT_EQ(reader.GetString("Missing", ""), "2.5") << "strings and floats share the string value";
    EXPECT_EQ(reader.GetString("Name", ""), "abc");
    EXPECT_EQ(reader.GetFloat("Missing", ""), 0.0) << "'abc' read as a number";
    EXPECT_EQ(reader.GetIntThousandths("Ms", ""), 1.5);
    EXPECT_EQ(reader.GetIntThousandths("Missing", ""), 1.5);

    // The values persist across sections and loads.
    ASSERT_EQ(reader.SelectSection("B"), 1);
    EXPECT_EQ(reader.GetInt("Seven", ""), 1500);
    ScratchDirectory::WriteText("b.des", "[C]\n");
    ASSERT_EQ(reader.Load("b.des"), 1);
    EXPECT_EQ(reader.GetInt("Seven", ""), 1500);
    EXPECT_EQ(reader.GetString("Name", ""), "abc");
}

// Peek gives a key's value text in the selected section, or null, and
// stores nothing: the fetches after it still find the values of the
// fetches before (a missing key gives the last value read, not the peeked
// one).
TEST_F(DescriptionReaderTest, PeekLooksAtAValueWithoutStoringIt)
{
    ScratchDirectory::WriteText("p.des", "[A]\nSeven = 7\nName = abc\nEmpty =\n[B]\nOther = 1\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("p.des"), 1);
    EXPECT_EQ(reader.Peek("Seven"), nullptr) << "no section selected";
    ASSERT_EQ(reader.SelectSection("A"), 1);
    EXPECT_EQ(reader.GetInt("Seven", ""), 7);
    EXPECT_EQ(reader.GetString("Name", ""), "abc");
    const char* last = reader.LastResult();
    ASSERT_NE(reader.Peek("name"), nullptr);
    EXPECT_STREQ(reader.Peek("name"), "abc");
    EXPECT_STREQ(reader.Peek("Empty"), "");
    EXPECT_EQ(reader.Peek("Missing"), nullptr);
    ASSERT_EQ(reader.SelectSection("B"), 1);
    EXPECT_STREQ(reader.Peek("Other"), "1");
    EXPECT_EQ(reader.Peek("Seven"), nullptr) << "another section's key";
    EXPECT_EQ(reader.LastResult(), last);
    EXPECT_EQ(reader.GetInt("Missing", ""), 7);
    EXPECT_EQ(reader.GetString("Missing", ""), "abc");
}

// Rewind leaves the reader as a new reader that loaded the same file: no
// section selected (a key reads nothing until one is), every value as
// before the first fetch; the sections stay.
TEST_F(DescriptionReaderTest, RewindIsANewLoadOfTheSameFile)
{
    ScratchDirectory::WriteText("r.des", "[A]\nSeven = 7\nName = abc\nYes = yes\n[B]\nOther = 1\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("r.des"), 1);
    ASSERT_EQ(reader.SelectSection("A"), 1);
    EXPECT_EQ(reader.GetInt("Seven", ""), 7);
    EXPECT_EQ(reader.GetBool("Yes", ""), 1);
    EXPECT_EQ(reader.GetString("Name", ""), "abc");
    reader.Rewind();
    EXPECT_EQ(reader.Get("Seven", DescriptionReader::Integer), 0) << "no section selected";
    EXPECT_EQ(reader.GetInt("Seven", ""), 0);
    EXPECT_EQ(reader.GetBool("Yes", ""), 0);
    EXPECT_EQ(reader.GetString("Name", ""), "");
    EXPECT_EQ(reader.SelectSection("Missing"), 0);
    EXPECT_EQ(reader.GetInt("Seven", ""), 0) << "a failed selection selects nothing";
    ASSERT_EQ(reader.SelectSection("B"), 1);
    EXPECT_EQ(reader.GetInt("Other", ""), 1);
}

TEST_F(DescriptionReaderTest, NumberedKeys)
{
    EXPECT_EQ(DescriptionReader::NumberedKey("Text", 5), "Text5");
    EXPECT_EQ(DescriptionReader::NumberedKey("Mission", 0), "Mission0");
    EXPECT_EQ(DescriptionReader::NumberedKey("Entry", 89), "Entry89");
    EXPECT_EQ(DescriptionReader::NumberedKey("Cost", -1), "Cost4294967295") << "unsigned decimal";

    ScratchDirectory::WriteText("n.des", "[S]\nText0=a\nText1=b\nText2=c\n");
    DescriptionReader reader;
    reader.Load("n.des");
    reader.SelectSection("s");
    std::string all;
    for (int i = 0; reader.Get(DescriptionReader::NumberedKey("Text", i).CStr(), DescriptionReader::String); ++i)
        all += std::string(reader.StringValue().View());
    EXPECT_EQ(all, "abc");
}

TEST_F(DescriptionReaderTest, LongSectionsGiveTheFirstItemOfAKeyInAnyOrderOfLookups)
{
    // Forty numbered keys, then K5 and k7 again (other case) and a key
    // that another section holds too; lookups after the first long walk,
    // backwards, repeated and across sections, each give the first item.
    // A section [Long] of count keys k<i> = base + i.
    const auto numbered = [](int count, int base) {
        std::string section = "[Long]\n";
        for (int i = 0; i < count; ++i) {
            section += "k";
            section += std::to_string(i);
            section += " = ";
            section += std::to_string(base + i);
            section += "\n";
        }
        return section;
    };
    std::string text = numbered(40, 100);
    text += "K5 = 5\nk7 = 7\nShared = long\n[Short]\nShared = short\nk3 = 3\n";
    ScratchDirectory::WriteText("long.des", text);
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("long.des"), 1);
    ASSERT_EQ(reader.SelectSection("long"), 1);
    const struct {
        const char* key;
        int found;
        std::int32_t value;
    } lookups[] = {
        {"k39", 1, 139}, {"k0", 1, 100}, {"k5", 1, 105}, {"K7", 1, 107}, {"k40", 0, 107},
        {"k38", 1, 138}, {"k5", 1, 105}, {"k1", 1, 101}, {"K39", 1, 139},
    };
    for (const auto& l : lookups) {
        EXPECT_EQ(reader.Get(l.key, DescriptionReader::Integer), l.found) << l.key;
        EXPECT_EQ(reader.IntegerValue(), l.value) << l.key;
    }
    ASSERT_EQ(reader.SelectSection("Short"), 1);
    EXPECT_EQ(reader.GetString("Shared", ""), "short");
    EXPECT_EQ(reader.GetInt("k3", ""), 3);
    EXPECT_EQ(reader.Get("k39", DescriptionReader::Integer), 0);
    ASSERT_EQ(reader.SelectSection("Long"), 1);
    EXPECT_EQ(reader.GetString("shared", ""), "long");
    EXPECT_EQ(reader.GetInt("k3", ""), 103);

    // Another file in the same reader: its own items only.
    ScratchDirectory::WriteText("other.des", numbered(30, 200));
    ASSERT_EQ(reader.Load("other.des"), 1);
    ASSERT_EQ(reader.SelectSection("Long"), 1);
    EXPECT_EQ(reader.GetInt("k29", ""), 229);
    EXPECT_EQ(reader.GetInt("k3", ""), 203);
    EXPECT_EQ(reader.Get("k39", DescriptionReader::Integer), 0);
}

TEST_F(DescriptionReaderTest, AFileThatFailsLeavesNoSectionsBehind)
{
    const std::int32_t before = MemoryManager::Instance().Current();
    {
        ScratchDirectory::WriteText("good.des", "[A]\nk=1\n");
        std::string bad = "[A]\nk=2\n[B]\n";
        bad.append(300, 'x');
        bad += "\n";
        ScratchDirectory::WriteText("bad.des", bad);
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("good.des"), 1);
        EXPECT_EQ(reader.Load("bad.des"), 0);
        EXPECT_EQ(reader.Root().first, nullptr);
        EXPECT_EQ(reader.SelectSection("A"), 0);
        EXPECT_EQ(reader.FileName(), "good.des") << "the name of the last successful load";
        EXPECT_EQ(reader.Load("missing.des"), 0);
        EXPECT_EQ(MemoryManager::Instance().Current(), before);
        ASSERT_EQ(reader.Load("good.des"), 1);
    }
    EXPECT_EQ(MemoryManager::Instance().Current(), before) << "destruction releases every block";
}

TEST_F(DescriptionReaderTest, TheSearchPathFindsFilesUnderTheSourcePath)
{
    ScratchDirectory::WriteText("setup.ini", "[SYSTEM]\r\nSOURCE_PATH=cdrom\\\r\n");
    ScratchDirectory::WriteText("cdrom/DAT/STATIONS.DES", "[Station]\r\nName = Atlantis\r\n");
    ScratchDirectory::WriteText("cdrom/DAT/BOTH.DES", "[S]\nWhere = cd\n");
    ScratchDirectory::WriteText("dat/both.des", "[S]\nWhere = here\n");
    ScratchDirectory::WriteText("cdrom/DAT/BROKEN.DES", "[S]\nWhere = cd\n");
    ScratchDirectory::WriteText("dat/broken.des", "[]\n");

    DescriptionReader reader;
    ASSERT_EQ(reader.Load("dat\\stations.des"), 1) << "found only under SOURCE_PATH";
    ASSERT_EQ(reader.SelectSection("station"), 1);
    EXPECT_EQ(reader.GetString("name", ""), "Atlantis");
    EXPECT_EQ(reader.Root().path, "cdrom\\dat\\stations.des");

    ASSERT_EQ(reader.Load("DAT\\BOTH.DES"), 1);
    reader.SelectSection("S");
    EXPECT_EQ(reader.GetString("Where", ""), "here") << "the current directory comes first";

    EXPECT_EQ(reader.Load("dat\\broken.des"), 0) << "only a file that cannot be opened is looked for again";
    EXPECT_EQ(File::LiveCount(), 0);
}

TEST_F(DescriptionReaderTest, LoadingInTwoStepsFindsAndParsesAsLoadDoes)
{
    ScratchDirectory::WriteText("setup.ini", "[SYSTEM]\r\nSOURCE_PATH=cdrom\\\r\n");
    ScratchDirectory::WriteText("cdrom/DAT/STATIONS.DES", "[Station]\r\nName = Atlantis\r\n");

    DescriptionText text;
    ASSERT_EQ(DescriptionReader::ReadText("dat\\stations.des", text), 1);
    EXPECT_EQ(text.path, "cdrom\\dat\\stations.des");
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), "[Station]\nName = Atlantis\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("dat\\stations.des", text), 1);
    ASSERT_EQ(reader.SelectSection("Station"), 1);
    EXPECT_EQ(reader.GetString("Name", ""), "Atlantis");
    EXPECT_EQ(reader.Root().path, "cdrom\\dat\\stations.des");
    EXPECT_EQ(reader.FileName(), "dat\\stations.des");

    // Only a CR directly before an LF is dropped.
    ScratchDirectory::WriteText("crs.des", "\r\ra\rb\r\n\r\n\n\r");
    ASSERT_EQ(DescriptionReader::ReadText("crs.des", text), 1);
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), "\r\ra\rb\n\n\n\r");

    EXPECT_EQ(DescriptionReader::ReadText("dat\\missing.des", text), 0);
    // A text that fails to parse leaves the reader without sections.
    const std::string broken = "[S]\nA = 1\n[]\n";
    text.bytes.assign(broken.begin(), broken.end());
    EXPECT_EQ(reader.Load("dat\\broken.des", text), 0);
    EXPECT_EQ(reader.SelectSection("Station"), 0);
    EXPECT_EQ(reader.SelectSection("S"), 0);
    EXPECT_EQ(File::LiveCount(), 0);
}

// DOS editors and COPY end a text file with Ctrl-Z after its last CR LF,
// and the text ends there: such a file is whole, and a key it lacks keeps
// the earlier value of its kind, as without the mark. Through Load and
// through both two-step reads.
TEST_F(DescriptionReaderTest, AWholeFileEndedByACtrlZReadsAsWithoutIt)
{
    ScratchDirectory::WriteText("w.des", "[Sound]\r\nVolume = 80\r\n\x1A");
    const std::function<int(DescriptionReader&)> loads[] = {
        [](DescriptionReader& r) { return r.Load("w.des"); },
        [](DescriptionReader& r) {
            DescriptionText text;
            return DescriptionReader::ReadText("w.des", text) == 1 ? r.Load("w.des", text) : 0;
        },
        [](DescriptionReader& r) {
            DescriptionText text;
            return DescriptionReader::ReadTextIfChanged("w.des", text) == 1 ? r.Load("w.des", text) : 0;
        },
    };
    for (const auto& load : loads) {
        DescriptionReader reader;
        ASSERT_EQ(load(reader), 1);
        ASSERT_EQ(reader.SelectSection("Sound"), 1);
        EXPECT_EQ(reader.SectionMayBeCut(), 0);
        EXPECT_EQ(reader.GetInt("Volume", ""), 80);
        EXPECT_EQ(reader.MayBeCut("Volume"), 0);
        std::int32_t voices = 0;
        const auto outcome = testsupport::RunCapturingExit([&] { voices = reader.GetInt("Voices", ""); });
        EXPECT_FALSE(outcome.exited);
        EXPECT_EQ(outcome.console, "");
        EXPECT_EQ(voices, 80) << "the earlier value";
    }
    // The text read stops before the mark; what follows it is not read.
    ScratchDirectory::WriteText("more.des", "[Sound]\r\nVolume = 80\r\n\x1A[Music]\r\nTrack = 2\r\n");
    DescriptionText text;
    ASSERT_EQ(DescriptionReader::ReadText("more.des", text), 1);
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), "[Sound]\nVolume = 80\n");
    DescriptionText changed;
    ASSERT_EQ(DescriptionReader::ReadTextIfChanged("more.des", changed), 1);
    EXPECT_EQ(std::string(changed.bytes.begin(), changed.bytes.end()), "[Sound]\nVolume = 80\n");
}

// A file name the description should give: a key that gives one is the
// caller's to open; a key missing or empty whose path finds no file ends the
// program with the key error naming the description, the section and the
// key, never the directory or the name an earlier key left.
TEST_F(DescriptionReaderTest, AFileNameTheDescriptionDoesNotGiveIsNamedByItsKey)
{
    ScratchDirectory::WriteText("map.des", "[Map]\nScale = demo.scl\nEmpty =\nOld = 1.0\n[Texture]\nTName = rock\n");
    ScratchDirectory::WriteText("old.scl", "x");
    struct Case {
        const char* section;
        const char* key;
        const char* path;
        const char* console; // empty: the program goes on
    };
    const Case cases[] = {
        {"Map", "Scale", "missing.scl", ""},                          // given: the caller's open names it
        {"Map", "Empty", "vfx\\surface\\", "FILE KEY ERROR: map.des [Map] Empty\n"},
        {"Map", "Height", "vfx\\surface\\1.0", "FILE KEY ERROR: map.des [Map] Height\n"},
        {"Texture", "Direction", "rock.dir", "FILE KEY ERROR: map.des [Texture] Direction\n"},
        {"Map", "Height", "old.scl", ""},                             // an earlier name that finds a file
        {"None", "Scale", "missing.scl", ""},                         // the selection stays on [Map]
        {"None", "Base", "vfx\\module\\", "FILE KEY ERROR: map.des [None] Base\n"},
    };
    for (const Case& c : cases) {
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("map.des"), 1);
        reader.SelectSection("Map");
        reader.SelectSection(c.section);
        reader.GetString(c.key, "");
        const TextString before = reader.StringValue();
        auto outcome = testsupport::RunCapturingExit([&] { reader.RequireFileName(c.key, c.path); });
        EXPECT_EQ(outcome.exited, c.console[0] != '\0') << c.key;
        EXPECT_EQ(outcome.console, c.console) << c.key;
        EXPECT_STREQ(reader.StringValue().CStr(), before.CStr()) << "the values stay";
    }
    // A description that did not load is named all the same.
    DescriptionReader none;
    EXPECT_EQ(none.Load("gone.des"), 0);
    auto outcome = testsupport::RunCapturingExit([&] { none.RequireFileName("Scale", "vfx\\surface\\"); });
    EXPECT_EQ(outcome.console, "FILE KEY ERROR: gone.des [] Scale\n");
    // Kept for later, when the reader is gone: the source, and the check
    // when the file is opened.
    DescriptionReader::KeySource source;
    {
        DescriptionReader later;
        ASSERT_EQ(later.Load("map.des"), 1);
        later.SelectSection("Map");
        EXPECT_FALSE(later.NameSource("Scale").missing);
        source = later.NameSource("Empty");
        EXPECT_TRUE(source.missing);
    }
    auto deferred = testsupport::RunCapturingExit([&] { DescriptionReader::RequireFile(source, "gfx\\pic\\.pcx"); });
    EXPECT_EQ(deferred.console, "FILE KEY ERROR: map.des [Map] Empty\n");
    auto found = testsupport::RunCapturingExit([&] { DescriptionReader::RequireFile(source, "old.scl"); });
    EXPECT_FALSE(found.exited);
}

// A file name on the description's last line, with no line end after it,
// may be what a cut left of a longer name: when it finds no file, the
// program ends with the key error naming the description, where the
// caller's open would have named a file the description never gave. A name
// whose line has its line end keeps the open error of the file it names,
// and one that finds its file is read as before.
TEST_F(DescriptionReaderTest, ANameCutOnTheLastLineThatFindsNoFileIsNamedByItsKey)
{
    const char* const open = "FILE OPEN ERROR: st02.des ERRNO: 2\n";
    const char* const openCut = "FILE OPEN ERROR: st.des ERRNO: 2\n";
    const char* const key = "FILE KEY ERROR: area.des [Station1] Name\n";
    const struct {
        const char* what;
        const char* text;
        bool mayBeCut;
        bool sectionCut; // the section holds the value without a line end
        bool stFound;    // st.des is there
        const char* console;
    } cases[] = {
        {"CR LF", "[Station1]\r\nName = st02\r\n", false, false, false, open},
        {"LF", "[Station1]\nName = st02\n", false, false, false, open},
        {"cut between CR and LF", "[Station1]\r\nName = st02\r", false, false, false, open},
        {"no line end, the file missing", "[Station1]\r\nName = st", true, true, false, key},
        {"no line end, the file there", "[Station1]\r\nName = st", true, true, true, ""},
        {"on a middle line", "[Station1]\r\nName = st\r\nX = 3", false, true, false, openCut},
        {"the first of a repeated key", "[Station1]\r\nName = st02\r\nName = st", false, true, false, open},
        {"cut in the next section", "[Station1]\r\nName = st02\r\n[Station2]\r\nName = st", false, false, false,
         open},
        // A key cut inside its name makes no item; the section lost it.
        {"a next key cut inside its name", "[Station1]\r\nName = st02\r\nPo", false, true, false, open},
        {"the next section's line", "[Station1]\r\nName = st02\r\n[Station2]", false, false, false, open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory::WriteText("area.des", c.text);
        if (c.stFound)
            ScratchDirectory::WriteText("st.des", "[Station]\n");
        else
            std::filesystem::remove("st.des");
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("area.des"), 1);
        reader.SelectSection("Station1");
        const TextString name = reader.GetString("Name", "");
        EXPECT_EQ(reader.MayBeCut("Name"), c.mayBeCut ? 1 : 0);
        EXPECT_EQ(reader.SectionMayBeCut(), c.sectionCut ? 1 : 0);
        const TextString path = name + ".des";
        // As the readers do: the check, then the caller's open.
        auto outcome = testsupport::RunCapturingExit([&] {
            reader.RequireFileName("Name", path.CStr());
            File file;
            file.Open(path.CStr());
        });
        EXPECT_EQ(outcome.console, c.console);
        EXPECT_EQ(outcome.exited, c.console[0] != '\0');
        // The same in two steps.
        const DescriptionReader::KeySource source = reader.NameSource("Name");
        EXPECT_FALSE(source.missing) << "the key gave a name";
        EXPECT_EQ(source.cut, c.mayBeCut);
        auto deferred = testsupport::RunCapturingExit([&] { DescriptionReader::RequireFile(source, path.CStr()); });
        EXPECT_EQ(deferred.exited, c.console == key);
        if (deferred.exited) {
            EXPECT_EQ(deferred.console, key);
        }
    }
    EXPECT_EQ(DescriptionReader().MayBeCut("Name"), 0) << "nothing loaded";
    EXPECT_EQ(DescriptionReader().SectionMayBeCut(), 0) << "nothing loaded";
}

// A file cut short inside a key's name ("Am" of "Amount" on its last line,
// without a line end) lost that key and every key after it in its section:
// a typed getter that does not find a key there ends the program, where it
// read on the earlier value of its kind (another key's). Get, which callers
// with a default of their own test, does so for a key that begins with what
// the cut left of the name, and for no other; the getters in the file's
// other sections, and in a section cut inside a value (a value without a
// line end may be whole), end nothing. Which key the cut took is not known:
// the message names the section the cut ended in and what it left.
TEST_F(DescriptionReaderTest, AKeyTheCutTookInsideItsNameIsNamedByTheTypedGetters)
{
    const char* const text = "[A]\r\nId = 5\r\n[B]\r\nId = 7\r\nType = credit\r\nAm";
    const char* const cut = "FILE KEY ERROR: cut.des [B] Am\n";
    const struct {
        const char* what;
        const char* section;
        std::function<void(DescriptionReader&)> read;
        bool ends;
    } cases[] = {
        {"GetInt", "B", [](DescriptionReader& r) { r.GetInt("Amount", ""); }, true},
        {"GetString", "B", [](DescriptionReader& r) { r.GetString("Station", ""); }, true},
        {"GetFloat", "B", [](DescriptionReader& r) { r.GetFloat("Scale", ""); }, true},
        {"GetBool", "B", [](DescriptionReader& r) { r.GetBool("On", ""); }, true},
        {"GetIntThousandths", "B", [](DescriptionReader& r) { r.GetIntThousandths("Rate", ""); }, true},
        {"a key that is there", "B", [](DescriptionReader& r) { EXPECT_EQ(r.GetInt("Id", ""), 7); }, false},
        {"Get of the key cut", "B", [](DescriptionReader& r) { r.Get("Amount", DescriptionReader::Integer); }, true},
        {"Get of a key the file never held", "B",
         [](DescriptionReader& r) { r.Get("AMOUNTS", DescriptionReader::String); }, true},
        {"Get of another key", "B",
         [](DescriptionReader& r) { EXPECT_EQ(r.Get("Station", DescriptionReader::Integer), 0); }, false},
        {"Get of a key the cut's part is longer than", "B",
         [](DescriptionReader& r) { EXPECT_EQ(r.Get("A", DescriptionReader::Integer), 0); }, false},
        {"another section", "A", [](DescriptionReader& r) { EXPECT_EQ(r.GetInt("Amount", ""), 5); }, false},
        // A section asked for that is not there reads on in the cut one,
        // which is named.
        {"a section not there", "C", [](DescriptionReader& r) { r.GetInt("Amount", ""); }, true},
    };
    ScratchDirectory::WriteText("cut.des", text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("cut.des"), 1);
        reader.SelectSection("A");
        reader.GetInt("Id", "");
        reader.SelectSection("B");
        if (std::string(c.section) != "B")
            reader.SelectSection(c.section);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { c.read(reader); });
        EXPECT_EQ(out.exited, c.ends);
        EXPECT_EQ(out.console, c.ends ? cut : "");
    }
    // The message names the cut's remains as the file spells them, and its
    // section as the file does.
    const struct {
        const char* text;
        const char* console;
    } remains[] = {
        {"[SampleMap]\r\nna", "FILE KEY ERROR: cut.des [SampleMap] na\n"},
        {"[samplemap]\r\nNA", "FILE KEY ERROR: cut.des [samplemap] NA\n"},
        {"[SampleMap]\r\nnam1 \t", "FILE KEY ERROR: cut.des [SampleMap] nam1\n"},
        {"[SampleMap]\r\nn=", "FILE KEY ERROR: cut.des [SampleMap] n=\n"},
    };
    for (const auto& r : remains) {
        SCOPED_TRACE(r.text);
        ScratchDirectory::WriteText("cut.des", r.text);
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("cut.des"), 1);
        reader.SelectSection("SampleMap");
        const auto out = testsupport::RunCapturingExit([&] { reader.GetString("nam0", ""); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.console, r.console);
    }
    // Cut inside a value, or whole without its last line end: read on.
    for (const char* other : {"[B]\r\nId = 7\r\nAmount = 1", "[B]\r\nId = 7\r\nAmount ="}) {
        SCOPED_TRACE(other);
        ScratchDirectory::WriteText("value.des", other);
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("value.des"), 1);
        reader.SelectSection("B");
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { reader.GetInt("Station", ""); });
        EXPECT_FALSE(out.exited);
        EXPECT_EQ(out.console, "");
    }
}

// A cut that left nothing of a key's name ("=5" on the last line, too short
// for an item): its section lost a key whose name nothing tells. Get, for
// callers with a default of their own, reads on for every key, which all
// begin with the empty name; the typed getters end the program as for any
// cut inside a name, naming what the cut left.
TEST_F(DescriptionReaderTest, ACutThatLeftNoNameEndsOnlyTheTypedGetters)
{
    ScratchDirectory::WriteText("cut.des", "[B]\r\nId = 7\r\n=5");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("cut.des"), 1);
    ASSERT_EQ(reader.SelectSection("B"), 1);
    EXPECT_EQ(reader.SectionMayBeCut(), 1);
    const auto get = testsupport::RunCapturingExit([&] {
        EXPECT_EQ(reader.Get("Amount", DescriptionReader::Integer), 0);
        EXPECT_EQ(reader.Get("Station", DescriptionReader::String), 0);
    });
    EXPECT_FALSE(get.exited);
    EXPECT_EQ(get.console, "");
    const auto typed = testsupport::RunCapturingExit([&] { reader.GetInt("Amount", ""); });
    EXPECT_TRUE(typed.exited);
    EXPECT_EQ(typed.console, "FILE KEY ERROR: cut.des [B] =5\n");
}

// A file the program cannot go on without: it loads with the section
// every file of its kind has, which is then selected; otherwise the
// program ends naming it, with the reason the file layer gives.
TEST_F(DescriptionReaderTest, AFileTheProgramNeedsIsNamedWithTheReasonItCannotBeRead)
{
    // Bytes of every value but the line feed, in one line longer than a
    // description allows.
    std::string noise(600, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        const int byte = static_cast<int>(i * 7 % 255) + 1;
        noise[i] = static_cast<char>(byte == '\n' ? 'n' : byte);
    }
    ScratchDirectory::WriteText("whole.des", "[Other]\nKey = 1\n[Chapter]\nArea = area1\n");
    ScratchDirectory::WriteText("empty.des", "");
    ScratchDirectory::WriteText("noise.des", noise);
    ScratchDirectory::WriteText("other.des", "[Area]\nCode = 1\n");
    std::filesystem::create_directory("folder.des");
    const struct {
        const char* name;
        const char* console; // empty: loaded
    } cases[] = {
        {"whole.des", ""},
        {"gone.des", "FILE OPEN ERROR: gone.des ERRNO: 2\n"},
        {"folder.des", "FILE OPEN ERROR: folder.des ERRNO: 13\n"},
        {"empty.des", "FILE SIZE ERROR: empty.des ERRNO: 22\n"},
        {"noise.des", "FILE SIZE ERROR: noise.des ERRNO: 22\n"},
        {"other.des", "FILE SIZE ERROR: other.des ERRNO: 22\n"},
    };
    for (const auto& c : cases) {
        DescriptionReader reader;
        const auto outcome = testsupport::RunCapturingExit([&] { reader.LoadRequired(c.name, "Chapter"); });
        EXPECT_EQ(outcome.exited, c.console[0] != '\0') << c.name;
        EXPECT_EQ(outcome.code, outcome.exited ? 0 : -1) << c.name;
        EXPECT_EQ(outcome.console, c.console) << c.name;
        if (!outcome.exited) {
            EXPECT_STREQ(reader.GetString("Area", "").CStr(), "area1") << "the section selected";
        }
    }
}

// A key the program cannot go on without, in the section asked for: one
// that is missing (a file cut in the middle of its line), empty, or in a
// section that is not there ends the program naming the file, the section
// and the key.
TEST_F(DescriptionReaderTest, AKeyTheProgramNeedsIsNamedWithItsFileAndSection)
{
    ScratchDirectory::WriteText("save.des", "[Global]\nName = x\n[Chapter]\nArea = area1\nStartStation =\nSta");
    using Empty = DescriptionReader::EmptyValue;
    const struct {
        const char* section;
        const char* key;
        Empty empty;
        const char* console; // empty: the program goes on
    } cases[] = {
        {"Chapter", "Area", Empty::Refused, ""},
        {"Chapter", "StartStation", Empty::Allowed, ""},
        {"Chapter", "StartStation", Empty::Refused, "FILE KEY ERROR: save.des [Chapter] StartStation\n"},
        {"Chapter", "Code", Empty::Allowed, "FILE KEY ERROR: save.des [Chapter] Code\n"},
        {"Chapter", "Sta", Empty::Allowed, "FILE KEY ERROR: save.des [Chapter] Sta\n"},
        // Not found: the selection stays on [Global], whose Name is not
        // the key asked for.
        {"Ship", "Name", Empty::Allowed, "FILE KEY ERROR: save.des [Ship] Name\n"},
    };
    for (const auto& c : cases) {
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("save.des"), 1);
        reader.SelectSection("Global");
        reader.GetString("Name", "");
        reader.SelectSection(c.section);
        const auto outcome = testsupport::RunCapturingExit([&] { reader.RequireKey(c.key, c.empty); });
        EXPECT_EQ(outcome.exited, c.console[0] != '\0') << c.key;
        EXPECT_EQ(outcome.code, outcome.exited ? 0 : -1) << c.key;
        EXPECT_EQ(outcome.console, c.console) << c.key;
        EXPECT_STREQ(reader.StringValue().CStr(), "x") << "the values stay";
    }
}

// A section the program cannot go on without, whatever it holds: one that
// is there is selected and the program goes on; one that is not (its
// header cut short, or the file cut before it) ends the program naming the
// file and the section alone.
TEST_F(DescriptionReaderTest, ASectionTheProgramNeedsIsNamedAloneWhenItIsNotThere)
{
    ScratchDirectory::WriteText("save.des", "[Global]\nName = x\n\n[Movies]\n\n[Defect");
    const struct {
        const char* section;
        const char* console; // empty: the program goes on
    } cases[] = {
        {"Movies", ""},
        {"movies", ""},
        {"Defect", "FILE KEY ERROR: save.des [Defect]\n"},
        {"Ship", "FILE KEY ERROR: save.des [Ship]\n"},
    };
    for (const auto& c : cases) {
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("save.des"), 1);
        reader.SelectSection("Global");
        const auto outcome = testsupport::RunCapturingExit([&] { reader.RequireSection(c.section); });
        EXPECT_EQ(outcome.exited, c.console[0] != '\0') << c.section;
        EXPECT_EQ(outcome.code, outcome.exited ? 0 : -1) << c.section;
        EXPECT_EQ(outcome.console, c.console) << c.section;
        if (!outcome.exited) {
            EXPECT_EQ(reader.Get("Name", DescriptionReader::String), 0) << "the section is selected";
        }
    }
}

} // namespace
