/*
 * Gathers the object kinds' modules into one table built on first use, runs every module's file
 * adder on a data set, and packs and unpacks the inputs of the fuzz target Kinds. A fuzz input
 * joins a seed's squadron sections and one description file with a marker line. SplitKindFuzzInput
 * cuts at the first marker that follows a newline, so sections that themselves hold such a line
 * are cut there. KindFuzzScenario puts the sections after the demo scenario and the player's
 * entry.
 */
#include "tools/fixturegen/KindFixtures.h"

#include "tools/fixturegen/BomberFixtures.h"
#include "tools/fixturegen/CargoShipFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GroundVehicleFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/StructureFixtures.h"
#include "tools/fixturegen/TankFixtures.h"
#include "tools/fixturegen/MineFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/TorpedoTowerFixtures.h"
#include "tools/fixturegen/TrashFixtures.h"

namespace fixturegen {

namespace {

// The split looks for this text only right after a newline, and the file name runs from its end to
// the next newline.
constexpr const char* FileMarker = "@@file ";

} // namespace

const std::vector<KindModule>& KindModules()
{
    // A function-local static, built once and returned by reference; AddKindData and the seed
    // writers walk it in this order.
    static const std::vector<KindModule> modules = {
        {"scout", {kScoutScenario}, &AddScouts, &ScoutSeeds},
        {"bomber", {kBomberScenario}, &AddBombers, &BomberSeeds},
        {"tank", {"tanks"}, &AddTanks, &TankSeeds},
        {"guntower", {"guntower"}, &AddGunTowers, &GunTowerSeeds},
        {"trash", {"trash"}, &AddTrash, &TrashSeeds},
        {"structures", {"structures"}, &AddStructures, &StructureSeeds},
        {"mine", {"mines"}, &AddMines, &MineSeeds},
        {"groundvehicle", {"vehicles"}, &AddGroundVehicles, &GroundVehicleSeeds},
        {"torpedotower", {"torpedotowers"}, &AddTorpedoTowers, &TorpedoTowerSeeds},
        {"cargoship", {"convoy"}, &AddCargoShips, &CargoShipSeeds},
    };
    return modules;
}

void AddKindData(DataSet& set)
{
    for (const KindModule& module : KindModules())
        module.add(set);
}

std::string KindFuzzInput(const KindSeed& seed)
{
    // Example: sections "A", file "Mine1.des", text "B" give "A\n@@file Mine1.des\nB"; an empty
    // file name still writes the marker line.
    return seed.sections + "\n" + FileMarker + seed.file + "\n" + seed.fileText;
}

bool SplitKindFuzzInput(const std::string& input, KindSeed& out)
{
    // A marker at the very start of the input has no newline before it, so the whole input is then
    // taken as sections.
    const std::size_t at = input.find(std::string("\n") + FileMarker);
    if (at == std::string::npos) {
        out.sections = input;
        out.file.clear();
        out.fileText.clear();
        return false;
    }
    out.sections = input.substr(0, at);
    // Skips the newline and the 7 marker characters: a newline at 5 puts the name's start at 5 + 1
    // + 7 = 13.
    const std::size_t nameStart = at + 1 + std::string(FileMarker).size();
    const std::size_t nameEnd = input.find('\n', nameStart);
    // With no newline after the name, the rest of the input is the name, the file text stays
    // empty, and the result is still true.
    out.file = input.substr(nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart);
    out.fileText = nameEnd == std::string::npos ? std::string() : input.substr(nameEnd + 1);
    return true;
}

std::string KindFuzzScenario(const std::string& sections)
{
    // End type 0 here, where the mines scenario uses 3.
    return ScenarioText(0) + PlayerEntryText() + sections;
}

} // namespace fixturegen
