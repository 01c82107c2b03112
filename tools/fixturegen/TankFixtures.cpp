/*
 * Builds the tank kind's fixture texts and files. TankFile and TankTurretFile produce the
 * description sections, and TankEntryText with TankAttackOrder produces a scenario's [Movable]
 * entry. TankScenarioText joins two such entries to the common scenario text and the player's
 * entry. AddTanks writes the five tank descriptions, two turret descriptions, four box models and
 * the scenario into a DataSet. TankSeeds pairs entry texts with description texts, good and
 * faulty, for the kind's tests; no function here keeps state between calls.
 */
#include "tools/fixturegen/TankFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

// Even n carries a gun turret and odd n a fixed gun, so of tank0..tank4 the turret tanks are 0, 2
// and 4, and the fixed-gun tanks are 1 and 3.
bool HasTurret(int n)
{
    return n % 2 == 0;
}

} // namespace

// Starts from the gun tower's turret with the same arm count and swaps in the tank's models; ArmL
// is set to tkarm.mod only when arms is 2.
EffectFile TankTurretFile(int arms)
{
    EffectFile file = GunTurretFile(arms);
    SetKey(file, "CLUSTER", "Body", "tkbody.mod");
    SetKey(file, "CLUSTER", "ArmR", "tkarm.mod");
    if (arms == 2)
        SetKey(file, "CLUSTER", "ArmL", "tkarm.mod");
    return file;
}

EffectFile TankFile(int n)
{
    using namespace tank;
    EffectFile file;
    // Only tank2 and tank3 are scaled, by 1.25; tank0, tank1 and tank4 keep 1.0.
    file.push_back({"Size", {{"Scale", n == 2 || n == 3 ? "1.25" : "1.0"}}});
    // CLUSTER is built here but pushed inside each branch, because the fixed-gun branch adds its
    // gun keys first; push_back stores a copy, so keys added after the push would not reach the
    // file.
    EffectSection cluster{"CLUSTER", {{"Base", "tank.mod"}}};
    if (HasTurret(n)) {
        file.push_back(cluster);
        // Of the turret tanks, tank2 names the two-arm tanktur2, and tank0 and tank4 the one-arm
        // tanktur1; the turret sits on the hull's top patch in the xy plane.
        file.push_back({"GunTurret",
                        {{"Name", n == 2 ? "tanktur2" : "tanktur1"},
                         {"Alpha", "0"},
                         {"PatchNumber", Number(TopPatch)},
                         {"RelativePositionX", "0"},
                         {"RelativePositionY", "0"},
                         {"RelativePositionZ", "0"},
                         {"Plane", "xy"}}});
    } else {
        cluster.keys.push_back({"Gun", "tkgun.mod"});
        cluster.keys.push_back({"GunOffsetX", "0"});
        cluster.keys.push_back({"GunOffsetY", "20"});
        cluster.keys.push_back({"GunOffsetZ", "28"});
        file.push_back(cluster);
        // The fixed-gun tank also gets a static gun point 50 units along +y, an empty Engine
        // section and a two-state volley cycle of 0.5 each with tolerance 0.1.
        file.push_back({"StaticGun", {{"Relative0X", "0"}, {"Relative0Y", "50"}, {"Relative0Z", "0"}}});
        file.push_back({"Engine", {}});
        file.push_back({"VolleyGun",
                        {{"State0", "a"},
                         {"Duration0", "0.5"},
                         {"Tolerance0", "0.1"},
                         {"State1", "p"},
                         {"Duration1", "0.5"},
                         {"Tolerance1", "0.1"}}});
    }
    // The shields come from the tank constants, but the Kinematics velocities below are literals
    // that repeat tank::MaxVelocity, MinVelocity, VelocityIncrease and VelocityDecrease, so the
    // two stay equal only if they are changed together.
    file.push_back({"Defense", {{"KineticShield0", Number(KineticShield)}, {"ShockShield0", Number(ShockShield)}}});
    file.push_back({"Offense", {{"KineticStrength", "60"}, {"ShockStrength", "0"}}});
    file.push_back({"Collision", {{"RadiusScale", "1.0"}}});
    file.push_back({"Kinematics",
                    {{"MaxAngleAccelerationA", "6.0"},
                     {"MaxAngleAccelerationB", "6.0"},
                     {"MaxAngleAccelerationC", "6.0"},
                     {"MaxAngleVelocityA", "1.2"},
                     {"MaxAngleVelocityB", "1.2"},
                     {"MaxAngleVelocityC", "1.2"},
                     {"AngleFrictionA", "4.0"},
                     {"AngleFrictionB", "4.0"},
                     {"AngleFrictionC", "4.0"},
                     {"MaxOrientationAcceleration", "200.0"},
                     {"MaxOrientationRetardation", "-250.0"},
                     {"MaxVelocity", "150.0"},
                     {"MinVelocity", "60.0"},
                     {"OrientationFrictionX", "1.0"},
                     {"OrientationFrictionY", "0.5"},
                     {"OrientationFrictionZ", "1.0"},
                     {"MinClimbingAngle", "-35"},
                     {"MaxClimbingAngle", "35"},
                     {"VelocityIncrease", "0.5"},
                     {"VelocityDecrease", "0.8"}}});
    file.push_back({"Attack",
                    {{"AlignProbabilityHook", "0.25"},
                     {"AlignProbabilityCross", "0.25"},
                     {"AlignProbabilityRetain", "0.25"},
                     {"AlignProbabilityChange", "0.25"},
                     {"AlignProbabilityHit", "0.5"},
                     {"MinAlignRadius", "500"},
                     {"MaxAlignRadius", "800"},
                     {"MinAlignTime", "3"},
                     {"MaxAlignTime", "6"},
                     {"MinAttackTime", "3"},
                     {"MaxAttackTime", "5"}}});
    // A dark spot within 700 units (a cell and some) of the hull.
    file.push_back({"Shadow", {{"Brightness", "-0.7"}, {"Range", "700"}}});
    // The magazine point lies 45 units back along y and 20 up, just under the hull's 24-unit top.
    file.push_back({"BuzzerMagazine",
                    {{"Type", "0"},
                     {"RelativeX", "0.0"},
                     {"RelativeY", "-45.0"},
                     {"RelativeZ", "20.0"},
                     {"EjectRange", "50"},
                     {"EjectProbability", "0.5"},
                     {"EjectDelay", "3.0"},
                     {"EjectVelocity", "100.0"}}});
    file.push_back({"Noise", {{"Level", "2"}}});
    return file;
}

