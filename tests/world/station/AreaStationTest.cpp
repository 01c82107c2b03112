// Areas, stations and rooms read from their descriptions and from the
// save-game blocks.
#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "base/persistence/ClassFactory.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/game/Game.h"
#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "platform/dpmi/DpmiHost.h"
#include "tests/runner/ProgramRunner.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/world/StoryFixture.h"
#include "trade/depot/Depot.h"
#include "world/station/Area.h"
#include "world/station/Room.h"
#include "world/station/Station.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class AreaStationTest : public storytest::StoryTest {
protected:
    std::unique_ptr<Area> ReadArea(const std::string& text)
    {
        WriteDosText("dat\\world\\testarea.des", text);
        auto area = std::make_unique<Area>();
        area->ParseDescription("testarea");
        return area;
    }
    std::unique_ptr<Mission> MissionNamed(const char* name)
    {
        auto mission = std::make_unique<Mission>();
        mission->ParseDescription(name);
        return mission;
    }
    DescriptionReader reader_;
};

TEST_F(AreaStationTest, StationsTakeTheNumbersOfTheirSectionsAndADuplicatedKeyAddsNothing)
{
    auto area = ReadArea("[Area]\nCode = 7\n\n[Map]\nName = deep\n\n[Station1]\nName = st02\n\n"
                         "[Station2]\nName = st02\n\n[Station3]\nName = st01\n\n[Station5]\nName = st03\n");
    EXPECT_EQ(area->Code(), 7);
    EXPECT_EQ(area->MapName(), "deep");
    ASSERT_EQ(area->StationCount(), 2);
    EXPECT_EQ(area->StationAt(0)->Code(), 1);
    EXPECT_EQ(area->StationAt(0)->Name(), "Triton");
    EXPECT_EQ(area->StationAt(1)->Code(), 3);
    EXPECT_EQ(area->StationAt(1)->Name(), "Nereus");
    EXPECT_EQ(area->KeyOf(area->StationAt(1)), "st01");
    EXPECT_EQ(area->StationAt(1)->GetArea(), area.get());
}

TEST_F(AreaStationTest, FindStationComparesTheLowEightBitsAndMissesUnknownCodes)
{
    auto area = ReadArea("[Area]\nCode = 300\n\n[Map]\nName = deep\n\n[Station1]\nName = st01\n\n"
                         "[Station2]\nName = st02\n\n[Station3]\nName = st03\n");
    EXPECT_EQ(area->Code(), 44); // 300 in 8 bits
    EXPECT_EQ(area->FindStation(2), area->StationAt(1));
    EXPECT_EQ(area->FindStation(0x102), area->StationAt(1));
    EXPECT_EQ(area->FindStation(4), nullptr);
    EXPECT_EQ(area->FindStation(0), nullptr);
    EXPECT_EQ(area->FindStation(-1), nullptr);
}

TEST_F(AreaStationTest, AnAreaKeepsItsFirstEightStations)
{
    std::string text = "[Area]\nCode = 1\n\n[Map]\nName = deep\n";
    for (int n = 1; n <= 10; ++n) {
        text += "\n[Station" + std::to_string(n) + "]\nName = s" + std::to_string(n) + "\n";
        // Joined piece by piece (gcc 12, optimising, warns of a literal
        // joined to a temporary string).
        std::string station = "dat\\world\\s";
        station += std::to_string(n);
        station += ".des";
        WriteDosText(station, "[Station]\nName = S\nApproachMovie = a\n");
    }
    auto area = ReadArea(text);
    ASSERT_EQ(area->StationCount(), Area::MaxStations);
    EXPECT_EQ(area->StationAt(7)->Code(), 8);
}

