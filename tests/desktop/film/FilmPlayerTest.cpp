// The film playback engine on the virtual clock: every picture on the screen
// as its source when none is late, the pre-read, palettes mid-film, drops
// and key-frame waits under charged time, Escape and the mouse, the stream
// voice's buffers, films without sound or without a driver, payloads split
// at the ring's end, and the films it refuses.
#include "desktop/film/FilmPlayer.h"

#include "platform/input/HostMouse.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/VoiceMixer.h"
#include "tests/desktop/film/FilmPlayerFixture.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace filmtest;
using Bytes = std::vector<std::uint8_t>;

constexpr int FilmX = 16;
constexpr int FilmY = 120;

// The expected screens of a recorded film: each picture, and at a palette
// chunk after the first one the blanked area.
std::vector<Bytes> ExpectedScreens(const RecordedPictures& film)
{
    std::vector<Bytes> screens;
    std::size_t picture = 0;
    for (std::size_t i = 0; i < film.chunks.size(); ++i) {
        const std::int32_t kind = film.chunks[i].kind;
        if (kind == MovieChunk::KindPalette && i > 0)
            screens.emplace_back(static_cast<std::size_t>(film.width) * film.height, 0);
        else if (kind == MovieChunk::KindKeyFrame || kind == MovieChunk::KindChangeFrame)
            screens.push_back(film.pictures[picture++].pixels);
    }
    return screens;
}

std::vector<Bytes> ShotPixels(const ScreenWatch& watch)
{
    std::vector<Bytes> out;
    for (const ScreenWatch::Shot& shot : watch.Shots())
        out.push_back(shot.pixels);
    return out;
}

std::uint32_t DataSize(const FilmSpec& spec)
{
    std::uint32_t total = 0;
    for (const ChunkSpec& chunk : spec.chunks)
        total += static_cast<std::uint32_t>(chunk.payload.size());
    return total;
}

// --- playing on time ------------------------------------------------------------------------

TEST_F(FilmPlayerTest, EveryPictureIsShownAsItsSourceWhenNoneIsLate)
{
    // 30 frames: still from frame 10 to 13, the second palette from frame 20.
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 30, 3)));
    FilmSpec spec = SpecOf(film);
    spec.chunks = film.chunks;
    WriteFilm("film.mvi", spec);

    ScreenWatch watch(FilmX, FilmY, 64, 48);
    FilmPlayer player;
    const std::uint64_t start = Machine().Now();
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
    const std::uint64_t end = Machine().Now();

    EXPECT_EQ(ShotPixels(watch), ExpectedScreens(film));
    EXPECT_EQ(player.PicturesShown(), 30);
    EXPECT_EQ(player.DroppedAtDecode(), 0);
    EXPECT_EQ(player.DroppedAtPresent(), 0);
    // The film's own palette in the DAC, 6 bits a component.
    const Bytes second = fixturegen::FilmPalette(1);
    for (int i : {0, 9, 10, 128, 245, 255}) {
        const auto dac = Dac(i);
        EXPECT_EQ(dac[0], second[3 * i] >> 2) << i;
        EXPECT_EQ(dac[2], second[3 * i + 2] >> 2) << i;
    }
    // Slots: the palette 0, frames 0..19 slots 1..20, the palette 21, frames
    // 20..29 slots 22..31. The last picture comes at 31/15 s on the clock
    // (the first tick from 2.0667 s on, 2.070 s), and the film ends with it.
    const std::vector<ScreenWatch::Shot>& shots = watch.Shots();
    ASSERT_FALSE(shots.empty());
    const std::uint64_t loopStart = shots.front().time - 1000;
    EXPECT_NEAR(static_cast<double>(shots.back().time - loopStart), 2071000.0, 2000.0);
    EXPECT_LE(end - shots.back().time, 2000u);
    EXPECT_GE(loopStart, start);
}

TEST_F(FilmPlayerTest, AShortFilmIsReadWholeBeforeItsFirstPicture)
{
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 12, 4)));
    for (const std::uint32_t padding : {0u, 1200000u}) {
        SCOPED_TRACE(padding);
        FilmSpec spec = SpecOf(film);
        spec.chunks = film.chunks;
        // Padding (chunks of kind 0, which no reader looks at) makes the film
        // longer than the pre-read.
        if (padding > 0)
            spec.chunks.push_back(Padding(padding));
        WriteFilm("film.mvi", spec);
        const std::uint32_t size = DataSize(spec);

        ScreenWatch watch(FilmX, FilmY, 64, 48);
        FilmPlayer player;
        std::vector<std::uint32_t> readAtShot;
        watch.SetObserver([&](const ScreenWatch::Shot&) { readAtShot.push_back(player.BytesRead()); });
        ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
        ASSERT_FALSE(readAtShot.empty());
        if (padding == 0) {
            EXPECT_EQ(readAtShot.front(), size);
        } else {
            // 40 blocks of 22528 bytes, and the first paced read.
            EXPECT_EQ(readAtShot.front(), 41u * 22528u);
            EXPECT_LT(readAtShot.front(), size);
        }
        EXPECT_EQ(player.PicturesShown(), 12);
    }
}

