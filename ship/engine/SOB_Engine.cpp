#include "ship/engine/SOB_Engine.h"

#include "base/description/DescriptionReader.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"

SOB_Engine::SOB_Engine(ScenarioObject* ownerObject) : owner(ownerObject)
{
    SetType(0);
}

float SOB_Engine::RampTime(std::int32_t type)
{
    // The comparisons were made on the type as an unsigned number: a
    // negative type is a very large one and takes the last row.
    switch (static_cast<std::uint32_t>(type)) {
    case 0:
        return 5.0f;
    case 1:
        return 3.0f;
    case 2:
    case 3:
    case 4:
        return 1.0f;
    default:
        return 0.01f;
    }
}

void SOB_Engine::SetType(std::int32_t type)
{
    power = 1.0f;
    rampTime = RampTime(type);
}

void SOB_Engine::ParsePlayerDescription(DescriptionReader& reader)
{
    SetType(reader.GetInt("type", "SOB_Engine::ParsePlayerDescription no enginetype"));
}

void SOB_Engine::Update()
{
    if (power < 1.0f) {
        power += owner->scenario->TimeStep() / rampTime;
        if (power > 1.0f)
            power = 1.0f;
    }
}
