/*
 * Implements the collision tests declared in Intersect.h: crossings of lines, segments and rays
 * with planes, circles, spheres and boxes, and first-contact tests for moving spheres. The two
 * model tests build on the primitive ones. IntersectSegmentModel gates its patch loop with
 * BoxEntry and then calls IntersectSegmentPlane for each patch. IntersectMovingSphereModel gates
 * with IntersectMovingSphereBox and then calls IntersectMovingSpherePatch for each patch, keeping
 * the strictly smallest parameter. The segment-sphere and sphere-sphere tests share ChooseRoots
 * for their quadratic, the three box tests share BoxEntry, and no state is kept between calls.
 */
#include "engine3d/math/Intersect.h"

#include <cfloat>
#include <cmath>

#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/Patch_3D.h"

int IntersectRayPlane(const Ray_3D& ray, const Plane_3D& plane, Vector& point, float& t)
{
    Vector n = plane.Normal();
    float nd = Dot(n, ray.delta);
    // An exactly parallel ray gives 0 with the outputs untouched; a nearly parallel ray still
    // divides and may give a very large t.
    if (nd == 0.0f)
        return 0;
    t = -(Dot(n, ray.origin) + plane.d) / nd;
    point = ray.origin + ray.delta * t;
    return 1;
}

int IntersectSegmentPlane(const Segment_3D& seg, const Plane_3D& plane, Vector& point, float& t)
{
    float ds = plane.Distance(seg.start);
    float de = plane.Distance(seg.end);
    // Both distances negative, or both non-negative, means no crossing, so a segment lying in the
    // plane (both distances 0) misses.
    if ((ds < 0.0f) == (de < 0.0f))
        return 0;
    return IntersectRayPlane(seg.ray, plane, point, t);
}

int IntersectLinesXY(const Vector& a0, const Vector& a1, const Vector& b0, const Vector& b1,
                     Vector& point, float& t)
{
    float ax = a1.x - a0.x, ay = a1.y - a0.y;
    float bx = b1.x - b0.x, by = b1.y - b0.y;
    // The 2-D cross product of the two directions, then Cramer's rule for t. For example, a from
    // (0,0) to (2,0) and b from (1,-1) to (1,1) give denom = 2*2 - 0*0 = 4 and t = (1*2 -
    // (-1)*0)/4 = 0.5, so the point is (1, 0).
    float denom = ax * by - ay * bx;
    if (denom == 0.0f)
        return 0;
    float ox = b0.x - a0.x, oy = b0.y - a0.y;
    t = (ox * by - oy * bx) / denom;
    point.x = a0.x + t * ax;
    point.y = a0.y + t * ay;
    return 1;
}

int IntersectCirclesXY(const Sphere_3D& first, const Sphere_3D& second, Vector& p1, Vector& p2)
{
    // a is the larger circle.
    const Sphere_3D* a = &first;
    const Sphere_3D* b = &second;
    // On equal radii the second circle becomes a.
    if (!(a->radius > b->radius)) {
        a = &second;
        b = &first;
    }
    float dx = b->centre.x - a->centre.x;
    float dy = b->centre.y - a->centre.y;
    float dist = std::sqrt(dx * dx + dy * dy);
    // The strict tests demand overlap without containment. They also reject dist = 0, because
    // b->radius + 0 > a->radius cannot hold once a->radius >= b->radius, so the divisions below
    // never see a zero distance.
    if (!(a->radius + b->radius > dist && b->radius + dist > a->radius))
        return 0;
    // m is the distance along the centre line from a's centre to the common chord, and h is half
    // that chord. For example, a at (0,0) with radiusSq 25 and b at (4,0) with radiusSq 9 give m =
    // (25 - 9 + 16)/8 = 4 and h = 3, so the points are (4,-3) and (4,3).
    float m = (a->radiusSq - b->radiusSq + dist * dist) / (2.0f * dist);
    float h = std::sqrt(a->radiusSq - m * m);
    float ux = dx / dist, uy = dy / dist;
    float mx = a->centre.x + m * ux, my = a->centre.y + m * uy;
    p1.x = mx + h * uy;
    p1.y = my - h * ux;
    p2.x = mx - h * uy;
    p2.y = my + h * ux;
    return 1;
}

