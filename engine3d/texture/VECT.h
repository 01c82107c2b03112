// The render context: what the 3D drawing of one frame shares.
//
// One instance for the program, created in its slot of the engine start-up
// (after the window system, before the story flags): the shading, colour and
// ordering modes, the lighting parameters, the vertex buffer into which the
// cameras project and from which the patches draw, the span-buffer view, the
// collections of models, textures and shading tables, the clippers' scratch
// patches and the optional texture transformations of texture\assign0.txt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/strings/TextString.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/texture/VertexBuffer.h"

class DepthCue_3D;
class ModelCollection;
class PatchNorm_3D;
class PatchPatt_3D;
class ShadeTableCollection;
class TextureCollection;

namespace platform {
class EngineStartup;
}

// One texture transformation: a texture that models name (IB0) drawn from
// one quarter (MAPID 0..3) of a shared texture block (IB1, with ".imb") with
// its shading table (ST1, with the shading extension of the colour mode at
// reading time). All names lower case.
struct TextureTransformation {
    TextString ib0;
    TextString ib1;
    TextString st1;
    int32_t mapId = 0;
};

class VECT {
public:
    static constexpr int kVertices = 800;
    static constexpr int kPatches = 400;
    static constexpr int kExtra = 50;
    static constexpr int kDepthCues = 32;
    // Scratch patches of 1 .. 23 corners of each kind.
    static constexpr int kScratchPatches = 23;

    // The start-up state: the rasteriser's tables and settings, empty
    // collections that load on demand, the scratch patches, the vertex
    // buffer for 800 vertices, 400 patches and 50 extra words (current).
    VECT();
    ~VECT();

    VECT(const VECT&) = delete;
    VECT& operator=(const VECT&) = delete;

    // Stores the colour mode and passes it to the rasteriser, with no
    // shading tables of its own (textures bring theirs).
    void SetColourMode(int32_t mode);
    // Each collection made anew, empty, loading on demand from the
    // directory it had.
    void ResetLibraries();
    // Reads the texture transformations from a description file (sections
    // "Transformation0", "Transformation1", ... up to the first missing
    // number). A file that cannot be loaded gives no transformations.
    void CreateTextureTransformations(const char* fileName);
    // Writes "trans.tga" in the current directory: a 640-pixel-wide picture
    // of how often each 16-bit colour occurs in levels a..b of the 15/16-bit
    // shading tables held (colour mode 1 or 2 only).
    void WriteTextureHistogram(int32_t colourMode, int32_t firstLevel, int32_t lastLevel);
    // The table that doubles every colour component (saturated), handed to
    // the rasteriser.
    void BuildColourConversion();

    // Modes.
    int32_t shadingMode = 0;     // 0 none, 1 flat, 2 gouraud
    int32_t lightingOn = 1;
    int32_t colourMode = 0;      // 0 8-bit, 1 15-bit, 2 16-bit
    int32_t frontToBack = 0;
    int32_t affineMapping = 1;   // 1 affine drawers; 0 perspective
    int32_t transformationsOff = 1;

    VertexBuffer vertexBuffer;
    VertexBuffer* currentVertexBuffer;

    std::vector<TextureTransformation> transformations;

    RasterView rasterView;
    int32_t reservedAfterView = 0;

    std::array<std::unique_ptr<DepthCue_3D>, kDepthCues> depthCues;

    std::unique_ptr<ShadeTableCollection> shadeTables;
    std::unique_ptr<TextureCollection> textures;
    std::unique_ptr<ModelCollection> models;

    // Lighting.
    float ambientBrightness = 0.0f;
    float cueingBackPlaneReciprocal = 0.0f;
    float cueingBackPlane = 0.0f;
    float lightScale = 2097152.0f;  // 2^21: brightness to 16.16 light level
    int32_t reservedOne = 1;

    // Entry k - 1 has k corners (the textured ones a mapping of k pairs).
    std::array<std::unique_ptr<PatchNorm_3D>, kScratchPatches> scratchNorm;
    std::array<std::unique_ptr<PatchPatt_3D>, kScratchPatches> scratchPatt;

    int32_t frameWords[2] = {0, 0};

    // 65536 entries once BuildColourConversion has run.
    std::unique_ptr<uint16_t[]> colourConversion;
};

// The extension of the shading tables of a colour mode: ".s08", ".s15",
// ".s16" for 0, 1, 2; empty for any other mode.
const char* ShadingExtension(int32_t colourMode);

// The render context of the program; made on first use when the start-up
// has not made it.
VECT& RenderContext();
// Makes the render context (its start-up state); an existing one is
// replaced. Tests use it to start from a known state.
void CreateRenderContext();
void DestroyRenderContext();

// Registers the engine's slots with the engine start-up: the math tables
// and the render context.
void RegisterEngine3dSingletons(platform::EngineStartup& startup);
