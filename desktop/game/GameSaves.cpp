// Save games: one description file with the whole game between missions,
// written in one pass, each block by the class that owns its data:
//
//   [Global]            Name, Credit                     (here)
//   [Chapter] ... [MessageBoard]                          the chapter
//   [Area<code>], [Station<code>] ...                     the current area
//   [DisabledStations]                                    the station list
//   [Ship], [ShipMounting<k>] ..., [Defect]               the ship, save mode
//   [Movies]            Movie0, Movie1, ...              (here)
//
// Chapter::Install reads it back (the loop passes the name without ".des").
//
// The original created the file in text mode and wrote it line by line; a
// file that could not be created was silently not written, and one that
// failed half way stayed half written. Here the whole text goes into a
// temporary file beside the save, which is put on the disk and renamed over
// the old save only when every byte was written: a save is at every moment
// the old one or the complete new one.
#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "desktop/game/Game.h"
#include "mission/shared/HandOverText.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/story/Chapter.h"
#include "world/story/SaveSlot.h"

TextString Game::SaveStem(std::int32_t slot)
{
    return SaveSlot::Stem(slot);
}

TextString Game::SaveFileName(std::int32_t slot)
{
    return SaveSlot::FileName(slot);
}

void Game::WriteMovies(HandOverText& out) const
{
    out.Blank();
    out.Section("Movies");
    for (std::int32_t i = 0; i < filmCount_; ++i)
        out.NumberedLine("Movie", i, films_[static_cast<std::size_t>(i)]);
}

void Game::SaveGameText(HandOverText& out, const char* saveName) const
{
    out.Section("Global");
    out.Line("Name", saveName != nullptr ? saveName : "");
    out.Line("Credit", credit_);
    out.Blank();
    chapter_->SaveGame(out);
    if (area_ != nullptr)
        area_->SaveGame(out);
    stations_->SaveGame(out);
    if (ship_ != nullptr)
        ship_->SaveGame(out, SaveMode);
    WriteMovies(out);
}

int Game::SaveGame(const char* fileName, const char* saveName, int* error) const
{
    HandOverText text;
    SaveGameText(text, saveName);
    SafeFileWriter out(fileName, SafeFileWriter::Text);
    const int written = out.Begin() && out.WriteText(text.Text()) && out.Commit() ? 1 : 0;
    if (error != nullptr)
        *error = out.Error();
    return written;
}

void Game::WriteAutosave(std::int32_t slot) const
{
    const TextString name = SaveFileName(slot);
    int error = 0;
    if (!SaveGame(name.CStr(), AutosaveName, &error))
        File::Fatal(File::Error::Create, name.CStr(), error);
}

void Game::WriteStationAutosave() const
{
    WriteAutosave(StationAutosaveSlot);
}

void Game::WriteMissionAutosave() const
{
    WriteAutosave(MissionAutosaveSlot);
}
