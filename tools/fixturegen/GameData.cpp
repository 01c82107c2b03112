#include "tools/fixturegen/GameData.h"

#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameStory.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TradeData.h"

#include <cctype>
#include <string>
#include <vector>

namespace fixturegen {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const DataFile* FindAnyCase(const DataSet& set, const std::string& dosPath)
{
    const std::string lower = Lower(dosPath);
    for (const DataFile& f : set.Files())
        if (Lower(f.dosPath) == lower)
            return &f;
    return nullptr;
}

// The names of the ship types 2049-2052 in their files, and the stems of
// their flight and harbour films.
constexpr const char* kShipNames[4] = {"vedo", "verur", "zedo", "vedareze"};
constexpr const char* kFilmStems[4] = {"hiob", "gator", "zorn", "succub"};

// The file's bytes under each of the names (nothing without the file).
void AddCopies(DataSet& set, const std::string& from, const std::vector<std::string>& names)
{
    const DataFile* file = set.Find(from);
    if (file == nullptr)
        return;
    // A copy: adding to the set may move its files.
    const std::vector<uint8_t> bytes = file->bytes;
    for (const std::string& name : names)
        set.Add(name, bytes);
}

} // namespace

std::string SpeltAs(const DataSet& set, const std::string& dosPath)
{
    std::string result = dosPath;
    for (std::size_t end = dosPath.find('\\'); end != std::string::npos; end = dosPath.find('\\', end + 1)) {
        const std::string prefix = Lower(dosPath.substr(0, end + 1));
        for (const DataFile& f : set.Files()) {
            if (f.dosPath.size() > end && Lower(f.dosPath.substr(0, end + 1)) == prefix) {
                result.replace(0, end + 1, f.dosPath.substr(0, end + 1));
                break;
            }
        }
    }
    return result;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void JoinInto(DataSet& into, const DataSet& from, bool replace)
{
    for (const DataFile& f : from.Files()) {
        if (const DataFile* there = FindAnyCase(into, f.dosPath)) {
            if (replace) {
                const std::string path = there->dosPath;
                into.Add(path, f.bytes);
            }
            continue;
        }
        into.Add(SpeltAs(into, f.dosPath), f.bytes);
    }
}

DataSet GameDataSet()
{
    DataSet set = DesktopDataSet();
    DataSet fight = FightDataSet();
    // desktop writes the hand-over when a mission starts.
    fight.Remove(kFightIn);
    // fight's versions of the files both write where fight reads more of
    // them; the rest stays the desktop's.
    DataSet fightFirst;
    for (const char* path : {kShipDescription, kIntroBackdrop})
        if (const DataFile* f = fight.Find(path))
            fightFirst.Add(f->dosPath, f->bytes);
    JoinInto(set, fightFirst, true);
    JoinInto(set, fight, false);

    // The training mission: fight's whole mission, which also ends with the
    // player's choice of a station (end type 0). The template is copied into
    // the hand-over as it is, so it lists the two stations itself.
    if (const DataFile* templateFile = set.Find("dat\\save\\ftrai0.des")) {
        std::string text(templateFile->bytes.begin(), templateFile->bytes.end());
        text = Replaced(text, "Dramaturgy = trai0", std::string("Dramaturgy = ") + kTrainingDramaturgy);
        text = Replaced(text, "[Station]\r\n",
                        "[Station]\r\nName0 = " + DemoStationTitle(1) + "\r\nNameCode0 = " + DemoStationName(1) +
                            "\r\nName1 = " + DemoStationTitle(2) + "\r\nNameCode1 = " + DemoStationName(2) + "\r\n");
        set.Add("dat\\save\\ftrai0.des", TextBytes(text));
    }
    // The story's road: the chapters, the persons' words, the missions.
    AddGameStory(set);

    // fight's intro shows the mission's area map.
    for (const char* map : {"map1", "tmap0"})
        set.Add(SpeltAs(set, std::string("gfx\\pic\\area\\") + map + ".r16"), AreaMapPicture());

    // Every ship type fight may be handed: its description (the desktop's
    // Compatibility section and the demo ship's keys on a model of its
    // own), its model, its cockpit (the demo cockpit's description and
    // pictures under its number) and its mission screen.
    // (Copies: adding to the set may move its files.)
    const DataFile* screenFile = set.Find(kIntroBackdrop);
    const std::vector<uint8_t> cockpitScreen = screenFile != nullptr ? screenFile->bytes : std::vector<uint8_t>();
    for (int32_t type = 2050; type <= 2052; ++type) {
        const std::string name = kShipNames[type - 2049];
        set.Add(ShipDescriptionPath(type),
                TextBytes(ShipDescriptionText(DemoCompatibility(type)) +
                          Replaced(PlayerShipText(), "vedo.mod", name + ".mod")));
        set.Add(SpeltAs(set, "vfx\\module\\" + name + ".mod"), ModelFile(PlayerShipModel()));
        const std::string number = "00" + std::to_string(type - 2049);
        const char* const suffixes[3] = {".des", "trans.des", "small.des"};
        for (int variant = 0; variant < 3; ++variant)
            set.Add("vfx\\cockpit\\" + number + suffixes[variant], TextBytes(CockpitDescriptionText(variant)));
        if (!cockpitScreen.empty())
            set.Add("vfx\\cockpit\\" + number + "\\cockpit.r16", cockpitScreen);
    }
    // The other types' flight and harbour films: the VEDO's films under
    // their names.
    for (const std::string kind : {"fl", "hf"}) {
        std::vector<std::string> names;
        for (int i = 1; i < 4; ++i)
            names.push_back(std::string("gfx\\mvi\\film\\") + kFilmStems[i] + kind + ".mvi");
        AddCopies(set, std::string("gfx\\mvi\\film\\") + kFilmStems[0] + kind + ".mvi", names);
    }
    // The four torpedo films of the item-film table that belong to no item
    // (the depots sell none of them, so the desktop's set leaves them
    // out): a sold torpedo's film under their names.
    AddCopies(set, "gfx\\mvi\\thing\\stanley2.mvi",
              {"gfx\\mvi\\thing\\stanley1.mvi", "gfx\\mvi\\thing\\bigbang1.mvi",
               "gfx\\mvi\\thing\\melter1.mvi", "gfx\\mvi\\thing\\melter2.mvi"});
    return set;
}

} // namespace fixturegen
