// The master monitor's target page: the lines without a target, the
// distance and height of a target, its name, the gun and torpedo of the
// armed kinds, and the ship pictures of the cargo ships by their
// squadron's ship type.
#include "cockpit/monitors/CPIT_MasterMonitor.h"

#include "cockpit/Cockpit.h"
#include "mission/armament/Armament.h"
#include "mission/shared/FightText.h"
#include "mission/squadrons/Squadron.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <string>

using monitortest::AtFrame;
using monitortest::Probe;
using monitortest::TextShown;

namespace {

class MasterMonitorTargetTest : public testsupport::MachineTest {};

constexpr const char* Font = "cpit1ahc.fnt";

// A cargo ship's squadron as the cargo-ship kind gives it: its ship type.
class CargoStandIn : public Squadron {
public:
    CargoStandIn(Scenario* scenario, std::int32_t shipType) : Squadron(scenario), shipType_(shipType) {}
    std::int32_t CargoShipType() const override { return shipType_; }

private:
    std::int32_t shipType_;
};

// A target of an armed kind with the armament its squadron gave it.
class ArmedProbe : public Probe {
public:
    ArmedProbe(std::uint32_t kindBit, std::int32_t gun, std::int32_t torpedo, std::int32_t torpedoes) : Probe(kindBit)
    {
        armament.gun = gun;
        armament.torpedo = torpedo;
        armament.torpedoes = torpedoes;
    }
    const Armament* OwnArmament() const override { return &armament; }
    Armament armament;
};

// The page drawn afresh on a black monitor with the probe as the ship's
// target, listed by the sonar with the flags.
void DrawWithTarget(Scenario& s, ScenarioObject* target, std::uint32_t flags)
{
    SOB_Player& ship = *s.Ship();
    SonarSensor& sonar = *ship.Sonar();
    ship.currentTarget = target;
    sonar.contactCount = 0;
    if (target != nullptr) {
        sonar.contactCount = 1;
        sonar.contacts[0] = SonarContact{};
        sonar.contacts[0].object = target;
        sonar.contacts[0].flags = flags;
    }
    CPIT_MasterMonitor& m = *s.GetCockpit()->MasterMonitor();
    monitortest::Fill(*m.MonitorCanvas(), 0);
    m.DrawTargetPage();
}

void Forget(Scenario& s)
{
    s.Ship()->currentTarget = nullptr;
    s.Ship()->Sonar()->contactCount = 0;
}

TEST_F(MasterMonitorTargetTest, NoTargetShowsTheDashes)
{
    AtFrame(10, [](Scenario& s) {
        DrawWithTarget(s, nullptr, 0);
        Canvas& c = *s.GetCockpit()->MasterMonitor()->MonitorCanvas();
        const FightText texts;
        const std::string title = texts[27].CStr();
        EXPECT_TRUE(TextShown(c, monitortest::CentredX(c, title), 4, Font, title));
        EXPECT_TRUE(TextShown(c, 0, 32, Font, "D:---"));
        EXPECT_TRUE(TextShown(c, 0, 44, Font, "H:---"));
        EXPECT_TRUE(TextShown(c, 0, 56, Font, "V:---"));
        EXPECT_TRUE(TextShown(c, 0, 68, Font, "N:---"));
        EXPECT_TRUE(TextShown(c, c.GetWidth() - c.TextWidth("G:----"), 44, Font, "G:----"));
        const std::string bottom = std::string(texts[28].CStr()) + "-------";
        EXPECT_TRUE(TextShown(c, monitortest::CentredX(c, bottom), c.GetHeight() - 12, Font, bottom));
        // The label and the value stand apart, as a player reads them.
        EXPECT_TRUE(TextShown(c, monitortest::CentredX(c, bottom), c.GetHeight() - 12, Font, "LADUNG: -------"));
    });
}

TEST_F(MasterMonitorTargetTest, DistanceAndHeight)
{
    AtFrame(10, [](Scenario& s) {
        Canvas& c = *s.GetCockpit()->MasterMonitor()->MonitorCanvas();
        Probe probe(ScenarioObject::KindCraft);
        const Vector& at = s.Ship()->Node().position;
        // On the floor under the ship.
        probe.Node().position.Set(at.x, at.y, s.GetSurface()->Query().GroundHeight(at.x, at.y));
        const struct {
            float distance2;
            std::uint32_t flags;
            const char* d;
            const char* h;
        } cases[] = {{4096.0f, SonarContact::Heard, "D:2M", "H:1M"},
                     {4096.0f, SonarContact::Detected, "D:2M", "H:1M"},
                     {1024.0f * 100.0f * 100.0f, SonarContact::Heard, "D:100M", "H:1M"},
                     {0.0f, SonarContact::Heard, "D:???", "H:???"},
                     {4096.0f, SonarContact::Identified, "D:???", "H:???"}};
        for (const auto& k : cases) {
            probe.view.viewDistance2 = k.distance2;
            DrawWithTarget(s, &probe, k.flags);
            EXPECT_TRUE(TextShown(c, 0, 32, Font, k.d)) << k.distance2 << " " << k.flags;
            EXPECT_TRUE(TextShown(c, 0, 44, Font, k.h)) << k.distance2 << " " << k.flags;
        }
        // 64 units (2 m) above the floor.
        probe.Node().position.z += 64.0f;
        probe.view.viewDistance2 = 4096.0f;
        DrawWithTarget(s, &probe, SonarContact::Heard);
        EXPECT_TRUE(TextShown(c, 0, 44, Font, "H:2M"));
        Forget(s);
    });
}

TEST_F(MasterMonitorTargetTest, NamesOfSquadronsAndTorpedoes)
{
    AtFrame(10, [](Scenario& s) {
        Canvas& c = *s.GetCockpit()->MasterMonitor()->MonitorCanvas();
        // A torpedo without squadron: its prototype's long name.
        Probe torpedo(ScenarioObject::KindTorpedo);
        torpedo.subKind = 61 + 2;
        torpedo.view.viewDistance2 = 4096.0f;
        const std::string longname = WeaponPrototypeTables::Instance().torpedo[2].longname.CStr();
        ASSERT_FALSE(longname.empty());
        DrawWithTarget(s, &torpedo, SonarContact::Heard);
        const std::string shown = longname.substr(0, 28);
        EXPECT_TRUE(TextShown(c, monitortest::CentredX(c, shown), 4, Font, shown));
        // A squadron's information text, and nothing unheard.
        CargoStandIn squadron(&s, 0);
        squadron.infoText = "CONVOY ALPHA";
        Probe craft(ScenarioObject::KindCraft);
        craft.squadron = &squadron;
        DrawWithTarget(s, &craft, SonarContact::Detected);
        EXPECT_TRUE(TextShown(c, monitortest::CentredX(c, "CONVOY ALPHA"), 4, Font, "CONVOY ALPHA"));
        DrawWithTarget(s, &craft, SonarContact::Identified);
        EXPECT_FALSE(TextShown(c, monitortest::CentredX(c, "CONVOY ALPHA"), 4, Font, "CONVOY ALPHA"));
        Forget(s);
    });
}

TEST_F(MasterMonitorTargetTest, GunAndTorpedoOfTheArmedKinds)
{
    AtFrame(10, [](Scenario& s) {
        Canvas& c = *s.GetCockpit()->MasterMonitor()->MonitorCanvas();
        // The fixture's short names of the gun and the torpedo shown, -1
        // for none ("----").
        constexpr std::uint32_t Seen = SonarContact::Extra1 | SonarContact::Detected;
        const struct {
            std::uint32_t kind;
            std::int32_t gun, torpedo, torpedoes;
            std::uint32_t flags;
            std::int32_t g, t;
        } cases[] = {
            {ScenarioObject::KindGunTower, 3, 5, 4, Seen, 3, -1},
            {ScenarioObject::KindTank, 9, 5, 4, Seen, 9, -1},
            {ScenarioObject::KindCraft, 3, 5, 4, Seen, 3, 5},
            {ScenarioObject::KindCraft, 3, 5, 0, Seen, 3, -1},
            {ScenarioObject::KindBomber, 7, 1, 2, Seen, 7, 1},
            {ScenarioObject::KindTorpedoTower, 3, 12, 1, Seen, -1, 12},
            {ScenarioObject::KindTorpedoTower, 3, 12, 0, Seen, -1, -1},
            // The names need the contact's flag 0x20, not its flag 2.
            {ScenarioObject::KindCraft, 3, 5, 4, SonarContact::Detected, -1, -1},
            {ScenarioObject::KindBomber, 7, 1, 2, SonarContact::Extra1, 7, 1},
            // Other kinds show no weapons, whatever they hold.
            {ScenarioObject::KindCargoShip, 3, 5, 4, Seen, -1, -1},
            // Indices beyond the tables (15 guns, 23 torpedoes) name nothing.
            {ScenarioObject::KindCraft, 15, 23, 4, Seen, -1, -1},
            {ScenarioObject::KindCraft, -1, -1, 4, Seen, -1, -1},
        };
        for (const auto& k : cases) {
            ArmedProbe target(k.kind, k.gun, k.torpedo, k.torpedoes);
            DrawWithTarget(s, &target, k.flags);
            const std::string g = "G:" + (k.g < 0 ? std::string("----") : fixturegen::GunFixture(k.g).shortname);
            const std::string t =
                "T:" + (k.t < 0 ? std::string("----") : fixturegen::TorpedoFixture(k.t).shortname);
            EXPECT_TRUE(TextShown(c, c.GetWidth() - c.TextWidth(g.c_str()), 44, Font, g.c_str())) << k.kind << " " << g;
            EXPECT_TRUE(TextShown(c, c.GetWidth() - c.TextWidth(t.c_str()), 56, Font, t.c_str())) << k.kind << " " << t;
        }
        // An armed kind that holds no armament.
        Probe unarmed(ScenarioObject::KindCraft);
        DrawWithTarget(s, &unarmed, Seen);
        EXPECT_TRUE(TextShown(c, c.GetWidth() - c.TextWidth("G:----"), 44, Font, "G:----"));
        EXPECT_TRUE(TextShown(c, c.GetWidth() - c.TextWidth("T:----"), 56, Font, "T:----"));
        Forget(s);
    });
}

TEST(MasterMonitorShipPictures, ByShipType)
{
    // shpcontf, shpseaco, shptrito, shppolar, shpinder, shpbiont, shpbfm.
    const struct {
        int type, index;
    } cases[] = {{67, -1}, {68, 0}, {77, 0}, {78, 1}, {79, 2}, {86, 2}, {80, 3}, {87, 3}, {81, 4}, {91, 4},
                 {82, 5}, {85, 5}, {83, 6}, {84, 6}, {88, -1}, {89, -1}, {90, -1}, {92, -1}, {-1, -1}};
    for (const auto& k : cases)
        EXPECT_EQ(CPIT_MasterMonitor::ShipPictureIndex(k.type), k.index) << k.type;
}

TEST_F(MasterMonitorTargetTest, CargoShipsShowTheirPicture)
{
    AtFrame(10, [](Scenario& s) {
        const CPIT_MasterMonitor& m = *s.GetCockpit()->MasterMonitor();
        const Canvas& observation = *m.ObservationCanvas();
        CargoStandIn trito(&s, 79), none(&s, 88);
        for (std::uint32_t kind : {ScenarioObject::KindCargoShip, ScenarioObject::KindModuleBlock}) {
            Probe ship(kind);
            ship.squadron = &trito;
            DrawWithTarget(s, &ship, SonarContact::Heard);
            EXPECT_EQ(monitortest::At(observation, 1, 1), fixturegen::monitors::ShipPictureColour(2)) << kind;
            EXPECT_EQ(monitortest::At(observation, 0, 0), fixturegen::monitors::ShipBorder) << kind;
            ship.squadron = &none;
            DrawWithTarget(s, &ship, SonarContact::Heard);
            EXPECT_EQ(monitortest::At(observation, 1, 1), 0) << kind;
        }
        Forget(s);
    });
}

TEST_F(MasterMonitorTargetTest, AMissingShipPictureLeavesItsPlaceEmpty)
{
    AtFrame(
        10,
        [](Scenario& s) {
            const CPIT_MasterMonitor& m = *s.GetCockpit()->MasterMonitor();
            EXPECT_EQ(m.ShipPicture(2), nullptr);
            EXPECT_NE(m.ShipPicture(1), nullptr);
            CargoStandIn trito(&s, 79);
            Probe ship(ScenarioObject::KindCargoShip);
            ship.squadron = &trito;
            DrawWithTarget(s, &ship, SonarContact::Heard);
            EXPECT_EQ(monitortest::At(*m.ObservationCanvas(), 1, 1), 0);
            Forget(s);
        },
        "demo", 0, std::string("gfx\\img\\cockpit\\shptrito.img"));
}

} // namespace
