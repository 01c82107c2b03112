/*
 * Runs a carrier-mounted gun turret as a state machine keyed by its behaviour code, whose mode is
 * code / 256. The constructor loads and parses the member file, building the body node with ArmR
 * and an optional ArmL under it, plus one gun and one engine per arm. Birth links the node under
 * the carrier and enters the grid. Each frame the carrier calls Operate, which takes a new order,
 * checks the shields, runs the handler of the current mode, then updates the arm guns and engines.
 * Aim, FireTest and TurnTo share the body heading and ArmR pitch, and CopyArm mirrors ArmR onto
 * ArmL after each of them.
 */
#include "objects/turret/SOB_Turret.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/KindSquadron.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"

#include <cmath>

namespace {

constexpr float Pi = 3.1415927f;
// Timer value standing for no limit; the wait, patrol and attack timers count it down like any
// other.
constexpr float Forever = 1.0e6f;
// Axis selectors for SteerNodeByError and TurnNodeDirect: yaw drives the body node, pitch drives
// ArmR.
constexpr std::int32_t YawFlag = 0x10;
constexpr std::int32_t PitchFlag = 0x20;
// The front half: a target whose azimuth lies further off the rest
// heading than this is not followed.
constexpr float FrontHalf = 1.570796370506286f;
// Cosine of the firing cone (about 14 degrees).
constexpr float FireCone = 0.97f;
// Relation code given to the sensor's FindTarget and Senses so that they consider enemies only.
constexpr std::int32_t Enemy = 2;

// A value in [0, 1) when Rand returns 0..32767; the pauses use 0.5 + 2 * Draw(), giving 0.5 to
// just under 2.5 seconds.
float Draw()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

// Signed turn from one angle to another; Aim and TurnTo use it as the error to steer by.
float Delta(float from, float to)
{
    return Angle(from).DeltaTo(to);
}

// Lowercases first, so "No" and "NO" also match; member files use this word for an absent arm and
// for hard steering.
bool IsNo(const TextString& text)
{
    return Compare(text.Lower().CStr(), "no") == 0;
}

// One step of the destruction sequence: up to three explosions and the
// delay before the next step.
struct Blast {
    std::int32_t variant;
    float factor;
};
struct DestroyStep {
    Blast blasts[3];
    // Only the first count entries of blasts are spawned; the rest are zero fillers.
    std::int32_t count;
    // How long the next step waits in its own state before it runs.
    float delay;
};
// Indexed by code - DestroyedStart. In state 1024 + k, row k runs and moves the turret to 1025 +
// k, so the last row leads to 1030, which Update turns into Die.
constexpr DestroyStep DestroySteps[6] = {
    {{{10, 0.6f}, {13, 0.6f}, {13, 0.6f}}, 3, 0.4f}, // 1024
    {{{14, 0.5f}, {0, 0.0f}, {0, 0.0f}}, 1, 0.5f},   // 1025
    {{{10, 0.4f}, {13, 0.4f}, {13, 0.7f}}, 3, 0.4f}, // 1026
    {{{14, 0.3f}, {0, 0.0f}, {0, 0.0f}}, 1, 0.3f},   // 1027
    {{{11, 0.6f}, {0, 0.0f}, {0, 0.0f}}, 1, 0.4f},   // 1028
    {{{14, 0.1f}, {11, 0.4f}, {0, 0.0f}}, 2, 0.0f},  // 1029
};

} // namespace

SOB_Turret::SOB_Turret(const TextString& fileName, ScenarioObject* carrierObject, Squadron* owner,
                       std::int32_t memberIndex, std::int32_t subKindNumber)
    : carrier(carrierObject), fileName_(fileName)
{
    // A turret without a squadron gets NoParty.
    SetKind(KindTurret, subKindNumber, owner != nullptr ? owner->party : NoParty);
    InitCollisionMask();
    squadron = owner;
    index = memberIndex;
    DescriptionReader reader;
    // The file is read in the constructor, so the node tree, guns and limits exist before Birth.
    KindSquadron::LoadMemberFile(reader, fileName);
    ParseDescription(reader);
    // voice_ owns the voice and the base's voice pointer only borrows it, which is why the
    // destructor clears voice before resetting voice_.
    voice_ = std::make_unique<SoundVoice>(this);
    voice = voice_.get();
}

