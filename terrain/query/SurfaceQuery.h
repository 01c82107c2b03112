// The questions every object of a mission puts to the sea floor, and the
// changes it allows while the mission runs: owned by its Surface, with a
// pointer back to it.
//
// Height and segment (SurfaceQuery.cpp, SegmentMarch.cpp): the floor is two
// planar triangles per cell, split along the diagonal from vertex (x+1, y) to
// vertex (x, y+1), evaluated in 16.16 fixed point on the wrapped 256 x 256
// height map.
//
// Ground following and edits (SurfaceEdits.cpp): vehicles sit on the floor
// under their footprint; structures flatten their cells; the lift list holds
// changes that only the voxel radar sees (applied right before it draws and
// restored right after).
//
// Water currents (SurfaceCurrents.cpp): a 128 x 128 map of current codes
// 0..20, one entry per 2 x 2 map cells, and the 21 current vectors.
#pragma once

#include "engine3d/math/Vector.h"
#include "engine3d/texture/Texture_3D.h"
#include "terrain/query/SurfaceLift.h"

#include <array>
#include <cstdint>

class ModelNode;
class SOB_TerrainReference;
class Surface;

class SurfaceQuery {
public:
    static constexpr int32_t kLiftCapacity = 256;
    static constexpr int32_t kCurrentCodes = 21;
    // The current map: side exponent 7.
    static constexpr int kCurrentExponent = 7;
    // Radar shade bytes of the cells of a slow and a fast current.
    static constexpr uint8_t kSlowCurrentShade = 65;
    static constexpr uint8_t kFastCurrentShade = 66;

    // Lift list empty (capacity 256), current map zeroed, the 21 current
    // vectors built.
    explicit SurfaceQuery(Surface* surface);
    ~SurfaceQuery();
    SurfaceQuery(const SurfaceQuery&) = delete;
    SurfaceQuery& operator=(const SurfaceQuery&) = delete;

    // --- height and segment -------------------------------------------------
    // The bytes HeightAt reads (a 256 x 256 height map, row after row).
    void SetHeightData(const uint8_t* heights) { heightData_ = heights; }
    const uint8_t* HeightData() const { return heightData_; }
    // The 16.16 height of the floor at the 16.16 map position; only the low
    // 8 bits of the integer parts are used, so every position wraps.
    int32_t HeightAt(int32_t x, int32_t y) const;
    // The world height of the floor at the world position (x, y), through
    // the surface's height map and scale.
    float GroundHeight(float x, float y);
    // 1 with the first contact of the segment with the floor in hit (world
    // coordinates); 0 without contact (hit untouched). The contact may lie
    // a little beyond the end: the march tests the first grid line past it.
    int IntersectSegment(const Vector& from, const Vector& to, Vector& hit);
    // The march behind IntersectSegment on the 16.16 end points set with
    // SetSegment; the contact point is then HitX/Y/Z.
    int MarchSegment();
    void SetSegment(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);
    int32_t HitX() const { return hitX_; }
    int32_t HitY() const { return hitY_; }
    int32_t HitZ() const { return hitZ_; }

    // --- ground following and edits ----------------------------------------
    // z, pitch and roll of the node from the floor under the footprint of
    // its model's bounding box (turned by the heading); heading and the
    // horizontal position stay.
    void FollowGround(ModelNode& node);
    // The four corner heights of the cell := h; the normals of the four
    // corner vertices and the fold flags of the nine cells around it are
    // recomputed. The radar shade map does not change.
    void SetCellHeight(const SOB_TerrainReference& cell, uint8_t h);
    // SetCellHeight when any corner lies above h; otherwise nothing.
    void FlattenCellIfAbove(const SOB_TerrainReference& cell, uint8_t h);
    // With vertex normals: the four corner normals normalised and scaled by
    // the factor (above 1 brightens, below 1 darkens the gouraud shading).
    void ScaleCellNormals(const SOB_TerrainReference& cell, float factor);
    // With vertex normals: the four corner normals turned up where they
    // point down, and normalised.
    void RestoreCellNormals(const SOB_TerrainReference& cell);

    // --- terrain lifts ------------------------------------------------------
    // Fills the lift's addresses and stores it: over the first listed record
    // of the same cell whose new height is lower, else as a new record. 0
    // when the list is full (nothing changes then, the lift included).
    int AddLift(SurfaceLift& lift);
    void ApplyLifts();
    void RestoreLifts();
    int32_t LiftCount() const { return liftCount_; }
    const SurfaceLift& Lift(int32_t i) const { return lifts_[static_cast<size_t>(i)]; }

    // --- water currents -----------------------------------------------------
    // Direction 0 north .. 7 north-west, 8 up, 9 down; speed class 0 (slow,
    // code d + 1) or 2 (fast, code d + 11). Speed classes 0 and 2 also mark
    // the radar shade bytes of the cell's four corners (65, 66), whatever
    // the direction.
    void SetCurrent(const SOB_TerrainReference& cell, int32_t direction, int32_t speedClass);
    // 1 when an entry of the current map under the cells from..to (to not
    // included, at the map's 2-cell resolution) is not 0.
    int HasCurrentInArea(const SOB_TerrainReference& from, const SOB_TerrainReference& to) const;
    // The current code and vector of map cell (x, y): entry (x / 2, y / 2).
    uint8_t CurrentCodeAt(int32_t x, int32_t y) const;
    const Vector& CurrentAt(int32_t x, int32_t y) const { return currents_[CurrentCodeAt(x, y)]; }
    const Vector& CurrentVector(int32_t code) const { return currents_[static_cast<size_t>(code)]; }
    const Texture_3D& CurrentMap() const { return currentMap_; }

    Surface* GetSurface() const { return surface_; }

private:
    // The four corner cells of (x, y) wrapped, for the edits.
    uint8_t& HeightByte(int32_t x, int32_t y);

    // Segment end points, the march state and the hit point (16.16).
    int32_t x0_ = 0, y0_ = 0, z0_ = 0;
    int32_t x1_ = 0, y1_ = 0, z1_ = 0;
    int32_t hitX_ = 0, hitY_ = 0, hitZ_ = 0;
    Surface* surface_;
    const uint8_t* heightData_ = nullptr;
    int32_t liftCapacity_ = kLiftCapacity;
    int32_t liftCount_ = 0;
    std::array<SurfaceLift, kLiftCapacity> lifts_{};
    Texture_3D currentMap_;
    std::array<Vector, kCurrentCodes> currents_;
};
