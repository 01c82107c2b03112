// Small animations in a desktop window: the schedule by type (with the
// game's random generator), updates on the game clock, transparent and
// opaque drawing, Start, Restart, Redraw and Seek, the FrameLimit taken as
// the chunk count, the description keys, the persistent record with its
// class tag, the films the program refuses, and the item film table.
#include "desktop/film/MiniMovie.h"

#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "desktop/film/FilmClasses.h"
#include "desktop/film/ItemFilms.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/windows/WindowSystem.h"
#include "engine3d/math/Random.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/film/FilmPlayerFixture.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/LeWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ScratchDirectory;

constexpr float Interval = 1.0f / 15.0f;

class MiniMovieTest : public desktoptest::DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        StartEngine();
        ASSERT_EQ(WindowSystem::Instance().SetVideoMode(7), 1);
        window_ = std::make_unique<FramedWindow>(0, 0, 100, 80, 1, 0, "",
                                                 FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                     FramedWindow::NoDragStrips);
        Clock(0.0f);
    }
    void TearDown() override
    {
        window_.reset();
        DesktopTest::TearDown();
    }

    // A film of the generator below gfx\mvi\: pictures of 32 x 24 at 15
    // frames a second.
    static void WriteFilm(const char* path, std::int32_t frames, std::uint32_t seed = 1)
    {
        fixturegen::FilmBuildSpec spec;
        spec.width = 32;
        spec.height = 24;
        spec.frames = frames;
        spec.seed = seed;
        ScratchDirectory::WriteBytes(path, fixturegen::BuildFilm(spec));
    }
    static Bytes Picture(int t, std::uint32_t seed = 1) { return fixturegen::FilmPicture(32, 24, t, seed).pixels; }
    // Sets the game clock to the tick (5 ms) nearest the time; its time.
    static float Clock(float seconds)
    {
        GameClock::Instance().SetTicks(static_cast<std::int32_t>(seconds * 200.0f + 0.5f));
        return GameClock::Instance().Now();
    }

    WindowCanvas& Target() { return window_->Content(); }
    // The w x h pixels of the window's content at (x, y).
    Bytes Area(int x, int y, int w = 32, int h = 24)
    {
        const Canvas& canvas = Target();
        Bytes out;
        for (int row = 0; row < h; ++row) {
            const std::uint8_t* p = canvas.Origin() + static_cast<std::ptrdiff_t>(y + row) * canvas.Pitch() + x;
            out.insert(out.end(), p, p + w);
        }
        return out;
    }
    // An opened animation of the film with the type, at (x, y).
    static std::unique_ptr<MiniMovie> Opened(const char* name, std::int32_t type, int x = 10, int y = 6)
    {
        auto movie = std::make_unique<MiniMovie>();
        movie->SetName(name);
        movie->SetPosition(x, y);
        movie->SetType(type);
        movie->Open();
        return movie;
    }

    std::unique_ptr<FramedWindow> window_;
};

TEST_F(MiniMovieTest, TheNextStartByType)
{
    WriteFilm("gfx/mvi/t.mvi", 4);
    // The first scheduling of a loop: one interval from the clock's 0.
    const float now = Clock(10.0f);
    auto loop = Opened("t.mvi", MiniMovie::TypeLoop);
    EXPECT_FLOAT_EQ(loop->StartTime(), Interval);
    EXPECT_FLOAT_EQ(loop->Interval(), Interval);
    EXPECT_EQ(loop->Resting(), 1);
    // Later ones: one interval from now.
    loop->Schedule();
    EXPECT_FLOAT_EQ(loop->StartTime(), now + Interval);

    // The generator from seed 1 gives 16838 and 5758: 16838 mod 8 = 6 and
    // 5758 mod 16 = 14 whole seconds.
    SeedRand(1);
    auto rnd1 = Opened("t.mvi", MiniMovie::TypeRandom8);
    EXPECT_FLOAT_EQ(rnd1->StartTime(), now + 6.0f);
    auto rnd2 = Opened("t.mvi", MiniMovie::TypeRandom16);
    EXPECT_FLOAT_EQ(rnd2->StartTime(), now + 14.0f);
    auto once = Opened("t.mvi", MiniMovie::TypeOneShot);
    EXPECT_FLOAT_EQ(once->StartTime(), now + 1048576.0f);
    auto other = Opened("t.mvi", 7);
    EXPECT_FLOAT_EQ(other->StartTime(), now + Interval);
}

