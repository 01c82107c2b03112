// The sprite animation of the effect objects (and of other sprite kinds):
// a sequence of stages, each a rectangle of an image block (a 256 x 256
// texture with its shading table) shown on the object's own quad model,
// changed after a fixed stage time.
//
// The effect servers hold one per variant as a template, read from the
// variant's "Anim<i>" sections; every effect object owns a copy, so that
// each animates independently. Changing a stage writes four vertices, four
// texture coordinates and two pointers into the bound quad and recomputes
// its bounds: nothing is loaded or allocated while an animation runs.
//
// A stage's quad lies in the node's x-z plane: image x to the right, image
// y downward becomes z upward, the stage's centre point at the node's
// origin, facing along the node's forward axis (the effects turn their node
// to the camera's heading and pitch, so that the quad faces the viewer).
//
// Descriptions that cannot animate (no stage, a stage time of 0 or less,
// or one that is not a number) are marked unusable: the servers refuse to
// spawn them, and Advance never loops without progress. A stage count
// below 0 or beyond MaxStages (a corrupt file) ends the program naming the
// description, the section and the key.
#pragma once

#include "base/strings/TextString.h"
#include "engine3d/math/Vector.h"

#include <cstdint>
#include <memory>

class DescriptionReader;
class ModelNode;
class Object_3D;
class PatchPatt_3D;
class ShadeTable_3D;
class Texture_3D;

struct AnimationStage {
    // The image block's name; its texture (".imb") and shading table
    // (".s08", ".s15" or ".s16" by the colour mode), shared objects of the
    // render context's collections.
    TextString blockName;
    Texture_3D* texture = nullptr;
    ShadeTable_3D* shadeTable = nullptr;
    // The four corners, then the centre: positions for the current scale,
    // texture coordinates (16.16 texels) and pixel points of the block.
    Vector positions[5];
    std::int32_t u[5] = {0, 0, 0, 0, 0};
    std::int32_t v[5] = {0, 0, 0, 0, 0};
    std::int32_t px[5] = {0, 0, 0, 0, 0};
    std::int32_t py[5] = {0, 0, 0, 0, 0};
};

class AnimationComplex {
public:
    // A stage count beyond this is corrupt: no file of the game comes near.
    static constexpr std::int32_t MaxStages = 4096;

    // No stages, nothing bound, scale 1.0.
    AnimationComplex();
    ~AnimationComplex();
    AnimationComplex(const AnimationComplex&) = delete;
    // Copies every field; the stage array is made anew only when the stage
    // counts differ (a spawn copies its variant's template this way).
    AnimationComplex& operator=(const AnimationComplex& other);

    // Reads section S (NumOfStages, Scale, DisplayTime), the raster section
    // S + "Raster" when there is one, else the stage sections S + "Stage" +
    // i; looks the blocks up; computes the radius; SetScale(Scale). 1.
    // Section S, a stage section the count names (without a raster) and
    // every key they read are required: one missing, or a key left empty,
    // ends the program naming the description, the section and the key
    // (FILE KEY ERROR), as a description cut short lacks them.
    int ParseDescription(DescriptionReader& reader, const char* section);
    // Every stage's positions for the scale (world units per pixel):
    // ((px - cx) x f, 0, (cy - py) x f); the texture coordinates (px x
    // 65536 + 32768, py x 65536 + 32768).
    void SetScale(float f);
    // Remembers the node and its model's vertices and first patch.
    void Bind(ModelNode& node);
    // Stage 0, not finished, stage 0 shown, a full stage time left.
    void Reset();
    // Runs the stage timer: while time is left it only counts down; at the
    // first call after it ran out the next stage (with the overdrawn time
    // carried, so a long frame may skip stages) is shown; leaving the last
    // stage starts again at 0 with the finished flag set.
    void Advance(float dt);
    // Shows stage i on the bound quad: texture, shading table, the four
    // corners' texture coordinates and positions; the model's bounds and
    // both radii of the node follow. Nothing without a bound quad or for a
    // stage that does not exist.
    void ApplyStage(std::int32_t i);

    // At least one stage and a positive stage time.
    bool Usable() const { return stageCount > 0 && stageTime > 0.0f; }
    const AnimationStage* Stage(std::int32_t i) const;

    // --- the fields, in the system's order -------------------------------------
    Object_3D* model = nullptr;     // the bound quad (its vertex array)
    PatchPatt_3D* patch = nullptr;  // its first patch, when textured
    float timeLeft = 0.0f;
    std::int32_t stage = 0;
    std::int32_t stageCount = 0;
    std::unique_ptr<AnimationStage[]> stages;
    std::int32_t finished = 0;
    ModelNode* node = nullptr;
    // The largest distance from a stage's centre to its corners, in pixels,
    // over all stages.
    float radius = 0.0f;
    float scale = 1.0f;
    float stageTime = 0.0f;
};
