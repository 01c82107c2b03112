// The demo sea floor: a surface description and every file it names, built
// byte by byte here (nothing in this file uses the game's classes):
//
// - vfx\surface\demo.des: the description ([Map] Scale, [Texture] TName,
//   SName, Mapping, Direction, [Height] Name, [Gouraud] GouraudVectorName);
// - demo.scl: the scale file (640, 640, 10): cells of 640 world units; the
//   height step the scenario gives (its third float is not used);
// - demo.pcx: the 256 x 256 height picture: a plain at height 20, a round
//   hill, a ridge running north, and a plateau behind a cliff;
// - demo.map and demo.dir: the Mapping and Direction maps, stored
//   (untagged) texture records of 256 x 256 bytes;
// - demo.nrm: a vertex normal for every vertex (256 x 256 records of three
//   little-endian singles), made here from central differences of the
//   heights with the scenario's height step 36;
// - vfx\texture\: every tile the patch combinations name (s000_000 ..
//   s000_016) as .imb and .s16, each quarter of a tile its own picture with
//   a bright corner mark that shows its orientation; the shared blocks
//   sfloor0 .. sfloor3 (.imb and .s16) with each tile halved into one of
//   their quarters, and assign0.txt that names them (the reduced-memory
//   setting).
//
// DemoCurrentsText gives the [Current3072..] sections of the demo scenario,
// with a section after the gap at 3076 that the game never reads (the demo
// scenario's test of the gap), or without it (the story's mission).
//
// SurfaceObjectDataSet holds three textured test models that stand on the
// demo surface (their base at z = 0) and the object descriptions with the
// [Shadow] section of each (DemoStandingObjects says where they stand), for
// tests that place objects on the floor by hand.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

namespace demosurface {
inline constexpr float CellSize = 640.0f;
inline constexpr float FileHeightStep = 10.0f;
// The scenario's maxheightscale.
inline constexpr float HeightStep = 36.0f;
// The landmarks (map cells and height bytes).
inline constexpr int Plain = 20;                    // everywhere else
inline constexpr int HillX = 64, HillY = 64, HillRadius = 40, HillPeak = 200;
inline constexpr int RidgeX = 160, RidgeHalfWidth = 12, RidgeY0 = 16, RidgeY1 = 240, RidgePeak = 150;
inline constexpr int CliffX = 208, CliffTop = 120; // the plateau falls back to the plain toward x = 256
// A flat stretch of the plain: x 0..127, y 128..255.
inline constexpr int PlainX0 = 0, PlainX1 = 127, PlainY0 = 128, PlainY1 = 255;
// The patch field, where slots 28..51 lie: x 96..111, y 192..207.
inline constexpr int PatchX = 96, PatchY = 192, PatchSide = 16;
} // namespace demosurface

// Paths in the set.
inline constexpr const char* kSurfaceDescription = "vfx\\surface\\demo.des";
inline constexpr const char* kSurfaceScale = "vfx\\surface\\demo.scl";
inline constexpr const char* kSurfaceHeights = "vfx\\surface\\demo.pcx";
inline constexpr const char* kSurfaceMapping = "vfx\\surface\\demo.map";
inline constexpr const char* kSurfaceDirection = "vfx\\surface\\demo.dir";
inline constexpr const char* kSurfaceNormals = "vfx\\surface\\demo.nrm";
inline constexpr const char* kTileAssign = "vfx\\texture\\assign0.txt";

// The 256 x 256 demo heights, row after row (y outer).
std::vector<uint8_t> DemoSurfaceHeights();
// The demo Mapping (tile slot) and Direction (orientation) bytes.
std::vector<uint8_t> DemoSurfaceMapping();
std::vector<uint8_t> DemoSurfaceDirection();

// 12 bytes: three little-endian singles.
std::vector<uint8_t> SurfaceScaleFile(float x, float y, float z);
// An 8-bit PCX of the bytes (width x height, grey palette).
std::vector<uint8_t> HeightPicture(const std::vector<uint8_t>& bytes, int32_t width, int32_t height);
// A stored byte map: the untagged texture record of side 2^n.
std::vector<uint8_t> ByteMapFile(const std::vector<uint8_t>& bytes, uint32_t n);
// The normals of 256 x 256 heights from central differences (wrapped), for
// cells of sx x sy and height step sz: 256 x 256 records of x, y, z.
std::vector<float> DifferenceNormals(const std::vector<uint8_t>& heights, float sx, float sy, float sz);
std::vector<uint8_t> NormalFile(const std::vector<float>& normals);
// The surface description naming the files (names as written in it).
std::string SurfaceDescriptionText(const std::string& scale, const std::string& mapping,
                                   const std::string& direction, const std::string& heights,
                                   const std::string& normals);

// Every tile name of the patch combinations, and the shared block of the
// reduced-memory setting that holds each (tile i: block i / 4, quarter
// i mod 4).
std::vector<std::string> SurfaceTileNames();
// The texels of a tile (256 x 256): quarter q (0 top left, 1 right, 2 down,
// 3 both) a pattern of its own in the tile's hue, a bright mark in the
// quarter's first texel corner.
std::vector<uint8_t> SurfaceTileTexels(const std::string& name);
// The texture transformations of the reduced-memory setting.
std::string TileAssignText();

// The demo surface and its tiles, as described above.
DataSet SurfaceDataSet();

// The surface with one fault.
enum class SurfaceFault {
    ShortScale,    // demo.scl 11 bytes
    ShortMapping,  // demo.map one byte short
    SmallHeights,  // demo.pcx 256 x 255 pixels
    ShortNormals,  // demo.nrm one record short
};
DataSet SurfaceDataSetWith(SurfaceFault fault);

// The water currents of the demo scenario: [Current3072] .. [Current3075]
// (the third of another typ), and [Current3077] after a gap, never read.
struct DemoCurrent {
    int typ, px, py, card, spd;
};
std::vector<DemoCurrent> DemoCurrents();
std::string DemoCurrentsText(bool unreadAfterTheGap = true);

// A test model standing on the demo surface: where it stands (a map
// vertex of the plain west of the ridge, so that the ground's height there
// is the plain's height byte times the height step), how it is turned, and
// the shadow its description gives.
struct DemoStandingObject {
    std::string model;       // under vfx\module\ ("sfcrate.mod")
    std::string description; // under vfx\sobjects\ ("sfcrate.des")
    int vertexX, vertexY;    // the map vertex it stands on
    float heading;           // radians
    float brightness, range; // its [Shadow] section
};
std::vector<DemoStandingObject> DemoStandingObjects();
// A box of textured quads standing on z = 0: half sides hx, hy, height h;
// faces +x, -x, +y, -y, top, bottom with the textures given (repeated).
ModelSpec StandingBoxModel(float hx, float hy, float h, const std::vector<std::string>& faceTextures);
// An object description with a [Shadow] section (after a [Model] section
// naming the model); a range below 0 leaves the Range key out.
std::string ShadowDescriptionText(const std::string& model, float brightness, float range);
// The three models and their descriptions (vfx\module\, vfx\sobjects\),
// with the engine's demo textures they use (vfx\texture\), and
// vfx\sobjects\sfnorange.des, whose [Shadow] section has no Range key.
DataSet SurfaceObjectDataSet();
inline constexpr const char* kShadowWithoutRange = "vfx\\sobjects\\sfnorange.des";

} // namespace fixturegen
