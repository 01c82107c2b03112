// The story road's missions as the programs read them: what the player is
// told of each goal and where it lies.
#include "tools/fixturegen/GameStory.h"

#include "base/description/DescriptionReader.h"
#include "desktop/film/MovieChunk.h"
#include "desktop/film/MovieHeader.h"
#include "mission/shared/Mission.h"
#include "tests/display/DisplayTest.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/film/FilmReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A DisplayTest: the film reader draws on a canvas, which takes the
// standard font from the font library; the libraries are emptied after each
// test, so that the next finds no entry of a font it could not load here.
class GameStoryTest : public displaytest::DisplayTest {};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// What reaches the player of each story mission, read with the system's own
// readers: the description's B, P and S parts (the intro types P and S only
// when they hold more than one line), a navigation point for the n key,
// the goal's squadrons (win word 0 = 2: all destroyed), the radio messages
// of the start, the way point and the goal in the three languages.
TEST_F(GameStoryTest, EachMissionShowsItsGoalAndWhereItLies)
{
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(Scratch().Path().string()));
    const struct {
        const char* name;
        const char* scenario;
        std::vector<int> goals;
        int beacon;
    } missions[] = {
        {"m01", "scen01", {fixturegen::storyroad::FieldSection}, fixturegen::storyroad::FieldBeaconSection},
        {"m02",
         "scen02",
         {fixturegen::storyroad::WestTowerSection, fixturegen::storyroad::EastTowerSection},
         fixturegen::storyroad::TowerBeaconSection},
    };
    for (const auto& m : missions) {
        SCOPED_TRACE(m.name);
        Mission mission;
        mission.ParseDescription(m.name);
        EXPECT_EQ(std::string(mission.Dramaturgy().View()), m.scenario);
        EXPECT_GE(mission.BLineCount(), 2);
        EXPECT_GE(mission.PLineCount(), 2);
        EXPECT_GE(mission.SLineCount(), 2);
        EXPECT_TRUE(Has(mission.PLine(0), "NAV A")) << mission.PLine(0);

        DescriptionReader scenario;
        ASSERT_EQ(scenario.Load((std::string("vfx\\scenario\\") + m.scenario + ".des").c_str()), 1);
        ASSERT_EQ(scenario.SelectSection("End"), 1);
        EXPECT_EQ(scenario.GetInt("type", ""), 0) << "the player chooses the station";
        ASSERT_EQ(scenario.SelectSection(("Movable" + std::to_string(m.beacon)).c_str()), 1);
        EXPECT_EQ(scenario.GetInt("typ", ""), 2061);
        EXPECT_EQ(scenario.GetInt("dtyp", ""), 0) << "NAV A";
        for (int goal : m.goals) {
            ASSERT_EQ(scenario.SelectSection(("Movable" + std::to_string(goal)).c_str()), 1) << goal;
            EXPECT_EQ(scenario.GetInt("wccond0", ""), 2) << goal;
            EXPECT_EQ(scenario.GetInt("iff", ""), 0) << goal;
        }
        for (int radio = 5120; radio < 5120 + fixturegen::StoryRadioCount; ++radio) {
            ASSERT_EQ(scenario.SelectSection(("Radio" + std::to_string(radio)).c_str()), 1) << radio;
            for (const char* language : {"rtxt", "rtxte", "rtxtf"})
                EXPECT_FALSE(scenario.GetString(language, "").View().empty()) << radio << " " << language;
        }
    }
}

// The debris of the first mission breaks with a hit or two of the gun a new
// game starts with: the plasma shooter of the chapter's ship (item 3074,
// gun prototype 1), whose shots are of kind 1 (shoot.des variant 0). Each
// of the five pieces' kinetic shields takes one or two of its hits.
TEST_F(GameStoryTest, TheFirstGunBreaksEachPieceOfDebrisWithAHitOrTwo)
{
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(Scratch().Path().string()));
    DescriptionReader chapter;
    ASSERT_EQ(chapter.Load(fixturegen::kDemoChapter), 1);
    ASSERT_EQ(chapter.SelectSection("ShipMounting2"), 1);
    ASSERT_EQ(chapter.GetInt("model", ""), 3074) << "the plasma shooter II";
    DescriptionReader shots;
    ASSERT_EQ(shots.Load("vfx\\sobjects\\shoot.des"), 1);
    ASSERT_EQ(shots.SelectSection("Offense0"), 1);
    const int strength = shots.GetInt("KineticStrength", "");
    ASSERT_GT(strength, 0);
    DescriptionReader debris;
    ASSERT_EQ(debris.Load("vfx\\sobjects\\trash.des"), 1);
    for (int n = 0; n < 5; ++n) {
        ASSERT_EQ(debris.SelectSection(("Defense" + std::to_string(n)).c_str()), 1) << n;
        const int shield = debris.GetInt("KineticShield0", "");
        const int hits = (shield + strength - 1) / strength;
        EXPECT_GE(hits, 1) << n;
        EXPECT_LE(hits, 2) << "variant " << n << ": shield " << shield << ", a hit " << strength;
    }
}

// The films the story shows once last long enough to be seen: the opening
// film of a new game, the film Okeanos greets its visitors with and the
// game's end film, read with the film tool's reader. A film's length is its
// picture and palette slots at its frame rate, its sound one pair of chunks
// a second.
TEST_F(GameStoryTest, TheStorysFilmsLastSeveralSeconds)
{
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(Scratch().Path().string()));
    const struct {
        const char* path;
        double seconds;
    } films[] = {{"gfx\\mvi\\film\\d02.mvi", 4.0}, {"gfx\\mvi\\film\\d05.mvi", 3.0}, {"gfx\\mvi\\film\\d36.mvi", 5.0}};
    for (const auto& f : films) {
        SCOPED_TRACE(f.path);
        filmtool::FilmReader reader;
        ASSERT_TRUE(reader.Open(f.path));
        const MovieHeader& header = reader.Header();
        ASSERT_GT(header.FrameRate(), 0);
        std::uint32_t slots = 0;
        for (std::uint32_t i = 0; i < header.ChunkCount(); ++i)
            if (header.Chunk(i).IsFrameSlot())
                ++slots;
        EXPECT_GE(static_cast<double>(slots) / header.FrameRate(), f.seconds);
        EXPECT_GE(header.SoundChunkCount() / 2.0, f.seconds);
    }
}

} // namespace
