// The libFuzzer flags and sanitizer options of the targets that run a whole
// mission (linked into those programs only; the others keep the entry's
// defaults). An input runs a whole mission and sets tens of thousands of
// coverage counters; libFuzzer's entropic schedule weighs each of them after
// every input against its list of rare features, a seventh of the targets'
// time. Its plain schedule (-entropic=0) spends nothing there.
//
// A mission allocates and frees some hundred thousand blocks; the address
// sanitizer records the call stack of every allocation and release, 30
// frames deep by default: a twelfth of the targets' time went into walking
// the stacks and storing them. Four frames still name the place in a
// report (the replay of the input in the test build gives the whole stack);
// the other options are the entry's.
#include "fuzz/FuzzInput.h"

namespace {

constexpr const char* MissionFuzzFlags[] = {"-entropic=0", nullptr};

} // namespace

const char* const* fuzzinput::DefaultFlags()
{
    return MissionFuzzFlags;
}

const char* fuzzinput::SanitizerOptions()
{
    return FUZZ_SANITIZER_OPTIONS ":malloc_context_size=4";
}
