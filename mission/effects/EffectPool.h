// The pool of an effect server: every object of the pool built once, when
// the mission is built, and the free stack of those not in the world.
//
// The server keeps every object it built for the whole mission and destroys
// them all with itself, also those that are in the world at that moment
// (the program left those to the end of the process): the world grid,
// destroyed after the servers, never touches its objects again.
#pragma once

#include "mission/effects/FreeStack.h"

#include <cstdint>
#include <memory>
#include <vector>

template <class T>
class EffectPool {
public:
    // capacity objects made by make(stack), each not parkable (a pooled
    // object is updated wherever it is) and pushed on the free stack.
    template <class Make>
    EffectPool(std::int32_t capacity, Make make) : stack_(capacity)
    {
        objects_.reserve(static_cast<std::size_t>(capacity));
        for (std::int32_t i = 0; i < capacity; ++i) {
            objects_.push_back(make(stack_));
            objects_.back()->parkable = 0;
            stack_.PushObject(objects_.back().get());
        }
    }

    // The object returned last, null when every object is in the world.
    T* Pop() { return static_cast<T*>(stack_.PopObject()); }

    FreeStack& Stack() { return stack_; }
    std::int32_t Capacity() const { return stack_.Capacity(); }
    std::int32_t FreeCount() const { return stack_.Size(); }
    std::int32_t LiveCount() const { return stack_.Capacity() - stack_.Size(); }
    // Object i of the pool in the order built.
    T& Object(std::int32_t i) const { return *objects_[static_cast<std::size_t>(i)]; }

private:
    FreeStack stack_;
    std::vector<std::unique_ptr<T>> objects_;
};
