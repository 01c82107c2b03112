// Gun towers as a user meets them: fight run headless on the demo set with
// the tower scenario (vfx\scenario\guntower.des: a tower watching the right
// half west of the ship's course, one watching the left half east of it),
// and the data faults that stop the mission before it starts.
#include "mission/app/FightApplication.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/guntower/SOB_GunTower.h"
#include "ship/weapons/Weapon_Gun.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/objects/frame/TowerMissionSupport.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

constexpr float Pi = 3.1415927f;

runner::ProgramRun TowerRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "guntower";
    return runner::FightRun(options, keys);
}

// The car 2 tower while the ship turns west and crosses its front at cruise
// speed, from the tower's right half (east of it) into its left: its
// turret's heading stays in the right half (0 down to -pi); its gun fires
// only while the ship lies in that half, and once the ship has left it the
// tower sweeps again; its cell is flat at the tower's raw height with the
// corner normals at 0.25; its hull emptied, it is destroyed and its
// squadron reports event 0 on the radio.
TEST(GunTowerMissionTest, ACarTwoTowerWatchesItsHalfAndFalls)
{
    runner::ProgramRun run = TowerRun("0.6:left/7.5 8.1:s 8.4:s 8.7:s 9:s");
    run.timeLimit = 40.0;
    std::vector<std::string> log;
    bool cellFlat = false, headingInHalf = true, firedOutside = false;
    int volleys = 0;
    std::int32_t lastGunState = -1;
    bool emptied = false;
    bool wasEast = false, wasWest = false, sweptAfter = false;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        Squadron* squadron = s.SquadronOfSection(fg::guntower::RightSection);
        ASSERT_NE(squadron, nullptr);
        auto& tower = *static_cast<SOB_GunTower*>(squadron->Member(0));
        CPIT_Radio* radio = s.GetCockpit()->Radio();
        for (int i = static_cast<int>(log.size()); i < radio->TotalLogged(); ++i)
            log.push_back(radio->Entry(i).text);
        if (frame == 5) {
            const SurfaceMaps& maps = *s.GetSurface()->Maps();
            const int cx = fg::guntower::RightX, cy = fg::guntower::RightY;
            const int sample = SurfaceMaps::At(maps.Height(), cx, cy);
            cellFlat = tower.Node().position.z == static_cast<float>(sample) * s.GetSurface()->Scale().z;
            for (const auto& c : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                cellFlat = cellFlat && SurfaceMaps::At(maps.Height(), cx + c.first, cy + c.second) == sample;
                if (const Vector* normals = s.GetSurface()->VertexNormals()) {
                    (void)normals;
                    const Vector& n = s.GetSurface()->VertexNormal(cx + c.first, cy + c.second);
                    cellFlat = cellFlat && std::fabs(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) - 0.25f) < 1e-4f;
                }
            }
        }
        if (tower.state != ScenarioObject::Alive)
            return;
        const float shipX = s.Player()->Node().position.x, towerX = tower.Node().position.x;
        wasEast = wasEast || shipX > towerX;
        wasWest = wasWest || (wasEast && shipX < towerX);
        // Well past its front (a cell), the tower has dropped the ship.
        sweptAfter = sweptAfter || (shipX < towerX - 640.0f && tower.Code() / 256 == 1);
        const SOB_GunTurret& turret = tower.Turret();
        const float h = turret.body->heading.value;
        headingInHalf = headingInHalf && (h <= 0.02f || h >= Pi - 0.02f);
        // A new volley: the energy gun starts recharging.
        const std::int32_t gunState = turret.armRGun->state;
        if (gunState == Weapon_Gun::Recharging && lastGunState != Weapon_Gun::Recharging) {
            ++volleys;
            firedOutside = firedOutside || s.Player()->Node().position.x < tower.Node().position.x;
        }
        lastGunState = gunState;
        if (!emptied && s.Time() > 30.0f) {
            tower.defense.Kinetic(0).Lose(100000);
            emptied = true;
        }
    };
    const runner::RunResult result = runner::Run(run);
    Squadron* squadron = nullptr;
    (void)squadron;
    EXPECT_TRUE(cellFlat);
    EXPECT_TRUE(headingInHalf);
    EXPECT_GT(volleys, 0) << "the tower never fired at the ship";
    EXPECT_FALSE(firedOutside);
    EXPECT_TRUE(wasEast && wasWest) << "the ship crossed the tower's front";
    EXPECT_TRUE(sweptAfter);
    const std::string destroyed = "~Geschuetzturm " + fg::FightTextWord(5);
    int notices = 0;
    for (const std::string& line : log)
        notices += line.rfind(destroyed, 0) == 0 ? 1 : 0;
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(result.stopped) << result.failure;
}

