#include "base/description/DescriptionReader.h"
#include "tests/runner/ProgramRunner.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/world/StoryFixture.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DialogueDescriptionTest : public storytest::StoryTest {
protected:
    DialogueDescription& Parse(const std::string& text)
    {
        WriteDosText("txt\\dia\\001\\d.des", text);
        description_ = std::make_unique<DialogueDescription>();
        description_->ParseDescription("txt\\dia\\001\\d.des");
        return *description_;
    }
    std::unique_ptr<DialogueDescription> description_;
};

TEST_F(DialogueDescriptionTest, TypeAndSexAreReadAfterUpperCasing)
{
    const struct {
        const char* type;
        std::int32_t expected;
    } types[] = {
        {"story", 3}, {"SmallTalk", 1}, {"supersmalltalk", 2}, {"None", 0},
        {"chat", 3},  // any other text keeps the type (set to 3 before)
        {"", 3},      // so does an empty one
        {"STORY ", 3},
    };
    for (const auto& t : types) {
        WriteDosText("txt\\dia\\001\\d.des", std::string("[Person]\nType = ") + t.type + "\nPosition = 1/1/1/1\n");
        DialogueDescription d;
        d.type = 3;
        d.ParseDescription("txt\\dia\\001\\d.des");
        EXPECT_EQ(d.type, t.expected) << t.type;
    }
    const struct {
        const char* sex;
        std::int32_t expected;
    } sexes[] = {{"m", 1}, {"Male", 1}, {"F", 0}, {"frau", 0}, {"w", 2}, {"any", 2}, {"2", 2}};
    for (const auto& s : sexes)
        EXPECT_EQ(Parse(std::string("[Person]\nType = story\nName = A\nSex = ") + s.sex + "\nPosition = 1/1/1/1\n").sex,
                  s.expected)
            << s.sex;
}

TEST_F(DialogueDescriptionTest, ReadsPersonPositionAndCountsNumberedSectionsToTheFirstGap)
{
    DialogueDescription& d = Parse("[Person]\nType = STORY\nName = Mira\nSex = F\nPosition = 1/2/3/4\n\n"
                                   "[Message1]\nId = 1\n\n[Message2]\nId = 2\n\n[Message4]\nId = 4\n\n"
                                   "[PreCondition1]\nType = MISSION\nName = m01\n");
    EXPECT_EQ(d.type, DialogueDescription::Story);
    EXPECT_EQ(d.personName, "Mira");
    EXPECT_EQ(d.sex, 0);
    EXPECT_EQ(d.position, StoryCondition(1, 2, 3, 4));
    EXPECT_EQ(d.messageCount, 2);
    EXPECT_EQ(d.preconditionCount, 1);
    EXPECT_EQ(d.inUse, 0);
    // The kept reader selects the sections later.
    ASSERT_EQ(d.SelectMessage(1), 1);
    EXPECT_EQ(d.Reader().GetInt("Id", ""), 2);
    ASSERT_EQ(d.SelectPreCondition(0), 1);
    EXPECT_EQ(d.Reader().GetString("Name", ""), "m01");
    EXPECT_EQ(d.SelectMessage(2), 0);
}

TEST_F(DialogueDescriptionTest, AMissingKeyKeepsTheStringTheReaderReadLast)
{
    // Without Name the person is called by the Type's text; without Sex the
    // name decides the sex ("M..." reads as male).
    DialogueDescription& d = Parse("[Person]\nType = Story\nPosition = 1/1/1/1\n");
    EXPECT_EQ(d.personName, "Story");
    DialogueDescription& e = Parse("[Person]\nType = story\nName = Marten\nPosition = 1/1/1/1\n");
    EXPECT_EQ(e.sex, 1);
}

