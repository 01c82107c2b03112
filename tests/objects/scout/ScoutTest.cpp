// The scout as fight runs it: its member files by dtyp, what it reads of
// them, its birth, and the generator's scouts scenario played headless with
// the ship holding still (the hunter's states pinned from the trace, its
// shots, the disabled and the wrecked scout); and the bad data that stops
// the mission.
#include "objects/scout/SOB_Scout.h"
#include "objects/scout/SquadronScout.h"

#include "mission/app/FightApplication.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "ship/weapons/Weapon_Gun.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

TEST(ScoutMembersTest, DtypChoosesTheMemberFile)
{
    // The table, and values beside it, negative ones too, for anscout4.
    struct Case {
        std::int32_t dtyp;
        const char* file;
        std::int32_t subKind;
    };
    const Case cases[] = {
        {39, "anscout1", 115}, {1, "anscout2", 116},  {8, "bioscout", 117},  {9, "honglong", 118},
        {10, "russcout", 119}, {11, "prscout1", 120}, {12, "atscout", 121},  {13, "prscout2", 122},
        {14, "moghboot", 123}, {15, "indrboot", 124}, {67, "entrobot", 125}, {88, "anscout3", 126},
        {2, "anscout4", 127},  {7, "anscout4", 127},  {16, "anscout4", 127}, {38, "anscout4", 127},
        {40, "anscout4", 127}, {0, "anscout4", 127},  {-1, "anscout4", 127}, {-39, "anscout4", 127},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SquadronScout::FileOf(c.dtyp), c.file) << c.dtyp;
        EXPECT_EQ(SquadronScout::SubKindOf(c.dtyp), c.subKind) << c.dtyp;
    }
}

// The scouts scenario on the demo set, with the sections given in place of
// the generator's three scouts when asked.
runner::ProgramRun ScoutRun(const std::string& sections = {})
{
    fg::FightInOptions options;
    options.dramaturgy = fg::kScoutScenario;
    runner::ProgramRun run = runner::FightRun(options);
    if (!sections.empty())
        run.data.Add(std::string("vfx\\scenario\\") + fg::kScoutScenario + ".des",
                     fg::TextBytes(fg::ScenarioText(0) + fg::PlayerEntryText() + sections));
    run.traceLine = &runner::FightTraceLine;
    return run;
}

Scenario& Running()
{
    return FightApplication::Current()->GetScenario();
}

SOB_Scout& ScoutOf(std::int32_t section)
{
    return *static_cast<SOB_Scout*>(Running().SquadronOfSection(section)->Member(0));
}

TEST(ScoutMissionTest, ItReadsItsFileAndIsBornOverItsCell)
{
    runner::ProgramRun run = ScoutRun();
    run.timeLimit = 1.0;
    bool checked = false;
    runner::RunCheckingScenario(run, 5, [&](Scenario& s) {
        const Squadron& squadron = *s.SquadronOfSection(2049);
        ASSERT_EQ(squadron.MemberCount(), 1);
        const SOB_Scout& hunter = ScoutOf(2049);
        EXPECT_EQ(hunter.kind, ScenarioObject::KindCraft);
        EXPECT_EQ(hunter.subKind, 115);
        EXPECT_EQ(ScoutOf(2050).subKind, 117);
        EXPECT_EQ(ScoutOf(2051).subKind, 121);
        // What the file and the entry gave.
        EXPECT_EQ(hunter.kinematics.maxVelocity, fg::scout::MaxVelocity);
        EXPECT_EQ(hunter.kinematics.maxRetard, -250.0f);
        EXPECT_NEAR(hunter.minClimbingAngle, -30.0f * 3.14159265f / 180.0f, 1e-6f);
        EXPECT_EQ(hunter.attack.minAlignRadius, fg::scout::MinAlignRadius);
        EXPECT_EQ(hunter.attack.alignBack, 0.4f);
        EXPECT_EQ(hunter.attack.flightTorpedo, 0.1f);
        EXPECT_EQ(hunter.attack.flightHit, 0.5f);
        EXPECT_EQ(hunter.defense.Kinetic(0).maximum, fg::scout::HullShield);
        EXPECT_EQ(hunter.gun->model, 1);
        EXPECT_EQ(hunter.gun->muzzleCount, 2);
        EXPECT_EQ(hunter.torpedoMagazine->pointCount, 1);
        EXPECT_EQ(hunter.armament.torpedoes, 4);
        EXPECT_EQ(hunter.volley.StepCount(), 2);
        EXPECT_FLOAT_EQ(hunter.sensor.baseRange, 3200.0f);
        EXPECT_EQ(hunter.parkable, 1);
        // Born two radii over the floor at its cell's centre; its engine
        // heard (the bioscout's with its own sample).
        const Vector& at = squadron.position;
        EXPECT_FLOAT_EQ(at.x, (fg::scout::HunterX + 0.5f) * s.GetSurface()->Scale().x);
        EXPECT_EQ(hunter.state, ScenarioObject::Alive);
        EXPECT_EQ(hunter.voice->sampleNumber, SOB_Scout::EngineSample);
        EXPECT_EQ(ScoutOf(2050).voice->sampleNumber, SOB_Scout::BioscoutEngineSample);
        const float ground = s.GetSurface()->Query().GroundHeight(at.x, at.y);
        EXPECT_NEAR(ScoutOf(2051).Node().previousPosition.z - ground, 2.0f * ScoutOf(2051).Node().radius, 40.0f);
    }, checked);
    EXPECT_TRUE(checked);
}

