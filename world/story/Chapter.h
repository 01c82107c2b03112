// The story state of the running game: which chapter is installed, which
// area it plays in, which dialogues are pending and for whom, which person
// positions are locked, which missions were flown, which tasks run and how
// many small talks were held. The game object holds one.
//
// Install fills it from a chapter description (dat\story\<name>.des) or a
// save game; the eight save blocks of SaveGame are read back by Install:
//   [Chapter]                    Code, Area, StartStation
//   [Statistics]                 NumOfSmallTalksSinceLastStory
//   [PendingDialogues]           Dialogue1, ...: dialogue description names
//   [LockedPositions]            Position1, ...: permanent locks
//   [TemporaryLockedPositions]   Position1, ...: locks until the station is left
//   [SuccessMissions]            ClearMissions, Mission1, ...
//   [RunningTasks]               ClearTasks, Task1, ...
//   [MessageBoard]               ClearBoard, Message1, ...: the story flags
// Install also reads [DisabledStations] into the game's station list,
// [Global] Credit, [Movies] and the ship's blocks, and makes the chapter's
// area the game's current area (reading the area's and stations' blocks).
//
// A finished conversation's consequences are the story actions of its
// message sections whose Id is among the story flags (DialogueWasUsed);
// SMALLTALK and STORY dialogues that ended with code 99991 are consumed and
// lock their person's position until the station is left.
//
// Choices where the original left things open or went wrong:
// - The tables hold 32 pending dialogues, 64 locks, 64 success missions and
//   32 running tasks; the original appended beyond them unchecked. Here an
//   entry beyond a table's capacity is dropped.
// - A dialogue whose own messages remove it (subperson with its own name)
//   left the last step without a dialogue to read the type of. Its type is
//   taken before the messages run; the removed dialogue lives until the
//   messages are done, and the last step then only clears the slot.
// - The credit is computed in 64 bits and kept in the 32-bit range.
// - A file cut short went through as if whole. Install first requires what
//   the game cannot go on without (RequireLayout): of a save game, which
//   the game writes whole, every section its writer writes; of a chapter
//   description the keys naming the area, the start station and the
//   dialogue directory and, with the ship, the sections its type names.
//   Values naming a person or a mission are not empty. What is missing
//   ends the program with the file layer's key error naming it.
// - Dialogue names that would leave the dialogue directory (a drive, a
//   leading backslash, a ".." part) are taken for missing files, and a
//   dialogue's description is required (DialogueDescription): one that is
//   missing or damaged ends the program naming it when AddDialogue reads it.
//   A value on its last line without a line end that names nothing (a
//   message's Id no flag of the chapter is, an action, a condition, or the
//   mission, person, chapter or film one names) may be what a cut left of a
//   longer one, which took the keys and sections after it: it is named as
//   the description is read, and so is a key the message or condition it
//   stands in lacks.
// - The task book dat\story\tasks.des is required as a chapter description
//   is: missing, damaged or without its [Task], it ends the program naming
//   it.
// - replaceapproachmovie naming a station code that the area lacks changes
//   nothing.
#pragma once

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "world/story/PersonSlot.h"
#include "world/story/StoryCondition.h"

#include <cstdint>
#include <memory>
#include <vector>

class Area;
class DialogueDescription;
class HandOverText;
class StoryGame;

class Chapter {
public:
    static constexpr int MaxDialogues = 32;
    static constexpr int MaxLocks = 64;
    static constexpr int MaxSuccessMissions = 64;
    static constexpr int MaxTasks = 32;
    // The end code of a conversation that consumes its dialogue.
    static constexpr std::int32_t ConsumedCode = 99991;
    // The story flags removed after every conversation.
    static constexpr std::int32_t FirstTransientFlag = 9999200;
    static constexpr std::int32_t LastTransientFlag = 9999210;
    static constexpr const char* StoryDirectory = "dat\\story\\";
    static constexpr const char* TaskFile = "dat\\story\\tasks.des";

    struct Lock {
        StoryCondition position;
        std::int32_t permanent = 0; // 1 permanent, 0 temporary
    };

    // Works on the game given (the desktop's game object).
    explicit Chapter(StoryGame& game);
    ~Chapter();
    Chapter(const Chapter&) = delete;
    Chapter& operator=(const Chapter&) = delete;

    // Reads dat\story\<name>.des (fromStory 1) or <name>.des; withShip 1
    // also reads the ship's blocks, withFilms 1 the films seen.
    void Install(const char* name, int fromStory, int withShip, int withFilms);
    // The chapter's local tasks end, the dialogues and the area go.
    void Uninstall();

    DialogueDescription* FindPersonDialogue(PersonSlot& slot);
    DialogueDescription* FindDialogue(const PersonSlot& slot, std::int32_t type);
    std::int32_t CheckPrecondition(DialogueDescription& dialogue);
    // 1 when the dialogue is of a kind a person or a room holds (a story or
    // a small talk) and its preconditions hold: the story offers it now to
    // whoever is at its position.
    std::int32_t OffersNow(DialogueDescription& dialogue);
    void ReleaseDialogue(DialogueDescription* dialogue);
    void DialogueWasUsed(PersonSlot& slot, std::int32_t code);

