// Where the guns' shots go: the scenario's shot server. Fire throws shot
// kind id (1-9) from the start along the direction for the shooter, with
// its sound; Velocity and Range are the kind's.
#pragma once

#include "engine3d/math/Vector.h"

#include <cstdint>

class Scenario;
class ScenarioObject;

namespace GunShots {

std::int32_t Fire(Scenario* scenario, const Vector& start, const Vector& direction, std::int32_t id,
                  ScenarioObject* shooter);
float Velocity(Scenario* scenario, std::int32_t id);
float Range(Scenario* scenario, std::int32_t id);

// Until the scenario carries its shot server the calls go to this one,
// when set (none: no shot leaves, velocity and range 0).
class Server {
public:
    virtual ~Server() = default;
    virtual std::int32_t Fire(const Vector& start, const Vector& direction, std::int32_t id,
                              ScenarioObject* shooter, std::int32_t soundFlag) = 0;
    virtual float Velocity(std::int32_t id) = 0;
    virtual float Range(std::int32_t id) = 0;
};
void SetServer(Server* server);

} // namespace GunShots
