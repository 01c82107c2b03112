/*
 * Implements the textured patch. It owns both a CornerBlock and a TextureMapping, and the block's
 * mapping and textureBlock words point into that mapping, so the two must change together. Draw
 * first checks Drawable. Kind-4 textures then go to the fixed-point polygon drawer, and the others
 * go to the raster view's affine or perspective span drawers according to the context's flags and
 * shading mode. DrawClipped sends the polygon through six ClipPass calls, one per view plane; each
 * pass writes into the render context's scratch patches and appends the vertices it creates to the
 * shared vertex buffer. SplitByPlane, Clone, Read and Write each build or store a whole patch
 * together with its own mapping.
 */
#include "engine3d/model/PatchPatt_3D.h"

#include <cmath>

#include "base/files/File.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Plane_3D.h"
#include "engine3d/math/VertexArray_3D.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/Camera.h"

PatchPatt_3D::PatchPatt_3D() = default;

PatchPatt_3D::~PatchPatt_3D() = default;

// The outline flag is saved before the block is replaced. The old mapping is deleted along with
// the old block, so the new block starts with no texture until SetMapping is called.
void PatchPatt_3D::AllocateCornersKeep(int32_t n)
{
    const uint32_t outline = block_ ? block_->outline : 0;
    mapping_.reset();
    block_ = std::make_unique<CornerBlock>();
    block_->corners.assign(static_cast<size_t>(n > 0 ? n : 0), RasterCorner{});
    block_->outline = outline;
}

void PatchPatt_3D::AllocateCorners(int32_t n)
{
    AllocateCornersKeep(n);
    block_->outline = 0;
}

void PatchPatt_3D::AllocateCornersMapped(TextureMapping* mapping, int32_t n)
{
    AllocateCorners(n);
    SetMapping(mapping);
}

void PatchPatt_3D::SetMapping(TextureMapping* mapping)
{
    // The mapping is owned before the block check, so on the early return it is deleted rather
    // than leaked.
    std::unique_ptr<TextureMapping> owned(mapping);
    if (!block_)
        return;
    mapping_ = std::move(owned);
    block_->mapping = mapping_.get();
    // textureBlock caches the mapping's block so the drawers can reach texture and pairs directly;
    // a null mapping clears both words.
    block_->textureBlock = mapping_ ? mapping_->Block() : nullptr;
}

TextureMapping* PatchPatt_3D::DetachMapping()
{
    if (!block_)
        return nullptr;
    block_->mapping = nullptr;
    return mapping_.release();
}

TextureMapping* PatchPatt_3D::Mapping() const
{
    return mapping_.get();
}

RasterCorner* PatchPatt_3D::Corner(int32_t i)
{
    if (!block_ || i < 0 || i >= static_cast<int32_t>(block_->corners.size()))
        return nullptr;
    return &block_->corners[static_cast<size_t>(i)];
}

void PatchPatt_3D::SetFlags(int32_t value)
{
    if (block_)
        block_->outline = static_cast<uint32_t>(value);
}

int32_t PatchPatt_3D::GetFlags() const
{
    return block_ ? static_cast<int32_t>(block_->outline) : 0;
}

void PatchPatt_3D::SetLightIndex(int32_t value)
{
    if (block_)
        block_->flatLightIndex = value;
}

int32_t PatchPatt_3D::GetLightIndex() const
{
    return block_ ? block_->flatLightIndex : 0;
}

int32_t PatchPatt_3D::CornerCount() const
{
    return block_ ? static_cast<int32_t>(block_->corners.size()) : 0;
}

bool PatchPatt_3D::Drawable() const
{
    // A patch whose texture was not found keeps a null texture; it never
    // reaches a drawer, which would read the texels.
    if (!block_ || block_->textureBlock == nullptr)
        return false;
    const TextureBlock& tb = *block_->textureBlock;
    // Every corner needs a (u, v) pair. For example, a 5-corner patch whose mapping holds 4 pairs
    // is not drawable.
    return tb.texture != nullptr && tb.texture->IsDrawable() && tb.pairs.size() >= block_->corners.size();
}

namespace {

int32_t LightSlot(const VertexBuffer& vb, int32_t slot)
{
    // A slot outside the vertex buffer gives light 0 instead of an out-of-range read.
    return slot >= 0 && slot < vb.VertexCapacity() ? vb.lights[slot] : 0;
}

void CopyCornerLights(CornerBlock& b, const VertexBuffer& vb)
{
    for (RasterCorner& c : b.corners)
        c.light = LightSlot(vb, c.vertex);
}

} // namespace