SOB_Turret::~SOB_Turret()
{
    // The models are the nodes' own clones here; they go with the nodes.
    // Children leave the body before it goes.
    armLNode_.reset();
    armRNode_.reset();
    bodyNode_.reset();
    armRGun.reset();
    armLGun.reset();
    armREngine.reset();
    armLEngine.reset();
    voice = nullptr;
    voice_.reset();
}

void SOB_Turret::ParseDescription(DescriptionReader& reader)
{
    const char* const message = "SOB_Turret::ParseDescription missing key";
    // Each GetFloat and GetString reads from the section selected last, so the order of
    // SelectSection calls below matters.
    reader.SelectSection("Size");
    scale = static_cast<float>(reader.GetFloat("Scale", message));
    reader.SelectSection("CLUSTER");
    const TextString bodyName = ModelName(reader, "Body", message);
    const TextString armRName = ModelName(reader, "ArmR", message);
    const TextString armLName = ModelName(reader, "ArmL", message);
    // ArmR named "no" stops the mission; ArmL named "no" only skips the left arm further down.
    if (IsNo(armRName)) {
        TextString reason("turret ");
        reason += fileName_;
        reason += " has no ArmR";
        // Section 0 is passed when the turret has no squadron.
        KindSquadron::StopScenario(squadron != nullptr ? squadron->section : 0, reason);
    }
    bodyNode_ = std::make_unique<ModelNode>(1);
    body = bodyNode_.get();
    body->shadingMode = 1;
    // Each node gets its own clone, so the models belong to the nodes, as the destructor expects.
    body->SetModel(RequiredModel(bodyName).Clone());
    body->offset.x = static_cast<float>(reader.GetFloat("BodyOffsetX", message));
    body->offset.y = static_cast<float>(reader.GetFloat("BodyOffsetY", message));
    body->offset.z = static_cast<float>(reader.GetFloat("BodyOffsetZ", message));
    // ArmR, its gun and engine.
    armRNode_ = std::make_unique<ModelNode>(2);
    armR = armRNode_.get();
    armR->shadingMode = 1;
    armR->SetModel(RequiredModel(armRName).Clone());
    armR->offset.x = static_cast<float>(reader.GetFloat("ArmROffsetX", message));
    armR->offset.y = static_cast<float>(reader.GetFloat("ArmROffsetY", message));
    armR->offset.z = static_cast<float>(reader.GetFloat("ArmROffsetZ", message));
    body->AddChild(armR);
    armRGun = std::make_unique<Weapon_Gun>(this);
    // StaticGun replaces CLUSTER as the current section, so the ArmL offsets below need CLUSTER
    // selected again.
    reader.SelectSection("StaticGun");
    armRGun->ParseDescription(reader);
    armRGun->ParseModel(reader);
    // The gun mounting takes the same Scale that is applied to the whole node tree further down.
    armRGun->ScaleMounting(scale);
    armREngine = std::make_unique<SOB_Engine>(this);
    reader.SelectSection("Engine");
    armREngine->ParsePlayerDescription(reader);
    // ArmL is optional: "no" leaves armL, armLGun and armLEngine null, which Operate, CopyArm,
    // MuzzlePoint and FireTest all test before use.
    if (!IsNo(armLName)) {
        reader.SelectSection("CLUSTER");
        armLNode_ = std::make_unique<ModelNode>(3);
        armL = armLNode_.get();
        armL->shadingMode = 1;
        armL->SetModel(RequiredModel(armLName).Clone());
        armL->offset.x = static_cast<float>(reader.GetFloat("ArmLOffsetX", message));
        armL->offset.y = static_cast<float>(reader.GetFloat("ArmLOffsetY", message));
        armL->offset.z = static_cast<float>(reader.GetFloat("ArmLOffsetZ", message));
        body->AddChild(armL);
        armLGun = std::make_unique<Weapon_Gun>(this);
        reader.SelectSection("StaticGun");
        // Both arms read the same StaticGun and Engine sections, so the two guns and engines are
        // set up alike.
        armLGun->ParseDescription(reader);
        armLGun->ParseModel(reader);
        armLGun->ScaleMounting(scale);
        armLEngine = std::make_unique<SOB_Engine>(this);
        reader.SelectSection("Engine");
        armLEngine->ParsePlayerDescription(reader);
    }
    // The body joins the object's node only after the arms are attached; the uniform scale then
    // applies to the whole tree.
    node->AddChild(body);
    node->Scale(0, scale, scale, scale);
    // Defense and Offense are optional; when a section is absent, the existing values stay.
    if (reader.SelectSection("Defense"))
        defense.ParseDescription(reader);
    if (reader.SelectSection("Offense"))
        offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", message));
    reader.SelectSection("VolleyGun");
    volley.ParseDescription(reader);
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(limits, reader);
    // Any value other than "no" picks acceleration steering in Aim; "no" turns the node directly
    // by the error.
    softBody = IsNo(reader.GetString("SoftBodyAdjust", message)) ? 0 : 1;
    softArm = IsNo(reader.GetString("SoftArmRAdjust", message)) ? 0 : 1;
    ParseNoiseClass(reader);
    reader.SelectSection("Sensor");
    sensor.ParseDescription(reader);
    sensor.SetOwner(this);
    lock.SetOwner(this);
}

