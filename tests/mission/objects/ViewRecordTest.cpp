// An object's place relative to the camera.
#include "mission/objects/ViewRecord.h"

#include "engine3d/math/Angle.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/mission/objects/ObjectTestSupport.h"

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

class ViewRecordTest : public objecttest::ObjectTest {};

TEST_F(ViewRecordTest, ACameraLookingWestSeesAnObjectToTheNorthOnItsRight)
{
    // The camera at (1000, 2000, 500) turned a quarter left (looking west);
    // the object 1000 north and 100 east of it, 50 higher: 1000 to the
    // right, 100 behind, 50 up.
    PerspectiveCamera camera;
    camera.position = Vector(1000.0f, 2000.0f, 500.0f);
    // A heading of a quarter turn (pi/2) points the camera west, so north lies to its right.
    camera.heading.Set(Angle::kPi / 2.0f);
    camera.UpdateView();
    TestObject craft(SO::KindCraft);
    const Vector at(1100.0f, 3000.0f, 550.0f);
    // Only a position is given, with no velocity and zero speed, so the object stands at the
    // point.
    craft.SetMotion(&at, nullptr, 0.0f);
    ViewRecord& view = craft.view;
    view.Update(craft, camera);
    // The heading position turns the offset by the heading alone and sets its height to 0.
    EXPECT_NEAR(view.headingPosition.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(view.headingPosition.y, -100.0f, 1e-3f);
    EXPECT_EQ(view.headingPosition.z, 0.0f);
    EXPECT_NEAR(view.viewPosition.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(view.viewPosition.y, -100.0f, 1e-3f);
    EXPECT_NEAR(view.viewPosition.z, 50.0f, 1e-3f);
    // Exact: 10000 + 1000000 + 2500 = 1012500, the height difference included.
    EXPECT_EQ(view.viewDistance2, 100.0f * 100.0f + 1000.0f * 1000.0f + 50.0f * 50.0f);
    // The horizontal distance leaves out the 50 of height: 1010000.
    EXPECT_EQ(view.horizontalDistance2, 100.0f * 100.0f + 1000.0f * 1000.0f);
    // Behind the eye the projection takes the fixed factor 1000.
    EXPECT_EQ(view.screenPoint.y, view.viewPosition.y);
    // The fixed factor 1000 times the view x of 1000, scaled and moved to the screen centre.
    EXPECT_NEAR(view.screenPoint.x, camera.scale.x * 1000.0f * 1000.0f + camera.centre.x, 1.0f);
    // Each second field must hold the same value as its first after Update.
    EXPECT_EQ(view.screenPoint2.z, view.screenPoint.z);
    EXPECT_EQ(view.headingPosition2.x, view.headingPosition.x);
    EXPECT_EQ(view.viewDistance2Copy, view.viewDistance2);
    EXPECT_EQ(view.horizontalDistance2Copy, view.horizontalDistance2);
}

TEST_F(ViewRecordTest, KindsStandingOnTheirFootAreSeenFromHalfTheirRadiusHigher)
{
    PerspectiveCamera camera;
    camera.UpdateView();
    // A gun tower has its origin at its foot, so its view point is raised above the given
    // position.
    TestObject tower(SO::KindGunTower);
    const Vector at(0.0f, 1000.0f, -100.0f);
    tower.SetMotion(&at, nullptr, 0.0f);
    tower.Node().radius = 40.0f;
    tower.view.Update(tower, camera);
    // A foot at -100 plus half the radius of 40 gives -80.
    EXPECT_NEAR(tower.view.viewPosition.z, -80.0f, 1e-3f);
    // With an x of 0, the squared distance is 1000 squared plus the raised height squared.
    EXPECT_EQ(tower.view.viewDistance2, 1000.0f * 1000.0f + 80.0f * 80.0f);
}

} // namespace
