#include "objects/torpedoturret/SOB_TorpedoTurret.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/armament/Armament.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/TargetLock.h"
#include "objects/frame/StructureLook.h"

#include <cctype>
#include <cmath>

namespace {

// The yaw axis flag of the node steering.
constexpr std::int32_t YawAxis = 0x10;
constexpr std::int32_t BodyNodeKind = 1;
constexpr std::int32_t FlatShading = 1;

// "no" without regard to case ("no", "No", "NO", "nO").
bool IsNo(const TextString& text)
{
    const std::string_view v = text.View();
    return v.size() == 2 && std::tolower(static_cast<unsigned char>(v[0])) == 'n' &&
           std::tolower(static_cast<unsigned char>(v[1])) == 'o';
}

} // namespace

SOB_TorpedoTurret::SOB_TorpedoTurret(const TextString& file, ScenarioObject* tower, ModelNode*, Armament& towerStock,
                                     float towerScale)
    : owner(tower), stock(&towerStock), scale(towerScale)
{
    SetKind(KindTorpedoTurret, SubKindTorpedoTurret, tower != nullptr ? tower->party : NoParty);
    InitCollisionMask();
    DescriptionReader reader;
    reader.Load(file.CStr());
    ParseDescription(reader);
}

SOB_TorpedoTurret::~SOB_TorpedoTurret() = default;

void SOB_TorpedoTurret::ParseDescription(DescriptionReader& reader)
{
    // 1. The body: a node of its own under the turret's mount point.
    reader.SelectSection("CLUSTER");
    const TextString bodyName = reader.GetString("Body", "SOB_GunTurret::ParseDescription no body name");
    body = std::make_unique<ModelNode>(BodyNodeKind);
    body->shadingMode = FlatShading;
    body->SetModel(RequiredModel(bodyName).Clone());
    body->offset.x = static_cast<float>(
        reader.GetFloat("BodyOffsetX", "SOB_GunTurret::ParseDescription no bodyx coordinate"));
    body->offset.y = static_cast<float>(
        reader.GetFloat("BodyOffsetY", "SOB_GunTurret::ParseDescription no bodyy coordinate"));
    body->offset.z = static_cast<float>(
        reader.GetFloat("BodyOffsetZ", "SOB_GunTurret::ParseDescription no bodyz coordinate"));
    node->AddChild(body.get());
    // 2.
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(kinematics, reader);
    softBodyAdjust = IsNo(reader.GetString("SoftBodyAdjust", "SOB_TorpedoTurret::ParseDescription no softbodyadjust"))
                         ? 0
                         : 1;
    // 3. The launch points, in the body's axes, grown with the tower; the
    //    torpedoes leave in the tower's name.
    reader.SelectSection("TorpedoMagazine");
    magazine = std::make_unique<TorpedoMagazine>(owner);
    magazine->ParseDescription(reader);
    magazine->ScaleMounting(scale);
}

void SOB_TorpedoTurret::Birth(Scenario& owningScenario)
{
    scenario = &owningScenario;
    time = owningScenario.Time();
    idleTime = BirthIdleTime;
    SetCode(IdleEntered);
}

void SOB_TorpedoTurret::Idle(float seconds)
{
    idleTime = seconds;
    SetCode(IdleEntered);
}

void SOB_TorpedoTurret::TurnToRest()
{
    SetCode(RestEntered);
}

void SOB_TorpedoTurret::TurnTo(float heading)
{
    targetHeading = heading;
    SetCode(TurnEntered);
}

void SOB_TorpedoTurret::Attack(TargetLock* targetLock)
{
    lock = targetLock;
    SetCode(AttackEntered);
}

void SOB_TorpedoTurret::AttackInSector(std::int32_t code, TargetLock* targetLock)
{
    sector = code;
    lock = targetLock;
    SetCode(SectorEntered);
}

float SOB_TorpedoTurret::SectorHeading(std::int32_t code)
{
    return StructureLook::CardinalHeading(code);
}

bool SOB_TorpedoTurret::HasSector(std::int32_t code)
{
    return code == 0 || code == 2 || code == 4 || code == 6;
}

std::int32_t SOB_TorpedoTurret::Update(float)
{
    time = scenario->Time();
    switch (turretState.code) {
    case IdleEntered:
        SetCode(Idling);
        [[fallthrough]];
    case Idling:
        if (time - turretState.time > idleTime)
            SetCode(IdleTimedOut);
        break;
    case RestEntered:
        SetCode(Resting);
        [[fallthrough]];
    case Resting:
        if (TurnBodyTo(0.0f) != 0)
            SetCode(AtRest);
        break;
    case TurnEntered:
        SetCode(Turning);
        [[fallthrough]];
    case Turning:
        if (TurnBodyTo(targetHeading) != 0)
            SetCode(Turned);
        break;
    case AttackEntered:
        SetCode(Attacking);
        [[fallthrough]];
    case Attacking:
        // The sector about heading 0.
        AttackStep(0);
        break;
    case SectorEntered:
        SetCode(AttackingSector);
        [[fallthrough]];
    case AttackingSector:
        AttackStep(sector);
        break;
    default:
        break;
    }
    return 0;
}

void SOB_TorpedoTurret::AttackStep(std::int32_t sectorCode)
{
    if (LiveTarget() == nullptr)
        return;
    AimAtTarget(sectorCode);
    Fire();
}

ScenarioObject* SOB_TorpedoTurret::LiveTarget() const
{
    if (lock == nullptr || lock->target == nullptr || lock->targetNode == nullptr)
        return nullptr;
    return lock->target->state == Alive ? lock->target : nullptr;
}

Vector SOB_TorpedoTurret::LaunchPoint() const
{
    Vector world;
    body->LocalToWorld(magazine->mean, world);
    return world;
}

std::int32_t SOB_TorpedoTurret::TurnBodyTo(float heading)
{
    return SteerNodeByError(YawAxis, *body, kinematics, body->heading.DeltaTo(heading), 0.0f);
}

std::int32_t SOB_TorpedoTurret::TurnToCardinal(std::int32_t code)
{
    return TurnBodyTo(SectorHeading(code));
}

std::int32_t SOB_TorpedoTurret::AimAtTarget(std::int32_t code)
{
    // 1. The target's azimuth in the turret's own axes, seen from the mean
    //    launch point.
    float azimuth = 0.0f;
    node->AzimuthTo(LaunchPoint(), lock->targetNode->position, azimuth);
    // 2. More than 90 degrees off the sector's centre: back to the centre.
    if (HasSector(code)) {
        const float centre = SectorHeading(code);
        Angle c;
        c.Set(centre);
        if (std::fabs(c.DeltaTo(azimuth)) > SectorHalfWidth)
            return TurnBodyTo(centre);
    }
    // 3. Toward the target, by acceleration or directly.
    const float error = body->heading.DeltaTo(azimuth);
    if (softBodyAdjust != 0)
        return SteerNodeByError(YawAxis, *body, kinematics, error, 0.0f);
    return TurnNodeDirect(YawAxis, *body, kinematics, Vector(error, 0.0f, 0.0f));
}

std::int32_t SOB_TorpedoTurret::Fire()
{
    if (LiveTarget() == nullptr)
        return 0;
    return magazine->LaunchWithLineOfSight(*stock, *body, lock->target, *lock->targetNode);
}
