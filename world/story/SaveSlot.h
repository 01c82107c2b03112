// The player's save slots: slot n is the file dat\save\save<n>.des, and its
// name for the player is the key Name of its section [Global]. The title's
// load panel and the notebook's save and load page list the slots by it.
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>

class SaveSlot {
public:
    // The user's slots 0..15; 98 and 99 are the autosaves.
    static constexpr std::int32_t Count = 16;

    // "dat\save\save" and the slot in decimal, without ".des" (the chapter
    // installs a save by this stem).
    static TextString Stem(std::int32_t slot);
    static TextString FileName(std::int32_t slot);
    // The save's name, read from its file; false when the file cannot be
    // read as a description or lacks [Global] or Name.
    static bool ReadName(std::int32_t slot, TextString& name);
};
