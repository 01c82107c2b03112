// Cargo ships as a user meets them: fight run headless on the demo set with
// the convoy scenario (vfx\scenario\convoy.des: a convoy of seven blocks
// crossing the ship's course a few cells ahead), and the data faults that
// stop the mission before it starts.
#include "mission/app/FightApplication.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "objects/cargoship/SOB_CargoShip.h"
#include "objects/cargoship/SquadronCargoShip.h"
#include "objects/moduleblock/SOB_ModuleBlock.h"
#include "objects/turret/SOB_Turret.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/objects/frame/KindMissionSupport.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/CargoShipFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

runner::ProgramRun ConvoyRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "convoy";
    return runner::FightRun(options, keys);
}

SOB_CargoShip* ConvoyShip(Scenario& s)
{
    Squadron* squadron = s.SquadronOfSection(fg::cargo::Section);
    return squadron != nullptr ? static_cast<SOB_CargoShip*>(squadron->Member(0)) : nullptr;
}

// How far block i lies off its reference block flush against the sides,
// along the ship's right (x) and forward (y) axes, against what the two
// models' boxes give; the worst error.
float FlushError(const SOB_CargoShip& ship)
{
    const Vector forward = ship.Node().forward;
    const Vector right(forward.y, -forward.x, 0.0f);
    float worst = 0.0f;
    for (std::int32_t i = 1; i < ship.BlockCount(); ++i) {
        const fg::cargo::BlockLink& link = fg::cargo::Convoy[i];
        const ModelNode& own = ship.Block(i)->Node();
        const ModelNode& reference = ship.Block(link.reference)->Node();
        const Box_3D& a = own.GetModel()->Box();
        const Box_3D& b = reference.GetModel()->Box();
        const Vector d = own.position - reference.position;
        const float across = d.x * right.x + d.y * right.y;
        const float along = d.x * forward.x + d.y * forward.y;
        // +x: the block's -x face on the reference's +x face; -x: its +x
        // face on the reference's -x face; the same along y.
        const float x = link.sides & 2 ? b.max.x - a.min.x : link.sides & 1 ? b.min.x - a.max.x : 0.0f;
        const float wantY = link.sides & 4 ? b.max.y - a.min.y : link.sides & 8 ? b.min.y - a.max.y : 0.0f;
        worst = std::max(worst, std::fabs(across - x));
        worst = std::max(worst, std::fabs(along - wantY));
        // The z of an offset is not used: all at the ship's height.
        worst = std::max(worst, std::fabs(own.position.z - reference.position.z));
    }
    return worst;
}

// The convoy: its blocks sit flush by their models' boxes and follow the
// ship; its turrets engage the player's ship and fire; every hit on a
// block lands on the ship's hull while the block is filled again; the hull
// spent, the ship destroys itself block by block and its squadron reports
// event 0 on the radio once.
TEST(CargoShipMissionTest, TheConvoyCrossesFightsAndEndsItself)
{
    runner::ProgramRun run = ConvoyRun("");
    run.timeLimit = 40.0;
    std::vector<std::string> log;
    float flushAtStart = -1.0f, flushLater = -1.0f;
    bool engaged = false, fired = false;
    int transfers = 0, refills = 0;
    std::int32_t pendingHull = -1;
    std::int32_t lastCode = -1;
    bool destroyed = false;
    int frames = 0;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        SOB_CargoShip* ship = ConvoyShip(s);
        ASSERT_NE(ship, nullptr);
        CPIT_Radio* radio = s.GetCockpit()->Radio();
        for (int i = static_cast<int>(log.size()); i < radio->TotalLogged(); ++i)
            log.push_back(radio->Entry(i).text);
        lastCode = ship->Code();
        if (ship->state == ScenarioObject::Destroyed)
            destroyed = true;
        if (ship->state != ScenarioObject::Alive)
            return;
        ++frames;
        if (frame == 5)
            flushAtStart = FlushError(*ship);
        if (s.Time() > 6.0f && flushLater < 0.0f)
            flushLater = FlushError(*ship);
        for (std::int32_t i = 0; i < ship->BlockCount(); ++i) {
            const SOB_ModuleBlock& block = *ship->Block(i);
            for (std::int32_t t = 0; t < block.TurretCount(); ++t) {
                const SOB_Turret& turret = *block.Turret(t);
                engaged = engaged || turret.behaviour.code == SOB_Turret::Engaged;
                // A gun that fired rearms (or recharges, an energy gun).
                const std::int32_t gun = turret.armRGun->state;
                fired = fired || gun == Weapon_Gun::Rearming || gun == Weapon_Gun::Recharging;
            }
        }
        SOB_ModuleBlock& target = *ship->Block(2);
        if (pendingHull >= 0) {
            transfers += ship->defense.Kinetic(0).strength == pendingHull - 170 ? 1 : 0;
            refills += target.defense.Kinetic(0).strength == fg::cargo::BlockHull ? 1 : 0;
            pendingHull = -1;
        }
        // From 8 s on, every tenth frame a hit of 170 on block 2 (to 15 %).
        if (s.Time() > 8.0f && ship->Mode() < SOB_CargoShip::ModeDestruction && frame % 10 == 0) {
            pendingHull = ship->defense.Kinetic(0).strength;
            target.defense.Kinetic(0).Lose(170);
        }
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_GT(frames, 10);
    EXPECT_LT(flushAtStart, 1e-3f);
    EXPECT_GE(flushLater, 0.0f);
    EXPECT_LT(flushLater, 1e-2f);
    EXPECT_TRUE(engaged) << "no turret of the convoy locked the ship";
    EXPECT_TRUE(fired) << "no turret of the convoy fired";
    // 2000 / 170: twelve hits spend the hull.
    EXPECT_GE(transfers, 11);
    EXPECT_EQ(refills, transfers);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(lastCode, SOB_CargoShip::DestructionEnd);
    const std::string notice = "~Frachter " + fg::FightTextWord(5);
    int notices = 0;
    for (const std::string& line : log)
        notices += line.rfind(notice, 0) == 0 ? 1 : 0;
    EXPECT_EQ(notices, 1);
    // The trace names the ship's state.
    ASSERT_FALSE(result.trace.empty());
    EXPECT_NE(runner::TraceField(result.trace.front(), "obj2049"), -1e9);
}

