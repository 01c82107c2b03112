// Model nodes: the tree and its radii, transforms of children, motion and
// its integration, aiming, mounting on a patch, camera placement, and the
// scene draw's order with its bound and the per-node shading mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/model/ModelNode.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/engine3d/support/ModelFixture.h"

using modeltest::DrawLog;
using modeltest::ShadingLog;

namespace {

constexpr float kHalfPi = Angle::kPi / 2.0f;

class ModelNodeTest : public modeltest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        DrawLog().clear();
        ShadingLog().clear();
        camera.SetViewport(nullptr, 320, 200);
        camera.SetCentre(320, 200);
        camera.SetViewAngle(1.2f);
        camera.nearPlane = 1.0f;
        camera.farPlane = 100000.0f;
    }

    PerspectiveCamera camera;
};

// A model of one point patch (logging its draws under the id) at (r, 0, 0):
// radius r.
std::unique_ptr<Object_3D> PointModel(int id, float r)
{
    auto model = std::make_unique<Object_3D>();
    model->Positions().Add(1, r, 0.0f, 0.0f);
    modeltest::AddRecordingPatch(*model, id, 1, {1});
    model->Prepare();
    return model;
}

void ExpectNear(const Vector& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

Vector Heading(float h)
{
    return Vector(h, 0.0f, 0.0f);
}

} // namespace

TEST_F(ModelNodeTest, TheTreeHoldsEightChildrenAndKeepsItsRoot)
{
    ModelNode root, other;
    ModelNode children[9];
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(root.AddChild(&children[i]), 1);
    EXPECT_EQ(root.AddChild(&children[8]), 0);
    EXPECT_EQ(root.GetChildCount(), 8);
    EXPECT_EQ(children[8].Parent(), nullptr);
    EXPECT_EQ(root.RemoveChild(&other), 0);

    // A grandchild's root is the top of the tree, also when its parent is
    // attached after it.
    ModelNode grandchild;
    ASSERT_EQ(children[8].AddChild(&grandchild), 1);
    EXPECT_EQ(grandchild.Root(), &children[8]);
    ASSERT_EQ(root.RemoveChild(&children[7]), 1);
    ASSERT_EQ(root.AddChild(&children[8]), 1);
    EXPECT_EQ(grandchild.Root(), &root);
    EXPECT_EQ(children[8].Root(), &root);

    // Removing the first of three: the last one takes its place.
    ModelNode top, a, b, c;
    top.AddChild(&a);
    top.AddChild(&b);
    top.AddChild(&c);
    ASSERT_EQ(top.RemoveChild(&a), 1);
    EXPECT_EQ(top.Child(0), &c);
    EXPECT_EQ(top.Child(1), &b);
    EXPECT_EQ(top.GetChildCount(), 2);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(a.Root(), &a);

    // Pre-order flattening, bounded by the list.
    ModelNode* list[16];
    ModelNode** end = root.Flatten(0, list, list + 16);
    ASSERT_EQ(end - list, 10);
    EXPECT_EQ(list[0], &root);
    EXPECT_EQ(list[7], &children[6]);
    EXPECT_EQ(list[8], &children[8]);
    EXPECT_EQ(list[9], &grandchild);
    EXPECT_EQ(root.Flatten(1, list, list + 16) - list, 1);
    EXPECT_EQ(root.Flatten(0, list, list + 4) - list, 4);
}

