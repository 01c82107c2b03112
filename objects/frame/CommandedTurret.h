// What the gun turret and the torpedo turret share: a part of its carrier
// that is a scenario object of its own but never enters the world grid and
// belongs to no squadron, driven by its carrier's commands. Each command
// sets a state code (mode x 256 + step) stamped with the turret's time; the
// entry step of a command moves on at once and does its work in the same
// update. Five commands work alike in both:
//
//   hold (time)        entered -> holding -> the time passed
//   rest               entered -> turning to heading 0 -> at rest
//   turn (heading)     entered -> turning -> turned (held)
//   attack (lock)      entered -> aiming within the half about heading 0
//   attack in sector   entered -> aiming within the sector code's half
//
// While attacking (the lock's target alive) the turret aims, then fires as
// its kind does. Each kind keeps its own codes for these (given as
// `Codes`), its own further modes, its own way of turning and of firing.
//
// Sector codes (headings relative to the turret's own node): 0 front
// (centre 0), 2 right (-pi/2), 4 back (-pi), 6 left (+pi/2); any other code
// has centre 0 and sets no limit.
#pragma once

#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>
#include <memory>

class Kinematics;
class ModelNode;
class TargetLock;
class TextString;

class CommandedTurret : public ScenarioObject {
public:
    // A kind's codes of the shared commands' steps.
    struct Codes {
        std::int32_t holdEntered, holding, holdTimedOut;
        std::int32_t restEntered, resting, atRest;
        std::int32_t turnEntered, turning, turned;
        std::int32_t attackEntered, attacking;
        std::int32_t sectorEntered, attackingSector;
    };

    // A target more than this far off the sector's centre is not followed
    // (strictly greater: at exactly pi/2 the turret still aims at it).
    static constexpr float SectorHalfWidth = 1.570796370506286f;

    const SOB_State* BehaviourState() const override { return &turretState; }

    // Attacks the lock's target within the half about heading 0.
    void Attack(TargetLock* lock);

    // The centre of a sector code (other codes 0), and whether the code
    // limits the attack at all (0, 2, 4, 6).
    static float SectorCentre(std::int32_t sector);
    static bool SectorLimits(std::int32_t sector);

    // Turns toward the lock's target within the sector code's half; 1 when
    // aligned.
    virtual std::int32_t AimAtTarget(std::int32_t sector) = 0;

    // --- the members the commands share -------------------------------------
    SOB_State turretState;
    TargetLock* lock = nullptr;

protected:
    explicit CommandedTurret(const Codes& codes) : codes_(codes) {}

    // From the kind's constructor: the kind bit and sub-kind with the
    // carrier's party (none without a carrier), then the turret's own
    // description file (a DOS name) read by the kind's ParseDescription.
    void ReadOwnFile(const ScenarioObject* carrier, std::uint32_t kindBit, std::int32_t subKind,
                     const TextString& file);
    // A node of the turret's own for a part (body or arm): a flat-shaded
    // copy of the named model.
    static std::unique_ptr<ModelNode> PartNode(std::int32_t nodeKind, const TextString& model);
    // The state change, stamped with the turret's time.
    void SetCode(std::int32_t code) { turretState.Set(time, code); }
    // The scenario and its time; the hold command entered.
    void BeginHolding(Scenario& scenario);
    // The attack in a sector (the kind keeps the sector's code) at the
    // lock's target.
    void BeginSectorAttack(TargetLock* lock);
    // The lock's target while it is alive (life state 1); null otherwise.
    ScenarioObject* LiveTarget() const;
    // Whether an azimuth (in the turret node's axes) lies outside the
    // sector code's half; never for a code that sets no sector.
    static bool OffSector(std::int32_t sector, float azimuth);
    // Turns the body toward an azimuth (in the turret node's axes) about
    // the vertical axis, by acceleration when soft, else directly; 1 when
    // aligned.
    std::int32_t AimBody(ModelNode& body, const Kinematics& limits, float azimuth, std::int32_t soft);
    // The description's "no", without regard to case ("no", "No", "NO",
    // "nO").
    static bool IsNo(const TextString& text);

    // Takes the scenario's time and runs one step of the shared commands:
    // the hold's time, the rest's and the turn's heading, the sector of the
    // attack in a sector. False for a code of none of them (the kind's own
    // modes), which then does nothing.
    bool StepCommand(float holdTime, float heading, std::int32_t sector);

    // Turns toward a heading (the rest and the turn command); 1 when there.
    virtual std::int32_t SteerToHeading(float heading) = 0;
    // The kind's fire after the aim, every attacking update.
    virtual void FireAtTarget() = 0;

private:
    Codes codes_;
};
