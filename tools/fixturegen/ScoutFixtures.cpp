/*
 * Generates the scout fixtures: a descriptor text for a scout, a box hull model, three scout
 * entries for a scenario, and per-kind seeds, some of them malformed on purpose. AddScouts writes
 * one descriptor and one model for each member of ScoutMembers, plus the scenario, into a DataSet.
 * ScoutSeeds pairs scenario entries with descriptor texts. All key-value text goes through
 * SectionText, so each section has the same layout.
 */
#include "tools/fixturegen/ScoutFixtures.h"

#include "tools/fixturegen/FightFixtures.h"

#include <algorithm>
#include <utility>

namespace fixturegen {

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

} // namespace

// Keys are written in this order: the common keys (with extra merged in), the armament with dtyp,
// the caller's order keys, and the sensor keys. The id is section - 2047, so sections 2049, 2050
// and 2051 get ids 2, 3 and 4.
std::string ScoutEntryText(int section, int x, int y, int dtyp,
                           const std::vector<std::pair<std::string, std::string>>& orderKeys,
                           const std::vector<std::pair<std::string, std::string>>& extra)
{
    Keys keys = {{"typ", "2049"},
                 {"id", std::to_string(section - 2047)},
                 {"px", std::to_string(x)},
                 {"py", std::to_string(y)},
                 {"pz", "0"},
                 {"iff", "0"}};
    // An extra key already among the common ones takes its place.
    for (const auto& key : extra) {
        // Only extra gets this duplicate check. The armament, order and sensor keys are appended
        // as they are, so a name repeated there appears twice.
        auto same = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key.first; });
        // The match keeps its position among the common keys, and only its value changes.
        if (same != keys.end())
            same->second = key.second;
        else
            keys.push_back(key);
    }
    // dtyp is the one armament value taken from the caller; the other four are fixed.
    const Keys armament = {{"gun", "1"}, {"tor", "0"}, {"ntor", "4"}, {"eng", "2"}, {"dtyp", std::to_string(dtyp)}};
    keys.insert(keys.end(), armament.begin(), armament.end());
    keys.insert(keys.end(), orderKeys.begin(), orderKeys.end());
    const Keys sensor = {{"sen", "2"}, {"senr", "100"}};
    keys.insert(keys.end(), sensor.begin(), sensor.end());
    // For example, section 2049 gives the section name Movable2049.
    return SectionText("Movable" + std::to_string(section), keys);
}

const std::vector<ScoutMember>& ScoutMembers()
{
    // Built once on first use; the returned reference stays valid for the rest of the program.
    static const std::vector<ScoutMember> members = {
        {39, "anscout1", 115}, {1, "anscout2", 116},  {8, "bioscout", 117},  {9, "honglong", 118},
        {10, "russcout", 119}, {11, "prscout1", 120}, {12, "atscout", 121},  {13, "prscout2", 122},
        {14, "moghboot", 123}, {15, "indrboot", 124}, {67, "entrobot", 125}, {88, "anscout3", 126},
        {-1, "anscout4", 127},
    };
    return members;
}