// --- palettes ----------------------------------------------------------------------------

// Sees the DAC's index port: the film area and a DAC entry at each write.
class DacSpy : public platform::PortDevice {
public:
    explicit DacSpy(ScreenWatch& area) : area_(area)
    {
        platform::PortBus& ports = platform::Machine::Instance().Ports();
        card_ = ports.Owner(0x3C8);
        ports.Claim(0x3C8, 1, this);
    }
    ~DacSpy() override { platform::Machine::Instance().Ports().Claim(0x3C8, 1, card_); }
    std::uint8_t In8(std::uint16_t port) override { return card_->In8(port); }
    void Out8(std::uint16_t port, std::uint8_t value) override
    {
        writes.push_back(Write{area_.Now(), platform::Machine::Instance().Card().DacEntry(100)});
        card_->Out8(port, value);
    }

    struct Write {
        Bytes area;
        std::array<std::uint8_t, 3> entry100;
    };
    std::vector<Write> writes;

private:
    ScreenWatch& area_;
    platform::PortDevice* card_ = nullptr;
};

TEST_F(FilmPlayerTest, APaletteMidFilmBlanksThePictureBeforeTheDacLoad)
{
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 9, 6)));
    FilmSpec spec = SpecOf(film);
    spec.chunks = film.chunks; // the second palette before frame 6
    WriteFilm("film.mvi", spec);
    ScreenWatch watch(FilmX, FilmY, 64, 48);
    DacSpy spy(watch);
    FilmPlayer player;
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);

    // Two loads of the whole DAC (index port first): the film's first
    // palette before its first picture, the second one mid-film.
    ASSERT_EQ(spy.writes.size(), 2u);
    const Bytes first = fixturegen::FilmPalette(0), second = fixturegen::FilmPalette(1);
    const Bytes blank(64 * 48, 0);
    EXPECT_EQ(spy.writes[1].area, blank);
    EXPECT_EQ(spy.writes[1].entry100[0], first[300] >> 2); // still the first palette
    EXPECT_EQ(Dac(100)[0], second[300] >> 2);
    // Before the blank the sixth picture was on the screen.
    const std::vector<Bytes> shots = ShotPixels(watch);
    ASSERT_EQ(shots.size(), 10u);
    EXPECT_EQ(shots[5], film.pictures[5].pixels);
    EXPECT_EQ(shots[6], blank);
    EXPECT_EQ(shots[7], film.pictures[6].pixels);
}

TEST_F(FilmPlayerTest, TheColourMaskKeepsTheEntriesItLeavesOut)
{
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 9, 6)));
    FilmSpec spec = SpecOf(film);
    spec.chunks = film.chunks;
    WriteFilm("film.mvi", spec);
    VideoDriver& video = VideoDriver::Instance();
    for (int i = 0; i < 256; ++i)
        video.SetDacColour(i, 4, 8, 12);
    std::array<std::int32_t, 256> mask{};
    for (int i = 10; i <= 245; ++i)
        mask[i] = 1;
    Machine().Ports().StartLog({0x3C8, 0x3C9});
    FilmPlayer player;
    player.SetColourMask(mask.data());
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
    const Bytes second = fixturegen::FilmPalette(1);
    for (int i = 0; i < 256; ++i) {
        const bool kept = i < 10 || i > 245;
        const std::array<std::uint8_t, 3> expected =
            kept ? std::array<std::uint8_t, 3>{1, 2, 3}
                 : std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(second[3 * i] >> 2),
                                               static_cast<std::uint8_t>(second[3 * i + 1] >> 2),
                                               static_cast<std::uint8_t>(second[3 * i + 2] >> 2)};
        EXPECT_EQ(Dac(i), expected) << i;
    }
    // Entry by entry: the index and three components, 236 entries a palette.
    EXPECT_EQ(Machine().Ports().Log().size(), 2u * 236u * 4u);
}

// --- late frames ---------------------------------------------------------------------------

struct LatePlay {
    std::vector<Bytes> shots;
    std::int32_t droppedAtDecode = 0, droppedAtPresent = 0, shown = 0;
};

// A key frame at least every 5 chunks; 45 pictures.
RecordedPictures KeyedFilm()
{
    return RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 45, 8)), 5);
}

std::vector<std::int32_t> PictureKinds(const RecordedPictures& film)
{
    std::vector<std::int32_t> kinds;
    for (const ChunkSpec& chunk : film.chunks)
        if (chunk.kind == MovieChunk::KindKeyFrame || chunk.kind == MovieChunk::KindChangeFrame)
            kinds.push_back(chunk.kind);
    return kinds;
}

// The index of the source picture a shot shows (-1 for none, -2 blank).
int PictureIndex(const RecordedPictures& film, const Bytes& shot, int from)
{
    if (std::all_of(shot.begin(), shot.end(), [](std::uint8_t b) { return b == 0; }))
        return -2;
    for (int i = from; i < static_cast<int>(film.pictures.size()); ++i)
        if (film.pictures[i].pixels == shot)
            return i;
    return -1;
}

