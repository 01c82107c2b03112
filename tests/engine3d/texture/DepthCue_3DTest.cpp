/*
 * Checks the depth cue's default range and how SetRange turns a front and back distance into a
 * linear weight w = d * factor + offset, where factor is 1 / (front - back) and offset is 1 -
 * front * factor, and how it picks the cue mode from the power.
 */
#include "engine3d/texture/DepthCue_3D.h"

#include <gtest/gtest.h>

// The default range is 1 to 2, so the factor is 1 / (1 - 2) = -1 and the offset is 1 - 1 x -1 = 2,
// matching the values expected below.
TEST(DepthCue_3D, ConstructorValues)
{
    DepthCue_3D cue;
    float front, back, power;
    cue.GetRange(front, back, power);
    EXPECT_EQ(front, 1.0f);
    EXPECT_EQ(back, 2.0f);
    EXPECT_EQ(power, 1.0f);
    EXPECT_EQ(cue.cueMode, 1);
    EXPECT_EQ(cue.factor, -1.0f);
    EXPECT_EQ(cue.offset, 2.0f);
    EXPECT_EQ(cue.brightness, 1.0f);
    EXPECT_EQ(cue.reserved2, 0);
}

TEST(DepthCue_3D, SetRangeCases)
{
    struct Case {
        float front, back, power;
        float factor, offset;
        int mode;
    };
    // Each expected factor is 1 / (front - back) and each offset is 1 - front x factor; for
    // example, 10..20 gives -0.1 and 2. Whole powers 1, 2 and 3 become the mode, while 2.5 and 0
    // give mode 0.
    const Case cases[] = {
        {1000, 2000, 2, -0.001f, 2.0f, 2},
        {1, 2000, 1, static_cast<float>(1.0 / -1999.0), static_cast<float>(1.0 - 1.0 / -1999.0), 1},
        {10, 20, 3, -0.1f, 2.0f, 3},
        {10, 20, 2.5f, -0.1f, 2.0f, 0},
        {0, 100, 0, -0.01f, 1.0f, 0},
        // Factor and offset are rounded once from double precision.
        {3, 10, 1, static_cast<float>(1.0 / -7.0), static_cast<float>(1.0 - 3.0 / -7.0), 1},
    };
    for (const Case& c : cases) {
        DepthCue_3D cue;
        cue.SetRange(c.front, c.back, c.power);
        EXPECT_EQ(cue.factor, c.factor) << c.front << " " << c.back;
        EXPECT_EQ(cue.offset, c.offset) << c.front << " " << c.back;
        EXPECT_EQ(cue.cueMode, c.mode) << c.power;
        float front, back, power;
        cue.GetRange(front, back, power);
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(back, c.back);
        EXPECT_EQ(power, c.power);
        // w = d * factor + offset: 1 at the front, 0 at the back.
        EXPECT_NEAR(c.front * cue.factor + cue.offset, 1.0f, 1e-6);
        EXPECT_NEAR(c.back * cue.factor + cue.offset, 0.0f, 1e-6);
    }
    DepthCue_3D cue;
    cue.SetBrightness(0.25f);
    EXPECT_EQ(cue.brightness, 0.25f);
}
