// The debris server: a pool of 32 SOB_Debris objects and the table of the
// debris variants (ids 38-60, variant index id - 38) read from
// "vfx\sobjects\debris.des": wreck pieces, swaying pieces, the buzzer
// decoys (56-59) and the plume of the torpedo type 82 (60).
//
// The description: N variants counted from Cluster0, Cluster1, ...; for
// variant i the sections Defense<i>, Offense<i>, Collision<i>
// (RadiusScale), Kinematics<i> (LifeTime, Friction, Lift, MinVelocity,
// MaxVelocity), Noise<i> (Level x 500), Size<i> (Scale) and Anim<i>.
// Ids without a cluster and variants whose animation cannot run are
// refused.
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/effects/EffectPool.h"
#include "mission/objects/Defense.h"
#include "mission/objects/Offense.h"

#include <cstdint>
#include <memory>

class Scenario;
class SOB_Debris;
class Vector;

// How SpawnWreckage throws a piece out from a point (radians, world units,
// world units per second); both speeds 0 take the variant's MinVelocity
// and MaxVelocity.
struct DebrisSpread {
    float distanceMin = 0.0f, distanceMax = 0.0f;
    float headingMin = 0.0f, headingMax = 0.0f;
    float pitchMin = 0.0f, pitchMax = 0.0f;
    float speedMin = 0.0f, speedMax = 0.0f;

    // The wreck of a destroyed object of that bounding radius: from 0.1 to
    // 0.6 radii out, all round (-pi to +pi), between the two pitches, at
    // the variant's own speeds.
    static DebrisSpread Wreck(float radius, float pitchMin, float pitchMax)
    {
        DebrisSpread spread;
        spread.distanceMin = 0.1f * radius;
        spread.distanceMax = 0.6f * radius;
        spread.headingMin = -3.141592741012573f;
        spread.headingMax = 3.141592741012573f;
        spread.pitchMin = pitchMin;
        spread.pitchMax = pitchMax;
        return spread;
    }
};

class SOB_DebrisServer {
public:
    static constexpr std::int32_t PoolSize = 32;
    static constexpr std::int32_t FirstId = 38;
    static constexpr std::int32_t LastId = 60;

    struct Variant {
        Defense defense;
        Offense offense;
        float radiusScale = 0.0f;
        float lifeTime = 0.0f;
        float friction = 0.0f;
        float lift = 0.0f;
        float minVelocity = 0.0f;
        float maxVelocity = 0.0f;
        float noise = 0.0f;
        float sizeScale = 0.0f;
        AnimationComplex animation;
    };

    SOB_DebrisServer();
    ~SOB_DebrisServer();
    SOB_DebrisServer(const SOB_DebrisServer&) = delete;
    SOB_DebrisServer& operator=(const SOB_DebrisServer&) = delete;

    void ParseDescription(const char* name);

    // A piece of the id from the position along the direction at the speed;
    // its lifetime the variant's x (1 + 0.6 r). 1, or 0 when refused.
    int Spawn(const Vector& position, const Vector& direction, float speed, std::int32_t id, std::int32_t party);
    // One piece thrown outward: distance, heading and pitch uniform within
    // the spread's bounds, the start point that far along the direction,
    // the speed within the spread's bounds (or the variant's). 1 or 0.
    int SpawnWreckage(const Vector& position, const DebrisSpread& spread, std::int32_t id, std::int32_t party);

    void SetScenario(Scenario* scenario) { scenario_ = scenario; }
    Scenario* GetScenario() const { return scenario_; }
    std::int32_t VariantCount() const { return count_; }
    Variant* VariantAt(std::int32_t i) const;
    EffectPool<SOB_Debris>& Pool() { return *pool_; }
    const EffectPool<SOB_Debris>& Pool() const { return *pool_; }

private:
    Variant* Usable(std::int32_t id) const;

    Scenario* scenario_ = nullptr;
    std::unique_ptr<EffectPool<SOB_Debris>> pool_;
    std::int32_t count_ = 0;
    std::unique_ptr<Variant[]> variants_;
};