TEST_F(MiniMovieTest, ALoopRunsItsFramesAndStartsAgainAfterItsLast)
{
    WriteFilm("gfx/mvi/t.mvi", 4);
    auto movie = Opened("t.mvi", MiniMovie::TypeLoop);
    EXPECT_EQ(movie->Width(), 32);
    EXPECT_EQ(movie->LastFrame(), 4u); // palette, four pictures
    // Not before its time (the first start is at one interval).
    Clock(0.05f);
    EXPECT_EQ(movie->Update(Target(), 0), 0);
    float at = 0.0f;
    for (int round = 0; round < 2; ++round) {
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(t));
            at = Clock(0.07f * static_cast<float>(round * 4 + t + 1));
            ASSERT_EQ(movie->Update(Target(), 0), 1);
            EXPECT_EQ(Area(10, 6), Picture(t));
            EXPECT_EQ(movie->Resting(), t == 3 ? 1 : 0);
            // Drawn again only after an interval.
            EXPECT_EQ(movie->Update(Target(), 0), 0);
            EXPECT_FLOAT_EQ(movie->StartTime(), at + Interval);
        }
        // The run ended on its last frame: rewound.
        EXPECT_EQ(movie->CurrentChunk(), 0u);
    }
}

TEST_F(MiniMovieTest, ALoopOpenedLateDrawsAtItsFirstUpdate)
{
    WriteFilm("gfx/mvi/t.mvi", 4);
    Clock(5.0f);
    auto movie = Opened("t.mvi", MiniMovie::TypeLoop);
    EXPECT_EQ(movie->Update(Target(), 0), 1);
    EXPECT_EQ(Area(10, 6), Picture(0));
}

TEST_F(MiniMovieTest, AOneShotRunsOnlyWhenStartedAndRandomOnesRestWholeSeconds)
{
    WriteFilm("gfx/mvi/t.mvi", 3);
    auto once = Opened("t.mvi", MiniMovie::TypeOneShot);
    Clock(100.0f);
    EXPECT_EQ(once->Update(Target(), 0), 0);
    once->Start();
    EXPECT_EQ(once->Resting(), 0);
    EXPECT_FLOAT_EQ(once->StartTime(), 99.0f);
    float at = 0.0f;
    for (int t = 0; t < 3; ++t) {
        at = Clock(100.0f + 0.1f * static_cast<float>(t));
        ASSERT_EQ(once->Update(Target(), 0), 1) << t;
        EXPECT_EQ(Area(10, 6), Picture(t));
    }
    EXPECT_EQ(once->Resting(), 1);
    EXPECT_FLOAT_EQ(once->StartTime(), at + 1048576.0f);

    SeedRand(1);
    auto random = Opened("t.mvi", MiniMovie::TypeRandom8); // 6 s
    for (int t = 0; t < 3; ++t) {
        at = Clock(106.5f + 0.1f * static_cast<float>(t));
        ASSERT_EQ(random->Update(Target(), 0), 1);
    }
    // The next run after 5758 mod 8 = 6 whole seconds.
    EXPECT_FLOAT_EQ(random->StartTime(), at + 6.0f);
}

TEST_F(MiniMovieTest, TransparentDrawingErasesToTheBackgroundAndLeavesOutColourZero)
{
    // A picture whose left half is colour 0, on a window whose background
    // picture is colour 9.
    fixturegen::Picture8 half;
    half.width = 32;
    half.height = 24;
    half.pixels.assign(32 * 24, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 16; x < 32; ++x)
            half.pixels[y * 32 + x] = static_cast<std::uint8_t>(20 + x);
    const filmtest::RecordedPictures recorded = filmtest::RecordPictures({filmtest::SourceFrame{half, 0}});
    filmtest::FilmSpec spec = filmtest::SpecOf(recorded);
    spec.chunks = recorded.chunks;
    filmtest::WriteFilm("gfx/mvi/half.mvi", spec);
    const Bytes background(100 * 80, 9);
    window_->SetBackgroundImage(background.data(), 0);

    auto movie = Opened("half.mvi", MiniMovie::TypeLoop);
    Clock(1.0f);
    Target().Clear(5);
    ASSERT_EQ(movie->Update(Target(), 1), 1);
    Bytes expected = half.pixels;
    for (std::uint8_t& p : expected)
        p = p == 0 ? 9 : p;
    EXPECT_EQ(Area(10, 6), expected);
    EXPECT_EQ(Area(0, 0, 10, 6), Bytes(60, 9)); // erased outside the frame too

    // Opaque: the frame as it is, the rest untouched.
    Target().Clear(5);
    movie->Redraw(Target(), 0);
    EXPECT_EQ(Area(10, 6), half.pixels);
    EXPECT_EQ(Area(0, 0, 10, 6), Bytes(60, 5));
}

