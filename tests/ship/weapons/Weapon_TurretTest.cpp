// The turret: its tables, its description, the scan and lock through the
// ship's sonar, the volleys, the aim point, the player's modes and the
// monitor lines.
#include "ship/weapons/Weapon_Turret.h"

#include "base/description/DescriptionReader.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/ship/ShipTestSupport.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using SO = ScenarioObject;
using T = WeaponPrototypeTables;
using WT = Weapon_Turret;
using objecttest::TestObject;
using shiptest::TestShip;
namespace fg = fixturegen;

constexpr std::int32_t Enemy = 2;
// A gun of one barrel that counts a round per shot: every shot of the
// turret takes one round.
constexpr std::int32_t OneBarrelGun = 11;

class TurretTest : public shiptest::GunTestBase {
protected:
    void SetUp() override
    {
        GunTestBase::SetUp();
        MakeEffects(0.1f);
        scenario->SetAttitude(Enemy, SO::PlayerParty, 2);
        scenario->SetTime(10.0f);
        ship = &shiptest::AddShip(objects, *scenario, Origin);
        sonar = std::make_unique<SonarSensor>(ship, scenario.get(), SonarSensor::ShipContactCapacity,
                                              SonarSensor::ShipLockCapacity);
        sonar->SetType(3, 180.0f, Angle(SonarSensor::ShipCone));
        ship->sonar = sonar.get();
        WT::ReadPrototypes();
        Weapon_Gun::ReadPrototypes();
        // No defects: the gun's random test would end volleys at random.
        T::Instance().gun[OneBarrelGun].defectdamping = 0.0f;
    }
    void TearDown() override
    {
        turret.reset();
        sonar.reset();
        GunTestBase::TearDown();
    }

    SoftwarePrototype& Software(std::int32_t i) { return T::Instance().software[static_cast<std::size_t>(i)]; }

    // A turret as the ship builds it: its gun's muzzle from the ship
    // section, software, side and model from the hand-over section.
    WT& MakeTurret(std::int32_t software, std::int32_t side = 0, std::int32_t model = OneBarrelGun)
    {
        std::string text = "[ShipMounting0]\r\ntype=2\r\nRelative0X=0\r\nRelative0Y=60\r\nRelative0Z=0\r\n";
        text += "model=" + std::to_string(model) + "\r\nSide=" + std::to_string(side) + "\r\n";
        if (software != WT::NoSoftware)
            text += "software=" + std::to_string(software) + "\r\n";
        testsupport::ScratchDirectory::WriteText("mount.des", text);
        DescriptionReader reader;
        EXPECT_EQ(reader.Load("mount.des"), 1);
        EXPECT_EQ(reader.SelectSection("ShipMounting0"), 1);
        turret = std::make_unique<WT>(ship);
        turret->CreateGun(reader);
        turret->ParseDescription(reader);
        return *turret;
    }

    // An object at the distance ahead of the ship, loud enough to be heard,
    // above the view (or below) as its view record says.
    TestObject& Contact(float distance, std::uint32_t kindBit = SO::KindCraft, bool above = true)
    {
        TestObject& object = Make(Origin + Vector(distance, 0.0f, 0.0f), kindBit, Enemy);
        object.noise = 50000.0f;
        object.view.viewDistance2 = distance * distance;
        object.view.viewPosition = Vector(0.0f, distance, above ? 50.0f : -50.0f);
        return object;
    }

