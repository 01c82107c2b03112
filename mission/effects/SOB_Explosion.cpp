#include "mission/effects/SOB_Explosion.h"

#include "cockpit/Cockpit.h"
#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/FreeStack.h"
#include "mission/scenario/Scenario.h"

#include <cmath>

namespace {

constexpr float Pi = Angle::kPi;

// The sample of an explosion id, -1 for none.
std::int32_t SampleOf(std::int32_t id)
{
    if (id >= 10 && id <= 12)
        return 1;
    if (id >= 13 && id <= 18)
        return 16;
    if (id >= 19 && id <= 21)
        return 2;
    if (id >= 22 && id <= 24)
        return 15;
    if (id >= 25 && id <= 27)
        return 17;
    return -1;
}

bool Drifts(std::int32_t id)
{
    return id >= 31 && id <= 33;
}

// The groups drawn upright (no roll at birth): 22-24, 28-30, 34-36.
bool Upright(std::int32_t id)
{
    return (id >= 22 && id <= 24) || (id >= 28 && id <= 30) || (id >= 34 && id <= 36);
}

} // namespace

SOB_Explosion::SOB_Explosion(FreeStack* pool) : lightSpot_(4, 3.0f, 1.0f), ownVoice_(this)
{
    SetKind(KindExplosion, 0, NoParty);
    InitCollisionMask();
    server = pool;
    defense.Allocate(1, 0);
    node->SetModel(effects::CloneSquare());
    node->shadingMode = 1;
    shadow = &lightSpot_;
    voice = &ownVoice_;
}

SOB_Explosion::~SOB_Explosion() = default;

void SOB_Explosion::PlaySound()
{
    const std::int32_t sample = SampleOf(subKind);
    if (sample >= 0)
        ownVoice_.Start(scenario, sample, 1, -1, -1, 3);
}

void SOB_Explosion::Birth(Scenario& owner)
{
    // 1. Alive, never parked.
    ScenarioObject::Birth(owner);
    parkable = 0;
    // A quad still held from an earlier life is shown again.
    if (detached_)
        node->SetModel(std::move(detached_));
    // 2. The animation on the node's quad, which faces the viewer.
    animation.Bind(*node);
    effects::FaceCamera(*this);
    // 3. Half the water current; the light spot's brightness as spawned.
    currentFactor = 0.5f;
    initialShadowBrightness_ = lightSpot_.Brightness();
    // 4. Roll, scale and stage time by the variant's group (in this order
    //    of the random draws).
    const std::int32_t id = subKind;
    node->roll.Set(Upright(id) ? 0.0f : effects::Uniform(-Pi, Pi));
    if (Drifts(id)) {
        // Drawn at scale 1.0 whatever size the spawn asked for.
        animation.SetScale(1.0f);
    } else {
        animation.SetScale((0.7f + 0.6f * effects::Random()) * sizeScale);
        animation.stageTime *= 0.75f + 0.5f * effects::Random();
    }
    animation.Reset();
    // 5. With a delay the quad is held back: nothing drawn, nothing heard.
    const float now = owner.Time();
    if (delay != 0.0f) {
        detached_ = node->DetachModel();
        state_.Set(now, Waiting);
    } else {
        PlaySound();
        state_.Set(now, Burning);
    }
    // 6. Into the world.
    effects::EnterWorld(*this);
}

std::int32_t SOB_Explosion::Update(float now)
{
    const float dt = scenario->TimeStep();
    if (state_.code == Burning) {
        // 1. Facing the viewer.
        effects::FaceCamera(*this);
        // 2. The drifting variants rise with their spawn's velocity and half
        //    the water current, spinning ever slower: from 3.6 pi to 0.6 pi
        //    radians per second over the animation.
        if (Drifts(subKind)) {
            ApplyBuoyancyAndCurrent(ModelNode::kAllAxes);
            const float age = now - birthTime;
            const float life = animation.stageTime * static_cast<float>(animation.stageCount);
            node->angularVelocity[2] = (1.0f - age / life) * 3.0f * Pi + 0.6f * Pi;
            node->IntegrateRotation(ModelNode::kAxisZ | 1, dt);
        }
        // 3. The animation.
        animation.Advance(dt);
        // 4. The light spot swells and fades with the stages.
        const float phase = static_cast<float>(animation.stage) * Pi / static_cast<float>(animation.stageCount);
        lightSpot_.Set(std::sin(phase) * initialShadowBrightness_, lightSpot_.Range());
        // 5. Over after its last stage.
        if (animation.finished)
            state_.Set(now, Ended);
        // 6. A big explosion near the viewer shakes the cockpit in every
        //    frame it burns (squared distance / 1024 below 2500).
        if (subKind == 12 && view.viewDistance2 / 1024.0f < 2500.0f) {
            if (Cockpit* cockpit = scenario->GetCockpit())
                cockpit->Shake(1.5f, 18.0f, 188.496f);
        }
    } else if (state_.code == Waiting) {
        if (now - state_.time > delay) {
            node->SetModel(std::move(detached_));
            PlaySound();
            state_.Set(now, Burning);
        }
    }
    if (state_.code == Ended) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_Explosion::Die()
{
    // Back to the pool, the voice stopped.
    ScenarioObject::Die();
}
