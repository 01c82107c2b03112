// The gun tests' shot server: it records every shot thrown and answers
// each kind's velocity and range from a small table.
#pragma once

#include "ship/weapons/GunShotServer.h"

#include <vector>

namespace shiptest {

struct ThrownShot {
    Vector start;
    Vector direction;
    std::int32_t id;
    ScenarioObject* shooter;
    std::int32_t soundFlag;
};

class RecordingShotServer : public GunShots::Server {
public:
    RecordingShotServer() { GunShots::SetServer(this); }
    ~RecordingShotServer() override { GunShots::SetServer(nullptr); }
    std::int32_t Fire(const Vector& start, const Vector& direction, std::int32_t id, ScenarioObject* shooter,
                      std::int32_t soundFlag) override
    {
        shots.push_back({start, direction, id, shooter, soundFlag});
        return 1;
    }
    float Velocity(std::int32_t id) override { return 1000.0f + static_cast<float>(id); }
    float Range(std::int32_t id) override { return 5000.0f + static_cast<float>(id); }

    std::vector<ThrownShot> shots;
};

} // namespace shiptest
