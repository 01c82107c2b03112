/*
 * Construction builds the pool and reads the variant; Spawn copies the variant's lifetime, scale
 * and animation into a popped bubble and calls its Birth, which puts it in the world. No spawn
 * succeeds until SetScenario has given a scenario.
 */
#include "mission/effects/SOB_BubbleServer.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Vector.h"
#include "mission/effects/EffectDescription.h"
#include "mission/effects/SOB_Bubble.h"
#include "mission/scenario/Scenario.h"

SOB_BubbleServer::SOB_BubbleServer()
    : pool_(std::make_unique<EffectPool<SOB_Bubble>>(
          PoolSize, [](FreeStack& stack) { return std::make_unique<SOB_Bubble>(&stack); }))
{
    ParseDescription("bubble.des");
}

SOB_BubbleServer::~SOB_BubbleServer() = default;

void SOB_BubbleServer::ParseDescription(const char* name)
{
    effects::ReadVariants(name, count_, variants_, [](DescriptionReader& reader, std::int32_t i, Variant& v) {
        effects::SelectVariant(reader, "Kinematics", i);
        v.range = effects::ReadFloat(reader, "Range");
        v.velocity = effects::ReadFloat(reader, "Velocity");
        effects::SelectVariant(reader, "Size", i);
        v.sizeScale = effects::ReadFloat(reader, "Scale");
    });
}

SOB_BubbleServer::Variant* SOB_BubbleServer::VariantAt(std::int32_t i) const
{
    return effects::VariantOf(variants_, count_, i);
}

int SOB_BubbleServer::Spawn(const Vector& position, std::int32_t id, std::int32_t party)
{
    // Every refusal happens before Pop, so it costs no pool slot.
    Variant* v = id == BubbleId ? VariantAt(0) : nullptr;
    if (v == nullptr || !v->animation.Usable() || scenario_ == nullptr)
        return 0;
    SOB_Bubble* bubble = pool_->Pop();
    if (bubble == nullptr)
        return 0;
    bubble->SetKind(ScenarioObject::KindBubble, id, party);
    // Kind and collision mask are set again on each spawn because the id and party come from the
    // caller.
    bubble->InitCollisionMask();
    // Example: range 40 at velocity 8 gives 5 seconds of life.
    bubble->lifetimeLeft = v->range / v->velocity;
    bubble->sizeScale = v->sizeScale;
    bubble->animation = v->animation;
    const Vector up(0.0f, 0.0f, 1.0f);
    // The motion always points along +z at the variant's velocity.
    bubble->SetMotion(&position, &up, v->velocity);
    bubble->Birth(*scenario_);
    return 1;
}