    // One frame: the time moves on, every object made so far enters the
    // grid and forms its snapshot, the sonar lists and the turret steps; the
    // turret's shots of the frame are counted.
    void Frame()
    {
        scenario->SetTime(scenario->Time() + scenario->TimeStep());
        sensortest::Activate(*scenario, objects);
        sonar->Scan();
        const std::int32_t rounds = turret->Gun()->ammunition;
        turret->Update(ship->Node(), &engine);
        shots += rounds - turret->Gun()->ammunition;
    }
    // Frames until the condition holds, at most n; whether it held.
    template <typename F>
    bool FramesUntil(F condition, int n = 400)
    {
        for (int i = 0; i < n; ++i) {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    bool Started(std::int32_t sample) const { return shiptest::OwnVoiceStarted(*scenario->GetSoundDaemon(), sample); }

    const Vector Origin{100.0f * 640.0f, 100.0f * 640.0f, 2000.0f};
    TestShip* ship = nullptr;
    std::unique_ptr<SonarSensor> sonar;
    std::unique_ptr<WT> turret;
    SOB_Engine engine{nullptr};
    int shots = 0;
};

TEST_F(TurretTest, TheTablesComeFromTheWeaponDescription)
{
    // The demo file: software i has hit 0.500 + 0.050 i, scan 1.000 +
    // 0.500 (i mod 3), lock 2.000 - 0.250 (i mod 3), volldel 1.500 and
    // vollsho 2 + i mod 3.
    const SoftwarePrototype& s = Software(4);
    EXPECT_FLOAT_EQ(s.hit, 0.7f);
    EXPECT_FLOAT_EQ(s.scan, 1.5f);
    EXPECT_FLOAT_EQ(s.lock, 1.75f);
    EXPECT_FLOAT_EQ(s.volldel, 1.5f);
    EXPECT_EQ(s.vollsho, 3);
    EXPECT_EQ(s.shortText, fg::SoftwareShortName(4).c_str());
    EXPECT_EQ(Software(9).verbose, "----");
    EXPECT_EQ(T::Instance().turretState[8].shortText, fg::TurretStateShort(8).c_str());
    EXPECT_TRUE(T::TurretsRead());
}

TEST_F(TurretTest, TheDescriptionGivesSoftwareSideAndTheFirstState)
{
    WT& t = MakeTurret(4, 1);
    EXPECT_EQ(t.software, 4);
    EXPECT_EQ(t.side, 1);
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.nextTime, 0.0f);
    EXPECT_EQ(t.lockSlot, -1);
    EXPECT_EQ(t.Gun()->model, OneBarrelGun);
    EXPECT_EQ(t.Gun()->owner, ship);
    EXPECT_EQ(t.Gun()->muzzleCount, 1);
    // Without the key: no software. Without a gun (model 14): empty.
    EXPECT_EQ(MakeTurret(WT::NoSoftware).software, WT::NoSoftware);
    EXPECT_EQ(MakeTurret(2, 0, T::NoGun).state, WT::Empty);
}

TEST_F(TurretTest, VolleysHaveVollshoPlusOneShots)
{
    const struct {
        std::int32_t vollsho;
        int volley;
    } cases[] = {{3, 4}, {0, 1}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vollsho);
        Software(3).vollsho = c.vollsho;
        Software(3).volldel = 2.0f;
        Software(3).lock = 1.0f;
        WT& t = MakeTurret(3);
        TestObject& craft = Contact(2000.0f);
        ship->otherLockers.Add(&craft);
        shots = 0;
        // The lock, then the wait of `lock` seconds before the first shot.
        Frame();
        ASSERT_EQ(t.state, WT::Locking);
        EXPECT_EQ(t.lockedTarget, &craft);
        const float locked = scenario->Time();
        ASSERT_TRUE(FramesUntil([&] { return shots > 0; }));
        EXPECT_GT(scenario->Time() - locked, 1.0f);
        // Three volleys: the shots between the pauses, each pause at least
        // volldel long.
        std::vector<int> volleys;
        int before = 0;
        for (int v = 0; v < 3; ++v) {
            ASSERT_TRUE(FramesUntil([&] { return t.state == WT::VolleyPause; }));
            volleys.push_back(shots - before);
            before = shots;
            const float paused = scenario->Time();
            EXPECT_EQ(t.volleyShots, c.vollsho);
            ASSERT_TRUE(FramesUntil([&] { return t.state != WT::VolleyPause; }));
            EXPECT_GT(scenario->Time() - paused, 2.0f);
            EXPECT_EQ(shots, before);
        }
        EXPECT_EQ(volleys, std::vector<int>(3, c.volley));
        ship->otherLockers.Remove(&craft);
        turret->DropLock();
        turret.reset();
    }
}

TEST_F(TurretTest, TheShotThatEmptiesTheGunLeavesStateFourWithoutLock)
{
    // With 2 rounds: the second shot is inside a volley of 4 (vollsho 3)
    // or the last of a volley of 2 (vollsho 1).
    for (std::int32_t vollsho : {3, 1}) {
        SCOPED_TRACE(vollsho);
        Software(5).vollsho = vollsho;
        WT& t = MakeTurret(5);
        t.Gun()->ammunition = 2;
        TestObject& craft = Contact(1500.0f);
        ship->otherLockers.Add(&craft);
        shots = 0;
        ASSERT_TRUE(FramesUntil([&] { return shots == 2; }));
        EXPECT_EQ(t.state, WT::Empty);
        EXPECT_EQ(t.lockSlot, -1);
        EXPECT_EQ(t.lockedTarget, nullptr);
        EXPECT_EQ(sonar->lockCount, 0);
        // State 4 stays.
        for (int i = 0; i < 50; ++i)
            Frame();
        EXPECT_EQ(t.state, WT::Empty);
        ship->otherLockers.Remove(&craft);
        turret.reset();
        ASSERT_EQ(sonar->lockCount, 0);
    }
}