std::string ScoutFileText(const std::string& model, int hullShield, int shockShield)
{
    std::string t = "; A scout: every key in the order the scout reads it.\r\n";
    // AddScouts passes the member's file name plus .mod here, which is the name it stores the
    // model under.
    t += SectionText("CLUSTER", {{"Base", model}});
    t += SectionText("Size", {{"Scale", "1.0"}});
    // Only the two shield values vary between calls; every other value in the file is fixed.
    t += SectionText("Defense", {{"KineticShield0", std::to_string(hullShield)},
                                 {"ShockShield0", std::to_string(shockShield)}});
    t += SectionText("Offense", {{"KineticStrength", "40"}, {"ShockStrength", "0"}});
    t += SectionText("Collision", {{"RadiusScale", "1.0"}});
    t += SectionText("Kinematics", {{"MaxAngleAccelerationA", "24.0"},
                                    {"MaxAngleAccelerationB", "18.0"},
                                    {"MaxAngleAccelerationC", "12.0"},
                                    {"MaxAngleVelocityA", "2.0"},
                                    {"MaxAngleVelocityB", "1.4"},
                                    {"MaxAngleVelocityC", "1.6"},
                                    {"AngleFrictionA", "4.0"},
                                    {"AngleFrictionB", "4.0"},
                                    {"AngleFrictionC", "4.0"},
                                    {"MaxOrientationAcceleration", "200.0"},
                                    {"MaxOrientationRetardation", "-250.0"},
                                    {"MaxVelocity", "360.0"},
                                    {"MinVelocity", "0.0"},
                                    {"OrientationFrictionX", "1.0"},
                                    {"OrientationFrictionY", "0.2"},
                                    {"OrientationFrictionZ", "1.0"},
                                    {"MinClimbingAngle", "-30"},
                                    {"MaxClimbingAngle", "30"},
                                    {"VelocityIncrease", "50.0"},
                                    {"VelocityDecrease", "80.0"}});
    t += SectionText("Attack", {{"AlignProbabilityFront", "0.2"},
                                {"AlignProbabilityBack", "0.4"},
                                {"AlignProbabilityLeft", "0.2"},
                                {"AlignProbabilityRight", "0.2"},
                                {"AttackProbabilityHit", "0.6"},
                                {"AttackProbabilityTurn", "0.6"},
                                {"MinAlignRadius", "800.0"},
                                {"MaxAlignRadius", "1500.0"},
                                {"MinAlignGamma", "0.0"},
                                {"MaxAlignGamma", "0.35"},
                                {"MinAlignTime", "6.0"},
                                {"MaxAlignTime", "10.0"},
                                {"MinAttackTime", "3.0"},
                                {"MaxAttackTime", "5.0"},
                                {"MinFlightRadius", "150.0"},
                                {"MaxFlightRadius", "350.0"},
                                {"MinFlightTime", "2.0"},
                                {"MaxFlightTime", "4.0"},
                                {"FlightPointProbabilityUL", "0.25"},
                                {"FlightPointProbabilityUR", "0.25"},
                                {"FlightPointProbabilityDL", "0.25"},
                                {"FlightPointProbabilityDR", "0.25"},
                                {"FlightProbabilityHit", "0.5"},
                                {"AlignProbabilityTorpedoFire", "0.2"},
                                {"AttackProbabilityTorpedoFire", "0.3"},
                                {"FlightProbabilityTorpedoFire", "0.1"}});
    t += SectionText("StaticGun", {{"Relative0X", "20.0"},
                                   {"Relative0Y", "80.0"},
                                   {"Relative0Z", "0.0"},
                                   {"Relative1X", "-20.0"},
                                   {"Relative1Y", "80.0"},
                                   {"Relative1Z", "0.0"}});
    // Written with an empty key list, so the section is present but has no keys.
    t += SectionText("Engine", {});
    t += SectionText("VolleyGun", {{"State0", "a"},
                                   {"Duration0", "0.6"},
                                   {"Tolerance0", "0.2"},
                                   {"State1", "p"},
                                   {"Duration1", "0.8"},
                                   {"Tolerance1", "0.2"}});
    t += SectionText("TorpedoMagazine", {{"Relative0X", "0.0"}, {"Relative0Y", "60.0"}, {"Relative0Z", "-15.0"}});
    t += SectionText("BuzzerMagazine", {{"Type", "0"},
                                        {"RelativeX", "0.0"},
                                        {"RelativeY", "-80.0"},
                                        {"RelativeZ", "0.0"},
                                        {"EjectRange", "50"},
                                        {"EjectProbability", "0.5"},
                                        {"EjectDelay", "3.0"},
                                        {"EjectVelocity", "100.0"}});
    t += SectionText("Noise", {{"Level", "3"}});
    return t;
}

// The hull is a scaled cube rather than a new mesh, so it keeps the cube's faces and plate
// texture.
ModelSpec ScoutModel()
{
    // The demo cube made a hull: 160 long, 60 wide, 40 high, with the demo
    // cube's plate texture (the renderer draws the hulls of the object
    // kinds textured).
    ModelSpec spec = CubeModel(40.0f, {"plate"});
    // Each axis has its own factor: a coordinate of 40 becomes 30 on x, scout::Length / 2 on y and
    // 20 on z.
    for (ModelPosition& p : spec.positions) {
        p.x *= 30.0f / 40.0f;
        p.y *= scout::Length / 80.0f;
        p.z *= 20.0f / 40.0f;
    }
    return spec;
}

// The order's reference point is DemoShipX/DemoShipY, not the scout's own cell. wccond0 is not a
// common key, so it is appended after them.
std::string ScoutHunterEntry()
{
    // Hunts the player's squadron about its cell, and is the primary goal.
    return ScoutEntryText(2049, scout::HunterX, scout::HunterY, 39,
                      {{"o0typ", "4"},
                       {"o0refx", std::to_string(DemoShipX)},
                       {"o0refy", std::to_string(DemoShipY)},
                       {"o0vel", "100"},
                       {"o0mih", "2"},
                       {"o0mah", "40"},
                       {"o0rad", "30"},
                       {"o0dur", "900"},
                       {"o0ene", "2048"}},
                      {{"wccond0", "2"}});
}

