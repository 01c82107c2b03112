// The stateless toolbox with which the computer-controlled objects find
// their way: it turns a wanted destination into a steering point that keeps
// a height band over the sea floor, respects the slope limits of ground
// vehicles and avoids the objects in the way; it answers the bearing of a
// point, the arrival and range questions of the behaviour state machines
// and the aiming point for a projectile of known speed; and it applies the
// damage of a collision contact.
//
// The Scenario holds exactly one. Nothing is kept between calls: every
// operation works on its arguments, the objects' model nodes, the sea floor
// and the world grid.
//
// Frames: x east, y north, z up, angles in radians. An object's own frame is
// its node's: the right axis is column 0 of the world rotation, forward
// column 1, up column 2. Headings count counter-clockwise from north, so a
// bearing is positive to the left.
#pragma once

#include "engine3d/math/Matrix.h"
#include "engine3d/math/Vector.h"

#include <cstdint>

class ModelNode;
class OrderSensor;
class Plane_3D;
class ScenarioObject;
class Surface;
class TargetLock;
class TextString;

class SteeringHelper {
public:
    // The maximum height of FlyToPoint that means "no upper limit".
    static constexpr float NoCeiling = 6400000.0f;
    // The length of the avoided direction, and the reach of FlyToPoint's
    // turns away from the floor.
    static constexpr float AvoidanceReach = 3000.0f;
    static constexpr float TurnReach = 1000.0f;

    // The scratch matrix identity.
    SteeringHelper();

    // The bearing of the point from the object: 0 straight ahead, +pi/2 to
    // the left, -pi/2 to the right, +-pi behind. localOffset := the point's
    // horizontal offset in the object's heading frame (x right, y ahead).
    float AngleToPoint(const ScenarioObject& object, const Vector& point, Vector& localOffset) const;
    // That offset alone, of a point from a node.
    static Vector HeadingFrameOffset(const ModelNode& node, const Vector& point);
    // Strict range tests (a point exactly on the radius is outside): 3D and
    // horizontal distance below the radius.
    std::int32_t IsWithin(const ScenarioObject& object, const Vector& point, float radius) const;
    std::int32_t IsWithinHorizontal(const ScenarioObject& object, const Vector& point, float radius) const;
    // The same with the radius at least the object's (horizontal) bounding
    // radius and 1.25 terrain cells, so that no craft orbits a waypoint that
    // lies inside its own hull.
    std::int32_t IsArrived(const ScenarioObject& object, const Vector& point, float radius) const;
    std::int32_t IsArrivedHorizontal(const ScenarioObject& object, const Vector& point, float radius) const;

    // The meeting of a projectile of speed s, fired from the shooter, with a
    // target moving from targetPosition along targetVelocity: the smallest
    // time t >= 0 with |P + V t - Q| = s t. 1 with the point and time; 0 when
    // the projectile cannot reach the target. (Not the engine's line-sphere
    // test of the same name.)
    std::int32_t IntersectRaySphere(const Vector& shooter, float projectileSpeed, const Vector& targetPosition,
                                    const Vector& targetVelocity, Vector& outPoint, float& outTime) const;

    // The speed scaled by the pitch: speed x (1 - c x k), c the forward
    // axis's z, k the nose-down factor when c < 0, else the nose-up factor.
    float PitchScaledSpeed(const ModelNode& node, float speed, float noseDownFactor, float noseUpFactor) const;
    // The point's z kept between the ground below it + minimum and + maximum
    // (raised first, otherwise lowered).
    void ClampHeightBand(Vector& point, Surface& surface, float minimum, float maximum) const;

    // The steering point of a craft toward the target: around the objects
    // ahead (when avoidObjects is not 0), then within the height band
    // [minimum, maximum] above the ground under its two front feelers. 1 when
    // the height band changed the point, 0 when it did not.
    std::int32_t FlyToPoint(const ScenarioObject& object, float minimumHeight, float maximumHeight,
                            const Vector& target, Vector& out, std::int32_t avoidObjects) const;
    // The steering point of a ground unit: around the ground units ahead,
    // then a side step of one cell when the unit is tilted beyond the
    // cosine of its descent (nose down) or climb limit. Writes x and y of
    // out only. 1 when a side step was chosen.
    std::int32_t FlyToPointBand(const ScenarioObject& object, float descentLimit, float climbLimit,
                                const Vector& target, Vector& out, std::int32_t avoidObjects) const;

    // The damage of one collision contact between a and b at the point: each
    // object alive before the contact deals its Offense to the other, in the
    // zone of the point; a friendly target hit by the player's shot or
    // torpedo is reported to the scenario.
    void ApplyContactDamage(ScenarioObject& a, ScenarioObject& b, const Vector& contactPoint) const;
    // The zone of a contact point for a victim with four kinetic shields
    // (0 front, 1 left, 2 back, 3 right), else 0.
    static std::int32_t ContactZone(const ScenarioObject& victim, const Vector& contactPoint);
    // The zone of an azimuth (radians, 0 ahead, positive to the left): 45
    // degree sectors 7 and 0 front, 1-2 left, 3-4 back, 5-6 right; anything
    // outside the sectors (not a number, say) front.
    static std::int32_t ZoneOfAzimuth(float azimuth);

