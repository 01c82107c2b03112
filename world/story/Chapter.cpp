#include "world/story/Chapter.h"

#include "base/description/DescriptionReader.h"
#include "base/dialogue/DialogueNode.h"
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/StoryFlags.h"
#include "base/files/File.h"
#include "desktop/film/MoviePlayer.h"
#include "mission/shared/DataName.h"
#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/station/StoryFiles.h"
#include "world/story/DialogueDescription.h"
#include "world/story/StoryGame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TextString Numbered(const char* stem, std::int32_t n)
{
    return DescriptionReader::NumberedKey(stem, n);
}

// a + b as the 32-bit program added them (wrapping, without overflow).
std::int32_t WrappingSum(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The story flags an answer of the conversation's tree (<directory><name>.dia)
// sets, added to flags. A tree that is not there or does not load sets
// none here: it is named when its conversation opens.
void AddTreeFlags(const TextString& directory, const TextString& name, std::vector<std::int32_t>& flags)
{
    const TextString path = directory + name + ".dia";
    DialogueTree tree;
    if (!File::Exists(path.CStr()) || !tree.Load(path.CStr()))
        return;
    IdCollection& nodes = tree.Nodes();
    for (std::uint32_t i = 0; i < nodes.Count(); ++i) {
        const auto* node = dynamic_cast<const DialogueNode*>(nodes.ObjectAt(static_cast<std::int32_t>(i)));
        if (node == nullptr)
            continue;
        for (const DialogueOption& option : node->options)
            flags.push_back(option.setFlag);
    }
}

// --- the story actions --------------------------------------------------------------------

void CreditAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    const std::int32_t amount = reader.GetInt("Amount", "Chapter::DialogueWasUsed no creditamount found");
    if (amount == -9999)
        game.SetCredit(game.Credit() / 2); // truncated toward zero
    else
        game.AddCredit(amount);
    if (game.Credit() < 0)
        game.SetCredit(0);
}

void MissionToStationAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    const TextString mission = reader.GetString("Mission", "Chapter::DialogueWasUsed no mission found");
    const std::int32_t station = reader.GetInt("Station", "Chapter::DialogueWasUsed no station found");
    game.AddStationMission(mission.CStr(), station);
}

void MissionToAreaAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    game.AddAreaMission(reader.GetString("Mission", "Chapter::DialogueWasUsed no mission found").CStr());
}

void AddPersonAction(Chapter& chapter, StoryGame&, DescriptionReader& reader)
{
    chapter.AddDialogue(reader.GetString("Name", "Chapter::DialogueWasUsed no addpersonname found"));
}

void SubPersonAction(Chapter& chapter, StoryGame&, DescriptionReader& reader)
{
    chapter.RemoveDialogue(reader.GetString("Name", "Chapter::DialogueWasUsed no subpersonname found"));
}

void DisableStationAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    game.Stations().DisableStation(
        reader.GetInt("Station", "Chapter::DialogueWasUsed no disabledstation number found"));
}

void EnableStationAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    game.Stations().EnableStation(reader.GetInt("Station", "Chapter::DialogueWasUsed no enablestation number found"));
}

void AddTaskAction(Chapter& chapter, StoryGame&, DescriptionReader& reader)
{
    chapter.AddTask(reader.GetInt("TaskCode", "Chapter::DialogueWasUsed no addtaskcode found"));
}

void SubTaskAction(Chapter& chapter, StoryGame&, DescriptionReader& reader)
{
    chapter.RemoveTask(reader.GetInt("TaskCode", "Chapter::DialogueWasUsed no subtaskcode found"));
}

void ChapterAction(Chapter& chapter, StoryGame& game, DescriptionReader& reader)
{
    const std::int32_t code = reader.GetInt("ChapterCode", "Chapter::DialogueWasUsed no chaptercode found");
    // The chapter the game installs when the visit ends (its state
    // 200 + code, DesktopStates::InstallChapter).
    if (Station* station = game.CurrentStation()) {
        station->SetExitFlag(1);
        station->SetResult(WrappingSum(200, code));
    }
    chapter.SetSmallTalkCount(0);
}

void EndGameAction(Chapter&, StoryGame& game, DescriptionReader&)
{
    if (Station* station = game.CurrentStation()) {
        station->SetExitFlag(1);
        station->SetResult(500);
    }
}

void ReplaceApproachFilmAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    const std::int32_t code =
        reader.GetInt("Station", "Chapter::DialogueWasUsed no approachmoviereplace station number found");
    const TextString name = reader.GetString("Name", "Chapter::DialogueWasUsed no moviename found");
    Station* station = game.CurrentArea() != nullptr ? game.CurrentArea()->FindStation(code) : nullptr;
    if (station != nullptr)
        station->SetReplacement(name + ".mvi");
}

