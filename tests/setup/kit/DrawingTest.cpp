// setup's drawing kit against hand-drawn pictures: bevels, the triple bevel,
// the button face, the shadow, pressing and releasing, arrows, the scaled
// picture and the interface colours.
#include "setup/kit/Drawing.h"
#include "setup/support/Screen.h"
#include "tests/setup/SetupTest.h"
#include "tests/setup/kit/KitTestSupport.h"

#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"

#include <deque>

using setuptest::Filled;
using setuptest::Rows;

namespace {

// Fixture that owns every map a test makes through Map, so a test can build several maps and
// TearDown frees them all.
class DrawingTest : public setuptest::SetupTest {
protected:
    // Deletes each map made through Map before the base teardown runs, so the maps are freed even
    // when a failed ASSERT ends the test body early.
    void TearDown() override
    {
        for (OPM& map : maps_)
            OPM_Del(&map);
        SetupTest::TearDown();
    }
    // Adds a map of the size, filled with the colour (0 unless given), and returns a reference
    // that stays usable until TearDown.
    OPM& Map(int width, int height, std::uint8_t colour = 0)
    {
        maps_.push_back(Filled(width, height, colour));
        return maps_.back();
    }

private:
    // A deque is used because push_back on a vector could reallocate and leave the OPM& of an
    // earlier Map call dangling.
    std::deque<OPM> maps_; // references to its elements stay valid
};

// Legend for Rows. Colours 0 to 4 and 9 get a character each, and Rows shows any other colour as
// '?', so a stray colour makes the comparison fail visibly.
const std::map<std::uint8_t, char> kDigits = {{0, '.'}, {1, '1'}, {2, '2'}, {3, '3'}, {4, '4'}, {9, 'x'}};

TEST_F(DrawingTest, ABevelFillsTheFaceAndDrawsItsEdges)
{
    OPM& map = Map(9, 6);
    // The corners are inclusive: (1,1)-(6,4) covers columns 1 to 6 and rows 1 to 4. The top and
    // left edges are light, the bottom and right edges are shadow, and the face lies inside.
    SETUP_Bevel(&map, 1, 1, 6, 4, 1, 2, 3); // light 1, face 2, shadow 3
    // The top-right and bottom-left corners keep the face.
    const std::vector<std::string> expected = {
        ".........",
        ".111112..",
        ".122223..",
        ".122223..",
        ".233333..",
        ".........",
    };
    EXPECT_EQ(Rows(map, kDigits), expected);

    // A fresh map checks the degenerate rectangles: zero width or zero height leave every pixel at
    // 0.
    OPM& empty = Map(9, 6);
    SETUP_Bevel(&empty, 4, 1, 4, 4, 1, 2, 3); // x1 >= x2: nothing
    SETUP_Bevel(&empty, 1, 3, 6, 3, 1, 2, 3); // y1 >= y2: nothing
    EXPECT_EQ(Rows(empty, kDigits), std::vector<std::string>(6, "........."));
}

TEST_F(DrawingTest, ATripleBevelIsARimAStepAndAFlatFace)
{
    OPM& map = Map(11, 11);
    // The rectangle is the whole 11 x 11 map, so the expected picture also shows that the outer
    // rim reaches columns and rows 0 and 10.
    SETUP_TripleBevel(&map, 0, 0, 10, 10, 1, 2, 3, 4);
    const std::vector<std::string> expected = {
        "11111111112",
        "12222222223",
        "12222222223",
        "12233332223",
        "12234441223",
        "12234441223",
        "12234441223",
        "12221111223",
        "12222222223",
        "12222222223",
        "23333333333",
    };
    EXPECT_EQ(Rows(map, kDigits), expected);
}

TEST_F(DrawingTest, AFrameIsTheOutlineAndAButtonFaceHasOneOutside)
{
    OPM& map = Map(8, 6);
    // The outline covers columns 1 to 6 and rows 1 to 4 inclusive, and the inside keeps its
    // colour.
    SETUP_Frame(&map, 1, 1, 6, 4, 9);
    SETUP_Frame(&map, 5, 3, 4, 4, 1); // x2 < x1: nothing
    EXPECT_EQ(Rows(map, kDigits), (std::vector<std::string>{"........", ".xxxxxx.", ".x....x.", ".x....x.",
                                                             ".xxxxxx.", "........"}));

    OPM& button = Map(8, 6);
    // The picture shows the colour 9 outline one pixel outside (2,2)-(5,3). Inside it, colours
    // 255, 253 and 251 are laid as the legend letters show.
    SETUP_ButtonFace(&button, 2, 2, 5, 3, 9);
    const std::map<std::uint8_t, char> legend = {{0, '.'}, {9, 'o'}, {255, 'L'}, {253, 'F'}, {251, 'S'}};
    EXPECT_EQ(Rows(button, legend), (std::vector<std::string>{"........", ".oooooo.", ".oLLLFo.", ".oFSSSo.",
                                                              ".oooooo.", "........"}));
}

TEST_F(DrawingTest, AShadowLiesThreePixelsRightAndDownAlongTwoSides)
{
    // The map is filled with 9, so the shadow's colour 0 shows as '.' against 'x'.
    OPM& map = Map(12, 10, 9);
    // For (2,2)-(5,6)... see the picture: (2,2)-(6,5) gives a right band of columns 7 to 9 (x2+1
    // to x2+3) over rows 5 to 8 (y1+3 to y2+3). It also gives a bottom band of rows 6 to 8 over
    // columns 5 to 9 (x1+3 to x2+3).
    SETUP_Shadow(&map, 2, 2, 6, 5);
    const std::vector<std::string> expected = {
        "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx",
        "xxxxxxx...xx", "xxxxx.....xx", "xxxxx.....xx", "xxxxx.....xx", "xxxxxxxxxxxx",
    };
    EXPECT_EQ(Rows(map, kDigits), expected);

    // Kept inside the 320 x 200 screen also on a larger map: of the bands
    // of (300, 180)-(318, 198) only column 319 (rows 183-199) and row 199
    // (columns 303-319) stay.
    OPM& large = Map(400, 300, 9);
    SETUP_Shadow(&large, 300, 180, 318, 198);
    // Counts every black pixel of the 400 x 300 map and checks that each one lies in the two kept
    // strips.
    int black = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (large.data[y * 400 + x] == 0) {
                ++black;
                EXPECT_TRUE((x == 319 && y >= 183 && y <= 199) || (y == 199 && x >= 303 && x <= 319))
                    << x << "," << y;
            }
    // Column 319 gives 17 pixels (rows 183 to 199) and row 199 gives 17 (columns 303 to 319). They
    // share (319,199), so 17 + 17 - 1 = 33.
    EXPECT_EQ(black, 33);
}

// Compares an 8 x 7 map with a table indexed [y][x] and reports the coordinates of each mismatch.
// Numeric colours are needed here because pressing and releasing move numbered pixels that a
// character legend could not name.
void ExpectPixels(const OPM& map, const std::uint8_t (&expected)[7][8])
{
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(map.data[y * 8 + x], expected[y][x]) << x << "," << y;
}

TEST_F(DrawingTest, PressingMovesTheFaceDownRightAndReleasingMovesItBack)
{
    OPM& map = Map(8, 7);
    // Each pixel holds 10*y + x, so a moved pixel's value gives the place it came from.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x)
            map.data[y * 8 + x] = static_cast<std::uint8_t>(10 * y + x);
    // The face moves two pixels right and down: 22 from (2,2) lands at (4,4). Columns 1 to 2 and
    // rows 1 to 2 become 251, column 3 and row 3 become 253, and column 7 and row 6 lie outside
    // and keep their values.
    SETUP_PressButton(&map, 1, 1, 6, 5);
    const std::uint8_t pressed[7][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {10, 251, 251, 251, 251, 251, 251, 17},
        {20, 251, 251, 251, 251, 251, 251, 27},
        {30, 251, 251, 253, 253, 253, 253, 37},
        {40, 251, 251, 253, 22, 23, 24, 47},
        {50, 251, 251, 253, 32, 33, 34, 57},
        {60, 61, 62, 63, 64, 65, 66, 67},
    };
    ExpectPixels(map, pressed);

    // The pixels copied by the press return to their places, so 22 is back at (2,2). The rim is
    // redrawn with 255 on the top and left and 253 and 251 on the bottom and right.
    SETUP_ReleaseButton(&map, 1, 1, 6, 5);
    const std::uint8_t released[7][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {10, 255, 255, 255, 255, 255, 253, 17},
        {20, 255, 22, 23, 24, 253, 251, 27},
        {30, 255, 32, 33, 34, 253, 251, 37},
        {40, 255, 253, 253, 253, 253, 251, 47},
        {50, 253, 251, 251, 251, 251, 251, 57},
        {60, 61, 62, 63, 64, 65, 66, 67},
    };
    ExpectPixels(map, released);
}

TEST_F(DrawingTest, ArrowsPointUpAndDown)
{
    OPM& map = Map(21, 12);
    // In both arrows (x, y) is the centre of the nine-pixel widest row of the head. With -1 the
    // tip is four rows above it and the shaft fills the four rows below. With 1 it is the other
    // way round, so the tips are at (5,1) and (15,10).
    SETUP_DrawArrow(&map, 5, 5, 1, -1);
    SETUP_DrawArrow(&map, 15, 6, 2, 1);
    const std::vector<std::string> expected = {
        ".....................",
        ".....1...............",
        "....111.......222....",
        "...11111......222....",
        "..1111111.....222....",
        ".111111111....222....",
        "....111....222222222.",
        "....111.....2222222..",
        "....111......22222...",
        "....111.......222....",
        "...............2.....",
        ".....................",
    };
    EXPECT_EQ(Rows(map, kDigits), expected);
}

TEST_F(DrawingTest, TheScaledPictureTakesTheNearestPixel)
{
    OPM& source = Map(640, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            source.data[y * 640 + x] = static_cast<std::uint8_t>(x * 7 + y * 13);
    OPM& target = Map(320, 200);
    // Clearing the flag first lets the check after the call show that ScalePicture set it.
    target.flags &= ~OPM_FLAG_CHANGED;
    // Halving: target (x,y) takes source (2x,2y).
    SETUP_ScalePicture(&source, &target);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(target.data[y * 320 + x], static_cast<std::uint8_t>(2 * x * 7 + 2 * y * 13)) << x << "," << y;
    EXPECT_NE(target.flags & OPM_FLAG_CHANGED, 0u);

    // 100 x 50 up to 320 x 200: column c takes c x 320 / 1024, row r takes r / 4.
    OPM& small = Map(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            small.data[y * 100 + x] = static_cast<std::uint8_t>(x + y * 2);
    // Worked samples: column 16 takes 16 * 320 / 1024 = 5 and row 7 takes 7 / 4 = 1. Column 319
    // takes 102080 / 1024 = 99, and row 199 takes 49.
    SETUP_ScalePicture(&small, &target);
    const struct {
        int x, y, sourceX, sourceY;
    } samples[] = {{0, 0, 0, 0}, {3, 3, 0, 0}, {4, 4, 1, 1}, {319, 199, 99, 49}, {160, 100, 50, 25}, {16, 7, 5, 1}};
    for (const auto& s : samples)
        EXPECT_EQ(target.data[s.y * 320 + s.x], static_cast<std::uint8_t>(s.sourceX + s.sourceY * 2))
            << s.x << "," << s.y;
}

TEST_F(DrawingTest, TheInterfaceColoursGoIntoThePaletteAndTheDac)
{
    OPM screen;
    ASSERT_EQ(OPM_New(320, 200, 1, &screen, nullptr), 1);
    // A 320 x 200 screen is opened before the colours are set and is closed and freed at the end
    // of the test.
    ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
    SETUP_SetUiColours();
    // Percent x 255 / 100: 63 % -> 160, 72 % -> 183, 45 % -> 114, 86 % -> 219.
    const struct {
        int index;
        int red, green, blue;
    } colours[] = {{249, 160, 183, 255}, {242, 114, 0, 0}, {254, 219, 219, 219}, {0, 0, 0, 0}, {240, 43, 147, 0}};
    platform::VideoCard& card = platform::Machine::Instance().Card();
    for (const auto& c : colours) {
        // The palette holds four bytes per entry, with red, green and blue at offsets 0 to 2.
        EXPECT_EQ(DSA_ScreenPalette.entries[c.index * 4 + 0], c.red) << c.index;
        EXPECT_EQ(DSA_ScreenPalette.entries[c.index * 4 + 1], c.green) << c.index;
        EXPECT_EQ(DSA_ScreenPalette.entries[c.index * 4 + 2], c.blue) << c.index;
        const auto dac = card.DacEntry(c.index);
        // The DAC holds each 8-bit component shifted right by 2, for example 183 >> 2 = 45 and 255
        // >> 2 = 63.
        EXPECT_EQ(dac[0], c.red >> 2) << c.index;
        EXPECT_EQ(dac[1], c.green >> 2) << c.index;
        EXPECT_EQ(dac[2], c.blue >> 2) << c.index;
    }
    DSA_CloseScreen();
    OPM_Del(&screen);
}

} // namespace
