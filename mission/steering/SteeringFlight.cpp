// The steering points of the toolbox: object avoidance, the height band of
// the craft and the slope limit of the ground units.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/math/Box_3D.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

using SO = ScenarioObject;

// The craft avoid ships, bombers and module blocks (and ground plans, below).
constexpr std::uint32_t CraftObstacles = SO::KindCraft | SO::KindBomber | SO::KindModuleBlock;
// The ground units avoid the ground units and the ground plans that lift
// the floor; never a craft.
constexpr std::uint32_t GroundObstacles = SO::KindGunTower | SO::KindTank | SO::KindTube |
                                          SO::KindGroundVehicle | SO::KindTorpedoTower | SO::KindBuilding;

Vector Column(const Matrix& m, int i)
{
    Vector v;
    if (i == 0)
        m.GetColumnX(v);
    else if (i == 1)
        m.GetColumnY(v);
    else
        m.GetColumnZ(v);
    return v;
}

float Length(const Vector& v)
{
    return std::sqrt(v.SquaredLength());
}

// The level and unit normal of the floor around (x, y) from four heights
// at h: north, west, south, east.
void Probe(SurfaceQuery& floor, float x, float y, float h, float& level, Vector& normal)
{
    const float north = floor.GroundHeight(x, y + h);
    const float west = floor.GroundHeight(x - h, y);
    const float south = floor.GroundHeight(x, y - h);
    const float east = floor.GroundHeight(x + h, y);
    normal.Set(-(east - west), -(north - south), 2.0f * h);
    normal.Normalize();
    level = (north + west + south + east) * 0.25f;
}

} // namespace

Vector SteeringHelper::AvoidObjects(const ScenarioObject& object, const Vector& target, Avoider avoider) const
{
    const ModelNode& node = object.Node();
    const float rA = node.radiusXY;
    const Vector forward = Column(node.worldRotation, 1);
    const float ahead = avoider == Avoider::Craft ? 2.0f * rA + 1.5f * node.speed : 2.0f * rA + node.speed;
    const Vector look = node.position + forward * ahead;
    ObjectGrid& grid = *object.scenario->Grid();
    const auto around = grid.Query(grid.CellOf(look.x - 2.0f * rA, look.y - 2.0f * rA),
                                   grid.CellOf(look.x + 2.0f * rA, look.y + 2.0f * rA));

    Vector push(0.0f, 0.0f, 0.0f);
    float strongest = 0.0f;
    for (WorldObject* entry : around) {
        if (entry == &object)
            continue;
        // Everything in a mission's grid is a scenario object.
        const ScenarioObject& other = *static_cast<const ScenarioObject*>(entry);
        const ModelNode& otherNode = other.Node();
        const float rB = otherNode.radiusXY;
        const Vector delta = otherNode.position - node.position;
        Vector d;
        float nearDistance = 0.0f, farDistance = 0.0f;
        if (avoider == Avoider::Craft) {
            if (other.kind & CraftObstacles) {
                d.Set(delta.x, delta.y, 0.8f * delta.z);
            } else if (other.kind == SO::KindGroundPlan) {
                if (other.LiftMode() == 0)
                    d.Set(0.0f, 0.0f, Length(delta)); // the push goes straight down
                else
                    d.Set(delta.x, delta.y, 0.3f * delta.z);
            } else {
                continue;
            }
            nearDistance = 1.5f * rA + rB;
            farDistance = 3.5f * rA + rB;
        } else {
            if (!(other.kind & GroundObstacles) && !(other.kind == SO::KindGroundPlan && other.LiftMode() != 0))
                continue;
            d = delta;
            nearDistance = rA + rB;
            farDistance = 3.0f * rA + rB;
        }
        const float dist = Length(d);
        // An obstacle exactly on the object has no direction (the original
        // divided by the distance 0): it is left out.
        if (!(dist > 0.0f))
            continue;
        float w;
        if (dist < nearDistance)
            w = 1.0f;
        else if (dist > farDistance)
            w = 0.0f;
        else if (farDistance > nearDistance)
            w = (farDistance - dist) / (farDistance - nearDistance);
        else
            w = 1.0f; // on the near distance of a zero-width band
        push = push + d * (-w / dist);
        if (w > strongest)
            strongest = w;
    }
    if (strongest == 0.0f)
        return target;
    // The nearer the closest obstacle, the less the wish to reach the target
    // counts; at weight 1 only the repulsion steers.
    Vector toTarget = target - node.position;
    toTarget.SetLength(1.0f - strongest);
    push.SetLength(1.0f);
    Vector steer = push + toTarget;
    steer.SetLength(AvoidanceReach);
    return node.position + steer;
}

