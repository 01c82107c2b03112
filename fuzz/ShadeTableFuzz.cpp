// Reads a shading table from arbitrary bytes: the row size must agree with
// the type and the level block with 32 rows of it; a table that reads is
// looked up at its last entry and, when it is a 16-bit table, drawn with.
#include "base/files/File.h"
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
    static const std::string path = "/tmp/undersea-fuzz-shadetable-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    File file;
    file.Open(path.c_str());
    ShadeTable_3D table;
    if (table.TaggedRead(file)) {
        volatile int32_t sink = table.Entry(31, 255) + table.Entry(0, 0);
        (void)sink;
        std::string name;
        table.MakeFileName("c:\\texture\\abcdef.pal", name);
        Texture_3D texture(8);
        std::vector<std::uint8_t> pixels(32 * 32 * 2);
        SpanMask mask(32, 32);
        RasterSurface surface;
        surface.origin = pixels.data();
        surface.pitch = 64;
        surface.width = 32;
        surface.height = 32;
        surface.rows = 32;
        surface.mask = &mask;
        ScreenPoint points[3];
        points[0].x = 1;
        points[0].y = 1;
        points[1].x = 30;
        points[1].y = 4;
        points[2].x = 9;
        points[2].y = 31;
        TextureBlock block;
        block.texture = &texture;
        block.shadeTable = &table;
        block.pairs = {{0, 0}, {0, 0}, {0, 0}};
        CornerBlock corners;
        corners.textureBlock = &block;
        corners.flatLight = 31 << 16;
        corners.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        SetRasterTextureMode(1);
        DrawPolygon(surface, corners, points, 3);
    }
    file.Close();
    std::remove(path.c_str());
    return 0;
}
