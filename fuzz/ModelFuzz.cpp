// Reads a .mod file from arbitrary bytes through the class-tag factory. A
// record that cannot be read whole gives no model; a model that reads must
// be safe to clone, scale, write, intersect, hang on a node and draw in 16-
// and 8-bit colour (its textured patches get a texture and a table of their
// own, so that the drawers run on the fuzzed corners and texture
// coordinates).
#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/Intersect.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 64, kHeight = 48;

void Exercise(Object_3D& model)
{
    static Texture_3D texture(8);
    static ShadeTable_3D table(2, new Palette());
    for (int32_t j = 0; j < model.PatchCount(); ++j) {
        auto* patch = dynamic_cast<PatchPatt_3D*>(model.GetPatch(j));
        if (patch != nullptr && patch->Mapping() != nullptr && patch->Mapping()->Block() != nullptr) {
            patch->Mapping()->Block()->texture = &texture;
            patch->Mapping()->Block()->shadeTable = &table;
        }
    }

    const Box_3D& box = model.Box();
    const Vector centre = (box.min + box.max) * 0.5f;
    const Vector far = box.max - box.min;
    Vector point;
    float t = 0.0f;
    int patchIndex = 0;
    Plane_3D plane;
    IntersectSegmentModel(Segment_3D(box.min - far, box.max + far), model, point, t, patchIndex);
    IntersectSegmentModel(Segment_3D(centre - Vector(0, far.y + 1, 0), centre), model, point, t, patchIndex);
    IntersectMovingSphereModel(box.min - far, centre, 3.0f, model, point, t, patchIndex, plane);

    VECT& vect = RenderContext();
    PixelBuffer pixels(2 * kWidth, kHeight);
    Canvas canvas(&pixels, 0, 0, kWidth, kHeight);
    canvas.SetAttachment(new SpanMask(kWidth, kHeight));
    PerspectiveCamera camera(&canvas, kWidth, kHeight);
    camera.SetViewAngle(1.2f);
    camera.nearPlane = 1.0f;
    camera.farPlane = 100000.0f;
    camera.position = centre - Vector(0.0f, model.Radius() * 2.0f + 10.0f, 0.0f);
    vect.rasterView.SetCamera(&camera);
    ModelNode node, child;
    node.SetModel(model.Clone());
    const Vector offset(1.0f, 2.0f, 3.0f);
    node.AddChild(&child);
    child.SetMotion(&offset, nullptr, 0.0f);
    child.SetModel(model.Clone());
    child.shadingMode = 1;
    node.UpdateTransform(0);
    for (int32_t mode : {1, 2}) {
        vect.shadingMode = mode;
        vect.affineMapping = mode == 1 ? 1 : 0;
        canvas.Attachment()->ResetRows();
        model.Draw(centre, Matrix(), camera);
        node.Draw(camera);
    }
    // The untextured drawers (points, lines, flat and gouraud polygons) run
    // in 8-bit colour only.
    vect.SetColourMode(0);
    for (int32_t mode : {1, 2}) {
        vect.shadingMode = mode;
        canvas.Attachment()->ResetRows();
        model.Draw(centre, Matrix(), camera);
    }
    vect.SetColourMode(2);
    vect.rasterView.SetCamera(nullptr);
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterEngine3dClasses();
        RenderContext().SetColourMode(2);
        SetRasterTextureMode(1);
        return true;
    }();
    (void)registered;
    fuzzinput::ScratchInput input("model", data, size, ".mod");
    if (!input)
        return 0;
    const std::string copy = input.Beside(".out");
    std::unique_ptr<TaggedObject> object = CreateObjectFromFile(input.Path());
    if (auto* model = dynamic_cast<Object_3D*>(object.get())) {
        std::unique_ptr<Object_3D> clone = model->Clone();
        clone->Scale(2.0f, 1.0f, 0.5f);
        Exercise(*model);
        File out;
        out.Create(copy.c_str());
        model->TaggedWrite(out);
        out.Close();
    }
    return 0;
}
