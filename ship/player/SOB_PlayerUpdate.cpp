// The player's ship in every frame: the flight model (steering, speed, the
// sway of the water current, forces), the sonar and the target check, the
// weapons and the engine, the engine sound, the surface nearness, the
// condition and repair steps, the invulnerability switch, the mission-end
// cues, the destruction sequence and the clearance above the sea floor;
// and the ship's birth.
#include "ship/player/SOB_Player.h"

#include "base/math/Saturating.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/hud/HUDSymbolBlock.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sound/SoundVoice.h"
#include "mission/world/ObjectGrid.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/player/DamageControl.h"
#include "ship/player/RepairUnit.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>
#include <limits>

namespace {

constexpr float Pi = Angle::kPi;

// The cockpit shake of a hull hit.
constexpr float HitShakeDuration = 1.0f;
constexpr float HitShakeAmplitude = 12.0f;
constexpr float HitShakeSpeed = 188.496f;

// Samples.
constexpr std::int32_t SampleLockLostAlive = 71;
constexpr std::int32_t SampleLockLostDead = 69;
constexpr std::int32_t SampleCompleted = 78;
constexpr std::int32_t SampleSecondCue = 79;
constexpr std::int32_t SampleFailed = 83;
constexpr std::int32_t SampleThreat = 82;
constexpr std::int32_t SampleAttacked = 81;
// The head-up display's symbols the ship switches.
constexpr std::int32_t SymbolAttacked = 1;
constexpr std::int32_t SymbolCurrent = 3;
// The radio's event of a failed mission (fight text 12).
constexpr std::int32_t EventFailed = 7;

// The surface nearness: 0 from 3200 units below the water surface on.
constexpr float NearnessDepth = 3200.0f;
constexpr float NearnessScale = 0.0003125f;

// The clearance kept above the sea floor along its normal.
constexpr float Clearance = 48.0f;

// The engine hum's sample rate: 11025 Hz at rest and 100.2272727 Hz more
// per kilometre per hour (speed / 32 gives metres per second, x 3.6 km/h).
std::int32_t EngineRate(float speed)
{
    return TruncateToInt(speed * 0.03125f * 3.6f * 100.2272727f + 11025.0f);
}

float Random()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

} // namespace

void SOB_Player::PlaySample(std::int32_t sample) const
{
    if (scenario != nullptr && scenario->GetSoundDaemon() != nullptr)
        scenario->GetSoundDaemon()->Play(sample);
}

void SOB_Player::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    // The engine's hum, looping, pitched by the speed.
    voice->Start(scenario, EngineSample, 0, -1, -1, 4);
    voice->rate = EngineRate(node->speed);
    node->UpdateTransform(0);
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    if (owner.Grid() != nullptr)
        EnterWorld(*owner.Grid());
    shipState.Set(owner.Time(), StateAlive);
}