std::string ScoutPatrolEntry()
{
    // The patrol and ambush orders use the scout's own starting cell as their reference point, and
    // neither passes extra keys.
    return ScoutEntryText(2050, scout::PatrolX, scout::PatrolY, 8,
                      {{"o0typ", "3"},
                       {"o0refx", std::to_string(scout::PatrolX)},
                       {"o0refy", std::to_string(scout::PatrolY)},
                       {"o0vel", "60"},
                       {"o0mih", "2"},
                       {"o0mah", "30"},
                       {"o0rad", "40"},
                       {"o0dur", "900"}});
}

std::string ScoutAmbushEntry()
{
    // Only this order sets o0car, and unlike the patrol it has no o0rad.
    return ScoutEntryText(2051, scout::AmbushX, scout::AmbushY, 12,
                      {{"o0typ", "6"},
                       {"o0refx", std::to_string(scout::AmbushX)},
                       {"o0refy", std::to_string(scout::AmbushY)},
                       {"o0vel", "80"},
                       {"o0mih", "1"},
                       {"o0mah", "20"},
                       {"o0dur", "900"},
                       {"o0car", "2"},
                       {"o0ene", "2048"}});
}

std::string ScoutScenarioText()
{
    // The scenario header comes first, then the player, then the three scouts in section order
    // 2049, 2050, 2051.
    return ScenarioText(0) + PlayerEntryText() + ScoutHunterEntry() + ScoutPatrolEntry() + ScoutAmbushEntry();
}

void AddScouts(DataSet& set)
{
    // Every member gets the same descriptor keys and the same hull. Only the model name inside the
    // descriptor and the two file names differ.
    for (const ScoutMember& m : ScoutMembers()) {
        const std::string name = m.file;
        const std::string text = ScoutFileText(name + ".mod");
        // Paths use backslashes, and the descriptor text is copied byte for byte without a
        // terminator.
        set.Add("vfx\\sobjects\\" + name + ".des", std::vector<uint8_t>(text.begin(), text.end()));
        set.Add("vfx\\module\\" + name + ".mod", ModelFile(ScoutModel()));
    }
    // The scenario is added once, after all the members.
    const std::string scenario = ScoutScenarioText();
    set.Add(std::string("vfx\\scenario\\") + kScoutScenario + ".des",
            std::vector<uint8_t>(scenario.begin(), scenario.end()));
}

std::vector<KindSeed> ScoutSeeds()
{
    // Built once and shared by the seeds that use the first scout's descriptor, including the two
    // cut from it.
    const std::string file = ScoutFileText("anscout1.mod");
    // Each seed is a name, a scenario entry, a descriptor file name and the descriptor text.
    // negative-dtyp and empty-ring skip ScoutEntryText, so they lack the armament and sensor keys,
    // and empty-ring has no order keys. no-model keeps the text from "[Size]" on, dropping the
    // opening line and the CLUSTER section. cut-short keeps the first half of the text, cut at
    // size / 2 even mid-line.
    return {
        {"hunter", ScoutHunterEntry(), "anscout1.des", file},
        {"patrol-bioscout", ScoutPatrolEntry(), "bioscout.des", ScoutFileText("bioscout.mod")},
        {"ambush", ScoutAmbushEntry(), "atscout.des", ScoutFileText("atscout.mod")},
        {"negative-dtyp",
         SectionText("Movable2049", {{"typ", "2049"}, {"id", "2"}, {"px", "104"}, {"py", "132"}, {"dtyp", "-7"},
                                     {"o0typ", "1"}, {"o0dur", "5"}}),
         "anscout4.des", ScoutFileText("anscout4.mod")},
        {"empty-ring",
         SectionText("Movable2049", {{"typ", "2049"}, {"id", "2"}, {"px", "104"}, {"py", "132"}, {"dtyp", "39"}}),
         "anscout1.des", file},
        {"no-model", ScoutHunterEntry(), "anscout1.des", file.substr(file.find("[Size]"))},
        {"cut-short", ScoutHunterEntry(), "anscout1.des", file.substr(0, file.size() / 2)},
    };
}

} // namespace fixturegen