TEST_F(TurretTest, TheNearestCandidateIsLockedAndOnATieTheEarlierLocker)
{
    WT& t = MakeTurret(0);
    TestObject& a = Contact(1000.0f, SO::KindTorpedo);
    TestObject& b = Contact(1000.0f, SO::KindTorpedo);
    // The locker list holds b before a (the sonar lists a first).
    ship->torpedoLockers.Add(&b);
    ship->torpedoLockers.Add(&a);
    Frame();
    ASSERT_EQ(t.state, WT::Locking);
    EXPECT_EQ(t.lockedTarget, &b);
    EXPECT_TRUE(Started(WT::LockSample));
    EXPECT_FLOAT_EQ(t.nextTime, scenario->Time() + Software(0).lock);
    ASSERT_EQ(sonar->LockSlot(t.lockSlot).object, &b);

    // A nearer one wins whatever its place in the list.
    EXPECT_EQ(t.SetMode(3), 1);
    EXPECT_EQ(t.lockSlot, -1);
    a.view.viewDistance2 = 999.0f * 999.0f;
    Frame();
    EXPECT_EQ(t.lockedTarget, &a);
}

TEST_F(TurretTest, OnlyCandidatesOnItsSideInSightAndHeardAreTaken)
{
    WT& t = MakeTurret(3, 0);
    TestObject& below = Contact(500.0f, SO::KindCraft, false);
    // Under the floor (at 720): the line from the ship crosses it.
    TestObject& buried = Contact(600.0f);
    const Vector underground(Origin.x + 600.0f, Origin.y, 300.0f);
    buried.SetMotion(&underground, nullptr, 0.0f);
    // A kind the sonar does not list.
    sonar->excludedKinds = SO::KindTube;
    TestObject& unlisted = Contact(700.0f, SO::KindTube);
    TestObject& far = Contact(3000.0f);
    for (TestObject* o : {&below, &buried, &unlisted, &far})
        ship->otherLockers.Add(o);
    Frame();
    EXPECT_EQ(t.lockedTarget, &far);
    EXPECT_EQ(t.HasLineOfSight(buried), 0);
    EXPECT_EQ(t.HasLineOfSight(far), 1);
    // A turret of the lower side takes the one below.
    turret->DropLock();
    turret.reset();
    WT& lower = MakeTurret(3, 1);
    Frame();
    EXPECT_EQ(lower.lockedTarget, &below);
}

TEST_F(TurretTest, CraftSoftwareDropsAnAssignedTargetThatIsNoAttacker)
{
    WT& t = MakeTurret(3);
    TestObject& craft = Contact(1500.0f);
    ship->target = &craft;
    const std::int32_t rounds = t.Gun()->ammunition;
    ASSERT_EQ(t.SetMode(2), 1);
    EXPECT_EQ(t.assignedTarget, &craft);
    Frame();
    // Locked at the scan ...
    EXPECT_EQ(t.state, WT::Locking);
    EXPECT_EQ(t.lockedTarget, &craft);
    // ... and dropped at the next check, back to the scan after `scan`.
    Frame();
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.lockSlot, -1);
    EXPECT_EQ(sonar->lockCount, 0);
    EXPECT_FLOAT_EQ(t.nextTime, scenario->Time() + Software(3).scan);
    // It never fires at it.
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_EQ(t.Gun()->ammunition, rounds);
    // Once the craft attacks the ship, the lock holds and the turret fires.
    ship->otherLockers.Add(&craft);
    ASSERT_TRUE(FramesUntil([&] { return shots > 0; }));
}

TEST_F(TurretTest, TorpedoSoftwareDropsAnAssignedCraftWhenATorpedoLocksOn)
{
    WT& t = MakeTurret(0);
    TestObject& craft = Contact(1500.0f);
    TestObject& torpedo = Contact(2500.0f, SO::KindTorpedo);
    ship->target = &craft;
    ASSERT_EQ(t.SetMode(2), 1);
    // No torpedo locked on the ship: the assigned craft is locked and shot.
    ASSERT_TRUE(FramesUntil([&] { return shots > 0; }));
    EXPECT_EQ(t.lockedTarget, &craft);
    // A torpedo locks on the ship: the craft is dropped at the next check
    // and the next scan takes the torpedo.
    ship->torpedoLockers.Add(&torpedo);
    Frame();
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.lockedTarget, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return t.state == WT::Locking; }));
    EXPECT_EQ(t.lockedTarget, &torpedo);
    // The assigned target stays assigned.
    EXPECT_EQ(t.assignedTarget, &craft);
}

