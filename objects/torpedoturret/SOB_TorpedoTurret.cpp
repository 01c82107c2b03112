/*
 * Builds the tower's turret and carries out its commands. The constructor sets owner, stock and
 * scale before ReadOwnFile, because the parse uses them to build the magazine in the tower's name
 * and to scale its launch points. Each command stores its argument and then sets an entry code,
 * and Update passes those stored values to StepCommand every frame. Aiming, steering and launching
 * all work through the body node, which alone turns about the vertical axis.
 */
#include "objects/torpedoturret/SOB_TorpedoTurret.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/armament/Armament.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/TargetLock.h"

namespace {

// The yaw axis flag of the node steering.
constexpr std::int32_t YawAxis = 0x10;
constexpr std::int32_t BodyNodeKind = 1;

// The commands' codes: the attacks are modes 3 and 4.
constexpr CommandedTurret::Codes TurretCodes = {
    SOB_TorpedoTurret::IdleEntered,   SOB_TorpedoTurret::Idling,  SOB_TorpedoTurret::IdleTimedOut,
    SOB_TorpedoTurret::RestEntered,   SOB_TorpedoTurret::Resting, SOB_TorpedoTurret::AtRest,
    SOB_TorpedoTurret::TurnEntered,   SOB_TorpedoTurret::Turning, SOB_TorpedoTurret::Turned,
    SOB_TorpedoTurret::AttackEntered, SOB_TorpedoTurret::Attacking,
    SOB_TorpedoTurret::SectorEntered, SOB_TorpedoTurret::AttackingSector,
};

} // namespace

SOB_TorpedoTurret::SOB_TorpedoTurret(const TextString& file, ScenarioObject* tower, ModelNode*, Armament& towerStock,
                                     float towerScale)
    : CommandedTurret(TurretCodes), owner(tower), stock(&towerStock), scale(towerScale)
{
    ReadOwnFile(tower, KindTorpedoTurret, SubKindTorpedoTurret, file);
}

SOB_TorpedoTurret::~SOB_TorpedoTurret() = default;

void SOB_TorpedoTurret::ParseDescription(DescriptionReader& reader)
{
    // 1. The body: a node of its own under the turret's mount point.
    reader.SelectSection("CLUSTER");
    const TextString bodyName = ModelName(reader, "Body", "SOB_GunTurret::ParseDescription no body name");
    body = PartNode(BodyNodeKind, bodyName);
    body->offset.x = static_cast<float>(
        reader.GetFloat("BodyOffsetX", "SOB_GunTurret::ParseDescription no bodyx coordinate"));
    body->offset.y = static_cast<float>(
        reader.GetFloat("BodyOffsetY", "SOB_GunTurret::ParseDescription no bodyy coordinate"));
    body->offset.z = static_cast<float>(
        reader.GetFloat("BodyOffsetZ", "SOB_GunTurret::ParseDescription no bodyz coordinate"));
    // The node takes the body by raw pointer, and body keeps ownership.
    node->AddChild(body.get());
    // 2.
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(kinematics, reader);
    // IsNo gives 0, so AimBody turns the body directly; any other string aims by acceleration.
    softBodyAdjust = IsNo(reader.GetString("SoftBodyAdjust", "SOB_TorpedoTurret::ParseDescription no softbodyadjust"))
                         ? 0
                         : 1;
    // 3. The launch points, in the body's axes, grown with the tower; the
    //    torpedoes leave in the tower's name.
    reader.SelectSection("TorpedoMagazine");
    magazine = std::make_unique<TorpedoMagazine>(owner);
    magazine->ParseDescription(reader);
    // Scaled after the parse, so the points just read grow with the tower.
    magazine->ScaleMounting(scale);
}

void SOB_TorpedoTurret::Birth(Scenario& owningScenario)
{
    // The birth idle lasts 100000 s unless a command replaces it.
    idleTime = BirthIdleTime;
    BeginHolding(owningScenario);
}

void SOB_TorpedoTurret::Idle(float seconds)
{
    // Stored before the code changes, so the entry step reads this time.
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

void SOB_TorpedoTurret::AttackInSector(std::int32_t code, TargetLock* targetLock)
{
    sector = code;
    BeginSectorAttack(targetLock);
}

std::int32_t SOB_TorpedoTurret::Update(float)
{
    // Every frame reads the values the last command stored.
    StepCommand(idleTime, targetHeading, sector);
    return 0;
}

Vector SOB_TorpedoTurret::LaunchPoint() const
{
    Vector world;
    // The mean point is in the body's axes, so the result follows the body's turn.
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
    // Measured from the turret's own node, the azimuth shares the axes of the sector headings and
    // does not depend on where the body points.
    node->AzimuthTo(LaunchPoint(), lock->targetNode->position, azimuth);
    // 2. More than 90 degrees off the sector's centre: back to the centre.
    if (OffSector(code, azimuth))
        return TurnBodyTo(SectorHeading(code));
    // 3. Toward the target, by acceleration or directly.
    return AimBody(*body, kinematics, azimuth, softBodyAdjust);
}

std::int32_t SOB_TorpedoTurret::Fire()
{
    if (LiveTarget() == nullptr)
        return 0;
    // Torpedoes come from the tower's Armament, so its ntor limit covers every launch point
    // together.
    return magazine->LaunchWithLineOfSight(*stock, *body, lock->target, *lock->targetNode);
}
