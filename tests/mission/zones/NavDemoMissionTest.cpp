// The navigation demo of the fight set on the headless runner, with the
// player's ship that its entry (typ 2057) places inside the trigger zone.
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/zones/SOB_Navpoint.h"
#include "mission/zones/SquadronNavpoint.h"
#include "ship/player/SOB_Player.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace n = fixturegen::navdemo;

class NavDemoMissionTest : public testsupport::MachineTest {
protected:
    // What a run saw of the zone, the beacons and the goals, by the
    // scenario's frames (its updates, counted from 1).
    struct Seen {
        int zoneBorn = -1;
        int zoneFired = -1;
        int completedIn = -1;
        float completionTime = 0.0f;
        float lastTime = 0.0f;
        std::vector<int> selections{-1};
        // The texts of the radio log at the end.
        std::vector<std::string> log;
        // The zone fired on the scenario's ship.
        bool shipIsPlayer = false;
        runner::RunResult result;
    };

    // The step runs after every frame with the scenario and the frame's
    // number (its updates, from 1).
    static Seen RunNavDemo(const std::string& dramaturgy, const std::string& keys,
                           const std::function<void(Scenario&, int)>& step = nullptr, double timeLimit = 20.0)
    {
        fixturegen::FightInOptions options;
        options.dramaturgy = dramaturgy;
        runner::ProgramRun run = runner::FightRun(options, keys);
        run.timeLimit = timeLimit;
        Seen seen;
        int updates = 0;
        float time = 0.0f;
        run.onFrame = [&](std::uint64_t) {
            FightApplication* app = FightApplication::Current();
            if (app == nullptr)
                return;
            Scenario& s = app->GetScenario();
            if (s.Time() == time || s.Time() <= 0.0f)
                return;
            time = s.Time();
            ++updates;
            seen.shipIsPlayer = s.Ship() != nullptr && s.Player() == s.Ship();
            if (step)
                step(s, updates);
            const Squadron* zone = s.SquadronOfSection(n::ZoneSection);
            if (zone == nullptr)
                return;
            if (seen.zoneBorn < 0 && zone->born == 1)
                seen.zoneBorn = updates;
            if (seen.zoneFired < 0 && zone->AllDestroyed())
                seen.zoneFired = updates;
            if (seen.completedIn < 0 && s.IsPrimaryCompleted()) {
                seen.completedIn = updates;
                seen.completionTime = s.CompletionTime();
            }
            if (s.SelectedNavigation() != seen.selections.back())
                seen.selections.push_back(s.SelectedNavigation());
            seen.lastTime = s.Time();
            const CPIT_Radio& radio = *s.GetCockpit()->Radio();
            seen.log.clear();
            for (int i = 0; i < radio.TotalLogged() && i < CPIT_Radio::LogSlots; ++i)
                seen.log.push_back(radio.Entry(i).text);
        };
        seen.result = runner::Run(run);
        return seen;
    }
};

