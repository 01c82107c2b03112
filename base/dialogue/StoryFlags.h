// The story flags: the global set of flag ids that the story logic sets and
// tests, saved and restored with the save games.
//
// The set lives in a counted block with room for 1024 ids and holds each id
// at most once, in no particular order. Record (little-endian): the signed
// 32-bit count, then count 32-bit ids.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>

class StoryFlags : public PersistentObject {
public:
    static constexpr std::int32_t Capacity = 1024;

    // The global set, made on first use. DestroyInstance ends it (the exit
    // sequence and tests); the next Instance call makes a new, empty one.
    static StoryFlags& Instance();
    static void DestroyInstance();

    StoryFlags();
    ~StoryFlags() override;
    StoryFlags(const StoryFlags&) = delete;
    StoryFlags& operator=(const StoryFlags&) = delete;

    // 1 when the id was added; 0 when it was present already or the set is
    // full (1024 ids).
    int Set(std::int32_t id);
    int Test(std::int32_t id) const;
    // 1 when the id was removed (the last id moves into its place), 0 when
    // it was not present.
    int Clear(std::int32_t id);

    std::int32_t Count() const { return count_; }
    // The id at position i (0 outside 0..count-1).
    std::int32_t IdAt(std::int32_t i) const;

    // Replaces the whole set. A count outside 0..1024 or ids beyond the end
    // of the data refuse the record (result 0) and leave the set as it was.
    int Read(File& file) override;
    int Write(File& file) override;

private:
    std::int32_t IndexOf(std::int32_t id) const;

    std::int32_t* flags_; // counted block of Capacity ids
    std::int32_t count_ = 0;
};
