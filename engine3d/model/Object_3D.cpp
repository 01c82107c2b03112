#include "engine3d/model/Object_3D.h"

#include <cmath>
#include <cstring>

#include "base/files/File.h"
#include "base/persistence/NamedCollection.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/model/Patch_3D.h"
#include "engine3d/texture/DepthCue_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/Camera.h"

namespace {

// The smallest patch entry of a model record: a key, a type tag and the
// 20-byte header of an untextured patch without corners.
constexpr int32_t kMinPatchEntry = 4 + 2 + 20;

bool SameBytes(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Component k of the rotated normal is row k of the matrix times the normal.
Vector RotateIntoView(const Matrix& m, const Vector& n)
{
    return Vector(m.m00 * n.x + m.m01 * n.y + m.m02 * n.z, m.m10 * n.x + m.m11 * n.y + m.m12 * n.z,
                  m.m20 * n.x + m.m21 * n.y + m.m22 * n.z);
}

// The normal of a point without a normal of its own: along the view axis
// toward the eye.
const Vector kDefaultNormal(0.0f, -1.0f, 0.0f);

} // namespace

void Object_3D::NormalArray::Placeholders(int32_t n)
{
    // Entry i starts as (i, 0, 0) with no normal: the vectors are distinct,
    // as the keyed arrays of the models require.
    vectors.resize(static_cast<size_t>(n));
    keys.assign(static_cast<size_t>(n), kNoNormal);
    for (int32_t i = 0; i < n; ++i)
        vectors[static_cast<size_t>(i)] = Vector(static_cast<float>(i), 0.0f, 0.0f);
}

Object_3D::Object_3D() : scale_(1.0f, 1.0f, 1.0f) {}

Object_3D::~Object_3D()
{
    Clear();
}

void Object_3D::Clear()
{
    patches_.clear();
    patches_.shrink_to_fit();
    vertexNormals_ = NormalArray();
    faceNormals_ = NormalArray();
    positions_.Clear();
    drawOrder_.Clear();
    scale_.Set(1.0f, 1.0f, 1.0f);
}

void Object_3D::Reset()
{
    growStep_ = kGrowStep;
    // The patch list is dropped; the list owns its patches, so they go with
    // it (a list that merely forgot them would leak them).
    patches_.clear();
    scale_.Set(1.0f, 1.0f, 1.0f);
    box_.Clear();
}

// --- Records ---------------------------------------------------------------

int Object_3D::Read(File& file)
{
    if (ReadRecord(file))
        return 1;
    // Never a part of a model: what was read is dropped.
    Clear();
    radius_ = radiusXY_ = 0.0f;
    box_.Clear();
    return 0;
}

int Object_3D::ReadRecord(File& file)
{
    Clear();
    growStep_ = kGrowStep;
    scale_.Set(1.0f, 1.0f, 1.0f);
    box_.Clear();

    int32_t p = 0;
    float storedRadius = 0.0f;
    if (!file.ReadInt(p) || !file.ReadFloat(storedRadius))
        return 0;
    if (!positions_.Read(file))
        return 0;
    // A count whose entries the file cannot hold is refused before anything
    // is allocated for it.
    if (p < 0 || p > file.Remaining() / kMinPatchEntry)
        return 0;
    patches_.reserve(static_cast<size_t>(p));
    for (int32_t i = 0; i < p; ++i) {
        int32_t key = 0;
        if (!file.ReadInt(key))
            return 0;
        // A type tag that names no patch kind leaves the record's length
        // unknown, and a patch cut short leaves the stream inside it: the
        // rest cannot be read, so the whole model is refused.
        std::unique_ptr<Patch_3D> patch = Patch_3D::CreateFromStream(file);
        if (!patch)
            return 0;
        // A key that repeats an earlier one drops its patch (AddPatch leaves
        // it here, and it is deleted).
        AddPatch(patch, key, positions_);
    }
    Prepare();
    if (!drawOrder_.Read(file, *this))
        return 0;
    BindTextures();
    return 1;
}

int Object_3D::Write(File& file)
{
    Prepare();
    if (!file.WriteInt(PatchCount()) || !file.WriteFloat(radius_) || !positions_.Write(file))
        return 0;
    for (PatchEntry& e : patches_) {
        if (!file.WriteInt(e.key) || !e.patch->Write(file))
            return 0;
    }
    return drawOrder_.Write(file, *this);
}

int Object_3D::TaggedRead(File& file)
{
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}

int Object_3D::TaggedWrite(File& file)
{
    if (!file.WriteShort(kClassTag))
        return 0;
    return Write(file);
}

std::unique_ptr<Object_3D> Object_3D::Clone() const
{
    auto copy = std::make_unique<Object_3D>();
    for (const PatchEntry& e : patches_) {
        std::unique_ptr<Patch_3D> patch = e.patch->Clone();
        copy->AddPatch(patch, e.key, positions_);
    }
    copy->Prepare();
    return copy;
}

void Object_3D::BindTextures()
{
    TextureCollection& textures = *RenderContext().textures;
    for (PatchEntry& e : patches_) {
        if (e.patch->TypeTag() != Patch_3D::kTexturedTag)
            continue;
        if (TextureMapping* mapping = static_cast<PatchPatt_3D&>(*e.patch).Mapping())
            mapping->Bind(textures);
    }
}

// --- Patches -----------------------------------------------------------------

int32_t Object_3D::AddPatch(std::unique_ptr<Patch_3D>& patch, int32_t key, const VertexArray_3D& source)
{
    if (!patch || IndexOfKey(key) >= 0)
        return -1;
    MergePatchVertices(*patch, source);
    if (patches_.size() == patches_.capacity())
        patches_.reserve(patches_.size() + static_cast<size_t>(growStep_));
    patches_.push_back({std::move(patch), key});
    return PatchCount() - 1;
}

int Object_3D::MergePatchVertices(Patch_3D& patch, const VertexArray_3D& source)
{
    const int32_t n = patch.CornerCount();
    for (int32_t i = 0; i < n; ++i) {
        RasterCorner* corner = patch.Corner(i);
        Vector v;
        if (source.GetByKey(corner->second, v) < 0)
            continue;
        if (positions_.Add(corner->second, v) < 0)
            corner->second = positions_.KeyOfVector(v);
    }
    return patch.ResolveCorners(positions_);
}

std::unique_ptr<Patch_3D> Object_3D::RemoveAt(int32_t index)
{
    std::unique_ptr<Patch_3D> patch = std::move(patches_[static_cast<size_t>(index)].patch);
    if (static_cast<size_t>(index) + 1 != patches_.size())
        patches_[static_cast<size_t>(index)] = std::move(patches_.back());
    patches_.pop_back();
    return patch;
}

std::unique_ptr<Patch_3D> Object_3D::RemovePatch(int32_t key)
{
    const int32_t index = IndexOfKey(key);
    if (index < 0)
        return nullptr;
    return RemoveAt(index);
}

Patch_3D* Object_3D::FindPatch(int32_t key) const
{
    return GetPatch(IndexOfKey(key));
}

Patch_3D* Object_3D::GetPatch(int32_t index) const
{
    if (index < 0 || index >= PatchCount())
        return nullptr;
    return patches_[static_cast<size_t>(index)].patch.get();
}

int32_t Object_3D::KeyOfPatch(const Patch_3D* patch) const
{
    return KeyAt(IndexOfPatch(patch));
}

int32_t Object_3D::IndexOfPatch(const Patch_3D* patch) const
{
    for (int32_t i = 0; i < PatchCount(); ++i) {
        if (patches_[static_cast<size_t>(i)].patch.get() == patch)
            return i;
    }
    return -1;
}

int32_t Object_3D::IndexOfKey(int32_t key) const
{
    for (int32_t i = 0; i < PatchCount(); ++i) {
        if (patches_[static_cast<size_t>(i)].key == key)
            return i;
    }
    return -1;
}

int32_t Object_3D::KeyAt(int32_t index) const
{
    if (index < 0 || index >= PatchCount())
        return -1;
    return patches_[static_cast<size_t>(index)].key;
}

// --- Geometry ----------------------------------------------------------------

void Object_3D::Prepare()
{
    // 1. Patches with a corner whose key names no position are deleted.
    for (int32_t i = 0; i < PatchCount();) {
        if (patches_[static_cast<size_t>(i)].patch->ResolveCorners(positions_))
            ++i;
        else
            RemoveAt(i);
    }
    // 2. Positions that no corner uses are removed (by key; the last entry
    //    fills each one's place).
    const int32_t n = positions_.Count();
    std::vector<int32_t> uses(static_cast<size_t>(n), 0);
    for (const PatchEntry& e : patches_) {
        for (int32_t c = 0; c < e.patch->CornerCount(); ++c) {
            const int32_t v = e.patch->Corner(c)->vertex;
            if (v >= 0 && v < n)
                ++uses[static_cast<size_t>(v)];
        }
    }
    std::vector<int32_t> unused;
    for (int32_t i = 0; i < n; ++i) {
        if (uses[static_cast<size_t>(i)] == 0)
            unused.push_back(positions_.Keys()[i]);
    }
    for (int32_t key : unused)
        positions_.RemoveKey(key);
    // 3. Indices may have moved.
    for (PatchEntry& e : patches_)
        e.patch->ResolveCorners(positions_);
    // 4. - 7.
    drawOrder_.Compute(*this);
    ComputeFaceNormals();
    ComputeVertexNormals();
    ComputeBounds();
}

void Object_3D::ComputeFaceNormals()
{
    const int32_t p = PatchCount();
    faceNormals_.Placeholders(p);
    for (int32_t j = 0; j < p; ++j) {
        Patch_3D& patch = *patches_[static_cast<size_t>(j)].patch;
        Vector normal;
        if (patch.CornerCount() > 2 && patch.ComputeNormal(positions_, normal) &&
            // Three collinear corners span no plane: the division by the
            // zero length would make the normal not a number and every light
            // computed from it (and from the vertex normals it joins) too.
            // Such a patch keeps no normal, as one with fewer corners.
            std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z)) {
            faceNormals_.vectors[static_cast<size_t>(j)] = normal;
            faceNormals_.keys[static_cast<size_t>(j)] = kNormalKey;
        }
        // A flat-lit patch reads its light from the slot of its own index.
        patch.SetLightIndex(j);
    }
}