void SOB_Turret::Birth(Scenario& s)
{
    // Mounted as its own root: the transform follows the carrier's node.
    if (node->Root() == node.get() && carrier != nullptr)
        carrier->Node().LinkChild(node.get());
    ScenarioObject::Birth(s);
    EnterWorld(*s.Grid());
    nodeUpdate = 0;
    torpedoLockers.SetCapacity(s.AttackerLockCapacity());
    otherLockers.SetCapacity(s.AttackerLockCapacity());
    // Clearing both pointers makes the first order the carrier hands over count as new in
    // TakeOrder.
    order = nullptr;
    lastOrder = nullptr;
    Idle1();
}

void SOB_Turret::SetState(std::int32_t code)
{
    // The state keeps the time along with the code; TimeInState measures against that time.
    behaviour.Set(time, code);
}

void SOB_Turret::Idle1()
{
    // State 1 lies in mode 0, so the next Operate runs WaitMode, which turns to rest and settles
    // in 2.
    lock.Lock(nullptr);
    waitTimer = Forever;
    SetState(Idle);
}

std::int32_t SOB_Turret::Update(float now)
{
    time = now;
    // Only state 1030 ends the object; in every other state the frame's work is left to Operate.
    if (behaviour.code == DestroyedEnd) {
        Die();
        return 1;
    }
    return 0;
}

std::int32_t SOB_Turret::Park(float now)
{
    time = now;
    // Disabled and destroyed turrets keep their state and answer 0. The others forget the last
    // order, so the same order is taken afresh after parking.
    if (behaviour.mode >= ModeDisabled)
        return 0;
    lastOrder = nullptr;
    Idle1();
    return 1;
}

std::int32_t SOB_Turret::Wake(float now)
{
    time = now;
    // Unlike Park, Wake does not test the mode.
    Idle1();
    return 1;
}

void SOB_Turret::Reset()
{
    Idle1();
}

void SOB_Turret::Die()
{
    lock.Lock(nullptr);
    // A turret is no member of any squadron: its end counts no loss.
    squadron = nullptr;
    ScenarioObject::Die();
}

