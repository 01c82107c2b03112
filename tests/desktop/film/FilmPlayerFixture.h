// Common ground of the playback tests: films assembled chunk by chunk (the
// pictures from the recorder, sound seconds and padding made here, the
// header written by the film format's own writer), the engine's singletons
// of a film screen (mode 2, game clock, keyboard, mouse driver, sound), and
// a watch that copies the film area of the screen whenever the picture
// changed, from a 1000 Hz timer of the sound kit, so that every picture
// shown for a millisecond or more is seen.
#pragma once

#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/sound/SoundSystem.h"
#include "desktop/film/FilmPlayer.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/vesa/VirtualLfb.h"
#include "display/windows/MouseDriver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/machine/PortBus.h"
#include "platform/sound/SoundKit.h"
#include "platform/video/VideoCard.h"
#include "tests/desktop/film/FilmTest.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace filmtest {

// One chunk of an assembled film.
struct ChunkSpec {
    std::int32_t kind = 0;
    std::int32_t encoding = 0;
    std::vector<std::uint8_t> payload;
};

struct FilmSpec {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t frameRate = 15;
    std::int32_t halfWidth = 0;
    // -1: as the chunks say (HasSound 1 when there are sound chunks; the
    // count of sound chunks; FrameLimit the chunk count).
    std::int32_t hasSound = -1;
    std::int64_t soundChunkCount = -1;
    std::int64_t frameLimit = -1;
    std::vector<ChunkSpec> chunks;
};

// The header words that MovieHeader sets only through a recorder.
class AssembledHeader : public MovieHeader {
public:
    void SetSize(std::uint32_t width, std::uint32_t height)
    {
        width_ = width;
        height_ = height;
    }
};

inline void WriteFilm(const char* name, const FilmSpec& spec)
{
    AssembledHeader header;
    header.SetSize(spec.width, spec.height);
    header.AllocateChunks(static_cast<std::uint32_t>(spec.chunks.size()));
    std::uint32_t sound = 0;
    for (std::size_t i = 0; i < spec.chunks.size(); ++i) {
        MovieChunk& chunk = header.Chunk(static_cast<std::uint32_t>(i));
        chunk.kind = spec.chunks[i].kind;
        chunk.encoding = spec.chunks[i].encoding;
        chunk.size = static_cast<std::uint32_t>(spec.chunks[i].payload.size());
        sound += chunk.IsSound() ? 1 : 0;
    }
    header.ComputeOffsets();
    header.SetFrameRate(spec.frameRate);
    header.SetHalfWidth(spec.halfWidth);
    header.SetHasSound(spec.hasSound >= 0 ? spec.hasSound : (sound > 0 ? 1 : 0));
    header.SetSoundChunkCount(spec.soundChunkCount >= 0 ? static_cast<std::uint32_t>(spec.soundChunkCount) : sound);
    header.SetFrameLimit(spec.frameLimit >= 0 ? static_cast<std::uint32_t>(spec.frameLimit)
                                              : static_cast<std::uint32_t>(spec.chunks.size()));
    File file;
    file.Create(name);
    ASSERT_GT(header.Write(file), 0);
    for (const ChunkSpec& chunk : spec.chunks)
        ASSERT_EQ(file.WriteBlock(chunk.payload.data(), chunk.payload.size()), 1);
    file.Close();
}

// The palette and picture chunks of a recorded film, and its pictures.
struct RecordedPictures {
    std::uint32_t width = 0, height = 0;
    std::vector<ChunkSpec> chunks;
    std::vector<Picture8> pictures; // one per picture chunk, in order
};

// Records the frames (exact palette, a key frame at least every keyInterval
// chunks when given, the picture after each palette chunk whole, as the film
// tool makes it: the player blanks the picture at a palette) and takes the
// chunks back.
inline RecordedPictures RecordPictures(const std::vector<SourceFrame>& frames, std::uint32_t keyInterval = 0,
                                       bool halfWidth = false)
{
    RecordFilm(
        "recorded.mvi", frames,
        [&](MovieRecorder& recorder) {
            recorder.SetReduceThreshold(0.0f);
            if (halfWidth)
                recorder.SetHalfWidth(1);
            recorder.SetKeyInterval(keyInterval);
        },
        true);
    const ReadBack film = ReadFilm("recorded.mvi");
    EXPECT_TRUE(film.ok);
    RecordedPictures out;
    out.width = film.header->Width();
    out.height = film.header->Height();
    for (std::uint32_t i = 0; i < film.header->ChunkCount(); ++i) {
        const MovieChunk& chunk = film.header->Chunk(i);
        out.chunks.push_back(ChunkSpec{chunk.kind, chunk.encoding, film.payloads[i]});
    }
    for (const SourceFrame& f : frames)
        out.pictures.push_back(f.picture);
    return out;
}

