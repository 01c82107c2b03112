#include "world/story/DialogueDescription.h"

#include "base/description/DescriptionReader.h"

namespace {

// Sections Stem1, Stem2, ... present, up to the first missing number.
std::int32_t CountSections(DescriptionReader& reader, const char* stem)
{
    std::int32_t count = 0;
    while (reader.SelectSection(DescriptionReader::NumberedKey(stem, count + 1).CStr()))
        ++count;
    return count;
}

} // namespace

DialogueDescription::DialogueDescription() : reader_(std::make_unique<DescriptionReader>())
{
}

DialogueDescription::~DialogueDescription() = default;

std::int32_t DialogueDescription::TypeOf(const TextString& text)
{
    const TextString upper = text.Upper();
    if (upper == "SMALLTALK")
        return SmallTalk;
    if (upper == "SUPERSMALLTALK")
        return SuperSmallTalk;
    if (upper == "STORY")
        return Story;
    if (upper == "NONE")
        return None;
    return -1;
}

std::int32_t DialogueDescription::SexOf(const TextString& text)
{
    const char first = text.Upper().FirstChar();
    if (first == 'M')
        return 1;
    if (first == 'F')
        return 0;
    return 2;
}

int DialogueDescription::ParseDescription(const char* path)
{
    // Where the person is and whether the conversation is offered at all:
    // without either the story cannot go on (read as empty, or with the
    // last string read, the person said nothing or everyone said it).
    DescriptionReader& r = *reader_;
    // The keys are required, not their values: any Type text is read (an
    // unknown one keeps the type) and an empty Position is the wildcard
    // 0/0/0/0.
    r.LoadRequired(path, "Person");
    r.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
    r.RequireKey("Position", DescriptionReader::EmptyValue::Allowed);
    const std::int32_t t = TypeOf(r.GetString("Type", "DialogueDescription::ParseDescription no type found"));
    // A Type that is no type on the file's last line without a line end is
    // what a cut left of one ("STO" of STORY): the conversation kept NONE
    // and was never offered. It is named with its key. (A Position cut
    // short is a position all the same, a shorter file read as it stands.)
    r.RequireNamedIfCut("Type", t >= 0);
    if (t >= 0)
        type = t;
    personName = r.GetString("Name", "DialogueDescription::ParseDescription no name found");
    sex = SexOf(r.GetString("Sex", "DialogueDescription::ParseDescription no sex found"));
    position.Parse(r.GetString("Position", "DialogueDescription::ParseDescription no position found").View());
    messageCount = CountSections(r, "Message");
    preconditionCount = CountSections(r, "PreCondition");
    return 1;
}

int DialogueDescription::SelectMessage(std::int32_t i)
{
    return reader_->SelectSection(DescriptionReader::NumberedKey("Message", i + 1).CStr());
}

int DialogueDescription::SelectPreCondition(std::int32_t i)
{
    return reader_->SelectSection(DescriptionReader::NumberedKey("PreCondition", i + 1).CStr());
}
