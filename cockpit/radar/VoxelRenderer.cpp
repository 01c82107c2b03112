#include "cockpit/radar/VoxelRenderer.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/PixelPlace.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The projection's rounding: a screen offset of x is x + 0.499.
constexpr float Half = 0.499f;

struct Projected {
    float x, y;
};

} // namespace

VoxelRenderer::VoxelRenderer(Canvas* canvas, float minY, float maxY, float projection, std::int32_t flightY)
    : canvas_(canvas), width_(canvas->GetWidth()), height_(canvas->GetHeight()), half_(width_ / 2), minY_(minY),
      maxY_(maxY), depth_(maxY - minY), projection_(projection), flightY_(flightY)
{
    const float d2 = depth_ / 2.0f;
    const float nearDepth = projection_ + minY_;
    // The near edge spans the canvas width: its half width D/2 projects to
    // hw - 0.1 - 0.499 pixels.
    scale_ = (static_cast<float>(half_) - 0.1f - Half) * nearDepth / d2;
    // The eye's height puts the near edge on the last picture rows, and Z0
    // keeps a marker's top below the picture's first row.
    z1_ = (static_cast<float>(height_ - flightY_) - 0.1f - Half) * nearDepth / scale_;
    z0_ = nearDepth * (static_cast<float>(flightY_) - Half) / scale_;

    auto project = [this](float x, float y, float z) {
        return Projected{scale_ * x / (projection_ + y) + Half, scale_ * z / (projection_ + y) + Half};
    };
    const Projected p0 = project(-d2, minY_, -z1_);
    const Projected p1 = project(d2, minY_, -z1_);
    const Projected p2 = project(-d2, maxY_, -z1_);
    const Projected p3 = project(d2, maxY_, -z1_);

    // One ground row per picture row between the far and the near edge;
    // mended: at most the column drawer's 480 rows, at least one.
    const std::int32_t rows =
        TruncateToInt(std::fabs(std::floor(p2.y) - std::floor(p0.y)) + 1.0f);
    rows_ = std::clamp<std::int32_t>(rows, 1, MaxRows);
    const float r = rows > 1 ? 1.0f / static_cast<float>(rows - 1) : 0.0f;
    const float dxl = (p2.x - p0.x) * r;
    const float dyl = (p2.y - p0.y) * r;
    const float dxr = (p3.x - p1.x) * r;

    const std::size_t n = static_cast<std::size_t>(rows_);
    columns_.resize(n);
    bands_.resize(n);
    factors_.resize(n);
    rowX_.resize(n);
    rowY_.resize(n);
    left_.resize(n);
    right_.resize(n);
    steps_.resize(n);
    for (std::int32_t i = 0; i < rows_; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float fi = static_cast<float>(i);
        const float xl = p0.x + fi * dxl;
        const float xr = p1.x + fi * dxr;
        const float yl = p0.y + fi * dyl;
        // The ground points seen at the row's two edge pixels.
        left_[k].Set(-d2, scale_ * -d2 / (xl - Half) - projection_, -z1_);
        right_[k].Set(d2, scale_ * d2 / (xr - Half) - projection_, -z1_);
        // (Places and counts held within the pixel range, and a row's
        // columns to MaxColumns: a geometry from a broken description has
        // no size, and its samples would not fit in memory.)
        columns_[k] = std::min(TruncateToPixels(std::fabs(std::floor(xr) - std::floor(xl)) + 1.0f), MaxColumns);
        steps_[k] = columns_[k] > 1 ? (right_[k].x - left_[k].x) / static_cast<float>(columns_[k] - 1) : 0.0f;
        rowX_[k] = TruncateToPixels(static_cast<float>(half_) + xl);
        rowY_[k] = TruncateToPixels(static_cast<float>(flightY_) - yl);
    }
    // Mended: every row's columns kept inside row 0's, where its samples
    // are stored.
    columns0_ = std::max<std::int32_t>(columns_[0], 1);
    const std::int32_t x0 = rowX_[0];
    for (std::size_t k = 1; k < n; ++k) {
        const std::int32_t first = std::max(rowX_[k], x0);
        const std::int32_t last = std::min(rowX_[k] + columns_[k] - 1, x0 + columns0_ - 1);
        rowX_[k] = first;
        columns_[k] = std::max(last - first + 1, 0);
    }
    samples_.assign(n * static_cast<std::size_t>(columns0_), 0);
    coverage_.assign(static_cast<std::size_t>(columns0_), 1);
    for (std::int32_t c = 0; c < columns0_; ++c) {
        const std::int32_t x = x0 + c;
        for (std::int32_t j = 1; j < rows_; ++j) {
            const std::size_t k = static_cast<std::size_t>(j);
            if (rowX_[k] <= x && x <= rowX_[k] + columns_[k] - 1)
                ++coverage_[static_cast<std::size_t>(c)];
        }
    }
    heightTables_ = std::make_unique<ShadeTable_3D>(0, new Palette());
    if (canvas_->Buffer() != nullptr)
        drawer_.SetPitch(columns0_ * 4, canvas_->Buffer()->Width());
}

