/*
 * Builds the torpedo tower kind's fixtures on top of the gun tower's. The tower description comes
 * from TowerFile with a view direction added, and the turret description carries two torpedo
 * launch points. Entries reuse GunTowerEntryText, with the torpedo keys passed in as extra keys.
 * AddTorpedoTowers writes three tower descriptions, two turret descriptions, two box models and
 * the scenario into a DataSet. TorpedoTowerSeeds lists entry and description pairs, including
 * faulty ones, for the kind's tests.
 */
#include "tools/fixturegen/TorpedoTowerFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdio>

namespace fixturegen {

EffectFile TorpedoTurretFile(int n)
{
    using namespace torpedotower;
    EffectFile file;
    file.push_back({"CLUSTER",
                    {{"Body", "ttbody.mod"}, {"BodyOffsetX", "0"}, {"BodyOffsetY", "0"}, {"BodyOffsetZ", "0"}}});
    // Only the yaw terms come from the tower constants; the other three values are 1.0. Turret 1
    // writes SoftBodyAdjust as No and the others as yes.
    file.push_back(TurretKinematics({TowerFloat(YawAcceleration), TowerFloat(YawVelocity), TowerFloat(YawFriction)},
                                    {"1.0", "1.0", "1.0"}, {{"SoftBodyAdjust", n == 1 ? "No" : "yes"}}));
    // The two launch points are mirrored across x = 0, at -LaunchX and +LaunchX, with the same y
    // and z.
    file.push_back({"TorpedoMagazine",
                    {{"Relative0X", TowerFloat(-LaunchX)},
                     {"Relative0Y", TowerFloat(LaunchY)},
                     {"Relative0Z", TowerFloat(LaunchZ)},
                     {"Relative1X", TowerFloat(LaunchX)},
                     {"Relative1Y", TowerFloat(LaunchY)},
                     {"Relative1Z", TowerFloat(LaunchZ)}}});
    return file;
}

EffectFile TorpedoTowerFile(int n)
{
    using namespace torpedotower;
    // Tower 2 is scaled by 1.5; tower 1 names turret TorTur1, while towers 0 and 2 name TorTur0.
    EffectFile file = TowerFile(n == 2 ? "1.5" : "1.0", "tortow.mod", "TorpedoTurret", n == 1 ? "TorTur1" : "TorTur0",
                                "XY", KineticShield, ShockShield);
    // The view direction between Collision and Noise.
    file.insert(file.end() - 1, {"ViewFrustrum", {{"ViewDirection", "ud"}}});
    return file;
}

// Passes dtyp, order type, car and duration unchanged to the gun tower's entry writer and supplies
// the torpedo tower's own keys as its extra keys.
std::string TorpedoTowerEntryText(int section, int x, int y, const std::string& dtyp, int orderType, int car,
                                  const std::string& dur,
                                  const std::vector<std::pair<std::string, std::string>>& more)
{
    using namespace torpedotower;
    // The gun tower's entry with the torpedo tower's type, torpedoes and
    // sensor; never parked.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2059"},       {"gun", "0"},
        {"tor", TowerNumber(Torpedo)}, {"ntor", TowerNumber(Torpedoes)},
        {"sen", TowerNumber(Sensor)}, {"senr", TowerNumber(SensorRange)},
        {"sle", "0"}};
    // The caller's keys follow the fixed torpedo keys in the list handed to GunTowerEntryText.
    keys.insert(keys.end(), more.begin(), more.end());
    return GunTowerEntryText(section, x, y, dtyp, orderType, car, dur, keys);
}

std::string TorpedoTowerScenarioText(int endType)
{
    using namespace torpedotower;
    // The scenario's tower uses dtyp 36 with order type 7 for 100000, and adds wccond0 2 and the
    // three name texts.
    return ScenarioText(endType) + PlayerEntryText(ShipX, ShipY) +
           TorpedoTowerEntryText(TowerSection, TowerX, TowerY, "36", 7, TowerCar, "100000",
                                 {{"wccond0", "2"}, {"inf", "Torpedoturm"}, {"infe", "Torpedo tower"},
                                  {"inff", "Tour lance-torpilles"}});
}

void AddTorpedoTowers(DataSet& set)
{
    using namespace torpedotower;
    // Three tower descriptions, TorTow0..TorTow2, and two turrets, TorTur0..TorTur1, cover every
    // name TorpedoTowerFile can give.
    for (int n = 0; n < 3; ++n)
        set.Add("vfx\\sobjects\\TorTow" + TowerNumber(n) + ".des", TextBytes(EffectText(TorpedoTowerFile(n))));
    for (int n = 0; n < 2; ++n)
        set.Add("vfx\\sobjects\\TorTur" + TowerNumber(n) + ".des", TextBytes(EffectText(TorpedoTurretFile(n))));
    // The tower is a square column of half width TowerHalfWidth standing on its origin; the turret
    // body spans y -24..44, so it reaches 20 units further forward than back.
    set.Add("vfx\\module\\tortow.mod", ModelFile(BoxModel(-TowerHalfWidth, TowerHalfWidth, -TowerHalfWidth,
                                                               TowerHalfWidth, 0.0f, TowerHeight, "rock")));
    set.Add("vfx\\module\\ttbody.mod", ModelFile(BoxModel(-20.0f, 20.0f, -24.0f, 44.0f, 0.0f, 28.0f, "check")));
    set.Add(kTorpedoTowerScenario, TextBytes(TorpedoTowerScenarioText()));
}

std::vector<KindSeed> TorpedoTowerSeeds()
{
    // dtyp 36, 37 and 38 are paired with TorTow0, TorTow1 and TorTow2; the 39 in bad-dtyp is
    // paired with TorTow0.
    const std::string file = EffectText(TorpedoTowerFile(0));
    const std::string watch = TorpedoTowerEntryText(2049, 97, 134, "36", 7, 2, "100");
    // The mounting seeds are built from the watch entry and tower 0; mount[0] and mount[1] are
    // used below, so TowerMountSeeds has to return at least two.
    const std::vector<KindSeed> mount = TowerMountSeeds(watch, "TorTow0.des", TorpedoTowerFile(0), "TorpedoTurret");
    // no-points gives a turret with no TorpedoMagazine section and spells SoftBodyAdjust as NO;
    // empty-file gives tower 0 an empty text.
    return {
        {"watch", watch, "TorTow0.des", file},
        {"hunt", TorpedoTowerEntryText(2049, 97, 134, "37", 8, 6, "100"), "TorTow1.des",
         EffectText(TorpedoTowerFile(1))},
        {"wait", TorpedoTowerEntryText(2049, 97, 134, "38", 1, 0, "0", {{"card", "3"}}), "TorTow2.des",
         EffectText(TorpedoTowerFile(2))},
        {"no-order", TorpedoTowerEntryText(2049, 97, 134, "36", 0, 0, "0"), "TorTow0.des", file},
        {"bad-dtyp", TorpedoTowerEntryText(2049, 97, 134, "39", 7, 2, "100"), "TorTow0.des", file},
        mount[0],
        mount[1],
        {"no-points", watch, "TorTur0.des", "[CLUSTER]\nBody=ttbody.mod\n[Kinematics]\nSoftBodyAdjust=NO\n"},
        {"empty-file", watch, "TorTow0.des", ""},
    };
}

} // namespace fixturegen
