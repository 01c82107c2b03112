/*
 * Creates the registered singletons in slot order and destroys them in reverse. A per-slot created
 * flag means that Stop, whether called from the destructor, explicitly or from the exit hook, runs
 * each destroy once per create.
 */
#include "platform/machine/EngineStartup.h"

#include "platform/machine/ProgramExit.h"

namespace platform {

EngineStartup::~EngineStartup()
{
    // Removed first, so that no later exit calls Stop on a destroyed object.
    if (exitHook_ != 0)
        ProgramExit::RemoveHook(exitHook_);
    Stop();
}

void EngineStartup::StopOnProgramExit()
{
    if (exitHook_ != 0)
        ProgramExit::RemoveHook(exitHook_);
    exitHook_ = ProgramExit::AddHook([this] {
        // Cleared so that the destructor does not remove a hook that has already run.
        exitHook_ = 0;
        Stop();
    });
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
            // Marked first: a create that ends the program half way (a fatal
            // error) is stopped with the rest by the exit hook.
            e.created = true;
            e.create();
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