// The ship turns toward the car 2 tower (about 0.54 rad to the left, its
// hull 300 units below the ship's height at 1870 units: about 0.16 rad
// down) and holds its guns' trigger: the shots empty the tower's hull,
// which passes its destruction steps to the end; the squadron reports event
// 0 on the radio once, and the primary goal (wccond0 2) is met.
TEST(GunTowerMissionTest, TheShipsGunsDestroyATower)
{
    runner::ProgramRun run = TowerRun("0.6:left/2.65 3.1:up/0.6 3.7:space/24");
    run.timeLimit = 20.0;
    std::vector<std::string> log;
    std::set<int> states;
    bool primary = false;
    run.onFrame = [&](std::uint64_t) {
        Scenario& s = FightApplication::Current()->GetScenario();
        auto& tower = *static_cast<SOB_GunTower*>(s.SquadronOfSection(fg::guntower::RightSection)->Member(0));
        CPIT_Radio* radio = s.GetCockpit()->Radio();
        for (int i = static_cast<int>(log.size()); i < radio->TotalLogged(); ++i)
            log.push_back(radio->Entry(i).text);
        states.insert(tower.Code());
        primary = primary || s.IsPrimaryCompleted() != 0;
    };
    const runner::RunResult result = runner::Run(run);
    for (int code = SOB_GunTower::Destroyed + 1; code <= SOB_GunTower::Dead; ++code)
        EXPECT_EQ(states.count(code), 1u) << code;
    const std::string destroyed = "~Geschuetzturm " + fg::FightTextWord(5);
    int notices = 0;
    for (const std::string& line : log)
        notices += line.rfind(destroyed, 0) == 0 ? 1 : 0;
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(primary);
    EXPECT_FALSE(result.stopped) << result.failure;
}

// Bad data stops the mission before it starts with the kinds' message, exit
// code 0, and no result written (an old one stays as it was).
TEST(GunTowerMissionTest, BadDataStopsBeforeTheMission)
{
    fg::EffectFile noArm = fg::GunTurretFile(1);
    fg::SetKey(noArm, "CLUSTER", "ArmR", "no");
    const std::string badDtyp = fg::ScenarioText(3) + fg::PlayerEntryText() +
                                fg::GunTowerEntryText(2049, 97, 134, "4", 7, 2, "100");
    std::vector<kindtest::BadData> cases = {
        {"ArmR no", "vfx\\sobjects\\GunTur1.des", fg::EffectText(noArm),
         "SCENARIO ERROR: Movable2049: no member for ArmR no"},
        {"dtyp 4", fg::kGunTowerScenario, badDtyp, "SCENARIO ERROR: Movable2049: no member for dtyp 4"},
    };
    for (kindtest::BadData& mount : towertest::BadMountData("GunTow0.des", fg::GunTowerFile(0), "GunTurret"))
        cases.push_back(mount);
    kindtest::ExpectStopsBeforeTheMission([] { return TowerRun(""); }, cases);
}

} // namespace

namespace {

// The tower scenario's pictures, pinned after they were looked at: a change
// of the towers' data, placing, aim or look, or of the ship's shots, shows
// here.
// - Without keys after 12 s: the towers' shots hit the ship, and a burst of
//   those hits (explosion 19 at each contact point, a few units from the
//   viewer) covers the view's left edge.
// - The ship turned toward the car 2 tower with its guns firing, 4 s into
//   the run: the tower in view below the horizon, its turret on top, the
//   ship's shots bursting on it.
TEST(GunTowerMissionTest, TheTowerPicturesArePinned)
{
    const struct {
        const char* keys;
        double seconds;
        std::uint64_t hash;
    } cases[] = {
        {"", 12.0, 0x5fc8800861f3f4a2ull},
        {"0.6:left/2.65 3.1:up/0.6 3.7:space/24", 4.1, 0x5da65c1bf93d351ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        runner::ProgramRun run = TowerRun(c.keys);
        run.timeLimit = c.seconds;
        EXPECT_EQ(runner::Run(run).screenHash, c.hash);
    }
}

} // namespace
