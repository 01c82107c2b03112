#include "mission/objects/WorldObject.h"

#include "mission/world/ObjectGrid.h"
#include "platform/machine/ProgramData.h"

namespace {

// Raised by one for every world object constructed while the program runs;
// a program run after another in the same process counts from 0 again.
std::int32_t g_serialCounter = 0;
[[maybe_unused]] const bool serialReset = platform::RegisterProgramData([] { g_serialCounter = 0; });

} // namespace

WorldObject::WorldObject() : node(std::make_unique<ModelNode>()), serialNumber_(g_serialCounter++) {}

WorldObject::~WorldObject() = default;

std::int32_t WorldObject::NextSerialNumber()
{
    return g_serialCounter;
}

std::int32_t WorldObject::EnterWorld(ObjectGrid& world)
{
    node->UpdateTransform(0);
    node->SetPosition(ModelNode::kAllAxes, node->position);
    return world.Enter(*this);
}

std::int32_t WorldObject::Park(float /*now*/)
{
    return parkable;
}

std::int32_t WorldObject::Wake(float /*now*/)
{
    return 1;
}