void SOB_Turret::Operate()
{
    // Without a scenario, the time last set by Update, Park or Wake stays.
    if (scenario != nullptr)
        time = scenario->Time();
    // Orders and damage are checked only up to mode 3. Damage comes after the order, so a shield
    // loss overrides the order's start state in the same frame; a destroyed turret only plays out
    // its sequence.
    if (behaviour.mode <= ModeDisabled) {
        TakeOrder();
        CheckDamage();
    }
    // The mode is read after TakeOrder and CheckDamage, so any state they set is handled in this
    // same frame.
    switch (behaviour.mode) {
    case ModeWait:
        WaitMode();
        break;
    case ModeSearch:
        SearchMode();
        break;
    case ModeAttack:
        AttackMode();
        break;
    case ModeDisabled:
        DisabledMode();
        break;
    case ModeDestroyed:
        DestroyedMode();
        break;
    default:
        break;
    }
    // Each frame the turret is hit counts as a hit of the carrier's
    // squadron (a dead turret has none left to report to).
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    // Guns and engines update every frame in every mode, disabled and destroyed included.
    armRGun->Update(*armR, armREngine.get());
    armREngine->Update();
    if (armL != nullptr) {
        armLGun->Update(*armL, armLEngine.get());
        armLEngine->Update();
    }
}

void SOB_Turret::TakeOrder()
{
    if (order == nullptr) {
        Idle1();
        return;
    }
    // Seeing the same order pointer again keeps the running state; only a new pointer restarts at
    // its start state. For example, an Escort order gives 260, which SearchMode treats like the
    // other starts.
    if (order == lastOrder)
        return;
    lastOrder = order;
    switch (order->type) {
    case SOB_Order::Wait:
        SetState(WaitStart);
        break;
    case SOB_Order::GoTo:
        SetState(GoToStart);
        break;
    case SOB_Order::Patrol:
        SetState(PatrolStart);
        break;
    case SOB_Order::PatrolEngage:
        SetState(AttackStart);
        break;
    case SOB_Order::Escort:
        SetState(EscortStart);
        break;
    case SOB_Order::GoToArrive:
        SetState(ArriveStart);
        break;
    case SOB_Order::GoToInfiltrate:
        SetState(InfiltrateStart);
        break;
    default:
        Idle1();
        break;
    }
}

void SOB_Turret::CheckDamage()
{
    // Both tests run, so when both shields are exhausted the second call wins and the state is
    // 1024. A turret already in mode 3 is not set back to 768.
    if (defense.Shock(0).strength <= 0 && behaviour.mode != ModeDisabled)
        SetState(DisabledStart);
    // Once the state is 1024, mode 4 keeps Operate from calling this again, so the sequence is not
    // restarted.
    if (defense.Kinetic(0).strength <= 0)
        SetState(DestroyedStart);
}

void SOB_Turret::WaitMode()
{
    switch (behaviour.code) {
    case WaitStart:
        // A wait order runs for its duration; without an order the timer is 1e6.
        waitTimer = order != nullptr ? order->duration : Forever;
        // Start and idle both settle into 2 once the body and arm are back at heading 0 and pitch
        // 0.
        if (TurnTo(0.0f, 0.0f) == 1)
            SetState(Waiting);
        break;
    case Idle:
        if (TurnTo(0.0f, 0.0f) == 1)
            SetState(Waiting);
        break;
    default:
        break;
    }
    // The timer runs in every wait state; on expiry Idle1 restarts at 1 with a new 1e6 timer.
    waitTimer -= scenario->TimeStep();
    if (waitTimer < 0.0f)
        Idle1();
}

