// Reads a texture block from arbitrary bytes: the sizes in the record must be
// checked against each other and the data, and a texture that reads must be
// safe to copy, roll and (when it is 256 x 256) draw.
#include "base/files/File.h"
#include "display/canvas/Palette.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/undersea-fuzz-texture-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    File file;
    file.Open(path.c_str());
    Texture_3D texture;
    if (texture.TaggedRead(file) && texture.HasTexels() && texture.Side() > 0) {
        std::vector<std::uint8_t> row(texture.Side() * 2);
        texture.CopyRowSpan(row.data(), -3, 5, static_cast<int32_t>(row.size()));
        texture.RollColumns(3);
        texture.RollRows(-1);
        texture.FlipRows();
        auto copy = texture.Clone();
        if (texture.IsDrawable()) {
            ShadeTable_3D table(2, new Palette());
            std::vector<std::uint8_t> pixels(64 * 32 * 2);
            SpanMask mask(64, 32);
            RasterSurface surface;
            surface.origin = pixels.data();
            surface.pitch = 128;
            surface.width = 64;
            surface.height = 32;
            surface.rows = 32;
            surface.mask = &mask;
            ScreenPoint points[3];
            points[0].x = 3;
            points[0].y = 2;
            points[1].x = 60;
            points[1].y = 9;
            points[2].x = 20;
            points[2].y = 30;
            TextureBlock block;
            block.texture = &texture;
            block.shadeTable = &table;
            block.pairs = {{0, 0}, {300 << 16, 7}, {-5, 90 << 16}};
            CornerBlock corners;
            corners.textureBlock = &block;
            corners.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
            SetRasterTextureMode(1);
            DrawPolygon(surface, corners, points, 3);
        }
    }
    file.Close();
    std::remove(path.c_str());
    return 0;
}
