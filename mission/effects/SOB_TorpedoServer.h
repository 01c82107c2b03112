// The torpedo server: a pool of 8 SOB_Torpedo objects and the table of the
// 22 torpedo types (61-82, variant index type - 61) read from
// "vfx\sobjects\torpedo.des". Every torpedo of a mission, the player's and
// the computer's, leaves through Launch; the torpedo magazines read the
// last launched torpedo right after their launch.
//
// The description: N variants counted from Cluster0, Cluster1, ...; for
// variant i the sections, in this order, Defense<i>, Offense<i>,
// Collision<i> (RadiusScale), Noise<i> (Level x 500), Size<i> (Scale),
// Sensor<i> (the sensor keys "sen" and "senr", then InfluenceProbability),
// Cluster<i> (Name: the model, fetched from the model collection and scaled
// by the variant's Scale) and Kinematics<i> (Range, LifeTime,
// MinClimbingAngle and MaxClimbingAngle in degrees, VelocityIncrease,
// VelocityDecrease, Agility stored halved, then the common kinematics
// keys). A missing section leaves the previous one current; a missing key
// repeats the previous value of its type.
//
// The model is the collection's own object, shared by every torpedo of the
// type and by everything else that shows that model name: scaling it
// scales it for all of them, as it always did.
//
// The program never compared a variant index with N; here a launch of a
// type without a cluster is refused like one outside 61-82.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/effects/EffectPool.h"
#include "mission/objects/Defense.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/Offense.h"
#include "mission/sensors/OrderSensor.h"

#include <cstdint>
#include <memory>

class Object_3D;
class Scenario;
class ScenarioObject;
class SOB_Torpedo;

// What a launcher hands the torpedo server, in this order: the target (or
// none), the torpedo's initial forward direction, its start position, its
// start velocity, its type (61-82) and the launcher.
struct TorpedoLaunch {
    ScenarioObject* target = nullptr;
    Vector direction{0.0f, 1.0f, 0.0f};
    Vector position{0.0f, 0.0f, 0.0f};
    Vector velocity{0.0f, 0.0f, 0.0f};
    std::int32_t type = 0;
    ScenarioObject* launcher = nullptr;
};

class SOB_TorpedoServer {
public:
    static constexpr std::int32_t PoolSize = 8;
    static constexpr std::int32_t FirstType = 61;
    static constexpr std::int32_t LastType = 82;

    // One torpedo type of the description.
    struct Variant {
        Kinematics kinematics;
        Defense defense;
        Offense offense;
        // The model collection's shared object; null when the collection
        // has no model of that name (the torpedo then shows nothing).
        Object_3D* model = nullptr;
        float radiusScale = 0.0f;
        float noise = 0.0f;
        float sizeScale = 0.0f;
        float lifeTime = 0.0f;
        // Read, not used by any behaviour.
        float range = 0.0f;
        float minClimbingAngle = 0.0f; // radians
        float maxClimbingAngle = 0.0f; // radians
        float velocityIncrease = 0.0f;
        float velocityDecrease = 0.0f;
        // Half the description's Agility.
        float agility = 0.0f;
        OrderSensor sensor;
        float influenceProbability = 0.0f;
    };

    // The pool, then the description.
    SOB_TorpedoServer();
    ~SOB_TorpedoServer();
    SOB_TorpedoServer(const SOB_TorpedoServer&) = delete;
    SOB_TorpedoServer& operator=(const SOB_TorpedoServer&) = delete;

    // Reads "vfx\sobjects\" + name (the constructor reads "torpedo.des").
    void ParseDescription(const char* name);

    // A torpedo of the launch's type at its start position and velocity,
    // facing its direction, locked on its target unless the type runs
    // without one (61, 62, 77, 78, 82). 1, and the torpedo becomes the last
    // launched one; 0 when the type lies outside 61-82 (or has no variant)
    // or the pool is empty or the world refuses the torpedo (it goes back
    // to the pool at once), and the last launched torpedo becomes none.
    int Launch(const TorpedoLaunch& launch);
    // The torpedo of the last successful launch; none at start and after a
    // refused launch. It may have died since.
    ScenarioObject* LastLaunched() const;
    SOB_Torpedo* LastLaunchedTorpedo() const { return lastLaunched_; }

    void SetScenario(Scenario* scenario) { scenario_ = scenario; }
    Scenario* GetScenario() const { return scenario_; }
    std::int32_t VariantCount() const { return count_; }
    // Variant of index i, null outside 0 .. N - 1.
    Variant* VariantAt(std::int32_t i) const;
    EffectPool<SOB_Torpedo>& Pool() { return *pool_; }
    const EffectPool<SOB_Torpedo>& Pool() const { return *pool_; }

private:
    Scenario* scenario_ = nullptr;
    std::unique_ptr<EffectPool<SOB_Torpedo>> pool_;
    std::int32_t count_ = 0;
    std::unique_ptr<Variant[]> variants_;
    SOB_Torpedo* lastLaunched_ = nullptr;
};
