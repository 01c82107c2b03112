#include "mission/effects/AnimationComplex.h"

#include "base/description/DescriptionReader.h"
#include "base/persistence/NamedCollection.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"

#include <cmath>

namespace {

// Pixel arithmetic of a description's numbers: 32-bit, wrapping as the
// program's registers did, never overflowing in the language's sense.
std::int32_t Wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The shading table's extension for the render context's colour mode.
const char* ShadeExtension()
{
    switch (RenderContext().colourMode) {
    case 0:
        return ".s08";
    case 1:
        return ".s15";
    default:
        return ".s16";
    }
}

void LookUpBlock(AnimationStage& stage)
{
    VECT& vect = RenderContext();
    stage.texture = vect.textures ? dynamic_cast<Texture_3D*>(vect.textures->Get(stage.blockName + ".imb")) : nullptr;
    stage.shadeTable =
        vect.shadeTables ? dynamic_cast<ShadeTable_3D*>(vect.shadeTables->Get(stage.blockName + ShadeExtension()))
                         : nullptr;
}

} // namespace

AnimationComplex::AnimationComplex() = default;

AnimationComplex::~AnimationComplex() = default;

AnimationComplex& AnimationComplex::operator=(const AnimationComplex& other)
{
    if (this == &other)
        return *this;
    if (stageCount != other.stageCount || !stages) {
        stages.reset();
        if (other.stageCount > 0)
            stages = std::make_unique<AnimationStage[]>(static_cast<std::size_t>(other.stageCount));
    }
    model = other.model;
    patch = other.patch;
    timeLeft = other.timeLeft;
    stage = other.stage;
    stageCount = other.stageCount;
    for (std::int32_t i = 0; i < stageCount; ++i)
        stages[static_cast<std::size_t>(i)] = other.stages[static_cast<std::size_t>(i)];
    finished = other.finished;
    node = other.node;
    radius = other.radius;
    scale = other.scale;
    stageTime = other.stageTime;
    return *this;
}

const AnimationStage* AnimationComplex::Stage(std::int32_t i) const
{
    return i >= 0 && i < stageCount ? &stages[static_cast<std::size_t>(i)] : nullptr;
}

int AnimationComplex::ParseDescription(DescriptionReader& reader, const char* section)
{
    // 1. The animation's own section.
    const TextString name(section);
    // The animation's section and its keys are required: none has a value
    // of its own when absent, and a description cut short before them was
    // read on from the section that stayed current (a variant drawn with
    // another's stages, or none, that its server then refused to spawn).
    reader.RequireSection(name.CStr());
    static const char* const animationKeys[3] = {"NumOfStages", "Scale", "DisplayTime"};
    for (const char* key : animationKeys)
        reader.RequireKey(key);
    const std::int32_t count = reader.GetInt("NumOfStages", "AnimationComplex::ParseDescription no NumOfStages");
    const float baseScale = static_cast<float>(reader.GetFloat("Scale", "AnimationComplex::ParseDescription no Scale"));
    stageTime = static_cast<float>(reader.GetFloat("DisplayTime", "AnimationComplex::ParseDescription no DisplayTime"));
    stage = 0;
    // A negative count, or one no file of the game comes near, is a corrupt
    // one: it is named with its key, as a missing one is. Read as none, the
    // effect was never spawned and the mission went on without its
    // explosions (or shots, or debris) and without a word.
    reader.RequireUsable("NumOfStages", count >= 0 && count <= MaxStages);

    // 2. Raster mode: the stages cut from a grid of cells.
    const TextString rasterName = name + "Raster";
    const bool raster = reader.SelectSection(rasterName.CStr()) != 0;
    std::int32_t x1 = 0, y1 = 0, width = 0, height = 0, numInX = 0;
    TextString rasterBlock;
    if (raster) {
        // The grid's keys, each needed to cut the stages from it (the block's
        // name is the file of its texture).
        static const char* const rasterKeys[6] = {"X1", "Y1", "Width", "Height", "NumInX", "ImgBlockName"};
        for (const char* key : rasterKeys)
            reader.RequireKey(key);
        x1 = reader.GetInt("X1", "AnimationComplex::ParseDescription no X1");
        y1 = reader.GetInt("Y1", "AnimationComplex::ParseDescription no Y1");
        width = reader.GetInt("Width", "AnimationComplex::ParseDescription no Width");
        height = reader.GetInt("Height", "AnimationComplex::ParseDescription no Height");
        numInX = reader.GetInt("NumInX", "AnimationComplex::ParseDescription no NumInX");
        rasterBlock = reader.GetString("ImgBlockName", "AnimationComplex::ParseDescription no ImgBlockName");
    }
    const std::int32_t halfWidth = width / 2;
    const std::int32_t halfHeight = height / 2;

    // 3. The stage array.
    stages.reset();
    stageCount = count;
    if (count > 0)
        stages = std::make_unique<AnimationStage[]>(static_cast<std::size_t>(count));

    // 4. Every stage's points and image block.
    std::int64_t x = x1, y = y1;
    std::int32_t column = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        AnimationStage& s = stages[static_cast<std::size_t>(i)];
        if (raster) {
            s.blockName = rasterBlock;
            const std::int64_t right = x + width - 1;
            const std::int64_t bottom = y + height - 1;
            const std::int64_t xs[5] = {x, right, right, x, x + halfWidth};
            const std::int64_t ys[5] = {y, y, bottom, bottom, y + halfHeight};
            for (int k = 0; k < 5; ++k) {
                s.px[k] = Wrap(xs[k]);
                s.py[k] = Wrap(ys[k]);
            }
            x += width;
            column += 1;
            if (numInX != 0) {
                if (column == numInX) {
                    y += height;
                    x = x1;
                    column = 0;
                }
            } else if (x + width > 255) {
                // Without a column count a row ends where the next cell would
                // leave the 256-texel block (and starts again at x 0, not X1).
                y += height;
                x = 0;
                column = 0;
            }
            x = Wrap(x);
            y = Wrap(y);
        } else {
            const TextString stageName = DescriptionReader::NumberedKey((name + "Stage").CStr(), i);
            // Without a grid the stage count names a section for each stage,
            // each with its points and block.
            reader.RequireSection(stageName.CStr());
            static const char* const xKeys[5] = {"X1", "X2", "X3", "X4", "XCenter"};
            static const char* const yKeys[5] = {"Y1", "Y2", "Y3", "Y4", "YCenter"};
            for (int k = 0; k < 5; ++k) {
                reader.RequireKey(xKeys[k]);
                reader.RequireKey(yKeys[k]);
            }
            reader.RequireKey("ImgBlockName");
            for (int k = 0; k < 5; ++k) {
                s.px[k] = reader.GetInt(xKeys[k], "AnimationComplex::ParseDescription no stage point");
                s.py[k] = reader.GetInt(yKeys[k], "AnimationComplex::ParseDescription no stage point");
            }
            s.blockName = reader.GetString("ImgBlockName", "AnimationComplex::ParseDescription no ImgBlockName");
        }
        LookUpBlock(s);
    }

    // 5. The radius: the farthest corner from its stage's centre, over all
    //    stages (in raster mode they all have the same size).
    radius = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        const AnimationStage& s = stages[static_cast<std::size_t>(i)];
        for (int k = 0; k < 4; ++k) {
            const double dx = static_cast<double>(s.px[k]) - s.px[4];
            const double dy = static_cast<double>(s.py[k]) - s.py[4];
            const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
            if (d > radius)
                radius = d;
        }
    }

    // 6. The positions for the description's scale.
    SetScale(baseScale);
    return 1;
}

