// One frame of 50 models of 100 textured patches each (the generated ball),
// spread over a 640 x 480 16-bit view at distances from 500 to 2300, drawn
// nearest first through the coverage rows as the mission draws its scene:
// transform, clip flags and facing, lighting, the octant walk and the span
// fillers, then the background fill. Affine and perspective, flat and
// gouraud. Target: under 2 ms per frame.
#include "bench/FrameCopy.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/persistence/ClassFactory.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/ModelFixtures.h"

namespace {

// The buffer below is 2 * kWidth wide because each pixel of the 16-bit view takes two bytes, so
// one row is 1280 bytes.
constexpr int kWidth = 640, kHeight = 480;
constexpr int kModels = 50;

// One clone of the ball with its placement. distance is its length from the origin and is used
// only to sort the models nearest first.
struct Placed {
    std::unique_ptr<Object_3D> model;
    Vector position;
    Matrix rotation;
    float distance;
};

// Members are built in declaration order, and each takes a pointer to the one before it: pixels,
// then canvas, then camera. Reordering them would hand a constructor an unbuilt object.
struct ModelScene {
    PixelBuffer pixels{2 * kWidth, kHeight};
    Canvas canvas{&pixels, 0, 0, kWidth, kHeight};
    PerspectiveCamera camera{&canvas, kWidth, kHeight};
    std::unique_ptr<Texture_3D> texture;
    std::unique_ptr<ShadeTable_3D> table;
    std::vector<Placed> models;
    // Stays 0 if the ball fails to load. RunFrame refuses any count but 100.
    int32_t patches = 0;