TEST_F(FilmPlayerTest, LateFramesAreDroppedAndChangeFramesWaitForAKeyFrame)
{
    const RecordedPictures film = KeyedFilm();
    FilmSpec spec = SpecOf(film);
    spec.chunks = film.chunks;
    // Padding after the pictures keeps the paced reads going.
    spec.chunks.push_back(Padding(1000000));
    WriteFilm("film.mvi", spec);
    const std::vector<std::int32_t> kinds = PictureKinds(film);

    struct Case {
        const char* name;
        std::uint64_t read, present;
        bool decodeDrops, presentDrops;
    };
    // A present of 100 ms outlasts the frame period (66.7 ms): the next
    // picture is late before it is decoded. One of 40 ms fits the period,
    // but the mean present time grows until the pictures decoded right after
    // a present would be shown late. Reads of 80 ms, one a frame period,
    // make pictures late as well.
    const Case cases[] = {
        {"slow presents", 0, 100000, true, false},
        {"presents near the period", 0, 40000, false, true},
        {"slow reads", 80000, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDriver::Instance().ClearScreen();
        testsupport::Headless().SetTimeCharges(c.read, c.present);
        ScreenWatch watch(FilmX, FilmY, 64, 48);
        FilmPlayer player;
        ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
        testsupport::Headless().SetTimeCharges(0, 0);
        EXPECT_EQ(player.DroppedAtDecode() > 0, c.decodeDrops) << player.DroppedAtDecode();
        EXPECT_EQ(player.DroppedAtPresent() > 0, c.presentDrops) << player.DroppedAtPresent();
        EXPECT_LT(player.PicturesShown(), 45);

        // Every picture shown is a source picture, in order; after a drop at
        // decode only key frames until one is shown.
        const std::vector<Bytes> shots = ShotPixels(watch);
        ASSERT_FALSE(shots.empty());
        int last = 0;
        for (std::size_t s = 0; s < shots.size(); ++s) {
            const int index = PictureIndex(film, shots[s], last);
            if (index == -2)
                continue; // the palette chunk's blank
            ASSERT_GE(index, 0) << "shot " << s << " of " << shots.size() << " after picture " << last;
            // A picture after a gap follows a drop: a key frame.
            if (index > last + 1 && c.decodeDrops) {
                EXPECT_EQ(kinds[index], MovieChunk::KindKeyFrame) << "picture " << index;
            }
            last = index;
        }
        // The last picture shown stays on the screen.
        EXPECT_EQ(watch.Now(), shots.back());
    }
}

// The game's film d05 (four seconds with sound), played where the film
// player shows its films, with one picture made late: the present of the
// picture before the one due at 2 s lasts 80 ms, longer than a frame
// period, so the picture due at 2 s is dropped and the change frames after
// it wait for a key frame. Within a second of film time after the late
// picture was due (and the game clock's tick that a wait ends on), the film
// shows a new picture, and it moves on from there to its end.
TEST_F(FilmPlayerTest, AGameFilmMovesAgainWithinASecondOfALatePicture)
{
    StartSound();
    const fixturegen::DataSet game = fixturegen::GameDataSet();
    const fixturegen::DataFile* d05 = game.Find("gfx\\mvi\\film\\d05.mvi");
    ASSERT_NE(d05, nullptr);
    testsupport::ScratchDirectory::WriteBytes("d05.mvi", d05->bytes);

    constexpr std::int32_t LateSlot = 30; // due at 2 s
    constexpr std::uint64_t LongPresent = 80000;
    enum class Stage { Playing, Charged, After } stage = Stage::Playing;
    std::int32_t chargedSlot = -1;
    float rate = 0.0f;
    Bytes frozen;
    std::vector<std::pair<float, Bytes>> after; // film time and picture of each shot after the late one
    FilmPlayer player;
    ScreenWatch watch(0, 120, 640, 240);
    watch.SetObserver([&](const ScreenWatch::Shot& shot) {
        // The film's clock starts once the first picture is shown.
        if (player.Current() <= 1)
            return;
        const float now = GameClock::Instance().Now();
        rate = static_cast<float>(player.FrameRate());
        // The picture shown is the last one due by now: a picture is shown
        // at its time or one tick of the clock later, never early.
        const auto shown = static_cast<std::int32_t>(now * rate + 0.001f);
        switch (stage) {
        case Stage::Playing:
            // The next present is charged.
            if (shown + 2 >= LateSlot) {
                testsupport::Headless().SetTimeCharges(0, LongPresent);
                stage = Stage::Charged;
            }
            break;
        case Stage::Charged:
            // The charged present: the time it takes has begun.
            testsupport::Headless().SetTimeCharges(0, 0);
            frozen = shot.pixels;
            chargedSlot = shown;
            stage = Stage::After;
            break;
        case Stage::After: after.emplace_back(now, shot.pixels); break;
        }
    });
    ASSERT_EQ(PlayFilm(player, "d05.mvi", 0, 120), 1);
    testsupport::Headless().SetTimeCharges(0, 0);

    ASSERT_EQ(stage, Stage::After) << "the late picture was never reached";
    ASSERT_EQ(chargedSlot, LateSlot - 1);
    EXPECT_GE(player.DroppedAtDecode(), 1);
    const float lateTime = static_cast<float>(LateSlot) / rate;
    const auto moved = std::find_if(after.begin(), after.end(), [&](const auto& shot) { return shot.second != frozen; });
    ASSERT_NE(moved, after.end()) << "the film stood still from " << lateTime << " s to its end";
    EXPECT_LE(moved->first, lateTime + 1.0f + 1.0f / GameClock::TicksPerSecond)
        << "the film stood still from " << lateTime << " s";
    // It moves on: every shot from there on is a new picture, one a frame
    // period up to the film's end at 4 s.
    std::int32_t pictures = 0;
    for (auto shot = moved; shot != after.end(); ++shot)
        pictures += shot == moved || shot->second != (shot - 1)->second ? 1 : 0;
    EXPECT_GE(pictures, static_cast<std::int32_t>((4.0f - moved->first) * rate)) << "from " << moved->first << " s";
}

// --- stopping ---------------------------------------------------------------------------------

// A film of 45 pictures (3 s) with three seconds of sound.
FilmSpec SoundFilm(const RecordedPictures& film, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& lengths = {})
{
    FilmSpec spec = SpecOf(film);
    spec.chunks = WithSound(film.chunks, 3, 15, lengths);
    return spec;
}

bool AnyVoicePlaying()
{
    platform::VoiceMixer& mixer = platform::Machine::Instance().Kit().Mixer();
    for (int v = 0; v < platform::VoiceMixer::VoiceCount; ++v)
        if (mixer.StatusOf(v) == platform::VoiceMixer::Playing)
            return true;
    return false;
}

TEST_F(FilmPlayerTest, EscapeOrAMouseButtonEndsTheFilmAtOnce)
{
    StartSound();
    const RecordedPictures film = KeyedFilm();
    WriteFilm("film.mvi", SoundFilm(film));
    struct Case {
        const char* name;
        bool key;
    };
    platform::SoundLog& log = Machine().Kit().Log();
    log.SetEnabled(true);
    for (const Case c : {Case{"escape", true}, Case{"left button", false}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const std::uint64_t stop = Machine().Now() + 1000000;
        if (c.key) {
            // Port 60h holds only the last byte loaded: the release follows
            // 50 ms later.
            testsupport::Headless().ScriptKeyBytes(stop, {0x01});
            testsupport::Headless().ScriptKeyBytes(stop + 50000, {0x81});
        } else {
            testsupport::Headless().ScriptMouse(stop, 100, 100, platform::HostMouse::LeftButton);
            testsupport::Headless().ScriptMouse(stop + 50000, 100, 100, 0);
        }
        FilmPlayer player;
        ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
        EXPECT_GE(Machine().Now(), stop);
        EXPECT_LT(Machine().Now(), stop + 3000);
        EXPECT_LT(player.PicturesShown(), 20);
        // The stream voice is gone and the eight voices are back.
        EXPECT_FALSE(AnyVoicePlaying());
        EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 8u);
        std::vector<std::string> handles;
        for (const std::string& line : log.Lines()) {
            const std::string text = line.substr(line.find(' ') + 1);
            if (text.rfind("allocate", 0) == 0 || text.rfind("release", 0) == 0)
                handles.push_back(line);
        }
        // 8 released, the stream's allocated, released at the stop, 8 allocated.
        ASSERT_EQ(handles.size(), 18u);
        EXPECT_EQ(handles[9].substr(handles[9].find(' ') + 1), "release voice 0");
        EXPECT_GE(std::stoull(handles[9].substr(0, handles[9].find(' '))), stop);
        EXPECT_LT(std::stoull(handles[9].substr(0, handles[9].find(' '))), stop + 3000);
        EXPECT_EQ(handles[17].substr(handles[17].find(' ') + 1), "allocate voice 7");
        EXPECT_EQ(Keyboard::Instance().Installed(), 0);
        Machine().RunFor(100000);
    }
}

// --- sound --------------------------------------------------------------------------------------

// The headless capture from the first sound on: frames frames of the test's
// sound seconds back to back, each sample times the gain, then silence.
void ExpectStream(std::size_t frames, int gain)
{
    platform::Machine::Instance().RunFor(10000);
    const std::vector<std::int16_t>& out = testsupport::Headless().Captured();
    std::size_t first = 0;
    while (first < out.size() / 2 && out[2 * first] == 0 && out[2 * first + 1] == 0)
        ++first;
    ASSERT_GE(out.size() / 2, first + frames + 100);
    std::size_t wrong = 0;
    Bytes left, right;
    for (std::size_t f = 0; f < frames; ++f) {
        const int k = static_cast<int>(f / 22050);
        const std::size_t i = f % 22050;
        if (i == 0) {
            left = SoundSecond(k, 0);
            right = SoundSecond(k, 1);
        }
        if (out[2 * (first + f)] != static_cast<std::int8_t>(left[i]) * gain ||
            out[2 * (first + f) + 1] != static_cast<std::int8_t>(right[i]) * gain)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    for (std::size_t f = first + frames; f < first + frames + 100; ++f)
        EXPECT_EQ(out[2 * f], 0) << f;
}

TEST_F(FilmPlayerTest, SoundSecondsAreInterleavedIntoTheStreamVoice)
{
    StartSound();
    const RecordedPictures film = KeyedFilm();
    // The last second is short, its right channel shorter than its left.
    WriteFilm("film.mvi", SoundFilm(film, {{22050, 22050}, {22050, 22050}, {10000, 9000}}));
    // The master volume is set to full for the film and left there.
    AIL_set_digital_master_volume(SoundSystem::Instance().Driver(), 40);
    platform::SoundLog& log = Machine().Kit().Log();
    log.SetEnabled(true);
    testsupport::Headless().ClearCapture();
    FilmPlayer player;
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY, 100), 1);
    EXPECT_EQ(AIL_digital_master_volume(SoundSystem::Instance().Driver()), 127);
    EXPECT_EQ(player.PicturesShown(), 45);
    EXPECT_EQ(player.SoundQueued(), 6u);
    EXPECT_EQ(player.SecondsQueued(), 3);
    EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 8u);

    // The stream's buffers: 2n bytes for n samples a channel (the shorter
    // channel of the last second), signed 8-bit stereo at 22050 Hz.
    std::vector<std::string> streams;
    for (const std::string& line : log.Lines())
        if (line.find(" stream ") != std::string::npos)
            streams.push_back(line.substr(line.find(" stream ")));
    Bytes last(2 * 9000);
    InterleaveStereo(SoundSecond(2, 0, 10000).data(), SoundSecond(2, 1, 9000).data(), last.data(), 9000);
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x",
                  platform::SoundLog::DataHash(reinterpret_cast<const std::int8_t*>(last.data()), last.size()));
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[0].substr(0, 40), " stream voice 0 buffer 0 size 44100 data");
    EXPECT_EQ(streams[1].substr(0, 40), " stream voice 0 buffer 1 size 44100 data");
    EXPECT_EQ(streams[2], std::string(" stream voice 0 buffer 0 size 18000 data ") + hash +
                              " rate 22050 volume 100 stereo 1");

    // The captured output: the seconds back to back, left and right apart, at
    // volume 100 (a sample s gives s x 100 x 64 / 32), then silence.
    ExpectStream(2 * 22050 + 9000, 200);
}

