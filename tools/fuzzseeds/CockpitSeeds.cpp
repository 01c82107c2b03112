// Cockpit descriptions over the demo pictures: the demo's three variants,
// the normal one cut short in the head-up display's sections, blocks
// reaching past the picture or with negative sizes, horizon counts above
// the five points and below one, a description without any head-up display
// section, and an empty file; for the monitors and the radar: no second
// slave monitor, a radar reaching past the master monitor, a radar square
// of more rows than the drawer holds, a radar square behind the eye, a
// shading table that is not there, and no armour pictures.
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void WriteCockpitSeeds(SeedDir& dir)
{
    const std::string normal = CockpitDescriptionText(0);
    dir.SaveText("normal", normal);
    dir.SaveText("transparent", CockpitDescriptionText(1));
    dir.SaveText("small", CockpitDescriptionText(2));
    dir.SaveText("cut-in-hud", normal.substr(0, normal.find("[HUDMeter]") + 20));
    dir.SaveText("without-hud", normal.substr(0, normal.find("[MasterHUD]")));
    dir.SaveText("past-the-picture", Replace(Replace(normal, "Width = 320", "Width = 4000"), "Height = 220", "Height = -50"));
    dir.SaveText("negative-blocks", Replace(normal, "X1 = ", "X1 = -7"));
    dir.SaveText("horizon-counts", Replace(Replace(normal, "UP_NumOfPoints = 3", "UP_NumOfPoints = 9"),
                                           "DN_NumOfPoints = 3", "DN_NumOfPoints = -2"));
    dir.SaveText("bars-outside", Replace(normal, "BarY1 = 4", "BarY1 = 100000"));
    dir.SaveText("empty", "");
    const std::size_t second = normal.find("[SlaveMonitor1]");
    dir.SaveText("one-slave-monitor", normal.substr(0, second) + normal.substr(normal.find("[RoundMonitor0]")));
    std::string startX = "StartX = ", startY = "StartY = ", flightY = "FlightY = ";
    startX += std::to_string(cockpit::RadarX);
    startY += std::to_string(cockpit::RadarY);
    flightY += std::to_string(cockpit::RadarFlightY);
    dir.SaveText("radar-past-the-monitor", Replace(Replace(normal, startX, "StartX = 180"), startY, "StartY = -30"));
    dir.SaveText("radar-many-rows", Replace(Replace(Replace(normal, "WorldMaxY = 28.0", "WorldMaxY = 4000.0"),
                                                    "Projection = 12.0", "Projection = 0.5"),
                                            flightY, "FlightY = -400"));
    dir.SaveText("radar-behind-the-eye", Replace(Replace(normal, "WorldMinY = -4.0", "WorldMinY = -40.0"),
                                                 "Projection = 12.0", "Projection = 2.0"));
    dir.SaveText("radar-no-shading-table", Replace(normal, "ShadingTable = radar", "ShadingTable = nowhere"));
    dir.SaveText("no-armour-pictures", Replace(normal, "ArmorImagePrefix = arm", "ArmorImage = arm"));
}

} // namespace fuzzseeds