VoxelRenderer::~VoxelRenderer() = default;

void VoxelRenderer::BuildHeightTables(const std::uint8_t* heightMap, const std::uint8_t* shadeMap)
{
    heightMap_ = heightMap;
    drawer_.Setup(heightMap, shadeMap);
    for (std::int32_t i = 0; i < rows_; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float dy = left_[k].y - left_[0].y;
        // 32 bands over three square depths: 31 at the near edge, 21 at
        // the far one.
        bands_[k] = std::clamp<std::int32_t>(TruncateToInt(32.0f * (0.99999f - dy / (3.0f * depth_))), 0,
                                             ShadeTable_3D::kLevels - 1);
        // The height of a byte shrinks with distance: 0.2 at the near edge.
        factors_[k] = 0.2f * projection_ / (projection_ + dy);
        // Rows of one band share its table, which keeps the farthest row's.
        std::uint8_t* table = heightTables_->Row(bands_[k]);
        for (std::int32_t h = 0; h < 256; ++h)
            table[h] = static_cast<std::uint8_t>(TruncateToInt(factors_[k] * static_cast<float>(h)));
    }
}

void VoxelRenderer::Render(const Scenario& scenario, std::int32_t firstRowColour, const ShadeTable_3D& shading,
                           std::int32_t bias)
{
    const SOB_Player* ship = scenario.Ship();
    const Surface* surface = scenario.GetSurface();
    if (ship == nullptr || surface == nullptr)
        return;
    const ModelNode& node = ship->Node();
    View view;
    view.x = node.position.x;
    view.y = node.position.y;
    view.sine = node.heading.sine;
    view.cosine = node.heading.cosine;
    view.fx = surface->InverseScale().x;
    view.fy = surface->InverseScale().y;
    Render(view, firstRowColour, shading, bias);
}

void VoxelRenderer::Render(const View& view, std::int32_t firstRowColour, const ShadeTable_3D& shading,
                           std::int32_t bias)
{
    view_ = view;
    if (heightMap_ == nullptr || !shading.IsDrawable16())
        return;
    PixelBuffer* buffer = canvas_->Buffer();
    if (buffer == nullptr || buffer->Pixels() == nullptr)
        return;
    const std::int32_t pitch = buffer->Width();
    drawer_.SetPitch(columns0_ * 4, pitch);
    for (std::int32_t i = 0; i < rows_; ++i) {
        const std::int32_t band = bands_[static_cast<std::size_t>(i)];
        drawer_.SetRowTables(i, shading.Row(band), heightTables_->Row(band));
    }

    // The near-left corner of the square on the map, in 16.16 (its integer
    // part wraps at 256).
    const double s = view.sine;
    const double c = view.cosine;
    const Vector& l0 = left_[0];
    const double u = std::fmod(static_cast<double>(view.x) * view.fx + l0.x * c - l0.y * s, 256.0) * 65536.0;
    const double v = std::fmod(static_cast<double>(view.y) * view.fy + l0.x * s + l0.y * c, 256.0) * 65536.0;
    const std::int32_t x0 = rowX_[0];
    for (std::int32_t i = 0; i < rows_; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Row i starts dy further along the heading and steps to the right.
        const double dy = left_[k].y - l0.y;
        const std::int32_t ui = TruncateToInt(u - dy * s * 65536.0);
        const std::int32_t vi = TruncateToInt(v + dy * c * 65536.0);
        const std::int32_t du = TruncateToInt(steps_[k] * c * 65536.0);
        const std::int32_t dv = TruncateToInt(steps_[k] * s * 65536.0);
        VoxelColumnDrawer::BuildAffineStepTable(ui, vi, du, dv,
                                                &samples_[k * static_cast<std::size_t>(columns0_) +
                                                          static_cast<std::size_t>(rowX_[k] - x0)],
                                                columns_[k]);
    }

    // The bottom pixel of the first column: nothing when it lies outside
    // the canvas.
    const std::int32_t y0 = rowY_[0];
    if (x0 < 0 || y0 < 0 || x0 >= width_ || y0 >= height_)
        return;
    std::uint8_t* base = buffer->Pixels() + static_cast<std::ptrdiff_t>(canvas_->GetY() + y0) * pitch +
                         2 * static_cast<std::ptrdiff_t>(canvas_->GetX() + x0);
    const std::int32_t columns = std::min(columns0_, width_ - x0);
    for (std::int32_t col = 0; col < columns; ++col)
        drawer_.DrawColumn(&samples_[static_cast<std::size_t>(col)], base + 2 * static_cast<std::ptrdiff_t>(col),
                           coverage_[static_cast<std::size_t>(col)], y0 + 1, firstRowColour, bias);
}

