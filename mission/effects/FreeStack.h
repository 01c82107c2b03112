// The pool record of an effect server: a stack of the pooled objects that
// are not in the world. A spawn pops the object on top; a dying object
// pushes itself back (ScenarioObject::Die), so objects are reused
// last-returned first. The capacity is the pool's size, so a push never
// finds the stack full unless an object died twice.
#pragma once

#include "base/containers/PointerStack.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>

class FreeStack : public PointerStack {
public:
    explicit FreeStack(std::int32_t capacity) : PointerStack(capacity) {}

    // 1 when stored, 0 when the stack is full.
    int PushObject(ScenarioObject* object) { return Push(static_cast<void*>(object)); }
    // The object returned last, null when the pool is empty.
    ScenarioObject* PopObject() { return static_cast<ScenarioObject*>(Pop()); }
};