// End type 3 with the ship inside the zone (wccond0 2): the zone is born in
// the second frame and fires in the third, the primary goal is completed in
// the next frame's goals, and the mission ends 5 s later for station st1703.
TEST_F(NavDemoMissionTest, EndTypeThreeEndsFiveSecondsAfterTheZoneFired)
{
    const Seen seen = RunNavDemo("navdemoend3", "");
    ASSERT_FALSE(seen.result.stopped) << seen.result.failure << seen.result.console;
    EXPECT_TRUE(seen.shipIsPlayer);
    EXPECT_EQ(seen.zoneBorn, 2);
    EXPECT_EQ(seen.zoneFired, 3);
    EXPECT_EQ(seen.completedIn, 4);
    EXPECT_EQ(seen.result.exitCode, 1);
    const std::string out = seen.result.Text("dat\\save\\fightout.des");
    EXPECT_NE(out.find("Destination = st1703\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("primary = 0\r\n"), std::string::npos) << out;
    // The zone's destruction in the radio log (its name and fight text 5),
    // and the radio message that waited for it.
    auto logged = [&seen](const std::string& text) {
        for (const std::string& entry : seen.log)
            if (entry.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(logged("~Startzone " + fixturegen::FightTextWord(5)));
    EXPECT_TRUE(logged(fixturegen::NavDemoRadioText(0, 0)));
    EXPECT_FALSE(logged(fixturegen::NavDemoRadioText(1, 0))) << "A is not reached";
    // The closing fade ran for a second after the 5 s.
    EXPECT_GT(seen.lastTime, seen.completionTime + 5.0f);
    EXPECT_LT(seen.lastTime, seen.completionTime + 7.0f);
}

TEST_F(NavDemoMissionTest, EndTypeFourEndsForStation9901AndTypeTwoAtOnceOnRequest)
{
    const Seen four = RunNavDemo("navdemoend4", "");
    ASSERT_FALSE(four.result.stopped) << four.result.failure;
    EXPECT_EQ(four.zoneFired, 3);
    EXPECT_EQ(four.result.exitCode, 1);
    EXPECT_NE(four.result.Text("dat\\save\\fightout.des").find("Destination = st9901\r\n"), std::string::npos);
    // End type 2: Alt+a once the goal is reached ends at once.
    const Seen two = RunNavDemo("navdemoend2", "2:lalt+a");
    ASSERT_FALSE(two.result.stopped) << two.result.failure;
    EXPECT_EQ(two.zoneFired, 3);
    EXPECT_EQ(two.result.exitCode, 3);
    EXPECT_NE(two.result.Text("dat\\save\\fightout.des").find("Destination = InstantEnd\r\n"), std::string::npos);
}

// "n" in the mission: A, D, none, A; both beacons born, neither reached
// (the ship is not flown: it stays near the start, 5120 units short of A).
TEST_F(NavDemoMissionTest, TheKeyNStepsThroughTheBeacons)
{
    const Seen seen = RunNavDemo("navdemo", "1:n 1.5:n 2:n 2.5:n 3:esc 3.5:1 4:1");
    ASSERT_FALSE(seen.result.stopped) << seen.result.failure;
    EXPECT_EQ(seen.selections, (std::vector<int>{-1, 0, 3, -1, 0}));
    EXPECT_EQ(seen.result.exitCode, 3);
}

// Alt+n: the selected beacon becomes the ship's target; with none selected
// the key changes nothing.
TEST_F(NavDemoMissionTest, AltNTargetsTheSelectedBeacon)
{
    struct Case {
        const char* keys;
        int target; // the beacon's section; 0 for no target
    };
    const Case cases[] = {
        {"1:lalt+n", 0},
        {"1:n 1.5:lalt+n", n::BeaconASection},
        {"1:n 1.5:n 2:lalt+n", n::BeaconDSection},
        // The target stays when "n" moves on to the next beacon.
        {"1:n 1.5:lalt+n 2:n", n::BeaconASection},
    };
    for (const Case& c : cases) {
        int target = -1;
        const Seen seen = RunNavDemo("navdemo", std::string(c.keys) + " 3:esc 3.5:1 4:1",
                                     [&target](Scenario& s, int) {
            if (s.Ship() == nullptr)
                return;
            const ScenarioObject* current = s.Ship()->CurrentTarget();
            target = 0;
            for (int section : {n::BeaconASection, n::BeaconDSection}) {
                auto* beacon = static_cast<SquadronNavpoint*>(s.SquadronOfSection(section));
                if (current != nullptr && beacon != nullptr && current == beacon->Beacon())
                    target = section;
            }
            if (current != nullptr && target == 0)
                target = -2; // something else
        });
        ASSERT_FALSE(seen.result.stopped) << c.keys << ": " << seen.result.failure;
        EXPECT_EQ(target, c.target) << c.keys;
    }
}

// End type 0, flown: the ship turns right for 2.3 s (to a heading of about
// -0.46, the bearing of D, 5120 units east and 10240 north of the start),
// takes a cruise speed of 5 x 88.9 (held at MaxVelocity 400) and reaches D
// after about 34 s: the secondary goal, and D's radio message once the
// zone's has been shown for its 5 s; then Alt+a opens the list of stations,
// 2 chooses the second and 1 confirms: its NameCode, exit 1.
TEST_F(NavDemoMissionTest, EndTypeZeroFlownToBeaconDLeavesForTheChosenStation)
{
    float reachedAt = -1.0f;
    const Seen seen = RunNavDemo(
        "navdemo",
        "1.5:right/2.3 4.5:equals 4.7:equals 4.9:equals 5.1:equals 5.3:equals 38:lalt+a 38.5:2 39:1",
        [&reachedAt](Scenario& s, int) {
            auto* d = static_cast<SquadronNavpoint*>(s.SquadronOfSection(n::BeaconDSection));
            if (reachedAt < 0.0f && d != nullptr && d->Beacon()->reached != 0)
                reachedAt = s.Time();
        },
        50.0);
    const bool reached = reachedAt > 0.0f;
    ASSERT_FALSE(seen.result.stopped) << seen.result.failure << seen.result.console;
    EXPECT_TRUE(reached);
    EXPECT_LT(reachedAt, 38.0f) << "reached before Alt+a";
    EXPECT_EQ(seen.result.exitCode, 1);
    const std::string out = seen.result.Text("dat\\save\\fightout.des");
    EXPECT_NE(out.find("Destination = st0102\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("secondary = 0\r\n"), std::string::npos) << out;
    bool logged = false;
    for (const std::string& entry : seen.log)
        logged = logged || entry.find(fixturegen::NavDemoRadioText(2, 0)) != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