    // --- collision tests (SteeringCollision.cpp) ------------------------------
    // A test's contact time t is the fraction of the frame's motion at which
    // the contact happens: 0 at the previous positions, 1 at the current.
    // The moving sphere of an object runs from its node's previous position
    // to its position, with the node's radius x the object's radiusScale.
    //
    // The two objects' moving spheres, through the engine's moving-sphere
    // intersection: 1 with its first contact's point and t.
    std::int32_t SweepSpheres(const ScenarioObject& a, const ScenarioObject& b, Vector& outPoint,
                              float& outT);
    // The sphere object's moving sphere against the parts of the body (its
    // node and every node below, root first): each part's own moving sphere
    // first, then, for a part with a model, that model's polygons in the
    // part's axes. 1 when the earliest contact lies strictly between 0 and
    // 1; it is reported at 90 % of its t, at that point of the sphere's path.
    std::int32_t SweepSphereAgainstParts(const ScenarioObject& body, const ScenarioObject& sphere,
                                         Vector& outPoint, float& outT);
    // The player's hull (a sphere of radius 48) against the parts with a
    // model of the other object. On a contact the ship is put 1.6 units off
    // the polygon it met and, unless the other is debris, bounces off it;
    // the collision sound plays in both cases.
    std::int32_t SweepPlayerHull(const ScenarioObject& other, ScenarioObject& player, Vector& outPoint,
                                 float& outT);
    static constexpr float HullRadius = 48.0f;
    static constexpr std::int32_t CollisionSample = 27;

    // --- evasion and targets (SteeringEvasion.cpp) ------------------------------
    // A random point within radius r around the centre (x and y), farther
    // than 0.3 r horizontally from the away point (three tries, the last one
    // kept), at the away point's height moved by a random share of its
    // distance, kept within [ground + minimum, ground + maximum].
    void RandomEvasionPoint(Surface& surface, const Vector& centre, float r, float minimumHeight,
                            float maximumHeight, const Vector& away, Vector& out) const;
    // The first step alone: x and y of out, z untouched.
    void RandomPointNear(const Vector& centre, float r, const Vector& away, Vector& out) const;
    // A look-around turn of 15 to 90 degrees (side 0 either way, 1 left,
    // anything else right), held to the half circle of the sector code (0
    // north, 2 east, 4 south, 6 west; other codes never restrict). The
    // heading is kept within (-3 pi / 2, 3 pi / 2] only, as a direction.
    void RandomTurn(float& heading, float& side, std::int32_t sectorCode) const;
    // The object that fired the shot or torpedo that hit the object in this
    // frame (its hull shield changed and its contact partner is a shot or a
    // torpedo); none otherwise.
    ScenarioObject* SensedTarget(const ScenarioObject& object) const;
    // That attacker, when the sensor senses it as an enemy (relation 2):
    // the lock takes the nearer of it and the current target; the lock's
    // answer. 0 and the lock untouched otherwise.
    std::int32_t LockSensedTarget(const ScenarioObject& object, OrderSensor& sensor, TargetLock& lock) const;
    // Where B's origin goes for B's box to touch A's on the side the
    // direction points to (per axis of A's model), moved further by the
    // direction; in world coordinates. Nothing unless both nodes have a
    // model.
    void ContactOffset(const ModelNode& a, const ModelNode& b, const Vector& direction, Vector& out) const;
    // The speed scaled down linearly within R = max(2 cells, 2 x the
    // object's radius) of the point.
    float ArrivalSpeed(const ScenarioObject& object, const Vector& point, float speed) const;
    // The state word of the object's kind and behaviour mode (fight texts
    // 72-88): 1 and the text; 0 when the pair has none.
    std::int32_t KindName(TextString& out, const ScenarioObject& object) const;
    // The fight-text number of a kind and mode; 0 when there is none.
    static std::int32_t KindTextNumber(std::uint32_t kind, std::int32_t mode);

    // The collision tests' working storage.
    Matrix scratch;
    // Requests of the collision sound so far (every hull contact).
    std::int32_t collisionSounds = 0;

private:
    enum class Avoider { Craft, GroundUnit };
    // One part against a moving sphere (the node's path from its previous
    // to its current position, radius r): the part's own moving sphere
    // first, then, for a part with a model, the model's polygons with the
    // sphere's path in the part's axes (its start from the part's previous
    // place, its end from its current one). 1 with the contact's t: the
    // polygon's, or the spheres' for a part without model; the polygon and
    // the contact plane when there is one.
    std::int32_t SweepPart(const ModelNode& part, const ModelNode& sphere, float r, float& t, int& patch,
                           Plane_3D& plane);
    // The sample of a collision with the player's hull.
    void PlayCollisionSound(const ScenarioObject& player);
    // The target moved away from the objects near the look-ahead point.
    Vector AvoidObjects(const ScenarioObject& object, const Vector& target, Avoider avoider) const;
};
