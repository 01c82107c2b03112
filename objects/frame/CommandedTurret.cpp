/*
 * Carries out the commands that the gun turret and the torpedo turret share. The kind's
 * constructor sets the turret up from its carrier and its own description. A command start stores
 * what it needs (the lock, or the scenario and its time) and sets the kind's entered code.
 * StepCommand is called each update: it reads the state code, moves an entered step on to its
 * running step and does that step's work, leaving codes it does not know to the kind. Aiming,
 * steering to a heading and firing come from the kind through virtual calls.
 */
#include "objects/frame/CommandedTurret.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/objects/Kinematics.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/TargetLock.h"
#include "objects/frame/KindSquadron.h"
#include "objects/frame/StructureLook.h"

#include <cctype>
#include <cmath>
#include <string_view>

void CommandedTurret::ReadOwnFile(const ScenarioObject* carrier, std::uint32_t kindBit, std::int32_t subKind,
                                  const TextString& file)
{
    // SetKind and InitCollisionMask run before the description is read, so the kind's
    // ParseDescription sees the kind, sub-kind and party already set; a null carrier gives
    // NoParty.
    SetKind(kindBit, subKind, carrier != nullptr ? carrier->party : NoParty);
    InitCollisionMask();
    DescriptionReader reader;
    // The reader is local and lives only for this call, so ParseDescription must take everything
    // it needs from the file now.
    KindSquadron::LoadMemberFile(reader, file);
    // Called from the kind's constructor body, this reaches the kind's own
    // reading.
    ParseDescription(reader);
}

std::unique_ptr<ModelNode> CommandedTurret::PartNode(std::int32_t nodeKind, const TextString& model)
{
    constexpr std::int32_t FlatShading = 1;
    // Each call makes a new node holding a clone of the model that RequiredModel returns; the
    // caller owns the node.
    auto part = std::make_unique<ModelNode>(nodeKind);
    part->shadingMode = FlatShading;
    part->SetModel(RequiredModel(model).Clone());
    return part;
}

void CommandedTurret::Attack(TargetLock* targetLock)
{
    // Only the lock and the code change here; the next StepCommand turns attackEntered into
    // attacking and aims in that same update.
    lock = targetLock;
    SetCode(codes_.attackEntered);
}

void CommandedTurret::BeginSectorAttack(TargetLock* targetLock)
{
    lock = targetLock;
    // The sector itself is not stored; StepCommand takes it from the kind on every call.
    SetCode(codes_.sectorEntered);
}

float CommandedTurret::SectorCentre(std::int32_t sector)
{
    return StructureLook::CardinalHeading(sector);
}

bool CommandedTurret::SectorLimits(std::int32_t sector)
{
    return sector == 0 || sector == 2 || sector == 4 || sector == 6;
}

void CommandedTurret::BeginHolding(Scenario& owner)
{
    // StepCommand reads the time through this pointer on every call, and time is taken before
    // SetCode so the entered code carries the current scenario time.
    scenario = &owner;
    time = owner.Time();
    SetCode(codes_.holdEntered);
}

ScenarioObject* CommandedTurret::LiveTarget() const
{
    // Any missing link (no lock, no target or no target node) counts as no target, so the attack
    // steps do nothing.
    if (lock == nullptr || lock->target == nullptr || lock->targetNode == nullptr)
        return nullptr;
    // Only Alive counts: a target in any other state stops the aiming and firing at once, while
    // the turret keeps its attack code.
    return lock->target->state == Alive ? lock->target : nullptr;
}

bool CommandedTurret::OffSector(std::int32_t sector, float azimuth)
{
    // Codes that set no limit never count as off-sector, whatever the azimuth.
    if (!SectorLimits(sector))
        return false;
    Angle centre;
    centre.Set(SectorCentre(sector));
    // Only the size of the signed turn counts. Example: sector 2 has centre -pi/2; an azimuth of
    // 0.1 is about 1.67 away, more than pi/2, so it is off-sector.
    return std::fabs(centre.DeltaTo(azimuth)) > SectorHalfWidth;
}

std::int32_t CommandedTurret::AimBody(ModelNode& body, const Kinematics& limits, float azimuth, std::int32_t soft)
{
    // The yaw axis flag of the node steering.
    constexpr std::int32_t YawAxis = 0x10;
    const float error = body.heading.DeltaTo(azimuth);
    if (soft != 0)
        return SteerNodeByError(YawAxis, body, limits, error, 0.0f);
    return TurnNodeDirect(YawAxis, body, limits, Vector(error, 0.0f, 0.0f));
}

bool CommandedTurret::IsNo(const TextString& text)
{
    // Exactly two characters are needed, so "n" or "not" does not count as no.
    const std::string_view v = text.View();
    return v.size() == 2 && std::tolower(static_cast<unsigned char>(v[0])) == 'n' &&
           std::tolower(static_cast<unsigned char>(v[1])) == 'o';
}

bool CommandedTurret::StepCommand(float holdTime, float heading, std::int32_t sector)
{
    // The time is refreshed first so every SetCode below carries this update's time.
    time = scenario->Time();
    // The code is read once, so an update runs only the branch for the code it began with, even
    // after SetCode changes it.
    const std::int32_t code = turretState.code;
    // Each entry step moves on to its running step and does that step's
    // work in the same update.
    if (code == codes_.holdEntered || code == codes_.holding) {
        if (code == codes_.holdEntered)
            SetCode(codes_.holding);
        // Measured from the last SetCode, which on the first step is the holding code; strictly
        // greater, so at exactly holdTime the turret still holds.
        if (time - turretState.time > holdTime)
            SetCode(codes_.holdTimedOut);
    } else if (code == codes_.restEntered || code == codes_.resting) {
        if (code == codes_.restEntered)
            SetCode(codes_.resting);
        if (SteerToHeading(0.0f) != 0)
            SetCode(codes_.atRest);
    } else if (code == codes_.turnEntered || code == codes_.turning) {
        if (code == codes_.turnEntered)
            SetCode(codes_.turning);
        // The turned code falls outside every branch, so later calls return false for it.
        if (SteerToHeading(heading) != 0)
            SetCode(codes_.turned);
    } else if (code == codes_.attackEntered || code == codes_.attacking) {
        if (code == codes_.attackEntered)
            SetCode(codes_.attacking);
        // The half about heading 0.
        if (LiveTarget() != nullptr) {
            // The aim's result is not waited for: the kind fires on every update that has a live
            // target, aligned or not.
            AimAtTarget(0);
            FireAtTarget();
        }
    } else if (code == codes_.sectorEntered || code == codes_.attackingSector) {
        if (code == codes_.sectorEntered)
            SetCode(codes_.attackingSector);
        if (LiveTarget() != nullptr) {
            AimAtTarget(sector);
            FireAtTarget();
        }
    } else {
        // The kind's own modes land here, and so do the end codes holdTimedOut, atRest and turned.
        return false;
    }
    return true;
}