TEST_F(AreaStationTest, StationAndAreaTakeFourMissionsAndRefuseAFifth)
{
    Station station(nullptr, 2);
    Area area;
    for (int i = 0; i < 4; ++i) {
        auto mission = MissionNamed("m01");
        EXPECT_EQ(station.AddMission(mission), 1);
        auto other = MissionNamed("m02");
        EXPECT_EQ(area.AddMission(other), 1);
    }
    auto fifth = MissionNamed("m02");
    EXPECT_EQ(station.AddMission(fifth), 0);
    ASSERT_NE(fifth, nullptr); // refused: still the caller's
    EXPECT_EQ(station.MissionCount(), 4);
    EXPECT_EQ(station.MissionAt(3).Name(), "m01");
    EXPECT_EQ(area.AddMission(fifth), 0);
    EXPECT_EQ(area.MissionCount(), 4);

    // Taken from the end; none left gives none.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(station.TakeMission(), nullptr);
    EXPECT_EQ(station.TakeMission(), nullptr);

    // An area mission taken from the middle: the last one takes its place.
    Area three;
    for (const char* m : {"m01", "m02", "m01"}) {
        auto mission = MissionNamed(m);
        three.AddMission(mission);
    }
    three.MissionAt(2)->ParseDescription("m02");
    EXPECT_EQ(three.TakeMissionAt(1)->Name(), "m02");
    EXPECT_EQ(three.MissionCount(), 2);
    EXPECT_EQ(three.MissionAt(1)->Name(), "m02");
}

TEST_F(AreaStationTest, SaveBlocksListMissionsAndReplacementsAndLoadKeepsFourMissions)
{
    auto area = ReadArea("[Area]\nCode = 4\n\n[Map]\nName = deep\n\n[Station1]\nName = st01\n\n"
                         "[Station2]\nName = st02\n");
    HandOverText empty;
    area->SaveGame(empty);
    EXPECT_EQ(empty.Text(), "[Area4]\n\n[Station1]\n\n[Station2]\n\n");

    LoadText(reader_, "[Area4]\nMission1 = m01\nMission2 = m02\nMission3 = m01\nMission4 = m02\nMission5 = m01\n\n"
                      "[Station2]\nMission1 = m02\nMission2 = m01\nMission3 = m01\nMission4 = m01\nMission5 = m02\n"
                      "ApproachMovieReplacement = d09.mvi\n");
    area->LoadGame(reader_);
    EXPECT_EQ(area->MissionCount(), 4);
    Station& second = *area->StationAt(1);
    ASSERT_EQ(second.MissionCount(), 4);
    EXPECT_EQ(second.MissionAt(0).Name(), "m02");
    EXPECT_EQ(second.MissionAt(0).AreaMapName(), "Canyon");
    EXPECT_EQ(second.Replacement(), "d09.mvi");
    HandOverText saved;
    area->SaveGame(saved);
    EXPECT_EQ(saved.Text(), "[Area4]\nMission1 = m01\nMission2 = m02\nMission3 = m01\nMission4 = m02\n\n"
                            "[Station1]\n\n"
                            "[Station2]\nMission1 = m02\nMission2 = m01\nMission3 = m01\nMission4 = m01\n"
                            "ApproachMovieReplacement = d09.mvi\n\n");

    // A save game without the blocks: no missions, no replacement.
    LoadText(reader_, "[Chapter]\nCode = 1\n");
    area->LoadGame(reader_);
    EXPECT_EQ(area->MissionCount(), 0);
    EXPECT_EQ(second.MissionCount(), 0);
    EXPECT_EQ(second.Replacement(), "");
}

TEST_F(AreaStationTest, RoomsAreReadToTheFirstMissingNumberAndAtMostEight)
{
    WriteDosText("dat\\world\\gap.des", "[Station]\nName = Gap\nApproachMovie = a\n\n"
                                        "[Room1]\nRoom = r0101\nX = 1\nY = 1\nName = A\n\n"
                                        "[Room2]\nRoom = r0201\nX = 1\nY = 1\nName = B\n\n"
                                        "[Room4]\nRoom = r0202\nX = 1\nY = 1\nName = D\n");
    Station gap(nullptr, 1);
    gap.ParseDescription("gap");
    ASSERT_EQ(gap.RoomCount(), 2);
    EXPECT_EQ(gap.RoomAt(1).Index(), 2);
    EXPECT_EQ(gap.RoomAt(1).MapLabel().GetName(), "B");
    EXPECT_EQ(gap.RoomAt(1).PersonCount(), 1); // r0201: the office
    EXPECT_EQ(gap.RoomAt(1).PersonAt(0).slot.position, StoryCondition(0, 1, 2, 1));

    std::string many = "[Station]\nName = Many\nApproachMovie = a\n";
    for (int n = 1; n <= 10; ++n)
        many += "\n[Room" + std::to_string(n) + "]\nRoom = r0101\nX = 1\nY = 1\nName = R" + std::to_string(n) + "\n";
    WriteDosText("dat\\world\\many.des", many);
    Station full(nullptr, 1);
    full.ParseDescription("many");
    EXPECT_EQ(full.RoomCount(), Station::MaxRooms);
}