TEST_F(FilmPlayerTest, WithoutASoundDriverAFilmWithSoundPlaysToItsEnd)
{
    // Ten seconds: a key frame, then change frames that change nothing, a
    // second of sound every 15 pictures and padding: about 300 KB a second,
    // 3 MB in all, more than the ring holds. Sound chunks that are not
    // played hold no ring block, so the reading never stops.
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 1, 2)));
    FilmSpec spec = SpecOf(film);
    spec.chunks = {film.chunks[0], film.chunks[1]};
    for (int i = 1; i < 150; ++i) {
        spec.chunks.push_back(NoChange());
        if (i % 15 == 0)
            spec.chunks.push_back(Padding(250000));
    }
    spec.chunks = WithSound(spec.chunks, 10, 15);
    WriteFilm("film.mvi", spec);
    ASSERT_GT(DataSize(spec), 80u * 22528u);

    for (const bool driver : {false, true}) {
        SCOPED_TRACE(driver ? "with a driver" : "without a driver");
        if (driver)
            StartSound();
        FilmPlayer player;
        const std::uint64_t start = Machine().Now();
        ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
        EXPECT_EQ(player.PicturesShown(), 150);
        EXPECT_EQ(player.DroppedAtDecode(), 0);
        EXPECT_EQ(player.SoundCatchUps(), 0);
        EXPECT_EQ(player.SoundQueued(), driver ? 20u : 0u);
        // The last picture at 150/15 s; the sound's tenth second ends then too.
        EXPECT_NEAR(static_cast<double>(Machine().Now() - start), 10000000.0, 30000.0);
    }
}

