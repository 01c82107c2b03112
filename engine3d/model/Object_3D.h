// A 3D model: vertex positions shared by a list of polygon patches, with
// face and vertex normals, a bounding box, two radii and four precomputed
// patch draw orders.
//
// Models are stored as .mod files (in module\) and fetched by name through
// the render context's model collection, which creates them by class tag
// 2048. Drawing (Draw) has the camera transform the positions into the
// render context's vertex buffer, lights them with a headlight at the eye
// and hands the visible patches to their drawers in the stored order for the
// view's octant; there is no depth buffer, the order is what makes near
// surfaces cover far ones.
//
// Record (little-endian, after the class tag): int32 P, float radius (read
// and replaced by the value computed from the positions), the positions
// (VertexArray_3D record), P entries of {int32 patch key, patch record},
// then the draw orders (PatchDrawOrder). Patch and corner fields that the
// reader recomputes (outline flags, light indices, lights, vertex indices)
// are carried in the file without effect.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/persistence/PersistentObject.h"
#include "engine3d/math/Box_3D.h"
#include "engine3d/math/Vector.h"
#include "engine3d/math/VertexArray_3D.h"
#include "engine3d/model/PatchDrawOrder.h"

class Camera;
class DepthCue_3D;
class Matrix;
class Patch_3D;

class Object_3D : public TaggedObject {
public:
    static constexpr uint16_t kClassTag = 2048;
    static constexpr int32_t kGrowStep = 20;
    // The light levels of the model lighting lie in [2048, 0x1FF800]: rows
    // 0 .. 31 of a shading table (16.16).
    static constexpr int32_t kMinLight = 2048;
    static constexpr int32_t kMaxLight = 0x1FF800;
    // Key of a computed normal, and of a slot that holds none.
    static constexpr int32_t kNormalKey = 0;
    static constexpr int32_t kNoNormal = -1;

    // Empty: no positions, no patches, the four viewpoints, scale (1, 1, 1).
    Object_3D();
    ~Object_3D() override;

    Object_3D(const Object_3D&) = delete;
    Object_3D& operator=(const Object_3D&) = delete;

    // Deletes every patch, clears the vertex arrays and the orders; scale
    // (1, 1, 1).
    void Clear();
    // An empty patch list (grow step 20), scale (1, 1, 1), box cleared.
    void Reset();

    // Reads the record. A record that cannot be read whole (a count the file
    // cannot hold, a patch whose tag names no patch kind or whose record is
    // cut short, a draw-order header that would make the reader seek
    // backwards or past the end) gives an empty model and 0: never a part of
    // a model.
    int Read(File& file) override;
    // Prepare, then the record with S = U = P.
    int Write(File& file) override;
    int TaggedRead(File& file) override;
    int TaggedWrite(File& file) override;

    // A copy with its own patches, corners and mappings (the mappings keep
    // the shared textures and tables), prepared.
    std::unique_ptr<Object_3D> Clone() const;
    // Binds every textured patch's mapping with the render context's texture
    // collection.
    void BindTextures();

    // -1 (the patch stays with the caller) when a patch with the key is
    // present; else the corners' positions are merged from the source and
    // the patch is appended; answers its index.
    int32_t AddPatch(std::unique_ptr<Patch_3D>& patch, int32_t key, const VertexArray_3D& source);
    // Adds the corners' positions (looked up by key in the source) to the
    // model's positions; a corner whose vector is present already takes that
    // entry's key. Then resolves the corners: 1 when every key was found.
    int MergePatchVertices(Patch_3D& patch, const VertexArray_3D& source);
    // The patch with the key leaves the list (the last one fills its place)
    // and goes to the caller; null when absent. Orders and normals follow on
    // the next Prepare.
    std::unique_ptr<Patch_3D> RemovePatch(int32_t key);
    Patch_3D* FindPatch(int32_t key) const;
    // Null for an index outside the list.
    Patch_3D* GetPatch(int32_t index) const;
    int32_t KeyOfPatch(const Patch_3D* patch) const;
    int32_t IndexOfPatch(const Patch_3D* patch) const;
    int32_t IndexOfKey(int32_t key) const;
    // -1 for an index outside the list.
    int32_t KeyAt(int32_t index) const;

