#include "tools/fixturegen/DemoFullFixtures.h"

#include "tools/fixturegen/BomberFixtures.h"
#include "tools/fixturegen/CargoShipFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GroundVehicleFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/MineFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/StructureFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TankFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TorpedoTowerFixtures.h"
#include "tools/fixturegen/TrashFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <utility>
#include <vector>

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

// The bomber's cell and the cell its hunt circles, the tanks' cells and
// the cells their attacks circle.
constexpr int BomberX = 100, BomberY = 141, BomberRefX = 101, BomberRefY = 136;
constexpr int TurretTankX = 99, TurretTankY = 132, TurretTankRefX = 100, TurretTankRefY = 130;
constexpr int FixedTankX = 103, FixedTankY = 133, FixedTankRefX = 102, FixedTankRefY = 132;

} // namespace

std::string DemoFullRadioText(int message, int language)
{
    static const char* const texts[demofull::RadioCount][3] = {
        {"Basis: Feindkontakt erwartet. Kurs NAV A.", "Base: enemy contact expected. Steer NAV A.",
         "Base: contact ennemi attendu. Cap NAV A."},
        {"Sperrzone erreicht. Vorsicht, Minen.", "Restricted zone reached. Mind the mines.",
         "Zone interdite atteinte. Attention aux mines."},
        {"NAV A erreicht. Ziel zerstoeren.", "NAV A reached. Destroy the target.",
         "NAV A atteint. Detruisez la cible."},
        {"Ziel zerstoert. Waehlen Sie die Station.", "Target destroyed. Choose your station.",
         "Cible detruite. Choisissez la station."},
    };
    const int column = language == 1 ? 1 : language == 2 ? 2 : 0;
    return texts[message % demofull::RadioCount][column];
}

