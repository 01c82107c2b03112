// The depot's offer: the demo stations' descriptions with their [Depot]
// sections, empty slots and a gap, missing and odd factors (nan, huge,
// negative, text), more entries than the tables hold, no [Depot] section at
// all, and text that is no description.
#include "tools/fixturegen/StoryData.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

namespace {

std::string Dos(const std::string& text)
{
    return fixturegen::DosLineEnds(text);
}

} // namespace

void WriteDepotSeeds(SeedDir& dir)
{
    for (int n = 1; n <= 3; ++n)
        dir.SaveText("station" + std::to_string(n), Dos(fixturegen::DemoStationText(n)));
    dir.SaveText("slots-and-gap", Dos("[Depot]\nEntry0 = 99999\nEntry1 = 3073\nEntry1Cost = 1\nEntry2 = 3073\n"
                                      "Entry2Cost = 0.5\nEntry4 = 5121\nEntry4Cost = 1\n"));
    dir.SaveText("odd-factors", Dos("[Depot]\nEntry0 = 3074\nEntry0Cost = nan\nEntry1 = 5124\nEntry1Cost = 1e300\n"
                                    "Entry2 = 1032\nEntry2Cost = -3\nEntry3 = 9217\nEntry3Cost = cheap\n"
                                    "Entry4 = 4101\nEntry5 = 6148\nEntry5Cost = 2147483647\nEntry6 = -1\n"
                                    "Entry6Cost = 1\nEntry7 = 0x1001\nEntry7Cost = 0.0001\n"));
    std::string many = "[Depot]\n";
    for (int i = 0; i < 100; ++i) {
        const int code = i % 2 == 0 ? 1 + i % 22 : 20000 + i;
        many += "Entry" + std::to_string(i) + " = " + std::to_string(code) + "\nEntry" + std::to_string(i) +
                "Cost = 1." + std::to_string(i % 10) + "\n";
    }
    dir.SaveText("many", Dos(many));
    dir.SaveText("no-section", Dos("[Station]\nName = Nowhere\nEntry0 = 3073\nEntry0Cost = 1\n"));
    dir.SaveText("stray", "Depot\r\n=\r\n[[Depot]\r\nEntry");
}

} // namespace fuzzseeds
