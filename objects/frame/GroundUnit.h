// What the kinds that drive over the sea floor share (the ground vehicle,
// the tank): their enlistment with an engine voice and a floor shadow; the
// ring of orders and the steps of the orders they follow alike (wait, go
// to, the patrol's start and legs, infiltration, the disabled stop, the
// wreck, parking); one frame of driving by yaw with the floor giving height,
// pitch and roll; braking; the next waypoint of a patrol circle; the point
// beside an infiltration target; the dust their tracks throw up; and the
// steps of their wreck sequence.
//
// Everything works on the unit's node, its kinematics record, its state
// record and the scenario it was born into; nothing is kept here. Each kind
// gives its own state codes, and takes its next order itself (the tank
// releases its lock first), so the steps answer when an order is over.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/squadrons/SOB_Order.h"

#include <array>
#include <cstdint>
#include <memory>

class DescriptionReader;
class Kinematics;
class SOB_State;
class ScenarioObject;
class SoundVoice;
class Squadron;
class SurfaceShadow;

class GroundUnit {
public:
    // The wreck sequence has six timed steps before its end.
    static constexpr std::int32_t WreckSteps = 6;

    // The track dust's timing and look, which differ between the kinds.
    struct DustLook {
        // The next puff after intervalLow + a random share of intervalSpan s.
        float intervalLow;
        float intervalSpan;
        // The explosion variant, and a second one taken half of the time
        // (-1: none, and no draw for it).
        std::int32_t variant;
        std::int32_t otherVariant;
    };

    // The eight orders of a unit's squadron.
    using OrderRing = std::array<SOB_Order, SOB_Order::Orders>;

    // The codes the order types a unit follows start in; -1 where the kind
    // takes the order but keeps its state.
    struct OrderEntries {
        std::int32_t wait;
        std::int32_t goTo;
        std::int32_t patrol;
        std::int32_t patrolEngage;
        std::int32_t ambush;
        std::int32_t goToArrive;
        std::int32_t goToInfiltrate;
    };

    // The kind constructor's part: kind, sub-kind and the squadron's party,
    // the collision mask, the squadron and the member's slot; the engine's
    // voice, which the unit owns.
    static void Enlist(ScenarioObject& unit, Squadron& owner, std::uint32_t kindBit, std::int32_t memberIndex,
                       std::int32_t subKindNumber, std::unique_ptr<SoundVoice>& ownVoice);
    // The destructor's part: the shadow and the voice unhooked, then freed.
    static void Discharge(ScenarioObject& unit, std::unique_ptr<SurfaceShadow>& ownShadow,
                          std::unique_ptr<SoundVoice>& ownVoice);
    // The Shadow section: a dark spot under the hull (kind 4), which the
    // terrain renderer lays, with its Brightness and Range.
    static void ReadShadow(DescriptionReader& reader, ScenarioObject& unit, std::unique_ptr<SurfaceShadow>& ownShadow);

    // The order at the index; null before the first one was taken.
    static const SOB_Order* CurrentOrder(const OrderRing& orders, std::int32_t index);
    // The next order of nonzero type after the index (the ring wraps), the
    // index moved to it; the code its type starts in, or -1 when the state
    // stays: a type without an entry, or one pass over the eight without an
    // order (mended: the search never ended).
    static std::int32_t NextOrder(const OrderRing& orders, std::int32_t& index, const OrderEntries& entries);
    // Whether the order's end condition holds now (an order without one
    // never ends so).
    static bool OrderEnds(const ScenarioObject& unit, const SOB_Order* order);

