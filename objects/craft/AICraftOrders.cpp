// The order ring of a computer-controlled craft and the modes its orders
// start: wait, go to (with and without the arrival report), patrol, ambush,
// escort, infiltration and the self-destruction order. Heights, radii and
// offsets of an order are in units of 32 world units, vel in percent of
// MaxVelocity.
#include "objects/craft/AICraft.h"

#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/KindSquadron.h"
#include "terrain/surface/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float Unit = 32.0f;

} // namespace

std::int32_t AICraft::StartState(std::int32_t orderType)
{
    switch (orderType) {
    case SOB_Order::Wait:
        return 0;
    case SOB_Order::GoTo:
        return GoToStart;
    case SOB_Order::Patrol:
        return PatrolStart;
    case SOB_Order::PatrolEngage:
        return HuntStart;
    case SOB_Order::Escort:
        return EscortStart;
    case SOB_Order::Ambush:
        return AmbushStart;
    case SOB_Order::GoToArrive:
        return ArriveStart;
    case SOB_Order::GoToInfiltrate:
        return InfiltrateStart;
    case SOB_Order::Explode:
        return ExplodeStart;
    default:
        // 7 and 8 (the cardinal orders of other kinds) and anything else.
        return -1;
    }
}

const SOB_Order* AICraft::CurrentOrder() const
{
    if (orders == nullptr || orderIndex < 0 || orderIndex >= SOB_Order::Orders)
        return nullptr;
    return &orders[orderIndex];
}

void AICraft::NextOrder()
{
    lock.Lock(nullptr);
    sensor.range = sensor.baseRange;
    sinkFactor = 0.0f;
    if (orders == nullptr)
        return;
    // One pass over the ring at most: a ring of empty orders has none to
    // start, and the craft keeps its state (the program searched for ever).
    for (std::int32_t step = 0; step < SOB_Order::Orders; ++step) {
        orderIndex = ((orderIndex + 1) % SOB_Order::Orders + SOB_Order::Orders) % SOB_Order::Orders;
        const std::int32_t type = orders[orderIndex].type;
        if (type == SOB_Order::Empty)
            continue;
        const std::int32_t start = StartState(type);
        if (start >= 0)
            SetState(start);
        return;
    }
}

void AICraft::TakeBand(const SOB_Order& order)
{
    minHeight = order.minHeight * Unit;
    maxHeight = order.maxHeight * Unit;
    speedFactor = order.velocity * 0.01f;
}

Vector AICraft::TakeArea(const SOB_Order& order, float& timer)
{
    TakeBand(order);
    timer = order.duration;
    Vector centre = CellPoint(order);
    centre.z += minHeight;
    return centre;
}

void AICraft::WaitMode()
{
    const SOB_Order* order = CurrentOrder();
    if (behaviour.code == 0) {
        waitTimer = order != nullptr ? order->duration : 0.0f;
        SetState(Waiting);
    }
    // Holding still, the nose levelled by half its pitch each frame.
    ControlSpeed(kinematics, 0.0f);
    SteerByError(ModelNode::kAllAxes, kinematics, 0, 0.0f, -node->pitch.value * 0.5f);
    ApplyForces(kinematics);
    waitTimer -= scenario->TimeStep();
    if (waitTimer < 0.0f)
        NextOrder();
}

void AICraft::GotoMode()
{
    const bool reports = behaviour.mode == ModeGoToArrive;
    const std::int32_t step = behaviour.code & 0xff;
    const SOB_Order* order = CurrentOrder();
    if (step == 0) {
        if (order != nullptr) {
            heightOffset = order->height * Unit;
            gotoTarget = CellPoint(*order);
            gotoTarget.z += heightOffset;
            speedFactor = order->velocity * 0.01f;
        }
        SetState(reports ? Arriving : GoingTo);
        return;
    }
    SteeringHelper& steering = scenario->Steering();
    if (steering.IsArrived(*this, gotoTarget, kinematics.maxVelocity) != 0) {
        if (reports && squadron != nullptr)
            squadron->MemberArrived(*this);
        NextOrder();
    }
    // No upper limit in practice.
    FlySteer(gotoTarget, node->radius * 0.599f + heightOffset, SteeringHelper::NoCeiling, 0,
             steering.ArrivalSpeed(*this, gotoTarget, kinematics.maxVelocity * speedFactor));
    ApplyForces(kinematics);
}

