// Every effect over the demo sea floor in the running mission: the test
// spawns groups of effects in front of the cockpit camera and pins the
// frames that follow by their hashes; the trace follows the pools.
//
// With EFFECT_SCENE_DUMP set to a directory, the frames of the groups are
// written there as TGA pictures (effect-<frame>.tga) to look at.
#include "cockpit/Cockpit.h"
#include "engine3d/math/Angle.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "platform/machine/Machine.h"
#include "ship/player/SOB_Player.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

class EffectSceneTest : public testsupport::MachineTest {};


// The frames at which the groups are spawned, and how many frames after
// each are pinned.
constexpr std::uint64_t ExplosionFrame = 60;
constexpr std::uint64_t ShotFrame = 90;
constexpr std::uint64_t DebrisFrame = 120;
constexpr std::uint64_t Pinned = 12;

void WriteTga(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      static_cast<unsigned char>(width & 255), static_cast<unsigned char>(width >> 8),
                                      static_cast<unsigned char>(height & 255), static_cast<unsigned char>(height >> 8),
                                      24, 0x20};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (std::uint32_t p : pixels) {
        const char bgr[3] = {static_cast<char>(p & 255), static_cast<char>((p >> 8) & 255),
                             static_cast<char>((p >> 16) & 255)};
        out.write(bgr, 3);
    }
}

// The camera rides on the ship: the test holds the ship still above the
// plain west of the ridge (cell (40, 150), 300 above the floor at 720),
// looking north and a little down, without the sway and the drift of the
// water current; the camera follows it there at once.
void PlaceCamera(Scenario& s)
{
    SOB_Player& ship = *s.Ship();
    const Vector at(40.0f * 640.0f, 150.0f * 640.0f, 1020.0f);
    const Vector angles(0.3f, -0.12f, 0.0f);
    for (float& a : ship.currentAmplitude)
        a = 0.0f;
    ship.currentFactor = 0.0f;
    ship.SetMotion(&at, nullptr, 0.0f);
    ship.Node().velocity.Set(0.0f, 0.0f, 0.0f);
    ship.Node().speed = 0.0f;
    ship.SetOrientation(&angles, nullptr, 0.0f);
    PerspectiveCamera& camera = *s.GetCockpit()->Camera();
    ship.Node().PlaceCamera(camera);
}

// The camera's frame: where it is, ahead, right, and the floor under a point.
struct View {
    Vector eye, ahead, right;
    Surface* floor;
    Vector At(float forward, float side, float up) const
    {
        return eye + ahead * forward + right * side + Vector(0.0f, 0.0f, up);
    }
    float FloorAt(const Vector& p) const { return floor->Query().GroundHeight(p.x, p.y); }
};

View ViewOf(Scenario& s)
{
    const PerspectiveCamera& camera = *s.GetCockpit()->Camera();
    View v;
    v.eye = camera.position;
    const float h = camera.heading.value;
    v.ahead = Vector(-std::sin(h), std::cos(h), 0.0f);
    v.right = Vector(std::cos(h), std::sin(h), 0.0f);
    v.floor = s.GetSurface();
    return v;
}

void SpawnExplosions(Scenario& s)
{
    const View v = ViewOf(s);
    SOB_ExplosionServer& e = *s.GetExplosionServer();
    // One of each group across the view, the light-spotted ones near the
    // floor; a delayed one; two scaled ones; a drifter.
    const int ids[] = {10, 13, 19, 22, 25, 28, 34};
    for (int i = 0; i < 7; ++i) {
        Vector p = v.At(2200.0f, -900.0f + 300.0f * static_cast<float>(i), 0.0f);
        p.z = v.FloorAt(p) + 150.0f;
        e.Spawn(p, 0.0f, ids[i], 10);
    }
    e.Spawn(v.At(1500.0f, 0.0f, 150.0f), 0.15f, 12, 10);
    e.SpawnScaled(v.At(1800.0f, -400.0f, 250.0f), 0.0f, 200.0f, 15, 10);
    e.SpawnScaled(v.At(1800.0f, 400.0f, 250.0f), 0.0f, 60.0f, 18, 10);
    e.Spawn(v.At(1300.0f, 200.0f, -100.0f), 0.0f, 31, 10);
}

