#include "display/images/ResourceLibrary.h"

#include "base/memory/MemoryManager.h"
#include "display/images/Font.h"
#include "display/images/Image_Raw.h"
#include "tests/display/DisplayTest.h"
#include "platform/machine/EngineStartup.h"
#include "tests/support/ExitCapture.h"

#include <filesystem>

namespace {

using displaytest::DisplayTest;
using namespace fixturegen;

class ResourceLibraryTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        const Picture8 p = MakePicture8(16, 8, 5);
        WriteFixture("gfx/img/cockpit/shpbfm.img", ImageFile(TagImageRle, 16, 8, 0, 0, RunLengthData(p, 1)));
        WriteFixture("gfx/img/raw.img", ImageFile(TagImageRaw, 16, 8, 0, 0, p.pixels));
        WriteFixture("gfx/img/bad.img", LeWriter().U16(TagImageRle).I32(5));
        WriteFixture("gfx/img/other.img", LeWriter().U16(1032).I32(0).I32(0));
    }
};

TEST_F(ResourceLibraryTest, TwoUsersShareOneImageUntilFreeUnused)
{
    ResourceLibrary& library = ImageLibrary();
    MemoryManager& memory = MemoryManager::Instance();
    const int blocks = memory.BlockCount();
    PersistentObject* first = library.Get("cockpit\\shpbfm.img");
    ASSERT_NE(dynamic_cast<Image*>(first), nullptr);
    const int loaded = memory.BlockCount();
    EXPECT_GT(loaded, blocks);
    PersistentObject* second = library.Get("cockpit\\shpbfm.img");
    EXPECT_EQ(first, second);
    EXPECT_EQ(memory.BlockCount(), loaded); // loaded once
    EXPECT_EQ(library.UseCount("cockpit\\shpbfm.img"), 2);
    EXPECT_EQ(library.Release(first), 1);
    EXPECT_EQ(library.ReleaseThunk(second), 1);
    EXPECT_EQ(library.UseCount("cockpit\\shpbfm.img"), 0);
    EXPECT_EQ(library.Contains("cockpit\\shpbfm.img"), 1); // still cached
    library.FreeUnused();
    EXPECT_EQ(library.Contains("cockpit\\shpbfm.img"), 0);
    EXPECT_EQ(memory.BlockCount(), blocks);
    // The next request loads it again.
    PersistentObject* again = library.Get("cockpit\\shpbfm.img");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(library.ReleaseByName("cockpit\\shpbfm.img"), 1);
    EXPECT_EQ(library.ReleaseByName("cockpit\\shpbfm.img"), 0);
}

TEST_F(ResourceLibraryTest, MissingAndUnreadableNamesGiveNullAndAreRemembered)
{
    ResourceLibrary& library = ImageLibrary();
    EXPECT_EQ(library.FileExists("late.img"), 0);
    EXPECT_EQ(library.Get("late.img"), nullptr);
    EXPECT_EQ(library.Contains("late.img"), 1);
    // The file appears later: the name is still remembered without object.
    WriteFixture("gfx/img/late.img", ImageFile(TagImageRaw, 1, 1, 0, 0, {4}));
    EXPECT_EQ(library.FileExists("late.img"), 1);
    EXPECT_EQ(library.Get("late.img"), nullptr);
    EXPECT_EQ(library.UseCount("late.img"), 2);
    EXPECT_EQ(library.Get("bad.img"), nullptr);   // refused record
    EXPECT_EQ(library.Get("other.img"), nullptr); // not an image or font class
    // Once freed, the name is looked up anew.
    library.ReleaseByName("late.img");
    library.ReleaseByName("late.img");
    library.FreeUnused();
    EXPECT_NE(library.Get("late.img"), nullptr);
}

TEST_F(ResourceLibraryTest, NamesAreExactAndFreeingMovesTheLastEntry)
{
    ResourceLibrary library("gfx\\img\\");
    PersistentObject* a = library.Get("raw.img");
    PersistentObject* b = library.Get("RAW.img"); // an entry of its own
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    library.Get("cockpit\\shpbfm.img");
    ASSERT_EQ(library.EntryCount(), 3);
    library.Release(a);
    library.FreeUnused();
    ASSERT_EQ(library.EntryCount(), 2);
    EXPECT_EQ(library.EntryName(0), "cockpit\\shpbfm.img");
    EXPECT_EQ(library.EntryName(1), "RAW.img");
}

