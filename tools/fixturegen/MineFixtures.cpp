/*
 * Builds the mine kind's fixtures (the fixed and hunting description files, the ball model and the
 * mines scenario) and the Kinds fuzz seeds for mines. MineFile gives both description files from
 * one template, which differs only in the kinetic strength. MineEntryText writes one squadron
 * section, reused by MineScenarioText and by every seed.
 */
#include "tools/fixturegen/MineFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

} // namespace

EffectFile MineFile(bool hunting)
{
    // Hunting mines strike harder (KineticStrength 400 against 300); the kinetic shield comes from
    // mine::Shield, and the shock shield is 100 in both files.
    return {
        {"CLUSTER", {{"Name", "mine.mod"}}},
        {"Size", {{"Scale", "1.0"}}},
        {"Defense", {{"KineticShield0", Number(mine::Shield)}, {"ShockShield0", "100"}}},
        {"Offense", {{"KineticStrength", hunting ? "400" : "300"}, {"ShockStrength", "0"}}},
        {"Collision", {{"RadiusScale", "1.0"}}},
        {"Noise", {{"Level", "1"}}},
        {"Kinematics", {{"MaxVelocity", "200.0"}}},
    };
}

std::string MineEntryText(int section, int x, int y, const std::string& dtyp, const std::string& num,
                          const std::string& hei, const std::string& dis,
                          const std::vector<std::pair<std::string, std::string>>& more)
{
    // The id is the section number less 2047, so [Movable2049] gets id 2 and [Movable2050] id 3;
    // pz and iff are always 0, and the keys in more follow these ten in their given order.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2058"}, {"id", Number(section - 2047)}, {"px", Number(x)}, {"py", Number(y)}, {"pz", "0"},
        {"iff", "0"},    {"hei", hei},                   {"dis", dis},      {"num", num},      {"dtyp", dtyp}};
    for (const auto& key : more)
        keys.push_back(key);
    return SectionText("Movable" + Number(section), keys);
}

std::string MineScenarioText(int endType)
{
    // Two columns of three mines with hei 9 and dis 2: dtyp 28 with the goal condition and the
    // info texts, then dtyp 27; the seeds pair 28 with Mine1.des and 27 with Mine0.des.
    return ScenarioText(endType) + PlayerEntryText() +
           MineEntryText(2049, mine::HuntX, mine::HuntY, "28", "3", "9", "2",
                         {{"wccond0", "2"}, {"inf", "Minen"}, {"infe", "Mines"}, {"inff", "Mines"}}) +
           MineEntryText(2050, mine::FixedX, mine::FixedY, "27", "3", "9", "2");
}

void AddMines(DataSet& set)
{
    set.Add(kFixedMineFile, TextBytes(EffectText(MineFile(false))));
    set.Add(kHuntingMineFile, TextBytes(EffectText(MineFile(true))));
    // 8 segments and 3 bands give 8 x (3 + 2) = 40 textured patches.
    set.Add("vfx\\module\\mine.mod", ModelFile(BallModel(mine::BallRadius, 8, 3, "rock")));
    set.Add(kMineScenario, TextBytes(MineScenarioText()));
}

std::vector<KindSeed> MineSeeds()
{
    const std::string hunting = EffectText(MineFile(true));
    const std::string fixed = EffectText(MineFile(false));
    const std::string entry = MineEntryText(2049, mine::HuntX, mine::HuntY, "28", "3", "9", "2");
    // A copy of the hunting file whose CLUSTER Name points to nothing.mod, a model AddMines writes
    // no file for.
    EffectFile noModel = MineFile(true);
    SetKey(noModel, "CLUSTER", "Name", "nothing.mod");
    // Each seed changes one thing from a plain column: a dtyp of neither file (29), a negative or
    // zero count, cell (255, 255) with negative height and distance, the unknown model, or an
    // empty description file.
    return {
        {"hunting-column", entry, "Mine1.des", hunting},
        {"fixed-column", MineEntryText(2049, 10, 10, "27", "5", "2", "1.5"), "Mine0.des", fixed},
        {"other-dtyp", MineEntryText(2049, 10, 10, "29", "3", "2", "1.5"), "Mine1.des", hunting},
        {"negative-num", MineEntryText(2049, 10, 10, "28", "-3", "2", "1.5"), "Mine1.des", hunting},
        {"no-mines", MineEntryText(2049, 10, 10, "28", "0", "2", "1.5"), "Mine1.des", hunting},
        {"deep-column", MineEntryText(2049, 255, 255, "28", "40", "-400", "-9", {{"sle", "0"}}), "Mine1.des",
         hunting},
        {"unknown-model", entry, "Mine1.des", EffectText(noModel)},
        {"empty-file", entry, "Mine1.des", ""},
    };
}

} // namespace fixturegen
