// What the kinds' tests share: entries read into a scenario and the
// squadrons' birth conditions checked frame by frame.
#pragma once

#include "base/description/DescriptionReader.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "tests/support/ScratchDirectory.h"

#include <cstdint>
#include <string>

namespace kindtest {

// The entries written to scenario.des in the scratch directory and read
// into the scenario's squadrons.
inline void ReadEntries(Scenario& scenario, const std::string& entries)
{
    testsupport::ScratchDirectory::WriteText("scenario.des", entries);
    DescriptionReader reader;
    reader.Load("scenario.des");
    scenario.ReadSquadrons(reader);
}

// The squadrons' birth conditions checked over the frames, the clock moved
// on by the step before each.
inline void CheckBirths(Scenario& scenario, int frames, float step)
{
    for (int f = 0; f < frames; ++f) {
        scenario.SetTime(scenario.Time() + step);
        for (std::int32_t i = 0; i < scenario.SquadronCount(); ++i)
            if (Squadron* s = scenario.SquadronAt(i))
                s->CheckBirth();
    }
}

} // namespace kindtest
