#include "cockpit/radio/CPIT_Radio.h"

#include "tests/support/MachineTest.h"

#include <string>

namespace {

class CPIT_RadioTest : public testsupport::MachineTest {};

TEST_F(CPIT_RadioTest, TheLogKeepsTheLatest24Texts)
{
    CPIT_Radio radio(nullptr);
    for (int i = 1; i <= 30; ++i)
        radio.LogText(("text " + std::to_string(i)).c_str());
    EXPECT_EQ(radio.TotalLogged(), 30);
    EXPECT_EQ(radio.NextLogIndex(), 6);
    // Texts 7 to 30: 25-30 overwrote slots 0-5.
    EXPECT_STREQ(radio.Entry(0).text, "text 25");
    EXPECT_STREQ(radio.Entry(5).text, "text 30");
    EXPECT_STREQ(radio.Entry(6).text, "text 7");
    EXPECT_STREQ(radio.Entry(23).text, "text 24");
}

TEST_F(CPIT_RadioTest, ALongTextKeeps95CharactersAndLeavesTheNextSlot)
{
    CPIT_Radio radio(nullptr);
    radio.LogText("next");
    radio.LogText(""); // slot 1
    for (int i = 2; i < 24; ++i)
        radio.LogText("x");
    // Slot 0 again, with 200 characters: slot 1 keeps its empty text.
    radio.LogText(std::string(200, 'a').c_str());
    EXPECT_EQ(std::string(radio.Entry(0).text), std::string(95, 'a'));
    EXPECT_STREQ(radio.Entry(1).text, "");
}

} // namespace
