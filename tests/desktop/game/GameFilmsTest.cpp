// The game loop's films: the opening film of a new game (state 201) and the
// films of a station visit as the options and the station ask for them,
// followed in the sound log (the stream, the voices, the master volume).
#include "desktop/game/Game.h"

#include "base/sound/SoundSystem.h"
#include "desktop/game/DesktopStates.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/WindowSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "tests/desktop/DesktopFixture.h"
#include "tools/fixturegen/FilmFixtures.h"

#include <string>
#include <vector>

namespace {

// The program's own states, with a title screen that ends the game.
// The new game's opening film alone: its first visit is given up at once
// (back to the title), and the title quits.
class EndAtTitle : public DesktopStates {
public:
    std::int32_t RunTitle(Game&) override { return -2; }

protected:
    std::int32_t VisitStation(Game&, std::int32_t) override { return -1; }
};

class GameFilmsTest : public desktoptest::DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        StartEngine();
        SoundSystem::Instance().Init();
        SoundSystem::Instance().AllocateVoices(8);
        Game& game = Game::Instance();
        ASSERT_EQ(game.InitGraphics(), 1);
        ASSERT_EQ(WindowSystem::Instance().SetVideoMode(game.DisplayMode()), 1);
        Log().SetEnabled(true);
    }

    static platform::SoundLog& Log() { return platform::Machine::Instance().Kit().Log(); }
    // A film of the generator with seconds of sound: the stream loads one
    // buffer a second, so the count of stream lines tells which films played.
    static void WriteFilm(const char* path, std::int32_t seconds)
    {
        fixturegen::FilmBuildSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.frames = 3;
        spec.soundSeconds = seconds;
        testsupport::ScratchDirectory::WriteBytes(path, fixturegen::BuildFilm(spec));
    }
    // The lines of the log without their times, of the kinds given.
    static std::vector<std::string> Lines(std::initializer_list<const char*> kinds)
    {
        std::vector<std::string> out;
        for (const std::string& line : Log().Lines()) {
            const std::string text = line.substr(line.find(' ') + 1);
            for (const char* kind : kinds)
                if (text.rfind(kind, 0) == 0)
                    out.push_back(text.substr(0, text.find(" size ")));
        }
        return out;
    }
    // The stream buffers of each film in turn (the films are told apart by
    // the release of their stream voice).
    static std::vector<int> StreamsPerFilm()
    {
        std::vector<int> films;
        int count = 0;
        for (const std::string& line : Lines({"stream", "release"})) {
            if (line.rfind("stream", 0) == 0) {
                ++count;
            } else if (count > 0) {
                films.push_back(count);
                count = 0;
            }
        }
        return films;
    }
};

TEST_F(GameFilmsTest, ANewGameBeginsWithTheOpeningFilm)
{
    Game& game = Game::Instance();
    game.GetOptions().volume = 100;
    EndAtTitle states;
    game.SetStates(&states);
    EXPECT_EQ(game.Run(201), 0);
    game.SetStates(nullptr);

    // The opening film of the demo data (one second of sound) is seen.
    EXPECT_EQ(game.FilmCount(), 1);
    EXPECT_EQ(game.FilmAt(0), 2);
    EXPECT_EQ(StreamsPerFilm(), (std::vector<int>{1}));
    // The 8 voices gave way to the stream and the player allocated them
    // again; the master volume was full for the film. Then the game's own
    // return: master volume 0, 8 voices anew, the options' 126.
    const std::vector<std::string> voices = Lines({"allocate", "release", "stream", "master"});
    std::vector<std::string> expected;
    auto all = [&](const char* what) {
        for (int v = 0; v < 8; ++v)
            expected.push_back(std::string(what) + " voice " + std::to_string(v));
    };
    all("release");
    expected.emplace_back("master 127");
    expected.emplace_back("allocate voice 0");
    expected.emplace_back("stream voice 0 buffer 0");
    expected.emplace_back("release voice 0");
    all("allocate");
    expected.emplace_back("master 0");
    all("release");
    all("allocate");
    expected.emplace_back("master 126");
    EXPECT_EQ(voices, expected);
    // Back in the desktop's mode.
    EXPECT_EQ(VideoDriver::Instance().CurrentDisplayMode(), Game::DesktopDisplayMode);
    EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 8u);
}