void SOB_Turret::SearchMode()
{
    switch (behaviour.code) {
    case PatrolStart:
    case GoToStart:
    case ArriveStart:
    case InfiltrateStart:
    case EscortStart:
        // All five order starts share one search, which resets the heading and sense before the
        // first turn.
        patrolHeading = 0.0f;
        patrolSense = 0.0f;
        // Only a patrol order searches for its duration.
        patrolTimer = behaviour.code == PatrolStart && order != nullptr ? order->duration : Forever;
        SetState(SearchTurn);
        break;
    case SearchTurn:
        if (TurnTo(patrolHeading, 0.0f) == 1)
            SetState(SearchPauseStart);
        break;
    case SearchPauseStart:
        // From 0.5 to just under 2.5 seconds, drawn anew at each pause.
        patrolPause = 0.5f + 2.0f * Draw();
        SetState(SearchPause);
        // Falls through at once: TimeInState is 0 right after SetState, so the pause never ends in
        // the frame it starts.
        [[fallthrough]];
    case SearchPause:
        if (TimeInState() > patrolPause) {
            // The next search heading comes from RandomTurn, given the current heading and sense.
            scenario->Steering().RandomTurn(patrolHeading, patrolSense, 0);
            SetState(SearchTurn);
        }
        break;
    default:
        break;
    }
    // Acquire runs in every search state, so a target can be locked mid-turn. A granted lock sets
    // 516, which is in mode 2.
    Acquire();
    // The timer is patrolTimer, which the attack tail also counts down for Patrol and Escort.
    patrolTimer -= scenario->TimeStep();
    if (patrolTimer < 0.0f)
        Idle1();
}

void SOB_Turret::Retaliate()
{
    scenario->Steering().LockSensedTarget(*this, sensor, lock);
}

void SOB_Turret::Acquire()
{
    Retaliate();
    // FindTarget gets the current target, which Retaliate may have just set.
    ScenarioObject* found = sensor.FindTarget(lock.target, Enemy);
    // A nonzero result from Lock means the lock was granted.
    if (found != nullptr && lock.Lock(found) != 0)
        SetState(Engaged);
}

void SOB_Turret::AttackMode()
{
    const std::int32_t code = behaviour.code;
    // Handled before the switch, so its next state, 513, runs in the same frame.
    if (code == AttackStart) {
        attackHeading = 0.0f;
        attackSense = 0.0f;
        attackTimer = order != nullptr ? order->duration : Forever;
        // A random live member of the order's enemy squadron; it is preferred over the sensor's
        // pick while it is sensed.
        candidate = order != nullptr ? KindSquadron::RandomLiveMemberOf(scenario, order->enemy) : nullptr;
        SetState(AttackTurn);
    }
    switch (behaviour.code) {
    case AttackTurn:
        if (TurnTo(attackHeading, 0.0f) == 1)
            SetState(AttackPauseStart);
        // The candidate is tried first; if it did not become the lock target, retaliation and the
        // sensor's pick may fill the lock instead.
        if (candidate != nullptr && sensor.Senses(candidate, Enemy) != 0)
            lock.Lock(candidate);
        if (candidate == nullptr || candidate != lock.target) {
            Retaliate();
            if (ScenarioObject* found = sensor.FindTarget(lock.target, Enemy))
                lock.Lock(found);
        }
        // Any lock, whether kept or new, moves the turret to 516, even after a pause has just
        // started.
        if (lock.target != nullptr)
            SetState(Engaged);
        break;
    case AttackPauseStart:
        attackPause = 0.5f + 2.0f * Draw();
        SetState(AttackPause);
        [[fallthrough]];
    case AttackPause:
        if (TimeInState() > attackPause) {
            scenario->Steering().RandomTurn(attackHeading, attackSense, 0);
            SetState(AttackTurn);
        }
        break;
    case Engaged:
        // A locked target that is no longer Alive is neither aimed at nor fired on; the tail below
        // decides whether to drop it.
        if (lock.target != nullptr && lock.target->state == Alive) {
            Aim();
            FireTest();
        }
        break;
    default:
        break;
    }
    // The tail, by the order last taken.
    const std::int32_t type = lastOrder != nullptr ? lastOrder->type : SOB_Order::Empty;
    const float dt = scenario->TimeStep();
    // Patrol and Escort reach mode 2 through Acquire. Here the turret retaliates, drops a target
    // it no longer senses and returns to the search at 261.
    if (type == SOB_Order::Patrol || type == SOB_Order::Escort) {
        Retaliate();
        if (sensor.Senses(lock.target, Enemy) == 0) {
            lock.Lock(nullptr);
            SetState(SearchTurn);
        }
        patrolTimer -= dt;
        if (patrolTimer < 0.0f)
            Idle1();
    } else if (type == SOB_Order::PatrolEngage) {
        // PatrolEngage re-checks only while engaged: the candidate when sensed, else the sensor's
        // pick. With no target at all, it goes back to 513.
        if (behaviour.code == Engaged) {
            if (candidate != nullptr && sensor.Senses(candidate, Enemy) != 0)
                lock.Lock(candidate);
            else
                lock.Lock(nullptr);
            if (candidate == nullptr || candidate != lock.target) {
                Retaliate();
                lock.Lock(sensor.FindTarget(lock.target, Enemy));
            }
            if (lock.target == nullptr)
                SetState(AttackTurn);
        }
        attackTimer -= dt;
        if (attackTimer < 0.0f)
            Idle1();
    }
}