TEST_F(FilmPlayerTest, SoundThatFallsBehindIsCaughtUpBySkippingAhead)
{
    StartSound();
    // The sound of each second lies 2 MB later in the file than its
    // pictures (all of it after padding at the end): at its time it is not
    // read yet, so the reading skips ahead to it, and the pictures passed
    // on the way are lost.
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 1, 2)));
    FilmSpec spec = SpecOf(film);
    spec.chunks = {film.chunks[0], film.chunks[1]};
    for (int i = 1; i < 60; ++i) {
        spec.chunks.push_back(NoChange());
        if (i % 6 == 0)
            spec.chunks.push_back(Padding(150000));
    }
    for (int k = 0; k < 3; ++k) {
        spec.chunks.push_back(ChunkSpec{MovieChunk::KindSoundLeft, 0, SoundSecond(k, 0)});
        spec.chunks.push_back(ChunkSpec{MovieChunk::KindSoundRight, 0, SoundSecond(k, 1)});
    }
    WriteFilm("film.mvi", spec);
    FilmPlayer player;
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
    EXPECT_GT(player.SoundCatchUps(), 0);
    EXPECT_EQ(player.SoundQueued(), 6u);
    EXPECT_LT(player.PicturesShown(), 60);
    EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 8u);
}

TEST_F(FilmPlayerTest, ASoundCountTheChunksDoNotReachEndsWithTheLastPair)
{
    StartSound();
    const RecordedPictures film = KeyedFilm();
    for (const std::int64_t count : {10, 3}) {
        SCOPED_TRACE(count);
        FilmSpec spec = SoundFilm(film);
        spec.soundChunkCount = count; // 6 chunks in the film
        WriteFilm("film.mvi", spec);
        FilmPlayer player;
        const std::uint64_t start = Machine().Now();
        ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
        EXPECT_EQ(player.SoundQueued(), count == 3 ? 4u : 6u);
        EXPECT_LT(Machine().Now() - start, 3100000u);
        EXPECT_FALSE(AnyVoicePlaying());
    }
}

