// Trash as a user meets it: fight run headless on the demo set with the
// trash scenario (vfx\scenario\trash.des: a field ahead of the ship, its
// destruction the primary goal, end type 3), the same run twice in one
// process, and the data faults that stop the mission before it starts.
#include "mission/app/FightApplication.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "ship/player/SOB_Player.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TrashFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace fg = fixturegen;

constexpr const char* kFightOut = "dat\\save\\fightout.des";

runner::ProgramRun TrashRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "trash";
    return runner::FightRun(options, keys);
}

// The radio notices of the trash squadron ("~Schrott " + the event's text).
int Notices(const std::vector<std::string>& log, int event)
{
    const std::string notice = "~Schrott " + fg::FightTextWord(5 + event);
    int n = 0;
    for (const std::string& line : log)
        n += line.rfind(notice, 0) == 0 ? 1 : 0;
    return n;
}

// The field lies ahead; the guns' first hit is reported once; the rest of
// the pieces destroyed (their hulls emptied from the frame hook, 2 s after
// that hit), the squadron completes once, the primary goal is reached and
// end type 3 ends the mission 5 s later with "st1703", exit code 1.
TEST(TrashMissionTest, AFieldAheadShotToPieces)
{
    runner::ProgramRun run = TrashRun("0.6:space/20");
    run.timeLimit = 60.0;
    std::vector<std::string> log;
    bool fieldAhead = false;
    float firstHit = -1.0f;
    int seen = 0;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        Squadron* trash = s.SquadronOfSection(fg::trash::Section);
        ASSERT_NE(trash, nullptr);
        CPIT_Radio* radio = s.GetCockpit()->Radio();
        for (; seen < radio->TotalLogged(); ++seen)
            log.push_back(radio->Entry(seen).text);
        if (frame == 5) {
            const Vector& ship = s.Player()->Node().position;
            fieldAhead = trash->MemberCount() == 9;
            for (std::int32_t i = 0; i < trash->MemberCount(); ++i) {
                const ScenarioObject& piece = *trash->Member(i);
                fieldAhead = fieldAhead && piece.state == ScenarioObject::Alive && piece.inGrid == 1 &&
                             piece.Node().position.y > ship.y + 600.0f && piece.Node().position.y < ship.y + 2400.0f;
            }
        }
        if (firstHit < 0.0f && trash->hitCount > 0) {
            firstHit = s.Time();
            EXPECT_LT(trash->destroyedCount, 9);
        }
        if (firstHit >= 0.0f && s.Time() > firstHit + 2.0f) {
            for (std::int32_t i = 0; i < trash->MemberCount(); ++i) {
                ScenarioObject& piece = *trash->Member(i);
                if (piece.state == ScenarioObject::Alive)
                    piece.defense.Kinetic(0).Lose(100000);
            }
        }
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(fieldAhead);
    EXPECT_GE(firstHit, 0.6f) << "the guns never hit the field";
    EXPECT_EQ(Notices(log, 1), 1);
    EXPECT_EQ(Notices(log, 0), 1);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::uint8_t> out = result.ReadFile(kFightOut);
    EXPECT_NE(std::string(out.begin(), out.end()).find("st1703"), std::string::npos);
}

// A piece is hit where it is drawn: the ship held level 20 m south of a
// piece, its gun's line through the piece's middle, 35 units to either side
// of it (inside the torn plate the sprite draws, whatever its roll: the
// plate reaches some 45 units from its middle on every side) and 110 units
// beside it (past the quad's corners, 68 units out, and the shot's own
// reach of about 23). One barrel each; the piece counts a hit for the first
// three lines and none for the last.
TEST(TrashMissionTest, AShotHitsAPieceWhereItIsDrawn)
{
    const struct {
        float beside;
        bool hit;
    } cases[] = {{0.0f, true}, {35.0f, true}, {-35.0f, true}, {110.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside);
        runner::ProgramRun run = TrashRun("");
        run.timeLimit = 3.0;
        constexpr std::uint64_t FireFrame = 20, CheckFrame = 45;
        Vector piece0;
        std::int32_t hitsBefore = -1, hitsAfter = -1;
        run.onFrame = [&](std::uint64_t frame) {
            if (frame < FireFrame || frame > CheckFrame)
                return;
            Scenario& s = FightApplication::Current()->GetScenario();
            Squadron* trash = s.SquadronOfSection(fg::trash::Section);
            ScenarioObject& piece = *trash->Member(0);
            SOB_Player& ship = *s.Ship();
            if (frame == FireFrame)
                piece0 = piece.Node().position;
            // Level, facing north (+y), 640 units short of the piece; the
            // muzzle, 20 units to the ship's left, then lies 20 units east
            // of its middle.
            const Vector at(piece0.x + c.beside - 20.0f, piece0.y - 640.0f, piece0.z);
            const Vector level(0.0f, 0.0f, 0.0f);
            ship.Node().SetMotion(&at, &level, 0.0f);
            ship.Node().SetOrientation(&level, nullptr, 0.0f);
            ship.Node().UpdateTransform(0);
            if (frame == FireFrame) {
                hitsBefore = trash->hitCount;
                ship.Gun()->state = Weapon_Gun::Ready;
                EXPECT_EQ(ship.Gun()->Fire(ship.Node(), ship.Engine(), nullptr), 1);
            }
            if (frame == CheckFrame)
                hitsAfter = trash->hitCount;
        };
        runner::Run(run);
        ASSERT_GE(hitsBefore, 0);
        ASSERT_GE(hitsAfter, 0);
        EXPECT_EQ(hitsAfter > hitsBefore, c.hit);
    }
}

// Two missions in one process fly alike: the generator, the collision
// table and the kinds' registry start afresh with each program.
TEST(TrashMissionTest, TheSameScriptTwiceGivesTheSameTrace)
{
    runner::ProgramRun run = TrashRun("0.6:space/4 1.5:left/1");
    run.timeLimit = 6.0;
    const runner::RunResult first = runner::Run(run);
    const runner::RunResult second = runner::Run(run);
    ASSERT_GT(first.trace.size(), 100u);
    EXPECT_EQ(first.trace, second.trace);
}

// A model the collection cannot supply and a missing member file: the file
// layer's open error naming the file, exit code 0, and no result written
// (an old one stays as it was).
TEST(TrashMissionTest, BadDataStopsBeforeTheMission)
{
    fg::EffectFile noModel = fg::TrashFile();
    fg::SetKey(noModel, "CLUSTER1", "Name", "nothing.mod");
    const struct {
        const char* name;
        bool removeFile;
        const char* message;
    } cases[] = {
        {"no model", false, "FILE OPEN ERROR: vfx\\module\\nothing.mod"},
        {"no member file", true, "FILE OPEN ERROR: vfx\\sobjects\\trash.des"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = TrashRun("");
        if (c.removeFile)
            run.data.Remove(fg::kTrashFile);
        else
            run.data.Add(fg::kTrashFile, fg::TextBytes(fg::EffectText(noModel)));
        EXPECT_EQ(runner::StopsBeforeTheMission(run, c.message), "");
    }
}

} // namespace
