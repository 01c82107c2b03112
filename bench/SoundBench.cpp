// The sound daemon's share of a mission frame with 2000 voiced objects in
// the snapshot: loudness and the buckets of every object, the hardware pass
// and the assignment of 8 hardware voices (sound off, so the kit is not
// called). The objects lie between 0 and 4000 units away (the farthest
// silent) at every bearing, with the volumes and priorities the object
// kinds use; between frames every voice asks for its sound again, so that
// all 2000 are ranked in each.
#include <benchmark/benchmark.h>

#include "engine3d/math/Random.h"
#include "mission/objects/WorldObject.h"
#include "mission/sound/SoundDaemon.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

class Voiced : public WorldObject {
public:
    Voiced() : voice(this) {}
    std::int32_t Update(float) override { return 0; }
    SoundVoice voice;
    SoundPlace place;
};

class Sources : public SoundSources {
public:
    SoundVoice* LiveVoice(WorldObject& object) const override { return &static_cast<Voiced&>(object).voice; }
    SoundPlace Place(const WorldObject& object) const override { return static_cast<const Voiced&>(object).place; }
};

void BM_SoundRanking(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SeedRand(5);
    std::vector<std::unique_ptr<Voiced>> objects;
    std::vector<WorldObject*> snapshot;
    for (int i = 0; i < count; ++i) {
        auto o = std::make_unique<Voiced>();
        const float distance = 4000.0f * static_cast<float>(Rand()) / 32768.0f;
        const float bearing = 6.2831853f * static_cast<float>(Rand()) / 32768.0f;
        o->place.x = distance * std::sin(bearing);
        o->place.y = distance * std::cos(bearing);
        o->place.distance2 = distance * distance;
        o->voice.volume = 60 + Rand() % 68;
        o->voice.priority = Rand() % 5;
        o->voice.once = Rand() % 2;
        o->voice.rate = 11025;
        o->voice.sampleNumber = 23;
        snapshot.push_back(o.get());
        objects.push_back(std::move(o));
    }
    Sources sources;
    SoundDaemon daemon(nullptr);
    daemon.ParseDescription("no-such-map", nullptr); // 8 voices, empty slots
    daemon.SetSources(&sources);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& o : objects)
            o->voice.state = SoundVoice::Waiting;
        state.ResumeTiming();
        daemon.Update(snapshot);
        benchmark::DoNotOptimize(daemon.BucketAt(2047).count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SoundRanking)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