int PatchPatt_3D::Draw(Camera& camera)
{
    if (!Drawable())
        return 0;
    VECT& vect = RenderContext();
    const VertexBuffer& vb = *vect.currentVertexBuffer;
    CornerBlock& b = *block_;
    // Kind 4 always fetches the flat light, whatever the shading mode, and hands the buffer's
    // screen points to the fixed-point drawer; if there is no screen, nothing is drawn.
    if (b.textureBlock->kind == 4) {
        b.flatLight = LightSlot(vb, b.flatLightIndex);
        if (camera.screen == nullptr)
            return 0;
        return DrawPolygon(*camera.screen, b, vb.screenPoints.get(), vb.VertexCapacity());
    }
    // On the affine path only shading modes 1 and 2 draw. When affine mapping is off, the
    // perspective path runs with gradients taken from this patch.
    if (vect.affineMapping) {
        switch (vect.shadingMode) {
        case 1:
            b.flatLight = LightSlot(vb, b.flatLightIndex);
            return vect.rasterView.DrawAffineFlat(b);
        case 2:
            CopyCornerLights(b, vb);
            return vect.rasterView.DrawAffineGouraud(b);
        default:
            return 0;
        }
    }
    return DrawPerspectivePath(camera, true);
}

int PatchPatt_3D::DrawPrepared(Camera& camera)
{
    if (!Drawable())
        return 0;
    return DrawPerspectivePath(camera, false);
}

// setGradients is false when the caller has already set the gradients, as DrawPrepared and
// DrawClipped do; the camera is not used here.
int PatchPatt_3D::DrawPerspectivePath(Camera&, bool setGradients)
{
    VECT& vect = RenderContext();
    const VertexBuffer& vb = *vect.currentVertexBuffer;
    CornerBlock& b = *block_;
    RasterView& view = vect.rasterView;
    switch (vect.shadingMode) {
    case 1:
        b.flatLight = LightSlot(vb, b.flatLightIndex);
        if (setGradients)
            view.SetTextureGradients(b);
        return view.DrawPerspectiveFlat(b, view.subdivision);
    case 2:
        CopyCornerLights(b, vb);
        if (setGradients)
            view.SetTextureGradients(b);
        return view.DrawPerspectiveGouraud(b, view.subdivision);
    default:
        return 0;
    }
}

