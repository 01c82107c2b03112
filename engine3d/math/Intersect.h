// The intersection tests of the collision primitives.
//
// Every test returns 1 for a hit and 0 for a miss and writes its results
// through the output references; on a miss the outputs are not defined (some
// tests have written intermediate values into them). A parameter t measures
// along the segment or motion: 0 at its start, 1 at its end.
#pragma once

#include "engine3d/math/Box_3D.h"
#include "engine3d/math/Plane_3D.h"
#include "engine3d/math/Ray_3D.h"
#include "engine3d/math/Segment_3D.h"
#include "engine3d/math/Sphere_3D.h"
#include "engine3d/math/Vector.h"

// The small threshold of the tests: the single-precision machine epsilon.
inline constexpr float kIntersectEpsilon = 1.1920929e-07f;

// t = -(n . origin + d) / (n . delta), point = origin + t delta; t is not
// limited to [0, 1]; 0 only when n . delta is exactly 0.
int IntersectRayPlane(const Ray_3D& ray, const Plane_3D& plane, Vector& point, float& t);
// As IntersectRayPlane, only when exactly one of the endpoints' signed
// distances is negative (a point on the plane counts as the non-negative side).
int IntersectSegmentPlane(const Segment_3D& seg, const Plane_3D& plane, Vector& point, float& t);
// The crossing of the infinite lines a0a1 and b0b1 in the x-y plane (only x
// and y of the point are written), t along a0a1; 0 for parallel lines.
int IntersectLinesXY(const Vector& a0, const Vector& a1, const Vector& b0, const Vector& b1,
                     Vector& point, float& t);
// The two crossing points of the circles of the spheres' x-y centres and
// radii (x and y written); 0 when they are apart, touch, or one lies inside
// the other.
int IntersectCirclesXY(const Sphere_3D& a, const Sphere_3D& b, Vector& p1, Vector& p2);
// The parameters at which a moving centre's signed distance from the plane
// equals +r (t in) and -r (t out).
int SweepSpherePlane(const Vector& from, const Vector& to, float r, const Plane_3D& plane,
                     float& tIn, float& tOut);
// Where the segment's line enters and leaves the sphere. The first parameter
// is the entry when both roots are positive, otherwise the root of smaller
// magnitude (the exit on equal magnitude); the point lies at the first one.
int IntersectSegmentSphere(const Segment_3D& seg, const Sphere_3D& sphere, Vector& point,
                           float& tFirst, float& tSecond);
// First contact of two spheres moving linearly over the same interval; the
// point lies on the line between the centres at the boundary of sphere a.
int IntersectMovingSpheres(const Vector& aFrom, const Vector& aTo, float aRadius,
                           const Vector& bFrom, const Vector& bTo, float bRadius, Vector& point,
                           float& tFirst, float& tSecond);
// The box entry of the segment: where it enters the box, or for a segment
// that starts inside, where it leaves the box when run backwards.
int IntersectSegmentBox(const Segment_3D& seg, const Box_3D& box, Vector& point, float& t);
// The same, with the bit of the face (0x01 .. 0x20, as Box_3D::OutCode).
int IntersectSegmentBoxFace(const Segment_3D& seg, const Box_3D& box, Vector& point, float& t,
                            int& face);
// The box entry of the moving centre against the box grown by 1.02 r.
int IntersectMovingSphereBox(const Vector& from, const Vector& to, float r, const Box_3D& box,
                             Vector& point, float& t);
// Whether the ray's line meets the sphere: 1 at once when the origin lies
// inside or on the sphere (point = origin, t = 0); otherwise 1 when the line
// passes nearer than the radius, with the entry point and its parameter.
int IntersectRaySphere(const Ray_3D& ray, const Sphere_3D& sphere, Vector& point, float& t);

class Object_3D;
class Patch_3D;

// The nearest crossing of the segment with a patch of the model: the box
// first (a segment that misses it touches no patch), then every patch in
// index order; of equal parameters the earlier patch wins.
int IntersectSegmentModel(const Segment_3D& seg, const Object_3D& model, Vector& point, float& t,
                          int& patchIndex);
// First contact of a sphere moving from `from` to `to` with one patch whose
// corners index the positions: a face contact (the point on the patch
// surface, the patch plane), else a contact with the first edge that
// qualifies (the point on the edge, the edge's plane). Patches of fewer than
// three corners are never touched.
int IntersectMovingSpherePatch(const Vector& from, const Vector& to, float r, const Patch_3D& patch,
                               const Vector* positions, int positionCount, Vector& point, float& t,
                               Plane_3D& plane);
// First contact of a moving sphere with any patch of the model (the box
// grown by 1.02 r first); the point is the sphere's centre at contact; of
// equal parameters the earlier patch wins.
int IntersectMovingSphereModel(const Vector& from, const Vector& to, float r, const Object_3D& model,
                               Vector& centre, float& t, int& patchIndex, Plane_3D& plane);