TEST_F(ResourceLibraryTest, ReleasesOfNullUnknownAndSurplus)
{
    ResourceLibrary& library = ImageLibrary();
    EXPECT_EQ(library.Release(nullptr), 1);
    Image_Raw stranger;
    EXPECT_EQ(library.Release(&stranger), 0);

    // A surplus release does not drive the count below 0, so an object in
    // use after it is not freed.
    PersistentObject* image = library.Get("raw.img");
    EXPECT_EQ(library.Release(image), 1);
    EXPECT_EQ(library.Release(image), 0);
    EXPECT_EQ(library.UseCount("raw.img"), 0);
    PersistentObject* user = library.Get("raw.img");
    EXPECT_EQ(user, image);
    library.FreeUnused();
    EXPECT_EQ(library.Contains("raw.img"), 1);
    EXPECT_EQ(library.UseCount("raw.img"), 1);
}

TEST_F(ResourceLibraryTest, InsertAndStandardFonts)
{
    ResourceLibrary library;
    EXPECT_EQ(library.Insert(new Image_Raw(), "made.img"), 1);
    auto* duplicate = new Image_Raw();
    EXPECT_EQ(library.Insert(duplicate, "made.img"), 0);
    delete duplicate;
    EXPECT_EQ(library.UseCount("made.img"), 0);
    EXPECT_NE(library.Get("made.img"), nullptr);

    EXPECT_EQ(StandardFontName(0), "std1.fnt");
    EXPECT_EQ(StandardFontName(2), "std3.fnt");
    EXPECT_EQ(FontLibrary().Directory(), "gfx\\fnt\\");
    EXPECT_EQ(ImageLibrary().Directory(), "gfx\\img\\");
    WriteFixture("gfx/FNT/STD2.FNT", BlockFontFile(TagFontShape, 32, 3));
    EXPECT_NE(dynamic_cast<Font*>(FontLibrary().Get("std2.fnt")), nullptr);
}

// A font the program cannot do without: the font library's font passes and
// holds no use; no font under the name ends the program with the open error
// naming the file the library looks for (ERRNO 2 missing, 22 when it opens
// but gives no font).
TEST_F(ResourceLibraryTest, ARequiredFontThatGivesNoFontEndsNamingItsFile)
{
    WriteFixture("gfx/fnt/whole.fnt", BlockFontFile(TagFontShape, 32, 3));
    WriteFixture("gfx/fnt/cut.fnt", LeWriter().U16(TagFontShape).I32(32).I32(3));
    WriteFixture("gfx/fnt/picture.fnt", ImageFile(TagImageRaw, 1, 1, 0, 0, {4}));
    WriteFixture("gfx/fnt/unknown.fnt", LeWriter().U16(1032).I32(0).I32(0));
    const testsupport::ExitOutcome whole = testsupport::RunCapturingExit([] { RequireFont("whole.fnt"); });
    EXPECT_FALSE(whole.exited) << whole.console;
    EXPECT_EQ(FontLibrary().UseCount("whole.fnt"), 0);
    EXPECT_EQ(FontLibrary().Contains("whole.fnt"), 1);

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"gone.fnt", "FILE OPEN ERROR: gfx\\fnt\\gone.fnt ERRNO: 2\n"},
        {"cut.fnt", "FILE OPEN ERROR: gfx\\fnt\\cut.fnt ERRNO: 22\n"},
        {"picture.fnt", "FILE OPEN ERROR: gfx\\fnt\\picture.fnt ERRNO: 22\n"},
        {"unknown.fnt", "FILE OPEN ERROR: gfx\\fnt\\unknown.fnt ERRNO: 22\n"},
    };
    for (const auto& c : cases) {
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { RequireFont(c.name); });
        EXPECT_TRUE(out.exited) << c.name;
        EXPECT_EQ(out.code, 0) << c.name;
        EXPECT_EQ(out.console, c.message);
    }
}


// A name asked for before an engine start (by work done in the same
// process without one) is not remembered after the start: a missing file
// of then would otherwise stand for the file the started program finds.
TEST_F(ResourceLibraryTest, AnEngineStartEmptiesBothLibrariesAsInANewProcess)
{
    EXPECT_EQ(FontLibrary().Get("cpit1ahc.fnt"), nullptr); // no such file here: remembered
    ImageLibrary().Get("cockpit\\shpbfm.img");
    ASSERT_EQ(FontLibrary().Contains("cpit1ahc.fnt"), 1);
    ASSERT_EQ(ImageLibrary().EntryCount(), 1);
    // The started program's directory holds the font.
    WriteFixture("gfx/fnt/cpit1ahc.fnt", BlockFontFile(TagFontShape, 32, 3));
    platform::EngineStartup startup;
    RegisterImageAndFontLibraries(startup);
    startup.Start();
    EXPECT_EQ(FontLibrary().EntryCount(), 0);
    EXPECT_EQ(ImageLibrary().EntryCount(), 0);
    const testsupport::ExitOutcome found = testsupport::RunCapturingExit([] { RequireFont("cpit1ahc.fnt"); });
    EXPECT_FALSE(found.exited) << found.console;
    startup.Stop();
}

} // namespace
