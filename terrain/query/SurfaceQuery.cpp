/*
 * Builds the 21 current vectors, evaluates the floor at a 16.16 map position on one of the two
 * triangles of its cell, and converts world positions and segments to 16.16 through the surface's
 * fixed factors. GroundHeight and IntersectSegment each reload heightData_ from the surface's
 * height map before HeightAt or MarchSegment reads it. IntersectSegment then scales the 16.16 hit
 * back to world units by the surface scale.
 */
#include "terrain/query/SurfaceQuery.h"

#include "terrain/query/FixedPoint.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

using namespace terrainfixed;

SurfaceQuery::SurfaceQuery(Surface* surface) : surface_(surface), currentMap_(kCurrentExponent)
{
    // Codes 1-8: the eight horizontal directions from north clockwise,
    // normalised, 200 long; 9 and 10 up and down. Codes 11-20 the same 400
    // long.
    static constexpr float kDirections[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // Code 0 means no current and gives the zero vector.
    currents_[0].Set(0.0f, 0.0f, 0.0f);
    for (int speed = 0; speed < 2; ++speed) {
        const float length = speed == 0 ? 200.0f : 400.0f;
        const int first = speed == 0 ? 1 : 11;
        for (int d = 0; d < 8; ++d) {
            Vector v(kDirections[d][0], kDirections[d][1], 0.0f);
            v.Normalize();
            currents_[static_cast<size_t>(first + d)] = v * length;
        }
        // Codes 9 and 19 point straight up, 10 and 20 straight down.
        currents_[static_cast<size_t>(first + 8)].Set(0.0f, 0.0f, length);
        currents_[static_cast<size_t>(first + 9)].Set(0.0f, 0.0f, -length);
    }
}

SurfaceQuery::~SurfaceQuery() = default;

int32_t SurfaceQuery::HeightAt(int32_t x, int32_t y) const
{
    const uint32_t ix = Cell(x), iy = Cell(y);
    const uint32_t ix1 = (ix + 1) & 255u, iy1 = (iy + 1) & 255u;
    const int64_t fx = Fraction(x), fy = Fraction(y);
    const int64_t h00 = heightData_[(iy << 8) + ix];
    const int64_t h10 = heightData_[(iy << 8) + ix1];
    const int64_t h01 = heightData_[(iy1 << 8) + ix];
    const int64_t h11 = heightData_[(iy1 << 8) + ix1];
    // Example: at fx = fy = 32768 the sum equals kOne, so the upper branch handles that point.
    if (fx + fy < kOne) {
        // Lower triangle: between the left edge and the diagonal at fy.
        const int64_t a = h00 * kOne + (h01 - h00) * fy;
        const int64_t b = h10 * kOne + (h01 - h10) * fy;
        // Interpolates along row fy from the left edge (fx = 0) to the diagonal at fx = kOne - fy.
        // Since fy is at most 65535, the divisor stays positive.
        return static_cast<int32_t>(a + (b - a) * fx / (kOne - fy));
    }
    // Upper triangle: between the diagonal and the right edge at fy.
    const int64_t a = h10 * kOne + (h01 - h10) * fy;
    const int64_t b = h10 * kOne + (h11 - h10) * fy;
    // Runs from the right edge (fx = kOne) back to the diagonal. Because fx + fy >= kOne and fx <=
    // 65535, fy is at least 1 here.
    return static_cast<int32_t>(b + (a - b) * (kOne - fx) / fy);
}

float SurfaceQuery::GroundHeight(float x, float y)
{
    heightData_ = surface_->Maps()->Height().Texels();
    const Vector& f = surface_->FixedFactors();
    // The 16.16 height is divided by 65536 and multiplied by the vertical scale to give world
    // units.
    const int32_t h = HeightAt(ToFixed(x * f.x), ToFixed(y * f.y));
    return static_cast<float>(h) * surface_->Scale().z / 65536.0f;
}

void SurfaceQuery::SetSegment(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1)
{
    x0_ = x0;
    y0_ = y0;
    z0_ = z0;
    x1_ = x1;
    y1_ = y1;
    z1_ = z1;
}

int SurfaceQuery::IntersectSegment(const Vector& from, const Vector& to, Vector& hit)
{
    heightData_ = surface_->Maps()->Height().Texels();
    const Vector& f = surface_->FixedFactors();
    SetSegment(ToFixed(from.x * f.x), ToFixed(from.y * f.y), ToFixed(from.z * f.z), ToFixed(to.x * f.x),
               ToFixed(to.y * f.y), ToFixed(to.z * f.z));
    if (!MarchSegment())
        return 0;
    const Vector& s = surface_->Scale();
    hit.Set(static_cast<float>(hitX_) * s.x / 65536.0f, static_cast<float>(hitY_) * s.y / 65536.0f,
            static_cast<float>(hitZ_) * s.z / 65536.0f);
    return 1;
}
