/*
 * Holds a pool of explosions and a variant table that is read during construction. Every spawn
 * goes through Launch. Launch looks up the usable variant, pops a pooled explosion, copies the
 * variant's damage, scale, noise, light spot and animation into it, sets its motion and births it.
 * Spawn uses the variant's own size scale and velocity. SpawnScaled turns a wanted world size into
 * a scale and launches without speed. SpawnScattered and SpawnImpact pick random points and call
 * those. Until SetScenario gives a scenario, every spawn returns 0.
 */
#include "mission/effects/SOB_ExplosionServer.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectDescription.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/SOB_Explosion.h"
#include "mission/scenario/Scenario.h"

// The pool is built in the member initializer, so it exists before the description is read; each
// explosion is handed the pool's stack.
SOB_ExplosionServer::SOB_ExplosionServer()
    : pool_(std::make_unique<EffectPool<SOB_Explosion>>(
          PoolSize, [](FreeStack& stack) { return std::make_unique<SOB_Explosion>(&stack); }))
{
    ParseDescription("explosio.des");
}

SOB_ExplosionServer::~SOB_ExplosionServer() = default;

void SOB_ExplosionServer::ParseDescription(const char* name)
{
    // For variant i, the shared damaging fields are read first, with LifeTime and Velocity through
    // the inner lambda, and then the Shadow section, in that order.
    effects::ReadVariants(name, count_, variants_, [](DescriptionReader& reader, std::int32_t i, Variant& v) {
        effects::ReadDamagingVariant(reader, i, v, [&reader](Variant& k) {
            k.lifeTime = effects::ReadFloat(reader, "LifeTime");
            k.velocity = effects::ReadFloat(reader, "Velocity");
        });
        effects::ReadShadow(reader, i, v.shadowBrightness, v.shadowRange);
    });
}

SOB_ExplosionServer::Variant* SOB_ExplosionServer::VariantAt(std::int32_t i) const
{
    return effects::VariantOf(variants_, count_, i);
}

SOB_ExplosionServer::Variant* SOB_ExplosionServer::Usable(std::int32_t id) const
{
    return effects::UsableVariant(variants_, count_, id, FirstId, LastId);
}

int SOB_ExplosionServer::Launch(const Vector& position, float delay, float sizeScale, float speed, std::int32_t id,
                                std::int32_t party)
{
    // Both refusals come before Pop, so a refused request takes nothing from the pool.
    Variant* v = Usable(id);
    if (v == nullptr || scenario_ == nullptr)
        return 0;
    SOB_Explosion* e = pool_->Pop();
    if (e == nullptr)
        return 0;
    // The id becomes the sub-kind, which Birth reads to choose sound, roll and drift, so it must
    // be set before Birth.
    e->SetKind(ScenarioObject::KindExplosion, id, party);
    e->InitCollisionMask();
    e->defense.Assign(v->defense);
    e->offense = v->offense;
    e->radiusScale = v->radiusScale;
    e->noise = v->noise;
    e->sizeScale = sizeScale;
    e->delay = delay;
    // The light spot is set before Birth, because Birth records its brightness as the starting
    // value that the stages then scale.
    e->LightSpot().Set(v->shadowBrightness, v->shadowRange);
    e->animation = v->animation;
    // Placed, moving straight up; the explosion decides whether it moves.
    const Vector up(0.0f, 0.0f, 1.0f);
    // The motion direction is always straight up; SpawnScaled passes speed 0.
    e->SetMotion(&position, &up, speed);
    e->Birth(*scenario_);
    return 1;
}

int SOB_ExplosionServer::Spawn(const Vector& position, float delay, std::int32_t id, std::int32_t party)
{
    const Variant* v = Usable(id);
    return v != nullptr ? Launch(position, delay, v->sizeScale, v->velocity, id, party) : 0;
}

int SOB_ExplosionServer::Spawn(const Vector& position, std::int32_t id, std::int32_t party)
{
    return Spawn(position, 0.0f, id, party);
}

int SOB_ExplosionServer::SpawnScaled(const Vector& position, float delay, float size, std::int32_t id,
                                     std::int32_t party)
{
    const Variant* v = Usable(id);
    if (v == nullptr)
        return 0;
    // The sprite's farthest corner about size world units from its centre.
    // (An animation whose stages are points has no radius to divide by: it
    // keeps its variant's scale.)
    const float radius = v->animation.radius;
    // For example, an animation radius of 32 and a size of 160 give a scale of 5.
    const float scale = radius > 0.0f ? size / radius : v->sizeScale;
    return Launch(position, delay, scale, 0.0f, id, party);
}

int SOB_ExplosionServer::SpawnScattered(const ModelNode& node, std::int32_t id, float factor)
{
    const float b = node.radius;
    const float m = node.modelRadius * factor;
    // The x offset uses the bounding radius, while y and z use the model radius times factor; a
    // radius of 100 gives x in -50..50.
    const float dx = effects::Uniform(-b * 0.5f, b * 0.5f);
    const float dy = effects::Uniform(-m * 0.5f, m * 0.5f);
    const float dz = effects::Uniform(0.0f, m);
    return Spawn(node.position + Vector(dx, dy, dz), 0.0f, id, ScenarioObject::NoParty);
}

void SOB_ExplosionServer::SpawnImpact(const ModelNode& target, const ModelNode& hitter, std::int32_t min,
                                      std::int32_t max)
{
    // 1. The point on the target's side toward the hitter, raised into the
    //    upper part of its model.
    Vector d = hitter.position - target.position;
    // The point sits at 0.6 of the target's radius from its centre, toward the hitter.
    d.SetLength(0.6f * target.radius);
    Vector p = target.position + d;
    const Object_3D* model = target.GetModel();
    const float top = model != nullptr ? model->Box().max.z : 0.0f;
    // With a box top of 100, the point is raised by 15 to 50 units.
    p.z += (0.15f + 0.35f * effects::Random()) * top;
    // 2. The spread, at most 640.
    const float s = target.radius < 640.0f ? target.radius : 640.0f;
    // 3. How many. (A reversed range makes none: the program's remainder by
    //    zero or a negative count.)
    if (max < min)
        return;
    const std::int32_t n = AsinAcosTables::RandomInt(min, max);
    // 4. Small explosions across the hitter's right and up axes.
    Vector right, up;
    hitter.worldRotation.GetColumnX(right);
    hitter.worldRotation.GetColumnZ(up);
    // Index 3 repeats id 15, so with Rand() & 3 id 15 comes twice as often as 18 or 10.
    static constexpr std::int32_t Ids[4] = {18, 15, 10, 15};
    for (std::int32_t k = 0; k < n; ++k) {
        const float u = effects::Uniform(-0.4f * s, 0.4f * s);
        const float w = effects::Uniform(-0.4f * s, 0.4f * s);
        const Vector q = p + right * u + up * w;
        const float size = effects::Uniform(0.05f * s, 0.1f * s);
        // Each explosion gets its own delay, so the burst spreads over up to 1.5 s.
        const float delay = effects::Uniform(0.0f, 1.5f);
        const std::int32_t id = Ids[Rand() & 3];
        SpawnScaled(q, delay, size, id, ScenarioObject::NoParty);
    }
}