TEST_F(TurretTest, TheAimPointWithFullAndWithoutHitQuality)
{
    WT& t = MakeTurret(0);
    TestObject& craft = Contact(1500.0f);
    TestObject& tower = Contact(1500.0f, SO::KindGunTower);
    const float r = craft.Node().radius;
    ASSERT_GT(r, 0.0f);
    // Hit 1.0: the centre, for the tower half its radius above its base.
    for (int i = 0; i < 5; ++i) {
        const Vector p = t.AimPoint(craft, 1.0f);
        EXPECT_FLOAT_EQ(p.x, craft.Node().position.x);
        EXPECT_FLOAT_EQ(p.y, craft.Node().position.y);
        EXPECT_FLOAT_EQ(p.z, craft.Node().position.z);
        const Vector q = t.AimPoint(tower, 1.0f);
        EXPECT_FLOAT_EQ(q.x, tower.Node().position.x);
        EXPECT_FLOAT_EQ(q.z, tower.Node().position.z + 0.5f * r);
    }
    // Hit 0: the craft's offsets fill [-R, R] in every axis, the tower's
    // [-R/2, R/2] around that raised point.
    const struct {
        TestObject* target;
        float half;
        float raise;
    } cases[] = {{&craft, r, 0.0f}, {&tower, 0.5f * r, 0.5f * r}};
    for (const auto& c : cases) {
        float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 2000; ++i) {
            const Vector p = t.AimPoint(*c.target, 0.0f) - c.target->Node().position;
            const float d[3] = {p.x, p.y, p.z - c.raise};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], d[k]);
                high[k] = std::max(high[k], d[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_GE(low[k], -c.half - 1e-3f);
            EXPECT_LT(high[k], c.half + 1e-3f);
            EXPECT_LT(low[k], -0.95f * c.half);
            EXPECT_GT(high[k], 0.95f * c.half);
        }
    }
}

TEST_F(TurretTest, AnAimedShotFliesAtTheAimPointOfAStillTarget)
{
    WT& t = MakeTurret(0);
    TestObject& craft = Contact(1500.0f);
    SOB_Shoot* next = NextOut(Shots().Pool());
    ASSERT_EQ(t.AimAndFire(&craft, ship->Node(), &engine, 1.0f), 1);
    ASSERT_EQ(next->state, SO::Alive);
    // From the muzzle (0, 60, 0) of the ship at the origin toward the
    // craft 1500 ahead on x.
    const Vector v = next->Node().velocity;
    const Vector want = craft.Node().position - (Origin + Vector(0.0f, 60.0f, 0.0f));
    const float lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float lw = std::sqrt(want.x * want.x + want.y * want.y + want.z * want.z);
    EXPECT_NEAR(v.x / lv, want.x / lw, 1e-4f);
    EXPECT_NEAR(v.y / lv, want.y / lw, 1e-4f);
    EXPECT_NEAR(v.z / lv, want.z / lw, 1e-4f);
    // A target too fast to be met: no shot, but the call counts it.
    craft.Node().velocity = Vector(1e6f, 0.0f, 0.0f);
    const std::int32_t free = Shots().Pool().FreeCount();
    t.Gun()->state = Weapon_Gun::Ready;
    EXPECT_EQ(t.AimAndFire(&craft, ship->Node(), &engine, 1.0f), 1);
    EXPECT_EQ(Shots().Pool().FreeCount(), free);
}

