#include "mission/effects/SOB_Debris.h"

#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/FreeStack.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

constexpr float Pi = Angle::kPi;

enum class Piece { Flying, Swaying, Shrinking, Buzzer, Plume };

Piece PieceOf(std::int32_t id)
{
    if (id >= 42 && id <= 51)
        return Piece::Swaying;
    if (id >= 52 && id <= 54)
        return Piece::Shrinking;
    if (id >= 56 && id <= 59)
        return Piece::Buzzer;
    if (id == 60)
        return Piece::Plume;
    return Piece::Flying;
}

} // namespace

SOB_Debris::SOB_Debris(FreeStack* pool) : spins_(3, 1.0f), plumeShadow_(4, 2.5f, 700.0f), ownVoice_(this)
{
    SetKind(KindDebris, 0, NoParty);
    InitCollisionMask();
    server = pool;
    defense.Allocate(1, 0);
    node->SetModel(effects::CloneSquare());
    node->shadingMode = 1;
    voice = &ownVoice_;
}

SOB_Debris::~SOB_Debris() = default;

void SOB_Debris::SetState(std::int32_t code)
{
    state_.Set(time, code);
}

void SOB_Debris::Birth(Scenario& owner)
{
    // 1. Alive.
    ScenarioObject::Birth(owner);
    // 2. The animation, a little faster or slower than the variant's, on a
    //    quad at a random roll facing the viewer.
    animation.Bind(*node);
    animation.stageTime *= 0.75f + 0.5f * effects::Random();
    node->roll.Set(effects::Uniform(-Pi, Pi));
    effects::FaceCamera(*this);
    // 3. Scale, first state and sound by the kind of piece.
    const Piece piece = PieceOf(subKind);
    switch (piece) {
    case Piece::Flying:
    case Piece::Buzzer:
        animation.SetScale((0.8f + 0.4f * effects::Random()) * sizeScale);
        SetState(FlyingFirst);
        if (piece == Piece::Buzzer)
            ownVoice_.Start(scenario, 28, 1, -1, -1, 3);
        break;
    case Piece::Swaying:
        animation.SetScale((0.8f + 0.4f * effects::Random()) * sizeScale);
        SetState(Swaying);
        start_ = node->position;
        break;
    case Piece::Shrinking:
        animation.SetScale(sizeScale);
        SetState(ShrinkerSwaying);
        start_ = node->position;
        break;
    case Piece::Plume:
        animation.SetScale(sizeScale);
        SetState(PlumeRising);
        ownVoice_.Start(scenario, 33, 0, -1, -1, 3);
        start_ = node->position;
        // The sea floor under the plume lights up.
        shadow = &plumeShadow_;
        break;
    }
    // 4. The first stage; into the world.
    animation.Reset();
    effects::EnterWorld(*this);
}

void SOB_Debris::Sway(float dt)
{
    spins_.Advance(dt);
    const float r = node->radius;
    const Vector at(start_.x + spins_.TrigProduct(0) * r * 0.1f, start_.y + spins_.TrigProduct(1) * r * 0.3f,
                    start_.z + spins_.TrigProduct(2) * r * 0.5f);
    SetPosition(ModelNode::kAllAxes, at);
}

void SOB_Debris::SwayXZ(float dt)
{
    spins_.Advance(dt);
    const float r = node->radius;
    const Vector at(start_.x + spins_.TrigProduct(0) * r * 0.1f, 0.0f, start_.z + spins_.TrigProduct(1) * r * 0.5f);
    SetPosition(ModelNode::kAxisX | ModelNode::kAxisZ, at);
}

