// What the kinds that drive over the sea floor share (the ground vehicle,
// the tank): one frame of driving by yaw with the floor giving height, pitch
// and roll; braking; the next waypoint of a patrol circle; the point beside
// an infiltration target; the dust their tracks throw up; and the steps of
// their wreck sequence.
//
// Everything works on the unit's node, its kinematics record and the
// scenario it was born into; nothing is kept here.
#pragma once

#include "engine3d/math/Vector.h"

#include <cstdint>

class DescriptionReader;
class Kinematics;
class ScenarioObject;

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
};
