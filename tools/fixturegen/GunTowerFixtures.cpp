/*
 * Builds the gun tower kind's fixture data as text. TowerFile and TurretKinematics are shared
 * building blocks, and GunTowerFile and GunTurretFile fill them with the gun tower's values.
 * GunTowerEntryText writes one [Movable] entry with its sensor and a single order 0.
 * GunTowerScenarioText joins the scenario header, the player's entry and two tower entries.
 * AddGunTowers writes four tower descriptions, two turret descriptions, three box models and that
 * scenario into a DataSet. GunTowerSeeds derives seeds from tower 0's file and a patrol entry,
 * including the two mount seeds from TowerMountSeeds, whose result order it relies on.
 */
#include "tools/fixturegen/GunTowerFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdio>

namespace fixturegen {

// Decimal text of n via std::to_string.
std::string TowerNumber(int n)
{
    return std::to_string(n);
}

std::string TowerFloat(float f)
{
    char text[32];
    // Always two decimals, so 1.5f gives "1.50" and 6.0f gives "6.00"; the buffer is ample for the
    // turret values formatted here.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    return text;
}

EffectFile TowerFile(const std::string& scale, const std::string& base, const std::string& turretSection,
                     const std::string& turretName, const std::string& plane, int kineticShield, int shockShield)
{
    // Sections land in push order, with Size before CLUSTER. The scale, base, turret section
    // title, Name, Plane and both shields come from the caller, while PatchNumber is always
    // guntower::TopPatch and Offense, Collision and Noise are fixed.
    EffectFile file;
    file.push_back({"Size", {{"Scale", scale}}});
    file.push_back({"CLUSTER", {{"Base", base}}});
    file.push_back({turretSection,
                    {{"Name", turretName},
                     {"Alpha", "0"},
                     {"PatchNumber", TowerNumber(guntower::TopPatch)},
                     {"RelativePositionX", "0"},
                     {"RelativePositionY", "0"},
                     {"RelativePositionZ", "0"},
                     {"Plane", plane}}});
    file.push_back({"Defense",
                    {{"KineticShield0", TowerNumber(kineticShield)}, {"ShockShield0", TowerNumber(shockShield)}}});
    file.push_back({"Offense", {{"KineticStrength", "40"}, {"ShockStrength", "0"}}});
    file.push_back({"Collision", {{"RadiusScale", "0.9"}}});
    file.push_back({"Noise", {{"Level", "1"}}});
    return file;
}

EffectSection TurretKinematics(const std::array<std::string, 3>& yaw, const std::array<std::string, 3>& pitch,
                               const std::vector<std::pair<std::string, std::string>>& more)
{
    // Yaw fills the A keys and pitch the B keys, with index 0 acceleration, 1 velocity and 2
    // friction. GunTurretFile's yaw {"6.00", "1.50", "2.00"} gives MaxAngleAccelerationA 6.00,
    // MaxAngleVelocityA 1.50 and AngleFrictionA 2.00.
    EffectSection section{"Kinematics",
                          {{"MaxAngleAccelerationA", yaw[0]},
                           {"MaxAngleAccelerationB", pitch[0]},
                           {"MaxAngleAccelerationC", "1.0"},
                           {"MaxAngleVelocityA", yaw[1]},
                           {"MaxAngleVelocityB", pitch[1]},
                           {"MaxAngleVelocityC", "1.0"},
                           {"AngleFrictionA", yaw[2]},
                           {"AngleFrictionB", pitch[2]},
                           {"AngleFrictionC", "1.0"},
                           {"MaxOrientationAcceleration", "0"},
                           {"MaxOrientationRetardation", "0"},
                           {"MaxVelocity", "0"},
                           {"MinVelocity", "0"},
                           {"OrientationFrictionX", "0"},
                           {"OrientationFrictionY", "0"},
                           {"OrientationFrictionZ", "0"}}};
    // The further keys are appended after the fixed ones rather than merged, so a name already
    // present is added a second time instead of being replaced.
    section.keys.insert(section.keys.end(), more.begin(), more.end());
    return section;
}

std::vector<KindSeed> TowerMountSeeds(const std::string& entry, const std::string& fileName,
                                      const EffectFile& file, const std::string& turretSection)
{
    // Each seed gets its own copy of file, so the caller's file stays intact and the two changes
    // never meet. The result holds exactly two seeds, bad-plane then bad-patch, and GunTowerSeeds
    // reads them by index.
    EffectFile badPlane = file;
    SetKey(badPlane, turretSection, "Plane", "xz");
    EffectFile badPatch = file;
    SetKey(badPatch, turretSection, "PatchNumber", "77");
    return {{"bad-plane", entry, fileName, EffectText(badPlane)}, {"bad-patch", entry, fileName, EffectText(badPatch)}};
}

EffectFile GunTurretFile(int arms)
{
    using namespace guntower;
    EffectFile file;
    // Any arms value other than 2 writes ArmL as "no", so GunTurretFile(1) has a right arm only.
    // The arms sit 12 to either side in x and 16 up in z from the body.
    file.push_back({"CLUSTER",
                    {{"Body", "gtbody.mod"},
                     {"ArmR", "gtarm.mod"},
                     {"ArmL", arms == 2 ? "gtarm.mod" : "no"},
                     {"BodyOffsetX", "0"},
                     {"BodyOffsetY", "0"},
                     {"BodyOffsetZ", "0"},
                     {"ArmROffsetX", "12"},
                     {"ArmROffsetY", "0"},
                     {"ArmROffsetZ", "16"},
                     {"ArmLOffsetX", "-12"},
                     {"ArmLOffsetY", "0"},
                     {"ArmLOffsetZ", "16"}}});
    // The gun point's y of 48 equals the far end of gtarm.mod's extent along y (0 to 48) as built
    // in AddGunTowers.
    file.push_back({"StaticGun", {{"Relative0X", "0"}, {"Relative0Y", "48"}, {"Relative0Z", "0"}}});
    file.push_back({"Engine", {}});
    // Two states in turn: a for 0.6 and p for 0.4, each with tolerance 0.1.
    file.push_back({"VolleyGun",
                    {{"State0", "a"},
                     {"Duration0", "0.6"},
                     {"Tolerance0", "0.1"},
                     {"State1", "p"},
                     {"Duration1", "0.4"},
                     {"Tolerance1", "0.1"}}});
    file.push_back(TurretKinematics({TowerFloat(YawAcceleration), TowerFloat(YawVelocity), TowerFloat(YawFriction)},
                                    {TowerFloat(PitchAcceleration), TowerFloat(PitchVelocity), TowerFloat(PitchFriction)},
                                    {{"SoftBodyAdjust", "yes"}, {"SoftArmRAdjust", "yes"}}));
    return file;
}

EffectFile GunTowerFile(int n)
{
    using namespace guntower;
    // Scale is 1.5 for n of 2 or more, even n mounts GunTur1 and odd n mounts GunTur2; for
    // example, n = 3 gives scale 1.5 with GunTur2. Plane is always "xy" here, which the bad-plane
    // seed replaces with "xz".
    return TowerFile(n >= 2 ? "1.5" : "1.0", "guntow.mod", "GunTurret", n % 2 == 0 ? "GunTur1" : "GunTur2", "xy",
                     KineticShield, ShockShield);
}

std::string GunTowerEntryText(int section, int x, int y, const std::string& dtyp, int orderType, int car,
                              const std::string& dur,
                              const std::vector<std::pair<std::string, std::string>>& more)
{
    using namespace guntower;
    // The id is the section minus 2047, so 2049 gives 2. o0ene is fixed at 2048, and the gun,
    // engine and sensor keys come from guntower, giving gun 1, eng 0, sen 2 and senr 60.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2052"},           {"id", TowerNumber(section - 2047)},
        {"px", TowerNumber(x)},         {"py", TowerNumber(y)},
        {"pz", "0"},               {"iff", "0"},
        {"gun", TowerNumber(Gun)},      {"tor", "0"},
        {"ntor", "0"},             {"eng", TowerNumber(Engine)},
        {"dtyp", dtyp},            {"sen", TowerNumber(Sensor)},
        {"senr", TowerNumber(SensorRange)}, {"o0typ", TowerNumber(orderType)},
        {"o0car", TowerNumber(car)},    {"o0dur", dur},
        {"o0ene", "2048"}};
    MergeKeys(keys, more);
    return SectionText("Movable" + TowerNumber(section), keys);
}

