// Combat (mode 4) of a computer-controlled craft: the hunt of order type 4,
// the choice of a side of the target, the alignment there, the attack
// (straight, or clear of the terrain), the break-away and the turn back for
// the next pass; then the order tail, which keeps, changes or gives up the
// target by the current order's type. The probabilities, radii and times
// are the [Attack] values.
#include "objects/craft/AICraft.h"

#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/KindSquadron.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"

#include <cmath>

namespace {

constexpr float Unit = 32.0f;

float Draw()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

float Between(float low, float high)
{
    return low + Draw() * (high - low);
}

float Distance(const Vector& a, const Vector& b)
{
    return std::sqrt((a - b).SquaredLength());
}

} // namespace

void AICraft::CombatMode()
{
    SteeringHelper& steering = scenario->Steering();
    const std::int32_t code = behaviour.code;

    if (code == HuntStart) {
        if (const SOB_Order* order = CurrentOrder()) {
            huntCentre = TakeArea(*order, huntTimer);
            huntRadius = order->radius * Unit;
            huntWaypoint = huntCentre;
            huntedMember = KindSquadron::RandomLiveMemberOf(scenario, order->enemy);
        }
        SetState(Hunting);
    } else if (code == Hunting) {
        sensor.range = sensor.baseRange;
        const float cruise = kinematics.maxVelocity * speedFactor;
        FlySteer(huntWaypoint, BandLow(), maxHeight, 1, steering.ArrivalSpeed(*this, huntWaypoint, cruise));
        // As the patrol: a leg that takes too long is given up, and with the
        // entry time kept a new waypoint comes every frame after that.
        if (steering.IsArrived(*this, huntWaypoint, kinematics.maxVelocity) != 0 ||
            (cruise > 0.0f && TimeInState() > huntRadius / cruise)) {
            const Vector old = huntWaypoint;
            steering.RandomEvasionPoint(*scenario->GetSurface(), huntCentre, huntRadius, BandLow(), maxHeight, old,
                                        huntWaypoint);
        }
        if (sensor.Senses(huntedMember, 2) != 0)
            lock.Lock(huntedMember);
        else
            AcquireTarget();
        if (lock.target != nullptr)
            SetState(CombatStart);
    } else if (lock.target != nullptr) {
        Vector target;
        lock.TargetPosition(target);
        const ModelNode& targetNode = *lock.targetNode;
        switch (code) {
        case CombatStart:
            sensor.range = sensor.baseRange * 2.0f;
            [[fallthrough]];
        case ChooseSide:
            // A side, and an offset in it: the same draws as
            // RandomFlightDirection with the align bounds.
            quadrant = PickQuadrant(attack.alignFront, attack.alignLeft, attack.alignRight);
            alignOffset = RandomFlightDirection(quadrant, attack.minAlignRadius, attack.maxAlignRadius,
                                                attack.minAlignGamma, attack.maxAlignGamma);
            alignTime = Between(attack.minAlignTime, attack.maxAlignTime);
            alignTorpedo = Draw() < attack.alignTorpedo ? 1 : 0;
            SetState(Aligning);
            break;
        case Aligning: {
            targetNode.LocalToWorld(alignOffset, alignPoint);
            FlySteer(alignPoint, BandLow(), maxHeight, 1, kinematics.maxVelocity * speedFactor);
            const float distance = Distance(targetNode.position, node->position);
            if (TargetQuadrant(targetNode, node->position) == quadrant && distance > attack.minAlignRadius &&
                distance < attack.maxAlignRadius)
                SetState(PrepareAttack);
            if (TimeInState() > alignTime)
                SetState(ChooseSide);
            if (HitThisFrame())
                SetState(Draw() < attack.attackHit ? PrepareAttack : ChooseSide);
            if (alignTorpedo != 0 && LaunchTorpedo() != 0)
                alignTorpedo = 0;
            break;
        }
        case PrepareAttack:
            sensor.range = sensor.baseRange * 2.0f;
            // Where the run starts, in the target's axes, so that the
            // break-off distance follows the target.
            targetNode.WorldToLocal(node->position, startPosition);
            startDistance = Distance(node->position, targetNode.position);
            attackTime = Between(attack.minAttackTime, attack.maxAttackTime);
            flightRadius = Between(attack.minFlightRadius, attack.maxFlightRadius);
            attackSpeed = (0.4f * kinematics.maxVelocity + Draw() * 0.6f * kinematics.maxVelocity) * speedFactor;
            SetState(Draw() < attack.attackTurn ? StraightAttack : LowAttack);
            attackTorpedo = Draw() < attack.attackTorpedo ? 1 : 0;
            shotCount = 0;
            fleeOnHit = Draw() < attack.flightHit ? 1 : 0;
            break;
        case StraightAttack:
            SteerToPoint(ModelNode::kAllAxes, kinematics, target);
            ControlSpeed(kinematics, attackSpeed);
            AttackTests();
            break;
        case LowAttack: {
            Vector steer = target;
            if (steering.FlyToPoint(*this, minHeight + node->radius, maxHeight, target, steer, 1) != 0) {
                // The terrain no longer bends the path: the straight attack,
                // its time running on.
                const float entered = behaviour.time;
                SetState(StraightAttack);
                behaviour.time = entered;
            }
            SteerToPoint(ModelNode::kAllAxes, kinematics, steer);
            ControlSpeed(kinematics, attackSpeed);
            AttackTests();
            break;
        }
        case ChooseBreakAway: {
            // The side and height of the break-away (down-right takes the
            // rest): 27,200 to the side, 16,000 ahead and 16,000 up or down,
            // in the target's axes.
            const float r = Draw();
            float x = 32.0f, z = -32.0f;
            if (r < attack.flightUL) {
                x = -32.0f;
                z = 32.0f;
            } else if (r < attack.flightUL + attack.flightUR) {
                x = 32.0f;
                z = 32.0f;
            } else if (r < attack.flightUL + attack.flightUR + attack.flightDL) {
                x = -32.0f;
                z = -32.0f;
            }
            flightVector = Vector(x * 850.0f, 32.0f * 500.0f, z * 500.0f);
            targetNode.LocalToWorld(flightVector, flightPoint);
            flightTime = Between(attack.minFlightTime, attack.maxFlightTime);
            lastFrontCheck = time;
            if (Draw() < attack.flightTorpedo)
                LaunchTorpedo();
            SetState(BreakingAway);
            break;
        }
        case BreakingAway: {
            // In the target's line of fire (within about 8 degrees of its
            // nose) for more than 1.5 s: over to the other side.
            Vector away = node->position - targetNode.position;
            away.Normalize();
            if (Dot(targetNode.forward, away) > 0.99f) {
                if (time - lastFrontCheck > 1.5f) {
                    flightVector.x = -flightVector.x;
                    lastFrontCheck = time;
                }
            } else {
                lastFrontCheck = time;
            }
            targetNode.LocalToWorld(flightVector, flightPoint);
            if (TimeInState() > 1.5f)
                flightPoint.z = targetNode.position.z;
            FlySteer(flightPoint, BandLow(), maxHeight, 1, kinematics.maxVelocity * speedFactor);
            if (TimeInState() > flightTime)
                SetState(ChooseSide);
            break;
        }
        default:
            break;
        }
    }
    CombatTail();
    ApplyForces(kinematics);
}