void SOB_Turret::DisabledMode()
{
    if (behaviour.code == DisabledStart) {
        // The lock is dropped once, on entry.
        lock.Lock(nullptr);
        SetState(Lowering);
    }
    // TurnTo holds the pitch at 0: the arm rests there and the turret stays
    // in 769, as the original does.
    if (behaviour.code == Lowering && TurnTo(0.0f, DisabledPitch) == 1)
        SetState(Lowered);
}


void SOB_Turret::DestroyedMode()
{
    const std::int32_t code = behaviour.code;
    // At 1030 and beyond there is nothing to do; Update ends the object in 1030.
    if (code >= DestroyedEnd)
        return;
    // Step 1024 runs at once. Each later step waits the delay its predecessor set; for example,
    // 1024 sets 0.4, so 1025 runs once it has been in its state more than 0.4.
    if (code != DestroyedStart && !(TimeInState() > stepDelay))
        return;
    const DestroyStep& step = DestroySteps[code - DestroyedStart];
    SOB_ExplosionServer& explosions = *scenario->GetExplosionServer();
    for (std::int32_t k = 0; k < step.count; ++k)
        explosions.SpawnScattered(*node, step.blasts[k].variant, step.blasts[k].factor);
    // Steps 1026 and 1029 also throw debris, each with its own angle range for ThrowDebris.
    if (code == DestroyedStart + 2)
        for (std::int32_t variant : {55, 40, 39})
            KindSquadron::ThrowDebris(*this, variant, Pi / 5.0f, 2.0f * Pi / 5.0f);
    if (code == DestroyedStart + 5)
        for (std::int32_t variant : {38, 55, 40, 39})
            KindSquadron::ThrowDebris(*this, variant, 0.0f, Pi / 5.0f);
    stepDelay = step.delay;
    // The codes are consecutive, so after 1029 the state is 1030.
    SetState(code + 1);
}

Vector SOB_Turret::LeadPoint(const Vector& muzzle) const
{
    // Callers reach this only with lock.target non-null and Alive.
    const ModelNode& target = *lock.targetNode;
    Vector point;
    float t = 0.0f;
    // ArmR's shot speed stands for both arms. A zero result means no catch point, and the target's
    // current position is used instead.
    if (scenario->Steering().IntersectRaySphere(muzzle, armRGun->GetShotVelocity(), target.position,
                                                target.velocity, point, t) == 0)
        point = target.position;
    return point;
}

void SOB_Turret::CopyArm()
{
    // Only the pitch and the three rates are copied, each time after ArmR has been clamped.
    if (armL == nullptr)
        return;
    armL->pitch.Set(armR->pitch.value);
    for (int i = 0; i < 3; ++i)
        armL->angularVelocity[i] = armR->angularVelocity[i];
}