void AICraft::PatrolMode()
{
    SteeringHelper& steering = scenario->Steering();
    const float dt = scenario->TimeStep();
    if (behaviour.code == PatrolStart) {
        if (const SOB_Order* order = CurrentOrder()) {
            patrolCentre = TakeArea(*order, patrolTimer);
            patrolWaypoint = patrolCentre;
            patrolRadius = order->radius * Unit;
        }
        SetState(Patrolling);
    } else if (behaviour.code == Patrolling) {
        sensor.range = sensor.baseRange;
        const float cruise = kinematics.maxVelocity * speedFactor;
        FlySteer(patrolWaypoint, BandLow(), maxHeight, 1, steering.ArrivalSpeed(*this, patrolWaypoint, cruise));
        if (steering.IsArrived(*this, patrolWaypoint, kinematics.maxVelocity) != 0)
            NextPatrolPoint();
        // A leg that takes longer than the radius at cruise speed is given
        // up. The entry time is not renewed, so from then on a new waypoint
        // is drawn every frame, as in the program.
        if (cruise > 0.0f && TimeInState() > patrolRadius / cruise)
            NextPatrolPoint();
        patrolTimer -= dt;
        if (patrolTimer < 0.0f)
            NextOrder();
    }
    // The patrol's look for a target, while the patrol goes on. Mended: a
    // patrol whose time ran out in this frame looked on under the next
    // order and went into combat there, where an order without a combat
    // tail (wait, go to) never gave the target up, dead or alive.
    if (behaviour.mode == ModePatrol && AcquireTarget())
        SetState(CombatStart);
    ApplyForces(kinematics);
}

void AICraft::AmbushMode()
{
    SteeringHelper& steering = scenario->Steering();
    const std::int32_t code = behaviour.code;
    const SOB_Order* order = CurrentOrder();
    if (code == AmbushStart) {
        if (order != nullptr) {
            ambushPoint = TakeArea(*order, ambushTimer);
            // The cardinal code: 2 east, 4 south, 6 west, anything else north.
            switch (order->cardinal) {
            case 2:
                ambushHeading = -1.5707963705062866f;
                break;
            case 4:
                ambushHeading = -3.1415927410125732f;
                break;
            case 6:
                ambushHeading = 1.5707963705062866f;
                break;
            default:
                ambushHeading = 0.0f;
                break;
            }
            ambushTarget = KindSquadron::RandomLiveMemberOf(scenario, order->enemy);
        }
        SetState(AmbushApproach);
    } else if (code == AmbushApproach) {
        sensor.range = sensor.baseRange;
        FlySteer(ambushPoint, BandLow(), maxHeight, 1,
                 steering.ArrivalSpeed(*this, ambushPoint, kinematics.maxVelocity * speedFactor));
        if (steering.IsArrivedHorizontal(*this, ambushPoint, kinematics.maxVelocity) != 0) {
            // Silent running while it lies in wait.
            savedNoise = noise;
            noise = 0.0f;
            silenced_ = 1;
            SetState(AmbushWaiting);
        }
    } else if (code == AmbushWaiting) {
        SteerByError(ModelNode::kAllAxes, kinematics, 0, node->heading.DeltaTo(ambushHeading),
                     -node->pitch.value);
        // Settling on the floor: the rest height M lies twice the hull's
        // depth below its origin above the ground (c, the model box's lowest
        // z, is negative for a hull around its origin); the sink factor
        // follows the height over M, at least 0.05 and at most 0.5 either
        // way. A model without depth (c = 0) takes the bounds.
        const Object_3D* model = node->GetModel();
        const float c = model != nullptr ? model->Box().min.z : 0.0f;
        const Vector& p = node->position;
        const float rest = GroundHeight(p.x, p.y) - 2.0f * c;
        const float ratio = c != 0.0f ? (p.z - rest) / (2.0f * c) : 0.0f;
        if (p.z > rest)
            sinkFactor = std::clamp(ratio, -0.5f, -0.05f);
        else
            sinkFactor = std::clamp(ratio, 0.05f, 0.5f);
        ControlSpeed(kinematics, 0.0f);
    }
    if (sensor.Senses(ambushTarget, 2) != 0)
        lock.Lock(ambushTarget);
    else
        AcquireTarget();
    if (lock.target != nullptr) {
        sinkFactor = 0.0f;
        SetState(PrepareAttack);
    }
    ApplyForces(kinematics);
    ambushTimer -= scenario->TimeStep();
    if (ambushTimer < 0.0f)
        NextOrder();
}