void SpawnShots(Scenario& s)
{
    const View v = ViewOf(s);
    SOB_ShootServer& shots = *s.GetShootServer();
    // Ids 1-6 fired away from the camera, side by side; 7 standing; the
    // ground huggers fired across the view from the left.
    for (int id = 1; id <= 6; ++id) {
        const Vector from = v.At(300.0f, -250.0f + 100.0f * static_cast<float>(id - 1), -60.0f);
        shots.Fire(from, v.ahead + Vector(0.0f, 0.0f, -0.05f), id, nullptr, 1);
    }
    shots.Fire(v.At(900.0f, 0.0f, 80.0f), v.ahead, 7, nullptr, 0);
    for (int id = 8; id <= 9; ++id) {
        Vector from = v.At(1500.0f + 300.0f * static_cast<float>(id - 8), -1200.0f, 0.0f);
        from.z = v.FloorAt(from) + 200.0f;
        shots.Fire(from, v.right, id, nullptr, 1);
    }
}

void SpawnDebris(Scenario& s)
{
    const View v = ViewOf(s);
    SOB_DebrisServer& debris = *s.GetDebrisServer();
    SOB_BubbleServer& bubbles = *s.GetBubbleServer();
    // Wreckage thrown out of a point ahead, a swayer, a shrinking swayer,
    // a buzzer, and a plume on the floor; bubbles rising near the camera.
    DebrisSpread spread;
    spread.distanceMin = 20.0f;
    spread.distanceMax = 80.0f;
    spread.headingMin = -Angle::kPi;
    spread.headingMax = Angle::kPi;
    spread.pitchMin = 0.2f;
    spread.pitchMax = 1.2f;
    const Vector wreck = v.At(1400.0f, -300.0f, 0.0f);
    for (int i = 0; i < 8; ++i)
        debris.SpawnWreckage(wreck, spread, 38 + (i & 3), 10);
    debris.Spawn(v.At(900.0f, 250.0f, 60.0f), v.ahead, 0.0f, 42, 10);
    debris.Spawn(v.At(900.0f, 400.0f, 60.0f), v.ahead, 0.0f, 52, 10);
    debris.Spawn(v.At(700.0f, -150.0f, 0.0f), v.ahead, 150.0f, 56, 10);
    Vector plume = v.At(2000.0f, 300.0f, 0.0f);
    plume.z = v.FloorAt(plume) + 50.0f;
    debris.Spawn(plume, Vector(0.0f, 0.0f, 1.0f), 700.0f, 60, 10);
    for (int i = 0; i < 6; ++i)
        bubbles.Spawn(v.At(400.0f + 60.0f * static_cast<float>(i), -120.0f + 50.0f * static_cast<float>(i), -80.0f),
                      37, 10);
}

