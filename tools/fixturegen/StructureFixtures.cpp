/*
 * Builds the structure fixtures as bytes and text: untextured box models, the description files of
 * buildings, tubes and plate sites, their "Movable" scenario entries, and the kind seeds the tests
 * read. BoxModel stretches the shared cube into boxes standing on z = 0. BuildingFile, TubeFile
 * and SiteFile assemble EffectFile sections; Common appends the defense, offense, collision and
 * noise sections to the first two. The entry helpers turn a section number into the entry's id.
 * AddStructures writes models, descriptions and the scenario into a DataSet, and StructureSeeds
 * pairs entry texts with the description file each one names, beside variants that differ in one
 * value.
 */
#include "tools/fixturegen/StructureFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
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
    // Two decimals always, so 0.1f gives "0.10" and 1.0f gives "1.00", the form the other literal
    // values here use.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    return text;
}

// A box of plain colour standing on its origin: x and y from -0.5 to 0.5
// times the width, z from 0 to the height.
std::vector<uint8_t> BoxModel(float width, float length, float height, int colour)
{
    // The cube has half side 0.5, so its coordinates run from -0.5 to 0.5 and multiplying x and y
    // by width and length gives exactly that extent.
    ModelSpec spec = CubeModel(0.5f, {"plate"});
    for (ModelPosition& p : spec.positions) {
        p.x *= width;
        p.y *= length;
        // Shifting by 0.5 before scaling moves the base to 0: with height 0.1, z -0.5..0.5 becomes
        // 0..0.1.
        p.z = (p.z + 0.5f) * height;
    }
    for (ModelPatch& patch : spec.patches) {
        patch.textured = false;
        // Each patch takes the next colour, so the patches of one model get consecutive colours
        // starting at the given one.
        patch.colour = colour++;
    }
    return ModelFile(spec);
}

// Appended after the type's own sections. Only the shield varies; offense, collision radius and
// noise are the same for buildings and tubes.
void Common(EffectFile& file, int shield)
{
    file.push_back({"Defense", {{"KineticShield0", Number(shield)}}});
    file.push_back({"Offense", {{"KineticStrength", "100"}, {"ShockStrength", "0"}}});
    file.push_back({"Collision", {{"RadiusScale", "0.90"}}});
    file.push_back({"Noise", {{"Level", "1"}}});
}

} // namespace

EffectFile BuildingFile()
{
    EffectFile file;
    file.push_back({"Display", {{"ShadingMode", "g"}}});
    file.push_back({"CLUSTER", {{"Base", "house.mod"}}});
    file.push_back({"Size", {{"Scale", Float(structures::BuildingScale)}}});
    Common(file, structures::BuildingShield);
    return file;
}

EffectFile TubeFile()
{
    EffectFile file;
    file.push_back({"CLUSTER",
                    {{"Tube_B", "tube_b.mod"},
                     {"Tube_C", "tube_c.mod"},
                     {"Tube_X", "tube_x.mod"},
                     {"Tube_OffsetX", Float(structures::TubeOffsetX)},
                     {"Tube_OffsetY", Float(structures::TubeOffsetY)},
                     {"Tube_OffsetZ", Float(structures::TubeOffsetZ)}}});
    file.push_back({"Size", {{"Scale", "1.00"}}});
    // The tube's shield is a literal here, not a structures constant like the building's.
    Common(file, 300);
    return file;
}

EffectFile SiteFile(const std::vector<PlateRow>& plates, const std::string& shading)
{
    EffectFile file;
    file.push_back({"Display", {{"ShadingMode", shading}}});
    for (std::size_t i = 0; i < plates.size(); ++i) {
        // Every plate i gets its own numbered set of sections (Cluster0, Position0, Size0 and so
        // on). Only the one Noise section after the loop is shared, so an empty plate list yields
        // just Display and Noise.
        const std::string n = Number(static_cast<int>(i));
        const PlateRow& row = plates[i];
        file.push_back({"Cluster" + n, {{"Base", "plate.mod"}}});
        file.push_back({"Position" + n,
                        {{"Cardinal", row.cardinal},
                         {"OffsetX", Number(row.offsetX)},
                         {"OffsetY", Number(row.offsetY)},
                         {"HeightReference", Number(row.heightReference)},
                         {"SurfaceLifting", row.lifting}}});
        file.push_back({"Size" + n, {{"Scale", Float(structures::PlateScale)}}});
        file.push_back({"Defense" + n, {{"KineticShield0", "50"}}});
        file.push_back({"Offense" + n, {{"KineticStrength", "0"}, {"ShockStrength", "0"}}});
        file.push_back({"Collision" + n, {{"RadiusScale", "0.50"}}});
    }
    file.push_back({"Noise", {{"Level", "0"}}});
    return file;
}

std::vector<PlateRow> BaseSitePlates()
{
    // The second plate's HeightReference 1000 stacks it on the first; the third is offset by (1,
    // 2) with lifting "l" instead of "o".
    return {{"n", 0, 0, 0, "o"}, {"e", 0, 0, 1000, "o"}, {"s", 1, 2, 0, "l"}};
}

std::string BuildingEntryText(int section, int x, int y, const std::string& dtyp, const std::string& card,
                              const Keys& more)
{
    // The id is the section minus 2047, so section 2049 gets id 2. Keys in more go after these
    // common keys, in the order given.
    Keys keys = {{"typ", "2062"}, {"id", Number(section - 2047)}, {"px", Number(x)}, {"py", Number(y)},
                 {"pz", "0"},     {"iff", "0"},                   {"card", card},    {"dtyp", dtyp}};
    for (const auto& key : more)
        keys.push_back(key);
    return SectionText("Movable" + Number(section), keys);
}

