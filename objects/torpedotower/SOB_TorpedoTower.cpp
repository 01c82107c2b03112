/*
 * Runs a fixed torpedo tower: its turret (SOB_TorpedoTurret) turns and launches, while the tower
 * picks headings and targets from its current order. Each Update steps the turret, checks damage,
 * then runs the current mode's step: wait (0), watch (1), disabled (2), hunt (3) or wreck (4).
 * Watch and hunt share one sweep: turn to the order's cardinal heading, pause a random time, make
 * a random turn about it, and repeat. A watch that finds a target goes to Attacking, which the
 * hunt steps handle, and HuntTail sends it back to the sweep once the target is lost.
 * ParseDescription builds the turret, so it must run before BirthTurret or Update, which use the
 * turret unchecked.
 */
#include "objects/torpedotower/SOB_TorpedoTower.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/KindSquadron.h"
#include "objects/frame/TowerSite.h"
#include "objects/torpedotower/SquadronTorpedoTower.h"
#include "objects/torpedoturret/SOB_TorpedoTurret.h"

#include <cctype>
#include <string>

namespace {

// The turret's idle times: between two sweep turns (ended by the next
// command long before), and for good once the tower is disabled.
constexpr float SweepIdle = 10000.0f;
constexpr float DisabledIdle = 10000000.0f;

// "u" 0, "d" 1, "ud" 2, without regard to case; -1 for anything else.
std::int32_t ViewDirectionCode(const TextString& text)
{
    // Lowercases a copy so that "UD" becomes "ud" and gives 2; the unsigned char cast keeps
    // tolower defined for bytes above 127.
    std::string v(text.View());
    for (char& c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "u")
        return 0;
    if (v == "d")
        return 1;
    if (v == "ud")
        return 2;
    return -1;
}

} // namespace

// The tower owns its voice, while the base's voice field only borrows it.
SOB_TorpedoTower::SOB_TorpedoTower(SquadronTorpedoTower& owner, std::int32_t memberIndex,
                                   std::int32_t subKindNumber)
    : TowerObject(owner, KindTorpedoTower, memberIndex, subKindNumber, {WaitEntered, WatchEntered, HuntEntered},
                  CellShade)
{
    ownVoice_ = std::make_unique<SoundVoice>(this);
    voice = ownVoice_.get();
}

// The lock is not released here: its target may be gone already at the
// end of the mission (the lists go with their objects).
SOB_TorpedoTower::~SOB_TorpedoTower()
{
    // Detaches the turret's node from the tower's node before the turret is freed.
    if (turret != nullptr)
        node->RemoveChild(&turret->Node());
    turret.reset();
    // The borrowed pointer is cleared before the voice it points to is freed.
    voice = nullptr;
    ownVoice_.reset();
}

void SOB_TorpedoTower::ParseDescription(DescriptionReader& reader)
{
    // 1.-2.
    const float s = TowerSite::ReadBase(reader, *node);
    // 3. The turret, reading its own file; its torpedoes are the tower's.
    reader.SelectSection("TorpedoTurret");
    const TextString file =
        KindSquadron::MemberFileName(reader, "Name", "SOB_TorpedoTower::ParseDescription no TorpedoTurretname");
    // The turret is built on the tower's node with the tower's armament and the base scale s; the
    // destructor later detaches turret->Node() from that node.
    turret = std::make_unique<SOB_TorpedoTurret>(file, this, node.get(), armament, s);
    // 4.-5.
    reader.SelectSection("TorpedoTurret");
    TowerSite::MountTurret(reader, turret->Node(), *node, s, squadron);
    // 6.
    ReadShields(reader, "SOB_TorpedoTower::ParseDescription no radiusscale");
    // 7. Another value leaves the field as it was.
    reader.SelectSection("ViewFrustrum");
    const std::int32_t view =
        ViewDirectionCode(reader.GetString("ViewDirection", "SOB_TorpedoTower::ParseDescription no viewdirection"));
    if (view >= 0)
        viewDirection = view;
    // 8.
    ParseNoiseClass(reader);
    // The lock gets its owner at parse time, before any mode can lock a target.
    lock.SetOwner(this);
}

void SOB_TorpedoTower::BirthTurret(Scenario& owner)
{
    // The heading starts at 0 and changes only in TakeCardinal, so a wait order before any watch
    // or hunt order turns the turret to 0.
    cardinalHeading = 0.0f;
    turret->Birth(owner);
}

