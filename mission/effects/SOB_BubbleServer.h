// The bubble server: a pool of 32 SOB_Bubble objects and the one bubble
// variant (id 37) read from "vfx\sobjects\bubble.des": Cluster0 counted,
// then Kinematics0 (Range, Velocity), Size0 (Scale) and Anim0. A missing
// file or a variant whose animation cannot run gives no bubbles.
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/effects/EffectPool.h"

#include <cstdint>
#include <memory>

class Scenario;
class SOB_Bubble;
class Vector;

class SOB_BubbleServer {
public:
    static constexpr std::int32_t PoolSize = 32;
    static constexpr std::int32_t BubbleId = 37;

    struct Variant {
        float range = 0.0f;
        float velocity = 0.0f;
        float sizeScale = 0.0f;
        AnimationComplex animation;
    };

    SOB_BubbleServer();
    ~SOB_BubbleServer();
    SOB_BubbleServer(const SOB_BubbleServer&) = delete;
    SOB_BubbleServer& operator=(const SOB_BubbleServer&) = delete;

    void ParseDescription(const char* name);

    // A bubble rising from the position at the variant's velocity for range
    // / velocity seconds; only id 37. 1, or 0 when refused.
    int Spawn(const Vector& position, std::int32_t id, std::int32_t party);

    void SetScenario(Scenario* scenario) { scenario_ = scenario; }
    Scenario* GetScenario() const { return scenario_; }
    std::int32_t VariantCount() const { return count_; }
    Variant* VariantAt(std::int32_t i) const;
    EffectPool<SOB_Bubble>& Pool() { return *pool_; }
    const EffectPool<SOB_Bubble>& Pool() const { return *pool_; }

private:
    Scenario* scenario_ = nullptr;
    std::unique_ptr<EffectPool<SOB_Bubble>> pool_;
    std::int32_t count_ = 0;
    std::unique_ptr<Variant[]> variants_;
};
