/*
 * Sorts one frame's objects into buckets, one per map cell of the visible rectangle. Start sets up
 * the rectangle and zeroes its part of the grid. Place appends each object to a null-terminated
 * draw list and links its entry into the bucket of the cell it is filed under. Finish rewrites the
 * terminator, and Fill runs all three in order. The grid maps each cell to a bucket number, heads_
 * holds each bucket's newest entry and links_ chains the older ones. Place files nothing unless
 * the last Start succeeded.
 */
#include "terrain/surface/ObjectCellBuckets.h"

#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Vector.h"
#include "engine3d/model/ModelNode.h"
#include "terrain/render/SurfaceObjects.h"

#include <algorithm>
#include <cmath>

ObjectCellBuckets::ObjectCellBuckets(int32_t n)
{
    // Start does not reset these tables. Only entries below count_ and buckets below nextBucket_
    // are read, and Place writes each of them before it can be read.
    heads_.fill(kNoEntry);
    links_.fill(kNoEntry);
    Resize(n);
}

ObjectCellBuckets::~ObjectCellBuckets() = default;

void ObjectCellBuckets::Resize(int32_t n)
{
    // A negative n gives an empty grid, so every Start fails until a positive Resize.
    grid_.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
}

int ObjectCellBuckets::Start(const SOB_TerrainReference& from, const SOB_TerrainReference& to)
{
    // Widening to 64 bits keeps to - from + 1 from overflowing; from (10, 4) to (13, 5) gives w 4
    // and h 2, which needs 8 grid cells.
    const int64_t w = int64_t{to.refx} - from.refx + 1;
    const int64_t h = int64_t{to.refy} - from.refy + 1;
    count_ = 0;
    nextBucket_ = 1;
    drawList_[0] = nullptr;
    // An empty or inverted rectangle, or one larger than the grid, leaves size_ at 0 by 0, so
    // BucketAt then returns 0 everywhere.
    open_ = w > 0 && h > 0 && w * h <= static_cast<int64_t>(grid_.size());
    origin_ = SOB_TerrainReference(from.refx, from.refy);
    size_ = open_ ? SOB_TerrainReference(static_cast<int32_t>(w), static_cast<int32_t>(h)) : SOB_TerrainReference(0, 0);
    if (open_)
        std::fill(grid_.begin(), grid_.begin() + w * h, uint16_t{0});
    return open_ ? 1 : 0;
}

int ObjectCellBuckets::Place(WorldObject* object, ModelNode* node, const SOB_TerrainReference& cell,
                             const Vector& eye, float cellX, float cellY, SurfaceShadow* shadow)
{
    if (!open_)
        return 0;
    const int64_t cx = int64_t{cell.refx} - origin_.refx;
    const int64_t cy = int64_t{cell.refy} - origin_.refy;
    if (cx < 0 || cx >= size_.refx || cy < 0 || cy >= size_.refy)
        return 0;
    // The list keeps room for its terminator.
    if (count_ >= kCapacity - 1)
        return 0;

    // The point pulled from the node toward the eye.
    Vector d = eye - node->position;
    // With cellX 10, a radius of 12 gives a step of 14.1 and a radius of 5 gives 4.9; cellX alone
    // sets the step for both axes.
    d.SetLength(node->radius > cellX ? 1.41f * cellX : 0.49f * cellX);
    const Vector p = node->position + d;
    const int64_t px = int64_t{TruncateToInt(std::floor(p.x / cellX))} - origin_.refx;
    const int64_t py = int64_t{TruncateToInt(std::floor(p.y / cellY))} - origin_.refy;
    int64_t bx = cx, by = cy;
    // A moved point outside the rectangle leaves the object in its own cell.
    if (px >= 0 && px < size_.refx && py >= 0 && py < size_.refy) {
        bx = px;
        by = py;
    }
    uint16_t& slot = grid_[static_cast<size_t>(by * size_.refx + bx)];
    // Only a new bucket needs a free number, so objects joining occupied cells still fit after the
    // numbers run out.
    if (slot == 0 && nextBucket_ >= kCapacity)
        return 0;

    // The draw-list index is the entry number shared by nodes_, shadows_ and links_. Writing the
    // terminator at once keeps the list null-terminated after every Place.
    const int32_t entry = count_++;
    drawList_[static_cast<size_t>(entry)] = object;
    drawList_[static_cast<size_t>(count_)] = nullptr;
    nodes_[static_cast<size_t>(entry)] = node;
    shadows_[static_cast<size_t>(entry)] = shadow;
    // Prepending keeps each bucket newest first.
    if (slot != 0) {
        links_[static_cast<size_t>(entry)] = heads_[slot];
        heads_[slot] = entry;
    } else {
        links_[static_cast<size_t>(entry)] = kNoEntry;
        heads_[static_cast<size_t>(nextBucket_)] = entry;
        slot = static_cast<uint16_t>(nextBucket_++);
    }
    return 1;
}

int32_t ObjectCellBuckets::Fill(const SurfaceObjects& objects, const SOB_TerrainReference& from,
                                const SOB_TerrainReference& to, const Vector& eye)
{
    Start(from, to);
    const Vector cellSize = objects.CellSize();
    const int32_t n = objects.Count();
    int32_t filed = 0;
    for (int32_t i = 0; i < n; ++i) {
        const SurfaceObject o = objects.At(i);
        if (o.object == nullptr || o.node == nullptr || o.state != 1 || o.node->GetModel() == nullptr)
            continue;
        // Place answers 0 or 1, so this counts accepted objects only.
        filed += Place(o.object, o.node, o.cell, eye, cellSize.x, cellSize.y, o.shadow);
    }
    Finish();
    return filed;
}

void ObjectCellBuckets::Finish()
{
    drawList_[static_cast<size_t>(count_)] = nullptr;
}

uint16_t ObjectCellBuckets::BucketAt(int32_t column, int32_t row) const
{
    if (column < 0 || column >= size_.refx || row < 0 || row >= size_.refy)
        return 0;
    // Row-major with row stride size_.refx, the same layout Place writes.
    return grid_[static_cast<size_t>(row) * static_cast<size_t>(size_.refx) + static_cast<size_t>(column)];
}

int32_t ObjectCellBuckets::First(int32_t bucket) const
{
    // Bucket 0 and numbers not yet handed out this frame give kNoEntry.
    return bucket > 0 && bucket < nextBucket_ ? heads_[static_cast<size_t>(bucket)] : kNoEntry;
}
