// Reads the 3D engine's records from arbitrary bytes: vertex arrays first
// (until one fails), then a tagged terrain reference, a bounding box and a
// camera. Counts in the records must be checked against the data: no read
// past it, no allocation larger than the file.
#include "base/files/File.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/VertexArray_3D.h"
#include "engine3d/view/BoundingBox.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("engine3d", data, size);
    if (!input)
        return 0;
    File& file = input.Open();
    for (int i = 0; i < 100; ++i) {
        VertexArray_3D vertices;
        if (!vertices.Read(file))
            break;
        // Exercise the result a little.
        if (vertices.Count() > 0) {
            Vector v;
            vertices.Get(vertices.Count() - 1, v);
            vertices.FindVector(v);
            vertices.Clone();
        }
    }
    SOB_TerrainReference reference;
    reference.TaggedRead(file);
    BoundingBox box;
    if (box.Read(file))
        box.ClipCode(Vector(0, 0, 0));
    PerspectiveCamera camera;
    if (camera.Read(file)) {
        ProjectedVertex p;
        camera.Project(Vector(1, 2, 3), p);
        camera.ClipCode(p);
    }
    return 0;
}
