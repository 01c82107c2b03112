/*
 * Generates the cargo-ship test data: ship files listing their connected cargo blocks, block files
 * with turret sections, two box models, a scenario in which one freighter travels between two
 * points, and the fuzz seeds. CargoShipFile and ModuleBlockFile build section lists that
 * EffectText turns into text. CargoShipEntryText builds a scenario entry, with empty orders added.
 * AddCargoShips writes all of this, plus the turrets, into a DataSet. CargoShipSeeds derives valid
 * entries and broken files from the same builders.
 */
#include "tools/fixturegen/CargoShipFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TurretFixtures.h"

#include <cstdio>

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

// Two decimals: 30.0f gives "30.00" and -20.0f gives "-20.00".
std::string Float(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    return text;
}

// The armed ships: three hull sections in a row along +y.
const std::vector<cargo::BlockLink>& ArmedShip()
{
    // Built once; each link gives a block's name, then its reference and side as written into its
    // CargoBlock section.
    static const std::vector<cargo::BlockLink> blocks = {{"cblock0", 0, 0}, {"cblock2", 0, 4}, {"cblock0", 1, 4}};
    return blocks;
}

std::vector<cargo::BlockLink> ConvoyBlocks()
{
    // A fresh copy each call, so a seed can edit its own list without changing the shared one.
    return std::vector<cargo::BlockLink>(std::begin(cargo::Convoy), std::end(cargo::Convoy));
}

} // namespace

EffectFile CargoShipFile(const std::vector<cargo::BlockLink>& blocks, int hull, int shock)
{
    using namespace cargo;
    EffectFile file;
    file.push_back({"Defense", {{"KineticShield0", Number(hull)}, {"ShockShield0", Number(shock)}}});
    file.push_back({"Offense", {{"KineticStrength", "200"}, {"ShockStrength", "0"}}});
    file.push_back({"Kinematics",
                    {{"MaxAngleAccelerationA", "1.0"},
                     {"MaxAngleAccelerationB", "1.0"},
                     {"MaxAngleAccelerationC", "1.0"},
                     {"MaxAngleVelocityA", "0.3"},
                     {"MaxAngleVelocityB", "0.3"},
                     {"MaxAngleVelocityC", "0.3"},
                     {"AngleFrictionA", "1.0"},
                     {"AngleFrictionB", "1.0"},
                     {"AngleFrictionC", "1.0"},
                     {"MaxOrientationAcceleration", "60.0"},
                     {"MaxOrientationRetardation", "-80.0"},
                     {"MaxVelocity", Float(MaxVelocity)},
                     {"MinVelocity", "0.0"},
                     {"OrientationFrictionX", "1.0"},
                     {"OrientationFrictionY", "0.2"},
                     {"OrientationFrictionZ", "1.0"}}});
    file.push_back({"Collision", {{"RadiusScale", "1.0"}}});
    // Sections CargoBlock0, CargoBlock1, ... follow the list order. An empty list writes none,
    // which is the no-blocks seed.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        file.push_back({"CargoBlock" + Number(static_cast<int>(i)),
                        {{"Name", blocks[i].name},
                         {"ConnectReference", Number(blocks[i].reference)},
                         {"ConnectSide", Number(blocks[i].sides)}}});
    file.push_back({"Noise", {{"Level", "2"}}});
    return file;
}

EffectSection BlockTurretSection(int i, const std::string& turret, int patch, float x, float y, float z,
                                 const std::string& plane)
{
    // Alpha is always "0", and positions are written with two decimals.
    return {"Turret" + Number(i),
            {{"Name", turret},
             {"Alpha", "0"},
             {"PatchNumber", Number(patch)},
             {"RelativePositionX", Float(x)},
             {"RelativePositionY", Float(y)},
             {"RelativePositionZ", Float(z)},
             {"Plane", plane}}};
}

EffectFile ModuleBlockFile(int n)
{
    using namespace cargo;
    EffectFile file;
    // Block 1 uses cnode.mod with shading "g"; every other block uses cblock.mod with "F".
    file.push_back({"Display", {{"ShadingMode", n == 1 ? "g" : "F"}}});
    file.push_back({"CLUSTER", {{"Base", n == 1 ? "cnode.mod" : "cblock.mod"}}});
    file.push_back({"Size", {{"Scale", "1.0"}}});
    file.push_back({"Defense", {{"KineticShield0", Number(BlockHull)}, {"ShockShield0", Number(BlockShock)}}});
    file.push_back({"Offense", {{"KineticStrength", "100"}, {"ShockStrength", "0"}}});
    file.push_back({"Collision", {{"RadiusScale", "0.8"}}});
    // Block 0 carries two top turrets at x = -30 and 30. Block 1 carries one two-armed turret on
    // the side patch at z = 10, plane "yz". Any other n has no turret, so block 2 starts empty.
    if (n == 0) {
        file.push_back(BlockTurretSection(0, turret::OneArm, TopPatch, -30.0f, 0.0f, 0.0f, "xy"));
        file.push_back(BlockTurretSection(1, turret::TwoArms, TopPatch, 30.0f, 0.0f, 0.0f, "XY"));
    } else if (n == 1) {
        file.push_back(BlockTurretSection(0, turret::TwoArms, SidePatch, 0.0f, 0.0f, 10.0f, "yz"));
    }
    file.push_back({"Noise", {{"Level", "1"}}});
    return file;
}

std::string CargoShipEntryText(int section, int x, int y, const std::string& dtyp, int card,
                               const std::vector<std::pair<std::string, std::string>>& more)
{
    // id is the section minus 2047, giving 2 for 2049. The extra keys follow the fixed ones and
    // come before whatever AddEmptyOrders adds.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2063"}, {"id", Number(section - 2047)}, {"px", Number(x)},  {"py", Number(y)},
        {"pz", "0"},     {"iff", "0"},                   {"dtyp", dtyp},     {"card", Number(card)}};
    for (const auto& key : more)
        keys.push_back(key);
    AddEmptyOrders(keys);
    return SectionText("Movable" + Number(section), keys);
}

