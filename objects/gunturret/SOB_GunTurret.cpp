#include "objects/gunturret/SOB_GunTurret.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/armament/Armament.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/TargetLock.h"
#include "mission/steering/SteeringHelper.h"
#include "objects/frame/KindSquadron.h"
#include "objects/frame/TowerSite.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"

#include <string>

namespace {

// The yaw and pitch axis flags of the node steering.
constexpr std::int32_t YawAxis = 0x10;
constexpr std::int32_t PitchAxis = 0x20;

// The model-node kinds of the three parts.
constexpr std::int32_t BodyNodeKind = 1;
constexpr std::int32_t ArmRNodeKind = 2;
constexpr std::int32_t ArmLNodeKind = 3;

// The commands' codes: the attacks are modes 4 and 5 (PointTo is mode 3).
constexpr CommandedTurret::Codes TurretCodes = {
    SOB_GunTurret::HoldEntered,   SOB_GunTurret::Holding,   SOB_GunTurret::HoldTimedOut,
    SOB_GunTurret::RestEntered,   SOB_GunTurret::Resting,   SOB_GunTurret::AtRest,
    SOB_GunTurret::TurnEntered,   SOB_GunTurret::Turning,   SOB_GunTurret::Turned,
    SOB_GunTurret::AttackEntered, SOB_GunTurret::Attacking,
    SOB_GunTurret::SectorEntered, SOB_GunTurret::AttackingSector,
};

Vector ReadOffset(DescriptionReader& reader, const char* prefix)
{
    const std::string stem(prefix);
    const float x = static_cast<float>(reader.GetFloat((stem + "X").c_str(), "SOB_GunTurret::no offset x"));
    const float y = static_cast<float>(reader.GetFloat((stem + "Y").c_str(), "SOB_GunTurret::no offset y"));
    const float z = static_cast<float>(reader.GetFloat((stem + "Z").c_str(), "SOB_GunTurret::no offset z"));
    return Vector(x, y, z);
}

} // namespace

std::unique_ptr<SOB_GunTurret> SOB_GunTurret::Mount(DescriptionReader& reader, ScenarioObject& carrier,
                                                    ModelNode& carrierNode, const Armament& armament, float s)
{
    const Squadron* squadron = carrier.squadron;
    reader.SelectSection("GunTurret");
    const TextString file = KindSquadron::MemberFileName(reader, "Name", "SOB_GunTurret::Mount no turret name");
    auto turret = std::make_unique<SOB_GunTurret>(file, &carrier, &carrierNode,
                                                  armament, s);
    // The turret's own file was read by another reader; this one still
    // holds the carrier's, whose section is selected again.
    reader.SelectSection("GunTurret");
    TowerSite::MountTurret(reader, turret->Node(), carrierNode, s, squadron);
    return turret;
}

SOB_GunTurret::SOB_GunTurret(const TextString& file, ScenarioObject* owner, ModelNode* ownerNode,
                             const Armament& ownerArmament, float ownerScale)
    : CommandedTurret(TurretCodes), carrier(owner), carrierNode(ownerNode), armament(&ownerArmament),
      scale(ownerScale)
{
    ReadOwnFile(owner, KindGunTurret, SubKindGunTurret, file);
}

// The nodes go before the object's own node (a member is destroyed before
// the base): each leaves its parent, so no node keeps a pointer to another.
SOB_GunTurret::~SOB_GunTurret() = default;

void SOB_GunTurret::BuildArm(DescriptionReader& reader, const TextString& model, std::int32_t nodeKind,
                             const char* prefix, std::unique_ptr<ModelNode>& arm, std::unique_ptr<Weapon_Gun>& gun,
                             std::unique_ptr<SOB_Engine>& engine)
{
    arm = PartNode(nodeKind, model);
    arm->offset = ReadOffset(reader, prefix);
    body->AddChild(arm.get());
    // The gun on the carrier's account: its muzzle points from StaticGun,
    // scaled with the carrier, the armament's prototype.
    gun = std::make_unique<Weapon_Gun>(carrier);
    reader.SelectSection("StaticGun");
    gun->ParseDescription(reader);
    gun->ScaleMounting(scale);
    gun->SetModel(armament->gun);
    // The Engine section is selected but nothing of it is read.
    reader.SelectSection("Engine");
    engine = std::make_unique<SOB_Engine>(carrier);
    engine->SetType(armament->engine);
}

