/*
 * Checks Rect's inclusive corners and the sizes derived from them, setters that keep one corner or
 * the size, inclusive intersection, and six-int records written and read through File.
 */
#include "display/canvas/Rect.h"

#include "base/files/File.h"
#include "tests/display/DisplayTest.h"

namespace {

using displaytest::DisplayTest;

TEST(RectTest, DefaultIsTheOnePixelAtTheOrigin)
{
    Rect r;
    EXPECT_EQ(r.Contains(0, 0), 1);
    EXPECT_EQ(r.Contains(1, 0), 0);
    EXPECT_EQ(r.Contains(0, -1), 0);
    EXPECT_EQ(r.Width(), 1);
    EXPECT_EQ(r.Height(), 1);
}

TEST(RectTest, CornersSizesAndSetters)
{
    // Corners are inclusive: width 19 − 10 + 1 = 10.
    Rect r(10, 20, 19, 29);
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 10);
    EXPECT_EQ(r.Contains(19, 29), 1);
    EXPECT_EQ(r.Contains(20, 29), 0);
    r.MoveTo(100, 50);
    EXPECT_EQ(r.X1(), 100);
    EXPECT_EQ(r.Y1(), 50);
    EXPECT_EQ(r.X2(), 109);
    EXPECT_EQ(r.Y2(), 59);
    // SetX1 keeps X2: 109 − 105 + 1 = 5.
    r.SetX1(105);
    EXPECT_EQ(r.Width(), 5);
    // SetSize keeps the top-left and moves the far corner: 105 + 3 − 1 = 107.
    r.SetSize(3, 4);
    EXPECT_EQ(r.X2(), 107);
    EXPECT_EQ(r.Y2(), 53);
    // SetTopLeft keeps the bottom-right: 107 − 0 + 1 = 108.
    r.SetTopLeft(0, 0);
    EXPECT_EQ(r.Width(), 108);
    EXPECT_EQ(r.Height(), 54);
}

TEST(RectTest, IntersectionIsInclusive)
{
    const Rect a(0, 0, 9, 9);
    EXPECT_EQ(a.Intersects(Rect(9, 0, 20, 5)), 1);  // touching along one column
    EXPECT_EQ(a.Intersects(Rect(10, 0, 20, 5)), 0);
    EXPECT_EQ(a.Intersects(Rect(-5, 9, -1, 12)), 0);
    EXPECT_EQ(a.Intersects(Rect(2, 2, 3, 3)), 1);   // inside
}

class RectFileTest : public DisplayTest {};

TEST_F(RectFileTest, RecordKeepsSixValuesAsTheyCome)
{
    Rect out(1, 2, 3, 4);
    out.SetWidthFromRight();
    Rect odd;
    odd.Assign(out);
    {
        File file;
        file.Create("rect.bin");
        // A record whose sizes do not match its corners.
        file.WriteInt(5);
        file.WriteInt(6);
        file.WriteInt(7);
        file.WriteInt(8);
        file.WriteInt(100);
        file.WriteInt(-3);
        out.Write(file);
        file.Close();
    }
    File file;
    file.Open("rect.bin");
    Rect in, again;
    ASSERT_EQ(in.Read(file), 1);
    EXPECT_EQ(in.X1(), 5);
    EXPECT_EQ(in.Y2(), 8);
    EXPECT_EQ(in.Width(), 100);
    EXPECT_EQ(in.Height(), -3);
    ASSERT_EQ(again.Read(file), 1);
    EXPECT_EQ(again.X2(), 3);
    EXPECT_EQ(again.Width(), 3);
    EXPECT_EQ(again.Height(), 3);
    Rect none;
    EXPECT_EQ(none.Read(file), 0); // end of file: unchanged
    EXPECT_EQ(none.Width(), 1);
    // Two records of six 4-byte ints.
    EXPECT_EQ(testsupport::ScratchDirectory::ReadBytes("rect.bin").size(), 48u);
}

} // namespace
