// The three collision tests of the scenario's collision pass. Each finds
// the contact of two objects during the frame's motion and reports its time
// t as the fraction of that motion; the pass keeps the earliest.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/math/Intersect.h"
#include "engine3d/math/Plane_3D.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/Patch_3D.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

// A body's parts, flattened root first. Trees are small (a tower and its
// turrets, a cargo ship and its blocks); nodes beyond the buffer are not
// tested.
constexpr int MaxParts = 64;

struct Parts {
    ModelNode* node[MaxParts];
    int count = 0;
    explicit Parts(ModelNode& root) { count = static_cast<int>(root.Flatten(0, node, node + MaxParts) - node); }
};

float CollisionRadius(const ScenarioObject& object)
{
    return object.Node().radius * object.radiusScale;
}

// x < y ? x : y and x < y ? y : x, through the processor's minimum and
// maximum instructions where there are some: they compute exactly these
// (NaNs and signed zeros included, the operands in this order), and
// without a branch, which the compiler would otherwise make of the
// shared comparison.
float Lower(float x, float y)
{
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(x), _mm_set_ss(y)));
#else
    return x < y ? x : y;
#endif
}

float Higher(float x, float y)
{
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(y), _mm_set_ss(x)));
#else
    return x < y ? y : x;
#endif
}

// The boxes around the two moving spheres (previous and current place, grown
// by the radius and a margin of 1 %) do not overlap on some axis. Nothing
// here branches: which way an object moves along an axis, and which of the
// six comparisons decides, are coin tosses to the branch predictor, and the
// whole test costs less than one wrong guess; so the ends come from the
// minimum and maximum, and the comparisons are combined bitwise, not
// short-circuit.
bool SweptBoxesApart(const ModelNode& a, float ra, const ModelNode& b, float rb)
{
    const float reach = (ra + rb) * 1.01f + 1.0f;
    auto apart = [reach](float a0, float a1, float b0, float b1) {
        return unsigned{Lower(b0, b1) - Higher(a0, a1) > reach} | unsigned{Lower(a0, a1) - Higher(b0, b1) > reach};
    };
    return (apart(a.previousPosition.x, a.position.x, b.previousPosition.x, b.position.x) |
            apart(a.previousPosition.y, a.position.y, b.previousPosition.y, b.position.y) |
            apart(a.previousPosition.z, a.position.z, b.previousPosition.z, b.position.z)) != 0;
}

} // namespace

std::int32_t SteeringHelper::SweepSpheres(const ScenarioObject& a, const ScenarioObject& b, Vector& outPoint,
                                          float& outT)
{
    const ModelNode& na = a.Node();
    const ModelNode& nb = b.Node();
    const float ra = CollisionRadius(a);
    const float rb = CollisionRadius(b);
    // Two spheres whose swept boxes lie apart on an axis never meet in the
    // frame: the intersection would find no contact in [0, 1] either (the
    // margin keeps every touching case for it to decide).
    if (SweptBoxesApart(na, ra, nb, rb))
        return 0;
    float second = 0.0f;
    return IntersectMovingSpheres(na.previousPosition, na.position, ra, nb.previousPosition, nb.position, rb,
                                  outPoint, outT, second);
}

std::int32_t SteeringHelper::SweepPart(const ModelNode& part, const ModelNode& sphere, float r, float& t,
                                      int& patch, Plane_3D& plane)
{
    Vector point;
    float second = 0.0f;
    if (!IntersectMovingSpheres(part.previousPosition, part.position, part.radius, sphere.previousPosition,
                                sphere.position, r, point, t, second))
        return 0;
    const Object_3D* model = part.GetModel();
    if (model == nullptr)
        return 1;
    // The inverse of the part's rotation, in the scratch matrix.
    scratch = part.worldRotation;
    scratch.Invert();
    const Vector from = scratch.Apply(sphere.previousPosition - part.previousPosition);
    const Vector to = scratch.Apply(sphere.position - part.position);
    Vector centre;
    return IntersectMovingSphereModel(from, to, r, *model, centre, t, patch, plane);
}