void SOB_GunTurret::ParseDescription(DescriptionReader& reader)
{
    reader.SelectSection("CLUSTER");
    const TextString bodyName = ModelName(reader, "Body", "SOB_GunTurret::no body");
    const TextString armRName = ModelName(reader, "ArmR", "SOB_GunTurret::no armr");
    const TextString armLName = ModelName(reader, "ArmL", "SOB_GunTurret::no arml");
    const Vector bodyOffset = ReadOffset(reader, "BodyOffset");
    // Mended: without ArmR nothing steers, aims or fires; the mission stops
    // before it starts with the kinds' message.
    if (IsNo(armRName))
        KindSquadron::StopEntry(carrier != nullptr ? carrier->squadron : nullptr, "ArmR", armRName);
    body = PartNode(BodyNodeKind, bodyName);
    body->offset = bodyOffset;
    BuildArm(reader, armRName, ArmRNodeKind, "ArmROffset", armR, armRGun, armREngine);
    if (!IsNo(armLName)) {
        reader.SelectSection("CLUSTER");
        BuildArm(reader, armLName, ArmLNodeKind, "ArmLOffset", armL, armLGun, armLEngine);
    }
    node->AddChild(body.get());
    reader.SelectSection("VolleyGun");
    volley.ParseDescription(reader);
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(limits, reader);
    softBody = IsNo(reader.GetString("SoftBodyAdjust", "SOB_GunTurret::no softbodyadjust")) ? 0 : 1;
    softArm = IsNo(reader.GetString("SoftArmRAdjust", "SOB_GunTurret::no softarmradjust")) ? 0 : 1;
}

void SOB_GunTurret::Birth(Scenario& owner)
{
    holdTimeOut = BirthHoldTimeOut;
    BeginHolding(owner);
}

void SOB_GunTurret::Hold(float timeOut)
{
    holdTimeOut = timeOut;
    SetCode(HoldEntered);
}

void SOB_GunTurret::Rest()
{
    SetCode(RestEntered);
}

void SOB_GunTurret::TurnTo(float azimuth)
{
    commandedAzimuth = azimuth;
    SetCode(TurnEntered);
}

void SOB_GunTurret::PointTo(float azimuth, float elevation)
{
    commandedAzimuth = azimuth;
    commandedElevation = elevation;
    SetCode(PointEntered);
}

void SOB_GunTurret::AttackSector(std::int32_t sector, TargetLock* targetLock)
{
    attackSector = sector;
    BeginSectorAttack(targetLock);
}

std::int32_t SOB_GunTurret::Update(float)
{
    // PointTo, the gun turret's own command, turns the arm as well.
    if (!StepCommand(holdTimeOut, commandedAzimuth, attackSector)) {
        switch (turretState.code) {
        case PointEntered:
            SetCode(Pointing);
            [[fallthrough]];
        case Pointing:
            if (SteerTo(commandedAzimuth, commandedElevation) != 0)
                SetCode(Pointed);
            break;
        default:
            break;
        }
    }
    // Every state: the guns' and engines' own steps, ArmR first.
    if (armRGun != nullptr) {
        armRGun->Update(*armR, armREngine.get());
        armREngine->Update();
    }
    if (armLGun != nullptr) {
        armLGun->Update(*armL, armLEngine.get());
        armLEngine->Update();
    }
    return turretState.code == Finished ? 1 : 0;
}

