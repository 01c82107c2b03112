/*
 * Construction builds the pool and reads the variant table. Spawn zeroes a popped piece's
 * orientation, points it along the normalized direction, copies the variant's defense, offense,
 * kinematic, size and animation values into it and calls Birth. SpawnWreckage draws a start point,
 * direction and speed around a position and hands them to Spawn. No spawn succeeds until
 * SetScenario has given a scenario, and every refusal returns 0 before a piece leaves the pool.
 */
#include "mission/effects/SOB_DebrisServer.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Vector.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/EffectDescription.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/SOB_Debris.h"
#include "mission/scenario/Scenario.h"

#include <cmath>

SOB_DebrisServer::SOB_DebrisServer()
    : pool_(std::make_unique<EffectPool<SOB_Debris>>(
          PoolSize, [](FreeStack& stack) { return std::make_unique<SOB_Debris>(&stack); }))
{
    ParseDescription("debris.des");
}

SOB_DebrisServer::~SOB_DebrisServer() = default;

void SOB_DebrisServer::ParseDescription(const char* name)
{
    effects::ReadVariants(name, count_, variants_, [](DescriptionReader& reader, std::int32_t i, Variant& v) {
        // This lambda reads only the Kinematics keys; ReadDamagingVariant wraps it for variant i.
        effects::ReadDamagingVariant(reader, i, v, [&reader](Variant& k) {
            k.lifeTime = effects::ReadFloat(reader, "LifeTime");
            k.friction = effects::ReadFloat(reader, "Friction");
            k.lift = effects::ReadFloat(reader, "Lift");
            k.minVelocity = effects::ReadFloat(reader, "MinVelocity");
            k.maxVelocity = effects::ReadFloat(reader, "MaxVelocity");
        });
    });
}

SOB_DebrisServer::Variant* SOB_DebrisServer::VariantAt(std::int32_t i) const
{
    return effects::VariantOf(variants_, count_, i);
}

SOB_DebrisServer::Variant* SOB_DebrisServer::Usable(std::int32_t id) const
{
    return effects::UsableVariant(variants_, count_, id, FirstId, LastId);
}

int SOB_DebrisServer::Spawn(const Vector& position, const Vector& direction, float speed, std::int32_t id,
                            std::int32_t party)
{
    Variant* v = Usable(id);
    if (v == nullptr || scenario_ == nullptr)
        return 0;
    SOB_Debris* piece = pool_->Pop();
    if (piece == nullptr)
        return 0;
    const Vector zero(0.0f, 0.0f, 0.0f);
    // A pooled piece keeps the orientation of its last life, so it is zeroed before the new
    // forward vector is set.
    piece->SetOrientation(&zero, nullptr, 0.0f);
    Vector forward = direction;
    forward.Normalize();
    piece->Node().forward = forward;
    piece->SetKind(ScenarioObject::KindDebris, id, party);
    piece->InitCollisionMask();
    // Example: LifeTime 10 with a draw of 0.5 gives 10 x 1.3 = 13 seconds; lifetimes run from 10
    // up to 16.
    piece->lifetime = v->lifeTime * (1.0f + 0.6f * effects::Random());
    piece->sinkFactor = v->lift;
    piece->friction = v->friction;
    // Debris takes no water current, where a bubble takes 0.5.
    piece->currentFactor = 0.0f;
    piece->defense.Assign(v->defense);
    piece->offense = v->offense;
    piece->radiusScale = v->radiusScale;
    piece->noise = v->noise;
    piece->sizeScale = v->sizeScale;
    piece->animation = v->animation;
    piece->SetMotion(&position, &direction, speed);
    piece->Birth(*scenario_);
    return 1;
}

int SOB_DebrisServer::SpawnWreckage(const Vector& position, const DebrisSpread& spread, std::int32_t id,
                                    std::int32_t party)
{
    // An id without a variant is refused before anything is drawn: its
    // velocities are not there to read.
    const Variant* v = Usable(id);
    if (v == nullptr)
        return 0;
    const float distance = effects::Uniform(spread.distanceMin, spread.distanceMax);
    const float h = effects::Uniform(spread.headingMin, spread.headingMax);
    const float p = effects::Uniform(spread.pitchMin, spread.pitchMax);
    // A unit vector: heading 0 points along +y and turns toward -x as it grows, pitch lifts it
    // toward +z. Example: h = pi/2, p = 0 gives (-1, 0, 0).
    const Vector direction(-std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p));
    const Vector start = position + direction * distance;
    // Only both bounds at 0 fall back to the variant's velocities; one nonzero bound keeps the
    // spread's range as given.
    const float speed = spread.speedMin == 0.0f && spread.speedMax == 0.0f
                            ? effects::Uniform(v->minVelocity, v->maxVelocity)
                            : effects::Uniform(spread.speedMin, spread.speedMax);
    return Spawn(start, direction, speed, id, party);
}