TEST_F(ModelNodeTest, DestroyedNodesLeaveNoDanglingRelatives)
{
    ModelNode root;
    auto a = std::make_unique<ModelNode>();
    auto b = std::make_unique<ModelNode>();
    ModelNode grandchild;
    root.SetModel(PointModel(0, 5.0f));
    b->SetModel(PointModel(1, 2.0f));
    root.AddChild(a.get());
    root.AddChild(b.get());
    b->AddChild(&grandchild);
    const Vector at(0.0f, 30.0f, 0.0f);
    b->SetMotion(&at, nullptr, 0.0f);
    root.ComputeRadius();
    EXPECT_FLOAT_EQ(root.radius, 32.0f);

    // A destroyed child leaves its parent, whose radii follow.
    b.reset();
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.Child(0), a.get());
    EXPECT_FLOAT_EQ(root.radius, 5.0f);
    EXPECT_EQ(grandchild.Parent(), nullptr);
    EXPECT_EQ(grandchild.Root(), &grandchild);

    // A destroyed parent turns its children into roots.
    ModelNode leaf;
    a->AddChild(&leaf);
    ASSERT_EQ(root.RemoveChild(a.get()), 1);
    {
        ModelNode parent;
        parent.AddChild(a.get());
        EXPECT_EQ(leaf.Root(), &parent);
    }
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->Root(), a.get());
    EXPECT_EQ(leaf.Root(), a.get());
    EXPECT_EQ(a->GetChildCount(), 1);
}