TEST_F(MiniMovieTest, RestartRedrawAndSeek)
{
    WriteFilm("gfx/mvi/t.mvi", 6);
    auto movie = Opened("t.mvi", MiniMovie::TypeLoop);
    Clock(1.0f);
    movie->Update(Target(), 0);
    movie->Update(Target(), 0);
    Clock(2.0f);
    movie->Update(Target(), 0);
    EXPECT_EQ(Area(10, 6), Picture(1));
    EXPECT_EQ(movie->CurrentChunk(), 3u);

    // Seek to the current chunk: nothing; backwards: nothing.
    movie->Seek(3);
    EXPECT_EQ(movie->CurrentChunk(), 3u);
    movie->Seek(1);
    EXPECT_EQ(movie->CurrentChunk(), 3u);
    // Forward: the pictures before the target are decoded, the target is
    // current and not decoded yet.
    movie->Seek(5);
    EXPECT_EQ(movie->CurrentChunk(), 5u);
    movie->Redraw(Target(), 0);
    EXPECT_EQ(Area(10, 6), Picture(3));
    // Beyond the last frame: the last frame.
    movie->Seek(99);
    EXPECT_EQ(movie->CurrentChunk(), movie->LastFrame());
    EXPECT_EQ(movie->LastFrame(), 6u);

    // Restart: the first picture again, the timing as it was.
    const float start = movie->StartTime();
    Target().Clear(0);
    EXPECT_EQ(movie->Restart(Target(), 0), 1);
    EXPECT_EQ(Area(10, 6), Picture(0));
    EXPECT_FLOAT_EQ(movie->StartTime(), start);
    EXPECT_EQ(movie->CurrentChunk(), 1u);
}

TEST_F(MiniMovieTest, AOnePictureFilmShowsItsPictureAtEveryInterval)
{
    WriteFilm("gfx/mvi/one.mvi", 1, 5);
    auto movie = Opened("one.mvi", MiniMovie::TypeLoop);
    for (int i = 0; i < 4; ++i) {
        const float at = Clock(1.0f + 0.2f * static_cast<float>(i));
        Target().Clear(0);
        ASSERT_EQ(movie->Update(Target(), 0), 1) << i;
        EXPECT_EQ(Area(10, 6), Picture(0, 5));
        EXPECT_EQ(movie->Resting(), 1);
        EXPECT_FLOAT_EQ(movie->StartTime(), at + Interval);
        Clock(at + 0.03f);
        EXPECT_EQ(movie->Update(Target(), 0), 0);
    }
}

TEST_F(MiniMovieTest, AFilmWithoutAFrameRateNeverStarts)
{
    // A frame rate of 0 would divide by zero: the interval is endless, and
    // so is the wait for the first start; the window keeps what it shows.
    fixturegen::FilmBuildSpec spec;
    spec.width = 32;
    spec.height = 24;
    spec.frames = 3;
    spec.frameRate = 0;
    ScratchDirectory::WriteBytes("gfx/mvi/still.mvi", fixturegen::BuildFilm(spec));
    Clock(5.0f);
    auto movie = Opened("still.mvi", MiniMovie::TypeLoop);
    EXPECT_TRUE(std::isinf(movie->Interval()));
    Target().Clear(5);
    for (const float at : {5.0f, 500.0f, 100000.0f}) {
        Clock(at);
        EXPECT_EQ(movie->Update(Target(), 0), 0) << at;
    }
    EXPECT_EQ(Area(10, 6), Bytes(32 * 24, 5));
}

