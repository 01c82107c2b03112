#include "objects/tank/SOB_Tank.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/armament/BuzzerMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/GroundUnit.h"
#include "objects/frame/KindSquadron.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/tank/SquadronTank.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"
#include "terrain/render/SurfaceShadow.h"

#include <cmath>

namespace {

// The enemy relation of the sensor.
constexpr std::int32_t Enemy = 2;
constexpr std::int32_t YawAxis = 0x10;
constexpr std::int32_t PitchAxis = 0x20;
constexpr std::int32_t FlatShading = 1;

float Read(DescriptionReader& reader, const char* key)
{
    return static_cast<float>(reader.GetFloat(key, "SOB_Tank::ParseDescription"));
}

float HorizontalDistance(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The heading of a node's forward axis: counted from +y, positive toward -x.
float ForwardHeading(const ModelNode& node)
{
    Vector forward;
    node.worldRotation.GetColumnY(forward);
    return std::atan2(-forward.x, forward.y);
}

// A uniform draw between the two.
float Between(float low, float high)
{
    return low + AsinAcosTables::RandomUnit() * (high - low);
}

} // namespace

SOB_Tank::SOB_Tank(SquadronTank& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : armament(owner.armament), tankSquadron(&owner)
{
    GroundUnit::Enlist(*this, owner, KindTank, memberIndex, subKindNumber, ownVoice_);
}

// The sub-nodes leave the hull's node as they go (members go before the
// base); the lock is not released here: its target may be gone already at
// the end of the mission.
SOB_Tank::~SOB_Tank()
{
    GroundUnit::Discharge(*this, ownShadow_, ownVoice_);
}

void SOB_Tank::ParseDescription(DescriptionReader& reader)
{
    reader.SelectSection("Size");
    scaleFactor = Read(reader, "Scale");
    const float s = scaleFactor;
    // The hull, flat shaded, scaled with what will hang from it.
    reader.SelectSection("CLUSTER");
    node->SetModel(RequiredModel(ModelName(reader, "Base", "SOB_Tank::ParseDescription no base")).Clone());
    node->Scale(0, s, s, s);
    node->shadingMode = FlatShading;
    // A turret, mounted as on a gun tower; without one the fixed gun.
    const bool hasTurret = reader.SelectSection("GunTurret") != 0;
    if (hasTurret) {
        turret = SOB_GunTurret::Mount(reader, *this, *node, armament, s);
    } else {
        reader.SelectSection("CLUSTER");
        gunNode = std::make_unique<ModelNode>(GunNodeKind);
        gunNode->SetModel(RequiredModel(ModelName(reader, "Gun", "SOB_Tank::ParseDescription no gun")).Clone());
        gunNode->Scale(0, s, s, s);
        gunNode->shadingMode = FlatShading;
        gunNode->offset = Vector(Read(reader, "GunOffsetX") * s, Read(reader, "GunOffsetY") * s,
                                 Read(reader, "GunOffsetZ") * s);
        node->AddChild(gunNode.get());
        gun = std::make_unique<Weapon_Gun>(this);
        reader.SelectSection("StaticGun");
        gun->ParseDescription(reader);
        gun->ScaleMounting(s);
        gun->SetModel(armament.gun);
        // Only selected: the engine takes the armament's type.
        reader.SelectSection("Engine");
        gunEngine = std::make_unique<SOB_Engine>(this);
        gunEngine->SetType(armament.engine);
        reader.SelectSection("VolleyGun");
        volley.ParseDescription(reader);
    }
    reader.SelectSection("Defense");
    defense.ParseDescription(reader);
    reader.SelectSection("Offense");
    offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = Read(reader, "RadiusScale");
    reader.SelectSection("Kinematics");
    GroundUnit::ReadKinematics(reader, limits, minClimbingAngle, maxClimbingAngle, velocityIncrease,
                               velocityDecrease);
    reader.SelectSection("Attack");
    alignProbabilityHook = Read(reader, "AlignProbabilityHook");
    alignProbabilityCross = Read(reader, "AlignProbabilityCross");
    alignProbabilityRetain = Read(reader, "AlignProbabilityRetain");
    alignProbabilityChange = Read(reader, "AlignProbabilityChange");
    alignProbabilityHit = Read(reader, "AlignProbabilityHit");
    minAlignRadius = Read(reader, "MinAlignRadius");
    maxAlignRadius = Read(reader, "MaxAlignRadius");
    minAlignTime = Read(reader, "MinAlignTime");
    maxAlignTime = Read(reader, "MaxAlignTime");
    minAttackTime = Read(reader, "MinAttackTime");
    maxAttackTime = Read(reader, "MaxAttackTime");
    // A dark spot under the hull, which the terrain renderer lays.
    GroundUnit::ReadShadow(reader, *this, ownShadow_);
    reader.SelectSection("BuzzerMagazine");
    decoys = std::make_unique<BuzzerMagazine>(this);
    decoys->ParseDescription(reader);
    decoys->ScaleMounting(s);
    ParseNoiseClass(reader);
    lock.SetOwner(this);
}

float SOB_Tank::InState() const
{
    return scenario->Time() - tankState.time;
}

float SOB_Tank::Dt() const
{
    return scenario->TimeStep();
}

void SOB_Tank::SetState(std::int32_t code)
{
    tankState.Set(scenario != nullptr ? scenario->Time() : time, code);
}

void SOB_Tank::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    GroundUnit::PlaceOnSquadronPoint(*this);
    dustTime = 0.0f;
    dustInterval = 0.0f;
    orderIndex = -1;
    NextOrder();
    if (turret != nullptr)
        turret->Birth(owner);
    ownVoice_->Start(scenario, EngineSample, 0, -1, -1, 0);
    GroundUnit::EnterWorld(*this);
}

const SOB_Order* SOB_Tank::CurrentOrder() const
{
    return GroundUnit::CurrentOrder(tankSquadron->orders, orderIndex);
}

void SOB_Tank::NextOrder()
{
    static constexpr GroundUnit::OrderEntries entries{WaitStart,   GoToStart,   PatrolStart,    AttackStart,
                                                      AmbushStart, ArriveStart, InfiltrateStart};
    lock.Lock(nullptr);
    const std::int32_t code = GroundUnit::NextOrder(tankSquadron->orders, orderIndex, entries);
    if (code >= 0)
        SetState(code);
}

std::int32_t SOB_Tank::Update(float)
{
    time = scenario->Time();
    attacker = scenario->Steering().SensedTarget(*this);
    // 1. The weapons' own steps.
    if (turret != nullptr) {
        turret->Update(time);
    } else if (gun != nullptr) {
        gun->Update(*node, gunEngine.get());
        gunEngine->Update();
    }
    // 2. Decoys against the torpedoes locked on it while it moves about.
    const std::int32_t mode = tankState.mode;
    if (mode == 2 || mode == 4 || mode == 5 || mode == 6)
        decoys->Update(*node);
    // 3. Shock first, then the hull (both spent at once: destroyed).
    GroundUnit::CheckDamage(*this, tankState, mode, 8, DisabledStart, DestroyedStart);
    // 4. The order's end condition, in the modes that follow orders (as
    //    they are now: a tank just disabled or destroyed takes no order).
    const std::int32_t now = tankState.mode;
    if (now <= 8 && now != 3 && GroundUnit::OrderEnds(*this, CurrentOrder()))
        NextOrder();
    // 5.
    switch (tankState.mode) {
    case 0:
        WaitMode();
        break;
    case 1:
        GoToMode(false);
        break;
    case 2:
        PatrolMode();
        break;
    case 3:
        DisabledMode();
        break;
    case 4:
        AttackMode();
        break;
    case 5:
        AmbushMode();
        break;
    case 7:
        GoToMode(true);
        break;
    case 8:
        InfiltrateMode();
        break;
    case 9:
        DestroyedMode();
        break;
    default:
        // 6: no step; 10: parked.
        break;
    }
    // 6. and 7.
    return GroundUnit::EndFrame(*this, tankState, Dead);
}

// --- driving ------------------------------------------------------------------

float SOB_Tank::HorizontalDistanceTo(const Vector& p) const
{
    return HorizontalDistance(node->position, p);
}

const Vector& SOB_Tank::Avoiding(const Vector& goal)
{
    steerPoint = goal;
    scenario->Steering().FlyToPointBand(*this, minClimbingAngle, maxClimbingAngle, goal, steerPoint, 1);
    return steerPoint;
}

void SOB_Tank::DriveToward(const Vector& point, float speed)
{
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    GroundUnit::Drive(*this, limits, point, speed, &slope);
}

void SOB_Tank::SteerToward(const Vector& point, float speed, bool slope)
{
    SteerToPoint(YawAxis, limits, point);
    if (slope)
        speed = scenario->Steering().PitchScaledSpeed(*node, speed, velocityIncrease, velocityDecrease);
    ControlSpeed(limits, speed);
}

void SOB_Tank::Brake()
{
    GroundUnit::Brake(*this, limits);
}

void SOB_Tank::TrackDust()
{
    // 0.2 to 0.3 s apart, of two looks.
    static constexpr GroundUnit::DustLook look{0.2000000029802322f, 0.1000000089406968f, DustVariant,
                                               OtherDustVariant};
    GroundUnit::TrackDust(*this, limits, look, dustTime, dustInterval);
}

// --- weapons ------------------------------------------------------------------

void SOB_Tank::RestWeapons()
{
    if (turret != nullptr) {
        if (turret->Mode() != 1)
            turret->Rest();
    } else {
        RestFixedGun();
    }
}

void SOB_Tank::RestFixedGun()
{
    if (gunNode == nullptr)
        return;
    SteerNodeByError(PitchAxis, *gunNode, limits, 0.0f, -gunNode->pitch.value);
    ClampGun(RestLowStop);
}

void SOB_Tank::ClampGun(float low)
{
    // Held between the stops, its pitch speed zeroed at either.
    if (gunNode->pitch.value < low) {
        gunNode->pitch.Set(low);
        gunNode->angularVelocity[1] = 0.0f;
    } else if (gunNode->pitch.value > HighStop) {
        gunNode->pitch.Set(HighStop);
        gunNode->angularVelocity[1] = 0.0f;
    }
}

void SOB_Tank::AimFixedGun()
{
    if (gunNode == nullptr)
        return;
    Vector target;
    if (lock.target == nullptr || lock.TargetPosition(target) == 0) {
        RestFixedGun();
        return;
    }
    // Only a target ahead of the hull: the gun never turns in azimuth.
    Vector forward;
    node->worldRotation.GetColumnY(forward);
    const Vector to(target.x - node->position.x, target.y - node->position.y, target.z - node->position.z);
    if (Dot(to, forward) <= 0.0f) {
        RestFixedGun();
        return;
    }
    Vector pivot;
    gunNode->LocalToWorld(Vector(0.0f, 0.0f, 0.0f), pivot);
    float elevation = 0.0f;
    node->ElevationTo(pivot, target, elevation);
    SteerNodeByError(PitchAxis, *gunNode, limits, 0.0f, gunNode->pitch.DeltaTo(elevation));
    ClampGun(AimLowStop);
}

std::int32_t SOB_Tank::FireFixedGun()
{
    if (gunNode == nullptr || gun == nullptr)
        return 0;
    Vector target;
    if (lock.target == nullptr || lock.TargetPosition(target) == 0)
        return 0;
    // The muzzle the gun's alternating index selects; aimed at the target
    // itself, with no lead.
    Vector muzzle;
    gunNode->LocalToWorld(gun->muzzle[gun->muzzleIndex % Weapon_Gun::MaxMuzzles], muzzle);
    Vector d(target.x - muzzle.x, target.y - muzzle.y, target.z - muzzle.z);
    d.Normalize();
    Vector forward;
    gunNode->worldRotation.GetColumnY(forward);
    if (Dot(d, forward) > FireCosine) {
        if (volley.GetCurrentStep(time).state == VolleyStep::Fire)
            return gun->Fire(*gunNode, gunEngine.get(), nullptr);
        return 0;
    }
    volley.Start(time);
    return 0;
}

// --- targets ------------------------------------------------------------------

void SOB_Tank::Search()
{
    if (attacker != nullptr) {
        sensor.range = 2.0f * sensor.baseRange;
        if (sensor.Senses(attacker, Enemy) != 0)
            lock.Lock(attacker);
        sensor.range = sensor.baseRange;
        return;
    }
    if (ScenarioObject* found = sensor.ScanTargets(Enemy))
        lock.Lock(found);
}

void SOB_Tank::KeepTarget(std::int32_t orderType, ScenarioObject* candidate)
{
    const bool hunts = orderType == SOB_Order::PatrolEngage || orderType == SOB_Order::Ambush;
    // 1. An attacker the sensor perceives: the nearer of the two (while the
    //    hunted candidate is not the one locked).
    if (attacker != nullptr && attacker != lock.target && sensor.Senses(attacker, Enemy) != 0 &&
        (!hunts || candidate != lock.target))
        lock.Lock(sensor.Nearer(attacker, lock.target));
    // 2. The candidate, perceived at the base range.
    if (hunts && candidate != lock.target) {
        sensor.range = sensor.baseRange;
        if (sensor.Senses(candidate, Enemy) != 0)
            lock.Lock(candidate);
        sensor.range = 2.0f * sensor.baseRange;
    }
    // 3. Lost: back to the order's search.
    if (sensor.Senses(lock.target, Enemy) == 0) {
        lock.Lock(nullptr);
        SetState(orderType == SOB_Order::Patrol ? Patrolling
                                                : orderType == SOB_Order::Ambush ? AmbushApproach : Searching);
    }
}

// --- the modes ----------------------------------------------------------------

void SOB_Tank::WaitMode()
{
    // Braking and the order's time, the weapons at rest, then the next
    // order once the time ran out.
    const bool over = GroundUnit::Wait(*this, limits, tankState, WaitStart, Waiting, CurrentOrder(), waitTimeLeft);
    RestWeapons();
    if (over)
        NextOrder();
}

void SOB_Tank::GoToMode(bool reports)
{
    // Go to ends within MaxVelocity taken as a distance; go to and report
    // within the hull's bounding radius.
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    if (GroundUnit::GoToOrder(*this, limits, tankState, reports ? Arriving : GoingTo, CurrentOrder(), reports, slope,
                              goToPoint, speedFactor))
        NextOrder();
    RestWeapons();
    TrackDust();
}

void SOB_Tank::NextPatrolPoint()
{
    GroundUnit::NextPatrolLeg(*this, limits, CurrentOrder(), patrolCentre, patrolPoint, patrolLegTimeLeft);
}

void SOB_Tank::PatrolMode()
{
    if (tankState.code == PatrolStart)
        GroundUnit::StartPatrol(*this, limits, tankState, Patrolling, CurrentOrder(), patrolCentre, patrolTimeLeft,
                                speedFactor, patrolPoint, patrolLegTimeLeft);
    sensor.range = sensor.baseRange;
    DriveToward(Avoiding(patrolPoint), limits.maxVelocity * speedFactor);
    // Reached within twice MaxVelocity.
    const bool reached = HorizontalDistanceTo(patrolPoint) < 2.0f * limits.maxVelocity;
    if (GroundUnit::PatrolLegs(*this, limits, CurrentOrder(), reached, patrolCentre, patrolPoint, patrolLegTimeLeft,
                               patrolTimeLeft))
        NextOrder();
    RestWeapons();
    TrackDust();
    // The patrol's search, while the patrol goes on. Mended: a patrol whose
    // time ran out in this frame searched on under the next order and could
    // start an attack there, which under an order without an attack tail
    // (wait, go to) never gave its target up.
    if (tankState.mode != 2)
        return;
    Search();
    if (lock.target != nullptr)
        SetState(Widening);
}

void SOB_Tank::DisabledMode()
{
    if (tankState.code == DisabledStart) {
        sensor.range = sensor.baseRange;
        if (squadron != nullptr)
            squadron->MemberDisabled(*this);
        lock.Lock(nullptr);
        SetState(Stopping);
    }
    // Braking for StopTime s; then 770: it stands where it stopped, no
    // forces.
    GroundUnit::StopDisabled(*this, limits, tankState, Stopping, Stopped, StopTime);
}

void SOB_Tank::NextAttackPoint()
{
    // x and y only: the order's band is not applied to them. Away from the
    // waypoint reached (a copy: the new one is written over it).
    const Vector reached = attackPoint;
    scenario->Steering().RandomPointNear(attackCentre, attackRadius, reached, attackPoint);
}

Vector SOB_Tank::AlignPoint() const
{
    Vector point = node->position;
    if (lock.targetNode != nullptr)
        lock.targetNode->LocalToWorld(alignOffset, point);
    return point;
}

void SOB_Tank::ChooseAlignPoint()
{
    const ModelNode& target = *lock.targetNode;
    // The bearing of the tank from the target's nose.
    float a = 0.0f;
    target.TurnAngleTo(node->position, a);
    // A swing of 20 to 30 degrees to one side.
    float swing = AsinAcosTables::RandomUnit() * 0.1745329201221466f + 0.3490658700466156f;
    const float p = AsinAcosTables::RandomUnit();
    Vector targetForward, ownForward;
    target.worldRotation.GetColumnY(targetForward);
    node->worldRotation.GetColumnY(ownForward);
    const float k = targetForward.x * ownForward.y - targetForward.y * ownForward.x;
    const float hook = alignProbabilityHook;
    const float cross = hook + alignProbabilityCross;
    const float retain = cross + alignProbabilityRetain;
    // The change case takes whatever probability the other three leave.
    if (p < hook) {
        alignCase = 0;
        alignNegative = ForwardHeading(target) - targetHeading > 0.0f;
    } else if (p < cross) {
        alignCase = 1;
        alignNegative = a < 0.0f;
    } else if (p < retain) {
        alignCase = 2;
        alignNegative = k >= 0.0f;
    } else {
        alignCase = 3;
        alignNegative = k < 0.0f;
    }
    if (alignNegative)
        swing = -swing;
    const float turned = a + swing;
    const float distance = Between(minAlignRadius, maxAlignRadius);
    alignOffset = Vector(-std::sin(turned) * distance, std::cos(turned) * distance, 0.0f);
    alignDistance = HorizontalDistanceTo(AlignPoint());
    alignTime = Between(minAlignTime, maxAlignTime);
}

void SOB_Tank::AttackMode()
{
    const SOB_Order* order = CurrentOrder();
    const float dt = Dt();
    const float top = limits.maxVelocity * speedFactor;
    switch (tankState.code) {
    case AttackStart:
        if (order != nullptr) {
            bandLow = order->minHeight * 32.0f;
            bandHigh = order->maxHeight * 32.0f;
            attackCentre = KindSquadron::OrderCellCentre(*scenario, *order);
            attackTimeLeft = order->duration;
            attackRadius = order->radius * 32.0f;
            speedFactor = order->velocity * 0.01f;
            enemyCandidate = KindSquadron::RandomLiveMemberOf(scenario, order->enemy);
        }
        attackPoint = attackCentre;
        attackLegTimeLeft =
            HorizontalDistanceTo(attackCentre) / (limits.maxVelocity * speedFactor * 0.25f);
        SetState(Searching);
        [[fallthrough]];
    case Searching: {
        sensor.range = sensor.baseRange;
        SteerToward(Avoiding(attackPoint), limits.maxVelocity * speedFactor, true);
        // Mended: the waypoints carry no height, so they are reached
        // horizontally (in space one far below a hull on a slope never was).
        attackLegTimeLeft -= dt;
        if (HorizontalDistanceTo(attackPoint) < 2.0f * limits.maxVelocity || attackLegTimeLeft < 0.0f)
            NextAttackPoint();
        if (sensor.Senses(enemyCandidate, Enemy) != 0)
            lock.Lock(enemyCandidate);
        else
            Search();
        if (lock.target != nullptr)
            SetState(Widening);
        break;
    }
    case Widening:
        sensor.range = 2.0f * sensor.baseRange;
        if (lock.targetNode != nullptr)
            targetHeading = ForwardHeading(*lock.targetNode);
        SetState(ChooseAlign);
        break;
    case NoteHeading:
        if (lock.targetNode != nullptr)
            targetHeading = ForwardHeading(*lock.targetNode);
        SetState(ChooseAlign);
        break;
    case ChooseAlign:
        if (lock.targetNode == nullptr)
            break;
        ChooseAlignPoint();
        SetState(Aligning);
        [[fallthrough]];
    case Aligning: {
        if (lock.targetNode == nullptr)
            break;
        const Vector point = AlignPoint();
        const float left = HorizontalDistanceTo(point);
        // Half speed at the start and near the point, full speed halfway.
        float q = alignDistance > 0.0f ? left / alignDistance : 1.0f;
        if (q > 1.0f)
            q = 1.0f;
        if (q > 0.5f)
            q = 1.0f - q;
        alignSpeed = (q + 0.5f) * top;
        SteerToward(Avoiding(point), alignSpeed, true);
        if (left < limits.maxVelocity || InState() > alignTime)
            SetState(DrawRun);
        if (defense.Kinetic(0).change != 0)
            SetState(AsinAcosTables::RandomUnit() < alignProbabilityHit ? NoteHeading : DrawRun);
        break;
    }
    case DrawRun:
        attackSpeed = Between(limits.minVelocity, limits.maxVelocity);
        attackTime = Between(minAttackTime, maxAttackTime);
        SetState(Running);
        [[fallthrough]];
    case Running: {
        Vector target = node->position;
        lock.TargetPosition(target);
        SteerToward(Avoiding(target), attackSpeed * speedFactor, true);
        if (HorizontalDistanceTo(target) < limits.maxVelocity || InState() > attackTime)
            SetState(NoteHeading);
        break;
    }
    default:
        break;
    }
    AttackTail();
}

void SOB_Tank::AttackTail()
{
    const SOB_Order* order = CurrentOrder();
    const std::int32_t type = order != nullptr ? order->type : SOB_Order::Empty;
    const float dt = Dt();
    switch (type) {
    case SOB_Order::Patrol:
        KeepTarget(type, nullptr);
        patrolTimeLeft -= dt;
        if (patrolTimeLeft < 0.0f)
            NextOrder();
        break;
    case SOB_Order::PatrolEngage:
        if (tankState.code != Searching)
            KeepTarget(type, enemyCandidate);
        attackTimeLeft -= dt;
        if (attackTimeLeft < 0.0f)
            NextOrder();
        break;
    case SOB_Order::Ambush:
        KeepTarget(type, ambushCandidate);
        ambushTimeLeft -= dt;
        if (ambushTimeLeft < 0.0f)
            NextOrder();
        break;
    default:
        break;
    }
    // The weapons: the turret attacks the lock, the fixed gun aims and, on
    // the run, fires.
    if (tankState.mode == 4) {
        if (turret != nullptr) {
            if (turret->Mode() != 4)
                turret->Attack(&lock);
        } else {
            AimFixedGun();
            if (tankState.code == Running)
                FireFixedGun();
        }
    }
    ApplyForces(limits);
    GroundUnit::FollowGround(*this);
    TrackDust();
}

void SOB_Tank::AmbushMode()
{
    const SOB_Order* order = CurrentOrder();
    bool onGround = false;
    if (tankState.code == AmbushStart) {
        if (order != nullptr) {
            bandLow = order->minHeight * 32.0f;
            bandHigh = order->maxHeight * 32.0f;
            ambushPoint = KindSquadron::OrderCellCentre(*scenario, *order);
            ambushPoint.z += bandLow;
            ambushTimeLeft = order->duration;
            speedFactor = order->velocity * 0.01f;
            // The cardinal codes' headings are the turret's sector centres:
            // 2 east (-pi/2), 4 south (-pi), 6 west (+pi/2), any other north.
            ambushHeading = SOB_GunTurret::SectorCentre(order->cardinal);
            ambushCandidate = KindSquadron::RandomLiveMemberOf(scenario, order->enemy);
        }
        SetState(AmbushApproach);
    }
    switch (tankState.code) {
    case AmbushApproach: {
        sensor.range = sensor.baseRange;
        // Not slope-corrected.
        SteerToward(Avoiding(ambushPoint), limits.maxVelocity * speedFactor, false);
        onGround = true;
        TrackDust();
        const Vector& p = node->position;
        const Vector d(p.x - ambushPoint.x, p.y - ambushPoint.y, p.z - ambushPoint.z);
        // A point MaxVelocity or more above the floor is never reached.
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < limits.maxVelocity) {
            savedNoise = noise;
            noise = 0.0f;
            SetState(AmbushSettle);
        }
        break;
    }
    case AmbushSettle:
        if (SteerByError(YawAxis | PitchAxis, limits, 0, node->heading.DeltaTo(ambushHeading),
                         -node->pitch.value) != 0)
            SetState(AmbushLying);
        else
            onGround = true;
        ControlSpeed(limits, 0.0f);
        break;
    default:
        ControlSpeed(limits, 0.0f);
        break;
    }
    if (sensor.Senses(ambushCandidate, Enemy) != 0)
        lock.Lock(ambushCandidate);
    else
        Search();
    if (lock.target != nullptr) {
        // Sprung while settling, it is heard again; from lying in wait it
        // stays silent.
        if (tankState.code == AmbushSettle)
            noise = savedNoise;
        SetState(DrawRun);
    }
    ApplyForces(limits);
    if (onGround)
        GroundUnit::FollowGround(*this);
    ambushTimeLeft -= Dt();
    if (ambushTimeLeft < 0.0f)
        NextOrder();
}

