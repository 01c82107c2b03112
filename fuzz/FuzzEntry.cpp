// The entry of every fuzz target and of the corpus replay: one input through
// the target's FuzzOneInput with a throwing exit handler (fuzz/FuzzInput.h).
#include "fuzz/FuzzInput.h"

#include "platform/machine/ProgramExit.h"

#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include <fcntl.h>

namespace {

int g_endedRuns = 0;

// The scratch base is taken at the start, from the directory the program
// was started in (a relative FUZZ_SCRATCH is made absolute there).
[[maybe_unused]] const std::string& g_scratchBase = fuzzinput::ScratchBase();

// Installs the throwing handler for one run and puts the previous one back
// however the run ends.
class ThrowingExit {
public:
    ThrowingExit()
        : previous_(platform::ProgramExit::SetHandler([](int code) { throw fuzzinput::ProgramEnded{code}; }))
    {
    }
    ~ThrowingExit() { platform::ProgramExit::SetHandler(std::move(previous_)); }
    ThrowingExit(const ThrowingExit&) = delete;
    ThrowingExit& operator=(const ThrowingExit&) = delete;

private:
    platform::ProgramExit::Handler previous_;
};

} // namespace

int fuzzinput::EndedRuns()
{
    return g_endedRuns;
}

namespace {

// The handlers SIGINT and SIGTERM had before RemoveScratchOnSignals.
struct sigaction g_previousInterrupt = {};
struct sigaction g_previousTerminate = {};

// Removes the scratch root, then passes the signal on as it went before:
// to the handler there was (libFuzzer's ends the program), or, where there
// was none, to the default end, the signal raised again.
void RemoveScratchThenPassOn(int signal, siginfo_t* info, void* context)
{
    const int saved = errno;
    // Only a root whose path is whole, and only the folder of this process
    // (a process forked after its parent made its root inherits the parent's
    // pointer).
    const char* root = fuzzinput::detail::scratchRoot.load(std::memory_order_acquire);
    if (fuzzinput::IsOwnScratchRoot(root, ::getpid()))
        fuzzinput::RemoveEntrySafely(AT_FDCWD, root);
    const struct sigaction& previous = signal == SIGINT ? g_previousInterrupt : g_previousTerminate;
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        if (previous.sa_sigaction != nullptr)
            previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        struct sigaction plain = {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        ::sigaction(signal, &plain, nullptr);
        ::raise(signal); // delivered once this handler returns
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
    errno = saved;
}

} // namespace

void fuzzinput::RemoveScratchOnSignals()
{
    const std::pair<int, struct sigaction*> signals[] = {{SIGINT, &g_previousInterrupt},
                                                          {SIGTERM, &g_previousTerminate}};
    for (const auto& [signal, previous] : signals) {
        struct sigaction now = {};
        if (::sigaction(signal, nullptr, &now) != 0)
            continue;
        // An ignored signal stays ignored.
        if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN)
            continue;
        *previous = now;
        struct sigaction handler = {};
        handler.sa_sigaction = RemoveScratchThenPassOn;
        handler.sa_flags = SA_SIGINFO;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

// No flags of its own unless the target names some.
__attribute__((weak)) const char* const* fuzzinput::DefaultFlags()
{
    return nullptr;
}

// libFuzzer calls this before it reads its flags: the target's own defaults
// go in front of the command line's, so that a flag given there (which comes
// later) still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* const* defaults = fuzzinput::DefaultFlags();
    if (defaults == nullptr || *argc < 1)
        return 0;
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + 1);
    for (; *defaults != nullptr; ++defaults)
        arguments.push_back(const_cast<char*>(*defaults));
    arguments.insert(arguments.end(), *argv + 1, *argv + *argc);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // At the first input: libFuzzer's handlers stand by now.
    static const bool signalsTaken = [] {
        fuzzinput::RemoveScratchOnSignals();
        return true;
    }();
    (void)signalsTaken;
    ThrowingExit guard;
    try {
        return FuzzOneInput(data, size);
    } catch (const fuzzinput::ProgramEnded&) {
        ++g_endedRuns;
        return 0;
    }
}

// The address sanitizer's defaults of a target (ASAN_OPTIONS still overrides
// them): these unless the target gives its own. Its quarantine keeps freed
// blocks from reuse, 256 MB by default: with each input allocating and
// freeing its files and buffers afresh, every allocation then took memory the
// process had not touched for hundreds of inputs, and the faults of fresh
// pages cost more than the input itself. 64 MB still keeps the blocks freed
// in one input, and in the next several, out of reuse, so a use after free
// within an input is still seen. The shadow of a large block (a picture, a
// mask, a map: each its own mapping) is cleared by writing it, not by mapping
// it anew: a new mapping of the shadow threw away pages the next block at
// that place faulted in again, and took a flush of every core's address cache
// with it, which cost the targets that run a whole mission more than their
// frames.
__attribute__((weak)) const char* fuzzinput::SanitizerOptions()
{
    return FUZZ_SANITIZER_OPTIONS;
}

extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return fuzzinput::SanitizerOptions();
}