TEST_F(MiniMovieTest, AFrameLimitOfZeroOrBeyondTheChunksIsTheChunkCount)
{
    const filmtest::RecordedPictures recorded =
        filmtest::RecordPictures(filmtest::FromSequence(fixturegen::FilmSequence(32, 24, 4, 1)));
    struct Case {
        std::int64_t limit;
        std::uint32_t last; // the chunk a run ends on
    };
    for (const Case c : {Case{0, 4}, Case{99, 4}, Case{5, 4}, Case{3, 2}}) {
        SCOPED_TRACE(c.limit);
        filmtest::FilmSpec spec = filmtest::SpecOf(recorded);
        spec.chunks = recorded.chunks;
        spec.frameLimit = c.limit;
        filmtest::WriteFilm("gfx/mvi/limit.mvi", spec);
        auto movie = Opened("limit.mvi", MiniMovie::TypeLoop);
        EXPECT_EQ(movie->LastFrame(), c.last);
        float now = 1.0f;
        for (std::uint32_t t = 1; t <= c.last; ++t, now += 0.1f) {
            Clock(now);
            ASSERT_EQ(movie->Update(Target(), 0), 1);
        }
        // The run ended and starts again from the first picture.
        EXPECT_EQ(movie->Resting(), 1);
        EXPECT_EQ(movie->CurrentChunk(), 0u);
        Clock(now + 1.0f);
        ASSERT_EQ(movie->Update(Target(), 0), 1);
        EXPECT_EQ(Area(10, 6), recorded.pictures[0].pixels);
    }
}

TEST_F(MiniMovieTest, ThePaletteChunkBecomesAPaletteAndNeverReachesTheDac)
{
    WriteFilm("gfx/mvi/t.mvi", 3);
    const auto before = platform::Machine::Instance().Card().DacEntry(100);
    auto movie = Opened("t.mvi", MiniMovie::TypeLoop);
    Clock(1.0f);
    movie->Update(Target(), 0);
    EXPECT_EQ(platform::Machine::Instance().Card().DacEntry(100), before);
    ASSERT_NE(movie->GetPalette(), nullptr);
    std::uint8_t rgb[3];
    movie->GetPalette()->GetColour(100, rgb);
    const Bytes film = fixturegen::FilmPalette(0);
    EXPECT_EQ(rgb[0], film[300]);
    EXPECT_EQ(rgb[2], film[302]);
    movie->Close();
    EXPECT_EQ(movie->GetPalette(), nullptr);
    EXPECT_EQ(movie->Update(Target(), 0), 0);
}