TEST_F(ModelNodeTest, RadiiIncludeTheChildrenAtTheirOffsets)
{
    ModelNode root, child, high;
    root.SetModel(PointModel(0, 5.0f));
    EXPECT_EQ(root.modelRadius, 5.0f);
    child.SetModel(PointModel(1, 2.0f));
    child.offset.Set(3.0f, 4.0f, 0.0f);
    root.AddChild(&child);
    EXPECT_FLOAT_EQ(root.radius, 7.0f);
    EXPECT_FLOAT_EQ(root.radiusXY, 7.0f);
    EXPECT_FLOAT_EQ(root.ComputeRadius(), 7.0f);

    high.SetModel(PointModel(2, 2.0f));
    high.offset.Set(0.0f, 0.0f, 12.0f);
    root.AddChild(&high);
    EXPECT_FLOAT_EQ(root.radius, 14.0f);
    EXPECT_FLOAT_EQ(root.radiusXY, 7.0f);
    root.RemoveChild(&high);
    EXPECT_FLOAT_EQ(root.radius, 7.0f);
    // LinkChild leaves the radii as they were.
    root.LinkChild(&high);
    EXPECT_FLOAT_EQ(root.radius, 7.0f);

    // Scaling the tree scales the models and the offsets.
    root.Scale(0, 2.0f, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(root.radius, 28.0f);
    EXPECT_FLOAT_EQ(child.offset.x, 6.0f);
    root.Scale(1, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(child.offset.x, 6.0f) << "only the node itself";
    EXPECT_FLOAT_EQ(root.modelRadius, 5.0f);

    // Without a model the radius is the children's.
    ModelNode empty;
    EXPECT_EQ(empty.ComputeRadius(), 0.0f);
    std::unique_ptr<Object_3D> taken = root.DetachModel();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(root.GetModel(), nullptr);
}

TEST_F(ModelNodeTest, AChildFollowsItsParentsTurnAndMove)
{
    ModelNode root, child;
    root.AddChild(&child);
    const Vector offset(0.0f, 10.0f, 0.0f);
    child.SetMotion(&offset, nullptr, 0.0f);
    const Vector quarter = Heading(kHalfPi);
    root.SetOrientation(&quarter, nullptr, 0.0f);
    root.UpdateTransform(0);
    ExpectNear(child.position, -10.0f, 0.0f, 0.0f);
    ExpectNear(child.displacement, -10.0f, 0.0f, 0.0f);
    ExpectNear(child.forward, -1.0f, 0.0f, 0.0f);

    root.SetPosition(ModelNode::kAllAxes, Vector(5.0f, 1.0f, 2.0f));
    root.UpdateTransform(0);
    ExpectNear(child.position, -5.0f, 1.0f, 2.0f);
    ExpectNear(child.displacement, 5.0f, 1.0f, 2.0f);
    // onlySelf: the children stay where they were.
    root.SetPosition(ModelNode::kAxisX, Vector(50.0f, 0.0f, 0.0f));
    root.UpdateTransform(1);
    ExpectNear(child.position, -5.0f, 1.0f, 2.0f);

    // The child's own heading adds to the parent's.
    const Vector back = Heading(kHalfPi);
    child.SetOrientation(&back, nullptr, 0.0f);
    root.UpdateTransform(0);
    ExpectNear(child.forward, 0.0f, -1.0f, 0.0f);

    // World and local points of a root are each other's inverse.
    const Vector turn(0.7f, -0.3f, 0.2f);
    root.SetOrientation(&turn, nullptr, 0.0f);
    Vector world, local;
    root.LocalToWorld(Vector(1.0f, 2.0f, 3.0f), world);
    root.WorldToLocal(world, local);
    ExpectNear(local, 1.0f, 2.0f, 3.0f);
}

TEST_F(ModelNodeTest, PositionsAndTranslationsOfRootsAndChildren)
{
    ModelNode root, child;
    root.AddChild(&child);
    // A child is not placed by SetPosition.
    child.SetPosition(ModelNode::kAllAxes, Vector(1.0f, 2.0f, 3.0f));
    ExpectNear(child.position, 0.0f, 0.0f, 0.0f);
    ExpectNear(child.offset, 0.0f, 0.0f, 0.0f);
    child.Translate(ModelNode::kAxisY, Vector(1.0f, 2.0f, 3.0f));
    ExpectNear(child.offset, 0.0f, 2.0f, 0.0f);

    root.SetPosition(ModelNode::kAllAxes, Vector(1.0f, 1.0f, 1.0f));
    root.SetPosition(ModelNode::kAxisX | ModelNode::kAxisZ, Vector(4.0f, 9.0f, 3.0f));
    ExpectNear(root.position, 4.0f, 1.0f, 3.0f);
    ExpectNear(root.previousPosition, 1.0f, 1.0f, 1.0f);
    ExpectNear(root.displacement, 3.0f, 1.0f, 2.0f);  // y keeps the earlier step
    root.Translate(ModelNode::kAxisZ, Vector(1.0f, 1.0f, -1.0f));
    ExpectNear(root.position, 4.0f, 1.0f, 2.0f);
    ExpectNear(root.displacement, 3.0f, 1.0f, -1.0f);

    // A jump records no movement.
    const Vector jump(100.0f, 0.0f, 0.0f), direction(0.0f, 3.0f, 4.0f);
    root.SetMotion(&jump, &direction, 10.0f);
    ExpectNear(root.displacement, 0.0f, 0.0f, 0.0f);
    ExpectNear(root.velocity, 0.0f, 6.0f, 8.0f);
    EXPECT_EQ(root.speed, 10.0f);
    const Vector none(0.0f, 0.0f, 0.0f);
    root.SetMotion(nullptr, &none, 10.0f);
    EXPECT_EQ(root.speed, 0.0f);
}

TEST_F(ModelNodeTest, IntegrationSteps)
{
    ModelNode node;
    node.acceleration.Set(2.0f, 0.0f, 0.0f);
    node.Integrate(ModelNode::kAxisX, 1.0f);
    ExpectNear(node.velocity, 2.0f, 0.0f, 0.0f);
    EXPECT_EQ(node.position.x, 3.0f) << "2 * 1 + 2 * 0.5";
    EXPECT_EQ(node.acceleration.x, 0.0f);
    EXPECT_EQ(node.speed, 2.0f);
    node.Integrate(ModelNode::kAxisX, 1.0f);
    EXPECT_EQ(node.position.x, 5.0f);
    EXPECT_EQ(node.displacement.x, 2.0f);

    // Mode 1 ignores the acceleration; no axes move nothing but still clear
    // the acceleration and the displacement.
    node.acceleration.Set(7.0f, 7.0f, 7.0f);
    node.velocity.Set(1.0f, -1.0f, 0.5f);
    node.Integrate(1 | ModelNode::kAxisX | ModelNode::kAxisY, 2.0f);
    ExpectNear(node.position, 7.0f, -2.0f, 0.0f);
    node.acceleration.Set(7.0f, 7.0f, 7.0f);
    node.Integrate(0, 1.0f);
    ExpectNear(node.acceleration, 0.0f, 0.0f, 0.0f);
    ExpectNear(node.displacement, 0.0f, 0.0f, 0.0f);
    ExpectNear(node.position, 7.0f, -2.0f, 0.0f);
    node.Integrate(5 | ModelNode::kAllAxes, 1.0f);
    ExpectNear(node.position, 7.0f, -2.0f, 0.0f);

    // A child integrates its offset.
    ModelNode root, child;
    root.AddChild(&child);
    child.velocity.Set(0.0f, 0.0f, 3.0f);
    child.Integrate(1 | ModelNode::kAxisZ, 2.0f);
    EXPECT_EQ(child.offset.z, 6.0f);

    // Rotation: heading and pitch by their rates; a root's frame follows.
    node.angularVelocity[0] = 1.0f;
    node.angularVelocity[1] = 0.2f;
    node.IntegrateRotation(1 | ModelNode::kAxisX, 0.5f);
    EXPECT_FLOAT_EQ(node.heading.value, 0.5f);
    EXPECT_EQ(node.pitch.value, 0.0f);
    ExpectNear(node.forward, -std::sin(0.5f), std::cos(0.5f), 0.0f);
    node.angularAcceleration[1] = 2.0f;
    node.IntegrateRotation(ModelNode::kAxisY, 1.0f);
    EXPECT_FLOAT_EQ(node.angularVelocity[1], 2.2f);
    EXPECT_FLOAT_EQ(node.pitch.value, Angle::Wrap(3.2f));
    EXPECT_EQ(node.angularAcceleration[1], 0.0f);
    node.StopRotation(ModelNode::kAxisX);
    EXPECT_EQ(node.angularVelocity[0], 0.0f);
    EXPECT_FLOAT_EQ(node.angularVelocity[1], 2.2f);
    node.velocity.Set(3.0f, 4.0f, 0.0f);
    node.StopMotion(ModelNode::kAxisX);
    EXPECT_EQ(node.speed, 4.0f);
}

// A turn that leaves an angle's value as it was keeps the numbers only when
// they are the ones the angle computed for that value; whatever else is
// there (numbers others wrote, a negative zero) comes out as a fresh Set
// gives it.
TEST_F(ModelNodeTest, ATurnByNothingLeavesTheNumbersASetWouldWrite)
{
    const auto expectSetOf = [](const Angle& angle, float value, const char* what) {
        const Angle fresh(value);
        EXPECT_EQ(std::signbit(angle.value), std::signbit(fresh.value)) << what;
        EXPECT_EQ(angle.value, fresh.value) << what;
        EXPECT_EQ(std::signbit(angle.sine), std::signbit(fresh.sine)) << what;
        EXPECT_EQ(angle.sine, fresh.sine) << what;
        EXPECT_EQ(std::signbit(angle.negSine), std::signbit(fresh.negSine)) << what;
        EXPECT_EQ(angle.negSine, fresh.negSine) << what;
        EXPECT_EQ(angle.cosine, fresh.cosine) << what;
        EXPECT_EQ(angle.cosine2, fresh.cosine2) << what;
    };
    const std::int32_t still = 1 | ModelNode::kAllAxes;

    ModelNode node;
    // A new node's angles hold +0 as their negated sine; the first turn by
    // nothing writes -0 there, as Set does.
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.heading, 0.0f, "new node");

    // Turned, then still: the computed numbers stay.
    node.angularVelocity[0] = 0.5f;
    node.IntegrateRotation(still, 1.0f);
    node.angularVelocity[0] = 0.0f;
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.heading, 0.5f, "turned, then still");

    // Numbers written by others for the same value are recomputed.
    node.heading.sine = 0.25f;
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.heading, 0.5f, "sine written");
    node.heading.cosine2 = 0.0f;
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.heading, 0.5f, "second cosine written");

    // Another value written without its numbers (as GetAngles leaves the
    // pitch: the sine is the matrix entry).
    node.pitch.value = 0.3f;
    node.pitch.sine = 0.2955f;
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.pitch, 0.3f, "value written");

    // A negative zero becomes +0 with its numbers, as value + 0 does.
    node.roll.Set(-0.0f);
    ASSERT_TRUE(std::signbit(node.roll.sine));
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.roll, 0.0f, "negative zero");

    // Out of range after a Read: the still turn wraps it.
    node.heading.value = 4.0f;
    node.IntegrateRotation(still, 1.0f);
    expectSetOf(node.heading, Angle::Wrap(4.0f), "out of range");
}