int SweepSpherePlane(const Vector& from, const Vector& to, float r, const Plane_3D& plane,
                     float& tIn, float& tOut)
{
    float dF = plane.Distance(from);
    float dT = plane.Distance(to);
    // Both ends lying more than r beyond the same side means the swept sphere never reaches the
    // plane.
    if ((dF > r && dT > r) || (dF < -r && dT < -r))
        return 0;
    float q = Dot(plane.Normal(), to - from);
    // Motion parallel to the plane has no entry time, even when the sphere overlaps the plane.
    if (std::fabs(q) < kIntersectEpsilon)
        return 0;
    // The distance is linear in t, and tIn and tOut are where it reaches r and -r. For example, dF
    // = 5, q = -10 and r = 1 give tIn = 0.4 and tOut = 0.6. Neither value is clamped to [0, 1].
    tIn = (r - dF) / q;
    tOut = (-dF - r) / q;
    return 1;
}

namespace {

// Steps 3 to 5 shared by the sphere tests: the roots of the quadratic, the
// rejection of roots both beyond the end or both before the start, and the
// choice of the first root.
int ChooseRoots(double m, double disc, float& tFirst, float& tSecond)
{
    // The quadratic is t^2 + 2 m t + c = 0, so its roots are -m +- sqrt(disc); both callers have
    // already rejected disc <= 0.
    double root = std::sqrt(disc);
    double tHi = root - m;
    double tLo = -m - root;
    // Only a pair lying wholly past the same end is a miss; a pair straddling 0 or 1 is kept.
    if ((tHi > 1.0 && tLo > 1.0) || (tHi < 0.0 && tLo < 0.0))
        return 0;
    double first, second;
    if (tHi > 0.0 && tLo > 0.0) {
        first = tLo;
        second = tHi;
    } else if (std::fabs(tHi) <= std::fabs(tLo)) {
        first = tHi;
        second = tLo;
    } else {
        first = tLo;
        second = tHi;
    }
    tFirst = static_cast<float>(first);
    tSecond = static_cast<float>(second);
    return 1;
}

} // namespace

int IntersectSegmentSphere(const Segment_3D& seg, const Sphere_3D& sphere, Vector& point,
                           float& tFirst, float& tSecond)
{
    Vector w = seg.start - sphere.centre;
    Vector v = seg.end - seg.start;
    float e = Dot(v, v);
    // A segment whose squared length is below kIntersectEpsilon uses this fixed reciprocal in
    // place of 1/e.
    double inv = e >= kIntersectEpsilon ? 1.0 / e : 8388608.0;
    double m = static_cast<double>(Dot(w, v)) * inv;
    // disc is the discriminant of |w + t v|^2 = r^2 divided through by e. A value <= 0 means the
    // line misses the sphere or only grazes it.
    double disc = m * m - inv * (static_cast<double>(Dot(w, w)) - sphere.radiusSq);
    if (disc <= 0.0)
        return 0;
    if (!ChooseRoots(m, disc, tFirst, tSecond))
        return 0;
    point = seg.start + v * tFirst;
    return 1;
}

int IntersectMovingSpheres(const Vector& aFrom, const Vector& aTo, float aRadius,
                           const Vector& bFrom, const Vector& bTo, float bRadius, Vector& point,
                           float& tFirst, float& tSecond)
{
    Vector aMove = aTo - aFrom;
    Vector bMove = bTo - bFrom;
    // The test works in a's frame: b's offset o changes by rel per unit t, and contact means |o +
    // t rel| = aRadius + bRadius, the same quadratic as the segment test.
    Vector rel = bMove - aMove;
    float e = Dot(rel, rel);
    // Equal motions leave no relative movement and so no contact time, even when the spheres
    // already overlap.
    if (!(e > kIntersectEpsilon))
        return 0;
    Vector o = bFrom - aFrom;
    float radii = aRadius + bRadius;
    double m = static_cast<double>(Dot(rel, o)) / e;
    double disc = m * m - (static_cast<double>(Dot(o, o)) - static_cast<double>(radii) * radii) / e;
    if (disc <= 0.0)
        return 0;
    if (!ChooseRoots(m, disc, tFirst, tSecond))
        return 0;
    // At tFirst the centres are exactly the sum of the radii apart, so this fraction of pa->pb
    // lands where the two surfaces meet.
    float f = aRadius / (aRadius + bRadius);
    Vector pa = aFrom + aMove * tFirst;
    Vector pb = bFrom + bMove * tFirst;
    point = pa + (pb - pa) * f;
    return 1;
}