void SOB_Tank::InfiltrateMode()
{
    const SOB_Order* order = CurrentOrder();
    if (tankState.code == InfiltrateStart) {
        if (!GroundUnit::StartInfiltration(*this, tankState, Approaching, order, speedFactor, infiltrationTimeLeft,
                                           infiltrationTarget)) {
            NextOrder();
            return;
        }
        Brake();
        RestWeapons();
        TrackDust();
        return;
    }
    const GroundUnit::Slope slope{velocityIncrease, velocityDecrease};
    const GroundUnit::Infiltration answer =
        GroundUnit::InfiltrationStep(*this, limits, tankState, Approaching, Staying, infiltrationTarget, order,
                                     limits.maxVelocity * speedFactor, slope, infiltrationTimeLeft);
    if (answer == GroundUnit::Infiltration::Gone || answer == GroundUnit::Infiltration::Infiltrated)
        NextOrder();
    // A target gone ends the step here, the weapons and the dust left.
    if (answer == GroundUnit::Infiltration::Gone)
        return;
    RestWeapons();
    TrackDust();
}

void SOB_Tank::DestroyedMode()
{
    // Braking, the turn damped, on the floor; the lock is kept, so that a
    // turret goes on firing until the end.
    ControlSpeed(limits, 0.0f);
    SteerByError(YawAxis, limits, 0, 0.0f, 0.0f);
    ApplyForces(limits);
    GroundUnit::FollowGround(*this);
    GroundUnit::WreckSequence(*this, tankState, DestroyedStart, Dead);
}

// --- parking ------------------------------------------------------------------

std::int32_t SOB_Tank::Park(float now)
{
    (void)ScenarioObject::Park(now);
    time = now;
    // Mode 9 on: destroyed or parked. The lock goes with the parking.
    if (!GroundUnit::Park(tankState, now, 9, Parked))
        return 0;
    lock.Lock(nullptr);
    return 1;
}

std::int32_t SOB_Tank::Wake(float now)
{
    (void)ScenarioObject::Wake(now);
    time = now;
    // The current order again from its first state.
    orderIndex -= 1;
    NextOrder();
    return 1;
}

void SOB_Tank::Die()
{
    lock.Lock(nullptr);
    ScenarioObject::Die();
}
