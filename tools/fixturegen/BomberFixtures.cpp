/*
 * Generates the bomber test data. Member description files are built from the scout's file text,
 * with the scale replaced and Turret sections appended. Alongside them come a stretched cube
 * model, a scenario with one hunting bomber, and the seed cases for the kind fuzz target. Top and
 * Bottom make turret mounts on the hull's two patches, and BomberMembers fixes each member's
 * mounts. BomberFileText and the entry builders turn these into text; AddBombers puts every file
 * into a DataSet, and BomberSeeds derives valid and broken variants from the first member.
 */
#include "tools/fixturegen/BomberFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TurretFixtures.h"

#include <utility>

namespace fixturegen {

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A mount on the top patch with z 0 and plane "xy". Alpha defaults to "0.0"; the members pass
// "3.1415927" for the rear mounts that face back.
TurretMount Top(const char* name, const char* x, const char* y, const char* alpha = "0.0")
{
    return {name, alpha, std::to_string(bomber::TopPatch), x, y, "0.0", "xy"};
}

// Same as Top but on the bottom patch, with plane "XY".
TurretMount Bottom(const char* name, const char* x, const char* y, const char* alpha = "0.0")
{
    return {name, alpha, std::to_string(bomber::BottomPatch), x, y, "0.0", "XY"};
}

} // namespace

const std::vector<BomberMember>& BomberMembers()
{
    using namespace turret;
    // Built once on first use and returned by reference. BomberSeeds relies on entry 0 being
    // anbombr1 with its three mounts.
    static const std::vector<BomberMember> members = {
        {16,
         "anbombr1",
         134,
         {Top(TwoArms, "0.0", "50.0"), Top(OneArm, "0.0", "-50.0", "3.1415927"), Bottom(TwoArms, "0.0", "0.0")}},
        {40, "anbombr2", 135, {Top(TwoArms, "0.0", "40.0"), Bottom(OneArm, "0.0", "-40.0")}},
        {41,
         "atbomber",
         136,
         {Top(TwoArms, "20.0", "60.0"), Top(TwoArms, "-20.0", "60.0"), Top(OneArm, "20.0", "-60.0", "3.1415927"),
          Top(OneArm, "-20.0", "-60.0", "3.1415927"), Bottom(TwoArms, "20.0", "50.0"), Bottom(TwoArms, "-20.0", "50.0"),
          Bottom(OneArm, "20.0", "-50.0"), Bottom(OneArm, "-20.0", "-50.0")}},
        {42, "prbomber", 137, {Top(TwoArms, "0.0", "0.0")}},
        {43, "biobombr", 138, {}},
        {44,
         "russbomb",
         139,
         {Top(TwoArms, "0.0", "60.0"), Top(OneArm, "0.0", "-60.0", "3.1415927"), Bottom(TwoArms, "0.0", "40.0"),
          Bottom(OneArm, "0.0", "-40.0")}},
    };
    return members;
}

std::string BomberFileText(const std::vector<TurretMount>& turrets, const std::string& scale,
                           const std::vector<int>& numbers, int hullShield, int shockShield)
{
    // The scout's sections, read the same way, with the bomber's size.
    std::string t = "; A bomber: the scout's sections, then its turrets.\r\n";
    std::string craft = ScoutFileText(bomber::Model, hullShield, shockShield);
    // Drops the scout text's first line, up to and including the first newline. With no newline,
    // find gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    craft = craft.substr(craft.find('\n') + 1);
    const std::string size = "Scale = 1.0";
    // Only the first "Scale = 1.0" is replaced. If the scout text lacks it, the requested scale is
    // not applied; a scale of "1.0" changes nothing.
    const std::size_t at = craft.find(size);
    if (at != std::string::npos)
        craft.replace(at, size.size(), "Scale = " + scale);
    t += craft;
    for (std::size_t i = 0; i < turrets.size(); ++i) {
        const TurretMount& m = turrets[i];
        // Missing numbers fall back to the index: numbers {0, 1, 3} with three mounts give
        // sections Turret0, Turret1 and Turret3.
        const int number = i < numbers.size() ? numbers[i] : static_cast<int>(i);
        t += SectionText("Turret" + std::to_string(number), {{"Name", m.name},
                                                              {"Alpha", m.alpha},
                                                              {"PatchNumber", m.patch},
                                                              {"RelativePositionX", m.x},
                                                              {"RelativePositionY", m.y},
                                                              {"RelativePositionZ", m.z},
                                                              {"Plane", m.plane}});
    }
    return t;
}

ModelSpec BomberModel()
{
    // The demo cube made a hull: 200 long, 80 wide, 50 high, with the demo
    // cube's plate texture.
    ModelSpec spec = CubeModel(40.0f, {"plate"});
    for (ModelPosition& p : spec.positions) {
        // A coordinate of 40 becomes 40 × 200 / 80 = 100 in y and 40 × 25 / 40 = 25 in z; x is
        // unchanged.
        p.y *= bomber::Length / 80.0f;
        p.z *= 25.0f / 40.0f;
    }
    return spec;
}

