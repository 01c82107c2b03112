// setup's message tables, their formatting, the fatal road and the
// allocation.
#include "setup/app/SetupState.h"
#include "setup/messages/FatalError.h"
#include "setup/messages/MessageTables.h"
#include "tests/setup/script/ScriptTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using setuptest::Cp437;

namespace {

class FatalErrorTest : public setuptest::SetupTest {};

TEST_F(FatalErrorTest, MessagesTakeOnlyTheValuesTheirPlaceholdersName)
{
    // Case gives a format, the values offered to it and the exact text expected.
    struct Case {
        const char* format;
        SETUP_MessageValues values;
        const char* text;
    };
    // Each placeholder takes the next value of its own kind. When none is left it prints nothing,
    // while %x, %5d and a lone % are copied as they stand.
    const Case cases[] = {
        {"line %li:%s.", SETUP_MessageValues::Line(7, "COPY a"), "line 7:COPY a."},
        {"page %li/%li", SETUP_MessageValues::Numbers(1, 3), "page 1/3"},
        {"drive %c.", SETUP_MessageValues::Letter('D'), "drive D."},
        {"%i:%s", SETUP_MessageValues::Line(-4, "x"), "-4:x"},
        {"100%% %d", SETUP_MessageValues::Number(5), "100% 5"},
        // Placeholders without values of their kind give nothing; nothing is
        // read that was not given.
        {"%s and %s", SETUP_MessageValues::Text("one"), "one and "},
        {"%li %li %li", SETUP_MessageValues::Numbers(1, 2), "1 2 "},
        {"%c%s%li", SETUP_MessageValues::None(), ""},
        {"%x %5d %", SETUP_MessageValues::Number(9), "%x %5d %"},
    };
    // Both overloads are checked: the one returning a string and the one that writes a buffer and
    // returns the text's length.
    for (const Case& c : cases) {
        EXPECT_EQ(SETUP_FormatMessage(c.format, c.values), c.text) << c.format;
        char buffer[64];
        EXPECT_EQ(SETUP_FormatMessage(buffer, sizeof buffer, c.format, c.values), std::strlen(c.text));
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(FatalErrorTest, FormattingStopsAtTheBuffersRoom)
{
    char buffer[8];
    // The 'z' fill reveals any byte written past the room given.
    std::memset(buffer, 'z', sizeof buffer);
    // With room 6 the call writes five characters and the terminator, "a lon", but returns 12, the
    // full length of "a long text!". This lets a caller see that the text was cut, and bytes 6 and
    // 7 stay 'z'.
    const std::size_t length =
        SETUP_FormatMessage(buffer, 6, "%s!", SETUP_MessageValues::Text("a long text"));
    EXPECT_EQ(length, 12u);
    EXPECT_STREQ(buffer, "a lon");
    EXPECT_EQ(buffer[6], 'z');
    EXPECT_EQ(buffer[7], 'z');
}

TEST_F(FatalErrorTest, TheTablesHoldTheEditionsTexts)
{
    struct Case {
        int language;
        int number;
        std::string text;
    };
    // Each row gives a language and a message number and the exact bytes expected. Two rows show
    // that some numbers hold an empty text rather than null.
    const Case cases[] = {
        {0, 2, Cp437("Kann Scriptfile nicht öffnen:%s.")},
        {2, 0, Cp437("Carte VGA non détectée.")},
        {3, 28, Cp437("Demasiadas entradas de menú en línea %li:%s")},
        {1, 14, "Canot change to directory %s."},
        {0, 78, Cp437("Wenn es sich bei dem Daten~träger um eine CD handelt, reinigen Sie diese bitte vor~sichtig "
                      "von möglichen Finger~ab~drücken oder anderen Ver~un~reinigungen.")},
        {0, 71, Cp437("Bitte wählen Sie ein Ziellaufwerk:")},
        // The Russian texts in code page 866: "ОШИБКА", "Номер%li/%li", "Проблемы".
        {1, 70, "\x8e\x98\x88\x81\x8a\x80"},
        {3, 70, "\x8e\x98\x88\x81\x8a\x80"},
        {1, 66, "\x8d\xae\xac\xa5\xe0%li/%li"},
        {2, 69, "\x8f\xe0\xae\xa1\xab\xa5\xac\xeb"},
        {2, 70, "Erreur!"},
        {1, 79, ""},
        {3, 80, ""},
    };
    for (const Case& c : cases) {
        const char* text = SETUP_Message(c.language, c.number);
        ASSERT_NE(text, nullptr) << c.language << "/" << c.number;
        EXPECT_EQ(std::string(text), c.text) << c.language << "/" << c.number;
    }
    // In every language each message number has a text except 34 to 59, which give null.
    for (int language = 0; language < SETUP_LANGUAGES; ++language) {
        for (int number = 0; number < SETUP_MESSAGE_COUNT; ++number)
            EXPECT_EQ(SETUP_Message(language, number) == nullptr, number >= 34 && number <= 59) << number;
    }
    EXPECT_EQ(SETUP_Message(7, 0), SETUP_Message(0, 0)) << "a language outside the tables reads German";
    // Number 81 gives null even in a language whose table is valid.
    EXPECT_EQ(SETUP_Message(0, 81), nullptr);
}

TEST_F(FatalErrorTest, TheFatalRoadPrintsTheCodeTheMessageAndEndsWith255)
{
    struct Case {
        int language;
        int code;
        SETUP_MessageValues values;
        std::string output;
    };
    // The first line is German in every language, with "Interner Fehler", the code and " !". Only
    // the message line follows the language, and code 1049 has no message line.
    const Case cases[] = {
        // COPY with one argument on line 7: the fatal line, message 12 with
        // the line's number and text, a line end.
        {0, 1012, SETUP_MessageValues::Line(7, "COPY a"),
         "\n\nInterner Fehler 1012 !\nFalsche Parameter-Anzahl in Zeile 7:COPY a.\n"},
        {1, 1013, SETUP_MessageValues::Letter('Q'), "\n\nInterner Fehler 1013 !\nCannot change to drive Q.\n"},
        {2, 1004, SETUP_MessageValues::None(), Cp437("\n\nInterner Fehler 1004 !\nMémoire insuffisante.\n")},
        // No text: the first line only.
        {0, 1049, SETUP_MessageValues::None(), "\n\nInterner Fehler 1049 !\n"},
    };
    for (const Case& c : cases) {
        // The language is read from SETUP_State, so it is set before each fatal call.
        SETUP_State.language = c.language;
        // The lambda runs until the exit, and the exit code and the console output are captured.
        const auto outcome = testsupport::RunCapturingExit([&] { SETUP_FatalError(c.code, c.values); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 255);
        EXPECT_EQ(outcome.console, c.output) << c.code;
    }
}

// Points at the running case's vector while it runs and is reset to nullptr after.
std::vector<std::string>* gBoxes = nullptr;

// Installed as SETUP_DiskErrorBox, so the boxes the fatal path shows are recorded in order.
void RecordBox(const char* text)
{
    gBoxes->emplace_back(text);
}

TEST_F(FatalErrorTest, ARecordedDiskErrorShowsItsBoxesFirst)
{
    struct Case {
        const char* name;
        int seen;
        int screenOpen;
        int drive;
        int code;
        char cdRomDrive;
        std::vector<std::string> boxes;
    };
    // Message 78 appears as the second box when the failing drive is the CD-ROM drive.
    const std::string cleaning = SETUP_Message(0, 78);
    // Boxes appear only when diskErrorSeen and screenOpen are both set, and the console text is
    // the same in every case. The CD-ROM case adds the cleaning text and two empty boxes.
    const Case cases[] = {
        {"write-protected", 1, 1, 0x1800 | 0, 0, 0,
         {Cp437("Laufwerk A ist schreibgeschützt. Installation wird abgebrochen.")}},
        {"not ready", 1, 1, 0x1A02, 2, 'D',
         {Cp437("In Laufwerk C kann kein Datenträger gefunden werden. Installation wird abgebrochen.")}},
        {"read error elsewhere", 1, 1, 0x1A04, 0x0B, 'D',
         {"Fehler beim Zugriff auf Laufwerk E. Installation wird abgebrochen."}},
        {"read error on the CD-ROM drive", 1, 1, 0x1803, 0x0B, 'D',
         {"Fehler beim Zugriff auf Laufwerk D. Installation wird abgebrochen.", cleaning, "", ""}},
        {"nothing recorded", 0, 1, 0x1803, 0x0B, 'D', {}},
        {"the screen closed", 1, 0, 0x1803, 0x0B, 'D', {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        gBoxes = &boxes;
        SETUP_DiskErrorBox = RecordBox;
        SETUP_State.language = 0;
        SETUP_State.diskErrorSeen = c.seen;
        SETUP_State.screenOpen = c.screenOpen;
        SETUP_State.diskErrorDrive = c.drive;
        SETUP_State.diskErrorCode = c.code;
        SETUP_State.cdRomDrive = c.cdRomDrive;
        const auto outcome = testsupport::RunCapturingExit([] { SETUP_FatalError(1031); });
        EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1031 !\nFehler beim Dateizugriff\n") << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
        gBoxes = nullptr;
    }
}

TEST_F(FatalErrorTest, AllocationsAboveTheLimitAreFatal1005)
{
    // A request of exactly SETUP_ALLOC_LIMIT succeeds and counts as one block until it is freed.
    void* block = SETUP_Alloc(SETUP_ALLOC_LIMIT);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, SETUP_ALLOC_LIMIT + 10); // the ten bytes more are there
    EXPECT_EQ(SETUP_AllocatedBlocks(), 1);
    SETUP_Free(block);
    EXPECT_EQ(SETUP_AllocatedBlocks(), 0);

    // 2u << 20 is 2097152 bytes. The request is fatal 1005, and the process exits with 255.
    const auto outcome = testsupport::RunCapturingExit([] { SETUP_Alloc(2u << 20); });
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1005 !\nFalsche Speicherplatzanforderung.\n");
}

} // namespace