// The id is the section number less 2047, so [Movable2049] gets id 2 and [Movable2050] id 3; pz,
// iff, tor and ntor are 0 for every tank.
std::string TankEntryText(int section, int x, int y, const std::string& dtyp,
                          const std::vector<std::pair<std::string, std::string>>& more)
{
    using namespace tank;
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2051"},       {"id", Number(section - 2047)}, {"px", Number(x)},    {"py", Number(y)},
        {"pz", "0"},           {"iff", "0"},                   {"gun", Number(Gun)}, {"tor", "0"},
        {"ntor", "0"},         {"eng", Number(Engine)},        {"dtyp", dtyp},       {"sen", Number(Sensor)},
        {"senr", Number(SensorRange)}};
    // The caller's keys are merged before the empty orders are added, so AddEmptyOrders sees which
    // order keys were given.
    MergeKeys(keys, more);
    AddEmptyOrders(keys);
    return SectionText("Movable" + Number(section), keys);
}

std::vector<std::pair<std::string, std::string>> TankAttackOrder(int n, int x, int y, int rad, int vel, int dur,
                                                                 int enemy)
{
    // Every key carries the order's prefix, so n = 0 gives o0typ, o0refx and so on; mih and mah
    // are always 0.
    const std::string o = "o" + Number(n);
    return {{o + "typ", "4"},         {o + "refx", Number(x)},     {o + "refy", Number(y)}, {o + "vel", Number(vel)},
            {o + "mih", "0"},         {o + "mah", "0"},            {o + "rad", Number(rad)}, {o + "dur", Number(dur)},
            {o + "ene", Number(enemy)}};
}

std::string TankScenarioText(int endType)
{
    using namespace tank;
    // Both tanks attack the ship's own cell within radius 20, at speed 80, for 100000, against
    // section 2048. Only the turret tank carries the inf, infe and inff name texts. Its dtyp 2 and
    // the fixed tank's dtyp 3 are the first two entries of the header's dtyp list.
    auto turretKeys = TankAttackOrder(0, ShipX, ShipY, 20, 80, 100000, 2048);
    turretKeys.push_back({"inf", "Panzer"});
    turretKeys.push_back({"infe", "Tank"});
    turretKeys.push_back({"inff", "Char"});
    // The ship faces south (card 4), up the hill toward the tanks.
    return ScenarioText(endType) + PlayerEntryText(ShipX, ShipY, 4, 4) +
           TankEntryText(TurretSection, TurretX, TurretY, "2", turretKeys) +
           TankEntryText(FixedSection, FixedX, FixedY, "3", TankAttackOrder(0, ShipX, ShipY, 20, 80, 100000, 2048));
}

