// The world activity grid: a 256 x 256 map of cells over the sea floor in
// which every object in the world is linked into the cells its bounding
// square covers, and the stacks that decide once per frame which objects are
// updated. Objects near the viewer are active and updated every frame;
// objects outside the activation radius may be parked (unlinked, not
// updated) and are woken when the viewer comes near again. The grid also
// answers the neighbourhood queries of the collision pass and the steering.
//
// The cells are the sea floor's (the grid is built on the surface's scale)
// and repeat every 256 cells like it: a cell (x, y) is listed under
// (x mod 256, y mod 256). Nothing is allocated after construction: 16,384
// links and four stacks of 2048 objects.
//
// Invariants, after every call: an object is on at most one of the four
// stacks; an object on the active stacks is linked into its cells; a parked
// object is linked nowhere; a finished object is on no stack and in no cell.
// The program never checked its link pool or its stacks; here a world that
// is full refuses (see Enter and Insert) and counts the refusal, so nothing
// is ever overwritten.
//
// The grid owns no object; its destruction touches none (see WorldObject).
#pragma once

#include "base/containers/PointerStack.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/Vector.h"

#include <cstdint>
#include <memory>
#include <span>

class WorldObject;

// One entry of a cell's list: the object and the next entry of the cell.
// An entry also knows where it is held (the cell's head or the previous
// entry's next) and the object's next entry in another cell, so that an
// object leaves its cells without a search through them: the lists keep
// the same order as if each were searched.
struct GridLink {
    WorldObject* object = nullptr;
    GridLink* next = nullptr;
    GridLink** holder = nullptr;
    GridLink* nextOfObject = nullptr;
};

// The objects linked in the cells from first to last (inclusive, row by
// row, x and y taken modulo 256), each once, written from output on; the end
// of what was written. An object is taken when its query mark is 0 and then
// marked; at the end the marks of all objects written are 0 again. Writing
// stops at outputEnd (the program had no limit; the grid's own output holds
// every object a grid can hold). A rectangle wider or higher than 256 cells
// is scanned over its first 256 columns and rows: the cells beyond repeat
// them and would add nothing.
WorldObject** CollectGridCellObjects(const SOB_TerrainReference& first, const SOB_TerrainReference& last,
                                     GridLink* const* cellHeads, WorldObject** output, WorldObject** outputEnd);

class ObjectGrid {
public:
    static constexpr std::int32_t CellsPerSide = 256;
    static constexpr std::int32_t CellCount = CellsPerSide * CellsPerSide;
    static constexpr std::int32_t LinkCount = 16384;
    static constexpr std::int32_t StackCapacity = 2048;

    // cellSize: the surface's scale (sx, sy, sz). Every link free, every
    // cell empty, time 0, both viewer cells (0, 0).
    explicit ObjectGrid(const Vector& cellSize);
    ~ObjectGrid();
    ObjectGrid(const ObjectGrid&) = delete;
    ObjectGrid& operator=(const ObjectGrid&) = delete;

    // Position and activation radius of the viewer; its cell is
    // (floor(x / sx), floor(y / sy)).
    void SetViewer(const Vector& position, float radius);

    // One frame's pass at the scenario time `now`:
    // 1. Only when the viewer is in another cell than at the last wake pass:
    //    every parked object within the radius (horizontal squared distance
    //    below the radius squared) is woken (WorldObject::Wake), linked and
    //    made active for the next pass; the others stay parked. A parked
    //    object is therefore woken only when the viewer changes its cell,
    //    however near it is.
    // 2. Every active object: its time := now and WorldObject::Update. A
    //    finished one is unlinked and leaves the grid. Otherwise its node's
    //    transform is brought up to date (node-update flag); when it is
    //    parkable, outside the radius and WorldObject::Park says so, it is
    //    unlinked and parked; else it stays active.
    // Objects that enter during the pass (born or spawned by another
    // object's update) wait and are first updated by the next pass.
    void Update(float now);

    // Links the object into the cells of its bounding square: the cell
    // rectangle from (x - r, y - r) to (x + r, y + r) of its node's position,
    // r its node's bounding radius but at least sx, so that an object covers
    // at least its neighbours within one cell. 1 when linked. 0, with the
    // refusal counted, when the free links do not suffice: the object is then
    // linked nowhere. An object already linked is unlinked first (linking it
    // twice would lose its first links).
    std::int32_t Insert(WorldObject& object);
    // Unlinks the object from every cell of its rectangle and frees its
    // links; nothing for an object that is not linked. The other entries of
    // each cell keep their order.
    void Remove(WorldObject& object);

    // The objects linked in the object's cell rectangle (itself included),
    // each once, in the grid's query output (valid until the next query).
    std::span<WorldObject* const> Query(const WorldObject& object);
    // The same for any cell rectangle.
    std::span<WorldObject* const> Query(const SOB_TerrainReference& first, const SOB_TerrainReference& last);

