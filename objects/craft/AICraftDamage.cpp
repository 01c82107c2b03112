// What a computer-controlled craft does when its shields give out: shock
// damage disables it (768-770: reported, tumbling, braking, then hanging
// still), kinetic damage wrecks it (2304-2311: timed explosions and debris,
// one wreck in five sinking on its way down, then its end). The
// self-destruction order ends in the same wreck.
#include "objects/craft/AICraft.h"

#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/frame/KindSquadron.h"

namespace {

constexpr float Pi = 3.1415927410125732f;

float Draw()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

} // namespace

void AICraft::CheckDamage()
{
    if (defense.Shock(0).strength <= 0 && behaviour.mode != ModeDisabled)
        SetState(DisabledStart);
    if (defense.Kinetic(0).strength <= 0)
        SetState(WreckStart);
}

void AICraft::DisabledMode()
{
    switch (behaviour.code) {
    case DisabledStart:
        sensor.range = sensor.baseRange;
        if (squadron != nullptr)
            squadron->MemberDisabled(*this);
        lock.Lock(nullptr);
        // A random tumble of up to 13 degrees a second on every axis.
        for (float& rate : node->angularVelocity)
            rate = Draw() * 0.453785628f - 0.226892814f;
        SetState(Tumbling);
        break;
    case Tumbling:
        IntegrateRotation(ModelNode::kAllAxes | 1);
        // Braking three times as hard for the frame; the limit is given back
        // by multiplying with a third in single precision, as the program
        // did, not by restoring the value read.
        kinematics.maxRetard = kinematics.maxRetard * 3.0f;
        ControlSpeed(kinematics, 0.0f);
        ApplyForces(kinematics);
        kinematics.maxRetard = static_cast<float>(kinematics.maxRetard * 0.3333333333333333);
        if (TimeInState() > 5.0f)
            SetState(Hanging);
        break;
    default:
        // 770: nothing moves any more.
        break;
    }
}

void AICraft::WreckJolt()
{
    node->acceleration = node->acceleration + Vector(Draw() * 60.0f - 30.0f, Draw() * 60.0f - 30.0f,
                                                     Draw() * 60.0f - 30.0f);
    for (float& a : node->angularAcceleration)
        a += Draw() * 0.4f - 0.2f;
}

void AICraft::Debris(std::int32_t variant, float pitchLow, float pitchHigh)
{
    KindSquadron::ThrowDebris(*this, variant, pitchLow, pitchHigh);
}

void AICraft::WreckFinale(bool subtypeTest)
{
    SOB_ExplosionServer& explosions = *scenario->GetExplosionServer();
    explosions.SpawnScattered(*node, 12, 0.1f);
    explosions.SpawnScattered(*node, 12, 0.4f);
    for (std::int32_t variant : {40, 40, 40, 39, 41, 41})
        Debris(variant, -Pi / 5.0f, Pi / 5.0f);
    if (subtypeTest && subKind == SubKindBioscout)
        return;
    // The heavy pieces: none, 54, 53 and 54, or all three.
    const std::int32_t k = static_cast<std::int32_t>(Draw() * 4.0f);
    for (std::int32_t variant = 55 - k; variant <= 54; ++variant)
        Debris(variant, 0.0f, Pi / 2.0f);
}

const AICraft::WreckStep& AICraft::WreckStepOf(std::int32_t code)
{
    // The timed steps 2304-2308: the explosions (variant, spread) of each,
    // whether it throws the first set of pieces, and the wait before the
    // next step.
    static const WreckStep steps[] = {
        {{{{10, 0.6f}, {13, 0.6f}, {13, 0.6f}}}, 3, false, 0.4f},
        {{{{14, 0.5f}}}, 1, false, 0.5f},
        {{{{11, 0.4f}, {14, 0.4f}, {14, 0.7f}}}, 3, true, 0.4f},
        {{{{15, 0.3f}}}, 1, false, 0.3f},
        {{{{15, 0.6f}, {12, 0.6f}}}, 2, false, 0.4f},
    };
    return steps[code - WreckStart];
}

void AICraft::HoldWreck()
{
    sinkFactor = 0.0f;
    ControlSpeed(kinematics, 0.0f);
    SteerByError(ModelNode::kAxisX | ModelNode::kAxisY, kinematics, 0, 0.0f, -node->pitch.value * 0.5f);
    ApplyForces(kinematics);
}

void AICraft::SinkWreck()
{
    sinkFactor = -0.5f;
    SteerToPoint(ModelNode::kAxisY, kinematics, node->position + node->displacement * kinematics.maxVelocity);
    for (float& a : node->angularAcceleration)
        a = Draw() * 6.0f - 3.0f;
    ControlSpeed(kinematics, savedSpeed * 0.7f);
    ApplyForces(kinematics);
}

const AICraft::WreckStep* AICraft::DueWreckStep()
{
    const std::int32_t code = behaviour.code;
    if (code < WreckStart || code >= WreckEnd)
        return nullptr;
    // 2304 at once, each later step once the previous step's wait is over.
    if (code == WreckStart) {
        sinking = Draw() < 0.2f ? 1 : 0;
        savedSpeed = node->speed;
    }
    if (code != WreckStart && !(TimeInState() > wreckInterval))
        return nullptr;
    const WreckStep& step = WreckStepOf(code);
    SOB_ExplosionServer& explosions = *scenario->GetExplosionServer();
    for (std::int32_t k = 0; k < step.count; ++k)
        explosions.SpawnScattered(*node, step.explosions[k].variant, step.explosions[k].spread);
    if (step.firstPieces)
        for (std::int32_t variant : {40, 40, 39, 41, 41})
            Debris(variant, Pi / 5.0f, 2.0f * Pi / 5.0f);
    return &step;
}

void AICraft::WreckMode()
{
    const std::int32_t code = behaviour.code;
    if (const WreckStep* step = DueWreckStep()) {
        WreckJolt();
        wreckInterval = step->interval;
        const bool last = code == WreckEnd - 1;
        SetState(!last ? code + 1 : sinking != 0 ? WreckSinking : WreckEnd);
    } else if (code == WreckEnd && TimeInState() > wreckInterval) {
        WreckFinale(true);
        WreckJolt();
        SetState(WreckDone);
    }
    // 2310 ends with the sinking below; 2311 waits for the update to finish
    // the craft.
    if (behaviour.code == WreckDone)
        return;
    if (sinking == 0) {
        HoldWreck();
        return;
    }
    // The sinking wreck: nose down along its path, tumbling, slowing to 70 %
    // of its speed, until it touches the floor or has sunk for 5 s in 2310.
    // The scout's thrust is cleared first.
    kinematics.thrust = 0.0f;
    SinkWreck();
    const Vector& p = node->position;
    if (GroundHeight(p.x, p.y) + node->radius > p.z ||
        (behaviour.code == WreckSinking && TimeInState() > 5.0f)) {
        WreckFinale(false);
        SetState(WreckDone);
        sinkFactor = 0.0f;
    }
}
