// The rasteriser's tables and settings.
#include <gtest/gtest.h>

#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/VECT.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

// SignedReciprocal gives 2^30 / n rounded to the nearest integer, with the sign kept. For example,
// 2^30 / 6 = 178956970.67 becomes 178956971. Zero gives the largest positive int instead of a
// quotient.
TEST(RasterState, ReciprocalTables)
{
    InitRaster();
    EXPECT_EQ(SignedReciprocal(1), 0x40000000);
    EXPECT_EQ(SignedReciprocal(2), 0x20000000);
    EXPECT_EQ(SignedReciprocal(3), 357913941);
    EXPECT_EQ(SignedReciprocal(-1), -0x40000000);
    EXPECT_EQ(SignedReciprocal(0), 0x7FFFFFFF);
    EXPECT_EQ(SignedReciprocal(10), 107374182);
    EXPECT_EQ(SignedReciprocal(7), 153391689);  // 153391689.14...
    EXPECT_EQ(SignedReciprocal(6), 178956971);  // 178956970.67: halves up
    // The loop checks that a negative argument gives exactly the negation of the positive one,
    // over the whole range 1..1023.
    for (int i = 1; i <= 1023; ++i)
        ASSERT_EQ(SignedReciprocal(-i), -SignedReciprocal(i));

    BuildReciprocalTable();
    const int32_t* r = GetReciprocalTable();
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 1073741824);
    EXPECT_EQ(r[3], 357913941);
    // The table truncates rather than rounds, so entry 6 is one below SignedReciprocal(6). Entry 0
    // holds 0.
    EXPECT_EQ(r[6], 178956970);
    EXPECT_EQ(r[1023], 1049601);
}

TEST(RasterState, StartUpValuesAndModes)
{
    InitRaster();
    const RasterState& s = GetRasterState();
    // In 16.16 units the start-up biases are three quarters (left edge) and one quarter (right
    // edge).
    EXPECT_EQ(s.leftEdgeBias, 0xC000);
    EXPECT_EQ(s.rightEdgeBias, 0x4000);
    EXPECT_EQ(s.colourMode, 0);
    EXPECT_EQ(s.shadingMode, 0);

    auto t8 = MakeLevelTable8();
    auto t16 = MakeLevelTable16();
    // The three tables serve colour modes 0, 1 and 2 in that order. Here mode 1 gets null, so the
    // current table follows each SetRasterColourMode call.
    SetRasterShadeTables(t8.get(), nullptr, t16.get());
    EXPECT_EQ(s.currentShadeTable, t8.get());
    SetRasterColourMode(2);
    EXPECT_EQ(s.currentShadeTable, t16.get());
    SetRasterColourMode(1);
    EXPECT_EQ(s.currentShadeTable, nullptr);
    // The raster and span half-height settings are stored apart: setting one leaves the other as
    // it was.
    SetRasterHalfHeight(1);
    SetSpanHalfHeight(0);
    EXPECT_EQ(GetRasterHalfHeight(), 1);
    EXPECT_EQ(GetSpanHalfHeight(), 0);
    SetRasterHalfHeight(0);
}

TEST(RasterState, RasterColour)
{
    InitRaster();
    auto t8 = MakeLevelTable8();
    auto t16 = MakeLevelTable16();
    SetRasterShadeTables(t8.get(), t16.get(), t16.get());
    struct Case {
        int colourMode, shadingMode;
        int32_t colour, light;
        uint32_t expected;
    };
    // Mode 0 packs four 8-bit pixels and modes 1 and 2 pack two 16-bit ones. For example, level 5
    // of colour 0x12 in the 16-bit table is 0x0512, repeated as 0x05120512.
    const Case cases[] = {
        {0, 0, 0x12, 5 << 16, 0x12121212u},
        {0, 1, 0x12, 5 << 16, 0x17171717u},   // row 5 of the 8-bit table: c + 5
        {0, 2, 0x12, 5 << 16, 0x12121212u},   // only shading mode 1 reads the table
        {1, 0, 0x12, 5 << 16, 0x1F121F12u},   // modes 1 and 2 read row 31 ...
        {2, 2, 0x12, 5 << 16, 0x1F121F12u},
        {2, 1, 0x12, 5 << 16, 0x05120512u},   // ... unless the shading is flat
        {2, 1, 0x12, 40 << 16, 0x1F121F12u},  // levels beyond the table hold at its end
    };
    for (const Case& c : cases) {
        SetRasterColourMode(c.colourMode);
        SetRasterShadingMode(c.shadingMode);
        EXPECT_EQ(RasterColour(c.colour, c.light), c.expected) << c.colourMode << "/" << c.shadingMode;
    }
    // Without tables the colour index is used as it is.
    SetRasterShadeTables(nullptr, nullptr, nullptr);
    SetRasterColourMode(0);
    SetRasterShadingMode(1);
    EXPECT_EQ(RasterColour(0x40, 9 << 16), 0x40404040u);
    SetRasterColourMode(2);
    EXPECT_EQ(RasterColour(0x40, 9 << 16), 0x00400040u);
}

TEST(RasterState, TheRenderContextSetsTheBiasesInForce)
{
    // Constructing the VECT below overwrites these settings and fills the reciprocal table, as the
    // expectations after it show.
    SetRasterEdgeBias(1, 2);
    SetRasterHalfHeight(1);
    VECT context;
    const RasterState& s = GetRasterState();
    EXPECT_EQ(s.leftEdgeBias, 0xFFFF);
    EXPECT_EQ(s.rightEdgeBias, 0x0000);
    EXPECT_EQ(s.drawerHalfHeight, 0);
    EXPECT_EQ(s.shadingMode, 0);
    EXPECT_EQ(s.colourMode, 0);
    EXPECT_EQ(GetReciprocalTable()[1023], 1049601);
}
