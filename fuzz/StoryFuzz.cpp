// Installs arbitrary description text as a chapter or save game beside the
// demo area (the desktop's demo set, written once into a directory of the
// run): the chapter's blocks, the disabled stations, the credit, the films,
// the ship and the area's and stations' blocks. Then every person of every
// room, every room's own conversation and the notebook are asked for their
// dialogue, and each one found is used as a finished conversation that
// consumes it, with every message flagged; the chapter is saved, installed
// again from what it wrote and uninstalled. Every table must stay within
// its capacity.
#include "base/description/DescriptionReader.h"
#include "base/dialogue/StoryFlags.h"
#include "base/files/File.h"
#include "desktop/game/Game.h"
#include "fuzz/FuzzInput.h"
#include "mission/shared/HandOverText.h"
#include "tools/fixturegen/DesktopData.h"
#include "trade/items/ItemCatalogue.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Room.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

void Check(Game& game)
{
    Chapter& chapter = game.GetChapter();
    if (chapter.DialogueCount() > Chapter::MaxDialogues || chapter.LockCount() > Chapter::MaxLocks ||
        chapter.SuccessMissionCount() > Chapter::MaxSuccessMissions || chapter.TaskCount() > Chapter::MaxTasks)
        __builtin_trap();
    if (game.Stations().DisabledCount() > StationList::MaxDisabled || game.FilmCount() > Game::MaxFilms)
        __builtin_trap();
    if (const Area* area = game.CurrentArea()) {
        if (area->StationCount() > Area::MaxStations || area->MissionCount() > Area::MaxMissions)
            __builtin_trap();
        for (std::int32_t i = 0; i < area->StationCount(); ++i) {
            const Station& station = *area->StationAt(i);
            if (station.RoomCount() > Station::MaxRooms || station.MissionCount() > Station::MaxMissions)
                __builtin_trap();
        }
    }
}

// One conversation for the slot, ended with the consuming code.
void Talk(Chapter& chapter, PersonSlot slot)
{
    slot.dialogue = chapter.FindPersonDialogue(slot);
    if (slot.dialogue == nullptr)
        return;
    DialogueDescription& d = *slot.dialogue;
    for (std::int32_t i = 0; i < d.messageCount; ++i) {
        d.SelectMessage(i);
        StoryFlags::Instance().Set(d.Reader().GetInt("Id", ""));
    }
    chapter.DialogueWasUsed(slot, Chapter::ConsumedCode);
    chapter.ReleaseDialogue(slot.dialogue);
}

void PlayEveryone(Game& game)
{
    Chapter& chapter = game.GetChapter();
    Area* area = game.CurrentArea();
    if (area == nullptr)
        return;
    for (std::int32_t i = 0; i < area->StationCount(); ++i) {
        Station& station = *area->StationAt(i);
        game.SetCurrentStation(&station);
        for (int r = 0; r < station.RoomCount(); ++r) {
            Room& room = station.RoomAt(r);
            for (int p = 0; p < room.PersonCount(); ++p)
                Talk(chapter, room.PersonAt(p).slot);
            PersonSlot own;
            own.position = StoryCondition(area->Code(), station.Code(), room.Index(), StoryCondition::RoomConversation);
            own.sex = PersonSlot::AnySex;
            Talk(chapter, own);
            for (int p = 0; p < room.PersonCount(); ++p)
                chapter.UnlockPosition(room.PersonAt(p).slot.position);
        }
        PersonSlot notebook;
        notebook.position = StoryCondition(area->Code(), station.Code(), 0, StoryCondition::NotebookMessage);
        notebook.sex = PersonSlot::AnySex;
        Talk(chapter, notebook);
        Check(game);
    }
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    // The demo set once, in a directory of the run that becomes the current
    // one (the story's files are found there).
    static const bool ready = [] {
        const std::filesystem::path& root = fuzzinput::RunDataDirectory("story");
        if (!fixturegen::DesktopDataSet().WriteTo(root.string()))
            return false;
        std::filesystem::current_path(root);
        ItemCatalogue::Fill();
        Game::Instance().CreateShip();
        return true;
    }();
    if (!ready)
        return 0;
    fuzzinput::ScratchInput input("story", data, size, ".des");
    if (!input)
        return 0;
    std::string name = input.Path();
    name.resize(name.size() - 4); // the installer adds ".des"

    // A file held for the whole input keeps the file layer's buffers and
    // search path, as they are kept while any file is open; without it every
    // file the story opens set them up anew and read setup.ini again, a
    // third of the input's time.
    const File keep;

    Game& game = Game::Instance();
    Chapter& chapter = game.GetChapter();
    chapter.Uninstall();
    chapter.Install(name.c_str(), 0, 1, 1);
    Check(game);
    PlayEveryone(game);
    // The story's blocks as a save holds them, [Global] first (a save
    // without it is no save); installed without the ship and the films,
    // which are not written here.
    HandOverText out;
    out.Section("Global");
    out.Line("Credit", game.Credit());
    out.Blank();
    chapter.SaveGame(out);
    if (game.CurrentArea() != nullptr)
        game.CurrentArea()->SaveGame(out);
    game.Stations().SaveGame(out);
    const std::string again = input.Beside(".again.des");
    if (std::FILE* file = std::fopen(again.c_str(), "wb")) {
        const bool written = std::fwrite(out.Text().data(), 1, out.Text().size(), file) == out.Text().size();
        if (std::fclose(file) == 0 && written) {
            chapter.Uninstall();
            chapter.Install(again.substr(0, again.size() - 4).c_str(), 0, 0, 0);
            Check(game);
        }
    }
    chapter.Uninstall();
    return 0;
}
