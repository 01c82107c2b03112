#include "mission/effects/SOB_Shoot.h"

#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/FreeStack.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

constexpr float Pi = Angle::kPi;

bool HugsFloor(std::int32_t id)
{
    return id == 8 || id == 9;
}

} // namespace

SOB_Shoot::SOB_Shoot(FreeStack* pool, const SOB_ShootServer* server)
    : owner_(server), shadowRecord_(4, 0.5f, 1.0f), ownVoice_(this)
{
    SetKind(KindShot, 0, NoParty);
    InitCollisionMask();
    this->server = pool;
    defense.Allocate(1, 0);
    // The own quad on the node, the muzzle quad waiting.
    node->SetModel(effects::CloneSquare());
    spare_ = effects::CloneSquare();
    node->shadingMode = 1;
    shadow = &shadowRecord_;
    voice = &ownVoice_;
}

SOB_Shoot::~SOB_Shoot() = default;

Object_3D* SOB_Shoot::OwnQuad() const
{
    return showingMuzzle_ ? spare_.get() : node->GetModel();
}

Object_3D* SOB_Shoot::MuzzleQuad() const
{
    return showingMuzzle_ ? node->GetModel() : spare_.get();
}

void SOB_Shoot::Show(bool muzzle)
{
    if (muzzle == showingMuzzle_)
        return;
    std::unique_ptr<Object_3D> shown = node->DetachModel();
    node->SetModel(std::move(spare_));
    spare_ = std::move(shown);
    showingMuzzle_ = muzzle;
}

void SOB_Shoot::StartOwnLook()
{
    Show(false);
    animation.Bind(*node);
    animation.SetScale(sizeScale);
    animation.Reset();
}

void SOB_Shoot::Birth(Scenario& owner)
{
    // 1. Alive.
    ScenarioObject::Birth(owner);
    const float now = owner.Time();
    AnimationComplex* muzzle = owner_ != nullptr ? owner_->MuzzleTemplate() : nullptr;
    if (HugsFloor(subKind) || (shooter != nullptr && shooter->IsPlayerShip()) || muzzle == nullptr) {
        // 2. Its own look from the start (also when the description has no
        //    muzzle look to show).
        StartOwnLook();
        node->roll.Set(effects::Uniform(-Pi, Pi));
        nextTrailTime_ = now + 0.25f * effects::Random();
    } else {
        // 3. The muzzle look: the first stage of id 7's animation, at this
        //    shot's size, drawn into the muzzle quad through the server's
        //    template (which every shot shares for this only).
        Show(true);
        muzzle->Bind(*node);
        muzzle->SetScale(sizeScale);
        muzzle->Reset();
    }
    // 4. Facing the viewer, into the world.
    effects::FaceCamera(*this);
    effects::EnterWorld(*this);
}

void SOB_Shoot::Explode(const Vector& at, std::int32_t id)
{
    if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
        explosions->Spawn(at, 0.0f, id, NoParty);
}

std::int32_t SOB_Shoot::Update(float now)
{
    const float dt = scenario->TimeStep();
    const std::int32_t id = subKind;
    // 1. Facing the viewer.
    effects::FaceCamera(*this);
    // 2. The muzzle look ends after 0.08 s.
    if (!HugsFloor(id) && showingMuzzle_ && now - birthTime > MuzzleTime)
        StartOwnLook();
    // 3. Size, spin and motion by the id.
    float factor = 0.0f, spread = 0.0f, spin = 0.0f;
    switch (id) {
    case 1:
        factor = 0.8f, spread = 0.4f, spin = -2.0f * Pi;
        break;
    case 2:
        factor = 0.7f, spread = 0.6f, spin = -2.0f * Pi;
        break;
    case 3:
        factor = 0.9f, spread = 0.2f, spin = -2.0f * Pi;
        break;
    case 4:
    case 5:
        factor = 0.8f, spread = 0.4f, spin = -0.8f * Pi;
        break;
    case 6:
        factor = 0.6f, spread = 0.6f, spin = -Pi;
        break;
    default:
        break;
    }
    if (id >= 1 && id <= 6) {
        // One stage with a flickering size and a spin; straight on at
        // constant velocity.
        animation.SetScale((factor + spread * effects::Random()) * sizeScale);
        animation.ApplyStage(animation.stage);
        node->angularVelocity[2] = spin;
        node->IntegrateRotation(ModelNode::kAxisZ | 1, dt);
        ApplyBuoyancyAndCurrent(ModelNode::kAllAxes | 1);
    } else if (HugsFloor(id)) {
        // Ground hugging: an undulation about 64 units above the sea floor.
        animation.Advance(dt);
        node->Integrate(ModelNode::kAllAxes, dt);
        const float h = scenario->GetSurface()->Query().GroundHeight(node->position.x, node->position.y);
        // The height set directly: the displacement of the integration stays
        // the frame's motion (the trail below goes back along it).
        if (node->position.z < h)
            node->position.z = h;
        node->acceleration.z = node->position.z < h + HugHeight ? 320.0f : -320.0f;
        if (id == 8 && now > nextTrailTime_) {
            // The trail point: where the shot was when the trail was due.
            const Vector at = node->position - node->displacement * ((now - nextTrailTime_) / dt);
            float k = (now - birthTime) / flightTimeLeft;
            k = k < 0.6f ? 0.6f : (k > 1.0f ? 1.0f : k);
            if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
                explosions->SpawnScaled(at, 0.0f, 160.0f * k, 15, NoParty);
            nextTrailTime_ = now + 0.35f;
        }
    }
    // 4. A hit that emptied the shield: 19 on the player's party, 20 on
    //    anything else, at the contact point.
    if (defense.Kinetic(0).strength <= 0) {
        const bool player = contactPartner != nullptr && contactPartner->party == PlayerParty;
        Explode(contactPoint, player ? 19 : 20);
        Die();
        return 1;
    }
    // 5. The sea floor (never for 8, which rides on it).
    if (id != 8) {
        Vector contact;
        if (GroundContact(node->position, contact)) {
            Explode(contact, 24);
            Die();
            return 1;
        }
    }
    // 6. The end of the flight.
    flightTimeLeft -= dt;
    if (flightTimeLeft <= 0.0f) {
        Die();
        return 1;
    }
    return 0;
}
