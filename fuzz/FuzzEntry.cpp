// The entry of every fuzz target and of the corpus replay: one input through
// the target's FuzzOneInput with a throwing exit handler (fuzz/FuzzInput.h).
#include "fuzz/FuzzInput.h"

#include "platform/machine/ProgramExit.h"

#include <utility>

namespace {

int g_endedRuns = 0;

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ThrowingExit guard;
    try {
        return FuzzOneInput(data, size);
    } catch (const fuzzinput::ProgramEnded&) {
        ++g_endedRuns;
        return 0;
    }
}
