/*
 * Builds the navigation demo's scenario text and its two beacon models, and adds them to a data
 * set. NavDemoScenarioText writes the header sections through TextLines, then appends Movable
 * sections for the player, a trigger zone and two beacons, and three Radio sections, each made by
 * SectionText from ordered key pairs. Each radio message is tied by BirthConditionKeys to one of
 * those Movable sections, so the section numbers in navdemo must stay distinct and must match.
 * AddNavDemo writes one scenario for each end type from 0 to 4.
 */
#include "tools/fixturegen/ZoneFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

} // namespace

// Fills only the first condition. The operator, the second condition and its dependency stay 0 and
// its reference -1, so a caller sets just kind, dependency, reference and delay.
std::vector<std::pair<std::string, std::string>> BirthConditionKeys(int kind, int dependency, int reference,
                                                                    int delay)
{
    return {{"bccond1", Number(kind)}, {"bcdep1", Number(dependency)}, {"bcref1", Number(reference)},
            {"bcop", "0"},             {"bccond2", "0"},               {"bcdep2", "0"},
            {"bcref2", "-1"},          {"bcdel", Number(delay)}};
}

// Condition kind 1 with dependency 1 on the given Movable section, and no delay.
std::vector<std::pair<std::string, std::string>> AfterDestruction(int section)
{
    return BirthConditionKeys(1, 1, section, 0);
}

std::string ZoneEntryText(int section, int x, int y, int width, int depth, int minZ, int maxZ,
                          const std::vector<std::pair<std::string, std::string>>& more)
{
    // The id is the section number less 2047, so section 2048 gets id 1. The fixed keys come first
    // and the caller's extra keys follow in the order given.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"typ", "2060"},      {"id", Number(section - 2047)}, {"px", Number(x)},        {"py", Number(y)},
        {"pz", "0"},          {"iff", "8"},                   {"card", "1"},            {"dimx", Number(width)},
        {"dimy", Number(depth)}, {"minz", Number(minZ)},      {"maxz", Number(maxZ)}};
    keys.insert(keys.end(), more.begin(), more.end());
    return SectionText("Movable" + Number(section), keys);
}

// The letter goes to dtyp (the scenario passes 0 for beacon A and 3 for beacon D) and the goal
// string to wccond12.
std::string BeaconEntryText(int section, int x, int y, int letter, const std::string& goal)
{
    return SectionText("Movable" + Number(section), {{"typ", "2061"},
                                                     {"id", Number(section - 2047)},
                                                     {"px", Number(x)},
                                                     {"py", Number(y)},
                                                     {"pz", "0"},
                                                     {"iff", "8"},
                                                     {"card", "1"},
                                                     {"dtyp", Number(letter)},
                                                     {"wccond12", goal}});
}

std::string NavDemoRadioText(int message, int language)
{
    static const char* const texts[3][3] = {
        {"Zone passiert. Kurs auf NAV A.", "Zone passed. Steer for NAV A.", "Zone franchie. Cap sur NAV A."},
        {"NAV A erreicht. Weiter zu NAV D.", "NAV A reached. On to NAV D.", "NAV A atteint. Continuez vers NAV D."},
        {"NAV D erreicht. Kommen Sie heim.", "NAV D reached. Come home.", "NAV D atteint. Rentrez."},
    };
    // Language 1 picks the English column and 2 the French one; every other value falls back to
    // the German column 0.
    const int column = language == 1 ? 1 : language == 2 ? 2 : 0;
    // The message number wraps modulo 3, so message 4 gives the second row.
    return texts[message % 3][column];
}

std::string NavDemoScenarioText(int endType)
{
    namespace n = navdemo;
    TextLines l;
    l("; The navigation demo: a trigger zone around the start and the beacons A and D.");
    l("[End]").Key("type", endType)("");
    l("[CD]").Key("Track", 1)("");
    l("[Surface]").Key("name", "demo").Key("patchcomb", 0).Key("depth", 2500).Key("maxheightscale", 36)("");
    l("[AttitudeMatrix]").Key("X0Y8", 2).Key("X8Y0", 2).Key("X8Y8", 0)("");
    // The header sections are taken out of TextLines first, so the Movable and Radio sections
    // appended below follow them in the file.
    std::string text = l.Text();
    text += SectionText("Movable" + Number(n::PlayerSection), {{"typ", "2057"},
                                                                {"id", "1"},
                                                                {"px", Number(n::StartX)},
                                                                {"py", Number(n::StartY)},
                                                                {"pz", "0"},
                                                                {"hei", Number(n::StartHeight)},
                                                                {"card", "0"},
                                                                {"iff", "8"}});
    text += ZoneEntryText(n::ZoneSection, n::ZoneX, n::ZoneY, n::ZoneWidth, n::ZoneDepth, n::ZoneMinZ, n::ZoneMaxZ,
                          {{"wccond0", "2"}, {"inf", "Startzone"}, {"infe", "Start zone"}, {"inff", "Zone de depart"}});
    text += BeaconEntryText(n::BeaconASection, n::BeaconAX, n::BeaconAY, 0, "0");
    text += BeaconEntryText(n::BeaconDSection, n::BeaconDX, n::BeaconDY, 3, "2");
    // Radio message i depends on after[i]: message 0 on the zone, 1 on beacon A and 2 on beacon D.
    // This order must match the rows of NavDemoRadioText.
    const int after[3] = {n::ZoneSection, n::BeaconASection, n::BeaconDSection};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::pair<std::string, std::string>> keys = {{"id", Number(i + 1)},
                                                                 {"rtxt", NavDemoRadioText(i, 0)},
                                                                 {"rtxte", NavDemoRadioText(i, 1)},
                                                                 {"rtxtf", NavDemoRadioText(i, 2)}};
        for (const auto& key : AfterDestruction(after[i]))
            keys.push_back(key);
        // The Radio sections are numbered 5120 to 5122, with ids 1 to 3.
        text += SectionText("Radio" + Number(5120 + i), keys);
    }
    return text;
}

ModelSpec BeaconModel(bool on)
{
    // The lit beacon gets the texture check and the unlit one rock; both share the same radius and
    // mesh counts.
    return BallModel(navdemo::BeaconRadius, 8, 3, on ? "check" : "rock");
}

void AddNavDemo(DataSet& set)
{
    set.Add(kNavDemoScenario, TextBytes(NavDemoScenarioText(0)));
    // End types 1 to 4 go to navdemoend1.des through navdemoend4.des, while type 0 is the main
    // scenario written above.
    for (int type = 1; type <= 4; ++type)
        set.Add("vfx\\scenario\\navdemoend" + Number(type) + ".des", TextBytes(NavDemoScenarioText(type)));
    set.Add(kBeaconModelOn, ModelFile(BeaconModel(true)));
    set.Add(kBeaconModelOff, ModelFile(BeaconModel(false)));
}

} // namespace fixturegen