void BoatAction(Chapter&, StoryGame& game, DescriptionReader& reader)
{
    const std::int32_t boat = reader.GetInt("boat", "Chapter::DialogueWasUsed no boattype number found");
    if (game.Ship() != nullptr)
        game.Ship()->UpgradeType(WrappingSum(2048, boat));
}

// The kind of file a message's key names.
enum class Named { Nothing, Mission, Conversation, Chapter, Film };

// A story action a message's Type names (compared exactly): what it does,
// the keys it reads, in the order of the file, whether it cannot do without
// them, and the one of them that names a file. A count (the credit, a task
// code, the boat) keeps the reader's last value when its key is missing, as
// it always did; only in the section a cut ended in is it required, since
// the cut took it.
struct StoryAction {
    const char* type;
    void (*apply)(Chapter& chapter, StoryGame& game, DescriptionReader& reader);
    std::array<const char*, 2> keys; // null: no more
    bool required;                   // the keys are needed in every message
    const char* fileKey;             // the key naming a file, or null
    Named named;
};

// The one table of the actions: the reading of a description looks up a
// Type and a name cut short in it, the running of a message its action.
constexpr StoryAction kStoryActions[] = {
    {"credit", CreditAction, {"Amount"}, false, nullptr, Named::Nothing},
    {"mission2station", MissionToStationAction, {"Mission", "Station"}, true, "Mission", Named::Mission},
    {"mission2area", MissionToAreaAction, {"Mission"}, true, "Mission", Named::Mission},
    {"addperson", AddPersonAction, {"Name"}, true, "Name", Named::Conversation},
    {"subperson", SubPersonAction, {"Name"}, true, "Name", Named::Conversation},
    {"disablestation", DisableStationAction, {"Station"}, true, nullptr, Named::Nothing},
    {"enablestation", EnableStationAction, {"Station"}, true, nullptr, Named::Nothing},
    {"addtask", AddTaskAction, {"TaskCode"}, false, nullptr, Named::Nothing},
    {"subtask", SubTaskAction, {"TaskCode"}, false, nullptr, Named::Nothing},
    {"chapter", ChapterAction, {"ChapterCode"}, true, "ChapterCode", Named::Chapter},
    {"endgame", EndGameAction, {}, false, nullptr, Named::Nothing},
    {"replaceapproachmovie", ReplaceApproachFilmAction, {"Station", "Name"}, true, "Name", Named::Film},
    {"boat", BoatAction, {"boat"}, false, nullptr, Named::Nothing},
};

const StoryAction* FindAction(const char* type)
{
    if (type == nullptr)
        return nullptr;
    for (const StoryAction& action : kStoryActions)
        if (std::strcmp(type, action.type) == 0)
            return &action;
    return nullptr;
}

// The path of the file a message's key names with its value: a mission's
// description, a conversation's, a chapter's (the value read as the
// chapter's code) or a film (the replacement of a station's approach film,
// which the film player looks for among its story films).
TextString PathNamed(Named named, const Chapter& chapter, const char* value)
{
    switch (named) {
    case Named::Mission:
        return Mission::PathOf(value);
    case Named::Conversation:
        return storyfiles::PathOf(chapter.DialogueDirectory().CStr(), value);
    case Named::Chapter: {
        TextString digits;
        digits.FromInt(DescriptionReader::ToInteger(value), 10);
        return TextString(Chapter::StoryDirectory) + "ch" + digits + ".des";
    }
    case Named::Film:
        return TextString(MoviePlayer::FilmDirectory) + "film\\" + value + ".mvi";
    case Named::Nothing:
        break;
    }
    return TextString();
}

// The types of a precondition (compared after upper-casing).
constexpr const char* kSmallTalkCondition = "NUMOFSMALLTALK";
constexpr const char* kMissionCondition = "MISSION";

void EmptyStoryFlags()
{
    StoryFlags& flags = StoryFlags::Instance();
    while (flags.Count() > 0)
        flags.Clear(flags.IdAt(0));
}

// The values of a numbered list of the section (stem1, stem2, ... up to the
// first missing key; from stem0 when first is 0) that name a file, a
// person's description, a mission's, or hold a number the writer always
// writes: one that is empty, as a file cut right after a key's "=" leaves
// it, ends the program with the key error naming the key, where it was read
// as the file of no name ("txt\dia\001\.des") or as 0. Nothing when the
// section is not there.
void RequireValues(DescriptionReader& reader, const char* section, const char* stem, std::int32_t first = 1)
{
    if (!reader.SelectSection(section))
        return;
    for (std::int32_t i = first;; ++i) {
        const TextString key = Numbered(stem, i);
        if (!reader.Get(key.CStr(), DescriptionReader::String))
            return;
        reader.RequireKey(key.CStr());
    }
}

} // namespace