TEST_F(MiniMovieTest, DescriptionKeysAndTypeWords)
{
    ScratchDirectory::WriteText("room.des", "[MiniMovie1]\nName = door\nX1 = 12\nY1 = 34\nType = oneshot\n\n"
                                            "[MiniMovie2]\nName = fish\nX1 = 5\nY1 = 6\nType = Rnd2\n\n"
                                            "[MiniMovie3]\nName = lamp\nX1 = 7\nY1 = 8\nType = RND1\n\n"
                                            "[MiniMovie4]\nName = wave\nX1 = 1\nY1 = 2\nType = waves\n\n"
                                            "[MiniMovie5]\nX1 = 3\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("room.des"), 1);
    struct Case {
        const char* section;
        const char* name;
        std::int32_t x, y, type;
    };
    const Case cases[] = {
        {"MiniMovie1", "room\\door.mvi", 12, 34, MiniMovie::TypeOneShot},
        {"MiniMovie2", "room\\fish.mvi", 5, 6, MiniMovie::TypeRandom16},
        {"MiniMovie3", "room\\lamp.mvi", 7, 8, MiniMovie::TypeRandom8},
        {"MiniMovie4", "room\\wave.mvi", 1, 2, MiniMovie::TypeLoop},
        // Missing keys keep the reader's last values of their kinds: the
        // last string read was the type word "waves", the last integer X1.
        {"MiniMovie5", "room\\waves.mvi", 3, 3, MiniMovie::TypeLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_EQ(reader.SelectSection(c.section), 1);
        MiniMovie movie;
        EXPECT_EQ(movie.ParseDescription(reader, "room\\"), 1);
        EXPECT_STREQ(movie.Name().CStr(), c.name);
        EXPECT_EQ(movie.X(), c.x);
        EXPECT_EQ(movie.Y(), c.y);
        EXPECT_EQ(movie.Type(), c.type);
    }
}

TEST_F(MiniMovieTest, TheRecordWithItsClassTagThroughTheFactory)
{
    RegisterFilmClasses();
    MiniMovie movie;
    movie.SetPosition(-3, 70000);
    movie.SetName("desktop\\gate.mvi");
    movie.SetFrameRate(4.0f);
    movie.SetType(MiniMovie::TypeRandom16);
    ASSERT_EQ(movie.SaveTagged("movie.rec"), 1);

    // The bytes: tag 1034, x, y, the string record (length, cursor, the
    // characters), the interval, the type byte.
    fixturegen::LeWriter expected;
    expected.U16(1034).I32(-3).I32(70000).U32(16).U32(0).Bytes("desktop\\gate.mvi").F32(0.25f).U8(2);
    std::ifstream in("movie.rec", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, expected.Data());

    std::unique_ptr<TaggedObject> object = CreateObjectFromFile("movie.rec");
    auto* read = dynamic_cast<MiniMovie*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->X(), -3);
    EXPECT_EQ(read->Y(), 70000);
    EXPECT_STREQ(read->Name().CStr(), "desktop\\gate.mvi");
    EXPECT_FLOAT_EQ(read->Interval(), 0.25f);
    EXPECT_EQ(read->Type(), MiniMovie::TypeRandom16);

    // The type byte goes into the low byte; reading schedules (a loop one
    // interval from now).
    MiniMovie other;
    other.SetType(0x1200);
    const float at = Clock(3.0f);
    File file;
    file.Open("movie.rec");
    ASSERT_EQ(other.TaggedRead(file), 1);
    file.Close();
    EXPECT_EQ(other.Type(), 0x1202);
    EXPECT_FLOAT_EQ(other.StartTime(), at + 0.25f);
    // A record cut short is refused.
    fixturegen::LeWriter cut;
    cut.U16(1034).I32(1).I32(2).U32(40).U32(0).Bytes("short");
    ScratchDirectory::WriteBytes("cut.rec", cut.Data());
    EXPECT_EQ(CreateObjectFromFile("cut.rec"), nullptr);
}

TEST_F(MiniMovieTest, AMissingOrRefusedFilmEndsTheProgramWithTheOpenMessage)
{
    // A film cut short (the reader refuses it) and a film whose picture
    // payload the decoder refuses: EINVAL; a missing one: the host's ENOENT.
    fixturegen::FilmBuildSpec spec;
    spec.width = 32;
    spec.height = 24;
    spec.frames = 2;
    Bytes cut = fixturegen::BuildFilm(spec);
    cut.resize(cut.size() - 10);
    ScratchDirectory::WriteBytes("gfx/mvi/cut.mvi", cut);
    Bytes damaged = fixturegen::BuildFilm(spec);
    // The key frame's first code becomes 511: no byte code.
    damaged[2048 + 768 + 8] = 0xFF;
    damaged[2048 + 768 + 9] = 0xFF;
    ScratchDirectory::WriteBytes("gfx/mvi/bad.mvi", damaged);
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case c : {Case{"cut.mvi", "FILE OPEN ERROR: gfx\\mvi\\cut.mvi ERRNO: 22\n"},
                         Case{"bad.mvi", "FILE OPEN ERROR: gfx\\mvi\\bad.mvi ERRNO: 22\n"},
                         Case{"none.mvi", "FILE OPEN ERROR: gfx\\mvi\\none.mvi ERRNO: 2\n"}}) {
        SCOPED_TRACE(c.name);
        MiniMovie movie;
        movie.SetName(c.name);
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { movie.Open(); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_NE(outcome.console.find(c.message), std::string::npos) << outcome.console;
    }
}

TEST_F(MiniMovieTest, TheItemFilmTableHoldsTwoHundredNineFreshAnimations)
{
    // The desktop's start-up made it.
    ASSERT_TRUE(ItemFilms::Exists());
    ItemFilms& films = ItemFilms::Instance();
    for (int i : {0, 130, 131, 208}) {
        MiniMovie& movie = films.At(i);
        EXPECT_EQ(movie.X(), 0);
        EXPECT_EQ(movie.Y(), 0);
        EXPECT_EQ(movie.Type(), MiniMovie::TypeLoop);
        EXPECT_EQ(movie.Resting(), 1);
        EXPECT_EQ(movie.Name().Length(), 0);
        EXPECT_FALSE(movie.IsOpen());
    }
    EXPECT_EQ(ItemFilms::Count, 209);
    // An entry named and opened like the depot's item films.
    WriteFilm("gfx/mvi/items/torp.mvi", 3);
    films.At(131).SetName("items\\torp.mvi");
    films.At(131).Open();
    films.At(131).SetFrameRate(30.0f);
    EXPECT_FLOAT_EQ(films.At(131).Interval(), 1.0f / 30.0f);
    films.At(131).Close();
    StopEngine();
    EXPECT_FALSE(ItemFilms::Exists());
}

} // namespace