// The convoy in the cockpit: the sonar hears its blocks and the radar of
// the master monitor shows their markers; "t" makes a block the target,
// and the target page shows the picture of the ship's type (dtyp 79, an
// armed ship of three blocks: shptrito) instead of a view.
TEST(CargoShipMissionTest, TheCockpitShowsTheConvoysBlocksAndPicture)
{
    runner::ProgramRun run = ConvoyRun("1.0:t");
    run.timeLimit = 3.0;
    run.data.Add(fg::kCargoShipScenario,
                 fg::TextBytes(fg::ScenarioText(3) + fg::PlayerEntryText() +
                               fg::CargoShipEntryText(fg::cargo::Section, fg::cargo::StartX, fg::cargo::StartY, "79",
                                                      fg::cargo::Card, {{"hei", "9"}, {"o0typ", "1"}, {"o0dur", "100"}})));
    int heard = 0, markers = 0;
    bool blockTargeted = false, picture = false;
    run.onFrame = [&](std::uint64_t) {
        Scenario& s = FightApplication::Current()->GetScenario();
        SOB_CargoShip* ship = ConvoyShip(s);
        ASSERT_NE(ship, nullptr);
        const SonarSensor& sonar = *s.Ship()->Sonar();
        const CPIT_MasterMonitor& monitor = *s.GetCockpit()->MasterMonitor();
        int blocks = 0;
        std::int32_t colour = -1;
        for (std::int32_t i = 0; i < sonar.contactCount; ++i) {
            const SonarContact& contact = sonar.Contact(i);
            if (contact.object != nullptr && contact.object->kind == ScenarioObject::KindModuleBlock &&
                contact.IsDetected()) {
                ++blocks;
                colour = contact.colour;
            }
        }
        heard = std::max(heard, blocks);
        if (colour >= 0)
            markers = std::max(markers, monitortest::Count(*monitor.MonitorCanvas(), static_cast<std::uint16_t>(colour)));
        const ScenarioObject* target = s.Ship()->CurrentTarget();
        if (target != nullptr && target->kind == ScenarioObject::KindModuleBlock && target->squadron == ship->squadron) {
            blockTargeted = true;
            picture = picture || monitortest::At(*monitor.ObservationCanvas(), 1, 1) == fg::monitors::ShipPictureColour(2);
        }
    };
    const runner::RunResult result = runner::Run(run);
    // Stopped by the time limit only.
    EXPECT_TRUE(result.timeUp) << result.failure;
    EXPECT_EQ(heard, 3);
    EXPECT_GT(markers, 0) << "no marker of the convoy on the radar";
    EXPECT_TRUE(blockTargeted);
    EXPECT_TRUE(picture) << "the target page shows no shptrito";
    // The whole cockpit after 3 s, looked at: the armed ship ahead on the
    // left, the master monitor's target page with the ship's picture and
    // its lines, the radar with the markers.
    EXPECT_EQ(result.screenHash, 0xe1743b4af48e7258ull);
}

// Bad data stops the mission before it starts with the kinds' message, exit
// code 0, and no result written (an old one stays as it was).
TEST(CargoShipMissionTest, BadDataStopsBeforeTheMission)
{
    std::vector<fg::cargo::BlockLink> blocks(std::begin(fg::cargo::Convoy), std::end(fg::cargo::Convoy));
    blocks[4].reference = 6;
    fg::EffectFile plane = fg::ModuleBlockFile(0);
    fg::SetKey(plane, "Turret0", "Plane", "up");
    const std::string badDtyp = fg::ScenarioText(3) + fg::PlayerEntryText() +
                                fg::CargoShipEntryText(2049, 99, 131, "92", 2, {{"o0typ", "1"}, {"o0dur", "5"}});
    const std::vector<kindtest::BadData> cases = {
        {"reference 6", "vfx\\sobjects\\cship0.des", fg::EffectText(fg::CargoShipFile(blocks)),
         "SCENARIO ERROR: Movable2049: no member for ConnectReference 6"},
        {"dtyp 92", fg::kCargoShipScenario, badDtyp, "SCENARIO ERROR: Movable2049: no member for dtyp 92"},
        {"plane up", "vfx\\sobjects\\cblock0.des", fg::EffectText(plane),
         "SCENARIO ERROR: Movable2049: no member for Plane up"},
    };
    kindtest::ExpectStopsBeforeTheMission([] { return ConvoyRun(""); }, cases);
}

// The picture of the run without keys after 4 s (the convoy ahead, its
// blocks flush in a row with their turrets on top, the nodes on its sides,
// its turrets' first shots on their way to the ship),
// pinned after it was looked at: a change of the convoy's data, placing or
// drawing shows here.
TEST(CargoShipMissionTest, TheConvoyPictureIsPinned)
{
    runner::ProgramRun run = ConvoyRun("");
    run.timeLimit = 4.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_EQ(result.screenHash, 0x9924d25412c739feull);
}

} // namespace
