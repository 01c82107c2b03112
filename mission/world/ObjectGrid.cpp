#include "mission/world/ObjectGrid.h"

#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/WorldObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A cell rectangle's side, limited to the 256 distinct columns or rows it
// can reach; 0 when last lies before first.
std::int32_t DistinctSide(std::int32_t first, std::int32_t last)
{
    const std::int64_t side = static_cast<std::int64_t>(last) - first + 1;
    if (side <= 0)
        return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(side, ObjectGrid::CellsPerSide));
}

// The number of cells of a rectangle (first..last inclusive on both axes,
// repeated cells counted each time): 0 when empty; above LinkCount anything
// that no pool could link.
std::int64_t CellTotal(const SOB_TerrainReference& first, const SOB_TerrainReference& last)
{
    const std::int64_t w = static_cast<std::int64_t>(last.refx) - first.refx + 1;
    const std::int64_t h = static_cast<std::int64_t>(last.refy) - first.refy + 1;
    if (w <= 0 || h <= 0)
        return 0;
    if (w > ObjectGrid::LinkCount || h > ObjectGrid::LinkCount)
        return std::int64_t{ObjectGrid::LinkCount} + 1;
    return w * h;
}

// The walk of a cell query: every link of the rectangle's cells, row by
// row; take(link) answers whether the link's object is new to the output.
// The object is written in any case and kept by moving on: no branch on the
// answer, which no predictor could guess.
template <class Take>
WorldObject** CollectCells(const SOB_TerrainReference& first, const SOB_TerrainReference& last,
                           GridLink* const* cellHeads, WorldObject** output, WorldObject** outputEnd, Take take)
{
    const std::int32_t width = DistinctSide(first.refx, last.refx);
    const std::int32_t height = DistinctSide(first.refy, last.refy);
    for (std::int32_t j = 0; j < height && output != outputEnd; ++j) {
        const std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(first.refy) + j);
        for (std::int32_t i = 0; i < width && output != outputEnd; ++i) {
            const std::int32_t x = static_cast<std::int32_t>(static_cast<std::uint32_t>(first.refx) + i);
            for (GridLink* link = cellHeads[ObjectGrid::CellIndex(x, y)]; link != nullptr; link = link->next) {
                *output = link->object;
                output += take(*link) ? 1 : 0;
                if (output == outputEnd)
                    break;
            }
        }
    }
    return output;
}

} // namespace

WorldObject** CollectGridCellObjects(const SOB_TerrainReference& first, const SOB_TerrainReference& last,
                                     GridLink* const* cellHeads, WorldObject** output, WorldObject** outputEnd)
{
    WorldObject** const start = output;
    output = CollectCells(first, last, cellHeads, output, outputEnd, [](const GridLink& link) {
        // Marking a marked object again changes nothing.
        WorldObject* object = link.object;
        const bool fresh = object->queryMark == 0;
        object->queryMark = 1;
        return fresh;
    });
    for (WorldObject** p = start; p != output; ++p)
        (*p)->queryMark = 0;
    return output;
}

ObjectGrid::ObjectGrid(const Vector& cellSize)
    : queryOutput_(std::make_unique<WorldObject*[]>(StackCapacity)),
      cellHeads_(std::make_unique<GridLink*[]>(CellCount)),
      links_(std::make_unique<GridLink[]>(LinkCount)),
      queryStamps_(std::make_unique<std::uint32_t[]>(LinkCount)),
      freeSlots_(std::make_unique<std::uint16_t[]>(LinkCount)),
      linkSlots_(std::make_unique<std::uint16_t[]>(LinkCount)),
      snapshot_(std::make_unique<WorldObject*[]>(StackCapacity)),
      cellSize_(cellSize),
      reciprocal_(1.0f / cellSize.x, 1.0f / cellSize.y, 1.0f / cellSize.z)
{
    // Pushed from the last so that the first link is taken first.
    for (std::int32_t i = LinkCount - 1; i >= 0; --i)
        freeLinks_.Push(&links_[static_cast<std::size_t>(i)]);
    for (std::int32_t i = LinkCount - 1; i >= 0; --i)
        freeSlots_[static_cast<std::size_t>(freeSlotCount_++)] = static_cast<std::uint16_t>(i);
}

ObjectGrid::~ObjectGrid() = default;

SOB_TerrainReference ObjectGrid::CellOf(float x, float y) const
{
    return SOB_TerrainReference(TruncateToInt(std::floor(x * reciprocal_.x)),
                                TruncateToInt(std::floor(y * reciprocal_.y)));
}

void ObjectGrid::SetViewer(const Vector& position, float radius)
{
    viewerPosition_ = position;
    radius_ = radius;
    radiusSquared_ = radius * radius;
    // A division here, where the cells of objects use the reciprocals, as
    // the program had it: the two can differ by one on a cell's edge.
    viewerCell_ = SOB_TerrainReference(TruncateToInt(std::floor(position.x / cellSize_.x)),
                                       TruncateToInt(std::floor(position.y / cellSize_.y)));
}

float ObjectGrid::ViewerDistanceSquared(const WorldObject& object) const
{
    const float dx = object.node->position.x - viewerPosition_.x;
    const float dy = object.node->position.y - viewerPosition_.y;
    return dx * dx + dy * dy;
}

