// The master monitor's target page: the lines without a target, the
// distance and height of a target, its name, the gun and torpedo of the
// armed kinds, the ship pictures of the cargo ships by their squadron's
// ship type, every word whole beside the page's pictures, and the target's
// view inside its rectangle.
#include "cockpit/monitors/CPIT_MasterMonitor.h"

#include "cockpit/Cockpit.h"
#include "cockpit/radar/VoxelRadar.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "mission/armament/Armament.h"
#include "mission/objects/SOB_State.h"
#include "mission/shared/FightText.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <algorithm>
#include <initializer_list>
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

// The probe becomes the ship's target, listed by the sonar with the flags.
void Aim(Scenario& s, ScenarioObject* target, std::uint32_t flags)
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
}

// The page drawn afresh on a black monitor with the probe as the ship's
// target, listed by the sonar with the flags.
void DrawWithTarget(Scenario& s, ScenarioObject* target, std::uint32_t flags)
{
    Aim(s, target, flags);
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

// An armed craft in a behaviour state, whose kind line the page prints.
class CraftInAState : public ArmedProbe {
public:
    using ArmedProbe::ArmedProbe;
    const SOB_State* BehaviourState() const override { return &state; }
    SOB_State state;
};

// How many pixels of the canvas have none of the colours.
int Others(const Canvas& c, std::initializer_list<std::uint16_t> colours)
{
    int n = 0;
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x)
            n += std::find(colours.begin(), colours.end(), monitortest::At(c, x, y)) == colours.end() ? 1 : 0;
    return n;
}

bool Letter(std::uint16_t p)
{
    return p == fixturegen::FontColourA || p == fixturegen::FontColourB || p == fixturegen::FontColourC;
}

const char* CockpitName(int variant)
{
    return variant == 0 ? "normal cockpit" : variant == 1 ? "transparent cockpit" : "small cockpit";
}

// Every word of the target page reads whole in each of the three cockpits,
// beside its two pictures at their fullest: a cargo ship whose picture
// fills the observation rectangle, and an armed craft whose view is taken
// to fill it, with the radar's terrain taken to fill its rectangle. The
// words are the longest the demo's data print: its longest squadron name
// (the French torpedo tower's), its widest gun and torpedo, a kind line,
// four figures of distance and three of height and speed. Every pixel of a
// word's cells is the monitor's ground or a letter's, every word lies
// inside the monitor, and the pictures keep every pixel.
TEST_F(MasterMonitorTargetTest, EveryWordOfThePageStaysWholeBesideItsPictures)
{
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(CockpitName(variant));
        AtFrame(
            10,
            [](Scenario& s) {
                CPIT_MasterMonitor& m = *s.GetCockpit()->MasterMonitor();
                Canvas& c = *m.MonitorCanvas();
                const Canvas& observation = *m.ObservationCanvas();
                const Canvas& radar = *s.GetCockpit()->Radar()->RadarCanvas();
                constexpr std::uint16_t Ground = fixturegen::cockpit::MasterMonitor.colour;
                constexpr std::uint16_t View = 0x1234, Terrain = 0x4321;
                const int lineHeight = c.GetFont()->GetLineHeight();
                const auto page = [&](ScenarioObject& target, std::uint32_t flags, bool viewFills) {
                    Aim(s, &target, flags);
                    monitortest::Fill(c, Ground);
                    if (viewFills)
                        monitortest::Fill(observation, View);
                    monitortest::Fill(radar, Terrain);
                    monitortest::Texts printed;
                    m.DrawTargetPage();
                    EXPECT_GE(printed.texts.size(), 9u);
                    for (const monitortest::Texts::Text& t : printed.texts) {
                        const int x0 = t.x - c.GetX(), y0 = t.y - c.GetY(), w = c.TextWidth(t.text.c_str());
                        EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x0 + w <= c.GetWidth() && y0 + lineHeight <= c.GetHeight())
                            << "\"" << t.text << "\" at " << x0 << "," << y0 << " is cut";
                        for (int y = std::max(y0, 0); y < std::min(y0 + lineHeight, c.GetHeight()); ++y)
                            for (int x = std::max(x0, 0); x < std::min(x0 + w, c.GetWidth()); ++x) {
                                const std::uint16_t p = monitortest::At(c, x, y);
                                ASSERT_TRUE(p == Ground || Letter(p)) << "\"" << t.text << "\" at " << x << "," << y;
                            }
                    }
                    EXPECT_EQ(Others(radar, {Terrain}), 0) << "a word on the radar";
                };
                // The widest gun and torpedo of the demo's tables.
                int gun = 0, torpedo = 0;
                for (int k = 0; k < fixturegen::weapons::GunCount; ++k)
                    if (c.TextWidth(fixturegen::GunFixture(k).shortname.c_str()) >
                        c.TextWidth(fixturegen::GunFixture(gun).shortname.c_str()))
                        gun = k;
                for (int k = 0; k < fixturegen::weapons::TorpedoCount; ++k)
                    if (c.TextWidth(fixturegen::TorpedoFixture(k).shortname.c_str()) >
                        c.TextWidth(fixturegen::TorpedoFixture(torpedo).shortname.c_str()))
                        torpedo = k;
                CargoStandIn squadron(&s, 79);
                squadron.infoText = "Tour lance-torpilles";
                // 1500 m away, 999 m above the floor under the ship, at 999 km/h
                // with a noise of 99.
                const Vector& at = s.Ship()->Node().position;
                const auto place = [&](ScenarioObject& target) {
                    target.squadron = &squadron;
                    target.party = 0;
                    target.view.viewDistance2 = 1024.0f * 1500.0f * 1500.0f;
                    target.Node().position.Set(at.x, at.y,
                                               s.GetSurface()->Query().GroundHeight(at.x, at.y) + 32.0f * 999.5f);
                    target.Node().speed = 32.0f * 999.5f / 3.6f;
                    target.noise = 99.5f / 0.002f;
                };
                CraftInAState craft(ScenarioObject::KindCraft, gun, torpedo, 4);
                place(craft);
                // The state whose kind text is the longest.
                std::int32_t longest = 0, mode = -1;
                for (std::int32_t k = 0; k < 10; ++k) {
                    craft.state.Set(0.0f, k * 256);
                    TextString name;
                    if (s.Steering().KindName(name, craft) != 0 && name.Length() > longest) {
                        longest = name.Length();
                        mode = k;
                    }
                }
                ASSERT_GE(mode, 0);
                craft.state.Set(0.0f, mode * 256);
                constexpr std::uint32_t All = SonarContact::Detected | SonarContact::Heard | SonarContact::Extra1 |
                                              SonarContact::Extra2;
                {
                    SCOPED_TRACE("armed craft");
                    page(craft, All, true);
                    EXPECT_EQ(Others(observation, {View}), 0) << "a word on the target's view";
                }
                Probe ship(ScenarioObject::KindCargoShip);
                place(ship);
                for (std::int32_t identified : {0, 1}) {
                    SCOPED_TRACE(identified != 0 ? "identified cargo ship" : "cargo ship");
                    ship.identified = identified;
                    page(ship, All, false);
                    namespace pictures = fixturegen::monitors;
                    EXPECT_EQ(Others(observation, {pictures::ShipPictureColour(2), pictures::ShipBorder}), 0)
                        << "the ship's picture fills the rectangle, and no word lies on it";
                }
                Forget(s);
            },
            "demo", variant);
    }
}

