// One step of a conversation: the node's id (its own text carries the same
// id) and up to four answer options, each guarded by story-flag conditions.
//
// An option with text id -1 is absent. Choosing an option sets its flag (if
// not -1) and goes to its target node; a negative target t ends the
// conversation with the end code -t - 10. An option is offered only when its
// required-set flags (those not -1) are set and its required-clear flags
// (those not -1) are not.
//
// Record (little-endian, 116 bytes; tagged form: the tag 1030 in front): the
// id, then per option its text id, set flag, target, two required-set flags
// and two required-clear flags, each a signed 32-bit number.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <array>
#include <cstdint>

struct DialogueOption {
    std::int32_t textId = -1;
    std::int32_t setFlag = -1;
    std::int32_t target = -1;
    std::array<std::int32_t, 2> requiredSet{-1, -1};
    std::array<std::int32_t, 2> requiredClear{-1, -1};
};

class DialogueNode : public TaggedObject {
public:
    static constexpr std::uint16_t ClassTag = 1030;
    static constexpr int MaxOptions = 4;
    static constexpr int RecordSize = 116;

    DialogueNode() = default;
    ~DialogueNode() override;

    // 0 for an absent option (or an index outside 0..3); otherwise 1 exactly
    // when its conditions hold in the global story flags.
    int IsOptionAvailable(int i) const;
    // The number of options present.
    int OptionCount() const;
    // Every field of option i becomes -1: 1; an index outside 0..3: 0.
    int ClearOption(int i);

    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

    std::int32_t id = -1;
    std::array<DialogueOption, MaxOptions> options{};
};
