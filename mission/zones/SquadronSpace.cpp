#include "mission/zones/SquadronSpace.h"

#include "base/description/DescriptionReader.h"
#include "mission/scenario/Scenario.h"
#include "mission/zones/SOB_Space.h"
#include "terrain/surface/Surface.h"

SquadronSpace::SquadronSpace(Scenario* owner) : Squadron(owner) {}

std::unique_ptr<Squadron> SquadronSpace::Create(Scenario* scenario)
{
    return std::make_unique<SquadronSpace>(scenario);
}

void SquadronSpace::ReadDescription(DescriptionReader& reader)
{
    // 1. The keys every squadron has.
    Squadron::ReadDescription(reader);
    // 2. The box: its sides in terrain cells, times the world size of one
    //    cell along x and y; its heights in units of 32 world units.
    const std::int32_t dimx = reader.GetInt("dimx", "SquadronSpace::ReadDescription no dimx found");
    const std::int32_t dimy = reader.GetInt("dimy", "SquadronSpace::ReadDescription no dimy found");
    const std::int32_t minz = reader.GetInt("minz", "SquadronSpace::ReadDescription no minz found");
    const std::int32_t maxz = reader.GetInt("maxz", "SquadronSpace::ReadDescription no maxz found");
    Vector scale{1.0f, 1.0f, 1.0f};
    if (scenario != nullptr && scenario->GetSurface() != nullptr)
        scale = scenario->GetSurface()->Scale();
    width = static_cast<float>(dimx) * scale.x;
    depth = static_cast<float>(dimy) * scale.y;
    minHeight = static_cast<float>(minz) * 32.0f;
    maxHeight = static_cast<float>(maxz) * 32.0f;
    // 3, 4. Exactly one member, whatever "card" says; it waits unborn for
    //    the squadron's birth.
    AllocateMembers(1);
    SetMember(0, std::make_unique<SOB_Space>(*this, party));
}