TEST_F(AreaStationTest, TheDepotReadsItsSectionLastFromTheStationsDescription)
{
    // Triton's weapon man and Nereus's dock man; Okeanos lists nothing.
    auto area = ReadArea("[Area]\nCode = 1\n\n[Map]\nName = deep\n\n[Station1]\nName = st01\n\n"
                         "[Station2]\nName = st02\n\n[Station3]\nName = st03\n");
    ASSERT_EQ(area->StationCount(), 3);
    const Depot& nereus = area->StationAt(0)->GetDepot();
    ASSERT_EQ(nereus.Stock().Count(), 17u); // 18 entries, one an empty slot
    EXPECT_EQ(nereus.Stock().At(0).code, 1);
    EXPECT_EQ(nereus.PriceCount(), 17);
    EXPECT_EQ(area->StationAt(1)->GetDepot().Stock().Count(), 20u);
    EXPECT_EQ(area->StationAt(2)->GetDepot().Stock().Count(), 0u);
    // A description whose depot section comes before its rooms: read all
    // the same.
    WriteDosText("dat\\world\\early.des", "[Station]\nName = Early\nApproachMovie = a\n\n[Depot]\nEntry0 = 3073\nEntry0Cost = 1\n\n"
                                          "[Room1]\nRoom = r0101\nX = 1\nY = 1\nName = A\n");
    Station early(nullptr, 1);
    early.ParseDescription("early");
    EXPECT_EQ(early.RoomCount(), 1);
    ASSERT_EQ(early.GetDepot().PriceCount(), 1);
    EXPECT_EQ(early.GetDepot().PriceAt(0).id, 3073);
}

TEST_F(AreaStationTest, RoomTypesPersonsAndLabelsByType)
{
    std::string text = "[Room]\nBackGround = x\nSound = s\nVolume = 5\nType = dock\n\n[Dock]\nArrow = TopRight\n"
                       "X = 3\nY = 4\nName = Out\nSound = dep\nVolume = 90\nRate = 11025\n\n"
                       "[WeaponMan]\nArrow = TopRight\nX = 1\nY = 1\nName = W\n";
    for (int p = 1; p <= 10; ++p)
        text += "\n[Person" + std::to_string(p) + "]\nSex = " + (p % 2 ? "m" : "x") +
                "\nArrow = BottomLeft\nX = 5\nY = 6\n";
    WriteDosText("dat\\world\\rt.des", text);
    Room room(nullptr, 3);
    room.ParseDescription("rt");
    EXPECT_EQ(room.GetType(), Room::Dock);
    EXPECT_EQ(room.DockLabel().GetName(), "Out");
    EXPECT_EQ(room.DockLabel().GetArrowType(), ArrowName::TopRight);
    EXPECT_EQ(room.DockLabel().OffsetX(), 8); // small
    EXPECT_EQ(room.DockSoundName(), "room\\dep.pcm");
    EXPECT_EQ(room.DockRate(), 11025);
    EXPECT_EQ(room.DockManFlag(), 0);
    EXPECT_EQ(room.WeaponManLabel().GetName(), ""); // only a weapon depot reads it
    ASSERT_EQ(room.PersonCount(), Room::MaxPersons);
    EXPECT_EQ(room.PersonAt(0).slot.sex, 1);
    EXPECT_EQ(room.PersonAt(1).slot.sex, 0);
    EXPECT_EQ(room.PersonAt(7).slot.position, StoryCondition(0, 0, 3, 8));
    EXPECT_EQ(room.PersonAt(7).label.GetArrowType(), ArrowName::BottomLeft);

    const struct {
        const char* type;
        std::int32_t expected;
    } types[] = {{"NORM", 1}, {"Dock", 2}, {"weapondepot", 3}, {"kitchen", 0}};
    for (const auto& t : types)
        EXPECT_EQ(Room::TypeOf(t.type), t.expected) << t.type;
}