std::string BomberEntryText(int section, int x, int y, int dtyp, const Keys& orderKeys, const Keys& extra)
{
    // A bomber's entry holds the scout's keys; only its type code differs
    // (an extra key among the common ones takes its place).
    Keys keys = {{"typ", "2050"}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    return ScoutEntryText(section, x, y, dtyp, orderKeys, keys);
}

std::string BomberHunterEntry(int section, int dtyp, int x, int y)
{
    // Hunts the player's squadron about its cell, and is the primary goal.
    return SectionText("Movable" + std::to_string(section), {{"typ", "2050"},
                                                             {"id", std::to_string(section - 2047)},
                                                             {"px", std::to_string(x)},
                                                             {"py", std::to_string(y)},
                                                             {"pz", "0"},
                                                             {"iff", "0"},
                                                             {"wccond0", "2"},
                                                             {"gun", "1"},
                                                             {"tor", "0"},
                                                             {"ntor", "2"},
                                                             {"eng", "2"},
                                                             {"dtyp", std::to_string(dtyp)},
                                                             {"o0typ", "4"},
                                                             {"o0refx", std::to_string(DemoShipX)},
                                                             {"o0refy", std::to_string(DemoShipY)},
                                                             {"o0vel", "80"},
                                                             {"o0mih", "2"},
                                                             {"o0mah", "40"},
                                                             {"o0rad", "30"},
                                                             {"o0dur", "900"},
                                                             {"o0ene", "2048"},
                                                             {"sen", "2"},
                                                             {"senr", "100"}});
}

std::string BomberScenarioText()
{
    // The end type is 0, followed by the player's entry and a hunter with every default.
    return ScenarioText(0) + PlayerEntryText() + BomberHunterEntry();
}

void AddBombers(DataSet& set)
{
    // The turrets they mount (a set may add them for another carrier too).
    AddTurrets(set);
    // Each member uses the default scale "1.0" and the bomber shields.
    for (const BomberMember& m : BomberMembers())
        set.Add(std::string("vfx\\sobjects\\") + m.file + ".des", TextBytes(BomberFileText(m.turrets)));
    set.Add(std::string("vfx\\module\\") + bomber::Model, ModelFile(BomberModel()));
    set.Add(std::string("vfx\\scenario\\") + kBomberScenario + ".des", TextBytes(BomberScenarioText()));
}

std::vector<KindSeed> BomberSeeds()
{
    // The first member's three mounts, the base of most seeds.
    const std::vector<TurretMount>& three = BomberMembers()[0].turrets;
    std::vector<TurretMount> ten;
    // Ten top mounts alternating two-armed and one-armed, with y running from -90 (i = 0) to 90 (i
    // = 9) in steps of 20.
    for (int i = 0; i < 10; ++i)
        ten.push_back(Top(i % 2 == 0 ? turret::TwoArms : turret::OneArm, "0.0", std::to_string(-90 + 20 * i).c_str()));
    // One plane is broken per copy: the first mount's plane becomes "xz" and the third mount's
    // becomes "qq".
    std::vector<TurretMount> badFirst = three;
    badFirst[0].plane = "xz";
    std::vector<TurretMount> badLater = three;
    badLater[2].plane = "qq";
    const std::string file = BomberFileText(three);
    // Each seed pairs a name and an entry text with one file name and that file's text. bad-dtyp
    // uses dtyp 7, which no member has. no-turrets uses biobombr, dtyp 43, which has an empty
    // mount list. empty-ring gives an entry with only a few basic keys. The two cut seeds keep the
    // first 300 characters of a turret file and three quarters of the member file.
    return {
        {"hunter", BomberHunterEntry(), "anbombr1.des", file},
        {"ten-turret-sections", BomberHunterEntry(), "anbombr1.des", BomberFileText(ten)},
        {"turret-gap", BomberHunterEntry(), "anbombr1.des", BomberFileText(three, "1.0", {0, 1, 3})},
        {"scaled", BomberHunterEntry(), "anbombr1.des", BomberFileText(three, "2.0")},
        {"bad-first-plane", BomberHunterEntry(), "anbombr1.des", BomberFileText(badFirst)},
        {"bad-later-plane", BomberHunterEntry(), "anbombr1.des", BomberFileText(badLater)},
        {"bad-dtyp", BomberHunterEntry(bomber::Section, 7), "anbombr1.des", file},
        {"no-turrets", BomberHunterEntry(bomber::Section, 43), "biobombr.des", BomberFileText({})},
        {"empty-ring",
         SectionText("Movable2049", {{"typ", "2050"}, {"id", "2"}, {"px", "100"}, {"py", "133"}, {"dtyp", "16"}}),
         "anbombr1.des", file},
        {"arm-r-no", BomberHunterEntry(), std::string(turret::OneArm) + ".des", TurretFileText("no", "no")},
        {"turret-cut-short", BomberHunterEntry(), std::string(turret::TwoArms) + ".des",
         TurretFileText("turarm.mod", "turarm.mod").substr(0, 300)},
        {"cut-short", BomberHunterEntry(), "anbombr1.des", file.substr(0, file.size() * 3 / 4)},
    };
}

} // namespace fixturegen