std::int32_t SOB_Player::Update(float now)
{
    Cockpit* cockpit = scenario->GetCockpit();
    const bool alive = shipState.mode == 0;

    // 1. The attitude from the cockpit's axes.
    float x = 0.0f, y = 0.0f;
    if (cockpit != nullptr) {
        x = cockpit->Controls().x;
        y = cockpit->Controls().y;
    }
    Steer(x, y);
    // 2. The thrust toward the set-point.
    ControlSpeed(kinematics, throttleSetPoint * throttleFactor);
    // 3. The sway of the water current; 4. the forces.
    ApplyCurrentSway();
    ApplyForces(kinematics);
    // 5. The signed speed along the heading.
    forwardSpeed = Dot(node->forward, node->velocity);
    forwardMotion = node->forward * forwardSpeed;

    if (alive) {
        // 6. The sonar, and the target whose lock it no longer holds.
        sonar_->Scan();
        if (currentTarget != nullptr && sonar_->IsLockHeld(targetLockSlot) == 0) {
            if (currentTarget->state == Alive)
                PlaySample(SampleLockLostAlive);
            else if (currentTarget->state == Destroyed)
                PlaySample(SampleLockLostDead);
            sonar_->Unlock(targetLockSlot);
            targetLockSlot = -1;
            currentTarget = nullptr;
        }
        // 7. The weapons, the cockpit shake of a hull hit, the engine.
        gun_->Update(*node, engine_.get());
        magazine_->Update(sonar_.get(), targetLockSlot);
        for (auto& turret : turrets_) {
            if (turret)
                turret->Update(*node, engine_.get());
        }
        bool hit = false;
        for (std::int32_t i = 0; i < HullZoneCount(); ++i)
            hit = hit || Zone(i).change != 0;
        if (hit && cockpit != nullptr)
            cockpit->Shake(HitShakeDuration, HitShakeAmplitude, HitShakeSpeed);
        engine_->Update();
    }

    // 8. The last torpedo is forgotten once it is gone.
    if (lastLaunchedTorpedo != nullptr && lastLaunchedTorpedo->state != Alive)
        lastLaunchedTorpedo = nullptr;

    // 9. The engine sound: pitched by the speed; louder near the ground: 64
    //    on it, falling linearly to 32 at ten units of 32 above it; 10 while
    //    the engine is off.
    voice->rate = EngineRate(node->speed);
    const float ground = scenario->GetSurface()->Query().GroundHeight(node->position.x, node->position.y);
    float a = (node->position.z - ground) / 32.0f;
    if (a < 1.0f)
        a = 1.0f;
    if (engineRunning == 0)
        voice->volume = 10;
    else
        voice->volume = a <= 10.0f ? TruncateToInt(64.0f - (a - 1.0f) * 32.0f / 9.0f) : 32;

    // 10. The water-current symbol: a current in the cells around the ship.
    if (alive)
        ShowCurrentSymbol();

    // 11. How near the water surface the ship is.
    UpdateSurfaceNearness();
    if (alive) {
        // 12. The condition; 13. the repair unit.
        damageControl_->Update();
        if (repairUnit_)
            repairUnit_->Repair();
    }
    // 14. The invulnerability switch keeps every zone full.
    if (invulnerable == 1) {
        for (std::int32_t i = 0; i < HullZoneCount(); ++i)
            Zone(i).strength = Zone(i).maximum;
    }
    // 15. The threat warnings.
    UpdateThreatDisplay();
    // 16. The goal notices.
    if (alive)
        PlayMissionCues(now);
    // 17. A zone below 1 starts the destruction in the next frame.
    if (shipState.mode == 0) {
        bool lost = false;
        for (std::int32_t i = 0; i < HullZones; ++i)
            lost = lost || Zone(i).strength < 1;
        if (lost)
            shipState.Set(now, StateExploding);
    } else if (shipState.mode == 1) {
        // 18.
        UpdateDestruction();
    }
    // 19. Never into the sea floor; 20.
    KeepAboveGround();
    throttleFactor = 1.0f;
    return 0;
}

void SOB_Player::Steer(float x, float y)
{
    const float dt = scenario->TimeStep();
    const float va = kinematics.maxAngleVel[0];
    const float vb = kinematics.maxAngleVel[1];
    const float vc = kinematics.maxAngleVel[2];
    const float fb = kinematics.angleFriction[1];
    const float fc = kinematics.angleFriction[2];
    const float support = supportMode == SupportFree     ? freeAlphaSupport
                          : supportMode == SupportBottom ? bottomAlphaSupport
                          : supportMode == SupportTop    ? topAlphaSupport
                                                         : 0.0f;
    const Angle& rho = node->roll;
    const Angle& phi = node->pitch;
    // 1. A banked ship turns, and pitches with the bank.
    const float m = va * rho.sine * dt * support;
    const float heading = m * rho.cosine * phi.cosine;
    const float extraPitch = m * rho.sine * phi.cosine;
    // 2. The roll rate follows the first axis; the bottom support rights the
    //    ship keel down, the top support settles it keel up.
    rollRate = rollRate + (-vc * x - rollRate) * fc;
    if (supportMode == SupportBottom)
        rollRate -= rho.sine * vc * rollCenterVelocity;
    else if (supportMode == SupportTop)
        rollRate += rho.sine * vc * rollCenterVelocity;
    // 3. The pitch rate follows the second axis; a nose-up or nose-down ship
    //    that is being pitched pitches a little further. The push grows
    //    with the pitch it causes, so it acts only as far as the axis is
    //    deflected: on a released axis it would tip any pitch, even the
    //    sway's, over into a dive or a climb to the vertical (by e^(0.01
    //    VB / FB) per second, whatever the data), and an idle ship keeps
    //    its attitude instead. At full deflection it is the whole push.
    pitchRate = pitchRate + (vb * y - pitchRate) * fb;
    pitchRate = pitchRate + 0.01f * vb * std::fabs(y) * phi.sine;
    headingStep.Set(heading);
    pitchStep.Set(pitchRate * dt + extraPitch);
    rollStep.Set(rollRate * dt);
    // 4. The step turns the ship about its own axes.
    stepRotation.SetRotation(headingStep, pitchStep, rollStep);
    Matrix rotation = node->worldRotation;
    rotation.Multiply(stepRotation);
    rotation.GetAngles(node->heading, node->pitch, node->roll);
    node->worldRotation = rotation;
}

