// The small geometric and random routines of a computer-controlled craft:
// which side of a target it is on, which side it picks, the offset it
// aligns to, and the next waypoint of its patrol. Headings count
// counter-clockwise from north: the heading of a direction (dx, dy) is
// atan2(-dx, dy), and a heading h points along (-sin h, cos h).
#include "objects/craft/AICraft.h"

#include "engine3d/math/Intersect.h"
#include "engine3d/math/Random.h"
#include "engine3d/math/Sphere_3D.h"
#include "engine3d/model/ModelNode.h"

#include <algorithm>
#include <cmath>

namespace {

float Draw()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

float HeadingOf(float dx, float dy)
{
    return std::atan2(-dx, dy);
}

} // namespace

float AICraft::RandomOf(float a, float b)
{
    return Rand() < 16384 ? a : b;
}

std::int32_t AICraft::PickQuadrant(float front, float left, float right)
{
    const float r = Draw();
    if (r < front)
        return Front;
    if (r < front + left)
        return Left;
    if (r < front + left + right)
        return Right;
    return Back;
}

std::int32_t AICraft::TargetQuadrant(const ModelNode& node, const Vector& point)
{
    const float dx = point.x - node.position.x;
    const float dy = point.y - node.position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A point straight above or below the node (or at it) lies in no
    // direction; it counts as in front rather than dividing by 0, which the
    // program did.
    if (length == 0.0f)
        return Front;
    const Vector& f = node.forward;
    // Within 30 degrees (cos 30 = 0.86603) of the nose or of the tail; else
    // the side by the cross product's sign (positive: left).
    const float c = (dx * f.x + dy * f.y) / length;
    if (c > 0.86603f)
        return Front;
    if (c < -0.86603f)
        return Back;
    const float k = dy * f.x - dx * f.y;
    return k <= 0.0f ? Right : Left;
}

Vector AICraft::RandomFlightDirection(std::int32_t q, float minRadius, float maxRadius, float minGamma,
                                      float maxGamma)
{
    // The sector of the quadrant, the program's single-precision constants:
    // front -30..30 degrees, back 150..180 either side, left 30..150, right
    // -30..-150.
    float angle = 0.0f;
    switch (q) {
    case Front:
        angle = Draw() * 1.0471975803375244f - 0.5235987901687622f;
        break;
    case Back: {
        const float a = Draw() * 0.523598670959473f + 2.6179940700531f;
        angle = RandomOf(a, -a);
        break;
    }
    case Left:
        angle = Draw() * 2.094395279884338f + 0.5235987901687622f;
        break;
    default:
        angle = -(Draw() * 2.094395279884338f + 0.5235987901687622f);
        break;
    }
    const float gamma = minGamma + Draw() * (maxGamma - minGamma);
    const float length = minRadius + Draw() * (maxRadius - minRadius);
    return Vector(-std::sin(angle) * length, std::cos(angle) * length, std::sin(gamma) * length);
}

void AICraft::NextPatrolPoint()
{
    const Vector p = node->position;
    const Vector& o = patrolCentre;
    const float radius = patrolRadius;
    const float d = std::sqrt((p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y));
    // 1. The leg: from half the radius (or from the circle's near edge, for
    //    a craft farther out) to the circle's far edge.
    const float lo = d >= radius ? std::max(d - radius, 0.5f * radius) : 0.5f * radius;
    const float hi = radius + d;
    const float leg = lo + Draw() * (hi - lo);
    // 2. The heading: between the headings to the two points where the
    //    leg's circle around the craft crosses the patrol circle, taking the
    //    arc that holds the heading to the centre; anywhere when the circles
    //    do not cross.
    float heading = 0.0f;
    Vector c1, c2;
    if (IntersectCirclesXY(Sphere_3D(p, leg), Sphere_3D(o, radius), c1, c2) != 0) {
        float h1 = HeadingOf(c1.x - p.x, c1.y - p.y);
        float h2 = HeadingOf(c2.x - p.x, c2.y - p.y);
        const float hc = HeadingOf(o.x - p.x, o.y - p.y);
        // The centre outside the interval: the arc wraps through +-pi.
        if ((hc < h1 && hc < h2) || (hc > h1 && hc > h2)) {
            if (h1 < 0.0f)
                h1 += 6.2831854820251465f;
            if (h2 < 0.0f)
                h2 += 6.2831854820251465f;
        }
        const float low = std::min(h1, h2);
        const float high = std::max(h1, h2);
        heading = low + Draw() * (high - low);
    } else {
        heading = Draw() * 6.2831854820251465f - 3.141592741012573f;
    }
    // 3. The waypoint; 4. a climb or descent of at most half the leg.
    Vector w(p.x - std::sin(heading) * leg, p.y + std::cos(heading) * leg, 0.0f);
    const float flat = std::sqrt((w.x - p.x) * (w.x - p.x) + (w.y - p.y) * (w.y - p.y));
    w.z = p.z + (-flat + Draw() * 2.0f * flat) * 0.5f;
    // 5. Kept in the patrol's band over the ground there.
    const float ground = GroundHeight(w.x, w.y);
    const float floor = ground + node->radius * 0.599f + minHeight;
    const float ceiling = ground + maxHeight;
    if (w.z < floor)
        w.z = floor;
    else if (w.z > ceiling)
        w.z = ceiling;
    // 6.
    patrolWaypoint = w;
}
