/*
 * Implements the untextured patch, whose state is one owned ColourCornerBlock holding the corners,
 * outline flag, flat light vertex, flat light and colour. Each accessor returns 0 or does nothing
 * when no block exists. Draw works from the render context's current vertex buffer: it first fills
 * the flat light or the per-corner lights according to the shading mode, then picks a point, line,
 * gouraud or flat polygon drawer by corner count and mode. Read parses the whole record into
 * locals before it allocates anything. Write emits the same layout, using an empty block when the
 * patch has none.
 */
#include "engine3d/model/PatchNorm_3D.h"

#include "base/files/File.h"
#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/RasterLine.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/Camera.h"

PatchNorm_3D::PatchNorm_3D() = default;

PatchNorm_3D::~PatchNorm_3D() = default;

void PatchNorm_3D::AllocateCorners(int32_t colour, int32_t n)
{
    block_ = std::make_unique<ColourCornerBlock>();
    // A negative n gives an empty corner list; casting it straight to size_t would request a huge
    // allocation instead.
    block_->corners.assign(static_cast<size_t>(n > 0 ? n : 0), RasterCorner{});
    block_->outline = 0;
    block_->colour = colour;
}

// Only the corners are set here, and the other block words keep a fresh block's defaults.
// AllocateCorners differs by also storing the outline and the colour.
void PatchNorm_3D::AllocateCornersBare(int32_t n)
{
    block_ = std::make_unique<ColourCornerBlock>();
    block_->corners.assign(static_cast<size_t>(n > 0 ? n : 0), RasterCorner{});
}

RasterCorner* PatchNorm_3D::Corner(int32_t i)
{
    // With no block, or an index outside the corners, the result is null, so a caller that
    // dereferences it must keep i below CornerCount().
    if (!block_ || i < 0 || i >= static_cast<int32_t>(block_->corners.size()))
        return nullptr;
    return &block_->corners[static_cast<size_t>(i)];
}

void PatchNorm_3D::SetFlags(int32_t value)
{
    if (block_)
        block_->outline = static_cast<uint32_t>(value);
}

int32_t PatchNorm_3D::GetFlags() const
{
    return block_ ? static_cast<int32_t>(block_->outline) : 0;
}

void PatchNorm_3D::SetLightIndex(int32_t value)
{
    if (block_)
        block_->flatLightVertex = value;
}

int32_t PatchNorm_3D::GetLightIndex() const
{
    return block_ ? block_->flatLightVertex : 0;
}

int32_t PatchNorm_3D::CornerCount() const
{
    return block_ ? static_cast<int32_t>(block_->corners.size()) : 0;
}

int PatchNorm_3D::Draw(Camera& camera)
{
    VECT& vect = RenderContext();
    // Untextured patches are drawn on 8-bit surfaces only.
    if (vect.colourMode != 0 || !block_ || camera.screen == nullptr)
        return 0;
    const VertexBuffer& vb = *vect.currentVertexBuffer;
    const int32_t capacity = vb.VertexCapacity();
    ColourCornerBlock& b = *block_;
    const int32_t n = static_cast<int32_t>(b.corners.size());
    // A light slot outside the vertex buffer yields light 0 instead of a read past vb.lights.
    auto lightAt = [&](int32_t slot) { return slot >= 0 && slot < capacity ? vb.lights[slot] : 0; };
    const RasterSurface surface = RasterSurfaceOf(*camera.screen);
    const ScreenPoint* points = vb.screenPoints.get();

    // Mode 0 keeps whatever lights are stored. Mode 1 takes one light for the whole patch from
    // flatLightVertex. Mode 2 gives each corner the light of its own vertex. Any other mode draws
    // nothing.
    switch (vect.shadingMode) {
    case 0:
        break;
    case 1:
        b.flatLight = lightAt(b.flatLightVertex);
        break;
    case 2:
        for (int32_t i = 0; i < n; ++i)
            b.corners[static_cast<size_t>(i)].light = lightAt(b.corners[static_cast<size_t>(i)].vertex);
        break;
    default:
        return 0;
    }
    // The corner count picks the primitive ahead of the shading mode, so n = 2 draws a line even
    // in mode 2. Counts of 0 or of 3 and more reach the polygon drawers.
    if (n == 1)
        return DrawPoint(surface, b, points, capacity);
    if (n == 2)
        return DrawLine(surface, b, points, capacity);
    if (vect.shadingMode == 2)
        return DrawGouraudPolygon(surface, b, points, capacity);
    return DrawFlatPolygon(surface, b, points, capacity);
}

std::unique_ptr<Patch_3D> PatchNorm_3D::Clone() const
{
    auto copy = std::make_unique<PatchNorm_3D>();
    // A clone of a blockless patch stays blockless. Otherwise the clone keeps the colour and the
    // corners, while AllocateCorners leaves its outline flag at 0 and the light words are not
    // copied.
    if (block_) {
        copy->AllocateCorners(block_->colour, static_cast<int32_t>(block_->corners.size()));
        copy->block_->corners = block_->corners;
    }
    return copy;
}

int PatchNorm_3D::Read(File& file)
{
    int16_t tag = 0;
    int32_t outline = 0, n = 0, lightIndex = 0, flatLight = 0, colour = 0;
    if (!file.ReadShort(tag) || tag != kUntexturedTag)
        return 0;
    if (!file.ReadInt(outline) || !file.ReadInt(n) || !file.ReadInt(lightIndex) || !file.ReadInt(flatLight) ||
        !file.ReadInt(colour))
        return 0;
    // Each corner takes three int32, which is 12 bytes, so the count is checked against the bytes
    // left before anything is allocated. For example, 120 bytes remaining allow at most 10
    // corners.
    if (n < 0 || n > file.Remaining() / 12)
        return 0;
    std::vector<RasterCorner> corners(static_cast<size_t>(n));
    for (RasterCorner& c : corners) {
        if (!file.ReadInt(c.vertex) || !file.ReadInt(c.second) || !file.ReadInt(c.light))
            return 0;
    }
    // The new block is made only after every corner has been read, so a short file leaves the old
    // block in place. The outline, light index and flat light that were read are dropped here.
    AllocateCorners(colour, n);
    block_->corners = std::move(corners);
    return 1;
}

int PatchNorm_3D::Write(File& file)
{
    const ColourCornerBlock empty;
    // A patch without a block still writes a complete record, with corner count 0 and the empty
    // block's header words.
    const ColourCornerBlock& b = block_ ? *block_ : empty;
    if (!file.WriteShort(TypeTag()) || !file.WriteInt(static_cast<int32_t>(b.outline)) ||
        !file.WriteInt(static_cast<int32_t>(b.corners.size())) || !file.WriteInt(b.flatLightVertex) ||
        !file.WriteInt(b.flatLight) || !file.WriteInt(b.colour))
        return 0;
    for (const RasterCorner& c : b.corners) {
        if (!file.WriteInt(c.vertex) || !file.WriteInt(c.second) || !file.WriteInt(c.light))
            return 0;
    }
    return 1;
}
