// Scenario descriptions: the demo scenario with each end type, the radio
// demo, the navigation demo, the whole mission and every object kind's
// scenario; then an empty file, one without the player's entry, one whose
// player stands off the map, squadron entries with counts and types out of
// range, radio messages whose conditions name sections that are not there,
// an attitude matrix and currents with wild values, and a description cut
// in the middle of a key.
#include "tools/fixturegen/DemoFullFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

using namespace fixturegen;

namespace fuzzseeds {

void WriteScenarioSeeds(SeedDir& dir)
{
    for (int type = 0; type <= 4; ++type)
        dir.SaveText("demo-end" + std::to_string(type), ScenarioText(type) + PlayerEntryText());
    dir.SaveText("radio", RadioScenarioText() + PlayerEntryText());
    dir.SaveText("navdemo", NavDemoScenarioText(0));
    dir.SaveText("demo-full", DemoFullScenarioText());
    // Every scenario of the set that the kinds add (their own and the whole
    // mission's), read back from the set as it is written.
    const DataSet set = FightDataSet();
    for (const KindModule& module : KindModules())
        for (const std::string& name : module.scenarios)
            if (const DataFile* file = set.Find("vfx\\scenario\\" + name + ".des"))
                dir.Save("kind-" + name, file->bytes);
    dir.SaveText("empty", "");
    dir.SaveText("no-player", ScenarioText(0));
    dir.SaveText("player-off-map", ScenarioText(0) + PlayerEntryText(-5, 99999, -3, 9));
    dir.SaveText("wild-entries",
                 ScenarioText(0) + PlayerEntryText() +
                     SectionText("Movable2049", {{"typ", "2049"}, {"id", "2"}, {"num", "2147483647"}, {"px", "-1"},
                                                 {"py", "300"}, {"hei", "1e30"}, {"dtyp", "-9"}, {"iff", "99"}}) +
                     SectionText("Movable2050", {{"typ", "65535"}, {"id", "-1"}, {"num", "3"}}) +
                     SectionText("Movable9999", {{"typ", "2060"}, {"dimx", "-4"}, {"dimy", "100000"}}));
    dir.SaveText("radio-dangling",
                 ScenarioText(0) + PlayerEntryText() +
                     SectionText("Radio5120", {{"id", "1"}, {"rtxt", std::string(400, 'r')}, {"bccond1", "1"},
                                               {"bcdep1", "1"}, {"bcref1", "7777"}, {"bcop", "9"}, {"bccond2", "99"},
                                               {"bcdep2", "-3"}, {"bcref2", "2048"}, {"bcdel", "-1"}}) +
                     SectionText("Radio5121", {{"id", "1"}}));
    dir.SaveText("wild-matrix",
                 "[End]\ntype = 7\n[Surface]\nname = demo\npatchcomb = -1\ndepth = 0\nmaxheightscale = 0\n"
                 "[AttitudeMatrix]\nX99Y99 = 5\nX-1Y0 = 2\nX0Y0 = -7\n[Current3072]\ntyp = 3072\npx = 99999\npy = -4\ncard = 77\nspd = 2147483647\n" +
                     PlayerEntryText());
    const std::string nav = NavDemoScenarioText(0);
    dir.SaveText("cut", nav.substr(0, nav.size() / 2));
}

} // namespace fuzzseeds
