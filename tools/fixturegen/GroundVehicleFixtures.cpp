/*
 * Builds the ground vehicle kind's fixture data as text. GroundVehicleFile assembles the
 * description's sections. GroundVehicleEntryText turns a cell and order keys into one [Movable]
 * entry. GroundVehicleScenarioText joins the scenario header, the player's entry and two vehicle
 * entries. AddGroundVehicles writes the description, the cube model and the scenario into a
 * DataSet. GroundVehicleSeeds pairs vehicle entries with intact, altered or empty description
 * text.
 */
#include "tools/fixturegen/GroundVehicleFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

// Decimal text of n via std::to_string; for example, -35 becomes "-35".
std::string Number(int n)
{
    return std::to_string(n);
}

} // namespace

EffectFile GroundVehicleFile()
{
    // The shields come from the gvehicle constants, but MaxVelocity, VelocityIncrease and
    // VelocityDecrease are literals that match gvehicle::MaxVelocity, VelocityIncrease and
    // VelocityDecrease only by value, so a change to either side must be made on both.
    return {
        {"CLUSTER", {{"Base", "gvehicle.mod"}}},
        {"Size", {{"Scale", "1.0"}}},
        {"Defense", {{"KineticShield0", Number(gvehicle::HullShield)}, {"ShockShield0", Number(gvehicle::ShockShield)}}},
        {"Offense", {{"KineticStrength", "100"}, {"ShockStrength", "0"}}},
        {"Collision", {{"RadiusScale", "1.0"}}},
        {"Kinematics",
         {{"MaxAngleAccelerationA", "8.0"},
          {"MaxAngleAccelerationB", "8.0"},
          {"MaxAngleAccelerationC", "8.0"},
          {"MaxAngleVelocityA", "1.5"},
          {"MaxAngleVelocityB", "1.5"},
          {"MaxAngleVelocityC", "1.5"},
          {"AngleFrictionA", "4.0"},
          {"AngleFrictionB", "4.0"},
          {"AngleFrictionC", "4.0"},
          {"MaxOrientationAcceleration", "200.0"},
          {"MaxOrientationRetardation", "-250.0"},
          {"MaxVelocity", "120.0"},
          {"MinVelocity", "0.0"},
          {"OrientationFrictionX", "1.0"},
          {"OrientationFrictionY", "0.5"},
          {"OrientationFrictionZ", "1.0"},
          {"MinClimbingAngle", "-35"},
          {"MaxClimbingAngle", "35"},
          {"VelocityIncrease", "0.5"},
          {"VelocityDecrease", "0.8"}}},
        {"Shadow", {{"Brightness", "-3.0"}, {"Range", "1.0"}}},
        {"Noise", {{"Level", "1"}}},
    };
}

std::string GroundVehicleEntryText(int section, int x, int y,
                                   const std::vector<std::pair<std::string, std::string>>& orderKeys)
{
    // The fixed keys come first and the caller's keys follow in the order given. The id is the
    // section minus 2047, so section 2049 gets id 2 and 2050 gets id 3.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2053"}, {"id", Number(section - 2047)}, {"px", Number(x)}, {"py", Number(y)}, {"pz", "0"},
        {"iff", "0"}};
    for (const auto& key : orderKeys)
        keys.push_back(key);
    AddEmptyOrders(keys);
    return SectionText("Movable" + Number(section), keys);
}

std::string GroundVehicleScenarioText(int endType)
{
    // A route of three cells ahead of the ship, driven round; a patrol
    // beside it.
    const int x = DemoShipX, y = DemoShipY + 3;
    // Vehicle 2049 goes from (x, y) to (x + 2, y), takes order type 9 towards (x + 2, y + 2), then
    // returns to (x, y), all at velocity 80 and height 0. Vehicle 2050 starts three cells west at
    // (x - 3, y) with order type 3 about its own cell, radius 30 and duration 900.
    return ScenarioText(endType) + PlayerEntryText() +
           GroundVehicleEntryText(2049, x, y,
                                  {{"o0typ", "2"}, {"o0refx", Number(x + 2)}, {"o0refy", Number(y)}, {"o0vel", "80"},
                                   {"o0hei", "0"}, {"o1typ", "9"}, {"o1refx", Number(x + 2)}, {"o1refy", Number(y + 2)},
                                   {"o1vel", "80"}, {"o1hei", "0"}, {"o2typ", "2"}, {"o2refx", Number(x)},
                                   {"o2refy", Number(y)}, {"o2vel", "80"}, {"o2hei", "0"}, {"inf", "Fahrzeug"},
                                   {"infe", "Vehicle"}, {"inff", "Vehicule"}}) +
           GroundVehicleEntryText(2050, x - 3, y,
                                  {{"o0typ", "3"}, {"o0refx", Number(x - 3)}, {"o0refy", Number(y)}, {"o0vel", "60"},
                                   {"o0mih", "0"}, {"o0mah", "0"}, {"o0rad", "30"}, {"o0dur", "900"}});
}

void AddGroundVehicles(DataSet& set)
{
    set.Add(kGroundVehicleFile, TextBytes(EffectText(GroundVehicleFile())));
    // The cube's name matches the CLUSTER Base key "gvehicle.mod"; its half side is
    // gvehicle::HalfSide (20) and its material is rock.
    set.Add("vfx\\module\\gvehicle.mod", ModelFile(CubeModel(gvehicle::HalfSide, {"rock"})));
    set.Add(kGroundVehicleScenario, TextBytes(GroundVehicleScenarioText()));
}

std::vector<KindSeed> GroundVehicleSeeds()
{
    // Every seed names gvehicle.des. The route entry starts at cell (100, 131) with one go-to
    // order to (102, 131), and three seeds share it.
    const std::string file = EffectText(GroundVehicleFile());
    const std::string route = GroundVehicleEntryText(2049, 100, 131, {{"o0typ", "2"}, {"o0refx", "102"}, {"o0refy", "131"}, {"o0vel", "80"}});
    // A fresh copy whose CLUSTER Base becomes nothing.mod, so the shared file text above keeps
    // gvehicle.mod.
    EffectFile noModel = GroundVehicleFile();
    SetKey(noModel, "CLUSTER", "Base", "nothing.mod");
    // The edge seeds do one of three things. One places the entry at cell (255, 255) with a patrol
    // about (0, 0) at velocity -50, radius 0 and sle 0. Another gives order type 10 in a seed
    // holding only this vehicle. A third supplies an empty description text.
    return {
        {"route", route, "gvehicle.des", file},
        {"no-orders", GroundVehicleEntryText(2049, 10, 10, {}), "gvehicle.des", file},
        {"infiltrate-nobody", GroundVehicleEntryText(2049, 10, 10, {{"o0typ", "10"}, {"o0vel", "50"}, {"o0ene", "4000"}, {"o0dur", "3"}}),
         "gvehicle.des", file},
        {"patrol-edge", GroundVehicleEntryText(2049, 255, 255, {{"o0typ", "3"}, {"o0refx", "0"}, {"o0refy", "0"}, {"o0vel", "-50"}, {"o0rad", "0"}, {"o0dur", "5"}, {"sle", "0"}}),
         "gvehicle.des", file},
        {"unknown-model", route, "gvehicle.des", EffectText(noModel)},
        {"empty-file", route, "gvehicle.des", ""},
    };
}

} // namespace fixturegen
