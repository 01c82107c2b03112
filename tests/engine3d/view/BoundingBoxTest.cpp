/*
 * Checks a six-plane axis-aligned box: outcodes of points, classification of a segment's two
 * codes, cuts against one plane, and its printed layout. A default box enables all six plane bits
 * (PlaneMask 63) and places every plane at -1 or 1. Bits 0x01 and 0x02 test x against left and
 * right, 0x10 and 0x20 test y against front and back, and 0x04 and 0x08 test z against bottom and
 * top.
 */
#include "engine3d/view/BoundingBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/files/Console.h"

TEST(BoundingBox, OutcodesOfANewBox)
{
    BoundingBox box;
    EXPECT_EQ(box.PlaneMask, 63);
    struct Case {
        Vector p;
        int code;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {Vector(0, 0, 0), 0},
        {Vector(2, 0, 0), 0x02},
        {Vector(2, 2, 2), 0x02 | 0x20 | 0x08},
        {Vector(-2, -2, -2), 0x01 | 0x10 | 0x04},
        {Vector(1, 1, 1), 0},     // on the planes: inside
        {Vector(-1, -1, -1), 0},
        {Vector(0, 0, 1.0001f), 0x08},
        {Vector(nan, nan, nan), 0x01 | 0x10 | 0x04},  // NaN counts as below the lower plane
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.ClipCode(c.p), c.code) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(box.IsOutside(c.p), c.code != 0 ? 1 : 0);
    }
    // The mixed point takes y from the first vector, x and z from the second.
    EXPECT_EQ(box.ClipCodeMixed(Vector(5, 0, 5), Vector(0, 5, 0)), 0);
    // Mixed point (0, 5, -5): y = 5 is past the back plane (0x20) and z = -5 is below the bottom
    // plane (0x04), while x = 0 is inside.
    EXPECT_EQ(box.ClipCodeMixed(Vector(0, 5, 0), Vector(0, 0, -5)), 0x20 | 0x04);
}

TEST(BoundingBox, MaskAndInvertedPlanes)
{
    BoundingBox box;
    box.PlaneMask = 0;
    EXPECT_EQ(box.ClipCode(Vector(9, 9, 9)), 0);
    EXPECT_EQ(box.IsOutside(Vector(9, 9, 9)), 0);
    box.PlaneMask = 0x02 | 0x10;
    // (9, -9, 9) would also fail the top plane, but 0x08 is not enabled, so only 0x02 | 0x10 =
    // 0x12 remains.
    EXPECT_EQ(box.ClipCode(Vector(9, -9, 9)), 0x12);
    // A left plane right of the right plane: the tests are exclusive, so a
    // point left of both yields only 0x01.
    BoundingBox inverted;
    inverted.PlaneLeft = 5.0f;
    inverted.PlaneRight = -5.0f;
    EXPECT_EQ(inverted.ClipCode(Vector(-10, 0, 0)), 0x01);
    EXPECT_EQ(inverted.ClipCode(Vector(10, 0, 0)), 0x02);
}

TEST(BoundingBox, ClassifySegment)
{
    struct Case {
        int mask, a, b, result;
    };
    // The cases fit 0 when neither code has an enabled bit, 1 when both codes share an enabled
    // bit, and 2 otherwise, as for 0x01 against 0x02.
    const Case cases[] = {
        {63, 0x01, 0x01, 1}, {63, 0x01, 0x02, 2}, {62, 0x01, 0x01, 0},
        {63, 0, 0, 0},       {63, 0, 0x20, 2},    {63, 0x21, 0x24, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundingBox::ClassifySegment(c.mask, c.a, c.b), c.result);
}

TEST(BoundingBox, IntersectPlaneLandsExactlyOnThePlane)
{
    BoundingBox box;
    Vector out;
    float t = -1;
    // Front plane y = -1: t = (-1 - -2) / (2 - -2) = 0.25, so out = (0, -2, 0) + 0.25 * (4, 4, 8)
    // = (1, -1, 2).
    box.IntersectPlane(0x10, Vector(0, -2, 0), Vector(4, 2, 8), out, t);
    EXPECT_EQ(t, 0.25f);
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, -1.0f);
    EXPECT_EQ(out.z, 2.0f);

    // The cut axis must equal the plane value bit for bit, which interpolating between the end
    // points need not give for values like 0.3 and 0.77.
    box.PlaneRight = 0.3f;
    box.IntersectPlane(0x02, Vector(0, 0, 0), Vector(0.7f, 1.3f, -2.1f), out, t);
    EXPECT_EQ(out.x, 0.3f);  // exactly the plane value
    box.PlaneTop = 0.77f;
    box.IntersectPlane(0x08, Vector(0, 0, 0), Vector(3, 1, 1.1f), out, t);
    EXPECT_EQ(out.z, 0.77f);

    // Another bit leaves both outputs unchanged.
    Vector keep(7, 7, 7);
    float keepT = 42;
    box.IntersectPlane(0x40, Vector(0, 0, 0), Vector(1, 1, 1), keep, keepT);
    EXPECT_EQ(keepT, 42.0f);
    EXPECT_EQ(keep.x, 7.0f);
}

TEST(BoundingBox, PrintLayout)
{
    BoundingBox box;
    box.PlaneMask = 63 & ~0x20;  // back plane off
    platform::Console::BeginCapture();
    // For each plane, in left, right, front, back, bottom, top order, the output has its value,
    // then ON or OFF padded to three characters, then a blank line.
    box.Print("hud", BoundingBox::PrintTexts::English);
    EXPECT_EQ(platform::Console::EndCapture(),
              "BoundingBox : hud\n\n"
              "PlaneLeft   : -1\nStatus      : ON \n\n"
              "PlaneRight   : 1\nStatus      : ON \n\n"
              "PlaneFront   : -1\nStatus      : ON \n\n"
              "PlaneBack   : 1\nStatus      : OFF\n\n"
              "PlaneBottom   : -1\nStatus      : ON \n\n"
              "PlaneTop   : 1\nStatus      : ON \n\n"
              "\n");
    platform::Console::BeginCapture();
    box.Print("x");
    const std::string text = platform::Console::EndCapture();
    // Code page 866: "Место Сбора : x", then "ЛевыйПлан   : -1" and "Статус      : ВКЛ".
    EXPECT_EQ(text.rfind("\x8c\xa5\xe1\xe2\xae \x91\xa1\xae\xe0\xa0 : x\n\n", 0), 0u);
    EXPECT_NE(text.find("\x8b\xa5\xa2\xeb\xa9\x8f\xab\xa0\xad   : -1\n"
                        "\x91\xe2\xa0\xe2\xe3\xe1      : \x82\x8a\x8b\n\n"),
              std::string::npos);
    // "ЗаднийПлан  : 1", "ВЫК"
    EXPECT_NE(text.find("\x87\xa0\xa4\xad\xa8\xa9\x8f\xab\xa0\xad  : 1\n"
                        "\x91\xe2\xa0\xe2\xe3\xe1      : \x82\x9b\x8a\n\n"),
              std::string::npos);
}