Vector SOB_GunTurret::MuzzlePoint() const
{
    Vector right;
    armR->LocalToWorld(armRGun->meanMuzzle, right);
    if (armL == nullptr)
        return right;
    Vector left;
    armL->LocalToWorld(armLGun->meanMuzzle, left);
    return Vector((right.x + left.x) * 0.5f, (right.y + left.y) * 0.5f, (right.z + left.z) * 0.5f);
}

Vector SOB_GunTurret::LeadPoint(const Vector& muzzle) const
{
    const ModelNode& target = *lock->targetNode;
    Vector meet;
    float t = 0.0f;
    if (scenario->Steering().IntersectRaySphere(muzzle, armRGun->GetShotVelocity(), target.position,
                                                target.velocity, meet, t) != 0)
        return meet;
    return target.position;
}

void SOB_GunTurret::ClampArm(float low)
{
    if (armR->pitch.value < low) {
        armR->pitch.Set(low);
        armR->angularVelocity[1] = 0.0f;
    } else if (armR->pitch.value > HighStop) {
        armR->pitch.Set(HighStop);
        armR->angularVelocity[1] = 0.0f;
    }
    if (armL != nullptr) {
        armL->pitch = armR->pitch;
        for (int i = 0; i < 3; ++i)
            armL->angularVelocity[i] = armR->angularVelocity[i];
    }
}

std::int32_t SOB_GunTurret::SteerTo(float azimuth, float elevation)
{
    const float yawError = body->heading.DeltaTo(azimuth);
    const float pitchError = armR->pitch.DeltaTo(elevation);
    // Always by acceleration here, whatever the soft flags say.
    const std::int32_t yawDone = SteerNodeByError(YawAxis, *body, limits, yawError, 0.0f);
    const std::int32_t pitchDone = SteerNodeByError(PitchAxis, *armR, limits, 0.0f, pitchError);
    ClampArm(LowStop);
    return yawDone != 0 && pitchDone != 0 ? 1 : 0;
}

std::int32_t SOB_GunTurret::AimAtTarget(std::int32_t sector)
{
    const Vector muzzle = MuzzlePoint();
    Vector lead = LeadPoint(muzzle);
    // A target whose origin is at its foot is aimed at higher up its body.
    if (lock->target->HasBaseOrigin())
        lead.z += 0.4f * lock->targetNode->radius;
    float azimuth = 0.0f, elevation = 0.0f;
    node->AimAngles(muzzle, lead, azimuth, elevation);
    // Outside the sector's half (strictly beyond pi/2 from its centre) the
    // turret returns to the centre, level, and does not aim.
    if (OffSector(sector, azimuth))
        return SteerTo(SectorCentre(sector), 0.0f);
    const std::int32_t yawDone = AimBody(*body, limits, azimuth, softBody);
    const float pitchError = armR->pitch.DeltaTo(elevation);
    std::int32_t pitchDone = 0;
    if (softArm != 0)
        pitchDone = SteerNodeByError(PitchAxis, *armR, limits, 0.0f, pitchError);
    else
        pitchDone = TurnNodeDirect(PitchAxis, *armR, limits, Vector(0.0f, pitchError, 0.0f));
    ClampArm(AimLowStop);
    return yawDone != 0 && pitchDone != 0 ? 1 : 0;
}

void SOB_GunTurret::FireWhenAligned()
{
    const Vector muzzle = MuzzlePoint();
    const Vector lead = LeadPoint(muzzle);
    Vector d(lead.x - muzzle.x, lead.y - muzzle.y, lead.z - muzzle.z);
    d.Normalize();
    // ArmR's world forward axis: the y column of its world rotation.
    Vector forward;
    armR->worldRotation.GetColumnY(forward);
    const float cosine = Dot(d, forward);
    if (cosine > FireCosine) {
        if (volley.GetCurrentStep(time).state == VolleyStep::Fire) {
            armRGun->Fire(*armR, armREngine.get(), nullptr);
            if (armLGun != nullptr)
                armLGun->Fire(*armL, armLEngine.get(), nullptr);
        }
        return;
    }
    // Out of line: the next alignment begins a fresh pattern.
    volley.Start(time);
}
