// Where an object lies relative to the cockpit camera, refreshed for every
// active object in every frame by the scenario's view pass: 22 floats in
// the order below. The record has room for two views; the scenario fills
// both from the same camera, so every second copy equals its first.
#pragma once

#include "engine3d/math/Vector.h"

class Camera;
class ScenarioObject;

struct ViewRecord {
    // Fills the record from the object's position relative to the camera,
    // whose view must be up to date: the point (for base-origin kinds raised
    // by half the node's radius) minus the camera's position gives the
    // squared distances, the heading position (turned by the camera's
    // heading), the view position (turned by the camera's view rotation) and
    // its projection; every second copy equals its first.
    void Update(const ScenarioObject& object, const Camera& camera);

    // The object's position relative to the camera, in the camera's axes.
    Vector viewPosition{0.0f, 0.0f, 0.0f};
    Vector viewPosition2{0.0f, 0.0f, 0.0f};
    // The view position projected by the camera: (x, depth, y).
    Vector screenPoint{0.0f, 0.0f, 0.0f};
    Vector screenPoint2{0.0f, 0.0f, 0.0f};
    // Squared 3D distance from the camera (for base-origin kinds from the
    // object's point raised by half its radius).
    float viewDistance2 = 0.0f;
    float viewDistance2Copy = 0.0f;
    // The horizontal offset turned into the camera's heading frame (x right,
    // y ahead, z 0).
    Vector headingPosition{0.0f, 0.0f, 0.0f};
    Vector headingPosition2{0.0f, 0.0f, 0.0f};
    // Squared horizontal distance from the camera.
    float horizontalDistance2 = 0.0f;
    float horizontalDistance2Copy = 0.0f;
};