// The target's 3D view lies inside the observation rectangle in each of
// the three cockpits: with the navigation demo's beacon A as the target,
// on a cleared buffer of the monitor, every pixel the page sets other than
// its letters lies in the rectangle, and the view sets many there.
TEST_F(MasterMonitorTargetTest, TheTargetsViewLiesInItsRectangle)
{
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(CockpitName(variant));
        AtFrame(
            10,
            [variant](Scenario& s) {
                ASSERT_NE(s.NavigationPoint(0), nullptr);
                ScenarioObject& beacon = *s.NavigationPoint(0)->Member(0);
                ASSERT_NE(beacon.Node().GetModel(), nullptr);
                CPIT_MasterMonitor& m = *s.GetCockpit()->MasterMonitor();
                PixelBuffer& buffer = *m.MonitorCanvas()->Buffer();
                Canvas whole(&buffer, 0, 0, buffer.Width() / 2, buffer.Height());
                constexpr std::uint16_t Ground = 0x0001;
                monitortest::Fill(whole, Ground);
                Aim(s, &beacon, 0);
                m.DrawTargetPage();
                // The rectangle the description gives, in the buffer's pixels.
                namespace c = fixturegen::cockpit;
                const int left = m.MonitorCanvas()->GetX() + (variant == 2 ? c::SmallObservationX : c::ObservationX);
                const int top = m.MonitorCanvas()->GetY() + c::ObservationY;
                int inside = 0, outside = 0;
                for (int y = 0; y < whole.GetHeight(); ++y)
                    for (int x = 0; x < whole.GetWidth(); ++x) {
                        const std::uint16_t p = monitortest::At(whole, x, y);
                        if (p == Ground || Letter(p))
                            continue;
                        const bool in = x >= left && x < left + c::ObservationWidth && y >= top &&
                                        y < top + c::ObservationHeight;
                        (in ? inside : outside) += 1;
                    }
                EXPECT_EQ(outside, 0);
                EXPECT_GT(inside, c::ObservationWidth * c::ObservationHeight / 4);
                Forget(s);
            },
            "navdemo", variant);
    }
}

} // namespace