TEST_F(TurretTest, ModesAndTheMainGun)
{
    WT& t = MakeTurret(WT::NoSoftware);
    // Without software: a turret with ammunition waits in state 1; modes 2
    // and 3 are refused and change nothing.
    ship->target = &Contact(1500.0f);
    EXPECT_EQ(t.SetMode(2), 0);
    EXPECT_EQ(t.SetMode(3), 0);
    EXPECT_EQ(t.SetMode(7), 0);
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.assignedTarget, nullptr);
    EXPECT_EQ(t.FireStep(), 0);
    // Mode 1: the turret fires with the main gun, then waits for its gun
    // and returns to state 7.
    EXPECT_EQ(t.SetMode(1), 1);
    EXPECT_EQ(t.state, WT::MainGun);
    EXPECT_EQ(t.mainGunFlag, 1);
    Frame();
    const std::int32_t rounds = t.Gun()->ammunition;
    EXPECT_EQ(t.FireStep(), 1);
    EXPECT_EQ(t.Gun()->ammunition, rounds - 1);
    EXPECT_EQ(t.state, WT::ReadyWait);
    EXPECT_EQ(t.FireStep(), 0);
    ASSERT_TRUE(FramesUntil([&] { return t.state == WT::MainGun; }));
    EXPECT_EQ(t.Gun()->state, Weapon_Gun::Ready);
    // Mode 0 holds fire; the last round empties the turret.
    EXPECT_EQ(t.SetMode(0), 1);
    EXPECT_EQ(t.state, WT::Hold);
    EXPECT_EQ(t.FireStep(), 0);
    EXPECT_EQ(t.SetMode(1), 1);
    t.Gun()->ammunition = 1;
    EXPECT_EQ(t.FireStep(), 1);
    EXPECT_EQ(t.state, WT::Empty);
}

TEST_F(TurretTest, ModesTwoAndThreeWithSoftware)
{
    WT& t = MakeTurret(6);
    TestObject& craft = Contact(1500.0f);
    ship->target = &craft;
    scenario->SetTime(20.0f);
    EXPECT_EQ(t.SetMode(2), 1);
    EXPECT_EQ(t.assignedTarget, &craft);
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.nextTime, 20.0f);
    // Mode 3 in state 1 keeps the assigned target.
    EXPECT_EQ(t.SetMode(3), 1);
    EXPECT_EQ(t.assignedTarget, &craft);
    // Out of state 1 it drops it and the lock.
    Frame();
    ASSERT_EQ(t.state, WT::Locking);
    EXPECT_EQ(t.SetMode(3), 1);
    EXPECT_EQ(t.assignedTarget, nullptr);
    EXPECT_EQ(t.lockSlot, -1);
    EXPECT_EQ(sonar->lockCount, 0);
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.mainGunFlag, 0);
    // Mode 1 drops the lock too.
    ship->otherLockers.Add(&craft);
    ASSERT_TRUE(FramesUntil([&] { return t.state == WT::Locking; }));
    EXPECT_EQ(t.SetMode(1), 1);
    EXPECT_EQ(sonar->lockCount, 0);
    EXPECT_EQ(t.lockedTarget, nullptr);
}

TEST_F(TurretTest, ASoftwareOutsideTheTableOnlyUpdatesTheGun)
{
    WT& t = MakeTurret(12);
    ASSERT_EQ(t.software, 12);
    TestObject& craft = Contact(1500.0f);
    ship->otherLockers.Add(&craft);
    t.Gun()->state = Weapon_Gun::Rearming;
    t.Gun()->stateEndTime = scenario->Time() + 0.15f;
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(t.state, WT::Scan);
    EXPECT_EQ(t.lockSlot, -1);
    EXPECT_EQ(sonar->lockCount, 0);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(t.Gun()->state, Weapon_Gun::Ready);
    // The modes still treat it as a turret with software.
    EXPECT_EQ(t.SetMode(3), 1);
}

// --- the monitor lines ---------------------------------------------------------

class TurretPanelTest : public TurretTest, public shiptest::PanelDrawing {
protected:
    void SetUp() override
    {
        TurretTest::SetUp();
        StartPanel();
    }
    void TearDown() override
    {
        StopPanel();
        TurretTest::TearDown();
    }
    bool NormalFontAfterwards()
    {
        return Draw([](Canvas& c) { c.PrintText("8"); }).highlight == 0;
    }
};

