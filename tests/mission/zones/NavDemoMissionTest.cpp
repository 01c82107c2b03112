// The navigation demo of the fight set on the headless runner, with a
// stand-in for the player's ship: a craft of the player's sub-kind and party
// that the player's entry (typ 2057) places where the entry says and stores
// as the scenario's player. It does not move; these missions need no ship
// commands.
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/zones/SquadronNavpoint.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <string>
#include <vector>

namespace {

namespace n = fixturegen::navdemo;

// The player's entry: px, py and hei (height steps above the floor) place
// the stand-in; born from the start.
class StandInPlayerSquadron : public Squadron {
public:
    using Squadron::Squadron;
    void ReadDescription(DescriptionReader& reader) override
    {
        Squadron::ReadDescription(reader);
        const std::int32_t hei = reader.GetInt("hei", "no hei");
        Surface& surface = *scenario->GetSurface();
        const Vector at{position.x, position.y,
                        static_cast<float>(hei) * surface.Scale().z +
                            surface.Query().GroundHeight(position.x, position.y)};
        AllocateMembers(1);
        auto ship = std::make_unique<objecttest::TestObject>(ScenarioObject::KindCraft, ScenarioObject::PlayerParty);
        ship->subKind = ScenarioObject::SubKindPlayer;
        ship->SetMotion(&at, nullptr, 0.0f);
        ship->Node().UpdateTransform(0);
        scenario->SetPlayer(ship.get());
        SetMember(0, std::move(ship));
        born = 1;
    }
    static std::unique_ptr<Squadron> Create(Scenario* scenario)
    {
        return std::make_unique<StandInPlayerSquadron>(scenario);
    }
};

class NavDemoMissionTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        SquadronRegistry::Clear();
        SquadronRegistry::Register(2057, &StandInPlayerSquadron::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        MachineTest::TearDown();
    }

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
        runner::RunResult result;
    };

    static Seen RunNavDemo(const std::string& dramaturgy, const std::string& keys)
    {
        runner::ProgramRun run = runner::FightRun(keys);
        fixturegen::FightInOptions options;
        options.dramaturgy = dramaturgy;
        run.data.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(options)));
        run.timeLimit = 20.0;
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
// (the stand-in stays at the start, 5120 units short of A). The radio log
// took the zone's message.
TEST_F(NavDemoMissionTest, TheKeyNStepsThroughTheBeacons)
{
    const Seen seen = RunNavDemo("navdemo", "1:n 1.5:n 2:n 2.5:n 3:esc 3.5:1 4:1");
    ASSERT_FALSE(seen.result.stopped) << seen.result.failure;
    EXPECT_EQ(seen.selections, (std::vector<int>{-1, 0, 3, -1, 0}));
    EXPECT_EQ(seen.result.exitCode, 3);
}

} // namespace
