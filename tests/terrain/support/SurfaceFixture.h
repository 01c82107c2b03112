// The fixture of the terrain tests: the stand-in machine, a fresh render
// context in 16-bit colour mode whose collections load from the texture
// directory below vfx of the scratch directory, and sea floors built in
// memory from height bytes or loaded from the generated demo surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "engine3d/math/Vector.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DataSet.h"
#include "tests/engine3d/support/GameRenderContext.h"

namespace terraintest {

constexpr int32_t kOne = 65536;

// 256 x 256 height bytes from a function of the vertex.
inline std::vector<uint8_t> Heights(const std::function<int(int x, int y)>& h)
{
    std::vector<uint8_t> bytes(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            bytes[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] = static_cast<uint8_t>(h(x, y));
    return bytes;
}

// A surface whose maps hold the heights, with the scale.
inline std::unique_ptr<Surface> SurfaceOf(const std::vector<uint8_t>& heights, const Vector& scale = {1, 1, 1})
{
    auto surface = std::make_unique<Surface>();
    auto maps = std::make_unique<SurfaceMaps>();
    maps->Allocate(Surface::kMapExponent);
    maps->SetHeights(heights.data());
    surface->SetMaps(std::move(maps));
    surface->SetScale(scale);
    surface->Query().SetHeightData(surface->Maps()->Height().Texels());
    return surface;
}

class SurfaceTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ClearClassRegistry();
        RegisterBaseClasses();
        testsupport::CreateGameRenderContext();
    }
    void TearDown() override
    {
        DestroyRenderContext();
        ClearClassRegistry();
        MachineTest::TearDown();
    }

    void Write(const fixturegen::DataSet& set) { ASSERT_TRUE(set.WriteTo(Scratch().Path().string())); }
};

} // namespace terraintest