void AICraft::AttackTests()
{
    const ModelNode& targetNode = *lock.targetNode;
    // Broken off when the craft has come flight radius nearer than where it
    // started (measured from the start point carried along with the target),
    // when the attack time is up, or, for a craft that flees when hit, at a
    // hit after its first shot. The tests come before the gun of the frame:
    // a hit in the frame of the first shot does not yet break the run off.
    Vector start;
    targetNode.LocalToWorld(startPosition, start);
    if (Distance(node->position, start) > startDistance - flightRadius)
        SetState(ChooseBreakAway);
    if (TimeInState() > attackTime)
        SetState(ChooseBreakAway);
    if (shotCount > 0 && fleeOnHit != 0 && HitThisFrame())
        SetState(ChooseBreakAway);
    if (FireGun() != 0)
        ++shotCount;
    if (attackTorpedo != 0 && LaunchTorpedo() != 0)
        attackTorpedo = 0;
}

void AICraft::SwitchToNearerAttacker()
{
    SteeringHelper& steering = scenario->Steering();
    attacker = steering.SensedTarget(*this);
    if (attacker != nullptr && attacker != lock.target && sensor.Senses(attacker, 2) != 0)
        lock.Lock(sensor.Nearer(attacker, lock.target));
}

void AICraft::KeepPreferredTarget(ScenarioObject* preferred, std::int32_t lostState)
{
    if (lock.target != preferred) {
        SwitchToNearerAttacker();
        // The preferred member is taken back when it is sensed at the base
        // range; combat then goes on at twice the range.
        sensor.range = sensor.baseRange;
        if (lock.target != preferred && sensor.Senses(preferred, 2) != 0)
            lock.Lock(preferred);
        sensor.range = sensor.baseRange * 2.0f;
    }
    if (sensor.Senses(lock.target, 2) == 0) {
        lock.Lock(nullptr);
        SetState(lostState);
    }
}