namespace {

// Box entry of the segment s -> e (see IntersectSegmentBox). Near-zero
// components of the delta get +-FLT_MAX reciprocals, so that the slab test
// needs no special cases.
int BoxEntry(const Vector& s, const Vector& e, const Box_3D& box, Vector& point, float& t,
             int& face)
{
    int codeS = box.OutCode(s);
    int codeE = box.OutCode(e);
    // A shared outcode bit means both ends lie beyond the same face plane, so the segment cannot
    // touch the box.
    if (codeS & codeE)
        return 0;

    Vector v = e - s;
    float inv[3];
    const float comp[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(comp[k]) < kIntersectEpsilon)
            inv[k] = static_cast<float>(FLT_MAX * AsinAcosTables::SignOf(comp[k]));
        else
            inv[k] = 1.0f / comp[k];
    }
    // The parameter at which the segment's line meets each face plane, in the order min x, max x,
    // min y, max y, min z, max z that kFaceBit follows.
    const float faceT[6] = {
        (box.min.x - s.x) * inv[0], (box.max.x - s.x) * inv[0],
        (box.min.y - s.y) * inv[1], (box.max.y - s.y) * inv[1],
        (box.min.z - s.z) * inv[2], (box.max.z - s.z) * inv[2],
    };
    static const int kFaceBit[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};

    float best;
    int bestFace = 0;
    if (codeS != 0 && codeE != 0) {
        // Both outside: the nearest face crossing that lies within the face.
        best = FLT_MAX;
        for (int f = 0; f < 6; ++f) {
            float tf = faceT[f];
            // Only forward crossings nearer than the best so far are considered. The inside test
            // below is strict, so a crossing exactly on a face's edge or corner does not count.
            if (!(tf >= 0.0f && tf < best))
                continue;
            Vector p = s + v * tf;
            bool inside;
            if (f < 2)
                inside = box.min.y < p.y && p.y < box.max.y && box.min.z < p.z && p.z < box.max.z;
            else if (f < 4)
                inside = box.min.x < p.x && p.x < box.max.x && box.min.z < p.z && p.z < box.max.z;
            else
                inside = box.min.x < p.x && p.x < box.max.x && box.min.y < p.y && p.y < box.max.y;
            if (inside) {
                best = tf;
                bestFace = kFaceBit[f];
            }
        }
        // best still at FLT_MAX means no face was hit; a crossing beyond the end is a miss as
        // well.
        if (!(best <= 1.0f))
            return 0;
    } else if (codeS != 0) {
        // Start outside, end inside: the last face crossed before the end.
        best = -FLT_MAX;
        for (int f = 0; f < 6; ++f) {
            // The largest crossing before t = 1 is the last plane entered, and so the entry face.
            // For example, with box x range [0,2], s.x = -1 and v.x = 2, the x faces give 0.5 and
            // 1.5, so the entry is 0.5 on face 0x01.
            if (faceT[f] < 1.0f && faceT[f] > best) {
                best = faceT[f];
                bestFace = kFaceBit[f];
            }
        }
    } else {
        // Start inside: the face through which the segment, run backwards,
        // leaves the box.
        best = -FLT_MAX;
        for (int f = 0; f < 6; ++f) {
            // The result is negative here: the nearest crossing behind the start. A segment with
            // both ends inside also takes this branch.
            if (faceT[f] < 0.0f && faceT[f] > best) {
                best = faceT[f];
                bestFace = kFaceBit[f];
            }
        }
    }
    point = s + v * best;
    t = best;
    face = bestFace;
    return 1;
}

} // namespace

int IntersectSegmentBox(const Segment_3D& seg, const Box_3D& box, Vector& point, float& t)
{
    int face;
    return BoxEntry(seg.start, seg.end, box, point, t, face);
}

int IntersectSegmentBoxFace(const Segment_3D& seg, const Box_3D& box, Vector& point, float& t,
                            int& face)
{
    return BoxEntry(seg.start, seg.end, box, point, t, face);
}

int IntersectMovingSphereBox(const Vector& from, const Vector& to, float r, const Box_3D& box,
                             Vector& point, float& t)
{
    // Each face moves out by 1.02 r, so every centre position within r of the box lies inside the
    // grown box. The point returned lies on the grown box, not on the original one.
    float grow = 1.02f * r;
    Box_3D grown = box;
    grown.min = grown.min - Vector(grow, grow, grow);
    grown.max = grown.max + Vector(grow, grow, grow);
    int face;
    return BoxEntry(from, to, grown, point, t, face);
}

