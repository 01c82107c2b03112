// Hand-over files as fight reads them: the demo's, one in each language,
// one with every mounting type and two turrets, one without its [Defect]
// section or its stations, one without the optional keys; then an empty
// file, one cut in the middle of the mountings, one with an empty section
// name, a ship that has no description, numbers out of range, and bytes of
// every value on one line.
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstdint>
#include <string>

using namespace fixturegen;

namespace fuzzseeds {

void WriteFightInSeeds(SeedDir& dir)
{
    const std::string demo = FightInText();
    dir.SaveText("demo", demo);
    for (const int language : {1, 2}) {
        FightInOptions o;
        o.language = language;
        dir.SaveText("language" + std::to_string(language), FightInText(o));
    }
    {
        FightInOptions o;
        o.mountings = FullShipMountings(2);
        o.arcade = 1;
        o.flat = "yes";
        o.perspective = "yes";
        o.transparency = 1;
        o.cockpit = 2;
        dir.SaveText("full-ship", FightInText(o));
    }
    {
        FightInOptions o;
        o.defects.reset();
        o.stations.clear();
        o.missions.clear();
        dir.SaveText("no-defects-no-stations", FightInText(o));
    }
    {
        FightInOptions o;
        o.volume.reset();
        o.cdMusic.reset();
        o.shipCockpit.reset();
        dir.SaveText("optional-keys-left-out", FightInText(o));
    }
    dir.SaveText("empty", "");
    dir.SaveText("cut", demo.substr(0, demo.size() * 2 / 3));
    dir.SaveText("empty-section", "[Global]\r\nDramaturgy = demo\r\n[]\r\n");
    dir.SaveText("no-ship-description", "[Global]\r\nDramaturgy = demo\r\n[Ship]\r\nname = NOPE\r\n");
    {
        FightInOptions o;
        o.difficulty = -2147483647;
        o.language = 99;
        o.voices = 100000;
        o.backgroundColour = "99999999999";
        o.shipType = -1;
        o.cockpit = 7;
        o.defects = std::vector<std::string>(8, "-5");
        dir.SaveText("out-of-range", FightInText(o));
    }
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(i == '\n' ? 'n' : i);
    dir.SaveText("all-bytes", "[Global]\r\nDramaturgy = " + bytes + "\r\n");
}

} // namespace fuzzseeds
