#include "platform/machine/ProgramData.h"

#include <vector>

namespace platform {

namespace {

// Built on first use: the registrations run while the host process
// initialises its globals, in no order between files.
std::vector<ProgramDataReset>& Resets()
{
    static std::vector<ProgramDataReset>* resets = new std::vector<ProgramDataReset>;
    return *resets;
}

} // namespace

bool RegisterProgramData(ProgramDataReset reset)
{
    if (reset != nullptr)
        Resets().push_back(reset);
    return true;
}

void ResetProgramData()
{
    for (ProgramDataReset reset : Resets())
        reset();
}

} // namespace platform