void SOB_Turret::Aim()
{
    Vector muzzle;
    MuzzlePoint(muzzle);
    Vector lead = LeadPoint(muzzle);
    // For a target with a base origin, the aim point is raised by 0.4 of its node radius.
    if (lock.target->HasBaseOrigin())
        lead.z += 0.4f * lock.targetNode->radius;
    float azimuth = 0.0f;
    float elevation = 0.0f;
    // Azimuth and elevation are measured from the turret's own node position.
    node->AimAngles(node->position, lead, azimuth, elevation);
    // More than pi/2 off the rest heading 0, the turret turns back to rest instead of tracking;
    // for example, a target at azimuth 2.0 rad sends it to heading 0.
    if (std::abs(Delta(0.0f, azimuth)) > FrontHalf) {
        TurnTo(0.0f, 0.0f);
        return;
    }
    const float yawError = Delta(body->heading.value, azimuth);
    if (softBody != 0)
        SteerNodeByError(YawFlag, *body, limits, yawError, 0.0f);
    else
        TurnNodeDirect(YawFlag, *body, limits, Vector(yawError, 0.0f, 0.0f));
    const float pitchError = Delta(armR->pitch.value, elevation);
    if (softArm != 0)
        SteerNodeByError(PitchFlag, *armR, limits, 0.0f, pitchError);
    else
        TurnNodeDirect(PitchFlag, *armR, limits, Vector(0.0f, pitchError, 0.0f));
    // Below about -2 degrees the pitch is pinned at LowStop and its rate is zeroed. FireTest reads
    // that exact value as the arm at its stop and holds fire.
    if (armR->pitch.value < -0.03490658601125082f) {
        armR->pitch.Set(LowStop);
        armR->angularVelocity[1] = 0.0f;
    } else if (armR->pitch.value > HighStop) {
        armR->pitch.Set(HighStop);
        armR->angularVelocity[1] = 0.0f;
    }
    CopyArm();
}

void SOB_Turret::FireTest()
{
    if (armR->pitch.value == LowStop)
        return;
    Vector muzzle;
    MuzzlePoint(muzzle);
    Vector d = LeadPoint(muzzle) - muzzle;
    d.Normalize();
    // Fires only when the unit vector to the lead point lies within the cone around ArmR's forward
    // axis. While outside it, the volley is restarted every frame.
    if (Dot(d, armR->forward) > FireCone) {
        // Shots go out only in the volley's Fire steps, and both arms fire together.
        if (volley.GetCurrentStep(time).state == VolleyStep::Fire) {
            armRGun->Fire(*armR, armREngine.get(), nullptr);
            if (armL != nullptr)
                armLGun->Fire(*armL, armLEngine.get(), nullptr);
        }
    } else {
        volley.Start(time);
    }
}

std::int32_t SOB_Turret::TurnTo(float heading, float pitch)
{
    const float yawError = Delta(body->heading.value, heading);
    const float pitchError = Delta(armR->pitch.value, pitch);
    // Both axes steer by acceleration here, whatever softBody and softArm say.
    const std::int32_t a = SteerNodeByError(YawFlag, *body, limits, yawError, 0.0f);
    const std::int32_t b = SteerNodeByError(PitchFlag, *armR, limits, 0.0f, pitchError);
    // The pitch is held in [0, HighStop] here, a tighter range than Aim's lower stop.
    if (armR->pitch.value < 0.0f) {
        armR->pitch.Set(0.0f);
        armR->angularVelocity[1] = 0.0f;
    } else if (armR->pitch.value > HighStop) {
        armR->pitch.Set(HighStop);
        armR->angularVelocity[1] = 0.0f;
    }
    CopyArm();
    // 1 only when both steering calls report arrival.
    return a == 1 && b == 1 ? 1 : 0;
}

void SOB_Turret::MuzzlePoint(Vector& out) const
{
    armR->LocalToWorld(armRGun->meanMuzzle, out);
    if (armL != nullptr) {
        Vector left;
        armL->LocalToWorld(armLGun->meanMuzzle, left);
        out = (out + left) * 0.5f;
    }
}

void SOB_Turret::StartVoice()
{
    voice_->Start(scenario, VoiceSample, 0, -1, -1, 3);
}

void SOB_Turret::StopVoice()
{
    voice_->Stop();
}