std::int32_t SteeringHelper::SweepSphereAgainstParts(const ScenarioObject& body, const ScenarioObject& sphere,
                                                     Vector& outPoint, float& outT)
{
    const ModelNode& s = sphere.Node();
    const float r = CollisionRadius(sphere);
    float best = std::numeric_limits<float>::max();
    Parts parts(body.Node());
    for (int i = 0; i < parts.count; ++i) {
        const ModelNode& part = *parts.node[i];
        // A part without a model counts only as the root.
        if (part.GetModel() == nullptr && i != 0)
            continue;
        float t = 0.0f;
        int patch = 0;
        Plane_3D plane;
        if (SweepPart(part, s, r, t, patch, plane) && t < best)
            best = t;
    }
    // A contact already under way at the start (t not above 0) is none; one
    // found is pulled back to 90 % of the way to it.
    if (!(best > 0.0f && best < 1.0f))
        return 0;
    outT = 0.9f * best;
    outPoint = s.previousPosition + (s.position - s.previousPosition) * outT;
    return 1;
}

std::int32_t SteeringHelper::SweepPlayerHull(const ScenarioObject& other, ScenarioObject& player,
                                             Vector& outPoint, float& outT)
{
    ModelNode& ship = player.Node();
    float best = std::numeric_limits<float>::max();
    const ModelNode* hitPart = nullptr;
    int hitPatch = 0;
    Plane_3D hitPlane;
    Parts parts(other.Node());
    for (int i = 0; i < parts.count; ++i) {
        const ModelNode& part = *parts.node[i];
        if (part.GetModel() == nullptr)
            continue;
        float t = 0.0f;
        int patch = 0;
        Plane_3D plane;
        if (SweepPart(part, ship, HullRadius, t, patch, plane) && t < best) {
            best = t;
            hitPart = &part;
            hitPatch = patch;
            hitPlane = plane;
        }
    }
    if (hitPart == nullptr)
        return 0;
    outT = best;
    // The contact: where the ship was at t, 1.6 units (32 x 0.05) off the
    // surface it met.
    Vector n = hitPart->worldRotation.Apply(Vector(hitPlane.nx, hitPlane.ny, hitPlane.nz));
    const Vector contact = ship.previousPosition + ship.displacement * best + n * 1.6f;
    outPoint = contact;
    if (other.kind != ScenarioObject::KindDebris) {
        // The bounce off the polygon's own plane (the contact plane may be an
        // edge's), with the cubes of the bounding radii as masses: the
        // normal speed after the impact is the momentum's share plus half
        // the closing speed weighted by the other's mass; a ship that would
        // still move into the surface leaves it at 0.32.
        const Object_3D& model = *hitPart->GetModel();
        Plane_3D polygon;
        if (model.GetPatch(hitPatch)->ComputePlane(model.Positions().Vectors(), model.Positions().Count(),
                                                   polygon) >= 3)
            n = hitPart->worldRotation.Apply(Vector(polygon.nx, polygon.ny, polygon.nz));
        const float rA = other.Node().radius;
        const float rP = ship.radius;
        const float mA = rA * rA * rA;
        const float mP = rP * rP * rP;
        const float vA = Dot(other.Node().velocity, n);
        const float vP = Dot(ship.velocity, n);
        float u = (mA * vA + mP * vP + 0.5f * mA * (vA - vP)) / (mA + mP);
        if (u < 0.0f)
            u = 0.32f;
        const Vector velocity = ship.velocity + n * (u - vP);
        ship.SetMotion(&contact, &velocity, std::sqrt(velocity.SquaredLength()));
    }
    PlayCollisionSound(player);
    return 1;
}

void SteeringHelper::PlayCollisionSound(const ScenarioObject& player)
{
    // Sample 27, once, default volume and rate, priority 4.
    ++collisionSounds;
    SoundDaemon* daemon = player.scenario != nullptr ? player.scenario->GetSoundDaemon() : nullptr;
    if (daemon != nullptr)
        daemon->Play(CollisionSample);
}