void AICraft::EscortMode()
{
    SteeringHelper& steering = scenario->Steering();
    Surface& surface = *scenario->GetSurface();
    const std::int32_t code = behaviour.code;
    if (code == EscortStart) {
        const SOB_Order* order = CurrentOrder();
        Squadron* escorted = order != nullptr ? KindSquadron::OrderSquadron(scenario, order->escorted) : nullptr;
        leader = escorted != nullptr ? escorted->Member(0) : nullptr;
        leaderObject = escorted != nullptr ? escorted->FirstLiveMember() : nullptr;
        if (leaderObject == nullptr || leaderObject->state == Destroyed) {
            // Nobody to escort: the order is skipped.
            NextOrder();
            return;
        }
        TakeBand(*order);
        escortTimer = order->duration;
        escortOffset = Vector(order->xOffset, order->yOffset, order->zOffset) * Unit;
        escortRange = order->range * Unit;
        bestDistance2 = std::numeric_limits<float>::max();
        stuck = 0;
        SetState(EscortJoining);
    } else if (leaderObject == nullptr) {
        // Back from combat under an escort order the craft never joined.
        NextOrder();
        return;
    } else if (code == EscortJoining) {
        sensor.range = sensor.baseRange;
        // An escort never takes station ahead of its leader.
        Vector offset = escortOffset;
        if (offset.y > 0.0f)
            offset.y = -32.0f;
        Vector station = node->position;
        steering.ContactOffset(leaderObject->Node(), *node, offset, station);
        if (steering.IsArrived(*this, station, kinematics.maxVelocity) != 0)
            SetState(EscortHolding);
        // Every 3 s the state is entered again and the progress judged: a
        // craft that came no nearer is stuck and flies straight at the
        // clamped station point instead of around obstacles.
        if (TimeInState() > 3.0f) {
            SetState(EscortJoining);
            const float d2 = (station - node->position).SquaredLength();
            if (d2 < bestDistance2) {
                bestDistance2 = d2;
                stuck = 0;
            } else {
                stuck = 1;
            }
        }
        Vector steer = station;
        if (stuck != 0)
            steering.ClampHeightBand(steer, surface, BandLow(), maxHeight);
        else
            steering.FlyToPoint(*this, BandLow(), maxHeight, station, steer, 0);
        SteerToPoint(ModelNode::kAllAxes, kinematics, steer);
        // Slower near the station (full speed from 2400 units on), but never
        // slower than 1.1 x the leader.
        const float distance = std::sqrt((station - node->position).SquaredLength());
        float speed = kinematics.maxVelocity * speedFactor * std::min(1.0f, distance * 0.000416667f);
        speed = std::max(speed, 1.1f * leaderObject->Node().speed);
        ControlSpeed(kinematics, speed);
    } else if (code == EscortHolding) {
        Vector station = node->position;
        steering.ContactOffset(leaderObject->Node(), *node, escortOffset, station);
        if (steering.IsArrived(*this, station, kinematics.maxVelocity * 1.3f) == 0)
            SetState(EscortJoining);
        steering.ClampHeightBand(station, surface, BandLow(), maxHeight);
        const ModelNode& lead = leaderObject->Node();
        SteerByError(ModelNode::kAllAxes, kinematics, 0, node->heading.DeltaTo(lead.heading.value),
                     node->pitch.DeltaTo(lead.pitch.value));
        // Pulled to the station, at most by the thrust limit.
        Vector pull = station - node->position;
        if (pull.SquaredLength() > kinematics.maxAccel * kinematics.maxAccel)
            pull.SetLength(kinematics.maxAccel);
        node->acceleration = pull;
        ControlSpeed(kinematics, lead.speed);
    }
    // A craft that attacks this one or its leader is taken on; else the
    // first craft locked on the leader that the sensor senses.
    sensor.range = sensor.baseRange * 2.0f;
    attacker = steering.SensedTarget(*this);
    ScenarioObject* t = attacker != nullptr ? attacker : steering.SensedTarget(*leaderObject);
    if (t == nullptr) {
        const LockerList& lockers = leaderObject->otherLockers;
        for (std::int32_t i = 0; i < lockers.Count(); ++i) {
            auto* candidate = static_cast<ScenarioObject*>(lockers.At(i));
            if (sensor.Senses(candidate, 2) != 0) {
                lock.Lock(candidate);
                break;
            }
        }
    } else if (sensor.Senses(t, 2) != 0) {
        lock.Lock(t);
    }
    sensor.range = sensor.baseRange;
    if (lock.target != nullptr)
        SetState(CombatStart);
    if (leaderObject->state == Destroyed)
        NextOrder();
    escortTimer -= scenario->TimeStep();
    if (escortTimer < 0.0f)
        NextOrder();
    ApplyForces(kinematics);
}

