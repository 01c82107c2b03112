#include "mission/torpedoes/SOB_Torpedo.h"

#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/FreeStack.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>
#include <memory>

namespace {

constexpr float Pi = Angle::kPi;
// Heading, pitch and roll, integration mode 0.
constexpr std::int32_t SteerAllAxes = ModelNode::kAllAxes;
// The torpedo's sensor looks for objects its party is hostile to.
constexpr std::int32_t HostileRelation = 2;
// FlyToPoint's band over the terrain: from half the torpedo's radius up to
// practically no ceiling.
constexpr float DetourCeiling = 1000000.0f;
// The plume of type 82 and its speed.
constexpr std::int32_t PlumeId = 60;
constexpr float PlumeSpeed = 700.0f;

float Distance(const Vector& a, const Vector& b)
{
    return std::sqrt((a - b).SquaredLength());
}

// d / initial, but not above 1; written so that an initial distance of 0
// (a torpedo launched on its target's position) gives 1, not a NaN.
float DistanceFraction(float d, float initial)
{
    return d < initial ? d / initial : 1.0f;
}

} // namespace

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
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 69:
    case 72:
    case 73:
    case 75:
    case 76:
        return Guidance::Steered;
    case 68:
    case 70:
    case 71:
    case 74:
    case 80:
    case 81:
        return Guidance::Pursuit;
    default:
        return Guidance::Straight;
    }
}

void SOB_Torpedo::ShowModel(Object_3D* model)
{
    ReleaseModel();
    // The node holds the pointer as if it owned it (it recomputes its radii
    // from it); ReleaseModel takes it back before anything could destroy it.
    node->SetModel(std::unique_ptr<Object_3D>(model));
}

void SOB_Torpedo::ReleaseModel()
{
    // The shared model stays with the model collection: released, not
    // destroyed.
    static_cast<void>(node->DetachModel().release());
}

void SOB_Torpedo::SetState(std::int32_t code)
{
    state_.Set(time, code);
}

void SOB_Torpedo::Birth(Scenario& owner)
{
    // 1. Alive, state 0, the first bubble no earlier than 0.2 s from now.
    ScenarioObject::Birth(owner);
    SetState(Starting);
    nextBubbleTime = time + 0.2f;
    // 2. Drawn flat; no spin left from an earlier run.
    node->shadingMode = 1;
    node->StopRotation(ModelNode::kAllAxes);
    // 3. The running sound, looping.
    ownVoice_.Start(scenario, RunningSample, 0, -1, -1, 3);
    // 4. Nobody is locked on a new torpedo (the capacity stays).
    for (LockerList* list : {&torpedoLockers, &otherLockers}) {
        LockerList empty;
        empty.SetCapacity(list->Capacity());
        *list = empty;
    }
    // 5. Whether a decoy may divert it.
    influenceable = effects::Random() < influenceProbability ? 1 : 0;
    // 6. Into the world.
    effects::EnterWorld(*this);
}

std::int32_t SOB_Torpedo::Update(float now)
{
    const float dt = scenario->TimeStep();
    // 1. Contacts while running or sinking: the nose point (the forward
    //    axis times the model's largest y ahead of the position) under the
    //    floor, then an emptied hull; the hull prevails.
    if (state_.mode == 0 || state_.mode == 2) {
        Vector forward;
        node->worldRotation.GetColumnY(forward);
        const Object_3D* model = node->GetModel();
        const float noseLength = model != nullptr ? model->Box().max.y : 0.0f;
        const Vector nose = node->position + forward * noseLength;
        Vector contact;
        if (GroundContact(nose, contact)) {
            groundContact_ = contact;
            SetState(GroundHit);
        }
        if (defense.Kinetic(0).strength <= 0)
            SetState(Shattered);
    }
    // 2. By the mode, read again.
    switch (state_.mode) {
    case 0:
        Guide(now, dt);
        break;
    case 1:
        Detonate(now);
        break;
    case 2:
        Sink();
        break;
    default:
        break;
    }
    // 3. The trail.
    TrailBubbles(now);
    // 4. Removed at the end of the update that says so.
    if (state_.code == Done) {
        Die();
        return 1;
    }
    return 0;
}

bool SOB_Torpedo::TerrainBetween(const Vector& to) const
{
    Vector hit;
    return scenario->GetSurface()->Query().IntersectSegment(node->position, to, hit) != 0;
}

