/*
 * Builds the trash kind's files and fuzz seeds. TrashFile repeats one block of sections for
 * variants 0-4, each section name suffixed with the variant. Only the kinetic shield differs
 * between variants; the other numbers come from the trash namespace through Float. TrashEntryText
 * writes one Movable entry, and TrashScenarioText appends it after the common scenario and the
 * player's entry. AddTrash writes the effect file, five copies of the square model and the
 * scenario. TrashSeeds derives the fuzz seeds from the same builders, several of them with altered
 * or cut-down effect files.
 */
#include "tools/fixturegen/TrashFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdio>

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

// Always two decimals: 0.9 becomes "0.90", and 3.0 becomes "3.00".
std::string Float(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    return text;
}

} // namespace

// Variant 0 gets 200, and variant 4 gets 600.
int TrashShield(int variant)
{
    return 200 + 100 * variant;
}

EffectFile TrashFile()
{
    EffectFile file;
    for (int n = 0; n < 5; ++n) {
        const std::string v = Number(n);
        file.push_back({"CLUSTER" + v, {{"Name", "trash" + v + ".mod"}}});
        file.push_back({"Defense" + v, {{"KineticShield0", Number(TrashShield(n))}}});
        file.push_back({"Offense" + v, {{"KineticStrength", "40"}, {"ShockStrength", "0"}}});
        file.push_back({"Collision" + v, {{"RadiusScale", Float(trash::RadiusScale)}}});
        file.push_back({"Noise" + v, {{"Level", Float(trash::NoiseLevel)}}});
        file.push_back({"Size" + v, {{"Scale", Float(trash::SizeScale)}}});
        // The debris animation, with only its scale replaced by trash::AnimationScale.
        EffectAnimation animation = DebrisAnimation();
        animation.scale = Float(trash::AnimationScale);
        for (EffectSection& section : AnimationSections(n, animation))
            file.push_back(section);
    }
    return file;
}

// The id is section - 2047, so section 2049 gives id 2. Keys in more are appended, not merged: one
// that is already present appears twice.
std::string TrashEntryText(int section, int x, int y, const std::string& hei,
                           const std::vector<std::pair<std::string, std::string>>& more)
{
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2054"}, {"id", Number(section - 2047)}, {"px", Number(x)}, {"py", Number(y)},
        {"pz", "0"},     {"iff", "0"},                   {"hei", hei}};
    for (const auto& key : more)
        keys.push_back(key);
    return SectionText("Movable" + Number(section), keys);
}

std::string TrashScenarioText(int endType)
{
    // wccond0 2 marks the field's destruction as the primary goal, followed by the field's names
    // in three languages.
    return ScenarioText(endType) + PlayerEntryText() +
           TrashEntryText(trash::Section, trash::FieldX, trash::FieldY, Number(trash::FieldHeight),
                          {{"wccond0", "2"}, {"inf", "Schrott"}, {"infe", "Trash"}, {"inff", "Epaves"}});
}

void AddTrash(DataSet& set)
{
    set.Add(kTrashFile, TextBytes(EffectText(TrashFile())));
    for (int n = 0; n < 5; ++n)
        set.Add("vfx\\module\\trash" + Number(n) + ".mod", SquareModelFile());
    set.Add(kTrashScenario, TextBytes(TrashScenarioText()));
}

std::vector<KindSeed> TrashSeeds()
{
    const std::string file = EffectText(TrashFile());
    // Height "11"; every seed but no-hei and far-corner uses this entry.
    const std::string entry = TrashEntryText(2049, trash::FieldX, trash::FieldY, "11");
    EffectFile noModel = TrashFile();
    SetKey(noModel, "CLUSTER2", "Name", "nothing.mod");
    EffectFile bare = TrashFile();
    for (int n = 0; n < 5; ++n) {
        RemoveSection(bare, "Defense" + Number(n));
        RemoveSection(bare, "Anim" + Number(n));
    }
    // Each seed pairs a name and an entry text with the file name trash.des and that file's text.
    return {
        {"field", entry, "trash.des", file},
        {"two-fields", entry + TrashEntryText(2050, trash::FieldX, trash::FieldY, "11"), "trash.des", file},
        {"no-hei", TrashEntryText(2049, 10, 10, "") , "trash.des", file},
        {"far-corner", TrashEntryText(2049, 255, 255, "-4000", {{"sle", "0"}}), "trash.des", file},
        {"unknown-model", entry, "trash.des", EffectText(noModel)},
        {"no-defense-no-anim", entry, "trash.des", EffectText(bare)},
        {"first-variant-only", entry, "trash.des", file.substr(0, file.find("[CLUSTER1]"))},
        {"empty-file", entry, "trash.des", ""},
    };
}

} // namespace fixturegen