void AddTanks(DataSet& set)
{
    using namespace tank;
    // Five descriptions, tank0.des to tank4.des, one for each TankFile index.
    for (int n = 0; n < 5; ++n)
        set.Add("vfx\\sobjects\\tank" + Number(n) + ".des", TextBytes(EffectText(TankFile(n))));
    set.Add("vfx\\sobjects\\tanktur1.des", TextBytes(EffectText(TankTurretFile(1))));
    set.Add("vfx\\sobjects\\tanktur2.des", TextBytes(EffectText(TankTurretFile(2))));
    // The hull spans x -30..30, y -45..45 and z 0..24 from the tank constants: 60 wide, 90 long
    // and 24 high, standing on its origin.
    set.Add("vfx\\module\\tank.mod",
            ModelFile(BoxModel(-HalfWidth, HalfWidth, -HalfLength, HalfLength, 0.0f, Height, "rock")));
    // The barrel and the arm run 0..50 and 0..48 along +y with square sections of 6 and 8; the
    // turret body is 32 by 32 and 20 high.
    set.Add("vfx\\module\\tkgun.mod", ModelFile(BoxModel(-3.0f, 3.0f, 0.0f, 50.0f, -3.0f, 3.0f, "check")));
    set.Add("vfx\\module\\tkbody.mod", ModelFile(BoxModel(-16.0f, 16.0f, -16.0f, 16.0f, 0.0f, 20.0f, "check")));
    set.Add("vfx\\module\\tkarm.mod", ModelFile(BoxModel(-4.0f, 4.0f, 0.0f, 48.0f, -4.0f, 4.0f, "check")));
    // The scenario is written with the default end type 3.
    set.Add(kTankScenario, TextBytes(TankScenarioText()));
}

std::vector<KindSeed> TankSeeds()
{
    // The two base texts are built once and shared by every seed that uses an unchanged file.
    const std::string turretTank = EffectText(TankFile(0));
    const std::string fixedTank = EffectText(TankFile(1));
    // Seed entries stand at cell 97, 134, inside the demo floor's flat stretch (x 0..127, y
    // 128..255). They attack cell 100, 128 with radius 10, speed 80 and duration 100 against
    // section 2048.
    const std::string attack = TankEntryText(2049, 97, 134, "2", TankAttackOrder(0, 100, 128, 10, 80, 100, 2048));
    EffectFile badPlane = TankFile(0);
    // Each faulty file changes one key of a good file: the turret plane becomes xz instead of xy,
    // and the gun becomes a model that AddTanks never writes.
    SetKey(badPlane, "GunTurret", "Plane", "xz");
    EffectFile noGun = TankFile(1);
    SetKey(noGun, "CLUSTER", "Gun", "nothing.mod");
    // Each seed gives a name, an entry text, a description file name and that file's text. The
    // entry's dtyp (2 turret, 3 fixed) matches its file, except in bad-dtyp, whose 5 is outside
    // the header's list. infiltrate-nobody targets enemy 4000, which no seed entry has, from cell
    // 10, 10; that cell is about 76 from the hill's centre at 64, 64, outside its radius of 40.
    return {
        {"attack-turret", attack, "tank0.des", turretTank},
        {"attack-fixed", TankEntryText(2049, 97, 134, "3", TankAttackOrder(0, 100, 128, 10, 80, 100, 2048)),
         "tank1.des", fixedTank},
        {"ambush", TankEntryText(2049, 97, 134, "3", {{"o0typ", "6"}, {"o0refx", "98"}, {"o0refy", "130"},
                                                      {"o0vel", "60"}, {"o0mih", "40"}, {"o0dur", "20"},
                                                      {"o0car", "4"}, {"o0ene", "2048"}}),
         "tank1.des", fixedTank},
        {"patrol", TankEntryText(2049, 97, 134, "2", {{"o0typ", "3"}, {"o0refx", "97"}, {"o0refy", "134"},
                                                      {"o0vel", "60"}, {"o0rad", "10"}, {"o0dur", "50"}}),
         "tank0.des", turretTank},
        {"infiltrate-nobody", TankEntryText(2049, 10, 10, "3", {{"o0typ", "10"}, {"o0vel", "50"}, {"o0ene", "4000"},
                                                                {"o0dur", "3"}}),
         "tank1.des", fixedTank},
        {"no-orders", TankEntryText(2049, 10, 10, "2", {}), "tank0.des", turretTank},
        {"bad-dtyp", TankEntryText(2049, 97, 134, "5", {}), "tank0.des", turretTank},
        {"bad-plane", attack, "tank0.des", EffectText(badPlane)},
        {"unknown-gun", TankEntryText(2049, 97, 134, "3", {}), "tank1.des", EffectText(noGun)},
        {"empty-file", attack, "tank0.des", ""},
    };
}

} // namespace fixturegen
