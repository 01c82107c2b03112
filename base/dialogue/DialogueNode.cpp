/*
 * Checks a dialogue node's options against the global story flags and stores the node as a fixed
 * little-endian record. ForEachField gives the one field order that both Read and Write walk, so
 * the two stay in step: the id plus four options of seven fields make 29 numbers, 116 bytes. The
 * tagged forms add or skip a two-byte tag in front of that record.
 */
#include "base/dialogue/DialogueNode.h"

#include "base/dialogue/StoryFlags.h"
#include "base/files/File.h"

#include <cstdint>

DialogueNode::~DialogueNode() = default;

int DialogueNode::IsOptionAvailable(int i) const
{
    // A present option whose four flag slots are all -1 is always available.
    if (i < 0 || i >= MaxOptions)
        return 0;
    const DialogueOption& option = options[static_cast<std::size_t>(i)];
    if (option.textId == -1)
        return 0;
    const StoryFlags& flags = StoryFlags::Instance();
    for (std::int32_t flag : option.requiredSet)
        if (flag != -1 && !flags.Test(flag))
            return 0;
    for (std::int32_t flag : option.requiredClear)
        if (flag != -1 && flags.Test(flag))
            return 0;
    return 1;
}

int DialogueNode::OptionCount() const
{
    int n = 0;
    // Counts every present slot, gaps included: options 0 and 2 present give 2.
    for (const DialogueOption& option : options)
        if (option.textId != -1)
            ++n;
    return n;
}

int DialogueNode::ClearOption(int i)
{
    if (i < 0 || i >= MaxOptions)
        return 0;
    // The default option has -1 in every field, which makes the slot absent.
    options[static_cast<std::size_t>(i)] = DialogueOption();
    return 1;
}

namespace {

std::int32_t Le32(const std::uint8_t* b)
{
    // Bytes 06h 04h 00h 00h give 0406h = 1030.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 |
                                     static_cast<std::uint32_t>(b[3]) << 24);
}

void PutLe32(std::uint8_t* b, std::int32_t value)
{
    // Inverse of Le32: -1 is written as FFh FFh FFh FFh.
    const auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        b[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Visits the record's fields in stored order.
template <class Node, class F>
void ForEachField(Node& node, F&& f)
{
    // A new field must be added here and counted in RecordSize, or Read and Write overrun the
    // buffer.
    f(node.id);
    for (auto& option : node.options) {
        f(option.textId);
        f(option.setFlag);
        f(option.target);
        f(option.requiredSet[0]);
        f(option.requiredSet[1]);
        f(option.requiredClear[0]);
        f(option.requiredClear[1]);
    }
}

} // namespace

// The record is taken whole before any field changes: a record cut short
// leaves the node as it was.
int DialogueNode::Read(File& file)
{
    std::uint8_t bytes[RecordSize];
    if (!file.ReadBlock(bytes, sizeof bytes))
        return 0;
    const std::uint8_t* p = bytes;
    // Each field takes the next four bytes.
    ForEachField(*this, [&p](std::int32_t& field) {
        field = Le32(p);
        p += 4;
    });
    return 1;
}

int DialogueNode::Write(File& file)
{
    std::uint8_t bytes[RecordSize];
    std::uint8_t* p = bytes;
    ForEachField(*this, [&p](std::int32_t field) {
        PutLe32(p, field);
        p += 4;
    });
    return file.WriteBlock(bytes, sizeof bytes);
}

int DialogueNode::TaggedWrite(File& file)
{
    // The && stops after a failed tag write, so no record follows a missing tag.
    return file.WriteShort(ClassTag) && Write(file) ? 1 : 0;
}

int DialogueNode::TaggedRead(File& file)
{
    // The two tag bytes are skipped without being checked against ClassTag.
    return file.SeekCurrent(2) && Read(file) ? 1 : 0;
}
