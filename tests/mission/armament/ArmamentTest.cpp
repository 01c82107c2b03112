// The armament of the computer's craft and towers: the squadron entry's
// four keys, the AI torpedo magazine's timing, aim, locker and line-of-sight
// rules and its launch points, and the buzzer magazine's checks.
#include "mission/armament/Armament.h"
#include "mission/armament/BuzzerMagazine.h"
#include "mission/armament/TorpedoMagazine.h"

#include "base/description/DescriptionReader.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/torpedoes/SOB_Torpedo.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tests/terrain/support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using objecttest::Degree;
using objecttest::TestObject;

// Reads the text's first section into a reader.
class Section {
public:
    explicit Section(const std::string& text)
    {
        testsupport::ScratchDirectory::WriteText("section.des", text);
        reader.Load("section.des");
        reader.SelectSection(text.substr(1, text.find(']') - 1).c_str());
    }
    DescriptionReader reader;
};

TEST(ArmamentTest, TheEntrysFourKeysInReadingOrder)
{
    testsupport::ScratchDirectory scratch;
    Armament a;
    EXPECT_EQ(a.gun, 0);
    EXPECT_EQ(a.torpedo, 0);
    EXPECT_EQ(a.engine, 0);
    Section full("[Movable2049]\ngun = 3\ntor = 5\nntor = 4\neng = 2\n");
    a.ParseDescription(full.reader);
    EXPECT_EQ(a.gun, 3);
    EXPECT_EQ(a.torpedo, 5);
    EXPECT_EQ(a.torpedoes, 4);
    EXPECT_EQ(a.engine, 2);
    EXPECT_EQ(a.TorpedoType(), 66);
    // Without eng the reader's previous integer (ntor's 4) is read again.
    Section short_("[Movable2049]\ngun = 1\ntor = 0\nntor = 4\n");
    Armament b;
    b.ParseDescription(short_.reader);
    EXPECT_EQ(b.engine, 4);
}

class AiMagazineTest : public effecttest::EffectTest {
protected:
    // A launcher at the origin's cell (4, 4) facing +y, 200 above the flat
    // floor, and a target at the distance and angle off its nose (positive
    // to the right).
    void Place(float angleDegrees, float distance = 2000.0f)
    {
        launcher = &Make({2560.0f, 2560.0f, effecttest::FloorHeight + 200.0f}, ScenarioObject::KindCraft, 1);
        const float a = angleDegrees * Degree;
        target = &Make({2560.0f + distance * std::sin(a), 2560.0f + distance * std::cos(a),
                        effecttest::FloorHeight + 200.0f},
                       ScenarioObject::KindCraft, 8);
        magazine = std::make_unique<TorpedoMagazine>(launcher);
        Section points("[TorpedoMagazine]\nRelative0X = -10.0\nRelative0Y = 0.0\nRelative0Z = 0.0\n"
                       "Relative1X = 10.0\nRelative1Y = 0.0\nRelative1Z = 0.0\n"
                       "Relative2X = 0.0\nRelative2Y = 5.0\nRelative2Z = -5.0\n");
        magazine->ParseDescription(points.reader);
    }
    // Attempts every 0.1 s up to the time; the times of the launches.
    std::vector<float> LaunchTimes(Armament& armament, float until, bool lineOfSight = false)
    {
        std::vector<float> times;
        for (int i = 1; static_cast<float>(i) * 0.1f <= until; ++i) {
            launcher->time = static_cast<float>(i) * 0.1f;
            const std::int32_t launched =
                lineOfSight ? magazine->LaunchWithLineOfSight(armament, launcher->Node(), target, target->Node())
                            : magazine->Launch(armament, launcher->Node(), target, target->Node());
            if (launched == 1)
                times.push_back(launcher->time);
        }
        return times;
    }
    static Armament Torpedoes(std::int32_t type, std::int32_t count)
    {
        Armament a;
        a.torpedo = type;
        a.torpedoes = count;
        return a;
    }