// Before anything of the file is taken, what the game cannot go on without,
// in the order of the file: a save game (written whole by the game) must
// hold every section its writer writes, which a file cut short lacks from
// the cut on; a chapter description the keys that name its area, its
// start station and its dialogue directory, and with the ship the sections
// the ship's type names. Values that name a person (or, in a save, a
// film seen) are not empty. A
// section or key that is missing ends the program with the key error
// naming the file, the section and the key. Keys that have a value of
// their own when absent (the credit's 1000, the small talks' 0, a list
// carried over without ClearMissions) keep it: only sections and the keys
// without such a value are required.
void Chapter::RequireLayout(DescriptionReader& reader, int fromStory, int withShip, int withFilms) const
{
    reader.SelectSection("Chapter");
    reader.RequireKey("Code");
    reader.RequireKey("Area");
    // Written empty by the save writer when the current station is not the
    // area's: judged where the game shows it (the state loop).
    reader.RequireKey("StartStation", DescriptionReader::EmptyValue::Allowed);
    if (fromStory) {
        RequireValues(reader, "PendingDialogues", "Dialogue");
        if (withShip)
            Thing_Ship::RequireBlock(reader, Thing_Ship::BlockFile::Chapter);
    } else {
        // The chapter's blocks as Chapter::SaveGame writes them; the area's
        // lie between them and [DisabledStations] and are looked at with
        // the area (RequireAreaBlocks).
        reader.RequireSection("Statistics");
        reader.RequireSection("PendingDialogues");
        RequireValues(reader, "PendingDialogues", "Dialogue");
        for (const char* section : {"LockedPositions", "TemporaryLockedPositions", "SuccessMissions", "RunningTasks",
                                    "MessageBoard", "DisabledStations"})
            reader.RequireSection(section);
        if (withShip)
            Thing_Ship::RequireBlock(reader, Thing_Ship::BlockFile::Save);
        if (withFilms) {
            reader.RequireSection("Movies");
            RequireValues(reader, "Movies", "Movie", 0);
        }
    }
    // The values fetched here are not the reads' "last value".
    reader.Rewind();
}

// The blocks of the area the file gives missions and films to, once the
// area's stations are known: a save game has [Area<code>] and a
// [Station<code>] for every station (Area::SaveGame); in either file a
// mission a block names is not empty.
void Chapter::RequireAreaBlocks(DescriptionReader& reader, const Area& area, int fromStory) const
{
    std::string section = "Area";
    section += std::to_string(area.Code());
    if (!fromStory)
        reader.RequireSection(section.c_str());
    RequireValues(reader, section.c_str(), "Mission");
    for (std::int32_t i = 0; i < area.StationCount(); ++i) {
        section = "Station";
        section += std::to_string(area.StationAt(i)->Code());
        if (!fromStory)
            reader.RequireSection(section.c_str());
        RequireValues(reader, section.c_str(), "Mission");
    }
}

Chapter::Chapter(StoryGame& game) : game_(game), taskReader_(std::make_unique<DescriptionReader>())
{
}

Chapter::~Chapter() = default;

// --- installing ---------------------------------------------------------------------

void Chapter::ReadLocks(DescriptionReader& reader, const char* section, std::int32_t permanent)
{
    if (!reader.SelectSection(section))
        return;
    for (std::int32_t i = 1; reader.Get(Numbered("Position", i).CStr(), DescriptionReader::String); ++i) {
        StoryCondition position;
        position.Parse(reader.StringValue().View());
        LockPosition(position, permanent);
    }
}

