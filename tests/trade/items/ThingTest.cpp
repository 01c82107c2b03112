// Acquiring and releasing a thing: the picture counted by the image
// library, the description read from txt\thing\, both given back by the
// last release.
#include "trade/items/Thing.h"

#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/trade/TradeFixture.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/items/ItemCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

using tradetest::TradeTest;

namespace {

// Adds nothing to TradeTest; the tests rely on its scratch data set holding the pictures under
// gfx\img\icon and the texts under txt\thing.
class ThingTest : public TradeTest {};

TEST_F(ThingTest, TheFirstAcquireLoadsAndTheLastReleaseGivesBack)
{
    Thing& stanley = *ItemCatalogue::Find(1);
    const char* picture = "icon\\stanley2.img";
    // -1 here, unlike the 0 after the last release below: the library has not yet been asked for
    // this picture.
    EXPECT_EQ(ImageLibrary().UseCount(picture), -1);

    stanley.Acquire();
    EXPECT_EQ(stanley.UseCount(), 1);
    EXPECT_EQ(ImageLibrary().UseCount(picture), 1);
    ASSERT_NE(stanley.Picture(), nullptr);
    EXPECT_EQ(stanley.Picture()->Width(), fixturegen::IconWidth);
    ASSERT_NE(stanley.Text(), nullptr);
    // The text of stanley1.txt, as it is on the disk.
    EXPECT_EQ(std::string(stanley.Text()->CStr()), fixturegen::ItemText(1));

    // A second acquire loads nothing again.
    const Image* first = stanley.Picture();
    const TextString* text = stanley.Text();
    // A second acquire only raises the thing's own count; the thing still holds a single library
    // use, so the library's count stays at 1.
    stanley.Acquire();
    EXPECT_EQ(stanley.UseCount(), 2);
    EXPECT_EQ(ImageLibrary().UseCount(picture), 1);
    EXPECT_EQ(stanley.Picture(), first);
    EXPECT_EQ(stanley.Text(), text);

    stanley.Release();
    EXPECT_EQ(stanley.UseCount(), 1);
    EXPECT_EQ(ImageLibrary().UseCount(picture), 1);
    EXPECT_NE(stanley.Text(), nullptr);
    // Only the release that brings the count to 0 gives back the picture and frees the text.
    stanley.Release();
    EXPECT_EQ(stanley.UseCount(), 0);
    EXPECT_EQ(ImageLibrary().UseCount(picture), 0);
    EXPECT_EQ(stanley.Picture(), nullptr);
    EXPECT_EQ(stanley.Text(), nullptr);

    // A release without a use changes nothing; the next acquire loads again.
    stanley.Release();
    EXPECT_EQ(stanley.UseCount(), 0);
    // After a full release the next acquire loads both again, from the library and from the disk.
    stanley.Acquire();
    EXPECT_EQ(ImageLibrary().UseCount(picture), 1);
    EXPECT_NE(stanley.Text(), nullptr);
    stanley.Release();
}

TEST_F(ThingTest, ThingsSharingAPictureCountEachTheirOwnUse)
{
    // The ships and the torpedo 19 all show ripper.img; a ship has no text.
    Thing& ripper = *ItemCatalogue::Find(19);
    Thing& vedo = *ItemCatalogue::Find(2049);
    ripper.Acquire();
    vedo.Acquire();
    // Two things naming the same picture make two library uses, one for each thing, not one for
    // each acquire.
    EXPECT_EQ(ImageLibrary().UseCount("icon\\ripper.img"), 2);
    EXPECT_NE(vedo.Picture(), nullptr);
    EXPECT_EQ(vedo.Text(), nullptr);
    vedo.Release();
    EXPECT_EQ(ImageLibrary().UseCount("icon\\ripper.img"), 1);
    ripper.Release();
    EXPECT_EQ(ImageLibrary().UseCount("icon\\ripper.img"), 0);
}

TEST_F(ThingTest, EveryItemButTheShipsFindsItsPictureAndText)
{
    for (int i = 0; i < ItemCatalogue::Count(); ++i) {
        Thing& thing = *ItemCatalogue::At(i);
        thing.Acquire();
        EXPECT_NE(thing.Picture(), nullptr) << thing.Id();
        // Family 2 holds the ships here: only they acquire without a text, while every item gets a
        // picture.
        EXPECT_EQ(thing.Text() != nullptr, thing.Family() != 2) << thing.Id();
    }
    // Released in a separate loop, after all were held at once, so each use count returns to 0.
    for (int i = 0; i < ItemCatalogue::Count(); ++i)
        ItemCatalogue::At(i)->Release();
}

TEST_F(ThingTest, TheTextEndsAtItsFirstZeroByte)
{
    // The bytes after the zero are dropped, while the CR LF pair is kept as it is on the disk.
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "txt" / "thing" / "bull1.txt",
                                              {'A', 'b', '\r', '\n', 'c', 0, 'x', 'y'});
    Thing& bull = *ItemCatalogue::Find(5);
    bull.Acquire();
    EXPECT_EQ(std::string(bull.Text()->CStr()), "Ab\r\nc");
    bull.Release();
    // An empty file gives an empty text.
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "txt" / "thing" / "bull1.txt", {});
    bull.Acquire();
    ASSERT_NE(bull.Text(), nullptr);
    EXPECT_EQ(bull.Text()->Length(), 0);
    bull.Release();
}

TEST_F(ThingTest, AMissingTextEndsTheProgramWithTheSizeError)
{
    std::filesystem::remove(Scratch().Path() / "txt" / "thing" / "sonar2.txt");
    Thing& sonar = *ItemCatalogue::Find(6146);
    // The text's size is asked for before it is read, so a missing file fails there: the program
    // exits with code 0, printing FILE SIZE, the path with backslashes and errno 2, no such file.
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { sonar.Acquire(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.console, "FILE SIZE ERROR: txt\\thing\\sonar2.txt ERRNO: 2\n");
}

TEST_F(ThingTest, AMissingPictureIsNoError)
{
    // Without its picture the thing still loads its text, and its release still brings the count
    // back to 0.
    std::filesystem::remove(Scratch().Path() / "gfx" / "img" / "icon" / "armor3.img");
    Thing& armour = *ItemCatalogue::Find(5123);
    armour.Acquire();
    EXPECT_EQ(armour.Picture(), nullptr);
    EXPECT_NE(armour.Text(), nullptr);
    armour.Release();
    EXPECT_EQ(armour.UseCount(), 0);
}

} // namespace