void AICraft::CombatTail()
{
    const SOB_Order* order = CurrentOrder();
    if (order == nullptr)
        return;
    const float dt = scenario->TimeStep();
    switch (order->type) {
    case SOB_Order::Patrol:
        SwitchToNearerAttacker();
        if (sensor.Senses(lock.target, 2) == 0) {
            lock.Lock(nullptr);
            SetState(Patrolling);
        }
        patrolTimer -= dt;
        if (patrolTimer < 0.0f)
            NextOrder();
        break;
    case SOB_Order::PatrolEngage:
        if (behaviour.code != Hunting)
            KeepPreferredTarget(huntedMember, Hunting);
        huntTimer -= dt;
        if (huntTimer < 0.0f)
            NextOrder();
        break;
    case SOB_Order::Escort: {
        SwitchToNearerAttacker();
        bool lost = sensor.Senses(lock.target, 2) == 0;
        if (!lost && leaderObject != nullptr) {
            // Too far from the station: back to it.
            Vector station = node->position;
            scenario->Steering().ContactOffset(leaderObject->Node(), *node, escortOffset, station);
            lost = (station - node->position).SquaredLength() > escortRange * escortRange;
        }
        if (lost) {
            lock.Lock(nullptr);
            SetState(EscortJoining);
        }
        if (leaderObject == nullptr || leaderObject->state != Alive)
            NextOrder();
        escortTimer -= dt;
        if (escortTimer < 0.0f)
            NextOrder();
        break;
    }
    case SOB_Order::Ambush:
        KeepPreferredTarget(ambushTarget, AmbushApproach);
        ambushTimer -= dt;
        if (ambushTimer < 0.0f)
            NextOrder();
        break;
    default:
        break;
    }
}

std::int32_t AICraft::FireGun()
{
    Vector target;
    if (lock.TargetPosition(target) == 0)
        return 0;
    Vector direction = target - node->position;
    direction.Normalize();
    // Inside the cone of about 14 degrees the volley runs on and the gun
    // fires in its "a" steps; outside it the volley starts over.
    if (Dot(direction, node->forward) > 0.97f) {
        if (volley.GetCurrentStep(time).state == VolleyStep::Fire && gun != nullptr)
            return gun->Fire(*node, engine.get(), &node->forward);
        return 0;
    }
    volley.Start(time);
    return 0;
}

std::int32_t AICraft::LaunchTorpedo()
{
    if (torpedoMagazine == nullptr || lock.targetNode == nullptr)
        return 0;
    return torpedoMagazine->Launch(armament, *node, lock.target, *lock.targetNode);
}
