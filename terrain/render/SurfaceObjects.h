// What the terrain renderer needs of the world's objects: the active list of
// the world grid, object by object, with what the buckets and the shadows
// read of each. The mission's world grid serves it; the renderer never
// sees the object kinds.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/Vector.h"

#include <cstdint>

class ModelNode;
class SurfaceShadow;
class WorldObject;

struct SurfaceObject {
    // Passed through to the draw list only.
    WorldObject* object = nullptr;
    ModelNode* node = nullptr;
    // The object's map cell (the world grid's cell of its node).
    SOB_TerrainReference cell;
    // The shadow or light spot it casts, or null.
    SurfaceShadow* shadow = nullptr;
    // Its life state: 0 not yet born, 1 alive, 2 destroyed.
    int32_t state = 0;
};

class SurfaceObjects {
public:
    virtual ~SurfaceObjects() = default;
    // The active objects, in list order.
    virtual int32_t Count() const = 0;
    // Object i (0 <= i < Count); an entry without an object is skipped.
    virtual SurfaceObject At(int32_t i) const = 0;
    // The world grid's cell sizes (the sea floor's scale).
    virtual Vector CellSize() const = 0;
};