// Keeps the raw sector for RandomTurn and AttackInSector, and its heading for TurnTo.
void SOB_TorpedoTower::TakeCardinal(const SOB_Order& order)
{
    cardinal = order.cardinal;
    cardinalHeading = SOB_TorpedoTurret::SectorHeading(cardinal);
}

// Kinetic is tested after shock, so a tower with both at zero ends Destroyed rather than disabled.
// Example: shock 0 and kinetic 5 give DisabledEntered, so the order's end condition is skipped in
// that frame. A disabled tower (mode 2) can still be destroyed, and the wreck gets no checks.
void SOB_TorpedoTower::CheckDamage()
{
    const std::int32_t mode = towerState.mode;
    if (mode == 0 || mode == 1 || mode == 3) {
        if (defense.Shock(0).strength <= 0)
            SetCode(DisabledEntered);
        if (defense.Kinetic(0).strength <= 0)
            SetCode(Destroyed);
        // Mended: only while the damage checks left the tower at its order
        // (the end condition restarted a disabled or destroyed tower's
        // order).
        const std::int32_t now = towerState.mode;
        if (now == 0 || now == 1 || now == 3) {
            const SOB_Order& order = CurrentOrder();
            if (order.condition != nullptr && order.condition->Check(*scenario) == 1)
                NextOrder();
        }
    } else if (mode == 2) {
        if (defense.Kinetic(0).strength <= 0)
            SetCode(Destroyed);
    }
}

std::int32_t SOB_TorpedoTower::Update(float)
{
    // The argument is ignored; the time comes from Now().
    time = Now();
    // 1. The turret first (its launches count the tower's time).
    turret->Update(time);
    // 2.
    CheckDamage();
    // 3.
    switch (towerState.mode) {
    case 0:
        WaitMode();
        break;
    case 1:
        WatchMode();
        WatchTail();
        break;
    case 2:
        DisabledMode();
        break;
    case 3:
        HuntMode();
        HuntTail();
        break;
    case 4:
        // TowerSite runs the wreck's steps, timed by wreckDelay.
        TowerSite::WreckStep(*this, towerState, wreckDelay, Now());
        break;
    default:
        break;
    }
    // 4. A hit is reported to the squadron; 5. the end.
    return EndFrame();
}

void SOB_TorpedoTower::WaitMode()
{
    // Only on entry: the order's duration is taken, and the turret turns to the last heading
    // taken.
    if (towerState.code == WaitEntered) {
        waitTimeLeft = CurrentOrder().duration;
        turret->TurnTo(cardinalHeading);
        SetCode(Waiting);
    }
    CountDown(waitTimeLeft);
}

void SOB_TorpedoTower::WatchMode()
{
    const SOB_Order& order = CurrentOrder();
    switch (towerState.code) {
    // The fallthroughs let entry, the turn command and the first Turned test happen in one frame.
    case WatchEntered:
        TakeCardinal(order);
        watchAim = cardinalHeading;
        watchTurnState = 0.0f;
        watchTimeLeft = order.duration;
        SetCode(WatchTurn);
        [[fallthrough]];
    case WatchTurn:
        turret->TurnTo(cardinalHeading);
        SetCode(WatchTurning);
        [[fallthrough]];
    case WatchTurning:
        if (turret->Code() == SOB_TorpedoTurret::Turned)
            SetCode(WatchPause);
        break;
    case WatchPause:
        // The turret idles through the pause; the next TurnTo ends the idle long before SweepIdle
        // runs out.
        watchPause = TowerSite::RandomPause();
        turret->Idle(SweepIdle);
        SetCode(WatchPausing);
        [[fallthrough]];
    case WatchPausing:
        if (InState() > watchPause) {
            // watchAim and watchTurnState carry the sweep from one random turn to the next, about
            // the order's sector.
            scenario->Steering().RandomTurn(watchAim, watchTurnState, cardinal);
            turret->TurnTo(watchAim);
            SetCode(WatchTurning);
        }
        break;
    default:
        break;
    }
}

void SOB_TorpedoTower::WatchTail()
{
    // The countdown runs whether or not a target was found.
    if (FindsTarget())
        SetCode(Attacking);
    CountDown(watchTimeLeft);
}