TEST(ScoutMissionTest, TheHunterAttacksTheShipThatHoldsStill)
{
    runner::ProgramRun run = ScoutRun();
    run.timeLimit = 900 * 0.03 + 0.7;
    float nearest = 1e9f;
    int firing = 0;
    run.onFrame = [&](std::uint64_t) {
        const SOB_Scout& hunter = ScoutOf(2049);
        const Vector d = hunter.Node().position - Running().Player()->Node().position;
        nearest = std::min(nearest, std::sqrt(d.SquaredLength()));
        firing = std::max(firing, hunter.shotCount);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_GE(result.trace.size(), 900u);
    const std::vector<std::string> frames(result.trace.begin(), result.trace.begin() + 900);
    // The hunt finds the ship at once, aligns (two sides given up), and
    // attacks twice with a break-away between.
    EXPECT_EQ(runner::TraceSequence(frames, "obj2049"),
              (std::vector<int>{0, 1024, 1025, 1026, 1028, 1027, 1028, 1027, 1028, 1029, 1030, 1032, 1033, 1027,
                                1028, 1029, 1030}));
    EXPECT_LT(nearest, fg::scout::MaxAlignRadius);
    EXPECT_GT(firing, 0) << "shots in its attacks";
    EXPECT_LT(runner::TraceField(frames.back(), "hull"), runner::TraceField(frames.front(), "hull"))
        << "the ship was hit";
    // The patroller far away is parked; the ambusher lies in wait.
    EXPECT_EQ(runner::TraceSequence(frames, "obj2050"), (std::vector<int>{0, 512, 2816}));
    EXPECT_EQ(runner::TraceSequence(frames, "obj2051"), (std::vector<int>{0, 1280, 1281, 1282}));
}

// The shields given out in a frame of the mission (the test stands in for
// the ship's shots).
// The squadron's disabled count is kept at every frame.
runner::RunResult RunWithDamage(std::uint64_t frame, bool shock, bool kinetic, double seconds,
                                int* disabled = nullptr)
{
    runner::ProgramRun run = ScoutRun();
    run.timeLimit = seconds;
    run.onFrame = [=](std::uint64_t done) {
        if (disabled != nullptr)
            *disabled = Running().SquadronOfSection(2049)->disabledCount;
        if (done != frame)
            return;
        SOB_Scout& hunter = ScoutOf(2049);
        if (shock)
            hunter.defense.Shock(0).strength = 0;
        if (kinetic)
            hunter.defense.Kinetic(0).strength = 0;
    };
    return runner::Run(run);
}

TEST(ScoutMissionTest, ShockDamageDisablesTheHunterOnce)
{
    int disabled = -1;
    const runner::RunResult result = RunWithDamage(100, true, false, 12.0, &disabled);
    ASSERT_FALSE(result.trace.empty());
    const std::vector<int> codes = runner::TraceSequence(result.trace, "obj2049");
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{769, 770})) << "768 went in its frame";
    // 5 s in 769 at 0.03 s a frame.
    int first769 = -1, first770 = -1;
    for (std::size_t i = 0; i < result.trace.size(); ++i) {
        const int code = static_cast<int>(runner::TraceField(result.trace[i], "obj2049"));
        if (code == 769 && first769 < 0)
            first769 = static_cast<int>(i);
        if (code == 770 && first770 < 0)
            first770 = static_cast<int>(i);
    }
    EXPECT_NEAR((first770 - first769) * 0.03, 5.0, 0.1);
    EXPECT_EQ(disabled, 1) << "reported once";
}

