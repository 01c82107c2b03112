#include "mission/effects/SOB_TorpedoServer.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectDescription.h"
#include "mission/effects/EffectSprite.h"
#include "mission/scenario/Scenario.h"
#include "mission/torpedoes/SOB_Torpedo.h"

#include <cmath>

namespace {

// The types that leave without a target: the straight runners except 79,
// which holds the lock it was given though it never steers by it.
bool LocksNoTarget(std::int32_t type)
{
    return type == 61 || type == 62 || type == 77 || type == 78 || type == 82;
}

} // namespace

SOB_TorpedoServer::SOB_TorpedoServer()
    : pool_(std::make_unique<EffectPool<SOB_Torpedo>>(
          PoolSize, [](FreeStack& stack) { return std::make_unique<SOB_Torpedo>(&stack); }))
{
    ParseDescription("torpedo.des");
}

// The pool destroys its torpedoes; each gives its borrowed model back
// first, so the shared models stay with the collection.
SOB_TorpedoServer::~SOB_TorpedoServer() = default;

void SOB_TorpedoServer::ParseDescription(const char* name)
{
    DescriptionReader reader;
    effects::LoadDescription(reader, name);
    count_ = effects::CountClusters(reader);
    variants_ = count_ > 0 ? std::make_unique<Variant[]>(static_cast<std::size_t>(count_)) : nullptr;
    constexpr float DegreesToRadians = Angle::kPi / 180.0f;
    for (std::int32_t i = 0; i < count_; ++i) {
        Variant& v = variants_[static_cast<std::size_t>(i)];
        effects::ReadDamageAndCollision(reader, i, v.defense, v.offense, v.radiusScale);
        effects::SelectVariant(reader, "Noise", i);
        v.noise = effects::ReadFloat(reader, "Level") * 500.0f;
        effects::SelectVariant(reader, "Size", i);
        v.sizeScale = effects::ReadFloat(reader, "Scale");
        effects::SelectVariant(reader, "Sensor", i);
        v.sensor.ParseDescription(reader);
        v.influenceProbability = effects::ReadFloat(reader, "InfluenceProbability");
        // The model, scaled in place: the collection's object is what every
        // torpedo of the type (and every other user of the name) shows.
        effects::SelectVariant(reader, "Cluster", i);
        const TextString modelName = reader.GetString("Name", "SOB_TorpedoServer::ParseDescription no name");
        v.model = effects::CollectionModel(modelName);
        if (v.model != nullptr)
            v.model->Scale(v.sizeScale, v.sizeScale, v.sizeScale);
        // The type's motion, its last section, is required with the keys
        // its run lives on (how long it runs, how it speeds up and slows
        // down), none of which has a value of its own when absent: read on
        // from the section that stayed current, a description cut short
        // gave every type from the cut on another section's numbers. The
        // other keys keep the reader's previous value.
        reader.RequireSection(DescriptionReader::NumberedKey("Kinematics", i).CStr());
        for (const char* key : {"LifeTime", "VelocityIncrease", "VelocityDecrease"})
            reader.RequireKey(key);
        v.range = effects::ReadFloat(reader, "Range");
        v.lifeTime = effects::ReadFloat(reader, "LifeTime");
        v.minClimbingAngle = effects::ReadFloat(reader, "MinClimbingAngle") * DegreesToRadians;
        v.maxClimbingAngle = effects::ReadFloat(reader, "MaxClimbingAngle") * DegreesToRadians;
        v.velocityIncrease = effects::ReadFloat(reader, "VelocityIncrease");
        v.velocityDecrease = effects::ReadFloat(reader, "VelocityDecrease");
        v.agility = effects::ReadFloat(reader, "Agility") * 0.5f;
        Kinematics::ParseLimits(v.kinematics, reader);
    }
}

SOB_TorpedoServer::Variant* SOB_TorpedoServer::VariantAt(std::int32_t i) const
{
    return i >= 0 && i < count_ ? &variants_[static_cast<std::size_t>(i)] : nullptr;
}

ScenarioObject* SOB_TorpedoServer::LastLaunched() const
{
    return lastLaunched_;
}

int SOB_TorpedoServer::Launch(const TorpedoLaunch& launch)
{
    // 1. A type outside 61-82 (or one the description gave no variant), or
    //    an empty pool: refused, and no torpedo is the last launched one.
    lastLaunched_ = nullptr;
    Variant* v = launch.type >= FirstType && launch.type <= LastType ? VariantAt(launch.type - FirstType) : nullptr;
    if (v == nullptr || scenario_ == nullptr)
        return 0;
    // 2. The torpedo.
    SOB_Torpedo* t = pool_->Pop();
    if (t == nullptr)
        return 0;
    // 3. At the start position with the start velocity; facing the launch
    //    direction (its heading and pitch), roll 0.
    const float speed = std::sqrt(launch.velocity.SquaredLength());
    t->SetMotion(&launch.position, &launch.velocity, speed);
    Angle heading, pitch;
    launch.direction.GetDirection(heading, pitch);
    const Vector angles(heading.value, pitch.value, 0.0f);
    t->SetOrientation(&angles, nullptr, 0.0f);
    // 4. The type's shared model.
    t->ShowModel(v->model);
    // 5. The type's values.
    t->lifetime = v->lifeTime;
    t->velocityIncrease = v->velocityIncrease;
    t->velocityDecrease = v->velocityDecrease;
    t->defense.Assign(v->defense);
    t->offense = v->offense;
    t->radiusScale = v->radiusScale;
    t->noise = v->noise;
    t->sizeScale = v->sizeScale;
    t->agility = v->agility;
    t->kinematics = v->kinematics;
    t->sensor = v->sensor;
    t->influenceProbability = v->influenceProbability;
    t->currentFactor = 1.0f;
    t->sinkFactor = 0.0f;
    t->launcher = launch.launcher;
    // 6. Sensor and lock belong to the torpedo; the types that run without
    //    a target lock none, the others the launch's target (which a full
    //    list of torpedo lockers refuses).
    t->sensor.SetOwner(t);
    t->lock.SetOwner(t);
    t->lock.Lock(LocksNoTarget(launch.type) ? nullptr : launch.target);
    // 7. Kind, type and the launcher's party; into the world.
    t->SetKind(ScenarioObject::KindTorpedo, launch.type,
               launch.launcher != nullptr ? launch.launcher->party : ScenarioObject::NoParty);
    t->InitCollisionMask();
    t->Birth(*scenario_);
    // A full world refuses the torpedo: it has died at once and is back in
    // the pool, so the launch is refused and no torpedo is the last
    // launched one (the pooled object may be launched again by anyone).
    if (t->state != ScenarioObject::Alive)
        return 0;
    // 8. Remembered.
    lastLaunched_ = t;
    return 1;
}