std::string CargoShipScenarioText(int endType)
{
    using namespace cargo;
    const std::string y = Number(StartY);
    // Two orders at the start row, first to EastX and then to WestX, both at speed 100 and height
    // CruiseSteps. The ship is entered with dtyp 68 and the Card value.
    return ScenarioText(endType) + PlayerEntryText() +
           CargoShipEntryText(Section, StartX, StartY, "68", Card,
                              {{"hei", Number(CruiseSteps)},
                               {"o0typ", "2"},
                               {"o0refx", Number(EastX)},
                               {"o0refy", y},
                               {"o0vel", "100"},
                               {"o0hei", Number(CruiseSteps)},
                               {"o1typ", "2"},
                               {"o1refx", Number(WestX)},
                               {"o1refy", y},
                               {"o1vel", "100"},
                               {"o1hei", Number(CruiseSteps)},
                               {"wccond0", "2"},
                               {"inf", "Frachter"},
                               {"infe", "Freighter"},
                               {"inff", "Cargo"}});
}

void AddCargoShips(DataSet& set)
{
    using namespace cargo;
    // Ten convoy ships cship0 to cship9, then eleven armed ships bship0 to bship10 (the bound is
    // <= 10), then blocks cblock0 to cblock2.
    for (int n = 0; n < 10; ++n)
        set.Add("vfx\\sobjects\\cship" + Number(n) + ".des", TextBytes(EffectText(CargoShipFile(ConvoyBlocks()))));
    for (int n = 0; n <= 10; ++n)
        set.Add("vfx\\sobjects\\bship" + Number(n) + ".des", TextBytes(EffectText(CargoShipFile(ArmedShip()))));
    for (int n = 0; n < 3; ++n)
        set.Add("vfx\\sobjects\\cblock" + Number(n) + ".des", TextBytes(EffectText(ModuleBlockFile(n))));
    // The blocks mount the turret files, so those are added here too.
    AddTurrets(set);
    // cblock.mod is a box centred on the origin. cnode.mod is centred in x and y but runs from
    // NodeBottom to NodeTop in z.
    set.Add("vfx\\module\\cblock.mod", ModelFile(BoxModel(-BlockHalfX, BlockHalfX, -BlockHalfY, BlockHalfY,
                                                     -BlockHalfZ, BlockHalfZ, "plate")));
    set.Add("vfx\\module\\cnode.mod",
            ModelFile(BoxModel(-NodeHalf, NodeHalf, -NodeHalf, NodeHalf, NodeBottom, NodeTop, "check")));
    set.Add(kCargoShipScenario, TextBytes(CargoShipScenarioText()));
}

std::vector<KindSeed> CargoShipSeeds()
{
    using namespace cargo;
    const std::string ship = EffectText(CargoShipFile(ConvoyBlocks()));
    // The seeds share a cell (96, 132) and section 2049; this one has one order of type 9.
    const std::string route = CargoShipEntryText(
        2049, 96, 132, "68", 2,
        {{"o0typ", "9"}, {"o0refx", "100"}, {"o0refy", "132"}, {"o0vel", "100"}, {"o0hei", "2"}});
    std::vector<BlockLink> badReference = ConvoyBlocks();
    // The fourth block's reference is changed to 5.
    badReference[3].reference = 5;
    EffectFile badPlane = ModuleBlockFile(1);
    // Block 1's only turret gets plane "xz" instead of "yz".
    SetKey(badPlane, "Turret0", "Plane", "xz");
    EffectFile manyTurrets = ModuleBlockFile(2);
    // Ten one-armed top turrets on the otherwise empty block 2, with x running from -50 to 40 in
    // steps of 10.
    for (int i = 0; i < 10; ++i)
        manyTurrets.push_back(BlockTurretSection(i, turret::OneArm, TopPatch, -50.0f + 10.0f * static_cast<float>(i),
                                                 0.0f, 0.0f, "xy"));
    // The entries vary dtyp, card and order type against the same convoy ship file. bad-dtyp uses
    // "88", and empty-file gives cblock0 no text at all.
    return {
        {"route", route, "cship0.des", ship},
        {"wait", CargoShipEntryText(2049, 96, 132, "78", 9, {{"o0typ", "1"}, {"o0dur", "2"}}), "cship0.des", ship},
        {"patrol", CargoShipEntryText(2049, 96, 132, "91", 3, {{"o0typ", "3"}, {"o0refx", "97"}, {"o0refy", "132"}, {"o0vel", "50"}, {"o0dur", "2"}}),
         "cship0.des", ship},
        {"explode", CargoShipEntryText(2049, 96, 132, "68", 0, {{"o0typ", "11"}, {"o0dur", "1"}, {"o0con", "2"}}), "cship0.des", ship},
        {"no-orders", CargoShipEntryText(2049, 96, 132, "68", 0, {}), "cship0.des", ship},
        {"bad-dtyp", CargoShipEntryText(2049, 96, 132, "88", 0, {}), "cship0.des", ship},
        {"bad-reference", route, "cship0.des", EffectText(CargoShipFile(badReference))},
        {"no-blocks", route, "cship0.des", EffectText(CargoShipFile({}))},
        {"bad-plane", route, "cblock1.des", EffectText(badPlane)},
        {"many-turrets", route, "cblock2.des", EffectText(manyTurrets)},
        {"empty-file", route, "cblock0.des", ""},
    };
}

} // namespace fixturegen
