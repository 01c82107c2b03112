// The root of everything placed in a mission: scenario objects and the
// pooled effect objects. It gives every object a model node, a serial number
// and its membership in the world activity grid (ObjectGrid), which wakes,
// updates and parks the objects around the viewer.
//
// An object is constructed outside the grid; EnterWorld makes it active; the
// grid parks and wakes it by its distance from the viewer; a nonzero answer
// of Update takes it out for good (a pooled object is then back in its pool,
// a scenario object stays with its squadron).
//
// The grid does not own its objects: their squadrons, effect servers and the
// scenario do. Destroying an object does not take it out of the grid, as in
// the program; its owner destroys it only after it left the grid or once the
// grid itself is gone (the grid's destruction touches no object).
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/model/ModelNode.h"

#include <cstdint>
#include <memory>

class ObjectGrid;
struct GridLink;

class WorldObject {
public:
    // Outside the grid, cells (0, 0), time 0, a new model node, parkable,
    // node update on, and the next serial number.
    WorldObject();
    // Destroys the node and the cell references; the grid is left alone.
    virtual ~WorldObject();
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;

    // The per-frame behaviour at the scenario time `now`: nonzero when the
    // object is finished (the grid then drops it).
    virtual std::int32_t Update(float now) = 0;
    // Enters the grid: the node's transform is brought up to date and its
    // position set to itself on all three axes (previous position = current,
    // displacement zero); the object is linked into the cells it covers and
    // waits on the grid's next-active stack until the end of the grid's next
    // pass, so that an object entering in one frame (during the grid's pass
    // or before it) is first updated in the following frame. 1 when entered. 0 when the grid holds its
    // 2048 objects already or its links do not suffice: the object then stays
    // out (no stack, no cell), the grid counts the refusal and nothing in it
    // changes; the program did not check and overran its stacks and links.
    virtual std::int32_t EnterWorld(ObjectGrid& world) final;
    // Asked while the object is outside the activation radius: nonzero parks
    // it (unlinked, no longer updated). The default answers the parkable
    // flag.
    virtual std::int32_t Park(float now);
    // Called when a parked object is woken; the answer is not used. 1.
    virtual std::int32_t Wake(float now);

    std::int32_t SerialNumber() const { return serialNumber_; }
    // The serial number the next constructed object gets (program-wide,
    // from 0).
    static std::int32_t NextSerialNumber();

    // --- kept by the grid ------------------------------------------------------
    // 1 while the object is in the output of a running cell query.
    std::int32_t queryMark = 0;
    // 1 while the object is linked into the grid's cells.
    std::int32_t inGrid = 0;
    // The cell of the node's position, and the rectangle of cells (first and
    // last inclusive, not yet taken modulo 256) the object is linked into.
    SOB_TerrainReference cell;
    SOB_TerrainReference firstCell;
    SOB_TerrainReference lastCell;
    // The object's links, one per cell of its rectangle (null while it is
    // not linked).
    GridLink* gridLinks = nullptr;
    // Set when the object entered a grid.
    ObjectGrid* grid = nullptr;
    // The scenario time of the current update, written by the grid before
    // each update.
    float time = 0.0f;

    // --- the object's own ------------------------------------------------------
    // Position, orientation, velocity, speed and bounding radius.
    std::unique_ptr<ModelNode> node;
    // 1: the grid may park the object outside the activation radius.
    std::int32_t parkable = 1;
    // 1: the grid updates the node's transform after each update.
    std::int32_t nodeUpdate = 1;

private:
    std::int32_t serialNumber_;
};
