// The game's data set: both programs' files in one directory, one version
// of every file both write, every directory spelt one way.
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/GameStory.h"

#include "base/description/DescriptionReader.h"
#include "mission/shared/Mission.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/StoryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Text(const fg::DataSet& set, const std::string& dosPath)
{
    const fg::DataFile* f = set.Find(dosPath);
    return f != nullptr ? std::string(f->bytes.begin(), f->bytes.end()) : std::string();
}

TEST(GameDataTest, EveryNameAndDirectoryIsThereInOneSpellingOnly)
{
    const fg::DataSet game = fg::GameDataSet();
    std::set<std::string> names;
    std::set<std::string> directories;
    std::set<std::string> lowerDirectories;
    for (const fg::DataFile& f : game.Files()) {
        EXPECT_TRUE(names.insert(Lower(f.dosPath)).second) << f.dosPath;
        for (std::size_t end = f.dosPath.find('\\'); end != std::string::npos; end = f.dosPath.find('\\', end + 1))
            directories.insert(f.dosPath.substr(0, end));
    }
    for (const std::string& d : directories)
        EXPECT_TRUE(lowerDirectories.insert(Lower(d)).second) << d << " twice";
    // Both programs' files: the desktop's title and fight's cockpit.
    for (const fg::DataSet& part : {fg::DesktopDataSet(), fg::FightDataSet()})
        for (const fg::DataFile& f : part.Files())
            if (f.dosPath != fg::kFightIn) {
                EXPECT_EQ(names.count(Lower(f.dosPath)), 1u) << f.dosPath;
            }
    // desktop writes the hand-over when a mission starts.
    EXPECT_EQ(names.count(Lower(fg::kFightIn)), 0u);
}

