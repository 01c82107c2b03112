// The explicit start-up of the engine's singletons.
//
// On DOS the engine's singletons were global objects constructed before the
// entry point in a fixed priority order and destroyed in reverse after it.
// Here each library registers a create and a destroy function for the slots
// it owns, and the program (or a test) starts them explicitly: Start creates
// every registered slot in slot order, Stop destroys those created, in
// reverse. A slot left unregistered is skipped, so a program or test starts
// only what it links.
//
// The slot order is the engine's construction order; the libraries that own
// each slot register it (base: RegisterBaseSingletons in
// base/devices/BaseSingletons.h). A program registers its own statics (its
// windows, screens and state) in the ProgramStatics slot, so that they go
// first.
//
// A program ends in many places: the end of main, a fatal error, the
// window's close box, a caught signal (platform/machine/ProgramExit.h). With
// StopOnProgramExit every one of them stops the engine here, in reverse
// order, before the process ends: nothing is left to the static destructors,
// whose order between libraries is not the engine's.
//
//   platform::ProgramExit::CatchSignals();
//   platform::EngineStartup startup;
//   RegisterBaseSingletons(startup); ...
//   startup.Register(platform::SingletonSlot::ProgramStatics, create, destroy);
//   startup.StopOnProgramExit();
//   startup.Start();
//   ... the program ...
//   startup.Stop();
#pragma once

#include <array>
#include <functional>

namespace platform {

enum class SingletonSlot : int {
    MemoryManager,
    MouseDriver,
    Keyboard,
    Joystick,
    MathTables,
    VideoDriver,
    GameClock,
    SoundSystem,
    ImageAndFontLibraries,
    WindowSystem,
    RenderContext,
    StoryFlags,
    ProgramStatics,
    Count
};

class EngineStartup {
public:
    EngineStartup() = default;
    ~EngineStartup(); // stops what is still running
    EngineStartup(const EngineStartup&) = delete;
    EngineStartup& operator=(const EngineStartup&) = delete;

    // Registers (or replaces) the slot's functions.
    void Register(SingletonSlot slot, std::function<void()> create, std::function<void()> destroy);
    bool Registered(SingletonSlot slot) const;

    // Creates the registered singletons in slot order; nothing when started.
    void Start();
    // Destroys the created singletons in reverse order.
    void Stop();
    bool Started() const { return started_; }

    // Makes ProgramExit::Exit stop the engine (an exit hook, registered
    // once; the hooks registered later, such as the video driver's, run
    // before it). The object must outlive every Exit: a program's startup
    // lives in main.
    void StopOnProgramExit();

private:
    struct Entry {
        std::function<void()> create;
        std::function<void()> destroy;
        bool created = false;
    };
    std::array<Entry, static_cast<int>(SingletonSlot::Count)> entries_;
    bool started_ = false;
    int exitHook_ = 0;
};

} // namespace platform
