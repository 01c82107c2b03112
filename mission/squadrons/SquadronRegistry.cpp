#include "mission/squadrons/SquadronRegistry.h"

#include "platform/machine/ProgramData.h"

#include <array>

namespace {

std::array<SquadronRegistry::Factory, SquadronRegistry::LastType - SquadronRegistry::FirstType + 1> factories{};
// Each program registers the kinds it knows when it builds its scenario:
// a program run after it in the same process starts with none.
[[maybe_unused]] const bool registryReset = platform::RegisterProgramData(&SquadronRegistry::Clear);

} // namespace

void SquadronRegistry::Register(std::int32_t type, Factory factory)
{
    if (InRange(type))
        factories[static_cast<std::size_t>(type - FirstType)] = factory;
}

SquadronRegistry::Factory SquadronRegistry::Find(std::int32_t type)
{
    return InRange(type) ? factories[static_cast<std::size_t>(type - FirstType)] : nullptr;
}

void SquadronRegistry::Clear()
{
    factories.fill(nullptr);
}