void Chapter::Install(const char* name, int fromStory, int withShip, int withFilms)
{
    StoryGame& game = TheGame();
    const TextString path = (fromStory ? TextString(StoryDirectory) + name : TextString(name)) + ".des";
    // A chapter description begins with [Chapter], a save game with
    // [Global], which the game writes first. One that is missing or
    // damaged ends the program naming it: read as empty, it gave a chapter
    // without an area, whose start station could not be found, and the
    // game went back to the title without a word (after a mission, with the
    // mission's result lost).
    DescriptionReader reader;
    reader.LoadRequired(path.CStr(), fromStory ? "Chapter" : "Global");
    fileName_ = path;
    // Mended the same way: a file cut short went through as if whole. Read
    // with the reader's usual results, a save cut inside [Chapter] named
    // "dat\world\.des", a file no description names, a missing start
    // station sent the game to the title without a word, and a save cut
    // anywhere later lost the ship, its fittings, the credit or the story
    // without a word; a dialogue cut after its "=" named
    // "txt\dia\001\.des". The message names the file and what it lacks.
    RequireLayout(reader, fromStory, withShip, withFilms);

    // 1. The chapter.
    // A name on the file's last line without a line end may be what a cut
    // left of a longer one: the area's and each dialogue's, when they find
    // no file, are named with the key (DescriptionReader::RequireFileName),
    // not as the file "dat\world\are.des" the chapter never named.
    reader.SelectSection("Chapter");
    areaName_ = reader.GetString("Area", "Chapter::Install no area found");
    reader.RequireFileName("Area", storyfiles::PathOf(storyfiles::WorldDirectory, areaName_).CStr());
    startStation_ = reader.GetString("StartStation", "Chapter::Install no startstation found");
    code_ = reader.GetInt("Code", "Chapter::Install no code found");
    char directory[32];
    std::snprintf(directory, sizeof directory, "txt\\dia\\%03d\\", static_cast<int>(code_));
    dialogueDirectory_ = directory;

    // 2. The pending dialogues. (Keys are read only from the sections
    // present, in this step and the others.)
    dialogues_.clear();
    if (reader.SelectSection("PendingDialogues")) {
        for (std::int32_t i = 1; reader.Get(Numbered("Dialogue", i).CStr(), DescriptionReader::String); ++i) {
            const TextString name = reader.StringValue();
            reader.RequireFileName(Numbered("Dialogue", i).CStr(), storyfiles::PathOf(directory, name).CStr());
            ReadDialogue(name, false);
        }
    }

    // 3. The locks.
    locks_.clear();
    ReadLocks(reader, "LockedPositions", 1);
    ReadLocks(reader, "TemporaryLockedPositions", 0);

    // 4. The success missions: without ClearMissions the keys go on after
    // the missions carried over (Mission<count + 1>).
    if (!reader.SelectSection("SuccessMissions")) {
        successMissions_.clear();
    } else {
        if (reader.GetBool("ClearMissions", "Chapter::Install no clearmissions found"))
            successMissions_.clear();
        while (SuccessMissionCount() < MaxSuccessMissions &&
               reader.Get(Numbered("Mission", SuccessMissionCount() + 1).CStr(), DescriptionReader::String))
            AddSuccessMission(reader.StringValue());
    }

    // 5. The running tasks, the same way (no duplicate test).
    if (!reader.SelectSection("RunningTasks")) {
        tasks_.clear();
    } else {
        if (reader.GetBool("ClearTasks", "Chapter::Install no cleartasks found"))
            tasks_.clear();
        while (TaskCount() < MaxTasks &&
               reader.Get(Numbered("Task", TaskCount() + 1).CStr(), DescriptionReader::Integer))
            tasks_.push_back(reader.IntegerValue());
    }

    // 6. The small talks.
    smallTalkCount_ = 0;
    if (reader.SelectSection("Statistics") &&
        reader.Get("NumOfSmallTalksSinceLastStory", DescriptionReader::Integer))
        smallTalkCount_ = reader.IntegerValue();

    // 7. The story flags.
    if (reader.SelectSection("MessageBoard")) {
        if (reader.GetBool("ClearBoard", "Chapter::Install no clearboard found"))
            EmptyStoryFlags();
        for (std::int32_t i = 1; reader.Get(Numbered("Message", i).CStr(), DescriptionReader::Integer); ++i)
            StoryFlags::Instance().Set(reader.IntegerValue());
    }

    // 8. The disabled stations.
    StationList& stations = game.Stations();
    stations.Reset();
    if (reader.SelectSection("DisabledStations")) {
        for (std::int32_t i = 0; reader.Get(Numbered("Station", i).CStr(), DescriptionReader::Integer); ++i)
            stations.DisableStation(reader.IntegerValue());
    }

    // 9. The credit.
    if (reader.SelectSection("Global"))
        game.SetCredit(reader.Get("Credit", DescriptionReader::Integer) ? reader.IntegerValue() : 1000);

    // 10. The films seen.
    if (withFilms) {
        std::int32_t films[StoryGame::MaxFilms];
        std::int32_t count = 0;
        if (reader.SelectSection("Movies")) {
            while (count < StoryGame::MaxFilms &&
                   reader.Get(Numbered("Movie", count).CStr(), DescriptionReader::Integer))
                films[count++] = reader.IntegerValue();
        }
        game.SetFilms(films, count);
    }

    // 11. The ship.
    if (withShip && game.Ship() != nullptr)
        game.Ship()->LoadGame(reader);

    // The messages' Ids, now that the chapter's conversations and its
    // message board are known.
    for (const auto& d : dialogues_)
        RequireMessageIds(*d);

    // 12. The tasks' texts. The task book the notebook's task page reads
    // them from: one that is missing or damaged (empty, no description,
    // without its [Task]) ends the program naming it, where the task page
    // showed its headings without a task. Its [TaskMission] and a chapter's
    // [LocalTask_<code>] may be left out, and so may a task's key.
    taskReader_->LoadRequired(TaskFile, "Task");

    // 13. The area, with its missions and its stations' state.
    auto area = std::make_unique<Area>();
    area->ParseDescription(areaName_);
    RequireAreaBlocks(reader, *area, fromStory);
    area->LoadGame(reader);
    game.SetArea(std::move(area));
}

