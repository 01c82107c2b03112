// The renderer's per-frame sorting of objects into the map cells of the
// visible rectangle: a draw list of the objects found in the rectangle and,
// per cell, a bucket of their model nodes, so that each strip of cells can
// draw its objects before its floor.
//
// A frame starts with Start (the rectangle), places its objects one by one
// with Place (in the world grid's active order) and ends with Finish. Each
// object is filed in the cell of a point moved from it toward the eye: by
// 1.41 grid cells when its node's bounding radius exceeds one cell, by 0.49
// cells otherwise, so that large objects are drawn with the nearer strip;
// when that point leaves the rectangle, the object's own cell is taken.
// Every bucket lists the nodes of one cell, the last one placed first.
//
// The bucket links are kept here, beside the nodes (entry i of the draw list
// links to the next entry of its bucket), not in the nodes themselves.
// Bucket number 0 means "no bucket"; numbers 1..2047 are usable. Where the
// original wrote past its tables (more than 2047 objects or buckets, or a
// rectangle of more cells than the grid holds), an object that does not fit
// is left out for that frame and Place answers 0.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ModelNode;
class SurfaceObjects;
class SurfaceShadow;
class Vector;
class WorldObject;

class ObjectCellBuckets {
public:
    static constexpr int32_t kCapacity = 2048;
    // The end of a bucket's chain.
    static constexpr int32_t kNoEntry = -1;

    // Empty buckets, a zeroed cell grid of n entries.
    explicit ObjectCellBuckets(int32_t n);
    ~ObjectCellBuckets();
    ObjectCellBuckets(const ObjectCellBuckets&) = delete;
    ObjectCellBuckets& operator=(const ObjectCellBuckets&) = delete;

    // A new zeroed cell grid of n entries.
    void Resize(int32_t n);

    // A new frame for the rectangle of map cells from..to (inclusive): the
    // draw list empty, the first w x h grid entries zeroed, the next bucket
    // number 1. 0 (and nothing can be placed) when the rectangle is empty
    // or has more cells than the grid.
    int Start(const SOB_TerrainReference& from, const SOB_TerrainReference& to);
    // Files one living object with a model: cell is its map cell, node its
    // model node, eye the viewer's position, cellX and cellY the world grid's
    // cell sizes. 1 when filed; 0 when its cell lies outside the rectangle
    // or a table is full.
    int Place(WorldObject* object, ModelNode* node, const SOB_TerrainReference& cell, const Vector& eye, float cellX,
              float cellY, SurfaceShadow* shadow = nullptr);
    // Terminates the draw list with a null pointer.
    void Finish();
    // One frame: Start with the rectangle from..to, Place for every object
    // of the list (in its order) that is alive (state 1) and whose node has
    // a model, with the list's cell sizes and the eye, then Finish. The
    // number of objects filed.
    int32_t Fill(const SurfaceObjects& objects, const SOB_TerrainReference& from, const SOB_TerrainReference& to,
                 const Vector& eye);

    // The draw list: Count objects, then null.
    int32_t Count() const { return count_; }
    WorldObject* const* DrawList() const { return drawList_.data(); }
    // The bucket number of a grid cell (0 none), relative to the origin.
    uint16_t BucketAt(int32_t column, int32_t row) const;
    int32_t BucketCount() const { return nextBucket_ - 1; }
    // A bucket's chain: its first entry, each entry's successor (kNoEntry at
    // the end), and the node and object of an entry.
    int32_t First(int32_t bucket) const;
    int32_t Next(int32_t entry) const { return links_[static_cast<std::size_t>(entry)]; }
    ModelNode* NodeOf(int32_t entry) const { return nodes_[static_cast<std::size_t>(entry)]; }
    WorldObject* ObjectOf(int32_t entry) const { return drawList_[static_cast<std::size_t>(entry)]; }
    // The shadow filed with entry i of the draw list (null for none).
    SurfaceShadow* ShadowOf(int32_t entry) const { return shadows_[static_cast<std::size_t>(entry)]; }

    const SOB_TerrainReference& Origin() const { return origin_; }
    const SOB_TerrainReference& Size() const { return size_; }

private:
    // Draw list (with its terminator), the node and bucket link of each entry.
    std::array<WorldObject*, kCapacity> drawList_{};
    std::array<ModelNode*, kCapacity> nodes_{};
    std::array<int32_t, kCapacity> links_{};
    std::array<SurfaceShadow*, kCapacity> shadows_{};
    // Bucket heads: entry numbers, kNoEntry for an empty bucket.
    std::array<int32_t, kCapacity> heads_{};
    SOB_TerrainReference origin_;
    SOB_TerrainReference size_;
    std::vector<uint16_t> grid_;
    int32_t count_ = 0;
    int32_t nextBucket_ = 1;
    bool open_ = false;
};