std::int32_t ObjectGrid::Insert(WorldObject& object)
{
    if (object.inGrid != 0)
        Remove(object);
    const Vector& p = object.node->position;
    float r = object.node->radius;
    if (r < cellSize_.x)
        r = cellSize_.x;
    const SOB_TerrainReference first = CellOf(p.x - r, p.y - r);
    const SOB_TerrainReference last = CellOf(p.x + r, p.y + r);
    const std::int64_t total = CellTotal(first, last);
    if (total > freeLinks_.Size()) {
        ++refusedInserts_;
        return 0;
    }
    object.cell = CellOf(p.x, p.y);
    object.firstCell = first;
    object.lastCell = last;
    // Only an object with links takes a slot: never more slots than links.
    const std::uint16_t slot =
        total > 0 ? freeSlots_[static_cast<std::size_t>(--freeSlotCount_)] : std::uint16_t{0};
    // (A rectangle whose end lies past the 32-bit cell range comes out
    // empty, as the program's loop had it: the object is linked nowhere.)
    for (std::int64_t y = first.refy; y <= last.refy; ++y) {
        for (std::int64_t x = first.refx; x <= last.refx; ++x) {
            GridLink*& head = cellHeads_[CellIndex(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))];
            GridLink* link = static_cast<GridLink*>(freeLinks_.Pop());
            link->object = &object;
            link->next = head;
            link->holder = &head;
            if (head != nullptr)
                head->holder = &link->next;
            head = link;
            link->nextOfObject = object.gridLinks;
            linkSlots_[static_cast<std::size_t>(link - links_.get())] = slot;
            object.gridLinks = link;
        }
    }
    object.inGrid = 1;
    return 1;
}

void ObjectGrid::Remove(WorldObject& object)
{
    if (object.inGrid == 0)
        return;
    // Every link of the object, wherever it is in its cell's list.
    GridLink* link = object.gridLinks;
    if (link != nullptr) {
        const std::uint16_t slot = linkSlots_[static_cast<std::size_t>(link - links_.get())];
        freeSlots_[static_cast<std::size_t>(freeSlotCount_++)] = slot;
    }
    while (link != nullptr) {
        GridLink* following = link->nextOfObject;
        *link->holder = link->next;
        if (link->next != nullptr)
            link->next->holder = link->holder;
        *link = GridLink{};
        freeLinks_.Push(link);
        link = following;
    }
    object.gridLinks = nullptr;
    object.inGrid = 0;
}

std::span<WorldObject* const> ObjectGrid::Query(const WorldObject& object)
{
    return Query(object.firstCell, object.lastCell);
}

std::span<WorldObject* const> ObjectGrid::Query(const SOB_TerrainReference& first, const SOB_TerrainReference& last)
{
    // A new stamp for every query; when the count wraps, every stamp
    // starts over from 0.
    if (++queryStamp_ == 0) {
        std::fill_n(queryStamps_.get(), LinkCount, 0u);
        queryStamp_ = 1;
    }
    const std::uint32_t stamp = queryStamp_;
    std::uint32_t* const stamps = queryStamps_.get();
    const std::uint16_t* const slots = linkSlots_.get();
    const GridLink* const links = links_.get();
    WorldObject** end = CollectCells(first, last, cellHeads_.get(), queryOutput_.get(),
                                     queryOutput_.get() + StackCapacity, [=](const GridLink& link) {
                                         std::uint32_t& s = stamps[slots[&link - links]];
                                         const bool fresh = s != stamp;
                                         s = stamp;
                                         return fresh;
                                     });
    return {queryOutput_.get(), static_cast<std::size_t>(end - queryOutput_.get())};
}

void ObjectGrid::TakeSnapshot()
{
    snapshotCount_ = active_->Size();
    void* const* items = active_->Items();
    for (std::int32_t i = 0; i < snapshotCount_; ++i)
        snapshot_[static_cast<std::size_t>(i)] = static_cast<WorldObject*>(items[i]);
}

std::int32_t ObjectGrid::Enter(WorldObject& object)
{
    if (population_ >= StackCapacity || Insert(object) == 0) {
        ++refusedEntries_;
        return 0;
    }
    object.grid = this;
    nextActive_->Push(&object);
    ++population_;
    return 1;
}

void ObjectGrid::Update(float now)
{
    time_ = now;

    // Wake pass, only when the viewer entered another cell.
    if (viewerCell_.refx != lastViewerCell_.refx || viewerCell_.refy != lastViewerCell_.refy) {
        lastViewerCell_ = viewerCell_;
        while (auto* object = static_cast<WorldObject*>(parked_->Pop())) {
            if (ViewerDistanceSquared(*object) < radiusSquared_) {
                object->Wake(now);
                // Without links for it the object stays parked.
                if (Insert(*object) != 0) {
                    nextActive_->Push(object);
                    continue;
                }
            }
            nextParked_->Push(object);
        }
        std::swap(parked_, nextParked_);
        nextParked_->Reset();
    }

    // Update pass. The grid never holds more objects than a stack takes, so
    // no push below can be refused.
    while (auto* object = static_cast<WorldObject*>(active_->Pop())) {
        object->time = now;
        if (object->Update(now) != 0) {
            Remove(*object);
            --population_;
            continue;
        }
        if (object->nodeUpdate != 0)
            object->node->UpdateTransform(0);
        if (object->parkable != 0 && ViewerDistanceSquared(*object) > radiusSquared_ && object->Park(now) != 0) {
            Remove(*object);
            parked_->Push(object);
            continue;
        }
        // An object unlinked since its last pass (moved while the links had
        // run out) is linked again; an object that still finds no links is
        // parked, so that no active object is missing from its cells, until
        // a wake pass finds links for it.
        if (object->inGrid == 0 && Insert(*object) == 0) {
            parked_->Push(object);
            continue;
        }
        nextActive_->Push(object);
    }
    std::swap(active_, nextActive_);
    nextActive_->Reset();
}