void Chapter::Uninstall()
{
    if (taskReader_->SelectSection(("LocalTask_" + std::to_string(code_)).c_str()))
        RemoveLocalTasks(code_);
    dialogues_.clear();
    TheGame().DestroyArea();
}

// --- dialogues ------------------------------------------------------------------------

DialogueDescription* Chapter::FindPending(const TextString& name) const
{
    for (const auto& d : dialogues_)
        if (d->name == name)
            return d.get();
    return nullptr;
}

std::int32_t Chapter::AddDialogue(const TextString& name)
{
    return ReadDialogue(name, true);
}

std::int32_t Chapter::ReadDialogue(const TextString& name, bool idsNow)
{
    if (FindPending(name) != nullptr || DialogueCount() >= MaxDialogues)
        return 0;
    // The description is read at once, when the chapter or the save is
    // installed (or a conversation adds the person): one the story cannot
    // go on without ends the program there, naming it.
    auto dialogue = std::make_unique<DialogueDescription>();
    dialogue->name = name;
    dialogue->ParseDescription(storyfiles::RequiredPathOf(dialogueDirectory_.CStr(), name).CStr());
    RequireWholeSections(*dialogue);
    dialogues_.push_back(std::move(dialogue));
    // The flags of the chapter are known once the chapter is installed:
    // Install looks at the Ids of the dialogues it reads then.
    if (idsNow)
        RequireMessageIds(*dialogues_.back());
    return 1;
}

// A value on the description's last line without a line end may be what a
// cut left of a longer one, and the cut took every key and section after
// it: a conversation cut inside a message lost its conditions and was
// offered before its time, and one cut inside a condition's mission never
// met it, without a word either way. So that it is named when the
// description is read, not when (or if) its message runs, the program ends
// with the key error naming the file, the section and the key for such a
// value that names nothing: a message's Type that is no action ("mission2"
// of mission2station), the mission, person, chapter or film an action names
// that finds no file ("Name = d0" of the film d05; a person taken away, as
// one added, by the description of its conversation), a condition's Type that
// is no condition ("MIS"), a MISSION condition's mission that finds no
// description ("Name = m" of m01); and for a key the section it stands in
// lacks or holds empty (its Id, its Type, its action's or its condition's
// keys: what the cut took, "Station = 3" without the film's Name after it).
// A whole value with its line end is read as the game reads it: an unknown
// type does nothing, a missing film is passed over when it is to play. The
// reader's value fields are left as they were (DescriptionReader::Peek), so
// that the game's own reads find them.
void Chapter::RequireWholeSections(DialogueDescription& dialogue) const
{
    DescriptionReader& reader = dialogue.Reader();
    for (std::int32_t i = 0; i < dialogue.messageCount; ++i) {
        dialogue.SelectMessage(i);
        // An Id cut short is looked at with the chapter's flags.
        if (!reader.MayBeCut("Id"))
            RequireWholeMessage(reader);
    }
    for (std::int32_t i = 0; i < dialogue.preconditionCount; ++i) {
        dialogue.SelectPreCondition(i);
        const bool cut = reader.SectionMayBeCut() != 0;
        if (cut)
            reader.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
        const char* type = reader.Peek("Type");
        const TextString upper = type != nullptr ? TextString(type).Upper() : TextString();
        reader.RequireNamedIfCut("Type", upper == kSmallTalkCondition || upper == kMissionCondition);
        if (upper == kMissionCondition) {
            if (cut)
                reader.RequireKey("Name");
            if (reader.MayBeCut("Name"))
                reader.RequireFileName("Name", Mission::PathOf(reader.Peek("Name")).CStr());
        } else if (upper == kSmallTalkCondition && cut) {
            reader.RequireKey("Amount");
        }
    }
}

// The message selected in the reader, by the rule above.
void Chapter::RequireWholeMessage(DescriptionReader& reader) const
{
    const bool cut = reader.SectionMayBeCut() != 0;
    if (cut) {
        reader.RequireKey("Id");
        reader.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
    }
    const StoryAction* action = FindAction(reader.Peek("Type"));
    reader.RequireNamedIfCut("Type", action != nullptr);
    if (action == nullptr)
        return;
    for (const char* key : action->keys) {
        if (key == nullptr)
            break;
        if (cut)
            reader.RequireKey(key);
        if (key == action->fileKey && reader.MayBeCut(key))
            reader.RequireFileName(key, PathNamed(action->named, *this, reader.Peek(key)).CStr());
    }
}

