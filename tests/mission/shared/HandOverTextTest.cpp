#include "mission/shared/HandOverText.h"

#include "mission/shared/HandOverKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(HandOverTextTest, LinesAreKeyBlankEqualsBlankValue)
{
    namespace hk = handover;
    HandOverText text;
    text.Section(hk::result::Section);
    text.Line(hk::result::Primary, 3);
    text.Line(hk::result::User, -1);
    text.NumberedLine(hk::torpedoes::TorpedoStem, 0, 7);
    text.NumberedLine(hk::buzzers::BuzzerStem, 12, 0);
    text.LineFixed(hk::defect::Gun, 0.75);
    text.LineFixed(hk::defect::FArm, 1.0);
    text.Blank();
    text.Section(hk::destination::Section);
    text.Line(hk::destination::Key, hk::destination::RestartScenario);
    EXPECT_EQ(text.Text(), "[Global]\nprimary = 3\nuser = -1\nTorpedo0 = 7\nbuzzer12 = 0\nGun = 0.750000\n"
                           "FArm = 1.000000\n\n[Destination]\nDestination = RestartScenario\n");
}

} // namespace