// --- refused films ----------------------------------------------------------------------------

TEST_F(FilmPlayerTest, FilmsThatCannotBePlayedSafelyAreRefused)
{
    StartSound();
    const RecordedPictures film = KeyedFilm();
    struct Case {
        const char* name;
        FilmSpec spec;
        std::size_t cut = 0; // bytes cut off the file's end
    };
    std::vector<Case> cases;
    {
        Case c{"cut short", SoundFilm(film)};
        c.cut = 100;
        cases.push_back(c);
    }
    {
        Case c{"no frame rate", SoundFilm(film)};
        c.spec.frameRate = 0;
        cases.push_back(c);
    }
    {
        Case c{"a picture longer than the ring", SoundFilm(film)};
        c.spec.chunks.push_back(ChunkSpec{MovieChunk::KindKeyFrame, 1, Bytes(79u * 22528u + 1, 0)});
        cases.push_back(c);
    }
    {
        Case c{"pictures too far apart", SoundFilm(film)};
        c.spec.chunks.insert(c.spec.chunks.begin() + 2, Padding(40u * 22528u));
        c.spec.chunks.insert(c.spec.chunks.begin() + 2, Padding(40u * 22528u));
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFilm("film.mvi", c.spec);
        if (c.cut > 0)
            std::filesystem::resize_file("film.mvi", std::filesystem::file_size("film.mvi") - c.cut);
        const std::uint64_t generation = Machine().PictureGeneration();
        const std::uint64_t start = Machine().Now();
        FilmPlayer player;
        EXPECT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 0);
        EXPECT_EQ(Machine().PictureGeneration(), generation);
        EXPECT_EQ(Machine().Now(), start);
        EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 8u);
        EXPECT_EQ(Keyboard::Instance().Installed(), 0);
    }
    // Padding far apart is no harm: kind 0 chunks are never looked at.
    FilmSpec spread = SoundFilm(film);
    spread.chunks.push_back(Padding(79u * 22528u + 1));
    WriteFilm("film.mvi", spread);
    FilmPlayer player;
    EXPECT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
}

// --- the ring ------------------------------------------------------------------------------

// Steps a film through a ring of the given geometry as Play reads it, and
// gives the pictures decoded and the largest wrap seen.
struct Stepped {
    std::vector<Bytes> pictures;
    std::uint32_t maxWrap = 0;
};

Stepped StepThroughRing(const char* name, std::uint32_t blockSize, std::uint32_t blockCount)
{
    Stepped out;
    FilmPlayer player;
    player.Open(name);
    EXPECT_EQ(player.ReadHeader(), 1);
    player.SetUpRing(blockSize, blockCount);
    while (!player.Attached(0) && player.ReadNextBlock()) {
    }
    Picture frame(static_cast<std::int32_t>(player.StoredWidth()), static_cast<std::int32_t>(player.Height()));
    EXPECT_EQ(player.DecodeFrame(frame.GetCanvas()), 1); // the palette, chunk 0
    for (;;) {
        for (std::uint32_t i = 0; i < player.ChunkCount(); ++i)
            out.maxWrap = std::max(out.maxWrap, player.Chunk(i).wrap);
        if (player.NextFrame()) {
            EXPECT_EQ(player.DecodeFrame(frame.GetCanvas()), 1) << "chunk " << player.Current();
            if (player.ChunkKind() != MovieChunk::KindPalette)
                out.pictures.push_back(frame.Pixels());
        } else if (!player.ReadNextBlock()) {
            break;
        }
    }
    EXPECT_EQ(player.BytesRead(), player.DataSize());
    player.Close();
    return out;
}

TEST_F(FilmPlayerTest, PayloadsSplitAtTheRingEndDecodeAsWhole)
{
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 20, 11)));
    FilmSpec spec = SpecOf(film);
    spec.chunks = film.chunks;
    WriteFilm("film.mvi", spec);
    std::vector<Bytes> pictures;
    for (const Picture8& p : film.pictures)
        pictures.push_back(p.pixels);

    // Rings of three small blocks split payloads again and again.
    std::size_t largest = 0;
    for (const ChunkSpec& chunk : film.chunks)
        largest = std::max(largest, chunk.payload.size());
    for (const std::uint32_t block : {static_cast<std::uint32_t>(largest), static_cast<std::uint32_t>(largest * 2 / 3 + 7)}) {
        SCOPED_TRACE(block);
        const Stepped stepped = StepThroughRing("film.mvi", block, 6);
        EXPECT_GT(stepped.maxWrap, 0u);
        EXPECT_EQ(stepped.pictures, pictures);
    }
    // One block of the whole data: nothing split.
    const Stepped whole = StepThroughRing("film.mvi", 1u << 20, 1);
    EXPECT_EQ(whole.maxWrap, 0u);
    EXPECT_EQ(whole.pictures, pictures);
}