TEST(GameDataTest, TheSharedFilesServeBothPrograms)
{
    const fg::DataSet game = fg::GameDataSet();
    // The VEDO's description: the depot's Compatibility and fight's keys.
    const std::string vedo = Text(game, fg::kShipDescription);
    EXPECT_NE(vedo.find("[Compatibility]"), std::string::npos);
    EXPECT_NE(vedo.find("[Kinematics]"), std::string::npos);
    EXPECT_NE(vedo.find("Name = vedo.mod"), std::string::npos);
    // Every ship type fight may be handed: its description with its own
    // model, the model, the cockpit's description and its mission screen.
    const struct {
        const char* name;
        const char* cockpit;
    } types[] = {{"verur", "001"}, {"zedo", "002"}, {"vedareze", "003"}};
    for (const auto& t : types) {
        const std::string description = Text(game, std::string("vfx\\sobjects\\") + t.name + ".des");
        EXPECT_NE(description.find("[Compatibility]"), std::string::npos) << t.name;
        EXPECT_NE(description.find(std::string("Name = ") + t.name + ".mod"), std::string::npos) << t.name;
        EXPECT_NE(game.Find(std::string("vfx\\module\\") + t.name + ".mod"), nullptr) << t.name;
        EXPECT_NE(game.Find(std::string("vfx\\cockpit\\") + t.cockpit + ".des"), nullptr) << t.name;
        EXPECT_NE(game.Find(std::string("vfx\\cockpit\\") + t.cockpit + "\\cockpit.r16"), nullptr) << t.name;
    }
    for (const char* film : {"gatorfl", "gatorhf", "zornfl", "zornhf", "succubfl", "succubhf"})
        EXPECT_NE(game.Find(std::string("gfx\\mvi\\film\\") + film + ".mvi"), nullptr) << film;
    // The item films that belong to no item.
    for (const char* film : {"stanley1", "bigbang1", "melter1", "melter2"})
        EXPECT_NE(game.Find(std::string("gfx\\mvi\\thing\\") + film + ".mvi"), nullptr) << film;
    // The story's mission and the training mission name scenarios that are
    // there, and their intros' area maps.
    EXPECT_NE(Text(game, fg::kStoryScenario).find("[End]\r\ntype = 0\r\n"), std::string::npos);
    EXPECT_NE(Text(game, "dat\\save\\ftrai0.des").find(std::string("Dramaturgy = ") + fg::kTrainingDramaturgy),
              std::string::npos);
    EXPECT_NE(game.Find(std::string("vfx\\scenario\\") + fg::kTrainingDramaturgy + ".des"), nullptr);
    EXPECT_NE(game.Find("gfx\\pic\\area\\map1.r16"), nullptr);
    // The road to chapter 2: the first chapter starts without area
    // missions (Mira hands m01 to Triton), Triton has a dock to leave by,
    // its officer gives the area m02 and opens Okeanos, whose dock holds the
    // captain, who installs chapter 2 once m02 is flown.
    EXPECT_NE(Text(game, fg::kDemoChapter).find("[Area1]\r\n\r\n"), std::string::npos);
    EXPECT_NE(Text(game, "dat\\world\\st02.des").find("[Room3]\r\nRoom = r0203\r\n"), std::string::npos);
    EXPECT_NE(Text(game, "dat\\world\\r0203.des").find("Type = DOCK\r\n"), std::string::npos);
    EXPECT_NE(game.Find("gfx\\pic\\room\\r0203.pcx"), nullptr);
    const std::string officer = Text(game, "txt\\dia\\001\\officer2.des");
    EXPECT_NE(officer.find("Type = mission2area\r\nMission = m02\r\n"), std::string::npos) << officer;
    EXPECT_NE(officer.find("Type = enablestation\r\nStation = 3\r\n"), std::string::npos) << officer;
    EXPECT_NE(Text(game, "dat\\mission\\m02.des").find("Dramaturgy = scen02"), std::string::npos);
    EXPECT_NE(game.Find(fg::kSecondStoryScenario), nullptr);
    const std::string captain = Text(game, "txt\\dia\\001\\captain.des");
    EXPECT_NE(captain.find("Position = 1/3/1/1\r\n"), std::string::npos) << captain;
    EXPECT_NE(captain.find("Type = chapter\r\nChapterCode = 2"), std::string::npos) << captain;
    EXPECT_NE(captain.find("Type = MISSION\r\nName = m02"), std::string::npos) << captain;
    EXPECT_NE(Text(game, "dat\\world\\r0301.des").find("[Person1]\r\n"), std::string::npos);
    const std::string chapter2 = Text(game, fg::kSecondChapter);
    EXPECT_NE(chapter2.find("[Chapter]\r\nCode = 2\r\n"), std::string::npos) << chapter2;
    EXPECT_NE(chapter2.find("[Station2]\r\nApproachMovieReplacement = d36.mvi"), std::string::npos) << chapter2;
    EXPECT_NE(game.Find("gfx\\mvi\\film\\d36.mvi"), nullptr);
    EXPECT_NE(game.Find("gfx\\pic\\area\\tmap0.r16"), nullptr);
}

class TrainingBriefingTest : public testsupport::MachineTest {};