// A message's Id on the file's last line without a line end may be what a
// cut left of a longer one ("Id = 10" of 1007): when no flag the chapter
// can set is that number, the message could never run, and the cut may
// have taken the conversation's conditions with it (offered before its
// time, it stood in the way without a word). It is named as it is read;
// a whole Id is then looked at as the rest of a message a cut ended in.
void Chapter::RequireMessageIds(DialogueDescription& dialogue) const
{
    DescriptionReader& reader = dialogue.Reader();
    for (std::int32_t i = 0; i < dialogue.messageCount; ++i) {
        dialogue.SelectMessage(i);
        if (!reader.MayBeCut("Id"))
            continue;
        const char* id = reader.Peek("Id");
        reader.RequireNamedIfCut("Id", ChapterCanSetFlag(DescriptionReader::ToInteger(id)));
        RequireWholeMessage(reader);
    }
}

// The flags a message's Id can be met by while the chapter plays: those on
// the message board now (the chapter's or the save's), and those an answer
// of a conversation of the chapter sets, the conversation's own or
// another's (one conversation's answer may run another's messages). The
// chapter's conversations are those pending and those their messages add
// (addperson), and theirs in turn: no other conversation can be held before
// the next chapter. A description or a tree that does not load adds none
// (the action that adds it, or the conversation's window, names it).
bool Chapter::ChapterCanSetFlag(std::int32_t flag) const
{
    if (StoryFlags::Instance().Test(flag))
        return true;
    std::vector<TextString> names;
    for (const auto& d : dialogues_)
        names.push_back(d->name);
    std::vector<std::int32_t> flags;
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (!IsInsideName(names[n].View()))
            continue;
        AddTreeFlags(dialogueDirectory_, names[n], flags);
        if (std::find(flags.begin(), flags.end(), flag) != flags.end())
            return true;
        DescriptionReader reader;
        if (!reader.Load(storyfiles::PathOf(dialogueDirectory_.CStr(), names[n]).CStr()))
            continue;
        for (std::int32_t i = 1; reader.SelectSection(Numbered("Message", i).CStr()); ++i) {
            const char* type = reader.Peek("Type");
            const char* added = reader.Peek("Name");
            if (type == nullptr || std::strcmp(type, "addperson") != 0 || added == nullptr)
                continue;
            if (std::find(names.begin(), names.end(), TextString(added)) == names.end())
                names.emplace_back(added);
        }
    }
    return false;
}

std::unique_ptr<DialogueDescription> Chapter::TakeDialogue(std::size_t index)
{
    std::unique_ptr<DialogueDescription> taken = std::move(dialogues_[index]);
    dialogues_[index] = std::move(dialogues_.back());
    dialogues_.pop_back();
    return taken;
}

void Chapter::DestroyDialogue(std::size_t index)
{
    std::unique_ptr<DialogueDescription> taken = TakeDialogue(index);
    // The dialogue whose messages are running lives until they are done.
    if (taken.get() == usedDialogue_)
        removedUsedDialogue_ = std::move(taken);
}

std::int32_t Chapter::RemoveDialogue(const TextString& name)
{
    for (std::size_t i = 0; i < dialogues_.size(); ++i) {
        if (dialogues_[i]->name == name) {
            DestroyDialogue(i);
            return 1;
        }
    }
    return 0;
}

DialogueDescription* Chapter::FindDialogue(const PersonSlot& slot, std::int32_t type)
{
    for (const auto& d : dialogues_) {
        const bool sex = d->sex == PersonSlot::AnySex || slot.sex == PersonSlot::AnySex || d->sex == slot.sex;
        if (sex && StoryCondition::Matches(d->position, slot.position) && !d->inUse && d->type == type &&
            CheckPrecondition(*d))
            return d.get();
    }
    return nullptr;
}

DialogueDescription* Chapter::FindPersonDialogue(PersonSlot& slot)
{
    if (DialogueDescription* story = FindDialogue(slot, DialogueDescription::Story)) {
        story->inUse = 1;
        return story;
    }
    for (const Lock& lock : locks_)
        if (StoryCondition::Matches(slot.position, lock.position))
            return nullptr;
    if (DialogueDescription* talk = FindDialogue(slot, DialogueDescription::SmallTalk)) {
        talk->inUse = 1;
        return talk;
    }
    return nullptr;
}

