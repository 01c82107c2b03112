// The pilot's commands on the player's ship: throttle, booster, engine
// switch, guns, torpedo, buzzer decoys and the choice of the target among
// the sonar's contacts. They change the ship's state only; the update turns
// it into motion, weapon activity and sound.
#include "ship/player/SOB_Player.h"

#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/objects/LockerList.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"

namespace {

constexpr std::int32_t SwitchOn = 0;
constexpr std::int32_t SwitchOff = 1;

// Full ahead and the boost lift the acceleration, full astern the braking.
constexpr float FullAheadAcceleration = 1.5f;
constexpr float FullAsternRetardation = 3.0f;
constexpr float BoostAcceleration = 2.5f;
constexpr float BoostSpeed = 2.0f;
// The boost shakes the cockpit: 4 s, amplitude 8, 314.159 rad/s (50 Hz).
constexpr float BoostShakeTime = 4.0f;
constexpr float BoostShakeAmplitude = 8.0f;
constexpr float BoostShakeFrequency = 314.159f;
// The decoy leaves at 400 units per second; its direction is scaled down
// before the debris server normalises it again.
constexpr float BuzzerDirectionScale = 0.0025f;

float Now(const Scenario* scenario)
{
    return scenario != nullptr ? scenario->Time() : 0.0f;
}

// The choice of the target commands that cycle: among the candidates that
// visit hands to its argument, the nearest serial number above current's;
// after the highest the round starts again at the lowest; current itself
// when no other is offered. Without a current target the lowest serial
// (the first of equal ones).
template <typename Visit>
ScenarioObject* NextBySerial(ScenarioObject* current, Visit visit)
{
    ScenarioObject* lower = nullptr;
    ScenarioObject* higher = nullptr;
    if (current == nullptr) {
        visit([&lower](ScenarioObject* candidate) {
            if (lower == nullptr || candidate->SerialNumber() < lower->SerialNumber())
                lower = candidate;
        });
        return lower;
    }
    visit([&](ScenarioObject* candidate) { SOB_Player::RankCandidate(current, candidate, lower, higher); });
    return higher != nullptr ? higher : lower != nullptr ? lower : current;
}

} // namespace

// --- throttle --------------------------------------------------------------------

void SOB_Player::Accelerate(std::int32_t a)
{
    if (engineRunning == 0)
        return;
    if (a == SwitchOn) {
        if (fullAsternReleased == 0)
            Decelerate(SwitchOff);
        kinematics.maxAccel = baseAcceleration * FullAheadAcceleration;
        throttleSetPoint = kinematics.maxVelocity;
        fullAheadReleased = 0;
    } else if (a == SwitchOff) {
        if (fullAheadReleased != 1) {
            kinematics.maxAccel = baseAcceleration;
            throttleSetPoint = cruiseSpeed;
        }
        fullAheadReleased = 1;
    } else {
        fullAheadReleased = a;
    }
}

void SOB_Player::Decelerate(std::int32_t a)
{
    if (engineRunning == 0)
        return;
    if (a == SwitchOn) {
        if (fullAheadReleased == 0)
            Accelerate(SwitchOff);
        kinematics.maxRetard = baseRetardation * FullAsternRetardation;
        throttleSetPoint = kinematics.minVelocity;
        fullAsternReleased = 0;
    } else if (a == SwitchOff) {
        if (fullAsternReleased != 1) {
            kinematics.maxRetard = baseRetardation;
            throttleSetPoint = cruiseSpeed;
        }
        fullAsternReleased = 1;
    } else {
        fullAsternReleased = a;
    }
}

void SOB_Player::Boost(std::int32_t a)
{
    if (engineRunning == 0)
        return;
    if (a == SwitchOn) {
        if (fullAsternReleased == 0)
            Decelerate(SwitchOff);
        if (fullAheadReleased == 0)
            Accelerate(SwitchOff);
        kinematics.maxAccel = baseAcceleration * BoostAcceleration;
        throttleSetPoint = kinematics.maxVelocity * BoostSpeed;
        if (scenario != nullptr && scenario->GetCockpit() != nullptr)
            scenario->GetCockpit()->Shake(BoostShakeTime, BoostShakeAmplitude, BoostShakeFrequency);
        // A boost counts as full ahead.
        fullAheadReleased = 0;
    } else if (a == SwitchOff) {
        kinematics.maxAccel = baseAcceleration;
        throttleSetPoint = cruiseSpeed;
        fullAheadReleased = 1;
    } else {
        fullAheadReleased = a;
    }
}

void SOB_Player::AcceleratePressed()
{
    if (fullAheadKey != 0)
        return;
    Accelerate(SwitchOn);
    fullAheadKey = 1;
}

void SOB_Player::AccelerateReleased()
{
    if (fullAheadKey != 1)
        return;
    Accelerate(SwitchOff);
    fullAheadKey = 0;
    // The astern key still held takes over.
    if (fullAsternKey != 0)
        Decelerate(SwitchOn);
}