void SOB_Torpedo::Guide(float now, float dt)
{
    // Out of time: it sinks from the next frame on.
    if (now - birthTime > lifetime) {
        SetState(Lost);
        return;
    }
    const Guidance guidance = GuidanceOf(subKind);
    if (guidance == Guidance::Straight) {
        // Full speed, faster nose down and slower nose up.
        const float v =
            scenario->Steering().PitchScaledSpeed(*node, kinematics.maxVelocity, velocityIncrease, velocityDecrease);
        ControlSpeed(kinematics, v);
        ApplyForces(kinematics);
        return;
    }
    // The homers need a living target.
    ScenarioObject* target = lock.target;
    if (target == nullptr || lock.targetNode == nullptr || target->state != Alive) {
        SetState(Lost);
        return;
    }
    // Step 0: the distance the speed control measures against. The steered
    // homer's step 2 starts half a second back, so that its first segment
    // test comes with its next update; the pursuit homer first runs
    // straight.
    if (state_.code == Starting) {
        initialDistance = Distance(lock.targetNode->position, node->position);
        if (guidance == Guidance::Steered)
            state_.Set(now - SegmentInterval, Steering);
        else
            SetState(LaunchRun);
    }
    if (state_.code == LaunchRun) {
        ControlSpeed(kinematics, kinematics.maxVelocity);
        ApplyForces(kinematics);
        if (now - state_.time > LaunchRunTime)
            SetState(Pursuing);
        return;
    }
    // Steps 2 and 3: the target in sight; step 4: over the terrain by the
    // steering point. A segment test every half second decides between them.
    const std::int32_t inSight = guidance == Guidance::Steered ? Steering : Pursuing;
    Vector aim;
    lock.TargetPosition(aim);
    if (state_.code == Detour) {
        Vector steer = aim;
        scenario->Steering().FlyToPoint(*this, 0.5f * node->radius, DetourCeiling, aim, steer, 0);
        aim = steer;
    }
    if (now - state_.time > SegmentInterval)
        SetState(TerrainBetween(aim) ? Detour : inSight);
    // The decoy check.
    if (influenceable != 0) {
        ScenarioObject* decoy = sensor.ScanTargets(HostileRelation);
        if (decoy != nullptr && decoy != lock.target) {
            lock.Lock(decoy);
            influenceable = 0;
        }
    }
    // The speed is measured against the locked target, the decoy once it
    // diverted the torpedo (the old target when the decoy refused the lock).
    const ModelNode& targetNode = lock.targetNode != nullptr ? *lock.targetNode : target->Node();
    const float maxV = kinematics.maxVelocity;
    if (guidance == Guidance::Steered) {
        SteerToPoint(SteerAllAxes, kinematics, aim);
        // Full speed far off; near the target 1.5 times its speed plus 0.3
        // of the own maximum.
        const float f = DistanceFraction(Distance(targetNode.position, node->position), initialDistance);
        const float v = (targetNode.speed * 1.5f + maxV * 0.3f) * (1.0f - f) + maxV * f;
        ControlSpeed(kinematics,
                     scenario->Steering().PitchScaledSpeed(*node, v, velocityIncrease, velocityDecrease));
        ApplyForces(kinematics);
        return;
    }
    // Pursuit: the speed toward v, then the velocity turned by the agility
    // toward the aim (agility 0.5 redirects half the speed every frame),
    // and the position advanced at that velocity without forces.
    const Vector d = aim - node->position;
    const float dl = std::sqrt(d.SquaredLength());
    const float f = DistanceFraction(dl, initialDistance);
    float v = (targetNode.speed + maxV * 0.4f) * (1.0f - f) + maxV * f;
    if (v > maxV)
        v = maxV;
    ControlSpeed(kinematics, v);
    ModelNode& n = *node;
    n.speed += kinematics.thrust * dt;
    n.velocity.SetLength(n.speed * (1.0f - agility));
    // A torpedo exactly on its aim has no direction to turn to.
    if (dl > 0.0f)
        n.velocity = n.velocity + d * (agility * n.speed / dl);
    n.Integrate(ModelNode::kAllAxes | 1, dt);
    Angle heading, pitch;
    n.velocity.GetDirection(heading, pitch);
    const Vector angles(heading.value, pitch.value, n.roll.value);
    n.SetOrientation(&angles, nullptr, 0.0f);
}