TEST_F(TurretPanelTest, TheAmmunitionInItsFont)
{
    const struct {
        std::int32_t model;
        std::int32_t rounds;
        std::string text;
        bool highlight;
    } cases[] = {
        {OneBarrelGun, 51, "51", false}, // above 50: the current font
        {OneBarrelGun, 50, "50", true},  // 50 and below: the highlight font
        {OneBarrelGun, 1, "1", true},
        {OneBarrelGun, 0, "----", true},
        {T::NoGun, 0, "---", false},
        {2, 1, "\x9d\x8d\x85\x90", false}, // an energy gun
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WT& t = MakeTurret(0, 0, c.model);
        t.Gun()->ammunition = c.rounds;
        const Ink ink = Draw([&](Canvas& canvas) { t.DrawAmmo(canvas); });
        EXPECT_EQ(ink.advance, Width(c.text.c_str(), c.highlight ? Weapon_Gun::HighlightFont : Weapon_Gun::NormalFont));
        EXPECT_EQ(ink.normal > 0, !c.highlight);
        EXPECT_EQ(ink.highlight > 0, c.highlight);
        EXPECT_TRUE(NormalFontAfterwards());
    }
    // A gun never given a model (15) has no prototype to read: "---".
    turret = std::make_unique<WT>(ship);
    DescriptionReader none;
    turret->CreateGun(none);
    ASSERT_EQ(turret->Gun()->model, T::GunNotSet);
    const Ink ink = Draw([&](Canvas& canvas) { turret->DrawAmmo(canvas); });
    EXPECT_EQ(ink.advance, Width("---", Weapon_Gun::NormalFont));
    EXPECT_EQ(ink.highlight, 0);
}

TEST_F(TurretPanelTest, StateAndNameLines)
{
    WT& t = MakeTurret(0);
    // The state's short text in the highlight font, "???" outside 0-8.
    for (std::int32_t state : {0, 5, 8}) {
        t.state = state;
        const Ink ink = Draw([&](Canvas& c) { t.DrawStateShort(c); });
        EXPECT_EQ(ink.advance, Width(fg::TurretStateShort(state).c_str(), Weapon_Gun::HighlightFont));
        EXPECT_EQ(ink.normal, 0);
        EXPECT_TRUE(NormalFontAfterwards());
    }
    t.state = 9;
    EXPECT_EQ(Draw([&](Canvas& c) { t.DrawStateShort(c); }).advance, Width("???", Weapon_Gun::HighlightFont));
    // A defective gun shows the text of state 3.
    t.state = WT::Volley;
    t.Gun()->state = Weapon_Gun::Defect;
    EXPECT_EQ(Draw([&](Canvas& c) { t.DrawStateShort(c); }).advance, Width(fg::TurretStateShort(3).c_str(), Weapon_Gun::HighlightFont));
    EXPECT_EQ(Draw([&](Canvas& c) { t.DrawShortName(c); }).advance,
              Width("\x8f\x93\x8b\x8c", Weapon_Gun::NormalFont));
    EXPECT_EQ(Draw([&](Canvas& c) { t.DrawSoftwareName(c); }).advance,
              Width(Software(0).verbose.CStr(), Weapon_Gun::NormalFont));
    // The font switches act on states 0-8 only.
    t.state = 4;
    t.UseHighlightFont(*canvas);
    EXPECT_EQ(Draw([](Canvas& c) { c.PrintText("8"); }).normal, 0);
    t.UseNormalFont(*canvas);
    t.state = 9;
    t.UseHighlightFont(*canvas);
    EXPECT_TRUE(NormalFontAfterwards());
}

TEST_F(TurretPanelTest, TheInfoPanelShowsPictureAndThreeLines)
{
    WT& t = MakeTurret(0, 0, OneBarrelGun);
    Draw([&](Canvas& c) { t.DrawInfo(c); });
    // The gun's picture at ((160 - 48) / 2, 80 / 4) = (56, 20), seen below
    // the text lines (to row 37).
    EXPECT_TRUE(ShowsPicture(fg::WeaponPictureOf(fg::WeaponKind::Gun, OneBarrelGun), 56, 20, 38));
    // Lines 10, 20 and 30 in the highlight font, nothing in the normal one.
    EXPECT_GT(Count(fg::FontColourB, 10, 18), 0);
    EXPECT_GT(Count(fg::FontColourB, 20, 28), 0);
    EXPECT_GT(Count(fg::FontColourB, 30, 38), 0);
    EXPECT_EQ(Count(fg::FontColourA), 0);
    EXPECT_TRUE(NormalFontAfterwards());
}

TEST_F(TurretPanelTest, ASoftwareOutsideTheTableHasNoName)
{
    // The software table has 10 entries: software 12 prints no name (and
    // reads nothing past the table); the other lines stay.
    WT& t = MakeTurret(12);
    EXPECT_EQ(Draw([&](Canvas& c) { t.DrawSoftwareName(c); }).advance, 0);
    Draw([&](Canvas& c) { t.DrawInfo(c); });
    EXPECT_GT(Count(fg::FontColourB, 10, 18), 0);
    EXPECT_EQ(Count(fg::FontColourB, 20, 28), 0);
    EXPECT_GT(Count(fg::FontColourB, 30, 38), 0);
}

} // namespace
