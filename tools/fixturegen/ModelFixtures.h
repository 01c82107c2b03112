// 3D models (.mod) built byte by byte with the fixture generator's own
// writer, and a few shapes to build them from.
//
// A model is described as plain data (ModelSpec: positions with their keys,
// patches with their keys, corner position keys and either a colour or a
// texture mapping); ModelFile writes it as the system stores it:
//
//   uint16 class tag 2048
//   int32 P, float radius, the positions record (int32 count, int32
//   capacity, count x {int32 key, float x, y, z})
//   P x {int32 patch key, patch record}
//   int32 grow step, int32 S, int32 U, lists 0..3 of S int32 patch keys,
//   then four blocks of U int32 holding 4, 5, 6 and 7.
//
// The generator computes what the system's writer would write in the fields
// the reader recomputes (the radius, each corner's vertex index, each patch's
// light index, the four draw orders), so that a model read and written again
// gives the same bytes. The orders follow the system's rule, computed here
// on its own: list k holds the patches by falling squared distance of their
// centre (the mean of the corner positions) from viewpoint k, (+-10000,
// +-10000, 10000) in the order (+,+), (-,+), (+,-), (-,-), equal distances
// in rising index.
//
// ModelOptions bends the record for malformed fixtures (wrong counts, a
// draw-order header that runs backwards, missing trailing blocks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/PatchFixtures.h"

namespace fixturegen {

struct ModelPosition {
    int32_t key = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct ModelPatch {
    int32_t key = 0;
    // Position keys of the corners, in order (clockwise seen from the side
    // the patch faces).
    std::vector<int32_t> corners;
    // Untextured: the palette colour. Textured: the mapping (its pairs, one
    // per corner; its name lower case, at most 8 characters).
    bool textured = false;
    int32_t colour = 0;
    MappingFields mapping;
    // Written as the patch's type tag instead of 0 / 1 when >= 0.
    int32_t tagOverride = -1;
};

struct ModelSpec {
    std::vector<ModelPosition> positions;
    std::vector<ModelPatch> patches;
};

struct ModelOptions {
    int32_t growStep = 10;
    bool overrideP = false;           // the P word written instead of the count
    int32_t p = 0;
    bool overrideS = false;           // the S and U words written instead of P
    int32_t s = 0;
    bool overrideU = false;
    int32_t u = 0;
    int32_t listEntries = -1;         // >= 0: entries written per list instead of S
    bool trailingBlocks = true;       // the four blocks of 4, 5, 6, 7
};

// The four draw orders of the model's patches (indices), as the system
// computes them.
std::vector<std::vector<int32_t>> ModelDrawOrders(const ModelSpec& spec);
// The radius the system computes from the positions.
float ModelRadius(const ModelSpec& spec);
// The model record (without the class tag) and the .mod file (with it).
std::vector<uint8_t> ModelRecord(const ModelSpec& spec, const ModelOptions& options = {});
std::vector<uint8_t> ModelFile(const ModelSpec& spec, const ModelOptions& options = {});

// Texture coordinates of a whole 256 x 256 texture on a quad, corners from
// the top left clockwise (16.16 texels, half a texel inside the edges).
std::vector<std::pair<int32_t, int32_t>> QuadPairs();

// Shapes. Position keys and patch keys start at the given bases and are
// spread out (not equal to the indices), so that a reader that confuses keys
// with indices shows.
//
// A textured triangle in the x-z plane facing -y (toward a viewer on the -y
// side looking along +y), side `size`.
ModelSpec TriangleModel(const std::string& texture, float size);
// A cube of six textured quads around the origin, half side h, each face
// clockwise seen from outside; faces in the order +x, -x, +y, -y, +z, -z,
// textured with the names given (one per face, repeated when fewer).
ModelSpec CubeModel(float h, const std::vector<std::string>& faceTextures);
// The unit cube's corners moved to the box [x0, x1] x [y0, y1] x [z0, z1],
// every face of the texture; its patch keys stay the cube's (1000 + 11 x
// face, the top face 1044).
ModelSpec BoxModel(float x0, float x1, float y0, float y1, float z0, float z1, const std::string& texture);
// A ball of radius r: `segments` around, `bands` quad bands between the
// polar caps of triangles: segments x (bands + 2) textured patches.
ModelSpec BallModel(float r, int segments, int bands, const std::string& texture);
// A model mixing every patch kind: a point, a line, two flat untextured
// polygons (a triangle and a quad), a transparent (kind 4) quad and a
// textured quad.
ModelSpec MixedModel(const std::string& texture, const std::string& transparentTexture);

} // namespace fixturegen
