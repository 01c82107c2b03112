// The lock of an attacker on its target and the target's two locker lists.
#include "mission/sensors/TargetLock.h"

#include "tests/mission/sensors/SensorTestSupport.h"

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

// Each test starts from the base fixture's setup and then from MakeScenario(false); every object
// the tests build with Make comes after both.
class TargetLockTest : public sensortest::SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        MakeScenario(false);
    }
};

// Lock chooses the target's list by the owner's kind: KindTorpedo goes to torpedoLockers,
// KindCraft to otherLockers. Lock returns 1 when the lock holds and 0 when nothing is locked.
TEST_F(TargetLockTest, TorpedoesGoToTheTorpedoLockersOthersToTheOtherList)
{
    TestObject& target = Make({1000.0f, 1000.0f, 2000.0f});
    // Torpedo and craft stand at the same point, so only their kind can part them into different
    // lists.
    TestObject& torpedo = Make({0.0f, 0.0f, 2000.0f}, SO::KindTorpedo);
    TestObject& craft = Make({0.0f, 0.0f, 2000.0f}, SO::KindCraft);
    TargetLock torpedoLock, craftLock;
    torpedoLock.SetOwner(&torpedo);
    craftLock.SetOwner(&craft);
    EXPECT_EQ(torpedoLock.Lock(&target), 1);
    EXPECT_EQ(craftLock.Lock(&target), 1);
    EXPECT_TRUE(target.torpedoLockers.Contains(&torpedo));
    EXPECT_FALSE(target.torpedoLockers.Contains(&craft));
    EXPECT_TRUE(target.otherLockers.Contains(&craft));
    EXPECT_EQ(torpedoLock.target, &target);
    // targetNode holds the node that target owns through its node member, so it must equal
    // node.get().
    EXPECT_EQ(torpedoLock.targetNode, target.node.get());
    // The same target again: 1, and the owner is not added twice.
    EXPECT_EQ(torpedoLock.Lock(&target), 1);
    EXPECT_EQ(target.torpedoLockers.Count(), 1);
    // Released: out of the list, nothing locked.
    EXPECT_EQ(torpedoLock.Lock(nullptr), 0);
    EXPECT_EQ(target.torpedoLockers.Count(), 0);
    EXPECT_EQ(torpedoLock.target, nullptr);
    EXPECT_EQ(torpedoLock.targetNode, nullptr);
    // Releasing when nothing is locked still gives 0.
    EXPECT_EQ(torpedoLock.Lock(nullptr), 0);
}

TEST_F(TargetLockTest, AFullListRefusesAndTheOldLockIsGoneToo)
{
    TestObject& target = Make({1000.0f, 1000.0f, 2000.0f});
    TestObject& old = Make({2000.0f, 1000.0f, 2000.0f});
    TestObject& torpedo = Make({0.0f, 0.0f, 2000.0f}, SO::KindTorpedo);
    TestObject& craft = Make({0.0f, 0.0f, 2000.0f}, SO::KindCraft);
    // A capacity of 0 leaves no room in the torpedo list, so every torpedo lock on this target is
    // refused.
    target.torpedoLockers.SetCapacity(0);
    TargetLock torpedoLock, craftLock;
    torpedoLock.SetOwner(&torpedo);
    craftLock.SetOwner(&craft);
    ASSERT_EQ(torpedoLock.Lock(&old), 1);
    // The refusal comes after the old lock has been dropped: target is null and the torpedo is out
    // of old's list, so a failed Lock leaves nothing locked.
    EXPECT_EQ(torpedoLock.Lock(&target), 0);
    EXPECT_EQ(torpedoLock.target, nullptr);
    EXPECT_FALSE(old.torpedoLockers.Contains(&torpedo));
    // A craft's lock goes into the other list, which has room.
    EXPECT_EQ(craftLock.Lock(&target), 1);
    // Moving the lock leaves the first target's list.
    EXPECT_EQ(craftLock.Lock(&old), 1);
    // Relocking without a release in between takes the craft out of the first target's list.
    EXPECT_FALSE(target.otherLockers.Contains(&craft));
    EXPECT_TRUE(old.otherLockers.Contains(&craft));
}

TEST_F(TargetLockTest, TheAimPointIsRaisedForKindsStandingOnTheirFoot)
{
    TestObject& craft = Make({1000.0f, 1000.0f, 2000.0f}, SO::KindCraft);
    TestObject& tower = Make({3000.0f, 1000.0f, 800.0f}, SO::KindGunTower);
    TargetLock lock;
    Vector out(7.0f, 7.0f, 7.0f);
    // Without a target, TargetPosition returns 0 and leaves out as it was, which the 7.0 values
    // show.
    EXPECT_EQ(lock.TargetPosition(out), 0);
    EXPECT_EQ(out.x, 7.0f);
    lock.Lock(&craft);
    EXPECT_EQ(lock.TargetPosition(out), 1);
    // A craft's aim point is its own position, z 2000, with nothing added.
    EXPECT_EQ(out.z, 2000.0f);
    lock.Lock(&tower);
    EXPECT_EQ(lock.TargetPosition(out), 1);
    EXPECT_EQ(out.x, 3000.0f);
    // A gun tower's aim is raised by 0.4 of its node radius and keeps its x. For a radius of 100
    // that gives z = 800 + 40 = 840.
    EXPECT_FLOAT_EQ(out.z, 800.0f + 0.4f * tower.Node().radius);
}

} // namespace
