#include "base/description/DescriptionReader.h"
#include "tests/world/StoryFixture.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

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
        {"STORY ", 3},
    };
    for (const auto& t : types) {
        WriteDosText("txt\\dia\\001\\d.des", std::string("[Person]\nType = ") + t.type + "\n");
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
        EXPECT_EQ(Parse(std::string("[Person]\nType = story\nName = A\nSex = ") + s.sex + "\n").sex, s.expected)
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
    DialogueDescription& e = Parse("[Person]\nType = story\nName = Marten\n");
    EXPECT_EQ(e.sex, 1);
    EXPECT_EQ(e.position, StoryCondition(0, 0, 0, 0)); // "Marten" has no digits

    // A missing file reads as an empty one: type kept, any sex.
    DialogueDescription missing;
    missing.ParseDescription("txt\\dia\\001\\nothere.des");
    EXPECT_EQ(missing.type, DialogueDescription::None);
    EXPECT_EQ(missing.sex, 2);
    EXPECT_EQ(missing.messageCount, 0);
}

} // namespace
