#include "platform/machine/EngineStartup.h"

namespace platform {

EngineStartup::~EngineStartup()
{
    Stop();
}

void EngineStartup::Register(SingletonSlot slot, std::function<void()> create, std::function<void()> destroy)
{
    Entry& e = entries_[static_cast<int>(slot)];
    e.create = std::move(create);
    e.destroy = std::move(destroy);
}

bool EngineStartup::Registered(SingletonSlot slot) const
{
    return static_cast<bool>(entries_[static_cast<int>(slot)].create);
}

void EngineStartup::Start()
{
    if (started_)
        return;
    started_ = true;
    for (Entry& e : entries_) {
        if (e.create && !e.created) {
            e.create();
            e.created = true;
        }
    }
}

void EngineStartup::Stop()
{
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->created) {
            it->created = false;
            if (it->destroy)
                it->destroy();
        }
    }
    started_ = false;
}

} // namespace platform