void SOB_Player::ApplyCurrentSway()
{
    sway.Advance(scenario->TimeStep());
    // No sway from about 222 units per second on (either way).
    float f = 1.0f - 0.0045f * std::fabs(forwardSpeed);
    if (f < 0.0f)
        f = 0.0f;
    Vector angles(node->heading.value - swayOffset[0], node->pitch.value - swayOffset[1],
                  node->roll.value - swayOffset[2]);
    for (int i = 0; i < 3; ++i)
        swayOffset[i] = f * currentAmplitude[i] * sway.TrigProduct(static_cast<unsigned>(i));
    angles.x += swayOffset[0];
    angles.y += swayOffset[1];
    angles.z += swayOffset[2];
    SetOrientation(&angles, nullptr, 0.0f);
}

void SOB_Player::UpdateSurfaceNearness()
{
    const float d = scenario->Depth() - node->position.z;
    surfaceNearness = d >= NearnessDepth ? 0.0f : 1.0f - d * NearnessScale;
}

CPIT_MasterHUD* SOB_Player::Hud() const
{
    Cockpit* cockpit = scenario != nullptr ? scenario->GetCockpit() : nullptr;
    return cockpit != nullptr ? cockpit->HUD() : nullptr;
}

void SOB_Player::ShowCurrentSymbol()
{
    CPIT_MasterHUD* hud = Hud();
    HUDSymbolBlock* symbol = hud != nullptr ? hud->Symbol(SymbolCurrent) : nullptr;
    if (symbol == nullptr || scenario->Grid() == nullptr || scenario->GetSurface() == nullptr)
        return;
    const SOB_TerrainReference cell = scenario->Grid()->CellOf(node->position.x, node->position.y);
    // Held at the 32-bit extremes: a ship placed by its descriptions far
    // outside the sea floor has a cell near them (the original wrapped).
    const SOB_TerrainReference from(SaturatingSubtract(cell.refx, 4), SaturatingSubtract(cell.refy, 4));
    const SOB_TerrainReference to(SaturatingAdd(cell.refx, 5), SaturatingAdd(cell.refy, 5));
    if (scenario->GetSurface()->Query().HasCurrentInArea(from, to))
        symbol->Show();
    else
        symbol->Hide();
}

void SOB_Player::UpdateThreatDisplay()
{
    CPIT_MasterHUD* hud = Hud();
    if (hud == nullptr)
        return;
    // 1. Torpedoes locked on the ship: the nearest (the first on ties)
    //    decides whether the warning shows the homing picture.
    if (torpedoLockers.Count() > 0) {
        const ScenarioObject* nearest = nullptr;
        for (std::int32_t i = 0; i < torpedoLockers.Count(); ++i) {
            const auto* torpedo = static_cast<const ScenarioObject*>(torpedoLockers.At(i));
            if (torpedo != nullptr && (nearest == nullptr || torpedo->view.viewDistance2 < nearest->view.viewDistance2))
                nearest = torpedo;
        }
        if (hud->ShowThreat() == 1)
            PlaySample(SampleThreat);
        const OrderSensor* sensor = nearest != nullptr ? nearest->OwnSensor() : nullptr;
        hud->SetThreatKind(sensor != nullptr && (sensor->kind == 3 || sensor->kind == 4) ? 1 : 0);
    } else {
        hud->HideThreat();
    }
    // 2. Craft locked on the ship: the symbol, and a warning when the first
    //    one comes.
    const std::int32_t attackers = otherLockers.Count();
    if (HUDSymbolBlock* symbol = hud->Symbol(SymbolAttacked)) {
        if (attackers > 0)
            symbol->Show();
        else
            symbol->Hide();
    }
    if (previousAttackerCount == 0 && attackers > 0)
        PlaySample(SampleAttacked);
    previousAttackerCount = attackers;
}