TEST_F(FilmPlayerTest, TheJoinBufferGrowsToTheLongestSplitPayload)
{
    // A picture of noise does not compress: its payload is longer than the
    // 131072 bytes of the join buffer. A picture of one colour, then the
    // padding, put it across the end of a ring of two blocks of 150000.
    fixturegen::Picture8 noise;
    noise.width = 640;
    noise.height = 240;
    noise.pixels.resize(640 * 240);
    std::uint32_t state = 5;
    for (std::uint8_t& p : noise.pixels) {
        state = state * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>(state >> 16);
    }
    fixturegen::Picture8 flat = noise;
    std::fill(flat.pixels.begin(), flat.pixels.end(), 7);
    const RecordedPictures film = RecordPictures({SourceFrame{flat, 0}, SourceFrame{noise, 0}});
    ASSERT_GT(film.chunks[2].payload.size(), 131072u);
    FilmSpec spec = SpecOf(film);
    spec.chunks = {film.chunks[0], Padding(160000 - 768), film.chunks[1], Padding(1000), film.chunks[2]};
    WriteFilm("film.mvi", spec);

    FilmPlayer player;
    EXPECT_EQ(player.JoinCapacity(), FilmPlayer::JoinBufferSize);
    const Stepped stepped = StepThroughRing("film.mvi", 150000, 2);
    EXPECT_GT(stepped.maxWrap, 0u);
    ASSERT_EQ(stepped.pictures.size(), 2u);
    EXPECT_EQ(stepped.pictures[1], noise.pixels);
}

TEST_F(FilmPlayerTest, PlayShowsPicturesAndPlaysSoundSplitAtTheRingEnd)
{
    StartSound();
    // 200 pictures (13.3 s), each starting 19000 bytes after the one before
    // (padding between), and 14 seconds of sound: a little less than a block
    // a frame period. The ring of 80 x 22528 = 1802240 bytes ends inside a
    // left sound chunk the first time round and inside a picture the second.
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 200, 12)));
    const std::vector<ChunkSpec> withSound = WithSound(film.chunks, 14, 15);
    constexpr std::uint32_t Ring = 80 * 22528;
    // Lays the chunks out; the left chunk splitIndex moves to Ring - 5000.
    auto layOut = [&](std::size_t splitIndex, std::vector<std::uint32_t>& offsets) {
        FilmSpec out = SpecOf(film);
        std::uint32_t offset = 0, picture = 0;
        offsets.clear();
        for (std::size_t c = 0; c < withSound.size(); ++c) {
            const ChunkSpec& chunk = withSound[c];
            std::uint32_t target = offset;
            if (chunk.kind == MovieChunk::KindKeyFrame || chunk.kind == MovieChunk::KindChangeFrame) {
                target = std::max(offset, picture * 19000);
                if (picture == 180) // across twice the ring
                    target = std::max(offset, 2 * Ring - 700);
                ++picture;
            } else if (c == splitIndex) {
                target = std::max(offset, Ring - 5000);
            }
            if (target > offset)
                out.chunks.push_back(Padding(target - offset));
            out.chunks.push_back(chunk);
            offsets.push_back(target);
            offset = target + static_cast<std::uint32_t>(chunk.payload.size());
        }
        return out;
    };
    std::vector<std::uint32_t> offsets;
    layOut(withSound.size(), offsets);
    std::size_t split = 0;
    for (std::size_t c = 0; c < withSound.size(); ++c)
        if (withSound[c].kind == MovieChunk::KindSoundLeft && offsets[c] <= Ring - 5000)
            split = c;
    const FilmSpec spec = layOut(split, offsets);
    ASSERT_EQ(offsets[split], Ring - 5000);
    WriteFilm("film.mvi", spec);

    ScreenWatch watch(FilmX, FilmY, 64, 48);
    FilmPlayer player;
    std::uint32_t pictureWrap = 0, soundWrap = 0;
    watch.SetObserver([&](const ScreenWatch::Shot&) {
        for (std::uint32_t i = 0; i < player.ChunkCount(); ++i) {
            const MovieChunk& chunk = player.Chunk(i);
            (chunk.IsSound() ? soundWrap : pictureWrap) = std::max(chunk.IsSound() ? soundWrap : pictureWrap, chunk.wrap);
        }
    });
    testsupport::Headless().ClearCapture();
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
    EXPECT_GT(pictureWrap, 0u);
    EXPECT_GT(soundWrap, 0u);
    EXPECT_EQ(player.DroppedAtDecode(), 0);
    EXPECT_EQ(player.DroppedAtPresent(), 0);
    EXPECT_EQ(player.SoundCatchUps(), 0);
    EXPECT_EQ(ShotPixels(watch), ExpectedScreens(film));
    ExpectStream(14 * 22050, 254);
}

