// The demo sea floor in memory, with the demo scale, for the benchmarks of
// its queries and of what steers over it.
#pragma once

#include "engine3d/math/Vector.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

inline std::unique_ptr<Surface> DemoFloor()
{
    namespace d = fixturegen::demosurface;
    auto surface = std::make_unique<Surface>();
    auto maps = std::make_unique<SurfaceMaps>();
    maps->Allocate(Surface::kMapExponent);
    const std::vector<uint8_t> heights = fixturegen::DemoSurfaceHeights();
    maps->SetHeights(heights.data());
    surface->SetMaps(std::move(maps));
    surface->SetScale(Vector(d::CellSize, d::CellSize, d::HeightStep));
    surface->Query().SetHeightData(surface->Maps()->Height().Texels());
    return surface;
}

} // namespace bench