TEST_F(GameFilmsTest, ArrivalFilmsFollowTheOptionsAndTheStationsReplacement)
{
    WriteFilm("gfx/mvi/film/fly.mvi", 1);
    WriteFilm("gfx/mvi/approach/st01.mvi", 2);
    WriteFilm("gfx/mvi/film/d05.mvi", 4);
    WriteFilm("gfx/mvi/film/d36.mvi", 3);
    struct Case {
        const char* name;
        std::int32_t arrival, autopilot, approach;
        const char* replacement;
        std::vector<int> films; // stream buffers of each film played
        int result;
        const char* replacementAfter;
        std::int32_t seen; // the film added to the films seen, 0 none
    };
    const Case cases[] = {
        {"autopilot and approach", 1, 1, 1, "", {1, 2}, 0, "", 0},
        {"approach only", 1, 0, 1, "", {2}, 0, "", 0},
        {"autopilot only", 1, 1, 0, "", {1}, 0, "", 0},
        {"no film asked for", 1, 0, 0, "", {}, 0, "", 0},
        {"no arrival", 0, 1, 1, "", {}, 0, "", 0},
        {"a replacement", 1, 1, 1, "d05.mvi", {4}, 0, "", 5},
        {"a replacement without the options", 1, 0, 0, "d05.mvi", {4}, 0, "", 5},
        {"the end film", 1, 1, 1, "d36.mvi", {3}, 1, "d36.mvi", 36},
    };
    Game& game = Game::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().Clear();
        game.GetOptions().autopilot = c.autopilot;
        game.GetOptions().approach = c.approach;
        const std::int32_t seenBefore = game.FilmCount();
        Game::StationFilms films;
        films.stationName = "Nereid";
        films.description = "A station of the deep";
        films.approachFilm = "st01.mvi";
        films.flightFilm = "fly.mvi";
        films.harbourFilm = "harbour.mvi";
        films.replacement = c.replacement;
        EXPECT_EQ(game.PlayArrivalFilms(films, c.arrival), c.result);
        EXPECT_EQ(StreamsPerFilm(), c.films);
        EXPECT_STREQ(films.replacement.CStr(), c.replacementAfter);
        EXPECT_EQ(game.FilmCount(), seenBefore + (c.seen != 0 ? 1 : 0));
        if (c.seen != 0) {
            EXPECT_EQ(game.FilmAt(game.FilmCount() - 1), c.seen);
        }
        // In every case the desktop's mode, voices and volume come back.
        EXPECT_EQ(VideoDriver::Instance().CurrentDisplayMode(), Game::DesktopDisplayMode);
        EXPECT_EQ(SoundSystem::Instance().VoiceCount(), 8u);
        const std::vector<std::string> masters = Lines({"master"});
        ASSERT_FALSE(masters.empty());
        EXPECT_EQ(masters.back(), "master 126");
    }
}

TEST_F(GameFilmsTest, TheHarbourFilmPlaysOnlyForAFlightOrAMission)
{
    WriteFilm("gfx/mvi/film/harbour.mvi", 2);
    Game& game = Game::Instance();
    Game::StationFilms films;
    films.stationName = "Nereid";
    films.harbourFilm = "harbour.mvi";
    struct Case {
        std::int32_t harbour, next;
        bool plays;
    };
    for (const Case c : {Case{1, 0, true}, Case{1, 199, true}, Case{1, 103, true}, Case{1, 200, false},
                         Case{1, 301, false}, Case{1, -1, false}, Case{0, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.harbour) + " " + std::to_string(c.next));
        ASSERT_EQ(WindowSystem::Instance().SetVideoMode(game.DisplayMode()), 1);
        Log().Clear();
        game.GetOptions().harbour = c.harbour;
        game.PlayDepartureFilm(films, c.next);
        EXPECT_EQ(StreamsPerFilm(), c.plays ? std::vector<int>{2} : std::vector<int>{});
        // The display stays in mode 2 until the next screen sets its own.
        EXPECT_EQ(VideoDriver::Instance().CurrentDisplayMode(), c.plays ? 2 : Game::DesktopDisplayMode);
    }
}

} // namespace
