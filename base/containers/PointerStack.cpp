#include "base/containers/PointerStack.h"

// A zero or negative capacity gives an empty stack on which every Push refuses.
PointerStack::PointerStack(std::int32_t capacity)
    : items_(std::make_unique<void*[]>(capacity > 0 ? static_cast<std::size_t>(capacity) : 0)),
      capacity_(capacity > 0 ? capacity : 0)
{
    top_ = items_.get();
    end_ = items_.get() + capacity_;
}
