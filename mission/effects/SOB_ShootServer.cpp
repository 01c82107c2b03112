/*
 * Holds a pool of shots and a variant table read during construction. Fire looks up the usable
 * variant, pops a shot, sets its orientation and forward axis, copies the variant's fields into
 * it, sets its motion, births it and then starts its firing sound. MuzzleTemplate lends variant
 * 7's animation to the shots' Birth. Velocity and Range read the table directly for aiming. Fire
 * refuses until SetScenario is called.
 */
#include "mission/effects/SOB_ShootServer.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/EffectDescription.h"
#include "mission/effects/SOB_Shoot.h"
#include "mission/scenario/Scenario.h"

namespace {

// The firing sound of a shot id: sample and whether it plays once; sample
// -1 for none.
struct FiringSound {
    std::int32_t sample;
    std::int32_t once;
};

// A once value of 0 is passed for id 2 only, and sample -1 means silence.
FiringSound SoundOf(std::int32_t id)
{
    switch (id) {
    case 1:
        return {13, 1};
    case 2:
        return {26, 0};
    case 3:
        return {25, 1};
    case 4:
    case 5:
        return {12, 1};
    case 6:
        return {3, 1};
    default:
        return {-1, 1};
    }
}

} // namespace

SOB_ShootServer::SOB_ShootServer()
    : pool_(std::make_unique<EffectPool<SOB_Shoot>>(
          PoolSize, [this](FreeStack& stack) { return std::make_unique<SOB_Shoot>(&stack, this); }))
{
    ParseDescription("shoot.des");
}

SOB_ShootServer::~SOB_ShootServer() = default;

void SOB_ShootServer::ParseDescription(const char* name)
{
    effects::ReadVariants(name, count_, variants_, [](DescriptionReader& reader, std::int32_t i, Variant& v) {
        effects::ReadDamagingVariant(reader, i, v, [&reader](Variant& k) {
            k.range = effects::ReadFloat(reader, "Range");
            k.velocity = effects::ReadFloat(reader, "Velocity");
        });
        effects::ReadShadow(reader, i, v.shadowBrightness, v.shadowRange);
    });
}

SOB_ShootServer::Variant* SOB_ShootServer::VariantAt(std::int32_t i) const
{
    return effects::VariantOf(variants_, count_, i);
}

SOB_ShootServer::Variant* SOB_ShootServer::Usable(std::int32_t id) const
{
    return effects::UsableVariant(variants_, count_, id, FirstId, LastId);
}

AnimationComplex* SOB_ShootServer::MuzzleTemplate() const
{
    Variant* v = Usable(MuzzleId);
    // Every enemy shot binds, scales and resets this same animation at Birth, so it is shared
    // rather than copied.
    return v != nullptr ? &v->animation : nullptr;
}

float SOB_ShootServer::Velocity(std::int32_t id) const
{
    // Id 1 maps to index 0; ids outside 1..9 or past the table give 0.
    const Variant* v = id >= FirstId && id <= LastId ? VariantAt(id - FirstId) : nullptr;
    return v != nullptr ? v->velocity : 0.0f;
}

float SOB_ShootServer::Range(std::int32_t id) const
{
    const Variant* v = id >= FirstId && id <= LastId ? VariantAt(id - FirstId) : nullptr;
    return v != nullptr ? v->range : 0.0f;
}

int SOB_ShootServer::Fire(const Vector& position, const Vector& direction, std::int32_t id, ScenarioObject* shooter,
                          std::int32_t soundFlag)
{
    Variant* v = Usable(id);
    if (v == nullptr || scenario_ == nullptr)
        return 0;
    SOB_Shoot* shot = pool_->Pop();
    if (shot == nullptr)
        return 0;
    // The direction as the node's forward axis, with zero angles (the shot
    // turns to the viewer at birth).
    const Vector zero(0.0f, 0.0f, 0.0f);
    // The orientation angles are zeroed first and then forward is overwritten, because Birth turns
    // the shot to face the viewer.
    shot->SetOrientation(&zero, nullptr, 0.0f);
    Vector forward = direction;
    forward.Normalize();
    shot->Node().forward = forward;
    shot->SetKind(ScenarioObject::KindShot, id, shooter != nullptr ? shooter->party : ScenarioObject::NoParty);
    shot->InitCollisionMask();
    // For example, a range of 3200 at a velocity of 1600 gives a flight of 2 s.
    shot->flightTimeLeft = v->range / v->velocity;
    shot->defense.Assign(v->defense);
    shot->offense = v->offense;
    shot->radiusScale = v->radiusScale;
    shot->noise = v->noise;
    shot->sizeScale = v->sizeScale;
    shot->ShadowRecord().Set(v->shadowBrightness, v->shadowRange);
    shot->animation = v->animation;
    shot->shooter = shooter;
    shot->SetMotion(&position, &direction, v->velocity);
    // Birth runs after shooter and sizeScale are set, because it reads both; the sound starts only
    // once the shot is alive.
    shot->Birth(*scenario_);
    if (soundFlag != 0) {
        const FiringSound sound = SoundOf(id);
        if (sound.sample >= 0)
            shot->Voice().Start(scenario_, sound.sample, sound.once, -1, -1, 4);
    }
    return 1;
}