TEST_F(EffectSceneTest, EveryEffectOverTheDemoFloor)
{
    runner::ProgramRun run = runner::FightRun();
    run.hashFrames = true;
    run.timeLimit = 5.0;
    const char* dump = std::getenv("EFFECT_SCENE_DUMP");
    std::map<std::uint64_t, std::uint64_t> pinnedHashes;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        PlaceCamera(s);
        if (frame == ExplosionFrame)
            SpawnExplosions(s);
        else if (frame == ShotFrame)
            SpawnShots(s);
        else if (frame == DebrisFrame)
            SpawnDebris(s);
        const bool shown = (frame > ExplosionFrame && frame <= ExplosionFrame + Pinned) ||
                           (frame > ShotFrame && frame <= ShotFrame + Pinned) ||
                           (frame > DebrisFrame && frame <= DebrisFrame + Pinned);
        if (shown && dump != nullptr) {
            std::vector<std::uint32_t> pixels;
            int w = 0, h = 0;
            if (platform::Machine::Instance().RunScanout(pixels, w, h))
                WriteTga(std::string(dump) + "/effect-" + std::to_string(frame) + ".tga", pixels, w, h);
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_GE(result.frames, DebrisFrame + Pinned);
    // The trace follows the pools (the line of frame n, recorded before the
    // test's spawn at its end, is trace[n - 1]): no explosion, shot or
    // debris before the first group; the eleven explosions; the nine shots;
    // twelve pieces of debris, and the six bubbles among the ship's ambient
    // ones.
    EXPECT_NE(result.trace[ExplosionFrame - 1].find(" effects=0/0/"), std::string::npos)
        << result.trace[ExplosionFrame - 1];
    EXPECT_NE(result.trace[ExplosionFrame].find(" effects=11/0/"), std::string::npos) << result.trace[ExplosionFrame];
    EXPECT_NE(result.trace[ShotFrame].find("/9/"), std::string::npos) << result.trace[ShotFrame];
    EXPECT_NE(result.trace[DebrisFrame].find("/12 "), std::string::npos) << result.trace[DebrisFrame];
    const auto bubbles = [&](std::uint64_t line) {
        const std::string& t = result.trace[line];
        const std::size_t at = t.find(" effects=");
        int e = 0, sh = 0, b = 0, d = 0;
        std::sscanf(t.c_str() + at, " effects=%d/%d/%d/%d", &e, &sh, &b, &d);
        return b;
    };
    EXPECT_GE(bubbles(DebrisFrame), 6);
    // The frames after each group, as they were looked at: the explosions'
    // stages (a fireball swelling, then breaking up into smoke), the shots'
    // muzzle look and flight, the debris, the plume and the bubbles, with the
    // head-up display over the view and the monitors below it (the radar's
    // floor ahead with the ship's marker, the slave monitors' magazine and
    // armour pages, the scopes).
    const std::uint64_t pinned[3][Pinned] = {
        {0x7e5c802dbaa46f14, 0xa43af007f7c19a1e, 0xe7ec9b62889698db, 0xf097f84f943f27a8, 0x05385a4cd0d2f65c,
         0x90d16423f18211fc, 0x10f4ea4e299ad8aa, 0xfb46218e50ed6142, 0x773b890806084a7d, 0x3a10b0e9835ed801,
         0xc675891fcf724169, 0xa486d64a5e2beda2},
        {0x7de49f8989ed8ee2, 0x374a1bb3f3bd6bde, 0x4a9053a322ac01ab, 0xd943cce40b72d99e, 0xf7b4214c39447af0,
         0x7ab722c5b2924292, 0x097e75e287c396ca, 0x5c11ae2b0ce5366a, 0x4a97f60561a0cdff, 0xf3bd98f079fb4b7d,
         0xec9e237624296b87, 0xfe32f9b7d563d651},
        {0x086329a86dbbace1, 0xd550db6fa5011a15, 0x4251dca6c1a42a90, 0x549160e5538c1f14, 0x3c5eb32b115818eb,
         0xb5c6881efd8ad068, 0x1fe2b18029eff516, 0x9439b57e66519cba, 0xe76b6cbab5986386, 0x4a9d2c4c3a66a79c,
         0x818f2422490c0989, 0x811a071b8f2616c3},
    };
    const std::uint64_t groups[3] = {ExplosionFrame, ShotFrame, DebrisFrame};
    for (int g = 0; g < 3; ++g) {
        for (std::uint64_t k = 1; k <= Pinned; ++k)
            EXPECT_EQ(result.frameHashes[groups[g] + k - 1], pinned[g][k - 1]) << "frame " << groups[g] + k;
    }
    if (dump != nullptr) {
        for (std::uint64_t f : {ExplosionFrame, ShotFrame, DebrisFrame}) {
            std::printf("frames %llu..:", static_cast<unsigned long long>(f + 1));
            for (std::uint64_t k = 1; k <= Pinned; ++k)
                std::printf(" 0x%016llx", static_cast<unsigned long long>(result.frameHashes[f + k - 1]));
            std::printf("\n");
        }
        for (std::uint64_t k = ExplosionFrame - 1; k < DebrisFrame + Pinned; k += 5)
            std::printf("%s\n", result.trace[k].c_str());
    }
}

} // namespace