TEST_F(ModelNodeTest, AimingAngles)
{
    ModelNode node;
    const Vector pivot(0.0f, 0.0f, 0.0f);
    struct Case {
        Vector target;
        float azimuth, elevation;
    };
    const Case cases[] = {
        {{0.0f, 10.0f, 0.0f}, 0.0f, 0.0f},
        {{-10.0f, 0.0f, 0.0f}, kHalfPi, 0.0f},    // left
        {{10.0f, 0.0f, 0.0f}, -kHalfPi, 0.0f},    // right
        {{0.0f, 10.0f, 10.0f}, 0.0f, kHalfPi / 2.0f},
        {{10.0f, 10.0f, -10.0f * std::sqrt(2.0f)}, -kHalfPi / 2.0f, -kHalfPi / 2.0f},
    };
    for (const Case& c : cases) {
        float azimuth = 9.0f, elevation = 9.0f;
        node.AimAngles(pivot, c.target, azimuth, elevation);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-5) << c.target.x;
        EXPECT_NEAR(elevation, c.elevation, 1e-5) << c.target.x;
        float single = 9.0f;
        node.AzimuthTo(pivot, c.target, single);
        EXPECT_EQ(single, azimuth);
        node.ElevationTo(pivot, c.target, single);
        EXPECT_EQ(single, elevation);
    }
    // Turned to face -x, about a pivot off the origin.
    const Vector quarter = Heading(kHalfPi);
    node.SetOrientation(&quarter, nullptr, 0.0f);
    float azimuth = 9.0f;
    node.AzimuthTo(Vector(5.0f, 5.0f, 0.0f), Vector(-5.0f, 5.0f, 0.0f), azimuth);
    EXPECT_NEAR(azimuth, 0.0f, 1e-5);
    node.AzimuthTo(Vector(5.0f, 5.0f, 0.0f), Vector(5.0f, -5.0f, 0.0f), azimuth);
    EXPECT_NEAR(azimuth, kHalfPi, 1e-5) << "-y is on the left of a node facing -x";

    // The heading change toward a point: the short way round.
    ModelNode turner;
    float turn = 0.0f;
    turner.TurnAngleTo(Vector(-10.0f, 10.0f, 0.0f), turn);
    EXPECT_NEAR(turn, kHalfPi / 2.0f, 1e-6);
    const Vector nearlyBack = Heading(3.0f);
    turner.SetOrientation(&nearlyBack, nullptr, 0.0f);
    turner.TurnAngleTo(Vector(1.0f, -10.0f, 0.0f), turn);
    EXPECT_NEAR(turn, std::atan2(-1.0f, -10.0f) - 3.0f + 2.0f * Angle::kPi, 1e-5);
}

