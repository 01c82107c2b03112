#include "terrain/surface/Surface.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "engine3d/texture/VECT.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/render/SurfaceRenderState.h"
#include "terrain/surface/ObjectCellBuckets.h"
#include "terrain/surface/SurfaceMaps.h"
#include "terrain/tiles/SurfaceTileSet.h"

#include <cstring>
#include <vector>

Surface::Surface()
    : buckets_(std::make_unique<ObjectCellBuckets>(ObjectCellBuckets::kCapacity)),
      query_(std::make_unique<SurfaceQuery>(this)), render_(std::make_unique<SurfaceRenderState>())
{
    vertices_.Allocate(kRenderVertices + kClipReserve, 0, 0);
    UpdateScaleFactors();
}

Surface::~Surface()
{
    tileSet_.reset();
    maps_.reset();
    buckets_.reset();
    query_.reset();
    normals_.reset();
    vertices_.Release();
    render_.reset();
}

void Surface::SetTileSet(std::unique_ptr<SurfaceTileSet> tileSet)
{
    tileSet_ = std::move(tileSet);
}

void Surface::SetMaps(std::unique_ptr<SurfaceMaps> maps)
{
    maps_ = std::move(maps);
}

void Surface::UpdateScaleFactors()
{
    inverseScale_.Set(1.0f / scale_.x, 1.0f / scale_.y, 1.0f / scale_.z);
    fixedFactors_.Set(65536.0f / scale_.x, 65536.0f / scale_.y, 65536.0f / scale_.z);
}

void Surface::SetScale(const Vector& scale)
{
    scale_ = scale;
    UpdateScaleFactors();
}

Vector& Surface::VertexNormal(int32_t x, int32_t y) const
{
    const Texture_3D& h = maps_->Height();
    return normals_[((static_cast<uint32_t>(y) & h.SideMask()) << h.SideExponent()) +
                    (static_cast<uint32_t>(x) & h.SideMask())];
}

namespace {

// A face normal of two neighbour offsets, normalised.
Vector Face(const Vector& a, const Vector& b)
{
    Vector n = Cross(a, b);
    n.Normalize();
    return n;
}

// The heights of a vertex and its six neighbours in a hexagon: the rows
// above and below are taken half a cell to the side, so that the six faces
// are alike.
struct Hexagon {
    uint8_t centre, west, east, southWest, southEast, northEast, northWest;
};

// Vertex (x, y) and its six neighbours, wrapped like the height map.
Hexagon HexagonAt(const Texture_3D& heights, int32_t x, int32_t y)
{
    auto at = [&](int32_t hx, int32_t hy) { return SurfaceMaps::At(heights, hx, hy); };
    return {at(x, y), at(x - 1, y), at(x + 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y + 1), at(x, y + 1)};
}

// The normal of vertex (x, y): the six faces' normals summed and normalised.
Vector HexagonNormal(const Hexagon& h, int32_t x, int32_t y, const Vector& scale)
{
    auto point = [&](float px, float py, uint8_t height) {
        return Vector(px * scale.x, py * scale.y, static_cast<float>(height) * scale.z);
    };
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const Vector p = point(fx, fy, h.centre);
    const Vector w = point(fx - 1.0f, fy, h.west) - p;
    const Vector e = point(fx + 1.0f, fy, h.east) - p;
    const Vector sw = point(fx - 0.5f, fy - 1.0f, h.southWest) - p;
    const Vector se = point(fx + 0.5f, fy - 1.0f, h.southEast) - p;
    const Vector ne = point(fx + 0.5f, fy + 1.0f, h.northEast) - p;
    const Vector nw = point(fx - 0.5f, fy + 1.0f, h.northWest) - p;
    // The six faces counter-clockwise.
    Vector sum = Face(w, sw);
    sum = sum + Face(sw, se);
    sum = sum + Face(se, e);
    sum = sum + Face(e, ne);
    sum = sum + Face(ne, nw);
    sum = sum + Face(nw, w);
    sum.Normalize();
    return sum;
}

} // namespace

void Surface::ComputeVertexNormal(int32_t x, int32_t y)
{
    if (!normals_)
        return;
    // The vertex whose heights were read: a vertex just outside 0..255
    // writes the wrapped one.
    VertexNormal(x, y) = HexagonNormal(HexagonAt(maps_->Height(), x, y), x, y, scale_);
}

void Surface::ComputeAllVertexNormals()
{
    const Texture_3D& heights = maps_->Height();
    const int32_t side = static_cast<int32_t>(heights.Side());
    normals_.reset();
    // Every element is written below: no need to clear them first.
    normals_ = std::make_unique_for_overwrite<Vector[]>(static_cast<size_t>(side) * static_cast<size_t>(side));
    // Row by row with the three rows' bytes at hand: the arithmetic of each
    // vertex is ComputeVertexNormal's (so the normals are the same to the
    // bit), without looking up the map and wrapping seven coordinates per
    // vertex, which made this pass the bulk of a surface's load.
    const uint8_t* texels = heights.Texels();
    const uint32_t mask = heights.SideMask();
    Vector* out = normals_.get();
    for (int32_t y = 0; y < side; ++y) {
        const uint8_t* south = texels + static_cast<size_t>((static_cast<uint32_t>(y - 1) & mask) * heights.Side());
        const uint8_t* row = texels + static_cast<size_t>(y) * static_cast<size_t>(side);
        const uint8_t* north = texels + static_cast<size_t>((static_cast<uint32_t>(y + 1) & mask) * heights.Side());
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t west = static_cast<uint32_t>(x - 1) & mask;
            const uint32_t east = static_cast<uint32_t>(x + 1) & mask;
            const Hexagon h{row[x], row[west], row[east], south[west], south[x], north[east], north[x]};
            *out++ = HexagonNormal(h, x, y, scale_);
        }
    }
}