int IntersectRaySphere(const Ray_3D& ray, const Sphere_3D& sphere, Vector& point, float& t)
{
    Vector w = sphere.centre - ray.origin;
    float ww = Dot(w, w);
    // An origin inside or on the sphere is a hit at once, before the zero-length check.
    if (ww <= sphere.radiusSq) {
        point = ray.origin;
        t = 0.0f;
        return 1;
    }
    float e = ray.deltaLengthSq;
    if (!(e > 0.0f))
        return 0;
    // h is the squared distance from the centre to the line, |w x delta|^2 / |delta|^2. A line
    // passing at exactly the radius is a miss.
    float h = Cross(w, ray.delta).SquaredLength() / e;
    if (!(h < sphere.radiusSq))
        return 0;
    // Along the line: e t^2 - 2 (w . delta) t + w . w - r^2 = 0; the smaller
    // root is the entry.
    double wd = Dot(w, ray.delta);
    // The quadratic's discriminant (w . delta)^2 - e (w . w - r^2) equals e (r^2 - h) by
    // Lagrange's identity. t can be negative when the sphere lies behind the origin.
    double root = std::sqrt(static_cast<double>(e) * (static_cast<double>(sphere.radiusSq) - h));
    t = static_cast<float>((wd - root) / e);
    point = ray.origin + ray.delta * t;
    return 1;
}

int IntersectSegmentModel(const Segment_3D& seg, const Object_3D& model, Vector& point, float& t,
                          int& patchIndex)
{
    // The box rejects most segments before any patch is touched.
    Vector boxPoint;
    float boxT;
    int face;
    // Only the yes or no of the box test matters; its point, parameter and face are unused.
    if (!BoxEntry(seg.start, seg.end, model.Box(), boxPoint, boxT, face))
        return 0;
    const Vector* positions = model.Positions().Vectors();
    const int count = model.Positions().Count();
    float best = FLT_MAX;
    int found = -1;
    Vector bestPoint;
    for (int i = 0; i < model.PatchCount(); ++i) {
        const Patch_3D& patch = *model.GetPatch(i);
        Plane_3D plane;
        // Patches for which ComputePlane returns less than 3 are skipped without a plane test.
        if (patch.ComputePlane(positions, count, plane) < 3)
            continue;
        Vector hit;
        float th;
        // The plane crossing is tested first, so ContainsPoint runs only for patches whose plane
        // the segment crosses.
        if (!IntersectSegmentPlane(seg, plane, hit, th))
            continue;
        // Strictly nearer only: of equal parameters the earlier patch stays.
        if (th < best && patch.ContainsPoint(positions, count, plane, hit)) {
            best = th;
            bestPoint = hit;
            found = i;
        }
    }
    if (found < 0)
        return 0;
    point = bestPoint;
    t = best;
    patchIndex = found;
    return 1;
}