std::string DemoFullScenarioText()
{
    namespace d = demofull;
    TextLines l;
    l("; The whole mission: every kind there is, beacons A and D, a trigger zone, radio and currents.");
    l("[End]").Key("type", 0)("");
    l("[CD]").Key("Track", 1)("");
    l("[Surface]").Key("name", "demo").Key("patchcomb", 0).Key("depth", 2500).Key("maxheightscale", 36)("");
    // Party 0 the enemy, 1 the player's friend, 8 the player: 2 hostile,
    // 0 friendly (every entry not named is 0).
    l("[AttitudeMatrix]").Key("X0Y8", 2).Key("X8Y0", 2).Key("X0Y1", 2).Key("X1Y0", 2);
    l.Key("X1Y8", 0).Key("X8Y1", 0).Key("X8Y8", 0)("");
    std::string text = l.Text() + DemoCurrentsText();

    text += PlayerEntryText();
    text += ZoneEntryText(d::Zone, d::ZoneX, d::ZoneY, d::ZoneWidth, d::ZoneDepth, 0, 16,
                          {{"inf", "Sperrzone"}, {"infe", "Restricted zone"}, {"inff", "Zone interdite"}});
    text += BeaconEntryText(d::BeaconA, d::BeaconAX, d::BeaconAY, 0, "0");
    text += BeaconEntryText(d::BeaconD, d::BeaconDX, d::BeaconDY, 3, "2");

    // The structures: the building waits (one wait order of 1000 s) just
    // off the course to A.
    text += BuildingEntryText(d::Building, d::BuildingX, d::BuildingY, "45", "2",
                              {{"o0typ", "1"}, {"o0dur", "1000"}, {"inf", "Haus"}, {"infe", "House"},
                               {"inff", "Maison"}});
    text += TubeEntryText(d::Tube, 97, 131, 97, 131, "0");
    text += SiteEntryText(d::Site, 93, 134, 93, 134, "0", 3, 12);

    // The scouts: the hunter attacks the player's squadron, the friend of
    // party 1 patrols beside the start, the ambusher waits south-west, and
    // the fourth comes only at difficulty 2 or more.
    text += ScoutEntryText(d::Hunter, 98, 136, 39,
                           {{"o0typ", "4"}, {"o0refx", Number(DemoShipX)}, {"o0refy", Number(DemoShipY)},
                            {"o0vel", "100"}, {"o0mih", "2"}, {"o0mah", "40"}, {"o0rad", "30"}, {"o0dur", "900"},
                            {"o0ene", "2048"}},
                           {{"inf", "Jaeger"}, {"infe", "Hunter"}, {"inff", "Chasseur"}});
    text += ScoutEntryText(d::Friend, 104, 126, 8,
                           {{"o0typ", "3"}, {"o0refx", "104"}, {"o0refy", "126"}, {"o0vel", "60"}, {"o0mih", "2"},
                            {"o0mah", "30"}, {"o0rad", "40"}, {"o0dur", "900"}},
                           {{"iff", "1"}});
    text += ScoutEntryText(d::Ambusher, 92, 122, 12,
                           {{"o0typ", "6"}, {"o0refx", "92"}, {"o0refy", "122"}, {"o0vel", "80"}, {"o0mih", "1"},
                            {"o0mah", "20"}, {"o0dur", "900"}, {"o0car", "2"}, {"o0ene", "2048"}});
    text += ScoutEntryText(d::HardScout, 110, 140, 1,
                           {{"o0typ", "4"}, {"o0refx", Number(DemoShipX)}, {"o0refy", Number(DemoShipY)},
                            {"o0vel", "100"}, {"o0mih", "2"}, {"o0mah", "40"}, {"o0rad", "30"}, {"o0dur", "900"},
                            {"o0ene", "2048"}},
                           {{"diff", "2"}});

    // The gun towers west and east of the course to A, each watching the
    // half towards it.
    text += GunTowerEntryText(d::TowerRight, 98, 134, "5", 7, 2, "100000",
                              {{"inf", "Geschuetzturm"}, {"infe", "Gun tower"}, {"inff", "Tourelle"}});
    text += GunTowerEntryText(d::TowerLeft, 104, 134, "6", 7, 6, "100000");

    text += TrashEntryText(d::Trash, 102, 130, "1");
    text += MineEntryText(d::HuntingMines, 103, 134, "28", "3", "9", "2");
    text += MineEntryText(d::FixedMines, 96, 132, "27", "3", "9", "2");

    // The vehicles: one drives a route round three cells east of the
    // course, one patrols west of the start.
    text += GroundVehicleEntryText(d::VehicleRoute, 106, 131,
                                   {{"o0typ", "2"}, {"o0refx", "108"}, {"o0refy", "131"}, {"o0vel", "80"},
                                    {"o0hei", "0"}, {"o1typ", "9"}, {"o1refx", "108"}, {"o1refy", "133"},
                                    {"o1vel", "80"}, {"o1hei", "0"}, {"o2typ", "2"}, {"o2refx", "106"},
                                    {"o2refy", "131"}, {"o2vel", "80"}, {"o2hei", "0"}, {"inf", "Fahrzeug"},
                                    {"infe", "Vehicle"}, {"inff", "Vehicule"}});
    text += GroundVehicleEntryText(d::VehiclePatrol, 94, 128,
                                   {{"o0typ", "3"}, {"o0refx", "94"}, {"o0refy", "128"}, {"o0vel", "60"},
                                    {"o0mih", "0"}, {"o0mah", "0"}, {"o0rad", "30"}, {"o0dur", "900"},
                                    {"diff", "1"}});

    // The torpedo tower north-east of beacon A, watching west (car 6)
    // over the course.
    text += TorpedoTowerEntryText(d::TorpedoTower, 108, 140, "36", 7, 6, "100000",
                                  {{"inf", "Torpedoturm"}, {"infe", "Torpedo tower"}, {"inff", "Tour lance-torpilles"}});

    // The bomber (anbombr2, two turrets) hunts the player's squadron about
    // the cells north of beacon A, where the ship meets it on its way. The
    // two turrets rather than three: the ship takes a limited number of
    // attackers' locks (six at difficulty 1), and with three turrets
    // holding theirs the fixed-gun tank found none free for most of the
    // flight.
    text += BomberEntryText(d::Bomber, BomberX, BomberY, 40,
                            {{"o0typ", "4"}, {"o0refx", Number(BomberRefX)}, {"o0refy", Number(BomberRefY)},
                             {"o0vel", "80"}, {"o0mih", "2"}, {"o0mah", "40"}, {"o0rad", "30"}, {"o0dur", "900"},
                             {"o0ene", "2048"}},
                            {{"inf", "Bomber"}, {"infe", "Bomber"}, {"inff", "Bombardier"}});

    // The tanks on the floor beside the course to A, attacking the ship
    // about the cells it passes: the turret tank (tank0) west of the
    // course, the fixed-gun tank (tank1) east of it.
    Keys turretTank = TankAttackOrder(0, TurretTankRefX, TurretTankRefY, 20, 80, 100000, d::Player);
    turretTank.insert(turretTank.end(), {{"inf", "Panzer"}, {"infe", "Tank"}, {"inff", "Char"}});
    text += TankEntryText(d::TurretTank, TurretTankX, TurretTankY, "2", turretTank);
    text += TankEntryText(d::FixedTank, FixedTankX, FixedTankY, "3",
                          TankAttackOrder(0, FixedTankRefX, FixedTankRefY, 20, 80, 100000, d::Player));

    // The convoy, the primary goal: the small convoy of the demo (its own
    // ship file, see AddDemoFull) waits at the ship's height two cells east
    // and three north of its start, off the course to A: the ship must turn
    // onto it to hit it, and a ship flying to A does not reach it (in the
    // cell ahead on the course the ship rammed it, and four height steps
    // higher it passed beneath it).
    text += CargoShipEntryText(d::Convoy, d::ConvoyX, d::ConvoyY, d::ConvoyDtyp, 2,
                               {{"hei", Number(DemoShipHeight)},
                                {"o0typ", "1"},
                                {"o0dur", "1000"},
                                {"wccond0", "2"},
                                {"inf", "Frachter"},
                                {"infe", "Freighter"},
                                {"inff", "Cargo"}});

    for (int i = 0; i < d::RadioCount; ++i) {
        Keys keys = {{"id", Number(i + 1)},
                     {"rtxt", DemoFullRadioText(i, 0)},
                     {"rtxte", DemoFullRadioText(i, 1)},
                     {"rtxtf", DemoFullRadioText(i, 2)}};
        // The start message 2 s after the start (always true), the zone and
        // A once they count as destroyed, the last once the primary goal is
        // complete (test kind 4).
        const Keys when = i == 0   ? BirthConditionKeys(0, 0, -1, 2)
                          : i == 1 ? AfterDestruction(d::Zone)
                          : i == 2 ? AfterDestruction(d::BeaconA)
                                   : BirthConditionKeys(4, 0, -1, 0);
        keys.insert(keys.end(), when.begin(), when.end());
        text += SectionText("Radio" + Number(5120 + i), keys);
    }
    return text;
}

void AddDemoFull(DataSet& set)
{
    set.Add(std::string("vfx\\scenario\\") + kDemoFullScenario + ".des", TextBytes(DemoFullScenarioText()));
    // The demo's convoy: a hull section and one small node with a single
    // turret, and a thin hull, so that a player under fire can break it
    // with the gun and a torpedo (the full convoy's seven blocks and five
    // turrets break a standing ship in about half a minute). It takes the last cargo
    // ship file, cship9, which no other scenario of the set names.
    set.Add("vfx\\sobjects\\cship9.des",
            TextBytes(EffectText(CargoShipFile({{"cblock2", 0, 0}, {"cblock1", 0, 1}}, demofull::ConvoyHull,
                                               demofull::ConvoyHull))));
}

} // namespace fixturegen
