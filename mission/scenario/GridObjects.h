// The world grid's active objects as the terrain renderer reads them: each
// scenario object with its life state and the shadow it casts. (Every
// object a mission puts on the grid is a scenario object; a bare world
// object counts as alive and casts no shadow.)
#pragma once

#include "mission/objects/ScenarioObject.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/render/SurfaceObjects.h"

class GridObjects final : public SurfaceObjects {
public:
    explicit GridObjects(const ObjectGrid& grid) : grid_(grid) {}
    std::int32_t Count() const override { return grid_.ActiveCount(); }
    SurfaceObject At(std::int32_t i) const override
    {
        SurfaceObject o;
        WorldObject* object = grid_.ActiveObject(i);
        if (object == nullptr)
            return o;
        o.object = object;
        o.node = object->node.get();
        o.cell = object->cell;
        o.state = ScenarioObject::Alive;
        if (const auto* scenarioObject = dynamic_cast<const ScenarioObject*>(object)) {
            o.state = scenarioObject->state;
            o.shadow = scenarioObject->shadow;
        }
        return o;
    }
    Vector CellSize() const override { return grid_.CellSize(); }

private:
    const ObjectGrid& grid_;
};