void AnimationComplex::SetScale(float f)
{
    scale = f;
    for (std::int32_t i = 0; i < stageCount; ++i) {
        AnimationStage& s = stages[static_cast<std::size_t>(i)];
        const std::int64_t cx = s.px[4];
        const std::int64_t cy = s.py[4];
        for (int k = 0; k < 5; ++k) {
            s.positions[k].Set(static_cast<float>(s.px[k] - cx) * f, 0.0f, static_cast<float>(cy - s.py[k]) * f);
            s.u[k] = Wrap(static_cast<std::int64_t>(s.px[k]) * 65536 + 32768);
            s.v[k] = Wrap(static_cast<std::int64_t>(s.py[k]) * 65536 + 32768);
        }
    }
}

void AnimationComplex::Bind(ModelNode& boundNode)
{
    node = &boundNode;
    model = boundNode.GetModel();
    patch = model != nullptr ? dynamic_cast<PatchPatt_3D*>(model->GetPatch(0)) : nullptr;
}

void AnimationComplex::Reset()
{
    stage = 0;
    finished = 0;
    ApplyStage(0);
    timeLeft = stageTime;
}

void AnimationComplex::Advance(float dt)
{
    // 1. Time left: only the countdown.
    if (timeLeft > 0.0f) {
        timeLeft -= dt;
        return;
    }
    // An animation that cannot animate has nothing to step to (the program
    // looped for ever on a stage time of 0 or less).
    if (!Usable())
        return;
    // 2. The next stage, until its time has not run out yet; the overdrawn
    //    time carries over.
    const std::int32_t entry = stage;
    do {
        stage += 1;
        if (stage == stageCount) {
            finished = 1;
            stage = 0;
        }
        const float next = timeLeft + stageTime;
        // A stage time too small to change the time left (far below its
        // rounding step) could never end the loop: the stage starts afresh.
        timeLeft = next == timeLeft ? stageTime : next;
    } while (!(timeLeft > 0.0f));
    // 3. Shown only when the stage changed.
    if (stage != entry)
        ApplyStage(stage);
}

void AnimationComplex::ApplyStage(std::int32_t i)
{
    const AnimationStage* s = Stage(i);
    if (s == nullptr || model == nullptr)
        return;
    if (patch != nullptr) {
        if (TextureMapping* mapping = patch->Mapping()) {
            if (TextureBlock* block = mapping->Block()) {
                block->texture = s->texture;
                block->shadeTable = s->shadeTable;
                const std::size_t pairs = block->pairs.size() < 4 ? block->pairs.size() : 4;
                for (std::size_t k = 0; k < pairs; ++k) {
                    block->pairs[k].u = s->u[k];
                    block->pairs[k].v = s->v[k];
                }
            }
        }
    }
    VertexArray_3D& vertices = model->Positions();
    for (int k = 0; k < 4 && k < vertices.Count(); ++k)
        vertices.Set(k, s->positions[k]);
    model->ComputeBounds();
    if (node != nullptr)
        node->radius = node->modelRadius = model->Radius();
}