void SOB_Debris::UpdatePlume(float now, float dt)
{
    const float r = node->radius;
    const float h = scenario->GetSurface()->Query().GroundHeight(node->position.x, node->position.y);
    const float age = now - birthTime;
    float base = sizeScale;
    // Hovering: lifted below three radii above the floor, sinking above.
    auto hover = [&] {
        sinkFactor = node->position.z < h + 3.0f * r ? std::fabs(sinkFactor) : -std::fabs(sinkFactor);
        ApplyBuoyancyAndCurrent(ModelNode::kAxisZ);
    };
    switch (state_.code) {
    case PlumeRising:
        ApplyBuoyancyAndCurrent(ModelNode::kAllAxes);
        if (node->velocity.z < 0.0f && node->position.z < h + 3.0f * r)
            SetState(PlumeSettling);
        if (age > lifetime)
            SetState(PlumeEnding);
        break;
    case PlumeSettling:
        SetState(PlumeHovering);
        [[fallthrough]];
    case PlumeHovering:
        hover();
        if (age > lifetime)
            SetState(PlumeEnding);
        break;
    case PlumeEnding:
        SetState(PlumeFading);
        [[fallthrough]];
    case PlumeFading: {
        hover();
        const float f = 1.0f - (now - state_.time);
        if (f < 0.01f)
            SetState(Removed);
        else
            base = std::sqrt(f) * sizeScale;
        break;
    }
    default:
        break;
    }
    if (state_.code == Removed)
        return;
    // Every plume state: a slow turn, a flickering size (the animation is
    // not advanced) and a flickering light spot.
    node->roll.Set(node->roll.value - 0.35f * Pi * dt);
    animation.SetScale((0.9f + 0.2f * effects::Random()) * base);
    animation.ApplyStage(animation.stage);
    plumeShadow_.Set((0.5f + effects::Random()) * 2.11f, plumeShadow_.Range());
}

std::int32_t SOB_Debris::Update(float now)
{
    const float dt = scenario->TimeStep();
    // 1. Contacts of the flying and swaying pieces: the bottom point (half a
    //    radius below the position) under the floor, then an emptied shield.
    if (state_.mode == 0 || state_.mode == 2 || state_.mode == 3) {
        Vector bottom = node->position;
        bottom.z -= 0.5f * node->radius;
        Vector contact;
        if (GroundContact(bottom, contact))
            SetState(FloorContact);
        if (defense.Kinetic(0).strength <= 0)
            SetState(Shattered);
    }
    // 2. By the mode, read again.
    switch (state_.mode) {
    case 0:
        // A flying piece is no target in its first update and its first
        // second (kind 0), then a piece of debris until its lifetime ends.
        if (state_.code == FlyingFirst) {
            kind = 0;
            SetState(FlyingYoung);
        } else if (state_.code == FlyingYoung) {
            if (now - state_.time > 1.0f) {
                SetState(Flying);
                kind = KindDebris;
            }
        } else if (state_.code == Flying) {
            if (now - state_.time > lifetime)
                SetState(LifeOver);
        }
        animation.Advance(dt);
        // It keeps its spawn's velocity, sinks or rises by its lift and
        // slows down by its friction.
        ApplyBuoyancyAndCurrent(ModelNode::kAllAxes);
        break;
    case 1: {
        // The end: an explosion by the cause, then removal.
        const std::int32_t id = state_.code == FloorContact ? 22
                                : state_.code == LifeOver   ? 15
                                : state_.code == Shattered  ? 14
                                                            : 0;
        if (id != 0) {
            if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
                explosions->Spawn(node->position, 0.0f, id, NoParty);
        }
        animation.Advance(dt);
        SetState(Removed);
        break;
    }
    case 2:
        Sway(dt);
        if (now - state_.time > lifetime)
            SetState(LifeOver);
        break;
    case 3:
        if (state_.code == ShrinkerSwaying) {
            SwayXZ(dt);
            if (now - state_.time > lifetime)
                SetState(ShrinkerFading);
        } else if (state_.code == ShrinkerFading) {
            const float f = 1.0f - (now - state_.time);
            if (f < 0.01f) {
                SetState(Removed);
            } else {
                animation.SetScale(std::sqrt(f) * sizeScale);
                animation.ApplyStage(animation.stage);
                SwayXZ(dt);
            }
        }
        break;
    case 4:
        UpdatePlume(now, dt);
        break;
    default:
        break;
    }
    // 3. Facing the viewer.
    effects::FaceCamera(*this);
    // 4. Removed at the end of the update that says so.
    if (state_.code == Removed) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_Debris::Die()
{
    // The plume's light spot goes back with the piece.
    if (shadow == &plumeShadow_)
        shadow = nullptr;
    ScenarioObject::Die();
}