void Object_3D::ComputeVertexNormals()
{
    const int32_t n = positions_.Count();
    vertexNormals_.Placeholders(n);
    for (int32_t j = 0; j < PatchCount(); ++j) {
        if (faceNormals_.keys[static_cast<size_t>(j)] != kNormalKey)
            continue;
        const Vector& face = faceNormals_.vectors[static_cast<size_t>(j)];
        const Patch_3D& patch = *patches_[static_cast<size_t>(j)].patch;
        for (int32_t c = 0; c < patch.CornerCount(); ++c) {
            const int32_t i = patch.Corner(c)->vertex;
            if (i < 0 || i >= n)
                continue;
            if (vertexNormals_.keys[static_cast<size_t>(i)] == kNoNormal) {
                vertexNormals_.vectors[static_cast<size_t>(i)] = face;
                vertexNormals_.keys[static_cast<size_t>(i)] = kNormalKey;
            } else {
                vertexNormals_.vectors[static_cast<size_t>(i)] = vertexNormals_.vectors[static_cast<size_t>(i)] + face;
            }
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (vertexNormals_.keys[static_cast<size_t>(i)] != kNormalKey)
            continue;
        Vector& v = vertexNormals_.vectors[static_cast<size_t>(i)];
        const float length = std::sqrt(v.SquaredLength());
        if (length > 0.0f) {
            v = v * (1.0f / length);
        } else {
            // Faces that cancel out (the two sides of a thin wall) leave no
            // direction; the position is lit as one without a normal instead
            // of with a normal that is not a number.
            vertexNormals_.keys[static_cast<size_t>(i)] = kNoNormal;
        }
    }
}

float Object_3D::ComputeRadiusXY()
{
    float best = 0.0f;
    const Vector* v = positions_.Vectors();
    for (int32_t i = 0; i < positions_.Count(); ++i) {
        const float r = v[i].x * v[i].x + v[i].y * v[i].y;
        if (r > best)
            best = r;
    }
    radiusXY_ = std::sqrt(best);
    return radiusXY_;
}

float Object_3D::ComputeRadius()
{
    float best = 0.0f;
    const Vector* v = positions_.Vectors();
    for (int32_t i = 0; i < positions_.Count(); ++i) {
        const float r = v[i].x * v[i].x + v[i].y * v[i].y + v[i].z * v[i].z;
        if (r > best)
            best = r;
    }
    radius_ = std::sqrt(best);
    return radius_;
}

void Object_3D::ComputeBox()
{
    const int32_t n = positions_.Count();
    if (n == 0) {
        box_.Clear();
        return;
    }
    const Vector* v = positions_.Vectors();
    Vector lo = v[0], hi = v[0];
    for (int32_t i = 1; i < n; ++i) {
        lo.x = v[i].x < lo.x ? v[i].x : lo.x;
        lo.y = v[i].y < lo.y ? v[i].y : lo.y;
        lo.z = v[i].z < lo.z ? v[i].z : lo.z;
        hi.x = v[i].x > hi.x ? v[i].x : hi.x;
        hi.y = v[i].y > hi.y ? v[i].y : hi.y;
        hi.z = v[i].z > hi.z ? v[i].z : hi.z;
    }
    box_.min = lo;
    box_.max = hi;
}

void Object_3D::ComputeBounds()
{
    ComputeRadiusXY();
    ComputeRadius();
    ComputeBox();
}

void Object_3D::Scale(float x, float y, float z)
{
    if (SameBytes(x, scale_.x) && SameBytes(y, scale_.y) && SameBytes(z, scale_.z))
        return;
    scale_.Set(x, y, z);
    // The factors apply to the current positions, not to unscaled ones.
    positions_.ScaleAll(scale_);
    if (x == y && y == z) {
        radius_ *= x;
        radiusXY_ *= x;
        box_.Scale(x, y, z);
    } else {
        Prepare();
    }
}

// --- Drawing and lighting ------------------------------------------------------

int32_t Object_3D::LightLevel(const Vector& v, const Vector& n, DepthCue_3D& cue)
{
    const VECT& vect = RenderContext();
    const float d = static_cast<float>(std::sqrt(static_cast<double>(v.SquaredLength())));
    // w is 1 at the cue's front distance and 0 at its back distance.
    const float w = d * cue.factor + cue.offset;
    cue.cueValue = w;
    // At the eye the direction to the point (and so the cosine) is
    // undefined: such a point gets the least light. The level is chosen here
    // rather than left to a comparison of a quotient 0 / 0.
    if (d == 0.0f)
        return kMinLight;
    // The cosine between the normal and the direction back to the eye.
    const float c = -Dot(v, n) / d;
    const float fall = d < vect.cueingBackPlane ? 1.0f - d * vect.cueingBackPlaneReciprocal : 0.0f;
    float term = 0.0f;
    if (!(w < 0.0f)) {
        switch (cue.cueMode) {
        case 1:
            term = cue.brightness * w;
            break;
        case 2:
            term = cue.brightness * (w * w);
            break;
        case 3:
            term = cue.brightness * (w * w * w);
            break;
        default:
            term = cue.brightness * static_cast<float>(std::pow(static_cast<double>(w), static_cast<double>(cue.power)));
            break;
        }
    }
    const float level = (term * c + fall * vect.ambientBrightness) * vect.lightScale;
    // Clamped to rows 0 .. 31 of a shading table (2048 is 1/32 of the
    // first row, 0x1FF800 is 31.96875). Anything below the lower bound, and a
    // level that is not a number, gets the lower bound.
    if (level >= 2095104.0f)
        return kMaxLight;
    if (level >= 2048.0f)
        return TruncateToInt(level);
    return kMinLight;
}

void Object_3D::LightFaces(Camera& camera)
{
    VECT& vect = RenderContext();
    if (vect.lightingOn != 1)
        return;
    VertexBuffer& vb = *vect.currentVertexBuffer;
    const int32_t p = PatchCount();
    if (p > vb.PatchCapacity() || p > vb.VertexCapacity())
        return;
    const Matrix& m = camera.combinedRotation;
    for (int32_t j = 0; j < p; ++j) {
        if (!vb.patchVisible[j])
            continue;
        const Patch_3D& patch = *patches_[static_cast<size_t>(j)].patch;
        int32_t level = kMinLight;
        if (faceNormals_.keys[static_cast<size_t>(j)] == kNoNormal) {
            // Points, lines and patches without a normal: at corner 0 with
            // the normal toward the eye.
            const RasterCorner* c0 = patch.Corner(0);
            if (c0 != nullptr && c0->vertex >= 0 && c0->vertex < vb.VertexCapacity())
                level = LightLevel(vb.viewPositions[c0->vertex], kDefaultNormal, camera.depthCue);
        } else {
            const RasterCorner* c1 = patch.Corner(1);
            if (c1 != nullptr && c1->vertex >= 0 && c1->vertex < vb.VertexCapacity())
                level = LightLevel(vb.viewPositions[c1->vertex],
                                   RotateIntoView(m, faceNormals_.vectors[static_cast<size_t>(j)]), camera.depthCue);
        }
        vb.lights[j] = level;
    }
}

void Object_3D::LightVertices(Camera& camera)
{
    VECT& vect = RenderContext();
    if (vect.lightingOn != 1)
        return;
    VertexBuffer& vb = *vect.currentVertexBuffer;
    const int32_t n = positions_.Count();
    if (n > vb.VertexCapacity())
        return;
    const Matrix& m = camera.combinedRotation;
    for (int32_t i = 0; i < n; ++i) {
        const Vector& view = vb.viewPositions[i];
        if (vertexNormals_.keys[static_cast<size_t>(i)] == kNoNormal) {
            vb.lights[i] = LightLevel(view, kDefaultNormal, camera.depthCue);
        } else {
            // The point is taken a little behind and above the vertex.
            const Vector point(view.x, view.y + 256.0f, view.z - 128.0f);
            vb.lights[i] = LightLevel(point, RotateIntoView(m, vertexNormals_.vectors[static_cast<size_t>(i)]),
                                      camera.depthCue);
        }
    }
}

void Object_3D::Draw(const Vector& position, const Matrix& rotation, Camera& camera)
{
    VECT& vect = RenderContext();
    VertexBuffer& vb = *vect.currentVertexBuffer;
    const int32_t n = positions_.Count();
    const int32_t p = PatchCount();
    if (p == 0)
        return;
    // The vertex buffer holds a fixed number of vertices and patches; a
    // larger model would write past its arrays. Such a model is not drawn.
    if (n > vb.VertexCapacity() || p > vb.PatchCapacity())
        return;

    // 1. View positions, projections, screen points and clip codes.
    camera.TransformVertices(position, rotation, positions_.Vectors(), n);

    // 2. Clip flags and visibility. A patch that crosses a view plane is not
    //    back-face tested here: its clipper tests the clipped polygon.
    for (int32_t j = 0; j < p; ++j) {
        const Patch_3D& patch = *patches_[static_cast<size_t>(j)].patch;
        const uint32_t t = static_cast<uint32_t>(patch.ClipFlags(vb.clipCodes.get(), n));
        const int32_t clipOr = static_cast<int32_t>(t & 0xFFFFu);
        const int32_t clipAnd = static_cast<int32_t>(t >> 16);
        vb.patchClipOr[j] = clipOr;
        vb.patchClipAnd[j] = clipAnd;
        if (clipOr != 0)
            vb.patchVisible[j] = clipAnd == 0 ? 1 : 0;
        else
            vb.patchVisible[j] = patch.IsFacing();
    }

    // 3. Lights.
    if (vect.lightingOn == 1) {
        if (vect.shadingMode == 1)
            LightFaces(camera);
        else if (vect.shadingMode == 2)
            LightVertices(camera);
    }

    // 4. The order for the view's octant: list index (7 - index read
    //    backwards for 4 .. 7).
    const int octant = camera.combinedRotation.Octant();
    const int index = vect.frontToBack == 1 ? 7 - octant : octant;
    const int32_t u = drawOrder_.Count();
    const int list = index < 4 ? index : 7 - index;
    const int32_t* entries = drawOrder_.List(list);

    // 5. The visible patches in that order; clipped ones get the vertex slots
    //    from n on for the corners that clipping creates.
    for (int32_t k = 0; k < u; ++k) {
        const int32_t j = entries[index < 4 ? k : u - 1 - k];
        if (j < 0 || j >= p || !vb.patchVisible[j])
            continue;
        Patch_3D& patch = *patches_[static_cast<size_t>(j)].patch;
        if (vb.patchClipOr[j] != 0)
            patch.DrawClipped(camera, n);
        else
            patch.Draw(camera);
    }
}
