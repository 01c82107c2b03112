#include "terrain/render/SurfaceShadow.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/FloatToInt.h"
#include "terrain/surface/Surface.h"

#include <cmath>

SurfaceShadow::SurfaceShadow(int32_t kind, float brightness, float range)
    : brightness_(brightness), range_(range), kind_(kind)
{
}

SurfaceShadow::~SurfaceShadow() = default;

void SurfaceShadow::Set(float brightness, float range)
{
    brightness_ = brightness;
    range_ = range;
}

void SurfaceShadow::ReadKeys(DescriptionReader& reader)
{
    brightness_ = static_cast<float>(reader.GetFloat("Brightness", "SurfaceShadow::no brightness"));
    range_ = static_cast<float>(reader.GetFloat("Range", "SurfaceShadow::no range"));
}

void SurfaceShadow::Apply(Surface& surface, const Vector& p)
{
    if (brightness_ == 0.0f)
        return;
    surface_ = &surface;
    if (surface.VertexNormals() == nullptr)
        return;

    // The cell under the object, floored toward minus infinity.
    const Vector& scale = surface.Scale();
    const int32_t cx = TruncateToInt(std::floor(p.x / scale.x));
    const int32_t cy = TruncateToInt(std::floor(p.y / scale.y));
    cell_ = SOB_TerrainReference(cx, cy);
    // Corners (cx, cy), (cx, cy+1), (cx+1, cy+1), (cx+1, cy); the normal
    // array wraps like the height map.
    static constexpr int32_t kDx[kCorners] = {0, 0, 1, 1};
    static constexpr int32_t kDy[kCorners] = {0, 1, 1, 0};
    const float x0 = static_cast<float>(cx) * scale.x;
    const float y0 = static_cast<float>(cy) * scale.y;
    const float x1 = x0 + scale.x;
    const float y1 = y0 + scale.y;
    for (int i = 0; i < kCorners; ++i) {
        normals_[static_cast<size_t>(i)] = &surface.VertexNormal(cx + kDx[i], cy + kDy[i]);
        corner_[static_cast<size_t>(i)].Set(kDx[i] != 0 ? x1 : x0, kDy[i] != 0 ? y1 : y0, 0.0f);
        offset_[static_cast<size_t>(i)].Set(p.x - corner_[static_cast<size_t>(i)].x,
                                            p.y - corner_[static_cast<size_t>(i)].y, 0.0f);
    }

    for (int i = 0; i < kCorners; ++i) {
        const size_t c = static_cast<size_t>(i);
        Vector& normal = *normals_[c];
        saved_[c] = normal;
        // The upward one of the normal's two directions: a positive
        // brightness always pushes the normal up, a negative one down.
        const Vector n = normal.z > 0.0f ? normal : Vector(-normal.x, -normal.y, -normal.z);
        // Nearly unit normals take their squared length for their length
        // (no root); others their length plus a little.
        const float squared = n.SquaredLength();
        normalLength_[c] = squared >= 0.98f && squared <= 1.02f ? squared : std::sqrt(squared) + 0.001f;
        const float dx = offset_[c].x, dy = offset_[c].y;
        distance_[c] = std::sqrt(dx * dx + dy * dy);
        factor_[c] = distance_[c] > range_ ? 0.0f : (1.0f - distance_[c] / range_) * brightness_ / normalLength_[c];
        // The normal's length changes by (1 - d / Range) x Brightness.
        offset_[c] = n * factor_[c];
        normal = normal + offset_[c];
    }
    applied_ = true;
}

void SurfaceShadow::Remove()
{
    if (!applied_)
        return;
    applied_ = false;
    if (surface_ == nullptr || surface_->VertexNormals() == nullptr || brightness_ == 0.0f)
        return;
    for (int i = 0; i < kCorners; ++i)
        *normals_[static_cast<size_t>(i)] = saved_[static_cast<size_t>(i)];
}