    // The update snapshot := the objects of the active stack (bottom to top):
    // taken at the start of each scenario frame, it is the set of objects
    // that frame's passes look at.
    void TakeSnapshot();
    std::span<WorldObject* const> Snapshot() const
    {
        return {snapshot_.get(), static_cast<std::size_t>(snapshotCount_)};
    }

    // The cell of a world point: (floor(x x 1/sx), floor(y x 1/sy)).
    SOB_TerrainReference CellOf(float x, float y) const;

    // --- state -----------------------------------------------------------------
    float Time() const { return time_; }
    const Vector& CellSize() const { return cellSize_; }
    const Vector& CellSizeReciprocal() const { return reciprocal_; }
    const SOB_TerrainReference& ViewerCell() const { return viewerCell_; }
    const SOB_TerrainReference& LastViewerCell() const { return lastViewerCell_; }
    const Vector& ViewerPosition() const { return viewerPosition_; }
    float Radius() const { return radius_; }
    float RadiusSquared() const { return radiusSquared_; }

    // The active objects, updated by the next pass (bottom to top).
    std::int32_t ActiveCount() const { return active_->Size(); }
    WorldObject* ActiveObject(std::int32_t i) const { return At(*active_, i); }
    // The objects that entered since the last pass; the pass after next
    // updates them.
    std::int32_t WaitingCount() const { return nextActive_->Size(); }
    WorldObject* WaitingObject(std::int32_t i) const { return At(*nextActive_, i); }
    std::int32_t ParkedCount() const { return parked_->Size(); }
    WorldObject* ParkedObject(std::int32_t i) const { return At(*parked_, i); }
    // Objects on the grid's stacks (including one being updated).
    std::int32_t ObjectCount() const { return population_; }

    std::int32_t FreeLinkCount() const { return freeLinks_.Size(); }
    // The list of cell (x mod 256, y mod 256).
    const GridLink* CellList(std::int32_t x, std::int32_t y) const { return cellHeads_[CellIndex(x, y)]; }
    GridLink* const* CellHeads() const { return cellHeads_.get(); }
    static std::int32_t CellIndex(std::int32_t x, std::int32_t y)
    {
        return ((y & 255) << 8) | (x & 255);
    }

    // Refusals so far: objects that could not enter (a full grid or too few
    // links) and links that could not be made (every refused Insert).
    std::int32_t RefusedEntries() const { return refusedEntries_; }
    std::int32_t RefusedInserts() const { return refusedInserts_; }

private:
    friend class WorldObject;

    // The second half of WorldObject::EnterWorld: linked, waiting on the
    // next-active stack, 1; or refused, 0, with nothing changed. The grid
    // holds at most StackCapacity objects, so that no stack can overflow.
    std::int32_t Enter(WorldObject& object);

    // The horizontal squared distance of the object's node to the viewer.
    float ViewerDistanceSquared(const WorldObject& object) const;
    static WorldObject* At(const PointerStack& stack, std::int32_t i)
    {
        return i >= 0 && i < stack.Size() ? static_cast<WorldObject*>(stack.Items()[i]) : nullptr;
    }

    PointerStack stackA_{StackCapacity}, stackB_{StackCapacity}, stackC_{StackCapacity}, stackD_{StackCapacity};
    PointerStack* parked_ = &stackA_;
    PointerStack* nextParked_ = &stackB_;
    PointerStack* active_ = &stackC_;
    PointerStack* nextActive_ = &stackD_;
    std::unique_ptr<WorldObject*[]> queryOutput_;
    std::unique_ptr<GridLink*[]> cellHeads_;
    std::unique_ptr<GridLink[]> links_;
    PointerStack freeLinks_{LinkCount};
    // A slot per linked object, which each of its links names (linkSlots_,
    // by the link's number in links_): the index of the object's query
    // stamp. A query takes an object when its stamp is not the query's own,
    // so that it never writes to the objects it lists, and no pass clears
    // marks afterwards. Every linked object holds a link, so LinkCount slots
    // suffice.
    std::unique_ptr<std::uint32_t[]> queryStamps_;
    std::unique_ptr<std::uint16_t[]> freeSlots_;
    std::unique_ptr<std::uint16_t[]> linkSlots_;
    std::int32_t freeSlotCount_ = 0;
    std::uint32_t queryStamp_ = 0;
    std::unique_ptr<WorldObject*[]> snapshot_;
    std::int32_t snapshotCount_ = 0;
    Vector cellSize_;
    Vector reciprocal_;
    float time_ = 0.0f;
    SOB_TerrainReference lastViewerCell_;
    SOB_TerrainReference viewerCell_;
    float radius_ = 0.0f;
    Vector viewerPosition_{0.0f, 0.0f, 0.0f};
    float radiusSquared_ = 0.0f;
    std::int32_t population_ = 0;
    std::int32_t refusedEntries_ = 0;
    std::int32_t refusedInserts_ = 0;
};