    TestObject* launcher = nullptr;
    TestObject* target = nullptr;
    std::unique_ptr<TorpedoMagazine> magazine;
};

TEST_F(AiMagazineTest, TorpedoCountAndReloadSpacing)
{
    MakeEffects();
    Place(0.0f);
    Armament none = Torpedoes(2, 0);
    EXPECT_TRUE(LaunchTimes(none, 20.0f).empty());

    Armament three = Torpedoes(2, 3);
    const std::vector<float> times = LaunchTimes(three, 20.0f);
    ASSERT_EQ(times.size(), 3u);
    // The first after more than the initial 2.0 s, then 2.0 to 3.5 s apart.
    EXPECT_GT(times[0], 2.0f);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 2.0f - 1e-4f);
        EXPECT_LE(times[i] - times[i - 1], 3.6f);
    }
    EXPECT_EQ(three.torpedoes, 0);
}

// cos 40 = 0.766 passes the guided threshold 0.7, not the straight 0.95;
// cos 20 = 0.940 is still refused to a straight runner; the nose passes both.
TEST_F(AiMagazineTest, TheAimThresholdsOfStraightAndGuidedTorpedoes)
{
    const struct {
        float angle;
        std::int32_t type;
        bool launches;
    } cases[] = {
        {40.0f, 2, true}, {40.0f, 0, false}, {-40.0f, 3, true}, {20.0f, 1, false},
        {50.0f, 2, false}, {0.0f, 0, true},  {0.0f, 2, true},   {180.0f, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees, type " << c.type);
        objects.clear();
        MakeEffects();
        Place(c.angle);
        Armament a = Torpedoes(c.type, 1);
        EXPECT_EQ(LaunchTimes(a, 2.5f).size(), c.launches ? 1u : 0u);
    }
}

// Four launches from the points 0, 1, 2, 0: each torpedo starts at its
// point in the world.
TEST_F(AiMagazineTest, LaunchPointsCycle)
{
    MakeEffects();
    Place(0.0f);
    Armament a = Torpedoes(2, 10);
    const Vector base = launcher->Node().position;
    const Vector expected[4] = {{-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 5.0f, -5.0f}, {-10.0f, 0.0f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        launcher->time = 4.0f * static_cast<float>(k + 1);
        ASSERT_EQ(magazine->Launch(a, launcher->Node(), target, target->Node()), 1);
        const SOB_Torpedo* torpedo = scenario->GetTorpedoServer()->LastLaunchedTorpedo();
        ASSERT_NE(torpedo, nullptr);
        EXPECT_NEAR(torpedo->Node().position.x, base.x + expected[k].x, 0.01f);
        EXPECT_NEAR(torpedo->Node().position.y, base.y + expected[k].y, 0.01f);
        EXPECT_NEAR(torpedo->Node().position.z, base.z + expected[k].z, 0.01f);
    }
    EXPECT_EQ(a.torpedoes, 6);
}

// A description without launch points: no mean by 0, no launch, ever.
TEST_F(AiMagazineTest, WithoutLaunchPointsItNeverLaunches)
{
    MakeEffects();
    Place(0.0f);
    Section none("[TorpedoMagazine]\nOther = 1\n");
    magazine->ParseDescription(none.reader);
    EXPECT_EQ(magazine->pointCount, 0);
    EXPECT_EQ(magazine->mean.x, 0.0f);
    EXPECT_EQ(magazine->mean.y, 0.0f);
    Armament a = Torpedoes(2, 5);
    EXPECT_TRUE(LaunchTimes(a, 20.0f).empty());
    EXPECT_EQ(a.torpedoes, 5);
}

// Four torpedoes already locked on the target (its capacity): a guided
// launch is refused, a straight runner is not.
TEST_F(AiMagazineTest, AFullTorpedoLockerListRefusesOnlyGuidedLaunches)
{
    MakeEffects();
    Place(0.0f);
    target->torpedoLockers.SetCapacity(4);
    for (int i = 0; i < 4; ++i)
        target->torpedoLockers.Add(&Make({0.0f, 0.0f, 1000.0f + 100.0f * static_cast<float>(i)}));
    Armament guided = Torpedoes(2, 1);
    EXPECT_TRUE(LaunchTimes(guided, 5.0f).empty());
    magazine->lastLaunch = 0.0f;
    magazine->reloadDelay = 2.0f;
    Armament straight = Torpedoes(0, 1);
    EXPECT_EQ(LaunchTimes(straight, 5.0f).size(), 1u);
}

// A ridge of height byte 200 across rows 4-5 between the tower at row 2
// and the target at row 8: never a launch with line of sight, however well
// aimed; the same on the flat floor launches.
TEST_F(AiMagazineTest, ALineAcrossTheRidgeNeverLaunches)
{
    for (const bool ridge : {true, false}) {
        SCOPED_TRACE(ridge ? "ridge" : "flat");
        objects.clear();
        MakeScenarioOver(terraintest::Heights([ridge](int, int y) { return ridge && (y == 4 || y == 5) ? 200 : 20; }),
                         0.02f);
        AddEffectServers();
        launcher = &Make({1600.0f, 1600.0f, 1000.0f}, ScenarioObject::KindTorpedoTurret, 1);
        target = &Make({1600.0f, 5400.0f, 1000.0f}, ScenarioObject::KindCraft, 8);
        magazine = std::make_unique<TorpedoMagazine>(launcher);
        Section point("[TorpedoMagazine]\nRelative0X = 0.0\nRelative0Y = 0.0\nRelative0Z = 0.0\n");
        magazine->ParseDescription(point.reader);
        Armament a = Torpedoes(3, 5);
        EXPECT_EQ(LaunchTimes(a, 20.0f, true).empty(), ridge);
    }
}

class BuzzerTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        MakeEffects();
        owner = &Make({2560.0f, 2560.0f, 1500.0f}, ScenarioObject::KindBomber, 3, 50.0f);
        buzzer = std::make_unique<BuzzerMagazine>(owner);
        // Range 50 x 32 = 1600.
        Section keys("[BuzzerMagazine]\nType = 1\nRelativeX = 0.0\nRelativeY = 0.0\nRelativeZ = 0.0\n"
                     "EjectRange = 50.0\nEjectProbability = 0.5\nEjectDelay = 3.0\nEjectVelocity = 120.0\n");
        buzzer->ParseDescription(keys.reader);
    }
    std::int32_t CheckAt(float t)
    {
        owner->time = t;
        return buzzer->Update(owner->Node());
    }

    TestObject* owner = nullptr;
    std::unique_ptr<BuzzerMagazine> buzzer;
};

