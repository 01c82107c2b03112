// SurfaceQuery: ground following, the cell edits of structures and the
// terrain lift list of the voxel radar.
#include "terrain/query/SurfaceQuery.h"

#include "engine3d/math/Box_3D.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

#include <cmath>

namespace {

// The four corner vertices of a cell: (x, y), (x+1, y), (x, y+1), (x+1, y+1).
constexpr int32_t kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

} // namespace

uint8_t& SurfaceQuery::HeightByte(int32_t x, int32_t y)
{
    return SurfaceMaps::At(surface_->Maps()->Height(), x, y);
}

void SurfaceQuery::FollowGround(ModelNode& node)
{
    const Box_3D& box = node.GetModel()->Box();
    const float minX = box.min.x, minY = box.min.y, maxX = box.max.x, maxY = box.max.y;
    Matrix turn;
    turn.SetRotationZ(node.heading);
    const float px = node.position.x, py = node.position.y;
    auto ground = [&](float x, float y) {
        const Vector corner = turn.Apply(Vector(x, y, 0.0f));
        return GroundHeight(corner.x + px, corner.y + py);
    };
    // Back left, front left, front right, back right.
    const float h1 = ground(minX, minY);
    const float h2 = ground(minX, maxY);
    const float h3 = ground(maxX, maxY);
    const float h4 = ground(maxX, minY);
    node.position.z = (h1 + h2 + h3 + h4) * 0.25f;
    // The front edge's mean height over the back edge's, along the length;
    // the right edge's over the left edge's, across the width.
    const float pitch = ((h2 + h3) / 2.0f - (h1 + h4) / 2.0f) / (maxY - minY);
    const float roll = ((h3 + h4) / 2.0f - (h1 + h2) / 2.0f) / (maxX - minX);
    node.pitch.Set(static_cast<float>(std::atan(static_cast<double>(pitch))));
    node.roll.Set(static_cast<float>(std::atan(static_cast<double>(roll))));
}

void SurfaceQuery::SetCellHeight(const SOB_TerrainReference& cell, uint8_t h)
{
    const int32_t x = cell.refx, y = cell.refy;
    for (const auto& c : kCorners)
        HeightByte(x + c[0], y + c[1]) = h;
    for (const auto& c : kCorners)
        surface_->ComputeVertexNormal(x + c[0], y + c[1]);
    SurfaceMaps& maps = *surface_->Maps();
    for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -1; i <= 1; ++i)
            maps.UpdateFoldFlag(x + i, y + j, SurfaceMaps::kFoldThreshold);
}

void SurfaceQuery::FlattenCellIfAbove(const SOB_TerrainReference& cell, uint8_t h)
{
    for (const auto& c : kCorners) {
        if (HeightByte(cell.refx + c[0], cell.refy + c[1]) > h) {
            SetCellHeight(cell, h);
            return;
        }
    }
}

void SurfaceQuery::ScaleCellNormals(const SOB_TerrainReference& cell, float factor)
{
    if (surface_->VertexNormals() == nullptr)
        return;
    for (const auto& c : kCorners) {
        Vector& n = surface_->VertexNormal(cell.refx + c[0], cell.refy + c[1]);
        n.Normalize();
        n = n * factor;
    }
}

void SurfaceQuery::RestoreCellNormals(const SOB_TerrainReference& cell)
{
    if (surface_->VertexNormals() == nullptr)
        return;
    for (const auto& c : kCorners) {
        Vector& n = surface_->VertexNormal(cell.refx + c[0], cell.refy + c[1]);
        if (n.z < 0.0f)
            n = n * -1.0f;
        n.Normalize();
    }
}

int SurfaceQuery::AddLift(SurfaceLift& lift)
{
    if (liftCount_ == liftCapacity_)
        return 0;
    SurfaceMaps& maps = *surface_->Maps();
    lift.heightAddress = &SurfaceMaps::At(maps.Height(), lift.x, lift.y);
    lift.shadeAddress = &SurfaceMaps::At(maps.Shade(), lift.x, lift.y);
    // A higher lift of a listed cell replaces the first lower record. A
    // lift of equal or lower height is listed again, as it always was.
    for (int32_t i = 0; i < liftCount_; ++i) {
        SurfaceLift& r = lifts_[static_cast<size_t>(i)];
        if (r.x == lift.x && r.y == lift.y && r.newHeight < lift.newHeight) {
            r = lift;
            return 1;
        }
    }
    lifts_[static_cast<size_t>(liftCount_++)] = lift;
    return 1;
}

void SurfaceQuery::ApplyLifts()
{
    SurfaceLift::ApplyList(lifts_.data(), liftCount_);
}

void SurfaceQuery::RestoreLifts()
{
    SurfaceLift::RestoreList(lifts_.data(), liftCount_);
}
