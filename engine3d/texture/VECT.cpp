#include "engine3d/texture/VECT.h"

#include <vector>

#include "base/description/DescriptionReader.h"
#include "base/files/SafeFileWriter.h"
#include "base/persistence/NamedCollection.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/PatchNorm_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/DepthCue_3D.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "platform/machine/EngineStartup.h"

namespace {

std::unique_ptr<VECT>& Instance()
{
    static std::unique_ptr<VECT> instance;
    return instance;
}

// Deletes a collection with all it holds and makes an empty one of the same
// kind that loads on demand from the directory the old one had.
template <class Collection>
void Renew(std::unique_ptr<Collection>& collection)
{
    TextString directory = collection ? collection->directory : TextString("");
    collection.reset();
    collection = std::make_unique<Collection>();
    collection->fileBacked = 1;
    collection->directory = directory;
}

} // namespace

const char* ShadingExtension(int32_t colourMode)
{
    switch (colourMode) {
    case 0:
        return ".s08";
    case 1:
        return ".s15";
    case 2:
        return ".s16";
    default:
        return "";
    }
}

VECT::VECT() : currentVertexBuffer(&vertexBuffer)
{
    // The raster view builds the reciprocal table; then the rasteriser's
    // start-up settings. InitRaster sets the edge biases to 0xC000 / 0x4000;
    // the render context replaces them at once, so the drawers run with
    // 0xFFFF for left edges and 0 for right edges.
    InitRaster();
    SetRasterEdgeBias(0xFFFF, 0x0000);
    SetRasterHalfHeight(0);
    SetSpanHalfHeight(0);

    affineMapping = 1;
    for (auto& cue : depthCues)
        cue = std::make_unique<DepthCue_3D>();
    lightingOn = 1;
    shadingMode = 0;
    SetRasterShadingMode(0);

    Renew(textures);
    Renew(models);
    Renew(shadeTables);

    for (int k = 1; k <= kScratchPatches; ++k) {
        scratchNorm[k - 1] = std::make_unique<PatchNorm_3D>();
        scratchNorm[k - 1]->AllocateCorners(0, k);
        scratchPatt[k - 1] = std::make_unique<PatchPatt_3D>();
        scratchPatt[k - 1]->AllocateCorners(k);
        auto mapping = std::make_unique<TextureMapping>();
        mapping->SetCount(k);
        scratchPatt[k - 1]->SetMapping(mapping.release());
    }

    vertexBuffer.Allocate(kVertices, kPatches, kExtra);
    reservedOne = 1;
    lightScale = 2097152.0f;
    transformationsOff = 1;
    currentVertexBuffer = &vertexBuffer;
}

VECT::~VECT() = default;

void VECT::SetColourMode(int32_t mode)
{
    colourMode = mode;
    SetRasterColourMode(mode);
    if (mode >= 0 && mode <= 2)
        reservedAfterView = 0;
    SetRasterShadeTables(nullptr, nullptr, nullptr);
}

void VECT::ResetLibraries()
{
    Renew(textures);
    Renew(models);
    Renew(shadeTables);
}

void VECT::CreateTextureTransformations(const char* fileName)
{
    DescriptionReader reader;
    reader.Load(fileName);
    transformations.clear();

    int32_t count = 0;
    while (reader.SelectSection(DescriptionReader::NumberedKey("Transformation", count).CStr()))
        ++count;

    const char* extension = ShadingExtension(colourMode);
    transformations.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        reader.SelectSection(DescriptionReader::NumberedKey("Transformation", i).CStr());
        TextureTransformation& t = transformations[static_cast<size_t>(i)];
        // A key that is missing keeps the value of the last read of its kind
        // (the reader's values start empty and 0, so a key missing from the
        // first section reads as the empty name or quarter 0).
        t.ib0 = reader.GetString("IB0", "VECT::CreateTextureTransformations no imb0-name");
        t.ib1 = reader.GetString("IB1", "VECT::CreateTextureTransformations no imb1-name");
        t.st1 = reader.GetString("ST1", "VECT::CreateTextureTransformations no sha1-name");
        t.mapId = reader.GetInt("MAPID", "VECT::CreateTextureTransformations no mapid");
        t.ib1 += ".imb";
        t.st1 += extension;
        t.ib0.MakeLower();
        t.ib1.MakeLower();
        t.st1.MakeLower();
    }
}