std::string GunTowerScenarioText(int endType)
{
    using namespace guntower;
    // The right tower (section 2049, cell (98, 130), car 2, dtyp 5) alone carries wccond0 2 and
    // the info texts. The left one (section 2050, cell (101, 130), car 6, dtyp 6) has only the
    // common keys, and both use order type 7 with duration 100000.
    return ScenarioText(endType) + PlayerEntryText() +
           GunTowerEntryText(RightSection, RightX, RightY, "5", 7, RightCar, "100000",
                             {{"wccond0", "2"}, {"inf", "Geschuetzturm"}, {"infe", "Gun tower"}, {"inff", "Tourelle"}}) +
           GunTowerEntryText(LeftSection, LeftX, LeftY, "6", 7, LeftCar, "100000");
}

void AddGunTowers(DataSet& set)
{
    using namespace guntower;
    // n runs 0 to 3, writing GunTow0.des to GunTow3.des from GunTowerFile(n).
    for (int n = 0; n < 4; ++n)
        set.Add("vfx\\sobjects\\GunTow" + TowerNumber(n) + ".des", TextBytes(EffectText(GunTowerFile(n))));
    set.Add("vfx\\sobjects\\GunTur1.des", TextBytes(EffectText(GunTurretFile(1))));
    set.Add("vfx\\sobjects\\GunTur2.des", TextBytes(EffectText(GunTurretFile(2))));
    set.Add("vfx\\module\\guntow.mod", ModelFile(BoxModel(-TowerHalfWidth, TowerHalfWidth, -TowerHalfWidth,
                                                           TowerHalfWidth, 0.0f, TowerHeight, "rock")));
    // The body and arm boxes use the check material, while the tower box uses rock.
    set.Add("vfx\\module\\gtbody.mod", ModelFile(BoxModel(-16.0f, 16.0f, -16.0f, 16.0f, 0.0f, 24.0f, "check")));
    set.Add("vfx\\module\\gtarm.mod", ModelFile(BoxModel(-4.0f, 4.0f, 0.0f, 48.0f, -4.0f, 4.0f, "check")));
    set.Add(kGunTowerScenario, TextBytes(GunTowerScenarioText()));
}

