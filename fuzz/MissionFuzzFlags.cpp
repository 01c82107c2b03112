// The libFuzzer flags of the targets that run a whole mission (linked into
// those programs only; the others keep the entry's default of none). An
// input runs a whole mission and sets tens of thousands of coverage
// counters; libFuzzer's entropic schedule weighs each of them after every
// input against its list of rare features, a seventh of the targets' time.
// Its plain schedule (-entropic=0) spends nothing there.
#include "fuzz/FuzzInput.h"

namespace {

constexpr const char* MissionFuzzFlags[] = {"-entropic=0", nullptr};

} // namespace

const char* const* fuzzinput::DefaultFlags()
{
    return MissionFuzzFlags;
}
