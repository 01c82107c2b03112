// The effect servers' data, built as plain text and bytes (nothing here
// uses the game's classes):
//
// - the four description files vfx\sobjects\explosio.des (27 variants),
//   shoot.des (9), debris.des (23) and bubble.des (1): first every
//   Cluster<i> section, then per variant its sections in the order the
//   servers read them, each with its keys in read order, then the variant's
//   animation sections (Anim<i>, Anim<i>Raster or Anim<i>Stage<k>);
// - vfx\sobjects\torpedo.des (the 22 torpedo types) with the models
//   vfx\module\torp61.mod .. torp82.mod;
// - vfx\module\square.mod, the quad every effect object clones: four
//   corners in the x-z plane (top left, top right, bottom right, bottom
//   left; 2 units wide) and one transparent (kind 4) textured patch facing
//   -y, toward a viewer looking along +y;
// - the animation blocks vfx\texture\fxexpl, fxshot, fxdebr and fxbubl
//   (.imb and .s16): 256 x 256 blocks whose stage cells show their stage
//   number k: a disc of hue 1 + k mod 7 with k + 1 dark bars across its
//   top, texel 0 (transparent) around it; texel (x + 1, y + 1) of a cell
//   holds k + 1 as well, for tests that read the block.
//
// A file is a list of sections with their keys, so that tests can leave a
// section or a key out, change a value or add a section.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

struct EffectSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};
using EffectFile = std::vector<EffectSection>;

// The text (CR LF line ends).
std::string EffectText(const EffectFile& file);
// Null when the file has no such section.
EffectSection* FindSection(EffectFile& file, const std::string& name);
// Leaves the section out (nothing when there is none).
void RemoveSection(EffectFile& file, const std::string& name);
// Sets a key of a section (added at the end when missing; the section must
// exist), or leaves it out.
void SetKey(EffectFile& file, const std::string& section, const std::string& key, const std::string& value);
void RemoveKey(EffectFile& file, const std::string& section, const std::string& key);

// An animation: raster mode (a grid of cells of one block) or stage mode
// (each stage's corners and centre given).
struct EffectAnimation {
    int stages = 4;
    std::string scale = "1.0";
    std::string displayTime = "0.1";
    bool raster = true;
    int x1 = 0, y1 = 0, width = 32, height = 32, numInX = 0;
    std::string block = "fxshot";
    struct StagePoints {
        int x[4], y[4];
        int xc, yc;
        std::string block;
    };
    std::vector<StagePoints> points; // stage mode
};
// Anim<i> with its raster or stage sections.
std::vector<EffectSection> AnimationSections(int index, const EffectAnimation& animation);
// The stage rectangles (x, y, width, height) the raster walk gives: across a
// row, to the next row after NumInX cells, or without NumInX when the next
// cell would pass texel 255 (the next row then starts at x 0).
std::vector<std::array<int, 4>> RasterCells(const EffectAnimation& animation);

// The demo animations of the four files.
EffectAnimation ExplosionAnimation();
EffectAnimation ShotAnimation();
EffectAnimation DebrisAnimation();
EffectAnimation BubbleAnimation();

// The demo files.
EffectFile ExplosionFile();
EffectFile ShootFile();
EffectFile DebrisFile();
EffectFile BubbleFile();
// torpedo.des: the 22 torpedo types 61-82, each with its own model
// (Cluster<i> Name), its sections Defense, Offense, Collision, Noise, Size,
// Sensor and Kinematics in the server's read order. Straight runners (61,
// 62, 77, 78, 79, 82) have their sensor off and are never influenced; the
// homers listen for decoys over 40 x 32 units; the pursuit type 68 has
// Agility 1.0 (0.5 as stored), the other pursuers 0.4.
EffectFile TorpedoFile();
// The model file name of a torpedo type ("torp61.mod" ...) and the model:
// a body along +y (nose at +y) of a point, a ring of four at 0.6 of the
// half length and a square tail, untextured.
std::string TorpedoModelName(int type);
struct ModelSpec;
ModelSpec TorpedoModel(int type);

// square.mod (with its class tag).
std::vector<uint8_t> SquareModelFile();
// What an animation block shows: an explosion's fireball, a gun shot's
// bolt, a piece of wreckage, a bubble.
enum class EffectLook { Fireball, Bolt, Wreck, Bubble };
// An animation block of the cells, stage k in cell k.
std::vector<uint8_t> AnimationBlockTexels(const std::vector<std::array<int, 4>>& cells, EffectLook look);

// Everything above under its DOS path (vfx\...).
DataSet EffectDataSet();

inline constexpr const char* kExplosionFile = "vfx\\sobjects\\explosio.des";
inline constexpr const char* kShootFile = "vfx\\sobjects\\shoot.des";
inline constexpr const char* kDebrisFile = "vfx\\sobjects\\debris.des";
inline constexpr const char* kBubbleFile = "vfx\\sobjects\\bubble.des";
inline constexpr const char* kTorpedoFile = "vfx\\sobjects\\torpedo.des";
inline constexpr const char* kSquareModel = "vfx\\module\\square.mod";

} // namespace fixturegen
