// The explosion server: a pool of 64 SOB_Explosion objects and the table of
// the explosion variants (ids 10-36, variant index id - 10) read from
// "vfx\sobjects\explosio.des". Every explosion of a mission comes from
// here; a request the pool cannot serve returns 0 and the caller carries on
// without it.
//
// The description: N variants, counted from the sections Cluster0,
// Cluster1, ...; for variant i the sections Defense<i>, Offense<i>,
// Collision<i> (RadiusScale), Kinematics<i> (LifeTime, Velocity), Noise<i>
// (Level, stored x 500), Size<i> (Scale), Shadow<i> (Brightness, Range) and
// the animation Anim<i>, in this order. A missing section leaves the one
// before it current; a missing key repeats the previous value of its type.
// A missing file gives N = 0: no explosions at all.
//
// The program never compared a variant index with N and read past its
// tables for ids without a cluster; here such a spawn is refused (0, the
// pool untouched), as is one of a variant whose animation cannot run (no
// stage, or a stage time of 0 or less).
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/effects/EffectPool.h"
#include "mission/objects/Defense.h"
#include "mission/objects/Offense.h"

#include <cstdint>
#include <memory>

class ModelNode;
class Scenario;
class SOB_Explosion;
class Vector;

class SOB_ExplosionServer {
public:
    static constexpr std::int32_t PoolSize = 64;
    static constexpr std::int32_t FirstId = 10;
    static constexpr std::int32_t LastId = 36;

    // One variant of the description.
    struct Variant {
        Defense defense;
        Offense offense;
        float radiusScale = 0.0f;
        float lifeTime = 0.0f; // read, not used: an explosion lasts as long as its animation
        float velocity = 0.0f;
        float noise = 0.0f;
        float sizeScale = 0.0f;
        float shadowBrightness = 0.0f;
        float shadowRange = 0.0f;
        AnimationComplex animation;
    };

    // The pool, then the description.
    SOB_ExplosionServer();
    ~SOB_ExplosionServer();
    SOB_ExplosionServer(const SOB_ExplosionServer&) = delete;
    SOB_ExplosionServer& operator=(const SOB_ExplosionServer&) = delete;

    // Reads "vfx\sobjects\" + name (the constructor reads "explosio.des").
    void ParseDescription(const char* name);

    // An explosion of the id at the position after the delay (seconds),
    // moving up at the variant's velocity (only ids 31-33 move): 1, or 0
    // when refused.
    int Spawn(const Vector& position, float delay, std::int32_t id, std::int32_t party);
    int Spawn(const Vector& position, std::int32_t id, std::int32_t party);
    // The same, not moving, with its sprite's corners about size world
    // units from its centre (size scale = size / the animation's radius).
    int SpawnScaled(const Vector& position, float delay, float size, std::int32_t id, std::int32_t party);
    // At a random point of the node's extent: x within half its bounding
    // radius, y within half its model radius x factor, z up to its model
    // radius x factor above it; party 10, no delay.
    int SpawnScattered(const ModelNode& node, std::int32_t id, float factor);
    // min to max small explosions (ids 18, 15, 10, 15 by chance) with
    // delays up to 1.5 s on the side of the target that faces the hitter.
    void SpawnImpact(const ModelNode& target, const ModelNode& hitter, std::int32_t min, std::int32_t max);

    void SetScenario(Scenario* scenario) { scenario_ = scenario; }
    Scenario* GetScenario() const { return scenario_; }
    std::int32_t VariantCount() const { return count_; }
    // Variant of index i, null outside 0 .. N - 1.
    Variant* VariantAt(std::int32_t i) const;
    EffectPool<SOB_Explosion>& Pool() { return *pool_; }
    const EffectPool<SOB_Explosion>& Pool() const { return *pool_; }

private:
    // The usable variant of the id, or null.
    Variant* Usable(std::int32_t id) const;
    // The common part of the spawns.
    int Launch(const Vector& position, float delay, float sizeScale, float speed, std::int32_t id,
               std::int32_t party);

    Scenario* scenario_ = nullptr;
    std::unique_ptr<EffectPool<SOB_Explosion>> pool_;
    std::int32_t count_ = 0;
    std::unique_ptr<Variant[]> variants_;
};
