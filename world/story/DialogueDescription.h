// One pending conversation of the chapter: who speaks (a name and a sex),
// where (a story position), what kind of conversation it is, under which
// preconditions it may start and which story actions its outcomes trigger.
//
// The description file (txt\dia\<chapter>\<name>.des) has a section
// [Person] with Type ("SMALLTALK", "SUPERSMALLTALK", "STORY", "NONE" after
// upper-casing; any other text keeps the type), Name, Sex (its first
// character after upper-casing: M male, F female, anything else any) and
// Position. Its sections Message1, Message2, ... and PreCondition1, ... are
// counted up to the first missing number; the reader that read the file is
// kept, and the chapter selects those sections in it later to read their
// keys.
//
// Every key is read with the reader's string getter, whose missing key
// gives the string it read last: a description without Name takes the
// Type's text as the person's name, as the original did.
//
// A fault of the original mended here: a description that was missing or
// damaged read as an empty file (no type, any position), so its person had
// nothing to say, the mission it gives was never given and the story stood
// still without a word; one cut inside [Person] lost its position, took the
// last string read for it and was offered by anyone anywhere. The
// description is required: missing, a directory in its place, empty or no
// description (no [Person]), it ends the program with the file layer's
// message naming it; without the key Type or Position (cut before it) with
// the key error naming the file and the key. Their values are read as they
// are: an unknown Type keeps the type, an empty Position is the wildcard
// 0/0/0/0. But a Type that is no type on the file's last line without a
// line end is what a cut left of one, and is named with its key.
#pragma once

#include "base/strings/TextString.h"
#include "world/story/StoryCondition.h"

#include <cstdint>
#include <memory>

class DescriptionReader;

class DialogueDescription {
public:
    enum Type : std::int32_t { None = 0, SmallTalk = 1, SuperSmallTalk = 2, Story = 3 };

    DialogueDescription();
    ~DialogueDescription();
    DialogueDescription(const DialogueDescription&) = delete;
    DialogueDescription& operator=(const DialogueDescription&) = delete;

    // Reads the file at the path: 1. One that does not load, lacks [Person]
    // or its Type or Position ends the program naming it.
    int ParseDescription(const char* path);

    // Selects Message<i + 1> / PreCondition<i + 1> in the kept reader: 1
    // when the section exists.
    int SelectMessage(std::int32_t i);
    int SelectPreCondition(std::int32_t i);
    DescriptionReader& Reader() { return *reader_; }

    // The type of a Type text: the known names after upper-casing, else -1.
    static std::int32_t TypeOf(const TextString& text);
    // The sex of a Sex text: its first character after upper-casing.
    static std::int32_t SexOf(const TextString& text);

    TextString name;       // the file's name: also the .dia and .sen files' name
    TextString personName; // the label text
    std::int32_t sex = 1;
    StoryCondition position;
    std::int32_t inUse = 0;
    std::int32_t type = None;
    std::int32_t messageCount = 0;
    std::int32_t preconditionCount = 0;

private:
    std::unique_ptr<DescriptionReader> reader_;
};
