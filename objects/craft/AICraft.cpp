// The frame of a computer-controlled craft, its parking and waking, its end,
// and the small steps every mode shares: the state change, the flight step,
// the order's map cell and the target acquisition.
#include "objects/craft/AICraft.h"

#include "engine3d/model/ModelNode.h"
#include "mission/armament/BuzzerMagazine.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/KindSquadron.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

AICraft::AICraft()
{
    sensor.SetOwner(this);
    lock.SetOwner(this);
}

AICraft::~AICraft()
{
    torpedoMagazine.reset();
    gun.reset();
    buzzerMagazine.reset();
    engine.reset();
    voice = nullptr;
    engineVoice.reset();
}

void AICraft::TakeSquadron(std::uint32_t kindBit, std::int32_t subKindNumber, const Squadron& owner,
                           const SOB_Order* ring, const Armament& squadronArmament)
{
    SetKind(kindBit, subKindNumber, owner.party);
    InitCollisionMask();
    orders = ring;
    armament = squadronArmament;
    engineVoice = std::make_unique<SoundVoice>(this);
    voice = engineVoice.get();
}

std::int32_t AICraft::Update(float now)
{
    Behave(now);
    // 7. The wreck's end.
    if (behaviour.code == WreckDone) {
        Die();
        return 1;
    }
    return 0;
}

void AICraft::Behave(float now)
{
    time = now;
    // The conditions are read in the modes the frame started in: a craft
    // the damage check disables in this frame still ends its order when the
    // condition fires (the last transition stands; the check repeats next
    // frame).
    const std::int32_t startMode = behaviour.mode;
    // 1. Decoys against the torpedoes locked on the craft, while it patrols,
    //    fights, lies in ambush or escorts.
    if (buzzerMagazine != nullptr && (startMode == ModePatrol || startMode == ModeCombat ||
                                      startMode == ModeAmbush || startMode == ModeEscort))
        buzzerMagazine->Update(*node);
    // 2. The damage check.
    if (startMode != ModeWreck && startMode != ModeParked)
        CheckDamage();
    // 3. The current order's condition.
    if (startMode != ModeDisabled && startMode != ModeWreck && startMode != ModeParked) {
        const SOB_Order* order = CurrentOrder();
        if (order != nullptr && order->condition != nullptr && order->condition->Check(*scenario) == 1)
            NextOrder();
    }
    // 4. The handler of the mode as it is now.
    switch (behaviour.mode) {
    case ModeWait:
        WaitMode();
        break;
    case ModeGoTo:
    case ModeGoToArrive:
        GotoMode();
        break;
    case ModePatrol:
        PatrolMode();
        break;
    case ModeDisabled:
        DisabledMode();
        break;
    case ModeCombat:
        CombatMode();
        break;
    case ModeAmbush:
        AmbushMode();
        break;
    case ModeEscort:
        EscortMode();
        break;
    case ModeInfiltrate:
        InfiltrateMode();
        break;
    case ModeWreck:
        WreckMode();
        break;
    case ModeExplodeOrder:
        ExplodeOrderMode();
        break;
    default:
        break;
    }
    // 5. The gun's state and the engine's power.
    if (gun != nullptr)
        gun->Update(*node, engine.get());
    if (engine != nullptr)
        engine->Update();
    // 6. A hit is reported in every frame in which the hull shield fell.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
}

std::int32_t AICraft::Park(float now)
{
    time = now;
    switch (behaviour.mode) {
    case ModeDisabled:
    case ModeWreck:
    case ModeExplodeOrder:
    case ModeParked:
        return 0;
    default:
        break;
    }
    lock.Lock(nullptr);
    sensor.range = sensor.baseRange;
    SetState(ParkedCode);
    return 1;
}

std::int32_t AICraft::Wake(float now)
{
    time = now;
    // One step back, so that the search lands on the current order again.
    --orderIndex;
    NextOrder();
    return 1;
}

void AICraft::Die()
{
    lock.Lock(nullptr);
    sensor.range = sensor.baseRange;
    ScenarioObject::Die();
}

void AICraft::SetState(std::int32_t code)
{
    // Leaving the silent wait of the ambush, whatever the way out, gives the
    // craft its noise back (the program did so only for a lock).
    if (silenced_ != 0 && behaviour.code == AmbushWaiting && code != AmbushWaiting) {
        noise = savedNoise;
        silenced_ = 0;
    }
    behaviour.Set(time, code);
}

void AICraft::FlySteer(const Vector& p, float minimum, float maximum, std::int32_t avoid, float speed)
{
    Vector steer = p;
    scenario->Steering().FlyToPoint(*this, minimum, maximum, p, steer, avoid);
    SteerToPoint(ModelNode::kAllAxes, kinematics, steer);
    ControlSpeed(kinematics, speed);
}

void AICraft::BirthOverCell(Scenario& s)
{
    ScenarioObject::Birth(s);
    const Vector& at = squadron->position;
    const Vector place(at.x, at.y, GroundHeight(at.x, at.y) + 2.0f * node->radius);
    SetMotion(&place, nullptr, 0.0f);
}

float AICraft::BandLow() const
{
    return node->radius * 0.599f + minHeight;
}

float AICraft::GroundHeight(float x, float y) const
{
    return scenario->GetSurface()->Query().GroundHeight(x, y);
}

Vector AICraft::CellPoint(const SOB_Order& order) const
{
    return KindSquadron::OrderCellCentre(*scenario, order);
}

bool AICraft::AcquireTarget()
{
    SteeringHelper& steering = scenario->Steering();
    attacker = steering.SensedTarget(*this);
    if (attacker != nullptr) {
        // An attacker is looked for at twice the range: it has shown itself.
        sensor.range = sensor.baseRange * 2.0f;
        if (sensor.Senses(attacker, 2))
            lock.Lock(attacker);
        sensor.range = sensor.baseRange;
    } else if (sensor.ScanTargets(2) != nullptr) {
        lock.Lock(sensor.target);
    }
    return lock.target != nullptr;
}

bool AICraft::HitThisFrame() const
{
    return defense.Kinetic(0).change != 0;
}