void SOB_Player::DeceleratePressed()
{
    if (fullAsternKey != 0)
        return;
    Decelerate(SwitchOn);
    fullAsternKey = 1;
}

void SOB_Player::DecelerateReleased()
{
    if (fullAsternKey != 1)
        return;
    Decelerate(SwitchOff);
    fullAsternKey = 0;
    if (fullAheadKey != 0)
        Accelerate(SwitchOn);
}

void SOB_Player::ChangeCruiseSpeed(float delta)
{
    // Full ahead, full astern and a boost hold the set-point themselves.
    if (engineRunning == 0 || fullAheadReleased != 1 || fullAsternReleased != 1)
        return;
    float speed = throttleSetPoint + delta;
    if (speed > kinematics.maxVelocity)
        speed = kinematics.maxVelocity;
    if (speed < kinematics.minVelocity)
        speed = kinematics.minVelocity;
    throttleSetPoint = speed;
    cruiseSpeed = speed;
}

void SOB_Player::StopCruise()
{
    throttleSetPoint = 0.0f;
    cruiseSpeed = 0.0f;
}

// --- booster ---------------------------------------------------------------------

void SOB_Player::BoosterHeld()
{
    if (boosterFitted == 0 || engine_ == nullptr)
        return;
    const float now = Now(scenario);
    if (boosting == 0) {
        // Starting takes a well-charged engine and costs at once.
        if (engine_->power >= BoostStartPower) {
            engine_->power -= BoostStartCost;
            Boost(SwitchOn);
            boosting = 1;
            lastBoostDrainTime = now;
            PlaySample(BoosterSample);
        }
        return;
    }
    if (engine_->power < BoostEndPower) {
        EndBoost();
        return;
    }
    // 1.2 of the power per second while the boost lasts; the engine's own
    // recovery in the update works against it.
    engine_->power -= (now - lastBoostDrainTime) * BoostDrainPerSecond;
    if (engine_->power < 0.0f) {
        engine_->power = 0.0f;
        EndBoost();
    } else {
        lastBoostDrainTime = now;
    }
}

void SOB_Player::BoosterReleased()
{
    if (boosting != 0)
        EndBoost();
}

void SOB_Player::EndBoost()
{
    Boost(SwitchOff);
    boosting = 0;
    // Back to what the keys still ask for.
    if (fullAheadKey != 0)
        Accelerate(SwitchOn);
    else if (fullAsternKey != 0)
        Decelerate(SwitchOn);
}

// --- engine switch ---------------------------------------------------------------

std::int32_t SOB_Player::ToggleEngine()
{
    const float now = Now(scenario);
    if (now < nextEngineToggleTime)
        return 0;
    if (engineRunning != 0) {
        // The ship coasts; after a restart it keeps still until the cruise
        // speed is raised again.
        StopCruise();
        engineRunning = 0;
        nextEngineToggleTime = now + EngineToggleDelay;
        PlaySample(EngineOffSample);
        noise -= engineNoise;
    } else {
        engineRunning = 1;
        nextEngineToggleTime = now + EngineToggleDelay;
        PlaySample(EngineOnSample);
        if (voice != nullptr)
            voice->Start(scenario, EngineSample, 0, -1, -1, 4);
        noise += engineNoise;
    }
    return 1;
}

// --- weapons ---------------------------------------------------------------------

void SOB_Player::FireGuns()
{
    if (gun_ != nullptr)
        gun_->Fire(*node, engine_.get(), nullptr);
    // Turrets in their fire-with-the-main-gun state fire once with it.
    for (std::int32_t slot = 0; slot < 2; ++slot)
        if (Weapon_Turret* turret = Turret(slot))
            turret->FireStep();
}

void SOB_Player::FireTorpedo()
{
    if (Weapon_TorpedoMagazine* magazine = Magazine())
        magazine->Fire();
    // Whether a torpedo left or not: the server's last launch (none after a
    // failed one).
    if (scenario != nullptr && scenario->GetTorpedoServer() != nullptr)
        lastLaunchedTorpedo = scenario->GetTorpedoServer()->LastLaunched();
}

