// Trash as a user meets it: fight run headless on the demo set with the
// trash scenario (vfx\scenario\trash.des: a field ahead of the ship, its
// destruction the primary goal, end type 3), the same run twice in one
// process, and the data faults that stop the mission before it starts.
#include "mission/app/FightApplication.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "mission/effects/SOB_Shoot.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/objects/ScenarioObject.h"
#include "objects/trash/SOB_Trash.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "ship/player/SOB_Player.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TrashFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

// A trash run whose shots hit with a point (1.4 units about their middle
// instead of their quad's 22.6), so that what a shot hits is the piece's
// own shape, not the piece grown by the shot's reach.
runner::ProgramRun PointShotRun()
{
    runner::ProgramRun run = TrashRun("");
    fg::EffectFile shots = fg::ShootFile();
    for (int i = 0; i < 9; ++i)
        fg::SetKey(shots, "Collision" + std::to_string(i), "RadiusScale", "0.06");
    run.data.Add(fg::kShootFile, fg::TextBytes(fg::EffectText(shots)));
    return run;
}

// A piece of the field held where it was at frame 20 (its drift would move
// it some 8 units while a shot is on its way), the ship held level 640
// units south of it facing north (+y), its muzzle's line the given
// distance east of the piece's middle. The view and the rolls are the
// same in every run: the same data draw the same numbers.
struct HeldShot {
    static constexpr std::uint64_t FireFrame = 20, CheckFrame = 45;
    std::int32_t member = 0;
    float beside = 0.0f;                 // the shot's line east of the piece's middle
    Vector muzzle{0.0f, 0.0f, 0.0f};     // where the gun's shot starts from the ship's point
    bool fire = true;
    // Called at the fire frame before the shot is fired.
    std::function<void(Scenario&, Squadron&)> atFire;
    Vector piece0;
    std::int32_t hullBefore = -1, hullAfter = -1;

    void Frame(std::uint64_t frame)
    {
        if (frame < FireFrame || frame > CheckFrame)
            return;
        Scenario& s = FightApplication::Current()->GetScenario();
        Squadron& trash = *s.SquadronOfSection(fg::trash::Section);
        ScenarioObject& piece = *trash.Member(member);
        SOB_Player& ship = *s.Ship();
        if (frame == FireFrame)
            piece0 = piece.Node().position;
        piece.Node().SetMotion(&piece0, nullptr, 0.0f);
        piece.Node().UpdateTransform(0);
        const Vector at(piece0.x + beside - muzzle.x, piece0.y - 640.0f, piece0.z);
        const Vector level(0.0f, 0.0f, 0.0f);
        ship.Node().SetMotion(&at, &level, 0.0f);
        ship.Node().SetOrientation(&level, nullptr, 0.0f);
        ship.Node().UpdateTransform(0);
        if (frame == FireFrame) {
            if (atFire)
                atFire(s, trash);
            hullBefore = piece.defense.Kinetic(0).strength;
            if (fire) {
                ship.Gun()->state = Weapon_Gun::Ready;
                EXPECT_EQ(ship.Gun()->Fire(ship.Node(), ship.Engine(), nullptr), 1);
            }
        }
        if (frame == CheckFrame)
            hullAfter = piece.defense.Kinetic(0).strength;
    }
};

// The drawn edge of a piece along the line through its quad's plane at the
// height dz over its middle, on the side sign (+1 east, -1 west): how far
// out from the middle the quad as drawn (its model's corners in the world,
// their texture coordinates in the stage's block) shows an opaque texel;
// the last opaque point of a walk out in steps of a quarter unit.
float DrawnEdge(const SOB_Trash& piece, float dz, float sign)
{
    const ModelNode& node = piece.Node();
    const Object_3D& model = *node.GetModel();
    const AnimationStage& stage = *piece.animation.Stage(piece.animation.stage);
    const std::uint8_t* texels = stage.texture->Texels();
    Vector c[4];
    for (int k = 0; k < 4; ++k)
        node.LocalToWorld(model.Positions().Vectors()[k], c[k]);
    // Corner 0 is the cell's top left, 1 its top right, 3 its bottom left.
    const Vector across = c[1] - c[0], down = c[3] - c[0];
    float edge = 0.0f;
    for (float out = 0.0f; out < 200.0f; out += 0.25f) {
        const Vector p = node.position + Vector(sign * out, 0.0f, dz) - c[0];
        const float a = Dot(p, across) / Dot(across, across), b = Dot(p, down) / Dot(down, down);
        if (a < 0.0f || a > 1.0f || b < 0.0f || b > 1.0f)
            continue;
        const float u = static_cast<float>(stage.u[0]) + a * static_cast<float>(stage.u[1] - stage.u[0]);
        const float v = static_cast<float>(stage.v[0]) + b * static_cast<float>(stage.v[3] - stage.v[0]);
        const int tx = static_cast<int>(u / 65536.0f), ty = static_cast<int>(v / 65536.0f);
        if (tx >= 0 && tx < 256 && ty >= 0 && ty < 256 && texels[ty * 256 + tx] != 0)
            edge = out;
    }
    return edge;
}