// The header of a film of the recorded pictures at 15 frames a second.
inline FilmSpec SpecOf(const RecordedPictures& film)
{
    FilmSpec spec;
    spec.width = film.width;
    spec.height = film.height;
    spec.frameRate = 15;
    return spec;
}

// Second k of one channel: n signed samples, a pattern of its own per
// channel and second.
inline std::vector<std::uint8_t> SoundSecond(int k, int channel, std::uint32_t n = 22050)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::uint32_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>((k * 37 + i * (channel ? 5u : 3u)) % 201 - 100));
    return bytes;
}

// The chunks with sound pair k (left, then right) before the first picture
// or palette due after k - 0.5 s, never before chunk 1; pairs due after the
// last picture go to the end. lengths[k] gives the samples of second k
// (left, right), 22050 each when not given.
inline std::vector<ChunkSpec> WithSound(const std::vector<ChunkSpec>& pictures, int seconds, std::int32_t rate,
                                        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& lengths = {})
{
    std::vector<ChunkSpec> out;
    int pair = 0;
    int slot = 0;
    auto addPair = [&](int k) {
        const std::uint32_t nl = k < static_cast<int>(lengths.size()) ? lengths[k].first : 22050;
        const std::uint32_t nr = k < static_cast<int>(lengths.size()) ? lengths[k].second : 22050;
        out.push_back(ChunkSpec{MovieChunk::KindSoundLeft, 0, SoundSecond(k, 0, nl)});
        out.push_back(ChunkSpec{MovieChunk::KindSoundRight, 0, SoundSecond(k, 1, nr)});
    };
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const bool frame = pictures[i].kind != MovieChunk::KindNothing && pictures[i].kind != 3 && pictures[i].kind != 4;
        if (frame && i >= 2) {
            const double time = static_cast<double>(slot) / rate;
            while (pair < seconds && pair - 0.5 < time)
                addPair(pair++);
        }
        out.push_back(pictures[i]);
        slot += frame ? 1 : 0;
    }
    while (pair < seconds)
        addPair(pair++);
    return out;
}

inline ChunkSpec Padding(std::uint32_t bytes)
{
    return ChunkSpec{MovieChunk::KindNothing, 0, std::vector<std::uint8_t>(bytes, 0x5A)};
}

// A change frame that changes nothing: the 16-byte head alone.
inline ChunkSpec NoChange()
{
    return ChunkSpec{MovieChunk::KindChangeFrame, MovieChunk::EncodingChange, std::vector<std::uint8_t>(16, 0)};
}

// The film area of the screen copied whenever the picture changed.
class ScreenWatch {
public:
    struct Shot {
        std::uint64_t time = 0;
        std::vector<std::uint8_t> pixels;
    };

    ScreenWatch(int x, int y, int width, int height);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    const std::vector<Shot>& Shots() const { return shots_; }
    // The shots without repeats of the same picture.
    std::vector<std::vector<std::uint8_t>> Distinct() const;
    // The film area as it stands.
    std::vector<std::uint8_t> Now() const;
    // Called with each shot (the player's state can be looked at then).
    void SetObserver(std::function<void(const Shot&)> observer) { observer_ = std::move(observer); }

private:
    static void Tick();
    void Look();

    int x_, y_, width_, height_;
    AilTimer timer_ = -1;
    std::uint64_t generation_ = ~std::uint64_t{0};
    std::vector<Shot> shots_;
    std::function<void(const Shot&)> observer_;
};

// The engine of a film screen: mode 2 on the default card, game clock,
// keyboard, mouse driver and sound with 8 voices (when sound is asked for).
class FilmPlayerTest : public FilmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // DIG.INI, the sound system's start and its 8 voices.
    void StartSound();
    static platform::Machine& Machine() { return platform::Machine::Instance(); }
    static std::uint8_t* Screen() { return Machine().Card().Memory(); }
    static int Pitch() { return VideoDriver::Instance().GetPitch(); }
    // The DAC entry as the card holds it (6 bits a component).
    static std::array<std::uint8_t, 3> Dac(int index) { return Machine().Card().DacEntry(index); }
    // The picture of a source frame as the screen shows it (pixel rows).
    static std::vector<std::uint8_t> Pixels(const Picture8& picture) { return picture.pixels; }
    // Plays the named film at (x, y) with the volume: Open, Play, Close.
    static int PlayFilm(FilmPlayer& player, const char* name, int x = 0, int y = 0, int volume = 127);
};

} // namespace filmtest
