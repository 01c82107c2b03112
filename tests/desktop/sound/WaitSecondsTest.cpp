#include "desktop/sound/WaitSeconds.h"

#include "tests/desktop/DesktopFixture.h"

#include <cmath>

using desktoptest::DesktopTest;

namespace {

class WaitSecondsTest : public DesktopTest {};

TEST_F(WaitSecondsTest, WaitsWholeSecondsBackToTheStartingHundredths)
{
    struct Case {
        double start;
        int seconds;
        double end;
    };
    // From .37 two seconds end at .37 again; hundredths above 90 wait only
    // up to .90 of the last second; no seconds wait for nothing.
    const Case cases[] = {
        {5.370, 2, 7.370},
        {9.950, 2, 11.900},
        {13.995, 1, 14.900},
        {16.000, 3, 19.000},
        {20.500, 0, 20.500},
    };
    for (const Case& c : cases) {
        RunUntil(c.start);
        WaitSeconds(c.seconds);
        const double now = Seconds();
        // The clock is read once per wait step of 1 ms.
        EXPECT_NEAR(now, c.end, 0.0011) << c.start << " + " << c.seconds;
    }
}

} // namespace
