// Conversation files for tests and fuzz seeds, written with LeWriter: the
// binary node collection of a ".dia" file and the text of a ".sen" file.
#pragma once

#include "tools/fixturegen/RecordFixtures.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

struct OptionFields {
    int32_t text = -1;
    int32_t setFlag = -1;
    int32_t target = -1;
    std::array<int32_t, 2> requiredSet{-1, -1};
    std::array<int32_t, 2> requiredClear{-1, -1};
};

struct NodeFields {
    int32_t id = -1;
    std::array<OptionFields, 4> options{};
};

// The 116-byte node record: the id, then per option text, set flag, target,
// two required-set and two required-clear flags.
Bytes DialogueNodeRecord(const NodeFields& node);
Bytes TaggedDialogueNode(const NodeFields& node);

// A ".dia" file: the tree's record, the node collection (count, then per node
// its id and its tagged node record).
Bytes DialogueFile(const std::vector<NodeFields>& nodes);
Bytes TaggedDialogueTree(const std::vector<NodeFields>& nodes);

// A ".sen" file: the preamble, then "#<id>{<text>}" and the separator for
// each entry. Texts are bytes (code page 437 letters as "\x81" and so on).
std::string SentenceFile(const std::vector<std::pair<int32_t, std::string>>& entries,
                         const std::string& preamble = "Texte\r\n", const std::string& separator = "\r\n");

} // namespace fixturegen
