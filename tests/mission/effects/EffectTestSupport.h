// What the effect tests share: the object tests' scenario over a flat floor
// (height 720 on cells of 640) with the demo effect data in the scratch
// directory, the render context's collections on it, and the four effect
// servers built; a frame loop that runs the world grid as the scenario's
// frame does; and the live objects of a pool.
#pragma once

#include "base/persistence/NamedCollection.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "mission/effects/SOB_Bubble.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "mission/effects/SOB_Debris.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_Explosion.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_Shoot.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/sound/SoundDaemon.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/SoundFixtures.h"
#include "tests/engine3d/support/GameRenderContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace effecttest {

constexpr float FloorHeight = 720.0f;

class EffectTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        ASSERT_TRUE(fixturegen::EffectDataSet().WriteTo("."));
        fixturegen::DataSet sounds;
        fixturegen::AddFightSounds(sounds);
        ASSERT_TRUE(sounds.WriteTo("."));
        testsupport::CreateGameRenderContext();
    }
    void TearDown() override
    {
        ObjectTest::TearDown();
        DestroyRenderContext();
    }

    // Writes one of the description files (explosio.des, shoot.des, ...).
    static void WriteFile(const char* dosPath, const fixturegen::EffectFile& file)
    {
        std::string host = dosPath;
        for (char& c : host)
            c = c == '\\' ? '/' : c;
        testsupport::ScratchDirectory::WriteText(host, fixturegen::EffectText(file));
    }

    // The flat-floor scenario with its effect servers and a sound daemon
    // with the fight's sample map, time 1.0, frames of dt.
    Scenario& MakeEffects(float dt = 0.02f)
    {
        MakeScenario(false, dt);
        return AddEffectServers();
    }
    // The sound daemon with the fight's sample map and the effect servers
    // on the scenario just made.
    Scenario& AddEffectServers()
    {
        Scenario& s = *scenario;
        auto daemon = std::make_unique<SoundDaemon>(&s);
        daemon->ParseDescription("sfx\\snd\\smpmap", nullptr);
        s.UseSoundDaemon(std::move(daemon));
        s.CreateEffectServers();
        return s;
    }

    // One frame: the grid's pass at the scenario time, then the time step.
    void Frame()
    {
        scenario->Grid()->Update(scenario->Time());
        scenario->SetTime(scenario->Time() + scenario->TimeStep());
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    SOB_ExplosionServer& Explosions() { return *scenario->GetExplosionServer(); }
    SOB_ShootServer& Shots() { return *scenario->GetShootServer(); }
    SOB_DebrisServer& Debris() { return *scenario->GetDebrisServer(); }
    SOB_BubbleServer& Bubbles() { return *scenario->GetBubbleServer(); }

    // The objects of a pool that are alive, in the order built.
    template <class T>
    static std::vector<T*> Live(EffectPool<T>& pool)
    {
        std::vector<T*> live;
        for (std::int32_t i = 0; i < pool.Capacity(); ++i) {
            if (pool.Object(i).state == ScenarioObject::Alive)
                live.push_back(&pool.Object(i));
        }
        return live;
    }
    // The object the pool's next spawn hands out, null when it is empty.
    template <class T>
    static T* NextOut(EffectPool<T>& pool)
    {
        const std::int32_t n = pool.Stack().Size();
        return n > 0 ? static_cast<T*>(static_cast<ScenarioObject*>(pool.Stack().Items()[n - 1])) : nullptr;
    }
    // The live objects of a pool that have the id (sub-kind).
    template <class T>
    static std::vector<T*> Live(EffectPool<T>& pool, std::int32_t id)
    {
        std::vector<T*> found;
        for (T* o : Live(pool)) {
            if (o->subKind == id)
                found.push_back(o);
        }
        return found;
    }
    // The live explosions, shots and debris of an id.
    std::vector<SOB_Explosion*> LiveExplosions(std::int32_t id) { return Live(Explosions().Pool(), id); }
    std::vector<SOB_Shoot*> LiveShots(std::int32_t id) { return Live(Shots().Pool(), id); }
    std::vector<SOB_Debris*> LiveDebris(std::int32_t id) { return Live(Debris().Pool(), id); }
};

} // namespace effecttest
