#include "base/dialogue/DialogueTree.h"

#include "base/dialogue/DialogueNode.h"
#include "base/dialogue/SentenceFile.h"
#include "base/dialogue/StoryFlags.h"
#include "base/dialogue/TextTable.h"
#include "base/files/File.h"

namespace {

// -t - 10 with the 32-bit wrap-around of the machine the data were made for
// (no overflow trap for the extreme targets of a corrupt file).
std::int32_t Negate(std::int32_t t, std::uint32_t minus)
{
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(t) - minus);
}

} // namespace

DialogueTree::DialogueTree() = default;

DialogueTree::~DialogueTree() = default;

int DialogueTree::LoadSentences(const char* fileName)
{
    return LoadSentences(fileName, sentences_);
}

int DialogueTree::LoadSentences(const char* fileName, IdCollection& into)
{
    if (!ReadSentenceFile(fileName, into))
        return 0;
    if (&into == &sentences_)
        fileName_ = fileName;
    return 1;
}

TextString* DialogueTree::SentenceById(std::int32_t id) const
{
    return dynamic_cast<TextString*>(sentences_.ObjectByKey(id));
}

DialogueNode* DialogueTree::NodeById(std::int32_t id) const
{
    return dynamic_cast<DialogueNode*>(nodes_.ObjectByKey(id));
}

int DialogueTree::Start()
{
    current_ = NodeById(1);
    state_ = 1;
    endCode_ = -1;
    return 1;
}

TextString* DialogueTree::CurrentText()
{
    if (current_ == nullptr)
        return nullptr;
    if (recorder_ != nullptr)
        recorder_->RecordId(current_->id);
    return SentenceById(current_->id);
}

// An end node (no option at all) ends with option 0's target: its flag is
// set and the end code is -target - 10. A node whose options are all
// unavailable ends with end code 0 when all four are present, otherwise with
// -(target of the slot after the n present ones), n being their number.
int DialogueTree::CollectOptions()
{
    if (current_ == nullptr)
        return 0;
    offeredCount_ = 0;
    for (int i = 0; i < DialogueNode::MaxOptions; ++i) {
        if (!current_->IsOptionAvailable(i))
            continue;
        offeredTexts_[static_cast<std::size_t>(offeredCount_)] =
            SentenceById(current_->options[static_cast<std::size_t>(i)].textId);
        offeredOptions_[static_cast<std::size_t>(offeredCount_)] = i;
        ++offeredCount_;
    }
    const int present = current_->OptionCount();
    if (present == 0) {
        const DialogueOption& first = current_->options[0];
        if (first.setFlag != -1)
            StoryFlags::Instance().Set(first.setFlag);
        endCode_ = Negate(first.target, 10);
    } else if (offeredCount_ == 0) {
        if (present == DialogueNode::MaxOptions)
            endCode_ = 0;
        else
            endCode_ = Negate(current_->options[static_cast<std::size_t>(present)].target, 0);
    }
    return offeredCount_;
}

int DialogueTree::CollectOptionsEnded()
{
    if (current_ == nullptr)
        return 1;
    return CollectOptions() == 0 ? 1 : 0;
}

TextString* DialogueTree::OfferedText(int i) const
{
    return i >= 0 && i < offeredCount_ ? offeredTexts_[static_cast<std::size_t>(i)] : nullptr;
}

std::int32_t DialogueTree::OfferedOption(int i) const
{
    return i >= 0 && i < offeredCount_ ? offeredOptions_[static_cast<std::size_t>(i)] : -1;
}

// The original took offered entry i without looking at the table's size or
// at the current node; such a call changes nothing here.
std::int32_t DialogueTree::ChooseOption(int i)
{
    if (current_ == nullptr || i < 0 || i >= offeredCount_)
        return -1;
    const DialogueOption& option =
        current_->options[static_cast<std::size_t>(offeredOptions_[static_cast<std::size_t>(i)])];
    const std::int32_t setFlag = option.setFlag;
    const std::int32_t target = option.target;
    if (recorder_ != nullptr)
        recorder_->RecordId(option.textId);
    if (setFlag != -1)
        StoryFlags::Instance().Set(setFlag);
    if (target < 0) {
        current_ = nullptr;
        endCode_ = Negate(target, 10);
    } else {
        current_ = NodeById(target);
        state_ = i;
    }
    return setFlag;
}

int DialogueTree::AttachRecorder(TextTable* recorder)
{
    if (recorder_ != nullptr)
        return 0;
    recorder_ = recorder;
    return 1;
}

TextTable* DialogueTree::DetachRecorder()
{
    TextTable* recorder = recorder_;
    if (recorder != nullptr)
        recorder->SetName(fileName_);
    recorder_ = nullptr;
    return recorder;
}

// The original kept its current node across a new read, pointing into the
// destroyed nodes; a read ends the conversation.
int DialogueTree::Read(File& file)
{
    current_ = nullptr;
    offeredCount_ = 0;
    return nodes_.Read(file);
}

int DialogueTree::Write(File& file)
{
    return nodes_.Write(file);
}

int DialogueTree::TaggedWrite(File& file)
{
    return file.WriteShort(ClassTag) && Write(file) ? 1 : 0;
}

int DialogueTree::TaggedRead(File& file)
{
    return file.SeekCurrent(2) && Read(file) ? 1 : 0;
}