TEST_F(AreaStationTest, FilmsAreReadToTheFirstGapAtMostEightAndOnlyWithTheBigMemoryFlag)
{
    std::string text = "[Station]\nName = F\nApproachMovie = a\n";
    for (int n = 1; n <= 10; ++n)
        text += "\n[MiniMovie" + std::to_string(n) + "]\nName = wave" + std::to_string(n) + "\nX1 = " +
                std::to_string(10 * n) + "\nY1 = 5\nType = rnd2\n";
    text += "\n[Room1]\nRoom = filmroom\nX = 1\nY = 1\nName = R\n";
    WriteDosText("dat\\world\\films.des", text);
    WriteDosText("dat\\world\\filmroom.des", "[Room]\nType = NORM\n\n[MiniMovie1]\nName = a\n\n[MiniMovie2]\nName = b\n"
                                               "Type = ONESHOT\n\n[MiniMovie4]\nName = d\n");
    ASSERT_EQ(MemoryManager::Instance().BigMemory(), 1);
    {
        Station station(nullptr, 1);
        station.ParseDescription("films");
        ASSERT_EQ(station.FilmCount(), Station::MaxFilms);
        EXPECT_EQ(station.Film(7)->Name(), "desktop\\wave8.mvi");
        EXPECT_EQ(station.Film(7)->X(), 80);
        EXPECT_EQ(station.Film(7)->Type(), MiniMovie::TypeRandom16);
        Room& room = station.RoomAt(0);
        ASSERT_EQ(room.FilmCount(), 2);
        EXPECT_EQ(room.Film(1)->Name(), "room\\b.mvi");
        EXPECT_EQ(room.Film(1)->Type(), MiniMovie::TypeOneShot);
    }
}

// The 8 MB lock fails: the desktop starts with low memory.
class LowMemoryStationTest : public desktoptest::DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        platform::DpmiHost::Instance().SetLockLimit(4 * 1024 * 1024);
        StartEngine();
    }
};

TEST_F(LowMemoryStationTest, WithoutTheBigMemoryFlagNoFilmsAreReadWhereSectionsExist)
{
    ASSERT_EQ(MemoryManager::Instance().BigMemory(), 0);
    const std::string film = "\n[MiniMovie1]\nName = wave\nX1 = 1\nY1 = 2\nType = LOOP\n";
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / "dat" / "world" / "films.des",
                                             "[Station]\nName = F\nApproachMovie = a\n" + film +
                                                 "\n[Room1]\nRoom = filmroom\nX = 1\nY = 1\nName = R\n");
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / "dat" / "world" / "filmroom.des",
                                             "[Room]\nType = NORM\n" + film);
    Station station(nullptr, 1);
    station.ParseDescription("films");
    EXPECT_EQ(station.FilmCount(), 0);
    ASSERT_EQ(station.RoomCount(), 1);
    EXPECT_EQ(station.RoomAt(0).FilmCount(), 0);
}

// Every station of the area and every room of a station is read when the
// chapter is installed; the game cannot go on without one (a station left
// out of the course list, a room without a picture). A file that is
// missing or damaged, or a section that does not name its file, ends the
// program naming it, with the reason the file layer gives.
TEST_F(AreaStationTest, AStationOrRoomFileThatCannotBeReadEndsTheProgramNamingIt)
{
    WriteDosText("dat\\world\\testarea.des", "[Area]\nCode = 1\n\n[Map]\nName = deep\n\n[Station1]\nName = st01\n\n"
                                             "[Station2]\nName = st02\n");
    enum class Put { Nothing, Directory, Text };
    const struct {
        const char* what;
        const char* file; // in dat\world\, put in place of the whole one
        Put put;
        std::string text;
        const char* console;
    } cases[] = {
        {"a station missing", "st02.des", Put::Nothing, "", "FILE OPEN ERROR: dat\\world\\st02.des ERRNO: 2\n"},
        {"a directory for a station", "st02.des", Put::Directory, "",
         "FILE OPEN ERROR: dat\\world\\st02.des ERRNO: 13\n"},
        {"a station empty", "st02.des", Put::Text, "", "FILE SIZE ERROR: dat\\world\\st02.des ERRNO: 22\n"},
        {"a station of noise", "st02.des", Put::Text, runner::NoiseBytes(3000),
         "FILE SIZE ERROR: dat\\world\\st02.des ERRNO: 22\n"},
        {"a room of noise", "r0101.des", Put::Text, runner::NoiseBytes(3000),
         "FILE SIZE ERROR: dat\\world\\r0101.des ERRNO: 22\n"},
        // The last string read before the missing key was the map label's
        // arrow, "TopRight": no file of that name is taken for the room's.
        {"a room section without its file", "st01.des", Put::Text,
         "[Station]\nName = Nereus\nApproachMovie = a01\n\n[Map]\nArrow = TopRight\n\n[Room1]\nName = Dock\n",
         "FILE KEY ERROR: dat\\world\\st01.des [Room1] Room\n"},
        {"a station section without its file", "testarea.des", Put::Text,
         "[Area]\nCode = 1\n\n[Map]\nName = deep\n\n[Station1]\nName = st01\n\n[Station2]\nName =\n",
         "FILE KEY ERROR: dat\\world\\testarea.des [Station2] Name\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = Scratch().Path() / "dat" / "world" / c.file;
        const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(path);
        ASSERT_FALSE(whole.empty());
        std::filesystem::remove(path);
        if (c.put == Put::Directory)
            std::filesystem::create_directory(path);
        else if (c.put == Put::Text)
            testsupport::ScratchDirectory::WriteText(path, c.text);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([] {
            Area area;
            area.ParseDescription("testarea");
        });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.console, c.console);
        std::filesystem::remove_all(path);
        testsupport::ScratchDirectory::WriteBytes(path, whole);
    }
    // Whole again, the area is read.
    Area area;
    area.ParseDescription("testarea");
    EXPECT_EQ(area.StationCount(), 2);
}

