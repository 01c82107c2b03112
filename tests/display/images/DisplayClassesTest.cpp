/*
 * Checks that registering the display classes maps each image and font tag to its concrete class.
 * The mapping is tested through CreateDisplayObject and through records read from a stream or a
 * file. Each case writes a fixture record with the fixturegen writers, reads it back through the
 * class factory and compares the runtime type with the expected class. A second test shows that
 * the image library can load a file only once the classes are registered.
 */
#include "display/images/DisplayClasses.h"

#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "display/images/Font.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/RunLengthImage.h"
#include "display/images/ResourceLibrary.h"
#include "tests/display/DisplayTest.h"

#include <typeinfo>

namespace {

using displaytest::DisplayTest;
using namespace fixturegen;

class DisplayClassesTest : public DisplayTest {};

TEST_F(DisplayClassesTest, TheFactoryCreatesEveryDisplayClassFromItsTag)
{
    // Both pictures are 6 x 3, so every image case declares the same width and height in its
    // header whichever encoding it uses.
    const Picture8 p = MakePicture8(6, 3, 2);
    const Picture16 p16 = MakePicture16(6, 3, 2);
    struct Case {
        std::uint16_t tag;
        LeWriter file;
        const std::type_info& type;
    };
    // Each case pairs a tag with a complete record from the fixture generator and the class the
    // factory must produce for it.
    const Case cases[] = {
        {TagImageRle, ImageFile(TagImageRle, 6, 3, 1, 2, RunLengthData(p, 1)), typeid(Image_Rle)},
        {TagImageRaw, ImageFile(TagImageRaw, 6, 3, 1, 2, p.pixels), typeid(Image_Raw)},
        {TagImageShape, ImageFile(TagImageShape, 6, 3, 0, 0, RunLengthData(p, 0)), typeid(Image_Shape)},
        {TagImageCompiled, ImageFile(TagImageCompiled, 6, 3, 0, 0, CompiledData(p)), typeid(Image_Compiled)},
        {TagImageShape16, ImageFile(TagImageShape16, 6, 3, 0, 0, RunLengthData(p, 0)), typeid(Image_Shape16)},
        {TagImageRle16, ImageFile(TagImageRle16, 6, 3, 0, 0, RunLengthData16(p16)), typeid(Image_Rle16)},
        {TagFontRle, BlockFontFile(TagFontRle, 40, 5), typeid(Font_Rle)},
        {TagFontShape, BlockFontFile(TagFontShape, 40, 5), typeid(Font_Shape)},
        {TagFontShape16, BlockFontFile(TagFontShape16, 40, 5), typeid(Font_Shape16)},
        {TagFontRle16, BlockFontFile(TagFontRle16, 40, 5), typeid(Font_Rle16)},
    };
    for (const Case& c : cases) {
        // Two records in a row: each is created from its tag and the stream
        // is left after it.
        LeWriter twice;
        twice.Bytes(c.file.Data()).Bytes(c.file.Data());
        WriteFixture("two.bin", twice);
        File file;
        file.Open("two.bin");
        std::unique_ptr<TaggedObject> first = CreateObjectFromStream(file);
        ASSERT_NE(first, nullptr) << c.tag;
        // typeid of a named reference: clang warns of the side effects of
        // evaluating a dereference inside typeid.
        const TaggedObject& created = *first;
        EXPECT_EQ(typeid(created), c.type);
        // After the first record the position must equal exactly one record's size; a reader that
        // stopped early or read on into the second copy would fail here.
        EXPECT_EQ(file.Tell(), static_cast<std::int32_t>(c.file.Size()));
        std::unique_ptr<TaggedObject> second = CreateObjectFromStream(file);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(file.Remaining(), 0);
        // CreateDisplayObject builds an object from the tag alone, with no stream, and must give
        // the same class as reading a record does.
        std::unique_ptr<TaggedObject> raw(CreateDisplayObject(c.tag));
        ASSERT_NE(raw, nullptr) << c.tag;
        const TaggedObject& made = *raw;
        EXPECT_EQ(typeid(made), c.type);
    }
    // A tag outside the registered display classes gives null.
    EXPECT_EQ(CreateDisplayObject(1032), nullptr);
    // A refused record gives no object.
    WriteFixture("bad.img", ImageFile(TagImageRle, 5, 3, 0, 0, RunLengthData(p, 1)));
    // The header declares width 5 while the run-length data encodes 6-pixel lines, so the load is
    // refused and CreateObjectFromFile returns null rather than a half-loaded object.
    EXPECT_EQ(CreateObjectFromFile("bad.img"), nullptr);
}

TEST_F(DisplayClassesTest, LibrariesLoadNothingWithoutTheRegistration)
{
    WriteFixture("gfx/img/a.img", ImageFile(TagImageRaw, 1, 1, 0, 0, {5}));
    // With the registry cleared, the library cannot create the image class, so Get returns null
    // even though the file exists.
    ClearClassRegistry();
    EXPECT_EQ(ImageLibrary().Get("a.img"), nullptr);
    RegisterDisplayClasses();
    // Release and FreeUnused run before the second Get, so that lookup loads the file afresh with
    // the classes now registered.
    ImageLibrary().ReleaseByName("a.img");
    ImageLibrary().FreeUnused();
    EXPECT_NE(ImageLibrary().Get("a.img"), nullptr);
}

} // namespace