void SOB_Player::PlayMissionCues(float now)
{
    // 1. The primary goal completed: the notice, the end request.
    if (scenario->IsPrimaryCompleted() && completedCue == 0) {
        completedCue = 1;
        completedCueTime = now + 2.0f;
        if (scenario->EndType() == 0)
            PlaySample(SampleCompleted);
        scenario->RequestEnd();
        if (CPIT_MasterHUD* hud = Hud())
            hud->StartEndDisplay();
    }
    // 2. Two seconds later the second notice.
    if (scenario->IsPrimaryCompleted() && secondCue == 0 && now > completedCueTime) {
        secondCue = 1;
        PlaySample(SampleSecondCue);
    }
    // 3. A failed mission: every 20 s three times, then every 10 s.
    if (scenario->IsPrimaryFailed() && now > nextFailedCueTime) {
        PlaySample(SampleFailed);
        if (failedCueCount == 0) {
            Cockpit* cockpit = scenario->GetCockpit();
            if (cockpit != nullptr && cockpit->Radio() != nullptr)
                cockpit->Radio()->SquadronEvent(nullptr, EventFailed);
        }
        ++failedCueCount;
        nextFailedCueTime = now + (failedCueCount <= 3 ? 20.0f : 10.0f);
    }
}

// --- the destruction sequence --------------------------------------------------------

void SOB_Player::Tumble()
{
    // A new random number for each value, in the order x, y, z, heading,
    // pitch, roll.
    node->acceleration.x = 60.0f * Random() - 30.0f;
    node->acceleration.y = 60.0f * Random() - 30.0f;
    node->acceleration.z = 60.0f * Random() - 30.0f;
    for (float& a : node->angularAcceleration)
        a = 0.4f * Random() - 0.2f;
}

void SOB_Player::Wreckage(std::int32_t variant, std::int32_t count, float pitchMin, float pitchMax)
{
    SOB_DebrisServer* server = scenario->GetDebrisServer();
    if (server == nullptr)
        return;
    // Speeds 0 and 0: the variant's own range.
    const DebrisSpread spread = DebrisSpread::Wreck(node->radius, pitchMin, pitchMax);
    for (std::int32_t i = 0; i < count; ++i)
        server->SpawnWreckage(node->position, spread, variant, party);
}

void SOB_Player::EndExplosion(float forward)
{
    SOB_ExplosionServer* server = scenario->GetExplosionServer();
    Cockpit* cockpit = scenario->GetCockpit();
    if (server == nullptr || cockpit == nullptr || cockpit->Camera() == nullptr)
        return;
    // On the line from the bow (or stern) point toward the camera, at the
    // distance of the ship's x-y radius: between the wreck and the viewer.
    Vector point;
    node->LocalToWorld(Vector(0.0f, forward, 0.0f), point);
    Vector toward = cockpit->Camera()->position - point;
    toward.SetLength(node->radiusXY);
    server->SpawnScaled(point + toward, 0.0f, (0.2f + 0.1f * Random()) * node->radius, 12, party);
}

