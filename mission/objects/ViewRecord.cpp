/*
 * Works out one object's measures against the camera each frame. A single offset from the camera
 * feeds the squared distances, a turn by the heading alone, the full view rotation and the
 * camera's projection. Each value is then copied into its second slot.
 */
#include "mission/objects/ViewRecord.h"

#include "engine3d/model/ModelNode.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/view/Camera.h"
#include "mission/objects/ScenarioObject.h"

void ViewRecord::Update(const ScenarioObject& object, const Camera& camera)
{
    const ModelNode& node = object.Node();
    Vector p = node.position;
    if (object.HasBaseOrigin())
        p.z += 0.5f * node.radius;
    const Vector r = p - camera.position;
    viewDistance2 = r.SquaredLength();
    horizontalDistance2 = r.x * r.x + r.y * r.y;
    const float c = camera.heading.cosine;
    const float s = camera.heading.sine;
    // The turn uses the heading alone, so with cosine 1 and sine 0 the offset (3, 4) stays (3, 4);
    // the offset's z plays no part.
    headingPosition.Set(r.x * c + r.y * s, r.y * c - r.x * s, 0.0f);
    viewPosition = camera.inverseRotation.Apply(r);
    ProjectedVertex projected{};
    camera.Project(viewPosition, projected);
    // The projection's depth goes in the middle component, between screen x and y.
    screenPoint.Set(projected.x, projected.depth, projected.y);
    viewPosition2 = viewPosition;
    screenPoint2 = screenPoint;
    viewDistance2Copy = viewDistance2;
    headingPosition2 = headingPosition;
    horizontalDistance2Copy = horizontalDistance2;
}