std::int32_t SteeringHelper::FlyToPoint(const ScenarioObject& object, float minimumHeight, float maximumHeight,
                                        const Vector& target, Vector& out, std::int32_t avoidObjects) const
{
    const Vector avoided = avoidObjects != 0 ? AvoidObjects(object, target, Avoider::Craft) : target;
    const ModelNode& node = object.Node();
    Surface& surface = *object.scenario->GetSurface();
    SurfaceQuery& floor = surface.Query();
    const float sx = surface.Scale().x;

    // The feelers: the front-bottom corners of the model box, moved ahead by
    // half a cell and, unless a torpedo, three quarters of a second of speed.
    const Box_3D box = node.GetModel() != nullptr ? node.GetModel()->Box() : Box_3D();
    float reach = 0.5f * sx;
    if (object.kind != ScenarioObject::KindTorpedo)
        reach += 0.75f * node.speed;
    Vector left, right;
    node.LocalToWorld(Vector(box.min.x, box.max.y + reach, box.min.z), left);
    node.LocalToWorld(Vector(box.max.x, box.max.y + reach, box.min.z), right);
    const float hL = floor.GroundHeight(left.x, left.y);
    const float hR = floor.GroundHeight(right.x, right.y);
    const bool tooHigh = left.z > hL + maximumHeight || right.z > hR + maximumHeight;
    const bool tooLow = left.z < hL + minimumHeight || right.z < hR + minimumHeight;
    if (!tooHigh && !tooLow) {
        out = avoided;
        return 0;
    }
    const Vector middle = (left + right) * 0.5f;
    const float hM = floor.GroundHeight(middle.x, middle.y);
    Vector side = Column(node.worldRotation, 0);
    if (!(right.z - (hR + minimumHeight) > left.z - (hL + minimumHeight)))
        side = side * -1.0f;
    const Vector& at = node.position;
    if (tooLow && tooHigh) {
        // A steep flank: a quarter turn toward the roomier side, up to the
        // ceiling.
        out.Set(at.x + TurnReach * side.x, at.y + TurnReach * side.y, hM + maximumHeight);
    } else if (tooLow) {
        // A turn toward the roomier side, the sharper the steeper the object
        // already points, up to the floor of the band.
        Vector toward = avoided - at;
        toward.Normalize();
        const float k = 0.2f + 0.8f * std::fabs(node.worldRotation.m21);
        out.Set(at.x + TurnReach * ((1.0f - k) * toward.x + k * side.x),
                at.y + TurnReach * ((1.0f - k) * toward.y + k * side.y), hM + minimumHeight);
    } else {
        out = avoided;
        out.z = hM + maximumHeight;
    }
    return 1;
}

std::int32_t SteeringHelper::FlyToPointBand(const ScenarioObject& object, float descentLimit, float climbLimit,
                                            const Vector& target, Vector& out, std::int32_t avoidObjects) const
{
    const Vector avoided = avoidObjects != 0 ? AvoidObjects(object, target, Avoider::GroundUnit) : target;
    const ModelNode& node = object.Node();
    const Vector forward = Column(node.worldRotation, 1);
    const float limit = forward.z < 0.0f ? std::cos(descentLimit) : std::cos(climbLimit);
    if (limit < node.worldRotation.m22) {
        // Tilted less than its limit.
        out.x = avoided.x;
        out.y = avoided.y;
        return 0;
    }
    Surface& surface = *object.scenario->GetSurface();
    SurfaceQuery& floor = surface.Query();
    const float sx = surface.Scale().x;
    const Vector rightAxis = Column(node.worldRotation, 0);
    const float kx = node.position.x + forward.x * 1.5f * sx;
    const float ky = node.position.y + forward.y * 1.5f * sx;
    float rightLevel, leftLevel;
    Vector rightNormal, leftNormal;
    Probe(floor, kx + rightAxis.x * sx, ky + rightAxis.y * sx, 0.5f * sx, rightLevel, rightNormal);
    Probe(floor, kx - rightAxis.x * sx, ky - rightAxis.y * sx, 0.5f * sx, leftLevel, leftNormal);
    bool goRight;
    if (rightNormal.z > limit || leftNormal.z > limit)
        goRight = rightNormal.z > leftNormal.z; // at least one side is passable
    else
        goRight = rightLevel < leftLevel;
    const float sign = goRight ? 1.0f : -1.0f;
    out.x = node.position.x + sign * rightAxis.x * sx;
    out.y = node.position.y + sign * rightAxis.y * sx;
    return 1;
}