int IntersectMovingSpherePatch(const Vector& from, const Vector& to, float r, const Patch_3D& patch,
                               const Vector* positions, int positionCount, Vector& point, float& t,
                               Plane_3D& plane)
{
    const int n = patch.CornerCount();
    if (n < 3)
        return 0;
    // Every corner index is checked before use, so cornerAt never reads outside positions; one bad
    // index rejects the whole patch.
    for (int i = 0; i < n; ++i) {
        const int v = patch.Corner(i)->vertex;
        if (v < 0 || v >= positionCount)
            return 0;
    }
    auto cornerAt = [&](int i) -> const Vector& { return positions[patch.Corner(i)->vertex]; };
    Plane_3D patchPlane;
    patch.ComputePlane(positions, positionCount, patchPlane);
    const Vector normal = patchPlane.Normal();
    const Vector v = to - from;

    // 1. - 3. The sphere starts in front of the patch (or touching it),
    //    approaches it or moves along it, and ends within reach.
    const float dF = patchPlane.Distance(from);
    if (dF < -r)
        return 0;
    const float dT = patchPlane.Distance(to);
    // dF >= dT means the sphere moves toward the plane or along it; dT <= r means it ends within
    // reach.
    if (!(dF >= dT && dT <= r))
        return 0;
    float q = Dot(normal, v);
    if (std::fabs(q) < kIntersectEpsilon)
        return 0;
    // The time at which the centre's distance falls to r. It is negative when the sphere starts
    // closer than r, and such a start gets no face contact, because of the tt > 0 test below.
    float tt = (r - dF) / q;
    if (tt > 1.0f)
        return 0;
    // 4. The touching point on the plane.
    Vector touch = from + v * tt - normal * r;

    // The edge normal of the edge from corner i - 1 to corner i (the first
    // from the last corner to corner 0), unit length unless zero.
    auto edgeNormal = [&](int i, Vector& e) {
        const int prev = i == 0 ? n - 1 : i - 1;
        e = cornerAt(i) - cornerAt(prev);
        // The patch normal crossed with the edge lies in the patch plane, perpendicular to the
        // edge. A repeated corner gives a zero edge and leaves g zero.
        Vector g = Cross(normal, e);
        const float length = std::sqrt(g.SquaredLength());
        if (length != 0.0f)
            g = g * (1.0f / length);
        return g;
    };

    // 5. Face contact: the point inside the polygon grown outward by r.
    bool inside = true;
    for (int i = 0; i < n && inside; ++i) {
        Vector e;
        const Vector g = edgeNormal(i, e);
        const Vector& start = cornerAt(i == 0 ? n - 1 : i - 1);
        // A negative value puts touch, moved back by r along g, on the outer side of edge e as
        // judged against the patch normal, so the corner order fixes which side is outer.
        if (Dot(Cross(touch - g * r - start, e), normal) < 0.0f)
            inside = false;
    }
    if (inside && tt > 0.0f) {
        point = touch;
        t = tt;
        plane = patchPlane;
        return 1;
    }

    // 6. Edge contact: the first edge whose plane the sphere starts beyond
    //    by at least r, approaches, and ends within reach of. No other edge
    //    is tried after it.
    int edge = -1;
    Vector g, e;
    float gF = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vector gi = edgeNormal(i, e);
        const Vector& start = cornerAt(i == 0 ? n - 1 : i - 1);
        const float offset = Dot(gi, start);
        const float fromSide = Dot(gi, from) - offset;
        const float toSide = Dot(gi, to) - offset;
        // The sphere must start at least r beyond the edge plane, not move away from it, and end
        // within r of it.
        if (fromSide >= r && fromSide >= toSide && toSide <= r) {
            edge = i;
            g = gi;
            gF = fromSide;
            break;
        }
    }
    if (edge < 0)
        return 0;
    const Vector& start = cornerAt(edge == 0 ? n - 1 : edge - 1);
    const Vector& end = cornerAt(edge);
    q = Dot(g, v);
    if (std::fabs(q) < kIntersectEpsilon)
        return 0;
    tt = (r - gF) / q;
    if (tt > 1.0f)
        return 0;
    touch = from + v * tt - g * r;
    // The touching point must lie within r of the patch plane and between the edge's two corners
    // along e.
    if (std::fabs(patchPlane.Distance(touch)) > r)
        return 0;
    if (Dot(touch - start, e) < 0.0f || Dot(touch - end, e) > 0.0f)
        return 0;
    point = touch;
    t = tt;
    // The plane returned passes through the edge's start corner with normal g; it is not the patch
    // plane.
    plane = Plane_3D(g.x, g.y, g.z, -Dot(g, start));
    return 1;
}

int IntersectMovingSphereModel(const Vector& from, const Vector& to, float r, const Object_3D& model,
                               Vector& centre, float& t, int& patchIndex, Plane_3D& plane)
{
    Vector boxPoint;
    float boxT;
    // The grown-box entry only gates the patch loop; its point and parameter are unused.
    if (!IntersectMovingSphereBox(from, to, r, model.Box(), boxPoint, boxT))
        return 0;
    const Vector* positions = model.Positions().Vectors();
    const int count = model.Positions().Count();
    float best = FLT_MAX;
    int found = -1;
    Plane_3D bestPlane;
    for (int i = 0; i < model.PatchCount(); ++i) {
        Vector hit;
        float th;
        Plane_3D contactPlane;
        // Each patch's own contact point is dropped; only its parameter and plane are kept.
        if (!IntersectMovingSpherePatch(from, to, r, *model.GetPatch(i), positions, count, hit, th, contactPlane))
            continue;
        if (th < best) {
            best = th;
            found = i;
            bestPlane = contactPlane;
        }
    }
    if (found < 0)
        return 0;
    // The reported centre is recomputed on the straight motion at the best parameter.
    centre = from + (to - from) * best;
    t = best;
    patchIndex = found;
    plane = bestPlane;
    return 1;
}
