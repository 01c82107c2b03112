#include "mission/shared/Mission.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

#include <string>

using testsupport::ScratchDirectory;

namespace {

class MissionTest : public testsupport::MachineTest {
protected:
    void Write(const std::string& name, const std::string& text)
    {
        ScratchDirectory::WriteText("dat/MISSION/" + name + ".des", text);
    }
};

TEST_F(MissionTest, ReadsTheKeysAndTheThreeParts)
{
    Write("m1", "[Mission]\r\nDramaturgy = sc01\r\n\r\n[AreaMap]\r\nName = karte2\r\nX = 120\r\nY = -7\r\n"
                "[B]\r\n{\r\n  Erster Satz.\r\nZweiter \x81" "ber\tall.\r\n}\r\n"
                "[P]{Ziel eins\r\nZiel zwei}\r\n[S] {  }\r\n");
    Mission m;
    EXPECT_EQ(m.ParseDescription("m1"), 1);
    EXPECT_EQ(std::string(m.Name().View()), "m1");
    EXPECT_EQ(std::string(m.Dramaturgy().View()), "sc01");
    EXPECT_EQ(std::string(m.AreaMapName().View()), "karte2");
    EXPECT_EQ(m.AreaMapPoint().refx, 120);
    EXPECT_EQ(m.AreaMapPoint().refy, -7);
    // B: the text starts at its first visible character; the umlaut (code
    // page 437) stays, the tab goes.
    ASSERT_EQ(m.BLineCount(), 2);
    EXPECT_STREQ(m.BLine(0), "Erster Satz.");
    EXPECT_STREQ(m.BLine(1), "Zweiter \x81" "berall.");
    // P: two lines, the carriage return dropped.
    ASSERT_EQ(m.PLineCount(), 2);
    EXPECT_STREQ(m.PLine(0), "Ziel eins");
    EXPECT_STREQ(m.PLine(1), "Ziel zwei");
    // S: braces with blanks only give one empty line.
    ASSERT_EQ(m.SLineCount(), 1);
    EXPECT_STREQ(m.SLine(0), "");
}

TEST_F(MissionTest, PartsWithoutBracesOrInTheWrongOrderHaveNoLines)
{
    struct Case {
        const char* text;
        int count;
        const char* first;
    };
    const Case cases[] = {
        {"[S] kein Block\r\n", 0, ""},
        {"[S] } {\r\n", 0, ""},
        {"[S] {offen\r\n", 0, ""},
        {"{vorher} [S]\r\n", 0, ""},
        {"[S]{}", 1, ""},
        {"[S]{\n\n  a b  \n\n}", 1, "a b"},
        {"[S]{x}[S]{y}", 1, "x"},
        {"[S]{one\r\ntwo}", 2, "one"},
        {"[S]{\n   first\ttab}", 1, "firsttab"},
    };
    for (const Case& c : cases) {
        Mission::Line lines[Mission::SLineSlots];
        EXPECT_EQ(Mission::CutPart(c.text, "[S]", lines, Mission::SLineSlots), c.count) << c.text;
        if (c.count > 0) {
            EXPECT_STREQ(lines[0].data(), c.first) << c.text;
        }
    }
}

TEST_F(MissionTest, LinesKeepFiftyCharactersAndPartsTheirSlots)
{
    std::string text = "[P]{";
    text.append(60, 'a');
    text += "\n";
    for (int i = 1; i < 20; ++i) {
        text += "line ";
        text += std::to_string(i);
        text += "\n";
    }
    text += "}";
    Write("long", text);
    Mission m;
    m.ParseDescription("long");
    ASSERT_EQ(m.PLineCount(), 16);
    EXPECT_EQ(std::string(m.PLine(0)), std::string(50, 'a'));
    EXPECT_STREQ(m.PLine(15), "line 15");
    EXPECT_EQ(m.BLineCount(), 0);
}

TEST_F(MissionTest, FortyBLinesKeepThirtyTwo)
{
    std::string text = "[B]{";
    for (int i = 0; i < 40; ++i) {
        text += "b";
        text += std::to_string(i);
        text += "\r\n";
    }
    text += "}";
    Mission::Line lines[Mission::BLineSlots];
    EXPECT_EQ(Mission::CutPart(text, "[B]", lines, Mission::BLineSlots), 32);
    EXPECT_STREQ(lines[31].data(), "b31");
}

TEST_F(MissionTest, AMissingFileLeavesTheMissionEmpty)
{
    Mission m;
    EXPECT_EQ(m.ParseDescription("nothing"), 1);
    EXPECT_EQ(m.Dramaturgy().Length(), 0);
    EXPECT_EQ(m.AreaMapName().Length(), 0);
    EXPECT_EQ(m.AreaMapPoint().refx, 0);
    EXPECT_EQ(m.BLineCount() + m.PLineCount() + m.SLineCount(), 0);
}

// The reading of the program that hands the mission on: a description
// that cannot give it ends the program naming the file, and the key where
// the key is what is missing; one that gives it reads as ParseDescription.
TEST_F(MissionTest, ARequiredDescriptionThatCannotGiveTheMissionEndsNamingIt)
{
    const std::string longLine(300, 'x');
    const struct {
        const char* name;
        const char* text; // null: no file
        const char* message;
    } cases[] = {
        {"gone", nullptr, "FILE OPEN ERROR: dat\\MISSION\\gone.des ERRNO: 2\n"},
        {"..\\m9", nullptr, "FILE OPEN ERROR: dat\\MISSION\\..\\m9.des ERRNO: 2\n"},
        {"wide", nullptr, "FILE SIZE ERROR: dat\\MISSION\\wide.des ERRNO: 22\n"},
        {"unnamed", "[]\nDramaturgy = sc01\n", "FILE SIZE ERROR: dat\\MISSION\\unnamed.des ERRNO: 22\n"},
        {"empty", "", "FILE SIZE ERROR: dat\\MISSION\\empty.des ERRNO: 22\n"},
        {"comments", "; m01\n\n", "FILE SIZE ERROR: dat\\MISSION\\comments.des ERRNO: 22\n"},
        {"nosection", "[AreaMap]\nName = Wreck field\nDramaturgy = sc01\n",
         "FILE SIZE ERROR: dat\\MISSION\\nosection.des ERRNO: 22\n"},
        {"nokey", "[Mission]\n\n[AreaMap]\nName = Wreck field\nX = 9\n[B]{text}\n",
         "FILE KEY ERROR: dat\\MISSION\\nokey.des [Mission] Dramaturgy\n"},
        {"blank", "[Mission]\nDramaturgy =\n[AreaMap]\nName = Wreck field\n",
         "FILE KEY ERROR: dat\\MISSION\\blank.des [Mission] Dramaturgy\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr)
            Write(c.name, c.text);
        else if (std::string(c.name) == "wide")
            Write(c.name, "[Mission]\nDramaturgy = " + longLine + "\n");
        Mission m;
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { m.ParseRequiredDescription(c.name); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.console, c.message);
        // The lenient reading of the same file goes on with what it found.
        const testsupport::ExitOutcome lenient = testsupport::RunCapturingExit([&] { m.ParseDescription(c.name); });
        EXPECT_FALSE(lenient.exited);
        EXPECT_EQ(m.Dramaturgy().Length(), 0);
    }

    Write("m5", "[Mission]\nDramaturgy = sc05\n[AreaMap]\nName = Canyon\n[P]{Goal}\n");
    Mission m;
    int result = 0;
    const testsupport::ExitOutcome out =
        testsupport::RunCapturingExit([&] { result = m.ParseRequiredDescription("m5"); });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(out.exited) << out.console;
    EXPECT_EQ(std::string(m.Dramaturgy().View()), "sc05");
    EXPECT_EQ(std::string(m.AreaMapName().View()), "Canyon");
    ASSERT_EQ(m.PLineCount(), 1);
    EXPECT_STREQ(m.PLine(0), "Goal");
}

// A description cut short, as a copy that stopped leaves it, read by the
// program that hands the mission on: cut before or inside [Mission] it is
// no mission description, cut before or inside the dramaturgy the key is
// named; cut after it the mission goes on with what the file still holds
// (the reader's last string for a missing map name, point 0, no lines for
// a part that is gone), unless the cut fell inside a key's name: the cut is
// named with what it left of the key's name, where the dramaturgy's was
// read in the map's name's place.
TEST_F(MissionTest, ARequiredDescriptionCutShortIsNamedOrReadAsFarAsItGoes)
{
    const std::string whole =
        fixturegen::MissionText("sc01", "Wreck field", 90, 60, {"b one", "b two"}, {"p one"}, {"s one", "s two"});
    const std::string sizeError = "FILE SIZE ERROR: dat\\MISSION\\cut.des ERRNO: 22\n";
    const std::string keyError = "FILE KEY ERROR: dat\\MISSION\\cut.des [Mission] Dramaturgy\n";
    const struct {
        const char* name;
        const char* marker; // the cut falls this many bytes after the marker
        std::size_t past;
        std::string message; // empty: read
        const char* map;
        int x, b, p, s;
    } cases[] = {
        {"inside [Mission]", "[Mission]", 4, sizeError, "", 0, 0, 0, 0},
        {"before the dramaturgy", "Dramaturgy", 0, keyError, "", 0, 0, 0, 0},
        {"inside its key", "Dramaturgy", 5, keyError, "", 0, 0, 0, 0},
        {"before its value", "= sc01", 2, keyError, "", 0, 0, 0, 0},
        // The part of the scenario's name left finds no scenario.
        {"inside its value", "= sc01", 4, keyError, "", 0, 0, 0, 0},
        {"before [AreaMap]", "[AreaMap]", 0, "", "sc01", 0, 0, 0, 0},
        {"inside the map's name", "Name = ", 2, "FILE KEY ERROR: dat\\MISSION\\cut.des [AreaMap] Na\n", "", 0, 0,
         0, 0},
        {"before the map's name's =", "Name = ", 4, "FILE KEY ERROR: dat\\MISSION\\cut.des [AreaMap] Name\n", "", 0, 0,
         0, 0},
        {"just after the map's name's =", "Name = ", 6, "", "", 0, 0, 0, 0},
        {"before [B]", "[B]", 0, "", "Wreck field", 90, 0, 0, 0},
        {"before [P]", "[P]", 0, "", "Wreck field", 90, 2, 0, 0},
        {"before [S]", "[S]", 0, "", "Wreck field", 90, 2, 1, 0},
        {"inside the S block", "s one", 2, "", "Wreck field", 90, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t at = whole.find(c.marker);
        ASSERT_NE(at, std::string::npos);
        Write("cut", whole.substr(0, at + c.past));
        Mission m;
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { m.ParseRequiredDescription("cut"); });
        EXPECT_EQ(out.exited, !c.message.empty());
        EXPECT_EQ(out.console, c.message);
        if (!c.message.empty())
            continue;
        EXPECT_EQ(std::string(m.Dramaturgy().View()), "sc01");
        EXPECT_EQ(std::string(m.AreaMapName().View()), c.map);
        EXPECT_EQ(m.AreaMapPoint().refx, c.x);
        EXPECT_EQ(m.BLineCount(), c.b);
        EXPECT_EQ(m.PLineCount(), c.p);
        EXPECT_EQ(m.SLineCount(), c.s);
    }
}

TEST_F(MissionTest, AMissingNameTakesTheStringReadBefore)
{
    // As the description reader gives it: a string key that is not found
    // yields the string read last.
    Write("m2", "[Mission]\nDramaturgy = sc07\n[AreaMap]\nX = 5\n");
    Mission m;
    m.ParseDescription("m2");
    EXPECT_EQ(std::string(m.AreaMapName().View()), "sc07");
    EXPECT_EQ(m.AreaMapPoint().refx, 5);
    EXPECT_EQ(m.AreaMapPoint().refy, 0);
}

} // namespace
