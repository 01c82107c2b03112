#include "tools/fixturegen/ZoneFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

std::string Number(int n)
{
    return std::to_string(n);
}

// A birth condition that holds once the squadron of the section counts as
// destroyed (test kind 1 on a squadron), at once.
std::vector<std::pair<std::string, std::string>> AfterDestruction(int section)
{
    return {{"bccond1", "1"}, {"bcdep1", "1"}, {"bcref1", Number(section)}, {"bcop", "0"},
            {"bccond2", "0"}, {"bcdep2", "0"}, {"bcref2", "-1"},           {"bcdel", "0"}};
}

} // namespace

std::string NavDemoRadioText(int message, int language)
{
    static const char* const texts[3][3] = {
        {"Zone passiert. Kurs auf NAV A.", "Zone passed. Steer for NAV A.", "Zone franchie. Cap sur NAV A."},
        {"NAV A erreicht. Weiter zu NAV D.", "NAV A reached. On to NAV D.", "NAV A atteint. Continuez vers NAV D."},
        {"NAV D erreicht. Kommen Sie heim.", "NAV D reached. Come home.", "NAV D atteint. Rentrez."},
    };
    const int column = language == 1 ? 1 : language == 2 ? 2 : 0;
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
    std::string text = l.Text();
    text += SectionText("Movable" + Number(n::PlayerSection), {{"typ", "2057"},
                                                                {"id", "1"},
                                                                {"px", Number(n::StartX)},
                                                                {"py", Number(n::StartY)},
                                                                {"pz", "0"},
                                                                {"hei", Number(n::StartHeight)},
                                                                {"card", "0"},
                                                                {"iff", "8"}});
    text += SectionText("Movable" + Number(n::ZoneSection), {{"typ", "2060"},
                                                              {"id", "2"},
                                                              {"px", Number(n::ZoneX)},
                                                              {"py", Number(n::ZoneY)},
                                                              {"pz", "0"},
                                                              {"iff", "8"},
                                                              {"card", "1"},
                                                              {"dimx", Number(n::ZoneWidth)},
                                                              {"dimy", Number(n::ZoneDepth)},
                                                              {"minz", Number(n::ZoneMinZ)},
                                                              {"maxz", Number(n::ZoneMaxZ)},
                                                              {"wccond0", "2"},
                                                              {"inf", "Startzone"},
                                                              {"infe", "Start zone"},
                                                              {"inff", "Zone de depart"}});
    const struct {
        int section, x, y, point;
        const char* goal;
    } beacons[2] = {{n::BeaconASection, n::BeaconAX, n::BeaconAY, 0, "0"},
                    {n::BeaconDSection, n::BeaconDX, n::BeaconDY, 3, "2"}};
    for (const auto& b : beacons)
        text += SectionText("Movable" + Number(b.section), {{"typ", "2061"},
                                                             {"id", Number(b.section - 2047)},
                                                             {"px", Number(b.x)},
                                                             {"py", Number(b.y)},
                                                             {"pz", "0"},
                                                             {"iff", "8"},
                                                             {"card", "1"},
                                                             {"dtyp", Number(b.point)},
                                                             {"wccond12", b.goal}});
    const int after[3] = {n::ZoneSection, n::BeaconASection, n::BeaconDSection};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::pair<std::string, std::string>> keys = {{"id", Number(i + 1)},
                                                                 {"rtxt", NavDemoRadioText(i, 0)},
                                                                 {"rtxte", NavDemoRadioText(i, 1)},
                                                                 {"rtxtf", NavDemoRadioText(i, 2)}};
        for (const auto& key : AfterDestruction(after[i]))
            keys.push_back(key);
        text += SectionText("Radio" + Number(5120 + i), keys);
    }
    return text;
}

ModelSpec BeaconModel(bool on)
{
    return BallModel(navdemo::BeaconRadius, 8, 3, on ? "check" : "rock");
}

void AddNavDemo(DataSet& set)
{
    set.Add(kNavDemoScenario, TextBytes(NavDemoScenarioText(0)));
    for (int type = 1; type <= 4; ++type)
        set.Add("vfx\\scenario\\navdemoend" + Number(type) + ".des", TextBytes(NavDemoScenarioText(type)));
    set.Add(kBeaconModelOn, ModelFile(BeaconModel(true)));
    set.Add(kBeaconModelOff, ModelFile(BeaconModel(false)));
}

} // namespace fixturegen