std::string TubeEntryText(int section, int x, int y, int refx, int refy, const std::string& card, const Keys& more)
{
    Keys keys = {{"typ", "2055"},     {"id", Number(section - 2047)}, {"px", Number(x)}, {"py", Number(y)},
                 {"pz", "0"},         {"iff", "0"},                   {"refx", Number(refx)},
                 {"refy", Number(refy)}, {"card", card}};
    for (const auto& key : more)
        keys.push_back(key);
    return SectionText("Movable" + Number(section), keys);
}

std::string SiteEntryText(int section, int x, int y, int refx, int refy, const std::string& card, int siz,
                          int buityp, const Keys& more)
{
    Keys keys = {{"typ", "2056"},        {"id", Number(section - 2047)}, {"px", Number(x)},
                 {"py", Number(y)},      {"pz", "0"},                    {"iff", "0"},
                 {"refx", Number(refx)}, {"refy", Number(refy)},         {"card", card},
                 {"buityp", Number(buityp)}, {"siz", Number(siz)}};
    for (const auto& key : more)
        keys.push_back(key);
    return SectionText("Movable" + Number(section), keys);
}

// The three structures take consecutive sections 2049..2051 (ids 2, 3, 4), and the tube and site
// use their own position as refx and refy.
std::string StructuresScenarioText(int endType)
{
    using namespace structures;
    // The building waits for ever (one wait order of 1000 s, its own
    // condition never firing).
    return ScenarioText(endType) + PlayerEntryText() +
           BuildingEntryText(BuildingSection, BuildingX, BuildingY, "45", "2",
                             {{"o0typ", "1"}, {"o0dur", "1000"}, {"wccond0", "2"}, {"inf", "Haus"},
                              {"infe", "House"}, {"inff", "Maison"}}) +
           TubeEntryText(TubeSection, TubeX, TubeY, TubeX, TubeY, "0") +
           SiteEntryText(SiteSection, SiteX, SiteY, SiteX, SiteY, "0", 3, 12);
}

void AddStructureModels(DataSet& set)
{
    // Colours are spaced so that no two models share a colour. Tube sizes are in world units,
    // while house and plate are unit boxes scaled in cells by their descriptions.
    set.Add("vfx\\module\\house.mod", BoxModel(1.0f, 1.0f, 1.0f, 40));
    set.Add("vfx\\module\\tube_b.mod", BoxModel(60.0f, 640.0f, 60.0f, 50));
    set.Add("vfx\\module\\tube_c.mod", BoxModel(320.0f, 320.0f, 60.0f, 56));
    set.Add("vfx\\module\\tube_x.mod", BoxModel(640.0f, 640.0f, 60.0f, 62));
    set.Add("vfx\\module\\plate.mod", BoxModel(1.0f, 1.0f, structures::PlateHeight, 70));
}

void AddStructures(DataSet& set)
{
    AddStructureModels(set);
    // Eight byte-identical files, build0.des to build7.des, all built from the same BuildingFile.
    for (int n = 0; n < 8; ++n)
        set.Add("vfx\\sobjects\\build" + Number(n) + ".des", TextBytes(EffectText(BuildingFile())));
    set.Add("vfx\\sobjects\\tube.des", TextBytes(EffectText(TubeFile())));
    set.Add("vfx\\sobjects\\gp4x4_12.des", TextBytes(EffectText(SiteFile(BaseSitePlates()))));
    // One plate at offset (0, 0) with no height reference.
    set.Add("vfx\\sobjects\\gp1x1_0.des", TextBytes(EffectText(SiteFile({{"n", 0, 0, 0, "o"}}))));
    set.Add(kStructuresScenario, TextBytes(StructuresScenarioText()));
}

// Each seed is a name, an entry text, the description file name the entry refers to, and that
// file's text. The variants change one thing from their base: dtyp 60 instead of 45, card 0 and no
// orders, tube card 5, site card 3, a plate HeightReference of 1005 with siz and buityp 0, or an
// empty description text.
std::vector<KindSeed> StructureSeeds()
{
    const std::string building = EffectText(BuildingFile());
    const std::string tube = EffectText(TubeFile());
    const std::string site = EffectText(SiteFile(BaseSitePlates()));
    return {
        {"building", BuildingEntryText(2049, 100, 132, "45", "2", {{"o0typ", "11"}, {"o0dur", "1"}}), "build0.des",
         building},
        {"building-bad-dtyp", BuildingEntryText(2049, 100, 132, "60", "0"), "build0.des", building},
        {"building-no-orders", BuildingEntryText(2049, 100, 132, "45", "0"), "build0.des", building},
        {"tube", TubeEntryText(2049, 98, 131, 98, 131, "11"), "tube.des", tube},
        {"tube-bad-card", TubeEntryText(2049, 98, 131, 98, 131, "5"), "tube.des", tube},
        {"site", SiteEntryText(2049, 102, 134, 102, 134, "6", 3, 12), "gp4x4_12.des", site},
        {"site-bad-card", SiteEntryText(2049, 102, 134, 102, 134, "3", 3, 12), "gp4x4_12.des", site},
        {"site-bad-reference", SiteEntryText(2049, 102, 134, 102, 134, "0", 0, 0), "gp1x1_0.des",
         EffectText(SiteFile({{"n", 0, 0, 1005, "o"}}))},
        {"site-empty", SiteEntryText(2049, 102, 134, 102, 134, "0", 0, 0), "gp1x1_0.des", ""},
    };
}

} // namespace fixturegen
