// The shot server: a pool of 64 SOB_Shoot objects and the table of the shot
// variants (ids 1-9, variant index id - 1) read from
// "vfx\sobjects\shoot.des". The guns and turrets fire through it and aim
// with its velocities and ranges.
//
// The description: N variants counted from Cluster0, Cluster1, ...; for
// variant i the sections Defense<i>, Offense<i>, Collision<i>
// (RadiusScale), Kinematics<i> (Range, Velocity), Noise<i> (Level x 500),
// Size<i> (Scale), Shadow<i> (Brightness, Range) and Anim<i>, in this
// order, read as the explosion server reads its own. A missing file gives
// no shots.
//
// Ids without a cluster (the program read past its tables for them) and
// variants whose animation cannot run are refused; Velocity and Range
// answer 0 for an id without a cluster.
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/effects/EffectPool.h"
#include "mission/objects/Defense.h"
#include "mission/objects/Offense.h"

#include <cstdint>
#include <memory>

class Scenario;
class ScenarioObject;
class SOB_Shoot;
class Vector;

class SOB_ShootServer {
public:
    static constexpr std::int32_t PoolSize = 64;
    static constexpr std::int32_t FirstId = 1;
    static constexpr std::int32_t LastId = 9;
    // The variant whose first stage is the muzzle look of enemy shots.
    static constexpr std::int32_t MuzzleId = 7;

    struct Variant {
        Defense defense;
        Offense offense;
        float radiusScale = 0.0f;
        float range = 0.0f;
        float velocity = 0.0f;
        float noise = 0.0f;
        float sizeScale = 0.0f;
        float shadowBrightness = 0.0f;
        float shadowRange = 0.0f;
        AnimationComplex animation;
    };

    SOB_ShootServer();
    ~SOB_ShootServer();
    SOB_ShootServer(const SOB_ShootServer&) = delete;
    SOB_ShootServer& operator=(const SOB_ShootServer&) = delete;

    void ParseDescription(const char* name);

    // A shot of the id from the position along the direction at the
    // variant's velocity for range / velocity seconds, in the shooter's
    // party (10 without a shooter); with a nonzero sound flag its firing
    // sound (id 1 sample 13, 2 sample 26 looping, 3 sample 25, 4 and 5
    // sample 12, 6 sample 3). 1, or 0 when refused.
    int Fire(const Vector& position, const Vector& direction, std::int32_t id, ScenarioObject* shooter,
             std::int32_t soundFlag);
    // The variant's velocity and range for a 1-based id.
    float Velocity(std::int32_t id) const;
    float Range(std::int32_t id) const;

    void SetScenario(Scenario* scenario) { scenario_ = scenario; }
    Scenario* GetScenario() const { return scenario_; }
    std::int32_t VariantCount() const { return count_; }
    Variant* VariantAt(std::int32_t i) const;
    // The animation template of the muzzle look (id 7), null when the file
    // has no usable variant 7.
    AnimationComplex* MuzzleTemplate() const;
    EffectPool<SOB_Shoot>& Pool() { return *pool_; }
    const EffectPool<SOB_Shoot>& Pool() const { return *pool_; }

private:
    Variant* Usable(std::int32_t id) const;

    Scenario* scenario_ = nullptr;
    std::unique_ptr<EffectPool<SOB_Shoot>> pool_;
    std::int32_t count_ = 0;
    std::unique_ptr<Variant[]> variants_;
};