// A piece is hit where it is drawn: a shot whose line passes 3 units inside
// the drawn edge of the piece (the torn hull plate of the sprite, as its
// quad lies rolled in the world) hits it, one 3 units outside misses it, on
// either side; one through its middle hits. The piece is the one of the
// field whose roll turns its quad's corners furthest out along the line
// (where a plate drawn short of its quad's corners would show) with no
// other piece near the shot's way to it. One barrel each, from a shot that
// hits with a point (the game's shots reach some 23 units further, the
// same on every side); the piece's hull tells whether it was hit (not the
// squadron's count: a shot that misses may hit a piece behind it).
TEST(TrashMissionTest, AShotHitsAPieceWhereItIsDrawn)
{
    // First the muzzle's place and the drawn edges, from a shot that is
    // read back from the shot server's pool.
    std::int32_t member = -1;
    float east = 0.0f, west = 0.0f;
    Vector muzzle;
    {
        HeldShot look;
        look.atFire = [&](Scenario& s, Squadron& trash) {
            SOB_Player& ship = *s.Ship();
            ship.Gun()->state = Weapon_Gun::Ready;
            ASSERT_EQ(ship.Gun()->Fire(ship.Node(), ship.Engine(), nullptr), 1);
            const auto& pool = s.GetShootServer()->Pool();
            int live = 0;
            for (std::int32_t i = 0; i < pool.Capacity(); ++i) {
                const SOB_Shoot& shot = pool.Object(i);
                if (shot.state == ScenarioObject::Alive) {
                    muzzle = shot.Node().position - ship.Node().position;
                    ++live;
                }
            }
            ASSERT_EQ(live, 1);
            for (std::int32_t i = 0; i < trash.MemberCount(); ++i) {
                const auto& piece = static_cast<const SOB_Trash&>(*trash.Member(i));
                const Vector& p = piece.Node().position;
                bool clear = true;
                for (std::int32_t j = 0; j < trash.MemberCount(); ++j) {
                    const Vector& q = trash.Member(j)->Node().position;
                    clear = clear && (j == i || q.y > p.y || q.y < p.y - 700.0f || std::fabs(q.x - p.x) > 250.0f ||
                                      std::fabs(q.z - p.z) > 250.0f);
                }
                const float e = DrawnEdge(piece, muzzle.z, 1.0f), w = DrawnEdge(piece, muzzle.z, -1.0f);
                if (clear && (member < 0 || std::min(e, w) > std::min(east, west))) {
                    member = i;
                    east = e;
                    west = w;
                }
            }
        };
        look.fire = false;
        runner::ProgramRun run = PointShotRun();
        run.timeLimit = 3.0;
        run.onFrame = [&](std::uint64_t frame) { look.Frame(frame); };
        runner::Run(run);
    }
    ASSERT_GE(member, 0);
    // The quad is 93 units across; rolled, its edge on a line through its
    // middle lies 45 to 68 units out.
    ASSERT_GT(east, 40.0f);
    ASSERT_LT(east, 70.0f);
    ASSERT_GT(west, 40.0f);
    ASSERT_LT(west, 70.0f);
    const struct {
        float beside;
        bool hit;
    } cases[] = {{0.0f, true},
                 {east - 3.0f, true},
                 {east + 3.0f, false},
                 {-(west - 3.0f), true},
                 {-(west + 3.0f), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "piece " << member << ", " << c.beside << " east (drawn edges " << east
                                        << " east, " << west << " west)");
        HeldShot held;
        held.member = member;
        held.beside = c.beside;
        held.muzzle = muzzle;
        runner::ProgramRun run = PointShotRun();
        run.timeLimit = 3.0;
        run.onFrame = [&](std::uint64_t frame) { held.Frame(frame); };
        runner::Run(run);
        ASSERT_GT(held.hullBefore, 0);
        ASSERT_GE(held.hullAfter, 0);
        EXPECT_EQ(held.hullAfter < held.hullBefore, c.hit);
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
