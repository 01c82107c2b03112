// The stand-in machine's own costs: one poll point with nothing pending
// (every port read and clock read pays it), and the voice mixer mixing 16
// voices (the SDL audio callback and the headless capture run it).
#include "base/devices/GameClock.h"
#include "platform/machine/Cpu.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/VoiceMixer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A bare machine: no timer, no audio.
void BM_PollIdleBare(benchmark::State& state)
{
    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    for (auto _ : state)
        machine.Poll();
}
BENCHMARK(BM_PollIdleBare);

// The machine as a game runs it: the 200 Hz clock timer registered (not due)
// and the audio output open with nothing due to mix.
void BM_PollIdleWithClockAndAudio(benchmark::State& state)
{
    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    GameClock::CreateInstance();
    platform::VoiceMixer mixer;
    machine.GetBackend().OpenAudio(22050, mixer);
    for (auto _ : state)
        machine.Poll();
    machine.GetBackend().CloseAudio();
    GameClock::DestroyInstance();
}
BENCHMARK(BM_PollIdleWithClockAndAudio);

// A port read of the game port: the poll point plus the device.
void BM_GamePortRead(benchmark::State& state)
{
    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::PortIn8(0x201));
}
BENCHMARK(BM_GamePortRead);

// One second of audio at the output rate (the argument) from 16 looping
// voices of 22,050 Hz data, mixed in blocks of 512 frames. The counter
// "audio_s_per_s" is seconds of audio per second of processor time: above
// 100 the mixer takes less than 1% of real time.
void BM_MixSixteenVoices(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    std::vector<std::int8_t> data(22050);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::int8_t>((i * 37) & 0xFF);
    platform::VoiceMixer mixer;
    for (int v = 0; v < 16; ++v) {
        const int voice = mixer.Allocate();
        mixer.SetData(voice, data.data(), static_cast<std::uint32_t>(data.size()) - v * 100);
        mixer.SetRate(voice, 22050 - v * 500);
        mixer.SetVolume(voice, 100);
        mixer.SetPan(voice, v * 8);
        mixer.SetLoopCount(voice, 0);
        mixer.Start(voice);
    }
    std::vector<std::int16_t> block(512 * 2);
    for (auto _ : state) {
        for (int done = 0; done < rate; done += 512) {
            const int frames = rate - done < 512 ? rate - done : 512;
            mixer.Mix(block.data(), static_cast<std::size_t>(frames), rate);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixSixteenVoices)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);

} // namespace