TEST_F(BuzzerTest, TheBombersChecks)
{
    EXPECT_FLOAT_EQ(buzzer->ejectRange, 1600.0f);
    EXPECT_FLOAT_EQ(buzzer->idleWait, 1.0f);
    // Unthreatened: a check once a second (the last check moves on).
    int checks = 0;
    for (int i = 1; i <= 50; ++i) {
        const float before = buzzer->lastCheck;
        EXPECT_EQ(CheckAt(static_cast<float>(i) * 0.1f), 0);
        checks += buzzer->lastCheck != before ? 1 : 0;
    }
    EXPECT_EQ(checks, 5);
    // A torpedo locked on the bomber 1000 units away: half of the checks
    // eject (400 checks, 3 s apart so that every call is a check).
    TestObject& torpedo = Make({2560.0f, 3560.0f, 1500.0f}, ScenarioObject::KindTorpedo, 8);
    owner->torpedoLockers.Add(&torpedo);
    int ejected = 0;
    float t = 10.0f;
    for (int i = 0; i < 400; ++i) {
        t += 3.0f;
        ejected += CheckAt(t);
        // An ejection's delay: nothing checked before 3 s have passed.
        if (buzzer->checkInterval == 3.0f) {
            EXPECT_EQ(CheckAt(t + 2.9f), 0);
        }
    }
    EXPECT_GT(ejected, 160);
    EXPECT_LT(ejected, 240);
    EXPECT_FLOAT_EQ(buzzer->checkInterval, 3.0f);
    // Beyond the range: no ejection.
    torpedo.Node().position.y = 2560.0f + 1700.0f;
    for (int i = 0; i < 20; ++i) {
        t += 3.0f;
        EXPECT_EQ(CheckAt(t), 0);
    }
}

