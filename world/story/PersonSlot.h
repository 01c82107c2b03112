// The story's query for a person: a position, a sex (0 female, 1 male, 2
// any) and the dialogue found for it. Rooms keep one per person and one for
// their own conversation; the notebook one for its messages.
#pragma once

#include "world/story/StoryCondition.h"

#include <cstdint>

class DialogueDescription;

struct PersonSlot {
    static constexpr std::int32_t Female = 0;
    static constexpr std::int32_t Male = 1;
    static constexpr std::int32_t AnySex = 2;

    StoryCondition position; // cleared
    std::int32_t sex = Male;
    DialogueDescription* dialogue = nullptr;
};