void Surface::ReleaseVertexNormals()
{
    normals_.reset();
}

void Surface::LoadVertexNormals(const char* name)
{
    // A file of another size than 256 x 256 records is not read (the
    // original read the whole file into the array, past its end when the
    // file was longer, and left the rest undefined when it was shorter): the
    // normals are computed instead, as without a file.
    if (File::Exists(name) && File::Size(name) == kNormalFileSize) {
        // A slice of 16 rows (48 KB) at a time, decoded into a new array
        // that replaces the normals once the whole file has been read: no
        // second copy of the whole file is held beside the array.
        constexpr size_t kSliceRecords = 16 * static_cast<size_t>(kMapSide);
        constexpr size_t kRecords = static_cast<size_t>(kMapSide) * kMapSide;
        std::vector<uint8_t> bytes(kSliceRecords * 12);
        auto single = [&](size_t at) {
            const uint32_t bits = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                                  static_cast<uint32_t>(bytes[at + 2]) << 16 |
                                  static_cast<uint32_t>(bytes[at + 3]) << 24;
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        };
        auto read = std::make_unique_for_overwrite<Vector[]>(kRecords);
        File file;
        file.Open(name);
        bool whole = true;
        for (size_t first = 0; whole && first < kRecords; first += kSliceRecords) {
            whole = file.ReadBlock(bytes.data(), bytes.size()) == 1;
            for (size_t i = 0; whole && i < kSliceRecords; ++i)
                read[first + i].Set(single(12 * i), single(12 * i + 4), single(12 * i + 8));
        }
        file.Close();
        if (whole) {
            normals_ = std::move(read);
            return;
        }
    }
    ComputeAllVertexNormals();
}

int Surface::ParseDescription(const TextString& path, float maxHeightScale, int32_t patchComb)
{
    // Every file the description names lies beside it, under vfx\surface\.
    const TextString directory = DirectoryTable::Entry(0) + "surface\\";
    DescriptionReader reader;
    // Neither the load nor a section selection is tested: what is missing
    // reads as the previous value of its kind (empty names at first), and
    // the first file that must be opened then ends the program.
    reader.Load(path.CStr());

    // Mended: a name missing or empty (the original opened the directory, or
    // a name left by an earlier key) ends the program naming this file and
    // the key (DescriptionReader::RequireFileName). The mapping's and the
    // heights' keys are required: missing, they read the name before them,
    // the scale file's and the direction map's, files of another kind (a
    // description cut before [Texture] or [Height] ended with the size error
    // of a file that is whole). A missing Direction still reads the mapping's
    // name, a map of the same kind, as it always did.
    reader.SelectSection("Map");
    const TextString scaleName = directory + reader.GetString("Scale", "Surface::ParseDescription no scale");
    reader.RequireFileName("Scale", scaleName.CStr());
    // A scale file cut short is the size error naming it (the original kept
    // whatever the vector held).
    if (scale_.LoadFile(scaleName.CStr()) != 1)
        File::FatalUnusable(File::Error::Size, scaleName.CStr());
    // The height step is the scenario's, whatever the file says.
    scale_.z = maxHeightScale;

    reader.SelectSection("Texture");
    reader.GetString("TName", "Surface::ParseDescription no texture name");
    reader.GetString("SName", "Surface::ParseDescription no shadingtable name");
    reader.RequireKey("Mapping");
    const TextString mappingName = directory + reader.GetString("Mapping", "Surface::ParseDescription no mapping name");
    reader.RequireFileName("Mapping", mappingName.CStr());
    const TextString directionName =
        directory + reader.GetString("Direction", "Surface::ParseDescription no direction name");
    reader.RequireFileName("Direction", directionName.CStr());

    auto tileSet = std::make_unique<SurfaceTileSet>(patchComb);
    tileSet->LoadMaps(mappingName.CStr(), directionName.CStr());
    SetTileSet(std::move(tileSet));

    reader.SelectSection("Height");
    reader.RequireKey("Name");
    const TextString heightName = directory + reader.GetString("Name", "Surface::ParseDescription no height name");
    reader.RequireFileName("Name", heightName.CStr());
    auto maps = std::make_unique<SurfaceMaps>();
    maps->BuildFromHeightPicture(heightName.CStr(), kMapExponent);
    SetMaps(std::move(maps));

    reader.SelectSection("Gouraud");
    const TextString normalName =
        directory + reader.GetString("GouraudVectorName", "Surface::ParseDescription no gouraud name");
    if (RenderContext().shadingMode == 2)
        LoadVertexNormals(normalName.CStr());
    else
        ReleaseVertexNormals();

    UpdateScaleFactors();
    return 1;
}
