#include "mission/shared/HandOverText.h"

#include "mission/shared/HandOverKeys.h"

#include <gtest/gtest.h>

#include <string>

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

// Fixed-point values as the run-time's "%f" writes them: six digits after
// the point, rounded to nearest from the exact binary value.
TEST(HandOverTextTest, FixedValuesAreWrittenWithSixDecimals)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {1.0, "1.000000"},
        {0.1f, "0.100000"},           // 0.100000001490116...
        {0.7f, "0.700000"},           // 0.699999988079071...
        {0.0000005, "0.000000"},      // just below one half of the last digit
        {0.0000015, "0.000002"},      // 1.50000000000000003e-06
        {2.5e-7, "0.000000"},
        {-0.25, "-0.250000"},
        {123456.1234565, "123456.123457"}, // the binary value lies above the tie
        {0.0078125, "0.007812"},           // 1/128: an exact tie goes to the even digit
        {0.0234375, "0.023438"},           // 3/128
        {1e20, "100000000000000000000.000000"},
    };
    for (const auto& c : cases) {
        HandOverText text;
        text.LineFixed("k", c.value);
        EXPECT_EQ(text.Text(), std::string("k = ") + c.text + "\n") << c.value;
    }
}

} // namespace