PatchPatt_3D* PatchPatt_3D::ClipPass(const PatchPatt_3D& input, Camera& camera, int32_t planeBit, int32_t& f,
                                     bool perspective)
{
    if (!input.block_ || input.block_->textureBlock == nullptr)
        return nullptr;
    VECT& vect = RenderContext();
    VertexBuffer& vb = *vect.currentVertexBuffer;
    const int32_t capacity = vb.VertexCapacity();
    const CornerBlock& in = *input.block_;
    const std::vector<TexturePair>& pairs = in.textureBlock->pairs;
    const int32_t n = static_cast<int32_t>(in.corners.size());
    // The input is checked in full before any clip code is read, because clipCodes is indexed by
    // corner vertex.
    if (n < 1 || static_cast<int32_t>(pairs.size()) < n)
        return nullptr;
    for (const RasterCorner& c : in.corners) {
        if (c.vertex < 0 || c.vertex >= capacity)
            return nullptr;
    }

    int32_t outVertex[kClipCapacity];
    TexturePair outPair[kClipCapacity];
    int32_t k = 0;
    // The walk starts with p at the last corner, so the closing edge is handled first. For each
    // edge p→c, an inside p is emitted, and a crossing edge also emits a new vertex. Example: with
    // corners A (in), B (out), C (in), the edges C→A, A→B and B→C emit C, A, X1, X2, giving 4
    // corners.
    int32_t p = n - 1;
    bool inP = (vb.clipCodes[in.corners[p].vertex] & planeBit) == 0;
    for (int32_t c = 0; c < n; ++c) {
        const int32_t vp = in.corners[p].vertex;
        const int32_t vc = in.corners[c].vertex;
        const bool inC = (vb.clipCodes[vc] & planeBit) == 0;
        if (inP) {
            if (k == kClipCapacity)
                return nullptr;
            outVertex[k] = vp;
            outPair[k] = pairs[p];
            ++k;
        }
        if (inP != inC) {
            // The new vertex goes into the next free slot of the vertex
            // buffer; a full buffer ends the clipping (nothing is drawn).
            if (k == kClipCapacity || f < 0 || f >= capacity)
                return nullptr;
            const Vector a = vb.viewPositions[vp];
            const Vector b = vb.viewPositions[vc];
            float t = 0.0f;
            // The camera writes the cut point into slot f and returns its parameter t, which then
            // interpolates the light and, on the linear pass, the (u, v) pair.
            camera.ClipSegment(planeBit, a, b, vb.viewPositions[f], t);
            camera.ProjectToScreen(vb.viewPositions[f], vb.projected[f], vb.screenPoints[f]);
            // The cut point lies on this plane, so its bit is cleared. With planeBit a single bit
            // below 64, 63 - planeBit masks it off; for example, 4 gives 59.
            vb.clipCodes[f] = camera.ClipCode(vb.projected[f]) & (63 - planeBit);
            if (vect.shadingMode == 2)
                vb.lights[f] = AsinAcosTables::LerpInt(t, vb.lights[vp], vb.lights[vc]);
            TexturePair uv;
            if (perspective) {
                float u = 0.0f, v = 0.0f;
                vect.rasterView.TextureAt(vb.projected[f], u, v);
                // The gradient result is scaled by 65536 into the units of the stored pairs, so u
                // = 0.25 gives 16384.
                uv.u = TruncateToInt(65536.0f * u);
                uv.v = TruncateToInt(65536.0f * v);
            } else {
                uv.u = AsinAcosTables::LerpInt(t, pairs[p].u, pairs[c].u);
                uv.v = AsinAcosTables::LerpInt(t, pairs[p].v, pairs[c].v);
            }
            outVertex[k] = f;
            outPair[k] = uv;
            ++k;
            // f is a reference, so later edges and the later passes of DrawClipped each take fresh
            // slots.
            ++f;
        }
        p = c;
        inP = inC;
    }
    if (k == 0)
        return nullptr;
    // When the corner count does not change, the output scratch patch can be the very patch the
    // input came from. That is why results are first gathered in the local arrays and copied over
    // only after the input has been fully read.
    PatchPatt_3D* scratch = vect.scratchPatt[static_cast<size_t>(k - 1)].get();
    CornerBlock& out = *scratch->block_;
    TextureBlock& outTexture = *out.textureBlock;
    for (int32_t i = 0; i < k; ++i) {
        out.corners[static_cast<size_t>(i)].vertex = outVertex[i];
        outTexture.pairs[static_cast<size_t>(i)] = outPair[i];
    }
    return scratch;
}

PatchPatt_3D* PatchPatt_3D::ClipToPlane(const PatchPatt_3D& input, Camera& camera, int32_t planeBit, int32_t& f)
{
    return ClipPass(input, camera, planeBit, f, false);
}

PatchPatt_3D* PatchPatt_3D::ClipToPlanePerspective(const PatchPatt_3D& input, Camera& camera, int32_t planeBit,
                                                   int32_t& f)
{
    return ClipPass(input, camera, planeBit, f, true);
}