void SOB_Player::UpdateDestruction()
{
    SOB_ExplosionServer* explosions = scenario->GetExplosionServer();
    const float now = scenario->Time();
    auto scattered = [&](std::int32_t id, float factor) {
        if (explosions != nullptr)
            explosions->SpawnScattered(*node, id, factor);
    };
    const bool due = now - shipState.time > stepDuration;
    const float low = -Pi / 5.0f, high = Pi / 5.0f, steep = 2.0f * Pi / 5.0f;
    switch (shipState.code) {
    case 256:
        scattered(10, 0.6f);
        scattered(13, 0.6f);
        scattered(13, 0.6f);
        Wreckage(55, 3, low, high);
        Wreckage(39, 1, low, high);
        Wreckage(41, 2, low, high);
        Tumble();
        stepDuration = 0.4f;
        shipState.Set(now, 257);
        break;
    case 257:
        if (!due)
            break;
        scattered(14, 0.5f);
        Tumble();
        stepDuration = 0.5f;
        shipState.Set(now, 258);
        break;
    case 258:
        if (!due)
            break;
        scattered(11, 0.4f);
        scattered(14, 0.4f);
        scattered(14, 0.7f);
        Wreckage(40, 2, high, steep);
        Wreckage(39, 1, high, steep);
        Wreckage(41, 2, high, steep);
        Tumble();
        stepDuration = 0.4f;
        shipState.Set(now, 259);
        break;
    case 259:
        if (!due)
            break;
        scattered(15, 0.3f);
        Tumble();
        stepDuration = 0.3f;
        shipState.Set(now, 260);
        break;
    case 260:
        if (!due)
            break;
        scattered(15, 0.6f);
        scattered(12, 0.6f);
        Tumble();
        stepDuration = 0.4f;
        Wreckage(55, 3, high, steep);
        Wreckage(38, 1, high, steep);
        Wreckage(39, 1, high, steep);
        Wreckage(40, 1, high, steep);
        shipState.Set(now, 261);
        break;
    case 261: {
        if (!due)
            break;
        scattered(12, 0.1f);
        scattered(12, 0.4f);
        Wreckage(40, 3, low, high);
        Wreckage(39, 1, low, high);
        Wreckage(41, 2, low, high);
        // One more piece from the centre: variant 53, 52 or 54 by a quarter
        // draw (2, 3, else).
        if (SOB_DebrisServer* debris = scenario->GetDebrisServer()) {
            DebrisSpread spread;
            spread.headingMin = -Pi;
            spread.headingMax = Pi;
            spread.pitchMin = 0.0f;
            spread.pitchMax = Pi / 2.0f;
            const std::int32_t quarter = TruncateToInt(4.0f * Random());
            debris->SpawnWreckage(node->position, spread, quarter == 2 ? 53 : quarter == 3 ? 52 : 54, party);
        }
        shipState.Set(now, StateWreckVanishing);
        break;
    }
    case StateWreckVanishing:
        // The wreck vanishes between two explosions at its bow and stern.
        shipState.Set(now, StateWreckShown);
        if (shipModel_ != nullptr) {
            EndExplosion(0.5f * shipModel_->Box().max.y);
            EndExplosion(0.5f * shipModel_->Box().min.y);
        }
        HideModel();
        stepDuration = 8.0f;
        break;
    case StateWreckShown:
        if (due)
            shipState.Set(now, StateDestroyed);
        break;
    default:
        break;
    }
}

void SOB_Player::KeepAboveGround()
{
    SurfaceQuery& floor = scenario->GetSurface()->Query();
    const float s = scenario->GetSurface()->Scale().x;
    const Vector& at = node->position;
    // 1. Three points of the floor: under the ship and an eighth of a cell
    //    further in x and in y.
    Vector p0(at.x, at.y, 0.0f);
    p0.z = floor.GroundHeight(p0.x, p0.y);
    Vector p1(p0.x + s / 8.0f, p0.y, 0.0f);
    p1.z = floor.GroundHeight(p1.x, p1.y);
    Vector p2(p0.x, p0.y + s / 8.0f, 0.0f);
    p2.z = floor.GroundHeight(p2.x, p2.y);
    // 2. The floor's normal, upwards.
    Vector n = Cross(p1 - p0, p2 - p0);
    n.Normalize();
    // 3. A probe 48 units below the ship along it: when it is in the
    //    floor, the ship moves out along the normal by the share of the
    //    probe's depth in the ship's height above the floor, at most 48.
    const Vector probe = at - n * Clearance;
    const float floorAtProbe = floor.GroundHeight(probe.x, probe.y);
    if (probe.z < floorAtProbe) {
        const float height = std::fabs(p0.z - at.z);
        const float k =
            std::fmin(1.0f, std::fabs(floorAtProbe - probe.z) / std::fmax(height, std::numeric_limits<float>::min()));
        const Vector moved = at + n * (Clearance * k);
        // Only the height is committed, as it always was.
        node->SetPosition(ModelNode::kAxisZ, moved);
    }
}