// Whether one of the lines holds the text.
bool Names(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The title's training mission tells what it is. Its briefing, read as
// fight and desktop read it, names every squadron whose destruction is a
// primary goal (by its German name) in its text ([B]) and among the primary
// goals ([P]), and names no other squadron there; every secondary goal (a
// navigation point, by its letter) among the secondary goals ([S]); and in
// its text every named squadron that hunts the player's ship (its first
// order names the ship as its enemy): the scenario's squadrons, read from
// the scenario the hand-over names. Each part of goals the briefing has
// speaks of goals the scenario has. No line is cut (the reader keeps 50
// characters of a line), and each part of goals has the two lines or more
// that fight's intro shows.
TEST_F(TrainingBriefingTest, TheBriefingNamesTheScenariosGoalsAndHunters)
{
    const fg::DataSet game = fg::GameDataSet();
    const auto write = [&](const std::string& path) {
        const fg::DataFile* f = game.Find(path);
        ASSERT_NE(f, nullptr) << path;
        std::string host = path;
        std::replace(host.begin(), host.end(), '\\', '/');
        testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / host, f->bytes);
    };
    // The mission's template, the hand-over desktop writes for it, names
    // the scenario fight flies.
    write("dat\\save\\ftrai0.des");
    write("dat\\mission\\mtrai0.des");
    DescriptionReader reader;
    ASSERT_NE(reader.Load("dat\\save\\ftrai0.des"), 0);
    ASSERT_NE(reader.SelectSection("Training"), 0);
    ASSERT_NE(reader.Get("Dramaturgy", DescriptionReader::String), 0);
    const std::string scenario = std::string("vfx\\scenario\\") + reader.StringValue().CStr() + ".des";
    write(scenario);
    Mission mission;
    mission.ParseDescription("mtrai0");
    std::vector<std::string> b, p, secondary;
    for (int i = 0; i < mission.BLineCount(); ++i)
        b.emplace_back(mission.BLine(i));
    for (int i = 0; i < mission.PLineCount(); ++i)
        p.emplace_back(mission.PLine(i));
    for (int i = 0; i < mission.SLineCount(); ++i)
        secondary.emplace_back(mission.SLine(i));
    ASSERT_GT(b.size(), 0u);
    // fight's intro types a part of goals only when it has more than one
    // line.
    EXPECT_GE(p.size(), 2u);
    EXPECT_GE(secondary.size(), 2u);
    for (const std::vector<std::string>* part : {&b, &p, &secondary})
        for (const std::string& line : *part)
            EXPECT_LT(line.size(), static_cast<std::size_t>(Mission::LineLength)) << line;

    // The squadrons: the sections Movable2048 on, the first the player's.
    ASSERT_NE(reader.Load(scenario.c_str()), 0);
    int primary = 0, secondaries = 0;
    // (Keys built with +=: gcc 12, optimising, takes a literal joined to a
    // temporary string for an overlapping copy, -Wrestrict.)
    const auto numbered = [](const char* stem, int n) {
        std::string key = stem;
        key += std::to_string(n);
        return key;
    };
    for (int section = 2048; reader.SelectSection(numbered("Movable", section).c_str()); ++section) {
        const std::string name = reader.Get("inf", DescriptionReader::String) ? reader.StringValue().CStr() : "";
        bool primaryGoal = false, secondaryGoal = false;
        for (int k = 0; k < 16; ++k)
            if (reader.Get(numbered("wccond", k).c_str(), DescriptionReader::Integer) &&
                reader.IntegerValue() != 0) {
                primaryGoal = primaryGoal || k < 8;
                secondaryGoal = secondaryGoal || k >= 12;
            }
        const bool hunter = reader.Get("o0ene", DescriptionReader::Integer) && reader.IntegerValue() == 2048;
        SCOPED_TRACE(section);
        if (primaryGoal) {
            ++primary;
            ASSERT_FALSE(name.empty()) << "a primary goal without a name";
            EXPECT_TRUE(Names(b, name)) << name;
            EXPECT_TRUE(Names(p, name)) << name;
        } else if (!name.empty()) {
            EXPECT_FALSE(Names(p, name)) << name << " among the primary goals, though it is none";
        }
        if (secondaryGoal) {
            ++secondaries;
            // A navigation point (typ 2061) is named by its letter (dtyp).
            ASSERT_TRUE(reader.Get("typ", DescriptionReader::Integer));
            ASSERT_EQ(reader.IntegerValue(), 2061) << "a secondary goal other than a navigation point";
            ASSERT_TRUE(reader.Get("dtyp", DescriptionReader::Integer));
            const std::string point = std::string("NAV ") + static_cast<char>('A' + reader.IntegerValue());
            EXPECT_TRUE(Names(secondary, point)) << point;
        }
        if (hunter && !name.empty()) {
            EXPECT_TRUE(Names(b, name)) << name;
        }
    }
    // The parts of goals speak of goals the scenario has (a mission without
    // a primary goal would never end by it).
    EXPECT_GE(primary, 1);
    EXPECT_EQ(secondaries > 0, !secondary.empty());
}

} // namespace
