// Objects for the collision tests: a wall (one square polygon facing -x),
// objects with a given node radius, and moving an object through one
// frame's motion.
#pragma once

#include "engine3d/model/PatchNorm_3D.h"
#include "tests/mission/sensors/SensorTestSupport.h"

#include <memory>

namespace collisiontest {

// A model of one square in the plane x = 0, y and z from -h to h, facing
// -x (the side a sphere coming from the west meets).
inline std::unique_ptr<Object_3D> WallModel(float h)
{
    auto model = std::make_unique<Object_3D>();
    // Corners in the order that makes the plane's normal point to -x.
    const Vector corners[4] = {{0.0f, h, -h}, {0.0f, h, h}, {0.0f, -h, h}, {0.0f, -h, -h}};
    auto patch = std::make_unique<PatchNorm_3D>();
    patch->AllocateCorners(1, 4);
    for (int i = 0; i < 4; ++i) {
        model->Positions().Add(100 + i, corners[i]);
        patch->Corner(i)->second = 100 + i;
    }
    std::unique_ptr<Patch_3D> base = std::move(patch);
    model->AddPatch(base, 1, model->Positions());
    model->ComputeBounds();
    return model;
}

class CollisionTest : public sensortest::SensorTest {
protected:
    // An object of the kind at the place whose node has no model and the
    // given radius (collision radius scale 1).
    objecttest::TestObject& Ball(const Vector& at, float radius, std::uint32_t kindBit = ScenarioObject::KindShot,
                                 std::int32_t party = 2)
    {
        objecttest::TestObject& object = Make(at, kindBit, party);
        object.Node().SetModel(nullptr);
        object.Node().radius = radius;
        object.radiusScale = 1.0f;
        return object;
    }
    // A wall of half side 100 at the place.
    objecttest::TestObject& Wall(const Vector& at, std::uint32_t kindBit = ScenarioObject::KindBuilding,
                                 std::int32_t party = 3)
    {
        objecttest::TestObject& object = Make(at, kindBit, party);
        object.Node().SetModel(WallModel(100.0f));
        object.Node().UpdateTransform(0);
        object.radiusScale = 1.0f;
        return object;
    }
    // One frame's motion by the offset at the given speed: the previous
    // position is where it stood, the speed the node's.
    static void Move(ScenarioObject& object, const Vector& offset, float speed)
    {
        object.Node().Translate(ModelNode::kAllAxes, offset);
        object.Node().SetMotion(nullptr, &offset, speed);
    }
};

} // namespace collisiontest