void AICraft::InfiltrateMode()
{
    SteeringHelper& steering = scenario->Steering();
    const std::int32_t code = behaviour.code;
    if (code == InfiltrateStart) {
        const SOB_Order* order = CurrentOrder();
        if (order != nullptr) {
            TakeBand(*order);
            infiltrationTimer = order->duration;
            infiltrationTarget = KindSquadron::RandomLiveMemberOf(scenario, order->enemy);
        }
        if (order == nullptr || infiltrationTarget == nullptr) {
            NextOrder();
            return;
        }
        SetState(InfiltrateApproach);
        ApplyForces(kinematics);
        return;
    }
    // A target gone ends the order; the frame does nothing more with it.
    // Mended: the frame went on, and a craft staying close went back to its
    // approach over the next order's start state, ending that order too.
    if (infiltrationTarget == nullptr || infiltrationTarget->state == Destroyed) {
        NextOrder();
        return;
    }
    // The contact point: on the line from the target to the craft, the
    // target's radius and half the craft's away from its centre, kept in the
    // band.
    const Vector& target = infiltrationTarget->Node().position;
    Vector contact = node->position - target;
    contact.SetLength(infiltrationTarget->Node().radius + node->radius * 0.5f);
    contact = target + contact;
    steering.ClampHeightBand(contact, *scenario->GetSurface(), BandLow(), maxHeight);
    if (code == InfiltrateApproach) {
        if (steering.IsArrived(*this, contact, kinematics.maxVelocity) != 0)
            SetState(InfiltrateClose);
        FlySteer(contact, BandLow(), maxHeight, 0,
                 steering.ArrivalSpeed(*this, contact, kinematics.maxVelocity * speedFactor));
        ApplyForces(kinematics);
        return;
    }
    if (steering.IsArrived(*this, contact, kinematics.maxVelocity * 1.5f) != 0) {
        infiltrationTimer -= scenario->TimeStep();
        if (infiltrationTimer < 0.0f) {
            // The infiltrated squadron counts it (its radio event 5 comes
            // with its last member infiltrated).
            if (infiltrationTarget->squadron != nullptr)
                infiltrationTarget->squadron->MemberInfiltrated(*this);
            NextOrder();
        }
    } else {
        SetState(InfiltrateApproach);
    }
    // Level, toward the target, holding still.
    SteerToPoint(ModelNode::kAllAxes, kinematics, Vector(target.x, target.y, node->position.z));
    ControlSpeed(kinematics, 0.0f);
    ApplyForces(kinematics);
}

void AICraft::ExplodeOrderMode()
{
    const SOB_Order* order = CurrentOrder();
    const float duration = order != nullptr ? order->duration : 0.0f;
    const std::int32_t condition = order != nullptr ? order->explodeCondition : 0;
    const std::int32_t infiltrated = squadron != nullptr ? squadron->infiltratedCount : 0;
    switch (behaviour.code) {
    case ExplodeStart:
        SetState(condition == 1 ? ExplodeWaitInfiltrated : ExplodeTimed);
        break;
    case ExplodeTimed:
        // con 0: after the time unless the squadron was infiltrated; con 2:
        // after the time in any case.
        if (TimeInState() > duration) {
            if ((condition == 0 && infiltrated <= 0) || condition == 2)
                SetState(WreckStart);
        }
        break;
    case ExplodeWaitInfiltrated:
        if (infiltrated > 0)
            SetState(ExplodeCountdown);
        break;
    case ExplodeCountdown:
        if (TimeInState() > duration)
            SetState(WreckStart);
        break;
    default:
        break;
    }
}