std::int32_t Chapter::CheckPrecondition(DialogueDescription& dialogue)
{
    std::int32_t result = 1;
    DescriptionReader& reader = dialogue.Reader();
    for (std::int32_t i = 0; i < dialogue.preconditionCount; ++i) {
        dialogue.SelectPreCondition(i);
        // Any type is read (an unknown one sets no condition); a section
        // cut before its Type, or a mission condition cut before its
        // mission's name, ends the program naming the key: with the last
        // string read the condition was another's, or never met. (A type or
        // a name cut short on the last line was named when the description
        // was read, RequireWholeSections.)
        reader.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
        const TextString type = reader.GetString("Type", "Chapter::CheckPrecondition no type found").Upper();
        if (type == kSmallTalkCondition) {
            const std::int32_t amount =
                reader.GetInt("Amount", "Chapter::CheckPrecondition no smalltalkamount found");
            // Compared unsigned, as the original did: a negative amount is
            // never reached.
            if (!(static_cast<std::uint32_t>(smallTalkCount_) >= static_cast<std::uint32_t>(amount)))
                result = 0;
        } else if (type == kMissionCondition) {
            reader.RequireKey("Name");
            const TextString name = reader.GetString("Name", "Chapter::CheckPrecondition no missionname found");
            if (!HasSuccessMission(name))
                result = 0;
        }
    }
    return result;
}

std::int32_t Chapter::OffersNow(DialogueDescription& dialogue)
{
    if (dialogue.type != DialogueDescription::Story && dialogue.type != DialogueDescription::SmallTalk)
        return 0;
    return CheckPrecondition(dialogue);
}

void Chapter::ReleaseDialogue(DialogueDescription* dialogue)
{
    if (dialogue != nullptr)
        dialogue->inUse = 0;
}

void Chapter::DialogueWasUsed(PersonSlot& slot, std::int32_t code)
{
    DialogueDescription* d = slot.dialogue;
    // The type is taken before the messages run: they may remove the
    // dialogue itself.
    const std::int32_t type = d != nullptr ? d->type : DialogueDescription::None;

    // 1. The story actions of the messages whose ids are story flags.
    usedDialogue_ = d;
    if (d != nullptr) {
        for (std::int32_t i = 0; i < d->messageCount; ++i) {
            d->SelectMessage(i);
            DescriptionReader& reader = d->Reader();
            // A message cut before its Id took the last number read (the
            // message before's, or its task's): the program ends naming the
            // key.
            reader.RequireKey("Id");
            const std::int32_t id = reader.GetInt("Id", "Chapter::DialogueWasUsed no messageid found");
            if (!StoryFlags::Instance().Test(id))
                continue;
            ApplyAction(reader);
        }
    }
    usedDialogue_ = nullptr;
    const bool removed = removedUsedDialogue_ != nullptr;

    // 2. The conversation's own flags go.
    for (std::int32_t id = FirstTransientFlag; id <= LastTransientFlag; ++id)
        StoryFlags::Instance().Clear(id);

    // 3. A consumed SMALLTALK or STORY dialogue goes, its person's position
    // locked until the station is left. A dialogue its messages removed
    // only leaves the slot.
    if (removed) {
        slot.dialogue = nullptr;
        removedUsedDialogue_.reset();
        return;
    }
    if (code != ConsumedCode || d == nullptr)
        return;
    if (type != DialogueDescription::SmallTalk && type != DialogueDescription::Story)
        return;
    if (type == DialogueDescription::SmallTalk)
        smallTalkCount_ = WrappingSum(smallTalkCount_, 1);
    for (std::size_t i = 0; i < dialogues_.size(); ++i) {
        if (dialogues_[i].get() == d) {
            DestroyDialogue(i);
            break;
        }
    }
    slot.dialogue = nullptr;
    if (slot.position.person != StoryCondition::NotebookMessage &&
        slot.position.person != StoryCondition::RoomConversation)
        LockPosition(slot.position, 0);
}

void Chapter::ApplyAction(DescriptionReader& reader)
{
    // The keys an action cannot do without: its Type (any text, an unknown
    // one does nothing; without the key the last string read ran the
    // action before again), and the keys that name a mission, a station, a
    // person, a film or a chapter (the table's). A message cut before one of
    // them ends the program naming the key, where the action went on with
    // the last value read, or with an empty name that named a file the
    // story never gave ("txt\dia\001\.des", the chapter
    // "dat\story\ch0.des"). A type or a name cut short on the file's last
    // line was named when the description was read (RequireWholeSections).
    reader.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
    const TextString type = reader.GetString("Type", "Chapter::DialogueWasUsed no messagetype found");
    const StoryAction* action = FindAction(type.CStr());
    if (action == nullptr)
        return;
    for (const char* key : action->keys)
        if (key != nullptr && action->required)
            reader.RequireKey(key);
    action->apply(*this, TheGame(), reader);
}

