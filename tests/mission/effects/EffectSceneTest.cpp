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
        {0x169bc194e636ca90, 0x9d89041ac15c0027, 0x3c0bbaf9696ec545, 0x71d6c5280b58c69e, 0xfcc59b9c09fb2a58,
         0x0f984f655ba71123, 0xbf40dfa850aab576, 0xbc2f24cc59c4b191, 0x8baeb0d33f21467c, 0xf9eafcf97f58358f,
         0xc9e4ee33c7ccfa4f, 0x926cf921d1a64340},
        {0x079838b7206bb87d, 0x4b4ada6c2133df96, 0x391a900322185dd8, 0x951961a97e0edd75, 0x1574a3e5bc4c8f2a,
         0x9f03fd114e9527ee, 0x079199571483bae2, 0xe9ac386fdb6b4bde, 0x0ace961c0d1d7c75, 0xbf03e93b81b3a0a7,
         0xc0fcfd548afd9396, 0xdb6937b8ad6d9c57},
        {0xe10937c26fc37cda, 0x966f0c2f14d3a671, 0xdc0e893caa7d628b, 0x7308f1d2853f4af0, 0x415a87eecaa53815,
         0x33f0f5976095824a, 0x67ad7d633e5f5ddd, 0x991e94bda70b5c1c, 0x9ee6bc0957f5c42d, 0x69b920a763c637a6,
         0x2a946d7e67caa8b2, 0xcab588db7838e7f9},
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