int PatchPatt_3D::DrawClipped(Camera& camera, int32_t firstFree)
{
    if (!Drawable())
        return 0;
    VECT& vect = RenderContext();
    const TextureBlock& tb = *block_->textureBlock;
    // Kind-4 textures and affine mapping both clip linearly; otherwise the perspective clipper
    // needs this patch's gradients.
    const bool linear = vect.affineMapping != 0 || tb.kind == 4;
    // The perspective clipper takes the (u, v) of new corners from the
    // texture plane of the unclipped patch; the clipped polygon lies in the
    // same plane, so the gradients stay valid for drawing it.
    if (!linear && !vect.rasterView.SetTextureGradients(*block_))
        return 0;

    // Each pass takes the previous pass's output as its input, in this order: near, far, left,
    // right, below, above.
    static constexpr int32_t kPlanes[6] = {Camera::kClipNear, Camera::kClipFar,   Camera::kClipLeft,
                                           Camera::kClipRight, Camera::kClipBelow, Camera::kClipAbove};
    const PatchPatt_3D* polygon = this;
    int32_t f = firstFree;
    for (int32_t plane : kPlanes) {
        polygon = linear ? ClipToPlane(*polygon, camera, plane, f) : ClipToPlanePerspective(*polygon, camera, plane, f);
        if (polygon == nullptr)
            return 0;
    }
    // The clipper can make more corners than the drawers hold: such a
    // polygon is skipped.
    PatchPatt_3D& out = *const_cast<PatchPatt_3D*>(polygon);
    if (out.CornerCount() > kMaxPolygonCorners)
        return 0;
    // Facing is tested on the clipped polygon, using the projected positions, which include the
    // new vertices.
    if (!out.IsFacing())
        return 0;
    // A scratch patch carries only corners and pairs, so the header words and the texture come
    // from this patch before drawing.
    out.block_->outline = block_->outline;
    out.block_->flatLightIndex = block_->flatLightIndex;
    TextureBlock& outTexture = *out.block_->textureBlock;
    outTexture.texture = tb.texture;
    outTexture.shadeTable = tb.shadeTable;
    outTexture.kind = tb.kind;
    // The linear case goes back through Draw, which checks Drawable again. The perspective case
    // draws with the gradients set from the unclipped patch.
    if (linear)
        return out.Draw(camera);
    return out.DrawPerspectivePath(camera, false);
}

namespace {

// The key of the vector in the target array: the key of an equal entry, or
// a new entry under the largest key + 1.
int32_t KeyIn(VertexArray_3D& target, const Vector& v)
{
    const int index = target.FindVector(v);
    if (index >= 0)
        return target.Keys()[index];
    // A new key is the largest existing key + 1, or 0 for an empty array; for example, keys 3, 7
    // and 5 give 8.
    int32_t key = 0;
    for (int i = 0; i < target.Count(); ++i) {
        if (i == 0 || target.Keys()[i] + 1 > key)
            key = target.Keys()[i] + 1;
    }
    target.Add(key, v);
    return key;
}

} // namespace

std::unique_ptr<Patch_3D> PatchPatt_3D::SplitByPlane(const Plane_3D& plane, const Vector* positions,
                                                     int32_t positionCount, VertexArray_3D& target) const
{
    const int32_t n = CornerCount();
    if (n == 0 || !mapping_ || block_->textureBlock == nullptr ||
        static_cast<int32_t>(block_->textureBlock->pairs.size()) < n)
        return nullptr;
    // side holds 24 floats, the same as kMaxSplit, so a patch with more corners is refused before
    // any write.
    float side[kClipCapacity + 8];
    const int32_t kMaxSplit = 24;
    if (n > kMaxSplit)
        return nullptr;
    // A distance of exactly 0 counts as the positive side.
    bool anyNegative = false, anyPositive = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = block_->corners[static_cast<size_t>(i)].vertex;
        if (v < 0 || v >= positionCount)
            return nullptr;
        side[i] = plane.Distance(positions[v]);
        (side[i] < 0.0f ? anyNegative : anyPositive) = true;
    }
    // A patch wholly on the negative side yields null. A patch wholly on the other side is cloned,
    // with each corner's key re-found or added in target.
    if (!anyPositive)
        return nullptr;
    if (!anyNegative) {
        std::unique_ptr<Patch_3D> copy = Clone();
        for (int32_t i = 0; i < n; ++i)
            copy->Corner(i)->second = KeyIn(target, positions[Corner(i)->vertex]);
        return copy;
    }

    const std::vector<TexturePair>& pairs = block_->textureBlock->pairs;
    Vector points[kMaxSplit];
    TexturePair uv[kMaxSplit];
    int32_t count = 0;
    // The walk keeps the non-negative side. The cut parameter is t = side[k] / (side[k] -
    // side[k1]); for example, sides 2 and -6 give t = 0.25. A cut point within 0.001 of a is
    // dropped, and output stops at kMaxSplit points.
    for (int32_t k = 0; k < n && count < kMaxSplit; ++k) {
        const int32_t k1 = (k + 1) % n;
        const Vector& a = positions[Corner(k)->vertex];
        const Vector& b = positions[Corner(k1)->vertex];
        if (side[k] >= 0.0f) {
            points[count] = a;
            uv[count] = pairs[static_cast<size_t>(k)];
            ++count;
        }
        if ((side[k] >= 0.0f) != (side[k1] >= 0.0f) && count < kMaxSplit) {
            const float t = side[k] / (side[k] - side[k1]);
            const Vector p = a + (b - a) * t;
            if (std::sqrt((p - a).SquaredLength()) >= 0.001f) {
                points[count] = p;
                const TexturePair& pa = pairs[static_cast<size_t>(k)];
                const TexturePair& pb = pairs[static_cast<size_t>(k1)];
                // u and v are interpolated in double and then truncated to int.
                uv[count].u = TruncateToInt(pa.u + static_cast<double>(pb.u - pa.u) * t);
                uv[count].v = TruncateToInt(pa.v + static_cast<double>(pb.v - pa.v) * t);
                ++count;
            }
        }
    }
    // Fewer than 3 points cannot form a polygon, so the result is null.
    if (count < 3)
        return nullptr;
    auto mapping = std::make_unique<TextureMapping>();
    // The new mapping takes the same texture name and shade table, with one pair per output point.
    mapping->BindNamed(mapping_->TextureName(), block_->textureBlock->shadeTable, count);
    for (int32_t i = 0; i < count; ++i)
        mapping->Block()->pairs[static_cast<size_t>(i)] = uv[i];
    auto patch = std::make_unique<PatchPatt_3D>();
    patch->AllocateCornersMapped(mapping.release(), count);
    for (int32_t i = 0; i < count; ++i)
        patch->Corner(i)->second = KeyIn(target, points[i]);
    return patch;
}

