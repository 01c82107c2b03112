// The turning torpedo launcher on top of a torpedo tower. It is a scenario
// object of its own (kind 0x8000, sub-kind 132, its tower's party) but never
// enters the world grid and belongs to no squadron: its tower builds it
// while reading its own description, mounts its node on a patch of the
// tower's model, gives it birth, updates it at the start of every tower
// update and destroys it. The turret's own node is a bare mount point; a
// child "body" node carries the Body model and turns about the vertical
// axis to aim. Torpedoes leave from the launch points of a TorpedoMagazine
// in the body's axes, in the tower's name, and come out of the tower's
// stock (its Armament).
//
// The tower drives it by commands, each of which sets a state code (mode x
// 256 + step) stamped with the turret's time (the commands' steps are the
// gun turret's, CommandedTurret):
//
//   Idle (time)               0 entered -> 1 idling -> 2 time passed
//   TurnToRest                256 -> 257 turning to heading 0 -> 258
//   TurnTo (heading)          512 -> 513 turning -> 514 turned (held)
//   Attack (lock)             768 -> 769 aiming within the sector about 0
//   AttackInSector (code, lock) 1024 -> 1025 aiming within the code's sector
//
// The entry step moves on at once and does its work in the same update.
// While attacking (the lock's target alive) the body aims and the magazine
// tries a launch every update, independently: the launch waits until the
// turn brought the body close enough (TorpedoMagazine::LaunchWithLineOfSight:
// reload time, stock, horizontal aim, a clear line over the sea floor).
//
// Sector codes (headings relative to the turret's own node): 0 gives 0, 2
// -pi/2, 4 -pi, 6 +pi/2. A target more than 90 degrees off the sector's
// centre turns the body to the centre instead; codes outside 0, 2, 4, 6
// (1 or 8, say) set no sector. Code 0 is a sector like the others.
//
// Description (the tower gives "vfx\sobjects\" + name + ".des"), in this
// order: CLUSTER Body, BodyOffsetX/Y/Z; Kinematics (the limits,
// SoftBodyAdjust: "no" in any case turns the body directly, anything else
// by acceleration); TorpedoMagazine (Relative<i>X/Y/Z, the launch points,
// scaled with the tower). A missing key keeps the previous value of its
// type.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/objects/Kinematics.h"
#include "objects/frame/CommandedTurret.h"

#include <cstdint>
#include <memory>

class Armament;
class DescriptionReader;
class ModelNode;
class TargetLock;
class TextString;
class TorpedoMagazine;

class SOB_TorpedoTurret : public CommandedTurret {
public:
    enum Code : std::int32_t {
        IdleEntered = 0,
        Idling = 1,
        IdleTimedOut = 2,
        RestEntered = 256,
        Resting = 257,
        AtRest = 258,
        TurnEntered = 512,
        Turning = 513,
        Turned = 514,
        AttackEntered = 768,
        Attacking = 769,
        SectorEntered = 1024,
        AttackingSector = 1025,
    };
    // The idle time given at birth, seconds.
    static constexpr float BirthIdleTime = 100000.0f;

    // Builds the turret for the tower and reads the description file (a
    // DOS name): kind 0x8000, sub-kind 132, the tower's party. stock is the
    // tower's armament, from which the launches take their torpedoes; scale
    // the tower's size scale.
    SOB_TorpedoTurret(const TextString& file, ScenarioObject* tower, ModelNode* towerNode, Armament& stock,
                      float scale);
    // The body node (with its own copy of the model) and the magazine go
    // before the turret's own node; the body leaves its parent on the way.
    ~SOB_TorpedoTurret() override;

    void ParseDescription(DescriptionReader& reader) override;
    // The scenario and its time, idle for 100000 s; not into the grid.
    void Birth(Scenario& scenario) override;
    // One step of the state machine at the scenario time; always 0 (the
    // tower does not read it).
    std::int32_t Update(float now) override;

    // The commands.
    void Idle(float time);
    void TurnToRest();
    void TurnTo(float heading);
    void AttackInSector(std::int32_t sector, TargetLock* lock);

    // The heading of a sector code (other codes 0).
    static float SectorHeading(std::int32_t sector) { return SectorCentre(sector); }

    // Turns the body toward the lock's target, within the code's sector;
    // 1 when aligned.
    std::int32_t AimAtTarget(std::int32_t sector) override;
    // One launch attempt at the lock's target; 1 when a torpedo left.
    std::int32_t Fire();
    // Turns the body toward a sector code's heading, or toward a heading
    // (by acceleration); 1 when aligned within a degree.
    std::int32_t TurnToCardinal(std::int32_t sector);
    std::int32_t TurnBodyTo(float heading);
    // The magazine's mean launch point in world coordinates (through the
    // body).
    Vector LaunchPoint() const;

    // Declared beside the enum Code, which hides the name in the base.
    std::int32_t Code() const { return turretState.code; }
    std::int32_t Mode() const { return turretState.mode; }
    ModelNode& Body() const { return *body; }
    TorpedoMagazine& Magazine() const { return *magazine; }

    // --- the members, in the system's order ---------------------------------------
    Kinematics kinematics;
    ScenarioObject* owner;
    std::unique_ptr<ModelNode> body;
    std::unique_ptr<TorpedoMagazine> magazine;
    Armament* stock;
    float scale;
    float idleTime = BirthIdleTime;
    float targetHeading = 0.0f;
    std::int32_t sector = 0;
    std::int32_t softBodyAdjust = 1;

private:
    // The rest's and the turn's steering: the body by acceleration.
    std::int32_t SteerToHeading(float heading) override { return TurnBodyTo(heading); }
    // The launch attempt after the aim.
    void FireAtTarget() override { Fire(); }
};