std::vector<KindSeed> GunTowerSeeds()
{
    // Every seed uses section 2049 at cell (97, 134). Against the patrol entry (dtyp 5, order 7,
    // car 2, duration 100), the others change the dtyp, the order type, the car, the duration or
    // the extra keys.
    const std::string file = EffectText(GunTowerFile(0));
    const std::string patrol = GunTowerEntryText(2049, 97, 134, "5", 7, 2, "100");
    const std::vector<KindSeed> mount = TowerMountSeeds(patrol, "GunTow0.des", GunTowerFile(0), "GunTurret");
    // arm-no pairs the patrol entry with a hand-written GunTur1.des holding only a CLUSTER
    // section, with ArmR written as NO in capitals and ArmL as no. empty-file gives GunTow0.des no
    // text at all.
    return {
        {"patrol", patrol, "GunTow0.des", file},
        {"attack", GunTowerEntryText(2049, 97, 134, "5", 8, 6, "100"), "GunTow0.des", file},
        {"wait", GunTowerEntryText(2049, 97, 134, "5", 1, 0, "0", {{"card", "3"}}), "GunTow0.des", file},
        {"no-order", GunTowerEntryText(2049, 97, 134, "5", 0, 0, "0"), "GunTow0.des", file},
        {"bad-dtyp", GunTowerEntryText(2049, 97, 134, "4", 7, 2, "100"), "GunTow0.des", file},
        mount[0],
        mount[1],
        {"arm-no", patrol, "GunTur1.des", "[CLUSTER]\nBody=gtbody.mod\nArmR=NO\nArmL=no\n"},
        {"empty-file", patrol, "GunTow0.des", ""},
    };
}

} // namespace fixturegen
