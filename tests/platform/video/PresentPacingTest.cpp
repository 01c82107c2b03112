// The pace of a window on a real host: one picture per refresh of the
// display, 60 Hz when its mode does not tell, a little less with vsync (the
// present waits out the rest on the display), and the frames' ends on it.
#include "platform/video/PresentPacing.h"

#include <gtest/gtest.h>

namespace {

TEST(PresentPacing, OnePictureARefreshAndLessTheLeadWithVsync)
{
    struct Case {
        int modeRate;
        bool vsync;
        int rate;
        std::uint64_t refresh;
        std::uint64_t interval;
    };
    // 1,000,000 / rate rounded: 60 Hz 16,666.7 -> 16,667, 75 Hz 13,333.3 ->
    // 13,333, 144 Hz 6,944.4 -> 6,944. With vsync a quarter of the refresh
    // (rounded down) is left to the present: 16,667 - 4,166 and
    // 13,333 - 3,333.
    const Case cases[] = {
        {0, false, 60, 16667, 16667},  // unknown rate: a 60 Hz display
        {-1, false, 60, 16667, 16667}, // a mode without a sensible rate
        {0, true, 60, 16667, 12501},
        {60, false, 60, 16667, 16667},
        {75, false, 75, 13333, 13333},
        {75, true, 75, 13333, 10000},
        {144, false, 144, 6944, 6944},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeRate << " Hz, vsync " << c.vsync);
        const platform::PresentPacing pacing(c.modeRate, c.vsync);
        EXPECT_EQ(pacing.RefreshRate(), c.rate);
        EXPECT_EQ(pacing.Vsync(), c.vsync);
        EXPECT_EQ(pacing.Refresh(), c.refresh);
        EXPECT_EQ(pacing.Interval(), c.interval);
    }
}

// When a frame is due: without vsync on the grid of refreshes from the
// last one's due time while it ended less than a refresh late, else a
// refresh after its end; with vsync a refresh less the lead after its end
// (the present returned at the display's refresh).
TEST(PresentPacing, FramesEndOnTheGridOfRefreshesOrAfterTheVsyncedPresent)
{
    struct Case {
        const char* what;
        int rate;
        bool vsync;
        std::uint64_t lastDue;
        std::uint64_t lastEnd;
        std::uint64_t next;
    };
    const Case cases[] = {
        {"on time", 75, false, 100000, 100000, 113333},
        {"woke 3 ms late: the grid holds", 75, false, 100000, 103000, 113333},
        {"a frame late by just under a refresh", 75, false, 100000, 113332, 113333},
        {"late by a whole refresh: anew from its end", 75, false, 100000, 113333, 126666},
        {"a slow frame: anew from its end", 75, false, 100000, 150000, 163333},
        {"the first frame (nothing due yet)", 0, false, 0, 0, 16667},
        {"vsync: from the present's return", 60, true, 100000, 103000, 115501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::PresentPacing(c.rate, c.vsync).NextFrame(c.lastDue, c.lastEnd), c.next);
    }
}

} // namespace