void VECT::WriteTextureHistogram(int32_t mode, int32_t firstLevel, int32_t lastLevel)
{
    if (mode != 1 && mode != 2)
        return;
    std::vector<uint32_t> histogram(65536, 0);
    const int32_t a = firstLevel < 0 ? 0 : firstLevel;
    const int32_t b = lastLevel > ShadeTable_3D::kLevels - 1 ? ShadeTable_3D::kLevels - 1 : lastLevel;
    for (uint32_t i = 0; i < shadeTables->Count(); ++i) {
        const auto* table = dynamic_cast<const ShadeTable_3D*>(shadeTables->ObjectAt(static_cast<int32_t>(i)));
        // Only tables of 16-bit entries: an 8-bit table's rows are half as
        // long, and reading words from them would run past their end.
        if (table == nullptr || !table->IsDrawable16())
            continue;
        for (int32_t level = a; level <= b; ++level)
            for (int c = 0; c < 256; ++c)
                ++histogram[static_cast<uint16_t>(table->Entry(level, c))];
    }
    uint64_t total = 0;
    for (uint32_t n : histogram)
        total += n;
    const uint32_t height = static_cast<uint32_t>(total / 640 + 1);

    // The picture goes to the current directory (the original wrote to a
    // fixed drive and root directory), through a temporary file renamed over
    // it, so that a picture that cannot be written whole leaves the old one
    // as it was. Nothing happens when it cannot be created.
    SafeFileWriter out("trans.tga");
    if (!out.Begin())
        return;
    std::vector<uint8_t> bytes;
    bytes.reserve(18 + static_cast<size_t>(640) * height * 3);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(640 & 0xFF), static_cast<uint8_t>(640 >> 8),
                                static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8), 24, 32};
    bytes.insert(bytes.end(), header, header + 18);
    uint64_t written = 0;
    for (uint32_t v = 0; v < 65536; ++v) {
        for (uint32_t k = 0; k < histogram[v]; ++k) {
            bytes.push_back(static_cast<uint8_t>(v * 8));
            bytes.push_back(static_cast<uint8_t>(((v >> 5) & 63) * 4));
            bytes.push_back(static_cast<uint8_t>((v >> 11) * 8));
        }
        written += histogram[v];
    }
    for (uint64_t k = written; k < uint64_t{640} * height; ++k) {
        bytes.push_back(0);
        bytes.push_back(0);
        bytes.push_back(0);
    }
    if (out.Write(bytes.data(), bytes.size()))
        out.Commit();
}

void VECT::BuildColourConversion()
{
    colourConversion = std::make_unique<uint16_t[]>(65536);
    for (uint32_t v = 0; v < 65536; ++v) {
        const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        const uint32_t r2 = 2 * r > 31 ? 31 : 2 * r;
        const uint32_t g2 = 2 * g > 63 ? 63 : 2 * g;
        const uint32_t b2 = 2 * b > 31 ? 31 : 2 * b;
        colourConversion[v] = static_cast<uint16_t>((r2 << 11) + (g2 << 5) + b2);
    }
}

VECT& RenderContext()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<VECT>();
    return *instance;
}

void CreateRenderContext()
{
    auto& instance = Instance();
    instance.reset();
    instance = std::make_unique<VECT>();
}

void DestroyRenderContext()
{
    Instance().reset();
}

void RegisterEngine3dSingletons(platform::EngineStartup& startup)
{
    startup.Register(platform::SingletonSlot::MathTables, [] { MathTables(); }, [] { DestroyMathTables(); });
    startup.Register(platform::SingletonSlot::RenderContext, [] { CreateRenderContext(); },
                     [] { DestroyRenderContext(); });
}