std::int32_t VoxelRenderer::Sample(std::int32_t row, std::int32_t c) const
{
    return samples_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns0_) + static_cast<std::size_t>(c)];
}

Vector VoxelRenderer::ToViewSpace(const Vector& position) const
{
    const float dx = (position.x - view_.x) * view_.fx;
    const float dy = (position.y - view_.y) * view_.fy;
    return Vector(dx * view_.cosine + dy * view_.sine, -dx * view_.sine + dy * view_.cosine,
                  MarkerScale * view_.fx * position.z + z1_);
}

void VoxelRenderer::DrawMarker(const ScenarioObject& object, std::int32_t colour)
{
    DrawMarker(object.Node().position, colour);
}

void VoxelRenderer::DrawMarker(const Vector& position, std::int32_t colour)
{
    const Vector p = ToViewSpace(position);
    const float d2 = depth_ / 2.0f;
    if (!(-d2 < p.x && p.x < d2 && minY_ < p.y && p.y < maxY_))
        return;
    const float g = scale_ / (projection_ + p.y);
    const std::int32_t x = TruncateToPixels(g * p.x + static_cast<float>(half_) + Half);
    const std::int32_t groundRow = TruncateToPixels(static_cast<float>(flightY_) + g * z1_ + Half);
    const std::int32_t row = rowY_[0] - groundRow;
    const std::int32_t c = x - rowX_[0];
    // Mended: a ground row past the rows draws nothing.
    if (row < 0 || row >= rows_ || c < 0 || c >= columns0_)
        return;
    const float factor = factors_[static_cast<std::size_t>(row)];
    const std::int32_t markerTop =
        TruncateToPixels(static_cast<float>(flightY_) + g * z1_ - static_cast<float>(TruncateToInt(factor * p.z)));
    const std::int32_t limit = TruncateToPixels(static_cast<float>(flightY_) - g * z0_);
    const std::int32_t top = std::max(markerTop, limit);
    // The line ends just above the ground the column drawer left visible.
    const std::int32_t terrainRow = rowY_[0] - Sample(row, c) - 1;
    std::int32_t first = top + 1;
    std::int32_t last = std::min(terrainRow, height_ - 1);
    first = std::max(first, 0);
    if (last - first + 1 <= 0 || x < 0 || x >= width_)
        return;
    PixelBuffer* buffer = canvas_->Buffer();
    if (buffer == nullptr || buffer->Pixels() == nullptr)
        return;
    std::uint8_t* at = buffer->Pixels() + static_cast<std::ptrdiff_t>(canvas_->GetY() + first) * buffer->Width() +
                       2 * static_cast<std::ptrdiff_t>(canvas_->GetX() + x);
    drawer_.FillColumn16(at, last - first + 1, colour);
}