    // Reads <dialogue directory><name>.des as a new pending dialogue: 1; 0
    // when one of that name is pending or the table is full.
    std::int32_t AddDialogue(const TextString& name);
    // Destroys the first pending dialogue of the name (the last one takes
    // its place): 1, else 0.
    std::int32_t RemoveDialogue(const TextString& name);
    void LockPosition(const StoryCondition& position, std::int32_t permanent);
    // Removes the first lock matching the position unless it is permanent:
    // 1 when removed.
    std::int32_t UnlockPosition(const StoryCondition& position);
    void AddSuccessMission(const TextString& name);
    std::int32_t HasSuccessMission(const TextString& name) const;
    std::int32_t AddTask(std::int32_t code);
    std::int32_t RemoveTask(std::int32_t code);
    void RemoveLocalTasks(std::int32_t chapterCode);
    const TextString& GetTaskText(std::int32_t n);
    // The mission of the task's entry in [TaskMission] of the task book,
    // empty for none. With a source, also where the name came from
    // (DescriptionReader::NameSource): a task book cut short inside the
    // name, on its last line, is named with the key when the mission is
    // shown and the part of the name left finds no mission.
    TextString GetTaskMission(std::int32_t code, DescriptionReader::KeySource* source = nullptr);

    // The eight blocks, each followed by an empty line.
    void SaveGame(HandOverText& out) const;

    // The file the chapter was installed from, as the program named it
    // (dat\story\ch1.des, dat\save\save99.des), for the messages about
    // its keys.
    const TextString& FileName() const { return fileName_; }
    std::int32_t Code() const { return code_; }
    const TextString& AreaName() const { return areaName_; }
    const TextString& StartStation() const { return startStation_; }
    // "txt\dia\" + the code as three digits + "\".
    const TextString& DialogueDirectory() const { return dialogueDirectory_; }
    std::int32_t DialogueCount() const { return static_cast<std::int32_t>(dialogues_.size()); }
    DialogueDescription& DialogueAt(std::int32_t i) const { return *dialogues_[static_cast<std::size_t>(i)]; }
    DialogueDescription* FindPending(const TextString& name) const;
    std::int32_t LockCount() const { return static_cast<std::int32_t>(locks_.size()); }
    const Lock& LockAt(std::int32_t i) const { return locks_[static_cast<std::size_t>(i)]; }
    std::int32_t SuccessMissionCount() const { return static_cast<std::int32_t>(successMissions_.size()); }
    const TextString& SuccessMissionAt(std::int32_t i) const { return successMissions_[static_cast<std::size_t>(i)]; }
    std::int32_t TaskCount() const { return static_cast<std::int32_t>(tasks_.size()); }
    std::int32_t TaskAt(std::int32_t i) const { return tasks_[static_cast<std::size_t>(i)]; }
    std::int32_t SmallTalkCount() const { return smallTalkCount_; }
    void SetSmallTalkCount(std::int32_t count) { smallTalkCount_ = count; }

private:
    StoryGame& TheGame() const { return game_; }
    // AddDialogue; idsNow false leaves the messages' Ids to the caller
    // (Install, which looks at them once the chapter's flags are known).
    std::int32_t ReadDialogue(const TextString& name, bool idsNow);
    // The description's values cut short on its last line that name
    // nothing: the program ends naming the key.
    void RequireWholeSections(DialogueDescription& dialogue) const;
    void RequireWholeMessage(DescriptionReader& reader) const;
    void RequireMessageIds(DialogueDescription& dialogue) const;
    bool ChapterCanSetFlag(std::int32_t flag) const;
    void ApplyAction(DescriptionReader& reader);
    // Takes the dialogue out of the pending table; the caller owns it.
    std::unique_ptr<DialogueDescription> TakeDialogue(std::size_t index);
    void DestroyDialogue(std::size_t index);
    void ReadLocks(DescriptionReader& reader, const char* section, std::int32_t permanent);
    void RequireLayout(DescriptionReader& reader, int fromStory, int withShip, int withFilms) const;
    void RequireAreaBlocks(DescriptionReader& reader, const Area& area, int fromStory) const;

    StoryGame& game_;
    std::int32_t code_ = 0;
    TextString fileName_;
    TextString areaName_;
    TextString startStation_;
    TextString dialogueDirectory_;
    std::vector<std::unique_ptr<DialogueDescription>> dialogues_;
    std::vector<Lock> locks_;
    std::vector<TextString> successMissions_;
    std::vector<std::int32_t> tasks_;
    std::unique_ptr<DescriptionReader> taskReader_;
    TextString taskText_;
    std::int32_t smallTalkCount_ = 0;
    // While DialogueWasUsed runs the messages: the dialogue they belong to,
    // and that dialogue when its own messages removed it.
    DialogueDescription* usedDialogue_ = nullptr;
    std::unique_ptr<DialogueDescription> removedUsedDialogue_;
};