    // The damage checks of a frame begun in `mode`, for the modes up to
    // `lastOrderMode` (those that follow orders, and disabled): the shock
    // shield spent disables (not again while disabled, mode 3), then the
    // hull spent wrecks (both at once: wrecked; a disabled unit too).
    static void CheckDamage(ScenarioObject& unit, SOB_State& state, std::int32_t mode, std::int32_t lastOrderMode,
                            std::int32_t disabledStart, std::int32_t wreckStart);
    // The frame's end: a hull hit of this frame reported to the squadron;
    // once the wreck's last code (`done`) is reached the unit dies and 1
    // comes back (the scenario removes it), else 0.
    static std::int32_t EndFrame(ScenarioObject& unit, const SOB_State& state, std::int32_t done);

    // The Kinematics section (selected by the caller): the limits, then
    // MinClimbingAngle and MaxClimbingAngle (degrees, kept in radians),
    // VelocityIncrease and VelocityDecrease.
    static void ReadKinematics(DescriptionReader& reader, Kinematics& kinematics, float& minClimbingAngle,
                               float& maxClimbingAngle, float& velocityIncrease, float& velocityDecrease);

    // The slope factors of the speed: faster downhill by increase, slower
    // uphill by decrease (SteeringHelper::PitchScaledSpeed).
    struct Slope {
        float increase;
        float decrease;
    };

    // Birth's placing: on the squadron's point, on the floor, standing; and
    // the entry into the world once the orders are set: both locker lists
    // with the scenario's capacity, into its grid.
    static void PlaceOnSquadronPoint(ScenarioObject& unit);
    static void EnterWorld(ScenarioObject& unit);

    // Turns by yaw toward the point, thrusts toward the speed (scaled by the
    // hull's climb after the turn when a slope is given), integrates and
    // puts the unit on the floor.
    static void Drive(ScenarioObject& unit, Kinematics& kinematics, const Vector& point, float speed,
                      const Slope* slope);
    // Thrust toward speed 0, integrate, on the floor.
    static void Brake(ScenarioObject& unit, Kinematics& kinematics);
    // Height, pitch and roll from the floor under the node's footprint.
    static void FollowGround(ScenarioObject& unit);

    // One frame of a go-to order: true when the unit was within the radius
    // of the point (horizontally) as the frame began, its arrival reported
    // to its squadron when asked; it drives toward the point either way.
    static bool GoTo(ScenarioObject& unit, Kinematics& kinematics, const Vector& point, float radius, bool reports,
                     float speed, const Slope& slope);

    // The next waypoint of a patrol circle of radius R about the centre,
    // from the point `at`: the leg's length (returned) between max(d - R,
    // R / 2) and d + R, d the horizontal distance to the centre; its heading
    // on the arc of the circle the leg can reach, on the centre's side, or
    // any heading when the two circles do not meet. The waypoint keeps at's
    // height.
    static float PatrolPoint(const Vector& at, const Vector& centre, float R, Vector& out);
    // Beside the target on the line from it toward the unit (horizontally),
    // just outside its hull (the target's horizontal radius + half the
    // unit's), at the target's height.
    static Vector ContactPoint(const ScenarioObject& unit, const ScenarioObject& target);

    // One frame of an infiltration: the unit approaches the contact point
    // beside the target until it is within its own bounding radius, then
    // stays (braking) while it is within 1.5 of it, counting the time left
    // down; farther away it approaches again. The answer says what follows.
    enum class Infiltration {
        Gone,        // the target is dead (or none): the order ends, nothing more this frame
        Infiltrated, // the time ran out beside it: reported to its squadron; the order ends
        Approach,    // approaching (from the next frame on)
        Stay,        // staying beside it
    };
    static Infiltration Infiltrate(ScenarioObject& unit, Kinematics& kinematics, ScenarioObject* target,
                                   std::int32_t targetSection, bool staying, float speed, const Slope& slope,
                                   float& timeLeft);

    // A puff of dust behind one track when the interval since the last one
    // has passed: at the hull's rear, 0.6 to 1.1 of its half width to
    // either side, on the floor; as large as the unit is fast (a standing
    // unit's puff has size 0).
    static void TrackDust(ScenarioObject& unit, const Kinematics& kinematics, const DustLook& look, float& lastTime,
                          float& interval);