// --- locks, missions, tasks -------------------------------------------------------------

void Chapter::LockPosition(const StoryCondition& position, std::int32_t permanent)
{
    for (const Lock& lock : locks_)
        if (StoryCondition::Matches(lock.position, position))
            return;
    if (LockCount() >= MaxLocks)
        return;
    locks_.push_back({position, permanent});
}

std::int32_t Chapter::UnlockPosition(const StoryCondition& position)
{
    for (std::size_t i = 0; i < locks_.size(); ++i) {
        if (!StoryCondition::Matches(locks_[i].position, position))
            continue;
        if (locks_[i].permanent == 1)
            return 0;
        locks_[i] = locks_.back();
        locks_.pop_back();
        return 1;
    }
    return 0;
}

void Chapter::AddSuccessMission(const TextString& name)
{
    if (SuccessMissionCount() < MaxSuccessMissions)
        successMissions_.push_back(name);
}

std::int32_t Chapter::HasSuccessMission(const TextString& name) const
{
    for (const TextString& mission : successMissions_)
        if (mission == name)
            return 1;
    return 0;
}

std::int32_t Chapter::AddTask(std::int32_t code)
{
    for (std::int32_t task : tasks_)
        if (task == code)
            return 0;
    if (TaskCount() >= MaxTasks)
        return 0;
    tasks_.push_back(code);
    return 1;
}

std::int32_t Chapter::RemoveTask(std::int32_t code)
{
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i] == code) {
            tasks_[i] = tasks_.back();
            tasks_.pop_back();
            return 1;
        }
    }
    return 0;
}

void Chapter::RemoveLocalTasks(std::int32_t chapterCode)
{
    if (!taskReader_->SelectSection(("LocalTask_" + std::to_string(chapterCode)).c_str()))
        return;
    for (std::int32_t i = 1; taskReader_->Get(Numbered("Task", i).CStr(), DescriptionReader::Integer); ++i)
        RemoveTask(taskReader_->IntegerValue());
}

const TextString& Chapter::GetTaskText(std::int32_t n)
{
    taskReader_->SelectSection("Task");
    taskText_ = taskReader_->GetString(("Task_" + std::to_string(n)).c_str(), "Chapter::GetTaskText task not found");
    return taskText_;
}

TextString Chapter::GetTaskMission(std::int32_t code, DescriptionReader::KeySource* source)
{
    std::string key = "Task_";
    key += std::to_string(code);
    if (taskReader_->SelectSection("TaskMission") && taskReader_->Get(key.c_str(), DescriptionReader::String)) {
        if (source != nullptr)
            *source = taskReader_->NameSource(key.c_str());
        return taskReader_->StringValue();
    }
    return TextString();
}

// --- the save blocks ----------------------------------------------------------------------

void Chapter::SaveGame(HandOverText& out) const
{
    StoryGame& game = TheGame();
    TextString start;
    if (game.CurrentArea() != nullptr && game.CurrentStation() != nullptr)
        start = game.CurrentArea()->KeyOf(game.CurrentStation());

    out.Section("Chapter");
    out.Line("Code", code_);
    out.Line("Area", areaName_.CStr());
    out.Line("StartStation", start.CStr());
    out.Blank();

    out.Section("Statistics");
    out.Line("NumOfSmallTalksSinceLastStory", smallTalkCount_);
    out.Blank();

    out.Section("PendingDialogues");
    for (std::size_t i = 0; i < dialogues_.size(); ++i)
        out.NumberedLine("Dialogue", static_cast<std::int32_t>(i + 1), dialogues_[i]->name.CStr());
    out.Blank();

    for (const std::int32_t permanent : {1, 0}) {
        out.Section(permanent ? "LockedPositions" : "TemporaryLockedPositions");
        std::int32_t n = 0;
        for (const Lock& lock : locks_)
            if (lock.permanent == permanent)
                out.NumberedLine("Position", ++n, lock.position.Format().c_str());
        out.Blank();
    }

    out.Section("SuccessMissions");
    out.Line("ClearMissions", "yes");
    for (std::size_t i = 0; i < successMissions_.size(); ++i)
        out.NumberedLine("Mission", static_cast<std::int32_t>(i + 1), successMissions_[i].CStr());
    out.Blank();

    out.Section("RunningTasks");
    out.Line("ClearTasks", "yes");
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        out.NumberedLine("Task", static_cast<std::int32_t>(i + 1), tasks_[i]);
    out.Blank();

    out.Section("MessageBoard");
    out.Line("ClearBoard", "yes");
    const StoryFlags& flags = StoryFlags::Instance();
    for (std::int32_t i = 0; i < flags.Count(); ++i)
        out.NumberedLine("Message", i + 1, flags.IdAt(i));
    out.Blank();
}
