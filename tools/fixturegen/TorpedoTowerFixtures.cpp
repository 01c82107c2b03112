#include "tools/fixturegen/TorpedoTowerFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdio>

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

std::string Float(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    return text;
}

} // namespace

EffectFile TorpedoTurretFile(int n)
{
    using namespace torpedotower;
    EffectFile file;
    file.push_back({"CLUSTER",
                    {{"Body", "ttbody.mod"}, {"BodyOffsetX", "0"}, {"BodyOffsetY", "0"}, {"BodyOffsetZ", "0"}}});
    file.push_back({"Kinematics",
                    {{"MaxAngleAccelerationA", Float(YawAcceleration)},
                     {"MaxAngleAccelerationB", "1.0"},
                     {"MaxAngleAccelerationC", "1.0"},
                     {"MaxAngleVelocityA", Float(YawVelocity)},
                     {"MaxAngleVelocityB", "1.0"},
                     {"MaxAngleVelocityC", "1.0"},
                     {"AngleFrictionA", Float(YawFriction)},
                     {"AngleFrictionB", "1.0"},
                     {"AngleFrictionC", "1.0"},
                     {"MaxOrientationAcceleration", "0"},
                     {"MaxOrientationRetardation", "0"},
                     {"MaxVelocity", "0"},
                     {"MinVelocity", "0"},
                     {"OrientationFrictionX", "0"},
                     {"OrientationFrictionY", "0"},
                     {"OrientationFrictionZ", "0"},
                     {"SoftBodyAdjust", n == 1 ? "No" : "yes"}}});
    file.push_back({"TorpedoMagazine",
                    {{"Relative0X", Float(-LaunchX)},
                     {"Relative0Y", Float(LaunchY)},
                     {"Relative0Z", Float(LaunchZ)},
                     {"Relative1X", Float(LaunchX)},
                     {"Relative1Y", Float(LaunchY)},
                     {"Relative1Z", Float(LaunchZ)}}});
    return file;
}

EffectFile TorpedoTowerFile(int n)
{
    using namespace torpedotower;
    EffectFile file;
    file.push_back({"Size", {{"Scale", n == 2 ? "1.5" : "1.0"}}});
    file.push_back({"CLUSTER", {{"Base", "tortow.mod"}}});
    file.push_back({"TorpedoTurret",
                    {{"Name", n == 1 ? "TorTur1" : "TorTur0"},
                     {"Alpha", "0"},
                     {"PatchNumber", Number(guntower::TopPatch)},
                     {"RelativePositionX", "0"},
                     {"RelativePositionY", "0"},
                     {"RelativePositionZ", "0"},
                     {"Plane", "XY"}}});
    file.push_back({"Defense", {{"KineticShield0", Number(KineticShield)}, {"ShockShield0", Number(ShockShield)}}});
    file.push_back({"Offense", {{"KineticStrength", "40"}, {"ShockStrength", "0"}}});
    file.push_back({"Collision", {{"RadiusScale", "0.9"}}});
    file.push_back({"ViewFrustrum", {{"ViewDirection", "ud"}}});
    file.push_back({"Noise", {{"Level", "1"}}});
    return file;
}

std::string TorpedoTowerEntryText(int section, int x, int y, const std::string& dtyp, int orderType, int car,
                                  const std::string& dur,
                                  const std::vector<std::pair<std::string, std::string>>& more)
{
    using namespace torpedotower;
    // The gun tower's entry with the torpedo tower's type, torpedoes and
    // sensor; never parked.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2059"},       {"gun", "0"},
        {"tor", Number(Torpedo)}, {"ntor", Number(Torpedoes)},
        {"sen", Number(Sensor)}, {"senr", Number(SensorRange)},
        {"sle", "0"}};
    keys.insert(keys.end(), more.begin(), more.end());
    return GunTowerEntryText(section, x, y, dtyp, orderType, car, dur, keys);
}

std::string TorpedoTowerScenarioText(int endType)
{
    using namespace torpedotower;
    return ScenarioText(endType) + PlayerEntryText(ShipX, ShipY) +
           TorpedoTowerEntryText(TowerSection, TowerX, TowerY, "36", 7, TowerCar, "100000",
                                 {{"wccond0", "2"}, {"inf", "Torpedoturm"}, {"infe", "Torpedo tower"},
                                  {"inff", "Tour lance-torpilles"}});
}

void AddTorpedoTowers(DataSet& set)
{
    using namespace torpedotower;
    for (int n = 0; n < 3; ++n)
        set.Add("vfx\\sobjects\\TorTow" + Number(n) + ".des", TextBytes(EffectText(TorpedoTowerFile(n))));
    for (int n = 0; n < 2; ++n)
        set.Add("vfx\\sobjects\\TorTur" + Number(n) + ".des", TextBytes(EffectText(TorpedoTurretFile(n))));
    set.Add("vfx\\module\\tortow.mod", ModelFile(BoxModel(-TowerHalfWidth, TowerHalfWidth, -TowerHalfWidth,
                                                               TowerHalfWidth, 0.0f, TowerHeight, "rock")));
    set.Add("vfx\\module\\ttbody.mod", ModelFile(BoxModel(-20.0f, 20.0f, -24.0f, 44.0f, 0.0f, 28.0f, "check")));
    set.Add(kTorpedoTowerScenario, TextBytes(TorpedoTowerScenarioText()));
}

std::vector<KindSeed> TorpedoTowerSeeds()
{
    const std::string file = EffectText(TorpedoTowerFile(0));
    const std::string watch = TorpedoTowerEntryText(2049, 97, 134, "36", 7, 2, "100");
    EffectFile badPlane = TorpedoTowerFile(0);
    SetKey(badPlane, "TorpedoTurret", "Plane", "xz");
    EffectFile badPatch = TorpedoTowerFile(0);
    SetKey(badPatch, "TorpedoTurret", "PatchNumber", "77");
    return {
        {"watch", watch, "TorTow0.des", file},
        {"hunt", TorpedoTowerEntryText(2049, 97, 134, "37", 8, 6, "100"), "TorTow1.des",
         EffectText(TorpedoTowerFile(1))},
        {"wait", TorpedoTowerEntryText(2049, 97, 134, "38", 1, 0, "0", {{"card", "3"}}), "TorTow2.des",
         EffectText(TorpedoTowerFile(2))},
        {"no-order", TorpedoTowerEntryText(2049, 97, 134, "36", 0, 0, "0"), "TorTow0.des", file},
        {"bad-dtyp", TorpedoTowerEntryText(2049, 97, 134, "39", 7, 2, "100"), "TorTow0.des", file},
        {"bad-plane", watch, "TorTow0.des", EffectText(badPlane)},
        {"bad-patch", watch, "TorTow0.des", EffectText(badPatch)},
        {"no-points", watch, "TorTur0.des", "[CLUSTER]\nBody=ttbody.mod\n[Kinematics]\nSoftBodyAdjust=NO\n"},
        {"empty-file", watch, "TorTow0.des", ""},
    };
}

} // namespace fixturegen