// The area's files cut short, each before a mark of its text: a key the
// game cannot go on without that the cut took (a station, a room, a file's
// name, a dock, a person's sex, an item's code or price) ends the program
// naming the file, the section and the key; a key whose value any text may
// be keeps the cut's value; a list cut between two entries is a shorter
// list. Read on, each cut went to the title, stood still at a station, or
// named a file the data never gave.
TEST_F(AreaStationTest, AFileCutShortIsNamedWithTheKeyItLacks)
{
    const struct {
        const char* what;
        const char* file; // in dat\world\, cut before the mark
        const char* mark;
        const char* console; // empty: the area is read
    } cases[] = {
        {"the area's code", "area1.des", "de = 1", "FILE KEY ERROR: dat\\world\\area1.des [Area] Code\n"},
        {"the area's map", "area1.des", "[Map]", "FILE KEY ERROR: dat\\world\\area1.des [Map] Name\n"},
        {"the map's name", "area1.des", "map1", "FILE KEY ERROR: dat\\world\\area1.des [Map] Name\n"},
        {"every station", "area1.des", "[Station1]", "FILE KEY ERROR: dat\\world\\area1.des [Station1] Name\n"},
        {"a station's name", "st02.des", "Name = Triton", "FILE KEY ERROR: dat\\world\\st02.des [Station] Name\n"},
        {"a station's approach film", "st02.des", "ApproachMovie",
         "FILE KEY ERROR: dat\\world\\st02.des [Station] ApproachMovie\n"},
        {"a room's file name", "st02.des", "r0201", "FILE KEY ERROR: dat\\world\\st02.des [Room1] Room\n"},
        // The name cut short on the file's last line names no room file
        // the station gives: it is named with its key.
        {"inside a room's file name", "st02.des", "0201", "FILE KEY ERROR: dat\\world\\st02.des [Room1] Room\n"},
        {"a room's label's place", "st02.des", "Y = 190", "FILE KEY ERROR: dat\\world\\st02.des [Room1] Y\n"},
        {"a room's label's name", "st02.des", "Name = Office", "FILE KEY ERROR: dat\\world\\st02.des [Room1] Name\n"},
        {"an item's code", "st02.des", "5124", "FILE KEY ERROR: dat\\world\\st02.des [Depot] Entry3\n"},
        {"an item's price", "st02.des", "Entry3Cost", "FILE KEY ERROR: dat\\world\\st02.des [Depot] Entry3Cost\n"},
        {"a list of items between two entries", "st02.des", "Entry4 =", ""},
        {"a room's type", "r0203.des", "Type", "FILE KEY ERROR: dat\\world\\r0203.des [Room] Type\n"},
        // Cut after its "=", the type is named as what the cut left.
        {"a room's type's value", "r0203.des", "DOCK", "FILE KEY ERROR: dat\\world\\r0203.des [Room] Type\n"},
        {"a dock's film and dock", "r0203.des", "[MiniMovie1]", "FILE KEY ERROR: dat\\world\\r0203.des [Dock] X\n"},
        {"a film's name", "r0203.des", "Name = depart",
         "FILE KEY ERROR: dat\\world\\r0203.des [MiniMovie1] Name\n"},
        {"a dock", "r0203.des", "[Dock]", "FILE KEY ERROR: dat\\world\\r0203.des [Dock] X\n"},
        {"a dock's label", "r0203.des", "Name = Departure", "FILE KEY ERROR: dat\\world\\r0203.des [Dock] Name\n"},
        // Cut after the label, the dock's sound is named when the dock
        // opens and needs it.
        {"a dock's sound", "r0203.des", "Sound = dock", ""},
        {"the weapon man", "r0202.des", "[WeaponMan]", "FILE KEY ERROR: dat\\world\\r0202.des [WeaponMan] X\n"},
        {"a person's sex", "r0201.des", "Sex", "FILE KEY ERROR: dat\\world\\r0201.des [Person1] Sex\n"},
        {"a person's label", "r0201.des", "Arrow = BottomLeft", "FILE KEY ERROR: dat\\world\\r0201.des [Person1] X\n"},
        {"a person's place", "r0201.des", "Y = 160", "FILE KEY ERROR: dat\\world\\r0201.des [Person1] Y\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = Scratch().Path() / "dat" / "world" / c.file;
        const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(path);
        const std::string text(whole.begin(), whole.end());
        const std::size_t cut = text.find(c.mark);
        ASSERT_NE(cut, std::string::npos);
        testsupport::ScratchDirectory::WriteText(path, text.substr(0, cut));
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            Area area;
            area.ParseDescription("area1");
            // Read on: the list that ends, the dock without its sound.
            if (std::string(c.file) == "st02.des") {
                EXPECT_EQ(area.StationAt(1)->GetDepot().PriceCount(), 4);
            } else if (std::string(c.file) == "r0203.des") {
                EXPECT_EQ(area.StationAt(1)->RoomAt(2).DockLabel().GetName(), "Departure");
            }
        });
        EXPECT_EQ(out.exited, c.console[0] != '\0');
        EXPECT_EQ(out.console, c.console);
        testsupport::ScratchDirectory::WriteBytes(path, whole);
        if (out.exited)
            StartAgain();
    }
}