TEST(ScoutMissionTest, KineticDamageWrecksTheHunterAndCompletesThePrimaryGoal)
{
    // The wreck's draw at 2304 decides: most wrecks stay where they are and
    // run every timed step (2305-2309, about 2 s); one in five sinks, and
    // ends (2311) once it touches the floor, from its last timed step
    // (2310) or earlier. The hull is emptied in one frame after another
    // from frame 100 on until both were seen, so the test does not depend
    // on which frame the system's generator makes the sinking one.
    bool stayed = false, sank = false;
    for (std::uint64_t frame = 100; frame < 160 && !(stayed && sank); ++frame) {
        SCOPED_TRACE(frame);
        const runner::RunResult result = RunWithDamage(frame, false, true, 12.0);
        ASSERT_GE(result.trace.size(), 200u);
        std::vector<int> codes = runner::TraceSequence(result.trace, "obj2049");
        // The wreck's part of the sequence.
        codes.erase(codes.begin(), std::find(codes.begin(), codes.end(), 2305));
        ASSERT_GE(codes.size(), 2u) << "2304 went on to 2305 in its frame";
        ASSERT_EQ(codes.back(), 2311);
        const bool sinking = codes[codes.size() - 2] != 2309;
        if (sinking ? sank : stayed)
            continue;
        (sinking ? sank : stayed) = true;
        if (!sinking) {
            EXPECT_EQ(codes, (std::vector<int>{2305, 2306, 2307, 2308, 2309, 2311}));
        } else {
            // The timed steps in order, as far as they came, then 2310 or
            // the end at once.
            for (std::size_t i = 0; i + 2 < codes.size(); ++i)
                EXPECT_EQ(codes[i], 2305 + static_cast<int>(i));
            EXPECT_TRUE(codes[codes.size() - 2] == 2310 || codes[codes.size() - 2] <= 2308);
        }
        int start = -1, end = -1, explosions = 0;
        for (std::size_t i = 0; i < result.trace.size(); ++i) {
            const std::string& line = result.trace[i];
            const int code = static_cast<int>(runner::TraceField(line, "obj2049"));
            if (code == 2305 && start < 0)
                start = static_cast<int>(i);
            if (code == 2311 && end < 0)
                end = static_cast<int>(i);
            explosions = std::max(explosions, std::atoi(line.c_str() + line.find("effects=") + 8));
        }
        ASSERT_GT(end, start);
        const double seconds = (end - start) * 0.03;
        if (sinking) {
            EXPECT_LE(seconds, 2.0) << "down before the last step was due";
        } else {
            EXPECT_GE(seconds, 1.9);
            EXPECT_LE(seconds, 2.15);
        }
        EXPECT_GE(explosions, sinking ? 1 : 3) << "the wreck's explosions";
        // Its squadron destroyed (event 0): its win word 2 completes the
        // primary goal.
        EXPECT_EQ(runner::TraceField(result.trace.back(), "goals"), 0.0);
        EXPECT_EQ(runner::TraceField(result.trace[static_cast<std::size_t>(start)], "goals"), 2.0);
    }
    EXPECT_TRUE(stayed) << "a wreck that stays";
    EXPECT_TRUE(sank) << "a wreck that sinks";
}

TEST(ScoutMissionTest, AMissingScoutFileStopsWithTheOpenError)
{
    struct Case {
        const char* label;
        bool removeFile;
        bool removeModel;
        const char* message;
    };
    const Case cases[] = {
        {"no file", true, false, "FILE OPEN ERROR: vfx\\sobjects\\anscout1.des"},
        {"no model", false, true, "FILE OPEN ERROR: vfx\\module\\anscout1.mod"},
    };
    for (const Case& c : cases) {
        runner::ProgramRun run = ScoutRun(fg::ScoutHunterEntry());
        run.timeLimit = 2.0;
        if (c.removeFile)
            run.data.Remove("vfx\\sobjects\\anscout1.des");
        if (c.removeModel)
            run.data.Remove("vfx\\module\\anscout1.mod");
        const runner::RunResult result = runner::Run(run);
        EXPECT_TRUE(result.exited) << c.label;
        EXPECT_EQ(result.exitCode, 0) << c.label;
        EXPECT_NE(result.console.find(c.message), std::string::npos) << c.label << ": " << result.console;
        EXPECT_FALSE(result.HasFile("dat\\save\\fightout.des")) << c.label;
    }
}

} // namespace
