// The tagged classes of the display layer: the six image kinds (tags 1024,
// 1025, 1029, 1040, 1041, 1043) and the four font kinds (1026, 1028, 1042,
// 1044).
#pragma once

#include <cstdint>

class TaggedObject;

// A new empty object of the tag's class; null for any other tag.
TaggedObject* CreateDisplayObject(std::uint16_t tag);

// Registers the creators of the ten display classes with the class-tag
// factory (once at start-up, after RegisterBaseClasses). The resource
// libraries load through the factory: without this call they load nothing.
void RegisterDisplayClasses();