std::unique_ptr<Patch_3D> PatchPatt_3D::Clone() const
{
    auto copy = std::make_unique<PatchPatt_3D>();
    if (block_) {
        // The clone copies the corners and a clone of the mapping. AllocateCorners leaves its
        // outline flag at 0, and the light words are not copied.
        copy->AllocateCorners(static_cast<int32_t>(block_->corners.size()));
        copy->block_->corners = block_->corners;
        if (mapping_)
            copy->SetMapping(mapping_->Clone().release());
    }
    return copy;
}

int PatchPatt_3D::Read(File& file)
{
    int16_t tag = 0;
    int32_t outline = 0, n = 0, reference1 = 0, reference2 = 0, lightIndex = 0, flatLight = 0;
    if (!file.ReadShort(tag) || tag != kTexturedTag)
        return 0;
    // The two references, the light index and the flat light are read only to advance past them.
    if (!file.ReadInt(outline) || !file.ReadInt(n) || !file.ReadInt(reference1) || !file.ReadInt(reference2) ||
        !file.ReadInt(lightIndex) || !file.ReadInt(flatLight))
        return 0;
    if (n < 0)
        return 0;
    auto mapping = std::make_unique<TextureMapping>();
    if (!mapping->Read(file))
        return 0;
    // A mapping with fewer pairs than the patch has corners would let the
    // drawers read past its pairs: such a record is refused.
    if (mapping->Count() < n)
        return 0;
    // Each corner takes 12 bytes; this check comes before the allocation.
    if (n > file.Remaining() / 12)
        return 0;
    std::vector<RasterCorner> corners(static_cast<size_t>(n));
    for (RasterCorner& c : corners) {
        if (!file.ReadInt(c.vertex) || !file.ReadInt(c.second) || !file.ReadInt(c.light))
            return 0;
    }
    // The patch changes only after the mapping and every corner have been read.
    AllocateCorners(n);
    SetMapping(mapping.release());
    block_->corners = std::move(corners);
    return 1;
}

int PatchPatt_3D::Write(File& file)
{
    const CornerBlock empty;
    const CornerBlock& b = block_ ? *block_ : empty;
    if (!file.WriteShort(TypeTag()) || !file.WriteInt(static_cast<int32_t>(b.outline)) ||
        !file.WriteInt(static_cast<int32_t>(b.corners.size())) || !file.WriteInt(0) || !file.WriteInt(0) ||
        !file.WriteInt(b.flatLightIndex) || !file.WriteInt(b.flatLight))
        return 0;
    if (mapping_) {
        if (!mapping_->Write(file))
            return 0;
    } else {
        // Without a mapping, an empty mapping record is written so that the record keeps the
        // layout Read expects.
        TextureMapping none;
        none.SetCount(0);
        if (!none.Write(file))
            return 0;
    }
    for (const RasterCorner& c : b.corners) {
        if (!file.WriteInt(c.vertex) || !file.WriteInt(c.second) || !file.WriteInt(c.light))
            return 0;
    }
    return 1;
}
