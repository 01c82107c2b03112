// The sea floor of one mission: a 256 x 256 grid of height samples that
// repeats endlessly in both horizontal directions, the per-cell maps derived
// from it, the tile set that textures it, the vertex normals of gouraud
// shading, the query object (heights, segments, edits, lifts, currents) and
// the renderer's per-frame object buckets.
//
// Coordinates: grid vertex (i, j) with height byte h lies at world
// (i sx, j sy, h sz), with the scale (sx, sy, sz): sx and sy the world size
// of one map cell, sz the world height of one height step. Map coordinates
// are world x / sx and y / sy and wrap modulo 256. The queries use 16.16
// fixed point: a world value times 65536 / s, truncated toward zero.
//
// The Scenario constructs one, fills it with ParseDescription and destroys
// it at the end of the mission. A constructed Surface has neither maps nor
// tile set: nothing may be asked of it before ParseDescription.
#pragma once

#include "base/strings/TextString.h"
#include "engine3d/math/Vector.h"
#include "engine3d/texture/VertexBuffer.h"

#include <cstdint>
#include <memory>

class Camera;
class ObjectCellBuckets;
class SurfaceDrawTrace;
class SurfaceMaps;
class SurfaceObjects;
class SurfaceQuery;
class SurfaceTileSet;
struct SurfaceFootprint;
struct SurfaceRenderState;

class Surface {
public:
    // The maps' side exponent: 256 x 256.
    static constexpr int kMapExponent = 8;
    static constexpr int32_t kMapSide = 256;
    // The vertex normal file: 256 x 256 records of three little-endian
    // singles.
    static constexpr int32_t kNormalFileSize = kMapSide * kMapSide * 12;
    // The renderer's footprint holds at most this many vertices.
    static constexpr int kRenderVertices = 2048;
    // Room after them for the vertices that clipping one polygon adds: the
    // clipper's six passes (near, far, left, right, bottom, top) each add
    // at most one vertex per corner of their input, which is a quad for the
    // first pass and at most 16 corners for the others. (A buffer of exactly
    // 2048 vertices made the clipper drop every clipped polygon of a full
    // footprint.)
    static constexpr int kClipReserve = 4 + 5 * 16;

    // No maps, no tile set, empty buckets and query, scale (1, 1, 1), no
    // vertex normals, the vertex buffer for 2048 vertices.
    Surface();
    // The tile set, the maps, the buckets, the query, the vertex normals and
    // the vertex buffer, in that order.
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Reads the surface description (a file under vfx\surface\) and the
    // files it names: the scale (its height step replaced by
    // maxHeightScale), the tile set for the patch combination with its
    // Mapping and Direction maps, the height picture, and in gouraud
    // shading mode the vertex normals. Answers 1. Data files that cannot be
    // opened, or that are cut short, end the program with the file layer's
    // fatal error naming them.
    int ParseDescription(const TextString& path, float maxHeightScale, int32_t patchComb);

    // Destroy the owned set or maps (if any) and take the new ones.
    void SetTileSet(std::unique_ptr<SurfaceTileSet> tileSet);
    void SetMaps(std::unique_ptr<SurfaceMaps> maps);

    // Inverse scale := (1/sx, 1/sy, 1/sz); fixed-point factors :=
    // (65536/sx, 65536/sy, 65536/sz).
    void UpdateScaleFactors();
    // Sets the scale and the factors (for surfaces built in memory).
    void SetScale(const Vector& scale);

    // The normal of vertex (x, y) from its six neighbours in a hexagonal
    // arrangement (see the .cpp); nothing without a vertex normal array.
    void ComputeVertexNormal(int32_t x, int32_t y);
    // A new array of side x side normals (side of the height map), each
    // computed; y outer, x inner.
    void ComputeAllVertexNormals();
    // The normals from the named file when it exists and holds exactly
    // 256 x 256 records, else computed.
    void LoadVertexNormals(const char* name);
    // No vertex normals (flat and unshaded modes keep none).
    void ReleaseVertexNormals();

    SurfaceTileSet* TileSet() const { return tileSet_.get(); }
    SurfaceMaps* Maps() const { return maps_.get(); }
    ObjectCellBuckets& Buckets() const { return *buckets_; }
    SurfaceQuery& Query() const { return *query_; }
    const Vector& Scale() const { return scale_; }
    const Vector& InverseScale() const { return inverseScale_; }
    const Vector& FixedFactors() const { return fixedFactors_; }
    // side x side normals, row-major (element y side + x), or null.
    Vector* VertexNormals() const { return normals_.get(); }
    // The normal of vertex (x, y), wrapped like the height map.
    Vector& VertexNormal(int32_t x, int32_t y) const;
    VertexBuffer& Vertices() { return vertices_; }

    // --- the renderer (terrain/render/SurfaceDraw.cpp) -------------------------
    // One frame of the sea floor through the camera, with the objects of the
    // list that stand on the visible floor drawn strip by strip before the
    // floor's cells, their shadows applied to the vertex normals for the
    // frame. Nothing at all when the footprint exceeds 2048 vertices.
    void Draw(const SurfaceObjects& objects, Camera& camera);
    // One polygon of the cell whose lowest corner is footprint vertex pos:
    // kind 0 triangle A, 1 triangle B, 2 the quad.
    void EmitCell(int32_t pos, int32_t kind);
    // The flat-shading light of that polygon, into the vertex buffer's first
    // light level.
    void ComputeFlatLight(int32_t pos, int32_t kind);
    // The rectangle of cells the camera can see.
    SurfaceFootprint ComputeFootprint(const Camera& camera) const;
    // The last frame's footprint and copies.
    const SurfaceRenderState& RenderState() const { return *render_; }
    // A test hook told of every polygon and object drawn (null: none).
    void SetDrawTrace(SurfaceDrawTrace* trace);

private:
    // The objects of one cell (bucket), nearest first in texture mode 1.
    void DrawCellObjects(int32_t pos, int32_t bucket);
    // The objects, then the cells, of one strip of cells.
    void DrawStrip(bool rows, int32_t strip, bool cellsAscending, bool quads);

    std::unique_ptr<SurfaceTileSet> tileSet_;
    std::unique_ptr<SurfaceMaps> maps_;
    std::unique_ptr<ObjectCellBuckets> buckets_;
    std::unique_ptr<SurfaceQuery> query_;
    Vector scale_{1.0f, 1.0f, 1.0f};
    Vector inverseScale_{1.0f, 1.0f, 1.0f};
    Vector fixedFactors_{65536.0f, 65536.0f, 65536.0f};
    std::unique_ptr<Vector[]> normals_;
    std::unique_ptr<SurfaceRenderState> render_;
    VertexBuffer vertices_;
};