    // After loading and every structural change: drops patches whose corners
    // name missing positions and positions no corner uses, and recomputes
    // the orders, normals, radii and box.
    void Prepare();
    // Multiplies the positions by the factors, unless they equal the last
    // ones byte for byte. Equal factors scale the radii and the box as well;
    // unequal ones run Prepare.
    void Scale(float x, float y, float z);
    // From the positions, stored and answered (0 without positions).
    float ComputeRadiusXY();
    float ComputeRadius();
    // Both radii and the box.
    void ComputeBounds();
    void ComputeBox();
    void ComputeFaceNormals();
    void ComputeVertexNormals();

    // Draws the model at the position with the rotation through the camera
    // into the camera's canvas (see the .cpp). A model with more positions or
    // patches than the render context's vertex buffer holds draws nothing.
    void Draw(const Vector& position, const Matrix& rotation, Camera& camera);
    // The light levels of the visible patches (flat shading) or of every
    // position (gouraud shading) for the vertices the camera last
    // transformed; nothing while the render context's lighting is off.
    void LightFaces(Camera& camera);
    void LightVertices(Camera& camera);
    // The headlight level of a view-space point with a unit normal, through
    // the depth cue (whose cueValue it sets) and the render context's
    // lighting parameters: 2048 .. 0x1FF800.
    static int32_t LightLevel(const Vector& point, const Vector& normal, DepthCue_3D& cue);

    int32_t PatchCount() const { return static_cast<int32_t>(patches_.size()); }
    const VertexArray_3D& Positions() const { return positions_; }
    VertexArray_3D& Positions() { return positions_; }
    float Radius() const { return radius_; }
    float RadiusXY() const { return radiusXY_; }
    const Box_3D& Box() const { return box_; }
    const Vector& ScaleFactors() const { return scale_; }
    const PatchDrawOrder& DrawOrder() const { return drawOrder_; }
    // Face normal j (patch j) and vertex normal i (position i) with their
    // keys (kNormalKey or kNoNormal); the caller keeps the index in range.
    int32_t FaceNormalKey(int32_t j) const { return faceNormals_.keys[static_cast<size_t>(j)]; }
    const Vector& FaceNormal(int32_t j) const { return faceNormals_.vectors[static_cast<size_t>(j)]; }
    int32_t FaceNormalCount() const { return static_cast<int32_t>(faceNormals_.keys.size()); }
    int32_t VertexNormalKey(int32_t i) const { return vertexNormals_.keys[static_cast<size_t>(i)]; }
    const Vector& VertexNormal(int32_t i) const { return vertexNormals_.vectors[static_cast<size_t>(i)]; }
    int32_t VertexNormalCount() const { return static_cast<int32_t>(vertexNormals_.keys.size()); }

private:
    struct PatchEntry {
        std::unique_ptr<Patch_3D> patch;
        int32_t key;
    };
    // One normal per patch or position, at its index: the vector and its key.
    struct NormalArray {
        std::vector<Vector> vectors;
        std::vector<int32_t> keys;
        void Placeholders(int32_t n);
    };

    // The patch at index i leaves the list (the last entry fills its place).
    std::unique_ptr<Patch_3D> RemoveAt(int32_t index);
    int ReadRecord(File& file);

    int32_t growStep_ = kGrowStep;
    NormalArray vertexNormals_;
    NormalArray faceNormals_;
    VertexArray_3D positions_;
    PatchDrawOrder drawOrder_;
    std::vector<PatchEntry> patches_;
    float radiusXY_ = 0.0f;
    float radius_ = 0.0f;
    Box_3D box_;
    Vector scale_;
};
