#include "mission/torpedoes/SOB_Torpedo.h"

#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/FreeStack.h"
#include "mission/scenario/Scenario.h"

#include <memory>

SOB_Torpedo::SOB_Torpedo(FreeStack* pool) : ownVoice_(this)
{
    SetKind(KindTorpedo, 0, NoParty);
    InitCollisionMask();
    server = pool;
    defense.Allocate(1, 1);
    voice = &ownVoice_;
    sensor.SetOwner(this);
    lock.SetOwner(this);
}

SOB_Torpedo::~SOB_Torpedo()
{
    ReleaseModel();
}

SOB_Torpedo::Guidance SOB_Torpedo::GuidanceOf(std::int32_t type)
{
    switch (type) {
    case 63: case 64: case 65: case 66: case 67: case 69: case 72: case 73: case 75: case 76:
        return Guidance::Steered;
    case 68: case 70: case 71: case 74: case 80: case 81:
        return Guidance::Pursuit;
    default:
        return Guidance::Straight;
    }
}

void SOB_Torpedo::ShowModel(Object_3D* model)
{
    ReleaseModel();
    // The node takes the pointer as if it owned it; ReleaseModel takes it
    // back before anything could destroy it.
    node->SetModel(std::unique_ptr<Object_3D>(model));
}

void SOB_Torpedo::ReleaseModel()
{
    // The shared model stays with the model collection.
    static_cast<void>(node->DetachModel().release());
}

void SOB_Torpedo::SetState(std::int32_t code)
{
    state_.Set(time, code);
}

void SOB_Torpedo::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    SetState(Starting);
    nextBubbleTime = time + 0.2f;
    node->shadingMode = 1;
    node->StopRotation(ModelNode::kAllAxes);
    ownVoice_.Start(scenario, RunningSample, 0, -1, -1, 3);
    influenceable = effects::Random() < influenceProbability ? 1 : 0;
    effects::EnterWorld(*this);
}

std::int32_t SOB_Torpedo::Update(float)
{
    if (state_.code == Done) {
        Die();
        return 1;
    }
    return 0;
}

void SOB_Torpedo::Guide(float, float) {}
void SOB_Torpedo::Detonate(float) {}
void SOB_Torpedo::Sink() {}
void SOB_Torpedo::TrailBubbles(float) {}

void SOB_Torpedo::Die()
{
    ReleaseModel();
    lock.Lock(nullptr);
    ScenarioObject::Die();
}
