// The shadow (negative brightness) or light spot (positive) that one object
// casts on the sea floor for one frame. It works on the gouraud vertex
// normals of the Surface: the four normals at the corners of the map cell
// under the object are lengthened or shortened along their own direction
// before the floor's vertex lights are computed, and restored after the
// floor is drawn. A vertex's directional light grows with the length of its
// normal, so the floor brightens or darkens smoothly within Range of the
// object. In flat shading there are no vertex normals and a shadow does
// nothing.
//
// Removal restores the four normals from the copies Apply saved instead of
// subtracting the offsets again: subtracting left floating-point residue
// that accumulated in the normals over a mission. Shadows that share a
// corner are therefore removed in the reverse order of their application
// (the renderer does so), each putting back what it found.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

class DescriptionReader;
class Surface;

class SurfaceShadow {
public:
    static constexpr int kCorners = 4;

    // Cell (0, 0), bound to no surface.
    SurfaceShadow(int32_t kind, float brightness, float range);
    ~SurfaceShadow();
    SurfaceShadow(const SurfaceShadow&) = delete;
    SurfaceShadow& operator=(const SurfaceShadow&) = delete;

    void Set(float brightness, float range);
    // Brightness and Range from the reader's current section, taken as the
    // float getter gives them (a missing key reads as the reader's previous
    // float, not as the construction value).
    void ReadKeys(DescriptionReader& reader);

    // Offsets the corner normals of the cell under p (the object's world
    // position); nothing at all for brightness 0, and nothing beyond binding
    // the surface when it has no vertex normals.
    void Apply(Surface& surface, const Vector& p);
    // Puts the corner normals back as Apply found them; nothing unless this
    // shadow was applied since its last removal.
    void Remove();

    float Brightness() const { return brightness_; }
    float Range() const { return range_; }
    int32_t Kind() const { return kind_; }
    Surface* BoundSurface() const { return surface_; }
    const SOB_TerrainReference& Cell() const { return cell_; }
    // Per corner, in the order (cx, cy), (cx, cy+1), (cx+1, cy+1), (cx+1, cy).
    float Factor(int corner) const { return factor_[static_cast<std::size_t>(corner)]; }
    float Distance(int corner) const { return distance_[static_cast<std::size_t>(corner)]; }
    float NormalLength(int corner) const { return normalLength_[static_cast<std::size_t>(corner)]; }
    const Vector& Offset(int corner) const { return offset_[static_cast<std::size_t>(corner)]; }
    const Vector& CornerPosition(int corner) const { return corner_[static_cast<std::size_t>(corner)]; }
    bool Applied() const { return applied_; }

private:
    float brightness_;
    float range_;
    std::array<float, kCorners> factor_{};
    std::array<float, kCorners> distance_{};
    std::array<float, kCorners> normalLength_{};
    std::array<Vector*, kCorners> normals_{};
    std::array<Vector, kCorners> offset_{};
    std::array<Vector, kCorners> corner_{};
    // The corner normals as Apply found them.
    std::array<Vector, kCorners> saved_{};
    SOB_TerrainReference cell_;
    Surface* surface_ = nullptr;
    int32_t kind_;
    bool applied_ = false;
};