TEST_F(ModelNodeTest, MountingOnAPatch)
{
    ModelNode tower, turret;
    Object_3D* cube = Model("cube.mod");
    ASSERT_NE(cube, nullptr);
    tower.SetModel(cube->Clone());
    // The top face (+z, key 1044), a line along z through (10, 5).
    ASSERT_EQ(turret.MountOnPatch(tower, Vector(10.0f, 5.0f, 0.0f), 0.0f, 0, 1044), 1);
    ExpectNear(turret.offset, 10.0f, 5.0f, 40.0f);
    ExpectNear(turret.forward, 0.0f, 1.0f, 0.0f);
    // Alpha turns the forward axis in the patch's plane (toward -x).
    ASSERT_EQ(turret.MountOnPatch(tower, Vector(10.0f, 5.0f, 0.0f), kHalfPi, 0, 1044), 1);
    ExpectNear(turret.forward, -1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(turret.heading.value, kHalfPi, 1e-6);
    // The front face (-y, key 1033), a line along y.
    ASSERT_EQ(turret.MountOnPatch(tower, Vector(3.0f, 0.0f, -7.0f), 0.0f, 1, 1033), 1);
    ExpectNear(turret.offset, 3.0f, -40.0f, -7.0f);
    // The +x face (key 1000), a line along x.
    ASSERT_EQ(turret.MountOnPatch(tower, Vector(0.0f, 6.0f, 8.0f), 0.0f, 2, 1000), 1);
    ExpectNear(turret.offset, 40.0f, 6.0f, 8.0f);
    // No such patch, no model, no such plane: the node is left as it was.
    EXPECT_EQ(turret.MountOnPatch(tower, Vector(0.0f, 0.0f, 0.0f), 0.0f, 0, 4711), 0);
    EXPECT_EQ(turret.MountOnPatch(turret, Vector(0.0f, 0.0f, 0.0f), 0.0f, 0, 1044), 0);
    EXPECT_EQ(turret.MountOnPatch(tower, Vector(0.0f, 0.0f, 0.0f), 0.0f, 3, 1044), 0);
    ExpectNear(turret.offset, 40.0f, 6.0f, 8.0f);

    // On a slope the node stands along the patch normal once attached.
    const float a = 0.5f;
    const Vector e1(0.0f, 20.0f, 0.0f), e2(20.0f * std::cos(a), 0.0f, -20.0f * std::sin(a));
    auto roof = std::make_unique<Object_3D>();
    roof->Positions().Add(1, e1 - e2);
    roof->Positions().Add(2, e1 + e2);
    roof->Positions().Add(3, e2 - e1);
    roof->Positions().Add(4, Vector(0.0f, 0.0f, 0.0f) - e1 - e2);
    modeltest::AddRecordingPatch(*roof, 1, 77, {1, 2, 3, 4});
    roof->Prepare();
    ModelNode house, vane;
    house.SetModel(std::move(roof));
    ASSERT_EQ(vane.MountOnPatch(house, Vector(0.0f, 0.0f, 0.0f), 0.0f, 0, 77), 1);
    house.AddChild(&vane);
    house.UpdateTransform(0);
    Vector up;
    vane.worldRotation.GetColumnZ(up);
    ExpectNear(up, std::sin(a), 0.0f, std::cos(a));
    ExpectNear(vane.forward, 0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(vane.worldRotation.Determinant(), 1.0f, 1e-5);
}

TEST_F(ModelNodeTest, TheCameraTakesTheNodesPlaceAndAngles)
{
    ModelNode node;
    node.SetPosition(ModelNode::kAllAxes, Vector(1.0f, 2.0f, 3.0f));
    const Vector angles(0.3f, -0.2f, 0.1f);
    node.SetOrientation(&angles, nullptr, 0.0f);
    EXPECT_EQ(node.PlaceCamera(camera), 1);
    ExpectNear(camera.position, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(camera.heading.value, node.heading.value);
    EXPECT_EQ(camera.roll.sine, node.roll.sine);
    Vector cameraForward;
    camera.rotation.GetColumnY(cameraForward);
    ExpectNear(cameraForward, node.forward.x, node.forward.y, node.forward.z);

    ModelNode follower;
    follower.roll.Set(0.5f);
    follower.TakeCameraAngles(camera);
    EXPECT_EQ(follower.heading.value, 0.3f);
    EXPECT_EQ(follower.pitch.value, -0.2f);
    EXPECT_EQ(follower.roll.value, 0.5f);
}

TEST_F(ModelNodeTest, TheSceneDrawsNearestFirstInFrontToBackMode)
{
    // A root and three children ahead of the camera at rising distances in
    // the order 2, 0 (root), 3, 1.
    ModelNode root, c1, c2, c3;
    root.SetModel(PointModel(0, 1.0f));
    c1.SetModel(PointModel(1, 1.0f));
    c2.SetModel(PointModel(2, 1.0f));
    c3.SetModel(PointModel(3, 1.0f));
    root.AddChild(&c1);
    root.AddChild(&c2);
    c2.AddChild(&c3);
    const Vector o1(0.0f, 300.0f, 0.0f), o2(0.0f, -100.0f, 0.0f), o3(0.0f, 200.0f, 0.0f);
    c1.SetMotion(&o1, nullptr, 0.0f);
    c2.SetMotion(&o2, nullptr, 0.0f);
    c3.SetMotion(&o3, nullptr, 0.0f);
    root.SetPosition(ModelNode::kAllAxes, Vector(0.0f, 200.0f, 0.0f));
    root.UpdateTransform(0);
    ExpectNear(c3.position, 0.0f, 300.0f, 0.0f);

    SetRasterTextureMode(1);
    root.Draw(camera);
    EXPECT_EQ(DrawLog(), (std::vector<int>{2, 0, 3, 1}));
    DrawLog().clear();
    SetRasterTextureMode(0);
    root.Draw(camera);
    EXPECT_EQ(DrawLog(), (std::vector<int>{1, 3, 0, 2}));

    // Equal distances keep the flattened order.
    const Vector o3b(0.0f, 400.0f, 0.0f);
    c3.SetMotion(&o3b, nullptr, 0.0f);
    root.UpdateTransform(0);
    ExpectNear(c3.position, c1.position.x, c1.position.y, c1.position.z);
    DrawLog().clear();
    SetRasterTextureMode(1);
    root.Draw(camera);
    EXPECT_EQ(DrawLog(), (std::vector<int>{2, 0, 1, 3}));

    // A node without children draws its own model only.
    DrawLog().clear();
    c1.Draw(camera);
    EXPECT_EQ(DrawLog(), (std::vector<int>{1}));
}

TEST_F(ModelNodeTest, ANodesShadingModeHoldsForItsModelOnly)
{
    VECT& vect = RenderContext();
    vect.shadingMode = 1;
    SetRasterShadingMode(1);
    ModelNode root, child;
    root.SetModel(PointModel(0, 1.0f));
    child.SetModel(PointModel(1, 1.0f));
    root.AddChild(&child);
    const Vector ahead(0.0f, 100.0f, 0.0f);
    child.SetMotion(&ahead, nullptr, 0.0f);
    root.SetPosition(ModelNode::kAllAxes, Vector(0.0f, 50.0f, 0.0f));
    root.UpdateTransform(0);
    child.shadingMode = 2;
    SetRasterTextureMode(1);
    root.Draw(camera);
    EXPECT_EQ(DrawLog(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ShadingLog(), (std::vector<int>{11, 22}));
    EXPECT_EQ(vect.shadingMode, 1);
    EXPECT_EQ(GetRasterState().shadingMode, 1);
}

TEST_F(ModelNodeTest, TheSceneDrawSortsATreeOfAtMostTwentyNodes)
{
    // 1 + 8 + 24 nodes: the first 20 in flattened order are drawn.
    ModelNode root;
    ModelNode children[8];
    ModelNode grandchildren[24];
    int id = 0;
    root.SetModel(PointModel(id++, 1.0f));
    for (int i = 0; i < 8; ++i) {
        children[i].SetModel(PointModel(id++, 1.0f));
        root.AddChild(&children[i]);
        for (int k = 0; k < 3; ++k) {
            ModelNode& g = grandchildren[3 * i + k];
            g.SetModel(PointModel(id++, 1.0f));
            children[i].AddChild(&g);
        }
    }
    root.SetPosition(ModelNode::kAllAxes, Vector(0.0f, 100.0f, 0.0f));
    root.UpdateTransform(0);
    root.Draw(camera);
    EXPECT_EQ(DrawLog().size(), 20u);
    std::vector<int> sorted = DrawLog();
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}
