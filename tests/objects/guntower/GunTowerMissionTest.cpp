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
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The car 2 tower: its turret's heading stays in the right half (0 down to
// -pi) while the ship passes; its gun fires only while the ship lies in
// that half (east of the tower); its cell is flat at the tower's raw height
// with the corner normals at 0.25; its hull emptied, it is destroyed and
// its squadron reports event 0 on the radio.
TEST(GunTowerMissionTest, ACarTwoTowerWatchesItsHalfAndFalls)
{
    runner::ProgramRun run = TowerRun("0.6:up/3");
    run.timeLimit = 40.0;
    std::vector<std::string> log;
    bool cellFlat = false, headingInHalf = true, firedOutside = false;
    int volleys = 0;
    std::int32_t lastGunState = -1;
    bool emptied = false;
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
    const std::string destroyed = "~Geschuetzturm " + fg::FightTextWord(5);
    int notices = 0;
    for (const std::string& line : log)
        notices += line.rfind(destroyed, 0) == 0 ? 1 : 0;
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(result.stopped) << result.failure;
}

// Bad data stops the mission before it starts with the kinds' message, exit
// code 0, and no result written (an old one stays as it was).
TEST(GunTowerMissionTest, BadDataStopsBeforeTheMission)
{
    fg::EffectFile plane = fg::GunTowerFile(0);
    fg::SetKey(plane, "GunTurret", "Plane", "xz");
    fg::EffectFile patch = fg::GunTowerFile(0);
    fg::SetKey(patch, "GunTurret", "PatchNumber", "77");
    fg::EffectFile noArm = fg::GunTurretFile(1);
    fg::SetKey(noArm, "CLUSTER", "ArmR", "no");
    const std::string badDtyp = fg::ScenarioText(3) + fg::PlayerEntryText() +
                                fg::GunTowerEntryText(2049, 97, 134, "4", 7, 2, "100");
    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"ArmR no", "vfx\\sobjects\\GunTur1.des", fg::EffectText(noArm),
         "SCENARIO ERROR: Movable2049: no member for ArmR no"},
        {"dtyp 4", fg::kGunTowerScenario, badDtyp, "SCENARIO ERROR: Movable2049: no member for dtyp 4"},
        {"plane xz", "vfx\\sobjects\\GunTow0.des", fg::EffectText(plane),
         "SCENARIO ERROR: Movable2049: no member for Plane xz"},
        {"patch 77", "vfx\\sobjects\\GunTow0.des", fg::EffectText(patch),
         "SCENARIO ERROR: Movable2049: no member for PatchNumber 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = TowerRun("");
        run.data.Add(c.file, fg::TextBytes(c.text));
        EXPECT_EQ(runner::StopsBeforeTheMission(run, c.message), "");
    }
}

} // namespace

namespace {

// The picture of the run without keys after 12 s (the towers' shots on
// their way to the ship, both towers in view), pinned after it was looked
// at: a change of the towers' data, placing or aim shows here.
TEST(GunTowerMissionTest, TheTowerPictureIsPinned)
{
    runner::ProgramRun run = TowerRun("");
    run.timeLimit = 12.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_EQ(result.screenHash, 0x2ac8d448ddd2ddfdull);
}

} // namespace
