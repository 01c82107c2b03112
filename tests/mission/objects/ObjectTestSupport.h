// What the tests of the scenario objects share: a scenario built without a
// description over a sea floor made in memory (flat, or the demo heights),
// the demo collision-type file in the scratch directory, and a small object
// kind derived from the abstract base.
#pragma once

#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <memory>
#include <vector>

namespace objecttest {

constexpr float Pi = Angle::kPi;
constexpr float Degree = Pi / 180.0f;

// An object kind of the tests: it does nothing in its update and reads its
// defense, offense and noise from the sections of the same names.
class TestObject : public ScenarioObject {
public:
    explicit TestObject(std::uint32_t kindBit = KindCraft, std::int32_t partyNumber = 1)
    {
        SetKind(kindBit, 0, partyNumber);
        InitCollisionMask();
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader& reader) override;
    std::int32_t LiftMode() const override { return liftMode; }

    std::int32_t liftMode = 0;
    std::int32_t births = 0;
};

// A model whose box is min .. max.
inline std::unique_ptr<Object_3D> BoxModel(const Vector& min, const Vector& max)
{
    auto model = std::make_unique<Object_3D>();
    model->Positions().Add(1, min.x, min.y, min.z);
    model->Positions().Add(2, max.x, max.y, max.z);
    model->ComputeBounds();
    return model;
}

class ObjectTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ScenarioObject::ForgetCollisionTypes();
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/collide.des",
                                                 fixturegen::CollideText(fixturegen::DemoCollisionTable()));
    }
    void TearDown() override
    {
        objects.clear();
        scenario.reset();
        ScenarioObject::ForgetCollisionTypes();
        MachineTest::TearDown();
    }

    // A scenario over a flat floor at height byte 20 on cells of 640 x 640
    // (height step 36: the floor at 720), or over the demo heights.
    Scenario& MakeScenario(bool demoFloor = false, float dt = 0.1f, float cell = 640.0f)
    {
        return MakeScenarioOver(
            demoFloor ? fixturegen::DemoSurfaceHeights() : terraintest::Heights([](int, int) { return 20; }), dt,
            cell);
    }
    Scenario& MakeScenarioOver(const std::vector<std::uint8_t>& heights, float dt = 0.1f, float cell = 640.0f)
    {
        scenario = std::make_unique<Scenario>(nullptr);
        scenario->UseSurface(terraintest::SurfaceOf(heights, {cell, cell, 36.0f}));
        scenario->SetTimeStep(1.0f / dt);
        scenario->SetTime(1.0f);
        return *scenario;
    }

    // A test object born into the scenario at the position (not entered
    // into the grid), with a box model of half side r.
    TestObject& Make(const Vector& at, std::uint32_t kindBit = ScenarioObject::KindCraft, std::int32_t party = 1,
                     float r = 40.0f)
    {
        objects.push_back(std::make_unique<TestObject>(kindBit, party));
        TestObject& object = *objects.back();
        object.Node().SetModel(BoxModel({-r, -r, -r}, {r, r, r}));
        object.Birth(*scenario);
        object.SetMotion(&at, nullptr, 0.0f);
        object.Node().UpdateTransform(0);
        return object;
    }

    std::unique_ptr<Scenario> scenario;
    std::vector<std::unique_ptr<TestObject>> objects;
};

} // namespace objecttest
