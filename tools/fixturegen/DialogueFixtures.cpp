/*
 * Builds conversation fixtures from the inside out: each node becomes a little-endian record,
 * which is wrapped with the node tag, and the tagged nodes are collected by id into a collection
 * record that the tree tag wraps in turn. Sentence files are plain text, built separately by
 * appending strings.
 */
#include "tools/fixturegen/DialogueFixtures.h"

namespace fixturegen {

Bytes DialogueNodeRecord(const NodeFields& node)
{
    LeWriter w;
    w.I32(node.id);
    // Each of the four options writes seven 32-bit values, so a record is 4 + 4 × 7 × 4 = 116
    // bytes, whatever the option fields hold.
    for (const OptionFields& o : node.options)
        w.I32(o.text)
            .I32(o.setFlag)
            .I32(o.target)
            .I32(o.requiredSet[0])
            .I32(o.requiredSet[1])
            .I32(o.requiredClear[0])
            .I32(o.requiredClear[1]);
    return w.Data();
}

Bytes TaggedDialogueNode(const NodeFields& node)
{
    return Tagged(TagDialogueNode, DialogueNodeRecord(node));
}

Bytes DialogueFile(const std::vector<NodeFields>& nodes)
{
    std::vector<std::pair<int32_t, Bytes>> entries;
    for (const NodeFields& node : nodes)
        entries.emplace_back(node.id, TaggedDialogueNode(node));
    return IdCollectionRecord(entries);
}

Bytes TaggedDialogueTree(const std::vector<NodeFields>& nodes)
{
    return Tagged(TagDialogueTree, DialogueFile(nodes));
}

std::string SentenceFile(const std::vector<std::pair<int32_t, std::string>>& entries, const std::string& preamble,
                         const std::string& separator)
{
    std::string text = preamble;
    // With the default arguments, the entry (5, "Hi") appends "#5{Hi}\r\n" after the "Texte\r\n"
    // preamble; an empty list leaves only the preamble.
    for (const auto& [id, sentence] : entries) {
        text += '#';
        text += std::to_string(id);
        text += '{';
        text += sentence;
        text += '}';
        text += separator;
    }
    return text;
}

} // namespace fixturegen