// A room's type on the file's last line without a line end may be what a
// cut left of a longer one: one that is no room type ("DO" of DOCK, or
// nothing after its "=") is named with its key, where the room was read as
// a plain one and the station's way out, its dock, was lost without a
// word. The same text with its line end is a plain room, as any other text
// is; a whole type without a line end is read (a dock then lacks its
// label, which the cut took).
TEST_F(AreaStationTest, ARoomTypeCutOnTheLastLineIsNamed)
{
    const std::string named = "FILE KEY ERROR: dat\\world\\rt.des [Room] Type\n";
    const struct {
        const char* line; // the Type line, the file's last
        bool lineEnd;
        std::int32_t type;   // as read
        std::string console; // empty: read
    } cases[] = {
        {"Type =", false, 0, named},
        {"Type = DO", false, 0, named},
        {"Type = WEAPON", false, 0, named},
        {"Type = kitchen", false, 0, named},
        {"Type =", true, Room::Other, ""},
        {"Type = DO", true, Room::Other, ""},
        {"Type = kitchen", true, Room::Other, ""},
        {"Type = NORM", false, Room::Norm, ""},
        {"Type = norm", false, Room::Norm, ""},
        {"Type = DOCK", false, 0, "FILE KEY ERROR: dat\\world\\rt.des [Dock] X\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.lineEnd ? " with its line end" : ""));
        WriteDosText("dat\\world\\rt.des",
                     std::string("[Room]\nBackGround = x\nSound = s\nVolume = 5\n") + c.line + (c.lineEnd ? "\n" : ""));
        std::int32_t type = -1;
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            Room room(nullptr, 1);
            room.ParseDescription("rt");
            type = room.GetType();
        });
        EXPECT_EQ(out.exited, !c.console.empty());
        EXPECT_EQ(out.console, c.console);
        if (out.exited) {
            StartAgain();
        } else {
            EXPECT_EQ(type, c.type);
        }
    }
}

TEST_F(AreaStationTest, TheStationsClassTagMakesAnEmptyStation)
{
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "station.obj", {0x0C, 0x04});
    std::unique_ptr<TaggedObject> object = CreateObjectFromFile("station.obj");
    ASSERT_NE(object, nullptr);
    auto* station = dynamic_cast<Station*>(object.get());
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->RoomCount(), 0);
    EXPECT_EQ(station->Result(), -1);
    EXPECT_EQ(IsKnownClassTag(Station::ClassTag), 1);
}

} // namespace