// Without a mount point the buzzer leaves the rear end of the model, (0,
// minimum y of its box, 0): here 50 behind the bomber's centre.
TEST_F(BuzzerTest, WithoutAMountPointItEjectsFromTheRearEnd)
{
    buzzer->ejectProbability = 1.0f;
    TestObject& torpedo = Make({2560.0f, 3000.0f, 1500.0f}, ScenarioObject::KindTorpedo, 8);
    owner->torpedoLockers.Add(&torpedo);
    ASSERT_EQ(CheckAt(2.0f), 1);
    std::vector<SOB_Debris*> buzzers = Live(Debris().Pool());
    ASSERT_EQ(buzzers.size(), 1u);
    EXPECT_TRUE(buzzers[0]->subKind == 56 || buzzers[0]->subKind == 58);
    EXPECT_NEAR(buzzers[0]->Node().position.x, 2560.0f, 0.5f);
    EXPECT_NEAR(buzzers[0]->Node().position.y, 2510.0f, 0.5f);
    EXPECT_NEAR(buzzers[0]->Node().position.z, 1500.0f, 0.5f);
    EXPECT_EQ(buzzers[0]->party, 3);
}

// Type 2 never ejects, whatever threatens.
TEST_F(BuzzerTest, TypeTwoNeverEjects)
{
    buzzer->type = BuzzerMagazine::NeverEjects;
    buzzer->ejectProbability = 1.0f;
    TestObject& torpedo = Make({2560.0f, 2600.0f, 1500.0f}, ScenarioObject::KindTorpedo, 8);
    owner->torpedoLockers.Add(&torpedo);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(CheckAt(static_cast<float>(i)), 0);
}

// An eject velocity of 0 would divide the buzzer's velocity by zero: a
// magazine that may eject with one ends the program naming the file, the
// section and the key; one that never ejects needs none.
TEST_F(BuzzerTest, AnEjectVelocityOfZeroEndsTheProgramNamingTheFileAndTheKey)
{
    const struct {
        const char* type;
        const char* velocity;
        bool ends;
    } cases[] = {
        {"0", "0.0", true},
        {"1", "0", true},
        {"1", "-0.0", true},
        {"1", "nan", true},
        {"2", "0.0", false},
        {"1", "0.5", false},
    };
    for (const auto& c : cases) {
        BuzzerMagazine magazine(owner);
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] {
            Section keys(std::string("[BuzzerMagazine]\nType = ") + c.type +
                         "\nRelativeX = 0.0\nRelativeY = 0.0\nRelativeZ = 0.0\nEjectRange = 50.0\n"
                         "EjectProbability = 1.0\nEjectDelay = 3.0\nEjectVelocity = " +
                         c.velocity + "\n");
            magazine.ParseDescription(keys.reader);
        });
        EXPECT_EQ(outcome.exited, c.ends) << c.type << " " << c.velocity;
        if (c.ends) {
            EXPECT_EQ(outcome.code, 0);
            EXPECT_EQ(outcome.console, "FILE SIZE ERROR: section.des [BuzzerMagazine] EjectVelocity ERRNO: 22\n");
        }
    }
}

} // namespace