void SOB_TorpedoTower::DisabledMode()
{
    // Acts once, on DisabledEntered; later frames in Disabled do nothing.
    if (towerState.code != DisabledEntered)
        return;
    if (squadron != nullptr)
        squadron->MemberDisabled(*this);
    lock.Lock(nullptr);
    turret->Idle(DisabledIdle);
    SetCode(Disabled);
}

void SOB_TorpedoTower::HuntMode()
{
    const SOB_Order& order = CurrentOrder();
    switch (towerState.code) {
    case HuntEntered:
        TakeCardinal(order);
        huntAim = cardinalHeading;
        huntTurnState = 0.0f;
        huntTimeLeft = order.duration;
        // The designated target is drawn once per hunt order, from the order's enemy squadron.
        designatedTarget = KindSquadron::RandomLiveMemberOf(scenario, order.enemy);
        SetCode(HuntTurn);
        [[fallthrough]];
    case HuntTurn:
        turret->TurnTo(cardinalHeading);
        SetCode(HuntTurning);
        [[fallthrough]];
    case HuntTurning:
        if (turret->Code() != SOB_TorpedoTurret::Turned)
            break;
        // Once the turret has turned, the tower pauses, unless the designated target is locked, in
        // which case Attacking replaces the pause.
        SetCode(HuntPause);
        // The designated target first; else what hit the tower or what the
        // sensor finds.
        if (LocksDesignated(designatedTarget))
            SetCode(Attacking);
        break;
    case HuntPause:
        huntPause = TowerSite::RandomPause();
        turret->Idle(SweepIdle);
        SetCode(HuntPausing);
        [[fallthrough]];
    case HuntPausing:
        if (InState() > huntPause) {
            scenario->Steering().RandomTurn(huntAim, huntTurnState, cardinal);
            turret->TurnTo(huntAim);
            SetCode(HuntTurning);
        }
        break;
    case Attacking:
        // Repeated each frame while attacking, except while the turret is in its mode 4.
        if (turret->Mode() != 4)
            turret->AttackInSector(cardinal, &lock);
        break;
    default:
        break;
    }
}

void SOB_TorpedoTower::HuntTail()
{
    const SOB_Order& order = CurrentOrder();
    // This also runs for a watch order, because a watch that found a target is in the hunt mode;
    // watchTimeLeft keeps counting during the attack.
    if (order.type == SOB_Order::CardinalPatrol) {
        // A watch that found a target: back to the sweep once it is lost.
        if (!KeepsTarget())
            SetCode(WatchTurn);
        CountDown(watchTimeLeft);
        return;
    }
    // Under any other order type, no timer counts down here.
    if (order.type != SOB_Order::CardinalAttack)
        return;
    if (towerState.code == Attacking) {
        // The designated target whenever the sensor senses it, even while
        // another is locked.
        if (sensor.Senses(designatedTarget, Enemy) != 0)
            lock.Lock(designatedTarget);
        if (!FollowsDesignated(designatedTarget))
            SetCode(HuntTurn);
    }
    CountDown(huntTimeLeft);
}

std::int32_t SOB_TorpedoTower::Park(float now)
{
    time = now;
    const std::int32_t mode = towerState.mode;
    // Only the order-driven modes park: the lock is dropped and the turret turns back to its
    // heading; a disabled, wrecked or parked tower returns 0.
    if (mode == 0 || mode == 1 || mode == 3) {
        lock.Lock(nullptr);
        turret->TurnTo(cardinalHeading);
        SetCode(Parked);
        return 1;
    }
    return 0;
}

std::int32_t SOB_TorpedoTower::IsInViewDirection(const ModelNode& other) const
{
    // Only heights are compared: 0 looks above, 1 below, 2 both. An object at exactly the tower's
    // height is seen only with 2.
    const float z = node->position.z;
    if (viewDirection == 2)
        return 1;
    if (viewDirection == 0 && other.position.z > z)
        return 1;
    if (viewDirection == 1 && other.position.z < z)
        return 1;
    return 0;
}

void SOB_TorpedoTower::StartSound()
{
    // Both sound calls act on the voice made in the constructor, which lives until the destructor.
    ownVoice_->Start(scenario, Sample, 0, -1, -1, 0);
}

void SOB_TorpedoTower::StopSound()
{
    ownVoice_->Stop();
}