    ModelScene()
    {
        RegisterEngine3dClasses();
        CreateRenderContext();
        VECT& vect = RenderContext();
        // Must follow CreateRenderContext, since every setting here goes to the context it
        // creates. Front to back matches the sort at the end of the constructor.
        vect.SetColourMode(2);
        vect.frontToBack = 1;
        vect.lightingOn = 1;
        vect.rasterView.subdivision = 5;
        SetRasterTextureMode(1);
        // The coverage rows. Frame resets them, the models draw against them, and the background
        // fill covers what is left.
        canvas.SetAttachment(new SpanMask(kWidth, kHeight));
        camera.SetViewAngle(1.4f);
        camera.nearPlane = 10.0f;
        camera.farPlane = 4000.0f;
        camera.depthCue.SetRange(100.0f, 3000.0f, 1.0f);
        // Called after the angle, planes and depth cue are set, and before the raster view takes
        // the camera.
        camera.UpdateView();
        vect.rasterView.SetCamera(&camera);

        // The generated ball read through the factory, its patches given one
        // texture and one table.
        const std::string path =
            (std::filesystem::temp_directory_path() / ("undersea-bench-ball-" + std::to_string(::getpid()) + ".mod"))
                .string();
        // The file name carries the process id, so two runs at once write different files. The
        // file is removed right after it is read back.
        fixturegen::LeWriter w;
        w.Bytes(fixturegen::ModelFile(fixturegen::BallModel(50.0f, 10, 8, "rock")));
        w.SaveTo(path);
        std::unique_ptr<TaggedObject> object = CreateObjectFromFile(path.c_str());
        std::remove(path.c_str());
        auto* ball = dynamic_cast<Object_3D*>(object.get());
        // A file that does not yield an Object_3D leaves models empty and patches at 0, and
        // RunFrame then skips with an error.
        if (ball == nullptr)
            return;
        texture = std::make_unique<Texture_3D>(8);
        const std::vector<uint8_t> texels = fixturegen::DemoTexels("rock");
        std::copy(texels.begin(), texels.end(), texture->Texels());
        auto* palette = new Palette();
        const std::vector<uint8_t> rgb = fixturegen::EnginePalette();
        // Entry i reads rgb[3i], rgb[3i+1] and rgb[3i+2], so the loop needs 768 bytes.
        for (int i = 0; i < 256; ++i)
            palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
        table = std::make_unique<ShadeTable_3D>(2, palette);
        // Every patch is given the shared texture and table before the loop below clones the ball.
        for (int32_t j = 0; j < ball->PatchCount(); ++j) {
            TextureBlock* block = static_cast<PatchPatt_3D*>(ball->GetPatch(j))->Mapping()->Block();
            block->texture = texture.get();
            block->shadeTable = table.get();
        }
        patches = ball->PatchCount();

        // Ten columns and five rows, each a step farther away, turned.
        for (int i = 0; i < kModels; ++i) {
            Placed p;
            p.model = ball->Clone();
            // For i = 0: column 0, row 0 and y = 500, so x = -4.5 * 500 * 0.17 = -382.5, z = -2 *
            // 500 * 0.16 = -160, and distance = sqrt(146306.25 + 250000 + 25600) ≈ 649.5. y
            // reaches 500 + 36 * 49 = 2264.
            const int column = i % 10, row = i / 10;
            const float y = 500.0f + 36.0f * static_cast<float>(i);
            p.position.Set((static_cast<float>(column) - 4.5f) * y * 0.17f, y,
                           (static_cast<float>(row) - 2.0f) * y * 0.16f);
            p.rotation.SetRotation(Angle(0.3f * static_cast<float>(i)), Angle(0.2f), Angle(0.0f));
            p.distance = std::sqrt(p.position.SquaredLength());
            models.push_back(std::move(p));
        }
        // The lateral offsets grow with y and change with column, so this ascending sort, not i,
        // sets the drawing order.
        std::sort(models.begin(), models.end(),
                  [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    }

    // The raster view is unbound here because camera, a member, is destroyed after this body. The
    // models are released before the context goes.
    ~ModelScene()
    {
        RenderContext().rasterView.SetCamera(nullptr);
        models.clear();
        DestroyRenderContext();
    }

    // Each frame starts with empty coverage rows, so the models draw in sorted order, and the fill
    // afterwards reaches only the pixels they left uncovered.
    void Frame()
    {
        canvas.Attachment()->ResetRows();
        for (Placed& p : models)
            p.model->Draw(p.position, p.rotation, camera);
        canvas.Attachment()->Fill(canvas, 1, 0x0A47);
    }
};

// affine 1/0, shading 1 flat / 2 gouraud
void RunFrame(benchmark::State& state, int32_t affine, int32_t shading)
{
    ModelScene scene;
    // The generated ball has 100 patches. Any other count, including 0 after a failed load, skips
    // the run.
    if (scene.patches != 100) {
        state.SkipWithError("the generated ball did not load");
        return;
    }
    // These settings come after the scene is built because its constructor creates the render
    // context.
    VECT& vect = RenderContext();
    vect.affineMapping = affine;
    vect.shadingMode = shading;
    SetRasterShadingMode(shading);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        scene.Frame();
        // Keeps the drawn pixels observable so that the frame's work is not discarded.
        benchmark::DoNotOptimize(scene.pixels.Pixels());
    }
    state.counters["models"] = kModels;
    // 50 models of 100 patches give 5000.
    state.counters["patches"] = kModels * scene.patches;
    copies.Report(state);
}

void BM_ModelFrameAffineFlat(benchmark::State& state) { RunFrame(state, 1, 1); }
void BM_ModelFrameAffineGouraud(benchmark::State& state) { RunFrame(state, 1, 2); }
void BM_ModelFramePerspectiveFlat(benchmark::State& state) { RunFrame(state, 0, 1); }
void BM_ModelFramePerspectiveGouraud(benchmark::State& state) { RunFrame(state, 0, 2); }

} // namespace

BENCHMARK(BM_ModelFrameAffineFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFrameAffineGouraud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFramePerspectiveFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFramePerspectiveGouraud)->Unit(benchmark::kMicrosecond);
