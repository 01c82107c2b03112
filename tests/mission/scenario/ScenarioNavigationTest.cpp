// The scenario's navigation slots: the points of the description by their
// letters, the key "n" that steps through the born ones, and the object the
// head-up display steers to.
#include "mission/scenario/Scenario.h"

#include "engine3d/texture/VECT.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/zones/SOB_Navpoint.h"
#include "mission/zones/SquadronNavpoint.h"
#include "tests/mission/zones/ZoneTestSupport.h"

#include <string>
#include <vector>

namespace {

using zonetest::Entry;

// A birth condition that never holds.
const std::vector<std::pair<std::string, std::string>> Never = {
    {"bccond1", "47"}, {"bcdep1", "0"}, {"bcref1", "-1"}, {"bcop", "0"},
    {"bccond2", "0"},  {"bcdep2", "0"}, {"bcref2", "-1"}, {"bcdel", "0"}};

class ScenarioNavigationTest : public zonetest::ZoneTest {
protected:
    void SetUp() override
    {
        ZoneTest::SetUp();
        CreateRenderContext();
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronNavpoint::Type, &SquadronNavpoint::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        ZoneTest::TearDown();
        DestroyRenderContext();
    }
    // Points of the dtyp numbers, one entry each from 2048 on (a number
    // with "never" is never born), read as the scenario reads them, then
    // two frames: every other point is born.
    Scenario& WithPoints(const std::vector<std::pair<int, bool>>& points)
    {
        MakeWorld({0.0f, 0.0f, zonetest::Floor});
        std::string text;
        int section = 2048;
        for (const auto& [dtyp, born] : points) {
            std::vector<std::pair<std::string, std::string>> keys = {{"dtyp", std::to_string(dtyp)}};
            if (!born)
                keys.insert(keys.end(), Never.begin(), Never.end());
            text += Entry(section, SquadronNavpoint::Type, 4 * (section - 2047), 4, keys);
            ++section;
        }
        testsupport::ScratchDirectory::WriteText("scenario.des", text);
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        scenario->Update();
        scenario->Update();
        return *scenario;
    }
    // The selections after each of n presses of "n".
    static std::vector<int> Presses(Scenario& s, int n)
    {
        std::vector<int> selected;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s.SelectNextNavigationPoint(), 1);
            selected.push_back(s.SelectedNavigation());
        }
        return selected;
    }
};

// The points go to the slots of their letters and are counted.
TEST_F(ScenarioNavigationTest, PointsTakeTheSlotsOfTheirLetters)
{
    Scenario& s = WithPoints({{3, true}, {0, true}, {12, true}});
    EXPECT_EQ(s.NavigationCount(), 3);
    EXPECT_EQ(s.NavigationPoint(3), s.SquadronOfSection(2048));
    // dtyp 12 is lettered A and takes A's slot after the real A.
    EXPECT_EQ(s.NavigationPoint(0), s.SquadronOfSection(2050));
    EXPECT_EQ(s.NavigationPoint(1), nullptr);
    EXPECT_EQ(s.NavigationPoint(10), nullptr);
    EXPECT_EQ(s.SelectedNavigation(), -1);
}

// A and D: A, D, none, A again.
TEST_F(ScenarioNavigationTest, NSelectsAThenDThenNoneThenA)
{
    Scenario& s = WithPoints({{0, true}, {3, true}});
    EXPECT_EQ(Presses(s, 4), (std::vector<int>{0, 3, -1, 0}));
}

// J, the tenth slot, stays selected once it is.
TEST_F(ScenarioNavigationTest, JOnceSelectedStays)
{
    Scenario& s = WithPoints({{9, true}, {0, true}});
    EXPECT_EQ(Presses(s, 4), (std::vector<int>{0, 9, 9, 9}));
}

// The only point stays selected; unborn points are passed over; without
// points the key does nothing and answers 0.
TEST_F(ScenarioNavigationTest, TheOnlyPointStaysAndUnbornPointsArePassedOver)
{
    Scenario& one = WithPoints({{2, true}});
    EXPECT_EQ(Presses(one, 3), (std::vector<int>{2, 2, 2}));
    Scenario& unborn = WithPoints({{0, true}, {3, false}, {5, true}});
    EXPECT_EQ(Presses(unborn, 4), (std::vector<int>{0, 5, -1, 0}));
    Scenario& none = WithPoints({});
    EXPECT_EQ(none.SelectNextNavigationPoint(), 0);
    EXPECT_EQ(none.SelectedNavigation(), -1);
    // Points that are all unborn: the key answers 1 and selects none.
    Scenario& waiting = WithPoints({{1, false}, {4, false}});
    EXPECT_EQ(Presses(waiting, 2), (std::vector<int>{-1, -1}));
}

// The head-up display's target: the beacon of the selected point, also
// after it was reached (it stays alive); none without a selection.
TEST_F(ScenarioNavigationTest, TheNavigationTargetIsTheSelectedBeacon)
{
    Scenario& s = WithPoints({{0, true}, {3, true}});
    EXPECT_EQ(s.NavigationTarget(), nullptr);
    s.SelectNextNavigationPoint();
    auto* a = static_cast<SquadronNavpoint*>(s.SquadronOfSection(2048));
    EXPECT_EQ(s.NavigationTarget(), a->Beacon());
    s.SelectNextNavigationPoint();
    auto* d = static_cast<SquadronNavpoint*>(s.SquadronOfSection(2049));
    EXPECT_EQ(s.NavigationTarget(), d->Beacon());
    MoveShip(d->Beacon()->Node().position);
    s.Update();
    ASSERT_EQ(d->Beacon()->reached, 1);
    EXPECT_EQ(s.NavigationTarget(), d->Beacon());
    s.SelectNextNavigationPoint();
    EXPECT_EQ(s.NavigationTarget(), nullptr);
}

} // namespace