void SOB_Torpedo::FireRing(float start, float radius)
{
    SOB_ShootServer* shots = scenario->GetShootServer();
    if (shots == nullptr)
        return;
    const Vector& p = node->position;
    auto fire = [&](float t, std::int32_t id) {
        const float s = std::sin(t);
        const float c = std::cos(t);
        const Vector from(p.x - radius * s, p.y + radius * c, p.z);
        shots->Fire(from, Vector(-s, c, 0.2f), id, launcher, party);
    };
    // Six of id 8 every 60 degrees, twelve of id 9 between them every 30
    // degrees from 15 degrees on.
    for (int k = 0; k < 6; ++k)
        fire(start + static_cast<float>(k) * (Pi / 3.0f), 8);
    for (int j = 0; j < 12; ++j)
        fire(start + Pi / 12.0f + static_cast<float>(j) * (Pi / 6.0f), 9);
}

void SOB_Torpedo::Detonate(float now)
{
    if (state_.code == FirstRing) {
        FireRing(node->heading.value, 32.0f);
        SetState(SecondRingWait);
        return;
    }
    if (state_.code == SecondRingWait) {
        if (now - state_.time > 1.0f) {
            FireRing(node->heading.value + Pi / 6.0f, 200.0f);
            SetState(Done);
        }
        return;
    }
    if (state_.code != GroundHit && state_.code != Shattered)
        return;
    // On the floor at the contact point, destroyed in the water at the
    // position. A refused explosion is left out; the detonation goes on.
    const bool ground = state_.code == GroundHit;
    const Vector at = ground ? groundContact_ : node->position;
    const float r = node->radius;
    SOB_ExplosionServer* explosions = scenario->GetExplosionServer();
    auto sized = [&](float size, std::int32_t id) {
        if (explosions != nullptr)
            explosions->SpawnScaled(at, 0.0f, size, id, NoParty);
    };
    std::int32_t next = Done;
    switch (subKind) {
    case 72:
    case 80:
        sized(1.6f * r, ground ? 12 : 27);
        break;
    case 73:
    case 81:
        sized(2.0f * r, ground ? 12 : 27);
        break;
    case 74:
        sized(2.4f * r, ground ? 12 : 27);
        break;
    case 79:
        sized(0.9f * r, 15);
        next = FirstRing;
        break;
    case 82: {
        sized(0.9f * r, 12);
        // The plume rises from the torpedo's position.
        if (SOB_DebrisServer* debris = scenario->GetDebrisServer())
            debris->Spawn(node->position, Vector(0.0f, 0.0f, 1.0f), PlumeSpeed, PlumeId, party);
        break;
    }
    default:
        if (explosions != nullptr)
            explosions->Spawn(at, 0.0f, 11, NoParty);
        break;
    }
    SetState(next);
}

void SOB_Torpedo::Sink()
{
    // On entering: half the sinking acceleration, the target let go.
    if (state_.code == Lost) {
        sinkFactor = -0.5f;
        lock.Lock(nullptr);
        SetState(Sinking);
    }
    // No thrust; the torpedo falls along its path, nose down: it steers
    // toward one grid cell ahead along its last displacement bent down by
    // 0.1.
    kinematics.thrust = 0.0f;
    ApplyForces(kinematics);
    Vector ahead = node->displacement;
    ahead.Normalize();
    ahead.z -= 0.1f;
    ahead.SetLength(scenario->Grid()->CellSize().x);
    SteerToPoint(SteerAllAxes, kinematics, node->position + ahead);
}

void SOB_Torpedo::TrailBubbles(float now)
{
    if (!(now - birthTime > BubbleAge) || state_.mode == 2 || !(now > nextBubbleTime))
        return;
    SOB_ExplosionServer* explosions = scenario->GetExplosionServer();
    const SOB_ExplosionServer::Variant* bubble =
        explosions != nullptr ? explosions->VariantAt(BubbleExplosion - SOB_ExplosionServer::FirstId) : nullptr;
    // Every two stages of the bubble's animation; after a long pause (10
    // intervals and more) the next one an interval from now.
    const float interval = bubble != nullptr ? 2.0f * bubble->animation.stageTime : 0.0f;
    int steps = 0;
    while (nextBubbleTime < now && steps < 10) {
        nextBubbleTime += interval;
        ++steps;
    }
    if (steps == 10)
        nextBubbleTime = now + interval;
    if (explosions == nullptr)
        return;
    // At the tail: the model's smallest y behind the position.
    const Object_3D* model = node->GetModel();
    const Vector tailLocal(0.0f, model != nullptr ? model->Box().min.y : 0.0f, 0.0f);
    Vector tail;
    node->LocalToWorld(tailLocal, tail);
    explosions->Spawn(tail, 0.0f, BubbleExplosion, NoParty);
}

void SOB_Torpedo::Die()
{
    ReleaseModel();
    lock.Lock(nullptr);
    ScenarioObject::Die();
}
