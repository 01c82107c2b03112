/*
 * Each pool slot is built once and reborn by every spawn: Birth binds and scales the animation the
 * server copied in, then enters the world; Update drifts the bubble and counts its lifetime down
 * until Die returns it to the stack.
 */
#include "mission/effects/SOB_Bubble.h"

#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/FreeStack.h"
#include "mission/scenario/Scenario.h"

SOB_Bubble::SOB_Bubble(FreeStack* pool)
{
    SetKind(KindBubble, 0, NoParty);
    InitCollisionMask();
    server = pool;
    defense.Allocate(1, 0);
    node->SetModel(effects::CloneSquare());
    node->shadingMode = 1;
}

SOB_Bubble::~SOB_Bubble() = default;

void SOB_Bubble::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    animation.Bind(*node);
    animation.SetScale(sizeScale);
    animation.Reset();
    effects::FaceCamera(*this);
    currentFactor = 0.5f;
    effects::EnterWorld(*this);
}

std::int32_t SOB_Bubble::Update(float)
{
    effects::FaceCamera(*this);
    // Rising at the spawn's velocity with half the water current; the first
    // stage all its life.
    ApplyBuoyancyAndCurrent(ModelNode::kAllAxes);
    // Example: 2 s left at steps of 0.5 s reaches 0 on the fourth update, which returns 1.
    lifetimeLeft -= scenario->TimeStep();
    if (lifetimeLeft <= 0.0f) {
        Die();
        return 1;
    }
    return 0;
}