    // Step k (0..5) of the wreck sequence, with the seconds spent in it
    // since it was entered: false while its delay has not passed (step 0
    // has none); else its explosions and debris, and true (the caller moves
    // to the next step).
    static bool WreckStep(ScenarioObject& unit, std::int32_t k, float inState);

    // One frame of a wait order: on its first step (`start`) the order's
    // time taken and `waiting` set; braking; true once the time ran out
    // (the caller takes the next order).
    static bool Wait(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state, std::int32_t start,
                     std::int32_t waiting, const SOB_Order* order, float& timeLeft);
    // One frame of a go-to order: on its first step (step 0 of the mode)
    // the order's cell centre and speed taken and `going` set; then GoTo,
    // within the hull's bounding radius when it reports its arrival, else
    // within MaxVelocity taken as a distance. True when it arrived.
    static bool GoToOrder(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state, std::int32_t going,
                          const SOB_Order* order, bool reports, const Slope& slope, Vector& point,
                          float& speedFactor);
    // The first step of a patrol order: the order's cell centre, time and
    // speed; the first waypoint the centre itself, its leg allowed four
    // times as long as driving it straight; `patrolling` set.
    static void StartPatrol(ScenarioObject& unit, const Kinematics& kinematics, SOB_State& state,
                            std::int32_t patrolling, const SOB_Order* order, Vector& centre, float& timeLeft,
                            float& speedFactor, Vector& waypoint, float& legTimeLeft);
    // The next waypoint about the centre (PatrolPoint, the order's radius
    // in cells of 32) and its leg's time: four times the drive at the
    // order's speed.
    static void NextPatrolLeg(const ScenarioObject& unit, const Kinematics& kinematics, const SOB_Order* order,
                              const Vector& centre, Vector& waypoint, float& legTimeLeft);
    // A patrol's frame after the drive: a new waypoint once the unit
    // `reached` its own (by the kind's test) and again once the leg's time
    // ran out; true once the patrol's time ran out (the caller takes the
    // next order).
    static bool PatrolLegs(const ScenarioObject& unit, const Kinematics& kinematics, const SOB_Order* order,
                           bool reached, const Vector& centre, Vector& waypoint, float& legTimeLeft,
                           float& timeLeft);
    // The first step of an infiltration order: its speed and time, and a
    // random live member of the order's enemy squadron as the target; with
    // one, `approaching` set and true; without, false (the caller takes the
    // next order).
    static bool StartInfiltration(ScenarioObject& unit, SOB_State& state, std::int32_t approaching,
                                  const SOB_Order* order, float& speedFactor, float& timeLeft,
                                  ScenarioObject*& target);
    // Its later steps: one frame of Infiltrate, `approaching` or `staying`
    // set when the answer changes the step; the answer (Gone and
    // Infiltrated end the order).
    static Infiltration InfiltrationStep(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state,
                                         std::int32_t approaching, std::int32_t staying, ScenarioObject* target,
                                         const SOB_Order* order, float speed, const Slope& slope,
                                         float& timeLeft);
    // A disabled unit after its report: braking in `stopping` until
    // stopTime s have passed in it, then `stopped`, where it stands with no
    // forces.
    static void StopDisabled(ScenarioObject& unit, Kinematics& kinematics, SOB_State& state, std::int32_t stopping,
                             std::int32_t stopped, float stopTime);
    // The wreck's codes from `first` up to `done`: each step's WreckStep,
    // then the next code.
    static void WreckSequence(ScenarioObject& unit, SOB_State& state, std::int32_t first, std::int32_t done);
    // Parking: not while disabled (mode 3) or from the mode `wreckMode` on
    // (wrecked, or parked already); else `parked`, stamped now, and true.
    static bool Park(SOB_State& state, float now, std::int32_t wreckMode, std::int32_t parked);
};
