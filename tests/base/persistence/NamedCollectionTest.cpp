/*
 * Tests NamedCollection. A collection built with a directory is file-backed. When Get misses, it
 * loads the named file from that directory and stores the object under the name that was asked
 * for. A collection built without a directory never touches files. Misses that produce nothing are
 * not stored, so the next request tries the file again. Reading a record keeps the first object
 * for each exact name, and it stops at the first entry it cannot make.
 */
#include "base/persistence/NamedCollection.h"

#include "base/strings/TextString.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tools/fixturegen/RecordFixtures.h"

#include <filesystem>

using namespace fixturegen;
using testsupport::ScratchDirectory;

namespace {

class NamedCollectionTest : public recordtest::RecordTest {};

std::string TextOf(TaggedObject* object)
{
    auto* text = dynamic_cast<TextString*>(object);
    return text != nullptr ? std::string(text->View()) : "<none>";
}

TEST_F(NamedCollectionTest, AFileBackedCollectionLoadsAMissOnceAndKeepsIt)
{
    // The file uses an upper-case path with forward slashes, yet the request below, given in lower
    // case and with backslashes in the directory, still reaches it.
    ScratchDirectory::WriteBytes("VFX/TEXTURE/ROCK.BIN", TaggedTextString("rock"));
    TextureCollection textures("vfx\\texture\\");
    EXPECT_EQ(textures.fileBacked, 1);
    TaggedObject* rock = textures.Get("rock.bin");
    EXPECT_EQ(TextOf(rock), "rock");
    EXPECT_EQ(textures.Count(), 1u);
    EXPECT_EQ(textures.NameOf(rock), "rock.bin") << "stored under the name asked for";

    std::filesystem::remove("VFX/TEXTURE/ROCK.BIN");
    // The file is gone, so the only way this can return the same pointer is from the stored entry.
    EXPECT_EQ(textures.Get("rock.bin"), rock) << "no second file access";
    // "ROCK.BIN" misses the stored "rock.bin", so it goes back to the deleted file and gets
    // nothing.
    EXPECT_EQ(textures.Get("ROCK.BIN"), nullptr) << "names are case-sensitive; that file is gone";
}

TEST_F(NamedCollectionTest, MissesThatLoadNothingStoreNothing)
{
    ScratchDirectory::WriteBytes("here.bin", TaggedTextString("here"));
    NamedCollection memory;
    EXPECT_EQ(memory.fileBacked, 0);
    EXPECT_EQ(memory.Get("here.bin"), nullptr) << "an in-memory collection reads no file";

    // An empty directory string still makes the collection file-backed; files are then looked up
    // in the scratch directory itself.
    NamedCollection models("");
    EXPECT_EQ(models.Get("later.bin"), nullptr);
    ScratchDirectory::WriteBytes("odd.bin", Tagged(1027, TextStringRecord("x")));
    // Tag 1027 is not registered, so no object is made and nothing is stored.
    EXPECT_EQ(models.Get("odd.bin"), nullptr);
    EXPECT_EQ(models.Count(), 0u);
    ScratchDirectory::WriteBytes("later.bin", TaggedTextString("now"));
    EXPECT_EQ(TextOf(models.Get("later.bin")), "now") << "the next request tries the file again";
}

TEST_F(NamedCollectionTest, ReadKeepsTheFirstOfARepeatedNameAndClearKeepsTheDirectory)
{
    NamedCollection c("dir\\");
    // "a" and "A" are different keys; the third entry repeats "a" and is dropped, and the read
    // still answers 1.
    EXPECT_EQ(LoadFrom(c, NamedCollectionRecord({{"a", TaggedTextString("1")},
                                                 {"A", TaggedTextString("2")},
                                                 {"a", TaggedTextString("3")}})),
              1);
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_EQ(TextOf(c.ObjectByName("a")), "1");
    EXPECT_EQ(TextOf(c.ObjectByName("A")), "2");

    // Reading into a collection that already holds entries replaces them; here only "a" is made
    // before "b" fails.
    EXPECT_EQ(LoadFrom(c, NamedCollectionRecord({{"a", TaggedTextString("1")}, {"b", Tagged(1027, {})}})), 0);
    EXPECT_EQ(c.Count(), 1u) << "stops at the entry it cannot make";

    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
    // Clear empties the entries but keeps the directory and file-backed state.
    EXPECT_EQ(c.directory, "dir\\");
    EXPECT_EQ(c.fileBacked, 1);
}

} // namespace
