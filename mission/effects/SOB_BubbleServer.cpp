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
    DescriptionReader reader;
    effects::LoadDescription(reader, name);
    count_ = effects::CountClusters(reader);
    variants_ = count_ > 0 ? std::make_unique<Variant[]>(static_cast<std::size_t>(count_)) : nullptr;
    for (std::int32_t i = 0; i < count_; ++i) {
        Variant& v = variants_[static_cast<std::size_t>(i)];
        effects::SelectVariant(reader, "Kinematics", i);
        v.range = effects::ReadFloat(reader, "Range");
        v.velocity = effects::ReadFloat(reader, "Velocity");
        effects::SelectVariant(reader, "Size", i);
        v.sizeScale = effects::ReadFloat(reader, "Scale");
        v.animation.ParseDescription(reader, DescriptionReader::NumberedKey("Anim", i).CStr());
    }
}

SOB_BubbleServer::Variant* SOB_BubbleServer::VariantAt(std::int32_t i) const
{
    return i >= 0 && i < count_ ? &variants_[static_cast<std::size_t>(i)] : nullptr;
}

int SOB_BubbleServer::Spawn(const Vector& position, std::int32_t id, std::int32_t party)
{
    Variant* v = id == BubbleId ? VariantAt(0) : nullptr;
    if (v == nullptr || !v->animation.Usable() || scenario_ == nullptr)
        return 0;
    SOB_Bubble* bubble = pool_->Pop();
    if (bubble == nullptr)
        return 0;
    bubble->SetKind(ScenarioObject::KindBubble, id, party);
    bubble->InitCollisionMask();
    bubble->lifetimeLeft = v->range / v->velocity;
    bubble->sizeScale = v->sizeScale;
    bubble->animation = v->animation;
    const Vector up(0.0f, 0.0f, 1.0f);
    bubble->SetMotion(&position, &up, v->velocity);
    bubble->Birth(*scenario_);
    return 1;
}