TEST_F(FilmPlayerTest, HalfWidthPicturesAreShownDoubledThroughTheFilmsBlendTable)
{
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 6, 13)), 0, true);
    FilmSpec spec = SpecOf(film);
    spec.halfWidth = 1;
    spec.chunks = film.chunks;
    WriteFilm("film.mvi", spec);
    ASSERT_EQ(film.chunks[0].payload.size(), MovieHeader::HalfWidthPaletteBytes);

    // What the screen must show: each stored picture doubled through the
    // blend table of the palette chunk (the video driver's doubling).
    const ReadBack back = ReadFilm("film.mvi");
    ASSERT_TRUE(back.ok);
    const std::vector<Bytes> stored = DecodePictures(back);
    ASSERT_EQ(stored.size(), 6u);
    std::vector<Bytes> expected;
    Bytes blend;
    std::size_t picture = 0;
    for (std::size_t i = 0; i < film.chunks.size(); ++i) {
        if (film.chunks[i].kind == MovieChunk::KindPalette) {
            blend.assign(film.chunks[i].payload.begin() + 768, film.chunks[i].payload.end());
            if (i > 0)
                expected.emplace_back(64 * 48, 0);
            continue;
        }
        Picture half(32, 48);
        std::memcpy(half.Data(), stored[picture].data(), stored[picture].size());
        ++picture;
        VideoDriver::Instance().PresentDoubled(half.GetCanvas(), 0, 0, 32, 48, 0, 400, blend.data());
        ScreenWatch area(0, 400, 64, 48);
        expected.push_back(area.Now());
    }
    ASSERT_EQ(expected.size(), 7u);
    ASSERT_NE(expected[0], expected[1]);

    ScreenWatch watch(FilmX, FilmY, 64, 48);
    FilmPlayer player;
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
    const std::vector<Bytes> shots = ShotPixels(watch);
    ASSERT_EQ(shots.size(), expected.size());
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i], expected[i]) << "shot " << i;
}

TEST(InterleaveStereoTest, LeftThenRightPerSample)
{
    const Bytes left = {1, 2, 3}, right = {0x81, 0x82, 0x83};
    Bytes out(8, 0xEE);
    InterleaveStereo(left.data(), right.data(), out.data(), 3);
    EXPECT_EQ(out, (Bytes{1, 0x81, 2, 0x82, 3, 0x83, 0xEE, 0xEE}));
    InterleaveStereo(left.data(), right.data(), out.data(), 0);
    EXPECT_EQ(out[0], 1);
}

// --- stepping a preloaded film ---------------------------------------------------------

TEST_F(FilmPlayerTest, APreloadedFilmStepsThroughItsPicturesAndRewinds)
{
    // The generator's own film writer (literal LZW codes, raw masks) and the
    // engine's reader agree on every picture, palette and sound chunk.
    for (const bool half : {false, true}) {
        SCOPED_TRACE(half ? "half width" : "normal");
        fixturegen::FilmBuildSpec spec;
        spec.width = 74;
        spec.height = 23;
        spec.halfWidth = half;
        spec.frames = 9;
        spec.soundSeconds = 2;
        spec.seed = 4;
        testsupport::ScratchDirectory::WriteBytes("built.mvi", fixturegen::BuildFilm(spec));
        const std::int32_t stored = half ? 37 : 74;

        FilmPlayer player;
        player.DisablePalette();
        player.Open("built.mvi");
        ASSERT_EQ(player.ReadHeader(), 1);
        ASSERT_EQ(player.Preload(), 1);
        player.Close();
        EXPECT_EQ(player.ChunkKind(), MovieChunk::KindPalette);
        Palette palette;
        ASSERT_EQ(player.GetPalette(palette), 1);
        std::uint8_t rgb[3];
        palette.GetColour(77, rgb);
        EXPECT_EQ(rgb[1], fixturegen::FilmPalette(0)[3 * 77 + 1]);
        Picture frame(stored, 23);
        for (int pass = 0; pass < 2; ++pass) {
            int t = 0;
            while (player.NextFrame()) {
                ASSERT_EQ(player.DecodeFrame(frame.GetCanvas()), 1);
                EXPECT_EQ(frame.Pixels(), fixturegen::FilmPicture(stored, 23, t, 4).pixels) << "picture " << t;
                ++t;
            }
            EXPECT_EQ(t, 9);
            EXPECT_EQ(player.GetPalette(palette), 0); // the last chunk is a picture
            EXPECT_EQ(player.Rewind(), 1);
            EXPECT_EQ(player.Current(), 0u);
        }
        // The sound chunks are loaded as they were written, second by second.
        int seconds[2] = {0, 0};
        for (std::uint32_t i = 0; i < player.ChunkCount(); ++i) {
            const MovieChunk& chunk = player.Chunk(i);
            if (!chunk.IsSound())
                continue;
            const int channel = chunk.kind == MovieChunk::KindSoundRight ? 1 : 0;
            ASSERT_EQ(chunk.size, 22050u);
            EXPECT_EQ(Bytes(chunk.data, chunk.data + chunk.size), fixturegen::BuiltFilmSound(seconds[channel]++, channel));
        }
        EXPECT_EQ(seconds[0], 2);
        EXPECT_EQ(seconds[1], 2);
    }
}

} // namespace