void SOB_Player::EjectBuzzer()
{
    if (buzzerCount <= 0)
        return;
    // From the stern: the model's rearmost point on its forward axis.
    Vector stern(0.0f, 0.0f, 0.0f);
    if (shipModel_ != nullptr)
        stern.Set(0.0f, shipModel_->Box().min.y, 0.0f);
    Vector start;
    node->LocalToWorld(stern, start);
    // Upwards and backwards (2 x up - forward, 400 long), bent by the
    // ship's own motion.
    Vector forward;
    Vector up;
    node->worldRotation.GetColumnY(forward);
    node->worldRotation.GetColumnZ(up);
    Vector d(2.0f * up.x - forward.x, 2.0f * up.y - forward.y, 2.0f * up.z - forward.z);
    d.SetLength(BuzzerSpeed);
    const Vector direction((d.x + node->velocity.x) * BuzzerDirectionScale,
                           (d.y + node->velocity.y) * BuzzerDirectionScale,
                           (d.z + node->velocity.z) * BuzzerDirectionScale);
    const float r = static_cast<float>(Rand()) / 32768.0f;
    const std::int32_t variant = r < 0.9f ? BuzzerVariant : RareBuzzerVariant;
    if (scenario != nullptr && scenario->GetDebrisServer() != nullptr)
        scenario->GetDebrisServer()->Spawn(start, direction, BuzzerSpeed, variant, party);
    --buzzerCount;
}

// --- targets ---------------------------------------------------------------------

std::int32_t SOB_Player::SetTarget(ScenarioObject* object)
{
    if (sonar_ == nullptr)
        return 0;
    if (targetLockSlot != -1) {
        // Already held: nothing changes, and no sound.
        const SonarContact* held = sonar_->LockedContact(targetLockSlot);
        if (held != nullptr && held->object == object)
            return 1;
        sonar_->Unlock(targetLockSlot);
        targetLockSlot = -1;
    }
    std::int32_t slot = -1;
    if (sonar_->Lock(object, slot) == 0) {
        currentTarget = nullptr;
        return 0;
    }
    targetLockSlot = slot;
    currentTarget = sonar_->LockSlot(slot).object;
    PlaySample(TargetSample);
    return 1;
}

std::int32_t SOB_Player::RankCandidate(const ScenarioObject* current, ScenarioObject* candidate,
                                       ScenarioObject*& lower, ScenarioObject*& higher)
{
    const std::int32_t diff = candidate->SerialNumber() - current->SerialNumber();
    if (diff < 0) {
        if (lower == nullptr || diff < lower->SerialNumber() - current->SerialNumber())
            lower = candidate;
    } else if (diff > 0) {
        if (higher == nullptr || diff < higher->SerialNumber() - current->SerialNumber())
            higher = candidate;
    }
    return diff;
}

void SOB_Player::TargetMonitorSelection()
{
    // The contact nearest the head-up display's aim point; without a
    // head-up display there is none.
    const CPIT_MasterHUD* hud = Hud();
    if (hud == nullptr || sonar_ == nullptr)
        return;
    const std::int32_t nearest = hud->ContactNearestAim();
    if (nearest != -1)
        SetTarget(sonar_->Contact(nearest).object);
}

void SOB_Player::TargetNext()
{
    if (sonar_ == nullptr)
        return;
    ScenarioObject* next = NextBySerial(currentTarget, [this](auto take) {
        for (std::int32_t i = 0; i < sonar_->contactCount; ++i) {
            const SonarContact& contact = sonar_->Contact(i);
            if (contact.IsDetected())
                take(contact.object);
        }
    });
    if (next != nullptr && next != currentTarget)
        SetTarget(next);
}

std::int32_t SOB_Player::TargetNextInList(const LockerList& lockers)
{
    if (lockers.Count() == 0 || sonar_ == nullptr)
        return 0;
    // A target the list does not hold counts as none: the round starts at
    // the lowest serial.
    ScenarioObject* current = lockers.Contains(currentTarget) ? currentTarget : nullptr;
    ScenarioObject* next = NextBySerial(current, [&](auto take) {
        for (std::int32_t i = 0; i < lockers.Count(); ++i) {
            auto* candidate = static_cast<ScenarioObject*>(lockers.At(i));
            if (sonar_->IsContact(candidate) != 0)
                take(candidate);
        }
    });
    if (next == nullptr || next == currentTarget)
        return 0;
    return SetTarget(next);
}

void SOB_Player::TargetNextAttacker()
{
    TargetNextInList(otherLockers);
}

void SOB_Player::TargetNextTorpedo()
{
    TargetNextInList(torpedoLockers);
}

void SOB_Player::TargetNearestAttacker()
{
    if (sonar_ == nullptr)
        return;
    ScenarioObject* nearest = nullptr;
    for (std::int32_t i = 0; i < otherLockers.Count(); ++i) {
        auto* candidate = static_cast<ScenarioObject*>(otherLockers.At(i));
        if (sonar_->IsContact(candidate) != 0 &&
            (nearest == nullptr || candidate->view.viewDistance2 < nearest->view.viewDistance2))
            nearest = candidate;
    }
    if (nearest != nullptr)
        SetTarget(nearest);
}

void SOB_Player::TargetNavPoint()
{
    // The scenario answers none without a selected point or a live member.
    if (scenario == nullptr)
        return;
    if (ScenarioObject* target = scenario->NavigationTarget())
        SetTarget(target);
}
