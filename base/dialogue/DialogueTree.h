// A conversation: its nodes and the texts they show, and the state of the
// conversation while it runs.
//
// The tree's record is that of its node collection (a ".dia" file); the
// texts come from a sentence file (".sen"). A conversation runs as:
//     tree.Start();
//     while (tree.CurrentNode() != nullptr) {
//         show tree.CurrentText();
//         if (tree.CollectOptions() == 0) break;   // the end code tells how it ended
//         tree.ChooseOption(the player's pick among the offered options);
//     }
// The end code is -1 while the conversation runs.
#pragma once

#include "base/persistence/IdCollection.h"
#include "base/persistence/PersistentObject.h"
#include "base/strings/TextString.h"

#include <array>
#include <cstdint>

class DialogueNode;
class TextTable;

class DialogueTree : public TaggedObject {
public:
    static constexpr std::uint16_t ClassTag = 1031;

    DialogueTree();
    ~DialogueTree() override;

    // Reads a sentence file into the collection (by default the tree's own
    // sentences, whose file name the tree then keeps). 1; 0 after printing
    // "ERROR: could not load file <name>" when the file is missing.
    int LoadSentences(const char* fileName);
    int LoadSentences(const char* fileName, IdCollection& into);

    TextString* SentenceById(std::int32_t id) const;
    // The node of that id; null when there is none (or what is stored under
    // the id is not a node).
    DialogueNode* NodeById(std::int32_t id) const;

    // Current node := node 1 (null when there is none), state 1, end code -1.
    int Start();
    // The sentence whose id is the current node's id; null when there is none
    // or no current node. A recorder is handed the node's id first.
    TextString* CurrentText();
    // Fills the table of offered options and returns their number; sets the
    // end code of a node that offers nothing. Without a current node nothing
    // changes and the result is 0.
    int CollectOptions();
    // The same; 1 when nothing was offered or there is no current node.
    int CollectOptionsEnded();
    // Offered text i; null outside the offered table.
    TextString* OfferedText(int i) const;
    // The option index (0-3) behind offered entry i; -1 outside the table.
    std::int32_t OfferedOption(int i) const;
    std::int32_t OfferedCount() const { return offeredCount_; }
    // Applies offered option i and returns its set flag (-1 for none). An
    // index outside the offered table, or no current node, changes nothing
    // and gives -1.
    std::int32_t ChooseOption(int i);

    DialogueNode* CurrentNode() const { return current_; }
    std::int32_t State() const { return state_; }
    std::int32_t EndCode() const { return endCode_; }

    // 1 when attached, 0 when a recorder is attached already.
    int AttachRecorder(TextTable* recorder);
    // Gives the recorder the tree's sentence file name and detaches it; null
    // when none is attached.
    TextTable* DetachRecorder();

    IdCollection& Nodes() { return nodes_; }
    IdCollection& Sentences() { return sentences_; }
    const TextString& FileName() const { return fileName_; }

    // The record of the node collection. Reading ends a running conversation
    // (the old nodes are gone).
    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

private:
    IdCollection nodes_;
    IdCollection sentences_;
    DialogueNode* current_ = nullptr;
    std::int32_t state_ = 0;
    std::array<TextString*, 4> offeredTexts_{};
    std::array<std::int32_t, 4> offeredOptions_{};
    std::int32_t offeredCount_ = 0;
    std::int32_t endCode_ = -1;
    TextTable* recorder_ = nullptr;
    TextString fileName_;
};
