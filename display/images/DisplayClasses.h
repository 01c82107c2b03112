// The tagged classes of the display layer: the six image kinds and the four
// font kinds, by their 16-bit class tags.
#pragma once

#include <cstdint>

class TaggedObject;

// A new empty object of the tag's class; null for any other tag.
TaggedObject* CreateDisplayObject(std::uint16_t tag);

// Opens the name through the search path, reads its class tag, creates the
// object and lets it read its record. Null (and no message) when the file does
// not exist, its tag is not a display class, or its record is refused.
TaggedObject* LoadDisplayObject(const char* name);