// The story cannot go on without a person's description: read as empty, or
// cut short with the last string read for its position, the person said
// nothing, or everyone said it. The program ends naming the file, with the
// file layer's reason, or the key it lacks.
TEST_F(DialogueDescriptionTest, ADescriptionThatCannotBeReadEndsTheProgramNamingIt)
{
    const char* const name = "txt\\dia\\001\\d.des";
    const std::filesystem::path path = Scratch().Path() / "txt/dia/001/d.des";
    const std::string person = "[Person]\nType = STORY\nName = Mira\nSex = F\nPosition = 1/1/1/2\n";
    enum class Put { Nothing, Directory, Text };
    const struct {
        const char* what;
        Put put;
        std::string text;
        std::string console;
    } cases[] = {
        {"missing", Put::Nothing, "", "FILE OPEN ERROR: txt\\dia\\001\\d.des ERRNO: 2\n"},
        {"a directory", Put::Directory, "", "FILE OPEN ERROR: txt\\dia\\001\\d.des ERRNO: 13\n"},
        {"empty", Put::Text, "", "FILE SIZE ERROR: txt\\dia\\001\\d.des ERRNO: 22\n"},
        {"noise", Put::Text, runner::NoiseBytes(3000), "FILE SIZE ERROR: txt\\dia\\001\\d.des ERRNO: 22\n"},
        {"another description", Put::Text, "[Station]\nName = Nereus\n",
         "FILE SIZE ERROR: txt\\dia\\001\\d.des ERRNO: 22\n"},
        // Cut inside [Person]: its position lost, or its type.
        {"cut before the position", Put::Text, person.substr(0, person.find("Position") + 3),
         "FILE KEY ERROR: txt\\dia\\001\\d.des [Person] Position\n"},
        {"cut inside the type", Put::Text, "[Person]\nTy", "FILE KEY ERROR: txt\\dia\\001\\d.des [Person] Type\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        if (c.put == Put::Directory)
            std::filesystem::create_directory(path);
        else if (c.put == Put::Text)
            testsupport::ScratchDirectory::WriteText(path, c.text);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            DialogueDescription d;
            d.ParseDescription(name);
        });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.console, c.console);
    }
    std::filesystem::remove_all(path);
    // Whole, it is read; with the keys there, their values are read as they
    // are: an empty position is the wildcard.
    EXPECT_EQ(Parse(person).position, StoryCondition(1, 1, 1, 2));
    EXPECT_EQ(Parse(person.substr(0, person.find("1/1/1/2"))).position, StoryCondition(0, 0, 0, 0));
}

// A conversation's Type on the file's last line without a line end may be
// what a cut left of a longer one: one that is no type ("STO" of STORY, or
// nothing after its "=") kept NONE, and the conversation was never offered
// without a word. It is named with its key; the same text with its line
// end keeps the type, and a whole type is read.
TEST_F(DialogueDescriptionTest, ATypeCutOnTheLastLineIsNamed)
{
    const std::string head = "[Person]\nName = Mira\nSex = F\nPosition = 1/1/1/2\n";
    const std::string named = "FILE KEY ERROR: txt\\dia\\001\\d.des [Person] Type\n";
    const struct {
        const char* line; // the Type line, the file's last
        bool lineEnd;
        std::int32_t type; // as read (set to 1 before)
        std::string console;
    } cases[] = {
        {"Type = STO", false, 0, named},
        {"Type = SUPERSMALL", false, 0, named},
        {"Type =", false, 0, named},
        {"Type = STO", true, 1, ""},
        {"Type =", true, 1, ""},
        {"Type = STORY", false, DialogueDescription::Story, ""},
        {"Type = none", false, DialogueDescription::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.lineEnd ? " with its line end" : ""));
        WriteDosText("txt\\dia\\001\\d.des", head + c.line + (c.lineEnd ? "\n" : ""));
        std::int32_t type = -1;
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            DialogueDescription d;
            d.type = 1;
            d.ParseDescription("txt\\dia\\001\\d.des");
            type = d.type;
        });
        EXPECT_EQ(out.exited, !c.console.empty());
        EXPECT_EQ(out.console, c.console);
        if (!out.exited) {
            EXPECT_EQ(type, c.type);
        }
    }
}

} // namespace
