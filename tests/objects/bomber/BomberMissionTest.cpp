// Bombers as a user meets them: fight run headless on the demo set with the
// bombers scenario (vfx\scenario\bombers.des: a bomber of three turrets
// hunting the ship), and the data faults that stop the mission before it
// starts.
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/bomber/SOB_Bomber.h"
#include "objects/turret/SOB_Turret.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/BomberFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TurretFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

runner::ProgramRun BomberRun(const std::string& keys = "")
{
    fg::FightInOptions options;
    options.dramaturgy = fg::kBomberScenario;
    runner::ProgramRun run = runner::FightRun(options, keys);
    run.traceLine = &runner::FightTraceLine;
    return run;
}

SOB_Bomber* RunningBomber()
{
    Squadron* squadron = FightApplication::Current()->GetScenario().SquadronOfSection(fg::bomber::Section);
    return squadron != nullptr ? static_cast<SOB_Bomber*>(squadron->Member(0)) : nullptr;
}

// The ship holds still; the bomber hunts it, its turrets take the hunt's
// order, lock the ship and fire; at 9 s, in view, the test empties the bomber's
// hull (standing in for the ship's shots): the wreck kills the turrets,
// the bomber ends once none lives, and its squadron's destruction
// completes the primary goal. The state codes of the bomber (from the
// trace) and of its turrets (as they ran) are pinned, and the picture at
// the end.
TEST(BomberMissionTest, AThreeTurretBomberAttacksTheShipFiresAndIsShotDown)
{
    runner::ProgramRun run = BomberRun();
    run.timeLimit = 16.0;
    run.marks = {{"bomber-combat", 8.0}, {"bomber-wreck", 10.0}};
    std::array<std::vector<int>, 3> turretCodes;
    std::array<int, 3> volleys{};
    std::array<std::int32_t, 3> lastGunState{-1, -1, -1};
    // The bomber's state at the end of the frame in which each turret's
    // destruction began.
    std::array<int, 3> killedWith{};
    bool emptied = false, ended = false;
    run.onFrame = [&](std::uint64_t) {
        SOB_Bomber* bomber = RunningBomber();
        ASSERT_NE(bomber, nullptr);
        ASSERT_EQ(bomber->TurretCount(), 3);
        for (std::int32_t i = 0; i < 3; ++i) {
            const SOB_Turret& turret = *bomber->Turret(i);
            std::vector<int>& codes = turretCodes[static_cast<std::size_t>(i)];
            if (codes.empty() || codes.back() != turret.behaviour.code)
                codes.push_back(turret.behaviour.code);
            if (turret.behaviour.mode == SOB_Turret::ModeDestroyed && killedWith[static_cast<std::size_t>(i)] == 0)
                killedWith[static_cast<std::size_t>(i)] = bomber->behaviour.code;
            // A shot: the gun leaves its ready state (to rearm or recharge).
            const std::int32_t gunState = turret.armRGun->state;
            if (gunState != Weapon_Gun::Ready && lastGunState[static_cast<std::size_t>(i)] == Weapon_Gun::Ready)
                ++volleys[static_cast<std::size_t>(i)];
            lastGunState[static_cast<std::size_t>(i)] = gunState;
        }
        if (!emptied && FightApplication::Current()->GetScenario().Time() > 9.0f) {
            bomber->defense.Kinetic(0).strength = 0;
            emptied = true;
        }
        ended = ended || bomber->state == ScenarioObject::Destroyed;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_TRUE(emptied);
    EXPECT_TRUE(ended) << "the wreck ended";
    ASSERT_FALSE(result.trace.empty());
    // The hunt: found at once, aligning, then the wreck that stays where
    // it is (2309, not the sinking 2310) and its end.
    EXPECT_EQ(runner::TraceSequence(result.trace, "obj2049"),
              (std::vector<int>{0, 1024, 1025, 1026, 1028, 2305, 2306, 2307, 2308, 2309, 2311}));
    // Each turret: born idle, the hunt's attack (its turns and pauses),
    // the ship locked (516), then its own destruction to its end.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turretCodes[i], (std::vector<int>{0, 1, 514, 515, 513, 516, 1025, 1026, 1027, 1028, 1029, 1030}));
    }
    // The two forward-looking turrets fired; the one facing aft had the
    // ship behind its front half while the bomber came at it.
    EXPECT_GT(volleys[0], 0) << "the front turret fired at the ship";
    EXPECT_GT(volleys[2], 0) << "the turret below fired at the ship";
    // Turret 0 went with the first half (2304, the bomber then in 2305),
    // turrets 1 and 2 with the second (2308, then 2309).
    EXPECT_EQ(killedWith, (std::array<int, 3>{2305, 2309, 2309}));
    EXPECT_LT(runner::TraceField(result.trace.back(), "hull"), runner::TraceField(result.trace.front(), "hull"))
        << "the ship was hit";
    EXPECT_EQ(runner::TraceField(result.trace.front(), "goals"), 2.0);
    EXPECT_EQ(runner::TraceField(result.trace.back(), "goals"), 0.0) << "the primary goal completed";
    // The pictures of the fight (the bomber close, its turrets firing), of
    // the wreck, and of the empty sea after it, pinned after they were
    // looked at.
    const runner::ScreenPicture* combat = result.Mark("bomber-combat");
    const runner::ScreenPicture* wreck = result.Mark("bomber-wreck");
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(runner::HashPicture(combat->pixels, combat->width, combat->height), 0xf26bd7ff8b0e28b5ull)
        << "the hull passing over the ship";
    EXPECT_EQ(runner::HashPicture(wreck->pixels, wreck->width, wreck->height), 0x83af47a69f196bd4ull) << "the wreck close by";
    EXPECT_EQ(result.screenHash, 0xe66f998182e2f9f7ull) << "the wreck's last explosions and pieces";
    EXPECT_FALSE(result.stopped && result.failure.find("time") == std::string::npos) << result.failure;
}

// Bad data stops the mission before it starts with the kinds' message, exit
// code 0, and no result written (an old one stays as it was).
TEST(BomberMissionTest, BadDataStopsBeforeTheMission)
{
    std::vector<fg::TurretMount> badFirst = fg::BomberMembers()[0].turrets;
    badFirst[0].plane = "xz";
    const std::string badDtyp =
        fg::ScenarioText(0) + fg::PlayerEntryText() + fg::BomberHunterEntry(fg::bomber::Section, 45);
    const struct {
        const char* name;
        std::string file;
        std::string text;
        const char* message;
    } cases[] = {
        {"ArmR no", std::string("vfx\\sobjects\\") + fg::turret::TwoArms + ".des", fg::TurretFileText("no", "no"),
         "SCENARIO ERROR: Movable2049: turret vfx\\sobjects\\turret2.des has no ArmR"},
        {"dtyp 45", std::string("vfx\\scenario\\") + fg::kBomberScenario + ".des", badDtyp,
         "SCENARIO ERROR: Movable2049: no member for dtyp 45"},
        {"first plane xz", "vfx\\sobjects\\anbombr1.des", fg::BomberFileText(badFirst),
         "SCENARIO ERROR: Movable2049: no member for Plane xz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = BomberRun();
        run.data.Add(c.file, fg::TextBytes(c.text));
        EXPECT_EQ(runner::StopsBeforeTheMission(run, c.message), "");
    }
}

} // namespace
