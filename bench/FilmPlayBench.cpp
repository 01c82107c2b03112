// Full-screen film playback as the desktop plays it: a film of 640 x 240 at
// 15 frames a second (the generator's moving pictures, a key frame every 15
// chunks) with four seconds of stereo sound, read from its file through the
// ring, decoded, presented with Present8 on the emulated card in mode 2 and
// its sound fed to the stream voice, on the headless machine. Virtual time
// passes in the player's waits, so the wall time is the player's own work
// (and the machine's); "x_realtime" is film seconds played per second.
#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"
#include "desktop/film/FilmPlayer.h"
#include "desktop/film/FrameCoder.h"
#include "desktop/film/MovieRecorder.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/MouseDriver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tools/fixturegen/FilmFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 640, kHeight = 240;
constexpr int kRate = 15;
constexpr int kSeconds = 4;
constexpr int kFrames = kRate * kSeconds;

struct Chunk {
    std::int32_t kind, encoding;
    std::vector<std::uint8_t> payload;
};

// The film: the palette, the pictures, and before the first picture due
// after second k - 0.5 the left and right chunk of second k.
std::vector<Chunk> MakeChunks()
{
    auto palette = std::make_unique<Palette>();
    const std::vector<std::uint8_t> rgb = fixturegen::FilmPalette(0);
    for (int i = 0; i < 256; ++i)
        palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    MovieRecorder recorder;
    recorder.SetReduceThreshold(0.0f);
    recorder.SetFrameSize(kWidth, kHeight);
    recorder.SetKeyInterval(15);
    recorder.SetPalette(*palette);
    recorder.AllocateChunks(kFrames + 1);
    std::vector<Chunk> chunks;
    std::vector<std::uint8_t> colours(768);
    for (int i = 0; i < 768; ++i)
        colours[i] = static_cast<std::uint8_t>(rgb[i] / 4 * 4);
    chunks.push_back(Chunk{MovieChunk::KindPalette, 0, colours});
    recorder.AddPaletteChunk();
    int second = 0;
    PixelBuffer buffer(kWidth, kHeight);
    Canvas canvas(&buffer);
    for (int t = 0; t < kFrames; ++t) {
        const double due = static_cast<double>(t + 1) / kRate;
        while (t > 0 && second < kSeconds && second - 0.5 < due) {
            for (int channel = 0; channel < 2; ++channel) {
                std::vector<std::uint8_t> samples(22050);
                for (int i = 0; i < 22050; ++i)
                    samples[i] = static_cast<std::uint8_t>((second * 31 + i * (3 + channel)) % 200 - 100);
                chunks.push_back(Chunk{channel ? MovieChunk::KindSoundRight : MovieChunk::KindSoundLeft, 0, samples});
            }
            ++second;
        }
        const fixturegen::Picture8 p = fixturegen::FilmPicture(kWidth, kHeight, t, 1);
        std::memcpy(buffer.Pixels(), p.pixels.data(), p.pixels.size());
        recorder.AddFrame(canvas);
        const FrameCoder* coder = recorder.ChosenCoder();
        const ByteArray& out = *coder->Output();
        chunks.push_back(Chunk{coder->Type() == FrameCoder::TypeWholeFrame ? MovieChunk::KindKeyFrame
                                                                             : MovieChunk::KindChangeFrame,
                               coder->Type(), std::vector<std::uint8_t>(out.Data(), out.Data() + out.Size())});
    }
    return chunks;
}

void WriteFilm(const char* name, const std::vector<Chunk>& chunks)
{
    MovieRecorder header;
    header.SetFrameSize(kWidth, kHeight);
    header.AllocateChunks(static_cast<std::uint32_t>(chunks.size()));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        MovieChunk& chunk = header.Chunk(static_cast<std::uint32_t>(i));
        chunk.kind = chunks[i].kind;
        chunk.encoding = chunks[i].encoding;
        chunk.size = static_cast<std::uint32_t>(chunks[i].payload.size());
    }
    header.ComputeOffsets();
    header.SetFrameRate(kRate);
    header.SetHasSound(1);
    header.SetSoundChunkCount(2 * kSeconds);
    header.SetFrameLimit(static_cast<std::uint32_t>(chunks.size()));
    File file;
    file.Create(name);
    header.Write(file);
    for (const Chunk& chunk : chunks)
        file.WriteBlock(chunk.payload.data(), chunk.payload.size());
    file.Close();
}

// A scratch directory with the film and the driver's DIG.INI; the engine of
// a film screen on the headless machine.
struct FilmScreen {
    std::filesystem::path root, previous;

    FilmScreen()
    {
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-filmbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        std::filesystem::current_path(root);
        std::filesystem::create_directories("sfx/drv");
        std::ofstream("sfx/drv/DIG.INI") << "DRIVER=SB16.DIG\n";

        platform::Machine::Instance().Reset();
        platform::Machine::Instance().Headless()->SetCaptureEnabled(false);
        MemoryManager::Instance();
        WriteFilm("film.mvi", MakeChunks());
        MouseDriver::CreateInstance();
        GameClock::CreateInstance();
        VideoDriver::CreateInstance();
        VideoDriver::Instance().SetMode(2, 1);
        SoundSystem::Instance().Init();
        SoundSystem::Instance().AllocateVoices(8);
    }
    ~FilmScreen()
    {
        SoundSystem::DestroyInstance();
        VideoDriver::DestroyInstance();
        GameClock::DestroyInstance();
        Keyboard::DestroyInstance();
        MouseDriver::DestroyInstance();
        VesaBios::Reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
};

void BM_FilmPlay640x240WithSound(benchmark::State& state)
{
    FilmScreen screen;
    if (SoundSystem::Instance().Enabled() == 0)
        state.SkipWithError("no sound driver");
    std::int64_t shown = 0;
    for (auto _ : state) {
        // The film's waits count against the machine's wait budget.
        platform::Machine::Instance().SetWaitBudget(platform::Machine::DefaultWaitBudget);
        FilmPlayer player;
        player.Open("film.mvi");
        if (player.Play(0, 120, 127) != 1)
            state.SkipWithError("the film was refused");
        player.Close();
        shown += player.PicturesShown();
        if (player.DroppedAtDecode() + player.DroppedAtPresent() != 0)
            state.SkipWithError("frames were dropped on the virtual clock");
    }
    state.SetItemsProcessed(shown);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilmPlay640x240WithSound)->Unit(benchmark::kMillisecond);

} // namespace
