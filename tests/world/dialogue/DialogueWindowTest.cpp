// The conversation window: its place beside its anchor, the colour codes,
// the tint of the sentence buffer, the files that do not read whole (which
// end the program naming them), and the answers under the pointer.
#include "world/dialogue/DialogueWindow.h"

#include "display/canvas/Canvas.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Rect.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "base/devices/GameClock.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "desktop/sound/SoundEffects.h"
#include "display/windows/MouseArea.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundLog.h"
#include "tests/runner/ProgramRunner.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/ExitCapture.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/StoryData.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The window is 378 x 159 with its frame.
constexpr int kWidth = 378, kHeight = 159;

TEST(DialogueWindowPlace, BelowTheAnchorOrAboveItOrAtTheEdges)
{
    struct Case {
        Rect anchor;
        int x, y;
    } const cases[] = {
        // Below, indented by a tenth of the anchor's width.
        {Rect(100, 50, 299, 149), 120, 157},
        // Near the bottom: above the anchor.
        {Rect(100, 300, 299, 449), 120, 300 - kHeight - 8},
        // Near the right edge: right-aligned to the anchor's right edge
        // less a tenth of its width.
        {Rect(400, 50, 599, 149), 599 - 20 - kWidth, 157},
        // Neither fits: 2 at the left, 2 at the top.
        {Rect(0, 100, 99, 399), 10, 2},
        {Rect(300, 100, 339, 399), 2, 2},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        DialogueWindow::Place(c.anchor, 640, 480, kWidth, kHeight, x, y);
        EXPECT_EQ(x, c.x) << c.anchor.X1() << "," << c.anchor.Y1();
        EXPECT_EQ(y, c.y) << c.anchor.X1() << "," << c.anchor.Y1();
    }
}

class DialogueWindowTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        WindowSystem::Instance().SetVideoMode(7);
        InstallStory();
    }
    // The demo dialogue of the name, opened without an anchor: false when
    // it is not pending.
    bool Open(DialogueWindow& window, const char* name)
    {
        DialogueDescription* dialogue = TheChapter().FindPending(name);
        if (dialogue == nullptr)
            return false;
        window.Open(TheChapter().DialogueDirectory(), *dialogue, "bground\\d_r0101.img", nullptr);
        return true;
    }
    // Counts of the buffer's pixel values.
    static std::vector<int> Histogram(const Canvas& canvas)
    {
        std::vector<int> counts(256, 0);
        for (std::int32_t r = 0; r < canvas.GetHeight(); ++r)
            for (std::int32_t c = 0; c < canvas.GetWidth(); ++c)
                ++counts[canvas.Origin()[r * canvas.Pitch() + c]];
        return counts;
    }
};

TEST_F(DialogueWindowTest, ColourCodesColourTheirWordWithCodesOnAndAreOnlySkippedWithout)
{
    DialogueWindow window;
    ASSERT_TRUE(Open(window, "barkeep"));
    struct Case {
        const char* text;
        int codes;
        int colour; // the one colour printed
    } const cases[] = {
        {"ab~2cd", 1, 143}, {"~1word", 1, 48}, {"~3x", 1, 111}, {"~xy", 1, 16}, {"ab~2cd", 0, 77},
        // "~" last: the text ends there, nothing behind it is read.
        {"~", 1, -1}, {"ab ~", 1, 77},
    };
    for (const Case& c : cases) {
        window.Buffer().SetColour(77);
        window.ShowText(c.text, c.codes);
        const std::vector<int> counts = Histogram(window.Buffer());
        for (int v = 1; v < 256; ++v)
            EXPECT_EQ(counts[static_cast<std::size_t>(v)] > 0, v == c.colour) << c.text << " colour " << v;
    }
}

TEST_F(DialogueWindowTest, AMissingBackgroundIsReplacedByTheFallback)
{
    DialogueDescription* dialogue = TheChapter().FindPending("barkeep");
    ASSERT_NE(dialogue, nullptr);
    for (const char* picture : {"bground\\d_r0101.img", "bground\\d_gone.img"}) {
        DialogueWindow window;
        window.Open(TheChapter().DialogueDirectory(), *dialogue, picture, nullptr);
        const bool present = std::string(picture) == "bground\\d_r0101.img";
        PersistentObject* expected =
            ImageLibrary().Get((std::string("desktop\\") + (present ? picture : DialogueWindow::FallbackPicture)).c_str());
        EXPECT_EQ(window.GetWindow()->Background(), dynamic_cast<Image*>(expected)) << picture;
        ImageLibrary().Release(expected);
        // Without an anchor the window stands at (114, 50).
        EXPECT_EQ(window.GetWindow()->X1(), 114);
        EXPECT_EQ(window.GetWindow()->Y1(), 50);
        window.Close();
    }
}

TEST_F(DialogueWindowTest, TheSeparatorLiesEightPixelsInFromTheContentsLeftEdge)
{
    DialogueWindow window;
    ASSERT_TRUE(Open(window, "barkeep"));
    PersistentObject* object = ImageLibrary().Get(DialogueWindow::Separator);
    const auto* separator = dynamic_cast<Image*>(object);
    ASSERT_NE(separator, nullptr);
    const int width = separator->Width();
    const int height = separator->Height();
    ImageLibrary().Release(object);
    // The demo separator is one colour; the picture behind it is not.
    const Canvas& content = window.GetWindow()->Content();
    const auto pixel = [&](int x, int y) { return content.Origin()[y * content.Pitch() + x]; };
    const std::uint8_t line = pixel(8, 52);
    // Per row, which columns show the separator's colour.
    std::string expected, drawn;
    for (int x = 0; x < content.GetWidth(); ++x)
        expected += x >= 8 && x < 8 + width ? '#' : '.';
    for (int y = 52; y < 52 + height; ++y) {
        drawn.clear();
        for (int x = 0; x < content.GetWidth(); ++x)
            drawn += pixel(x, y) == line ? '#' : '.';
        EXPECT_EQ(drawn, expected) << "row " << y;
    }
    EXPECT_NE(pixel(8, 52 - 1), line);
    EXPECT_NE(pixel(8, 52 + height), line);
}

TEST_F(DialogueWindowTest, TheTintRunsDownEachRampTwoRowsAShade)
{
    DialogueWindow window;
    ASSERT_TRUE(Open(window, "barkeep"));
    Canvas& buffer = window.Buffer();
    buffer.Clear(0);
    // Columns of ramp colours, one of another colour, one of 0.
    for (std::int32_t r = 0; r < buffer.GetHeight(); ++r) {
        buffer.FillRect(0, r, 1, 1, 20);
        buffer.FillRect(1, r, 1, 1, 79);
        buffer.FillRect(2, r, 1, 1, 100);
        buffer.FillRect(3, r, 1, 1, 143);
        buffer.FillRect(4, r, 1, 1, 200);
    }
    window.TintRows();
    // 36 rows: (36 + 31) / 32 = 2 rows a shade.
    for (std::int32_t r = 0; r < buffer.GetHeight(); ++r) {
        const std::uint8_t* row = buffer.Origin() + r * buffer.Pitch();
        EXPECT_EQ(row[0], 16 + r / 2) << r;
        EXPECT_EQ(row[1], 48 + r / 2) << r;
        EXPECT_EQ(row[2], 80 + r / 2) << r;
        EXPECT_EQ(row[3], 112 + r / 2) << r;
        EXPECT_EQ(row[4], 200) << r;
        EXPECT_EQ(row[5], 0) << r;
    }
}

// A conversation cannot be held without its tree whole, nor without a
// sentence file it can read: the program ends with the file layer's message
// naming the file (missing or a directory: the open error with the system's
// number, after the sentence loader's own line for the sentences; empty,
// noise, a tree cut short: the size error), and no window opens. A sentence
// file cut short still holds sentences: the conversation opens, and the
// answer it lost is no text.
TEST_F(DialogueWindowTest, FilesThatDoNotReadWholeEndTheProgramNamingThem)
{
    const std::string stem = std::string(fixturegen::kDemoDialogueDirectory) + "barkeep";
    const std::filesystem::path host = Scratch().Path() / "txt/dia/001/barkeep";
    // The program's end takes the game with its chapter: the dialogue is
    // the test's own.
    DialogueDescription barkeep;
    barkeep.name = "barkeep";
    const auto OpenBarkeep = [&barkeep](DialogueWindow& window) {
        window.Open(fixturegen::kDemoDialogueDirectory, barkeep, "bground\\d_r0101.img", nullptr);
    };
    enum class Damage { Missing, Directory, Empty, Noise, Cut };
    struct Case {
        const char* extension;
        Damage damage;
        std::string console;
    } const cases[] = {
        {".dia", Damage::Missing, "FILE OPEN ERROR: " + stem + ".dia ERRNO: 2\n"},
        {".dia", Damage::Directory, "FILE OPEN ERROR: " + stem + ".dia ERRNO: 13\n"},
        {".dia", Damage::Empty, "FILE SIZE ERROR: " + stem + ".dia ERRNO: 22\n"},
        {".dia", Damage::Noise, "FILE SIZE ERROR: " + stem + ".dia ERRNO: 22\n"},
        {".dia", Damage::Cut, "FILE SIZE ERROR: " + stem + ".dia ERRNO: 22\n"},
        {".sen", Damage::Missing,
         "ERROR: could not load file " + stem + ".sen\nFILE OPEN ERROR: " + stem + ".sen ERRNO: 2\n"},
        {".sen", Damage::Directory,
         "ERROR: could not load file " + stem + ".sen\nFILE OPEN ERROR: " + stem + ".sen ERRNO: 13\n"},
        {".sen", Damage::Empty, "FILE SIZE ERROR: " + stem + ".sen ERRNO: 22\n"},
        {".sen", Damage::Noise, "FILE SIZE ERROR: " + stem + ".sen ERRNO: 22\n"},
        {".sen", Damage::Cut, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        const std::filesystem::path path = host.string() + c.extension;
        const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(path);
        ASSERT_FALSE(whole.empty());
        std::filesystem::remove(path);
        switch (c.damage) {
        case Damage::Missing:
            break;
        case Damage::Directory:
            std::filesystem::create_directory(path);
            break;
        case Damage::Empty:
            testsupport::ScratchDirectory::WriteBytes(path, {});
            break;
        case Damage::Noise:
            testsupport::ScratchDirectory::WriteText(path, runner::NoiseBytes(3000));
            break;
        case Damage::Cut: {
            // The tree within its one node; the sentences before the answer.
            std::size_t size = whole.size() - 9;
            if (std::string(c.extension) == ".sen")
                size = std::string(whole.begin(), whole.end()).find("#2{");
            ASSERT_LT(size, whole.size());
            testsupport::ScratchDirectory::WriteBytes(path, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
            break;
        }
        }
        const bool opens = c.console.empty();
        if (opens) {
            StartAgain();
            WindowSystem::Instance().SetVideoMode(7);
        }
        DialogueWindow window;
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { OpenBarkeep(window); });
        EXPECT_EQ(outcome.exited, !opens);
        if (outcome.exited) {
            EXPECT_EQ(outcome.code, 0);
        }
        EXPECT_EQ(outcome.console, c.console);
        EXPECT_EQ(window.GetWindow() != nullptr, opens);
        if (opens) {
            ASSERT_NE(window.SentenceById(1), nullptr);
            EXPECT_EQ(window.SentenceById(2), nullptr) << "the answer the file lost";
        }
        std::filesystem::remove_all(path);
        testsupport::ScratchDirectory::WriteBytes(path, whole);
    }
    // Whole again, the conversation opens (the engine started again, as a
    // new process starts it).
    StartAgain();
    WindowSystem::Instance().SetVideoMode(7);
    DialogueWindow window;
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { OpenBarkeep(window); });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.console, "");
    EXPECT_NE(window.GetWindow(), nullptr);
}

TEST_F(DialogueWindowTest, TheRowUnderThePointerWoopsOncePerChangeAndTheFirstChoiceWaitsAQuarterSecond)
{
    // Node 1 says sentence 1 and offers two answers (sentences 11 and 12);
    // the first leads to node 2, the second ends the conversation.
    const std::string directory = TheChapter().DialogueDirectory().CStr();
    WriteDosText(directory + "choice.des", "[Person]\nType = SMALLTALK\nName = Chooser\nSex = M\nPosition = 1/1/1/7\n");
    fixturegen::NodeFields first, second;
    first.id = 1;
    first.options[0].text = 11;
    first.options[0].target = 2;
    first.options[1].text = 12;
    first.options[1].target = -10;
    second.id = 2;
    second.options[0].text = 12;
    second.options[0].target = -10;
    std::string stem = directory + "choice";
    for (char& c : stem)
        if (c == '\\')
            c = '/';
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / (stem + ".dia"), fixturegen::DialogueFile({first, second}));
    testsupport::ScratchDirectory::WriteText(
        Scratch().Path() / (stem + ".sen"),
        fixturegen::SentenceFile({{1, "First."}, {2, "Second."}, {11, "Go on."}, {12, "Stop."}}));
    ASSERT_EQ(TheChapter().AddDialogue("choice"), 1);

    // Sound on, so that the effects' starts are logged.
    SoundSystem::Instance().Init();
    SoundSystem::Instance().AllocateVoices(8);
    DialogueWindow window;
    ASSERT_TRUE(Open(window, "choice"));
    for (int i = 0; i < 100 && window.GetState() != DialogueWindow::Answers; ++i) {
        window.Run();
        RunFor(0.02);
    }
    ASSERT_EQ(window.GetState(), DialogueWindow::Answers);
    auto& area = *static_cast<MouseArea*>(window.GetWindow()->FindWidget(DialogueWindow::AnswerAreaId));
    platform::SoundLog& log = platform::Machine::Instance().Kit().Log();
    log.SetEnabled(true);
    const auto woops = [&] {
        SoundSample* sample = SoundEffects::Sample(SoundEffects::Woop);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", platform::SoundLog::DataHash(sample->Data(), sample->Size()));
        int count = 0;
        for (const std::string& line : log.Lines())
            if (line.find(" start ") != std::string::npos && line.find(std::string("data ") + hex) != std::string::npos)
                ++count;
        return count;
    };
    // The pane's pixels of the hover highlight (colour 251) above and below
    // the first row's bottom line.
    const auto highlighted = [&](bool firstRow) {
        const WindowCanvas& pane = window.AnswerPane();
        int count = 0;
        const int from = firstRow ? 0 : window.RowBottom(0) + 1;
        const int to = firstRow ? window.RowBottom(0) : window.RowBottom(1);
        for (int y = from; y <= to; ++y)
            for (int x = 0; x < pane.GetWidth(); ++x)
                count += pane.Origin()[y * pane.Pitch() + x] == 251 ? 1 : 0;
        return count;
    };
    const auto step = [&] {
        window.Run();
        RunFor(0.15);
    };
    // Into the first row, along it, then into the second row (any point
    // below the first row's bottom is the last row).
    const int before = woops();
    area.MouseEnter(10, 2);
    step();
    EXPECT_EQ(woops(), before + 1);
    EXPECT_GT(highlighted(true), 0);
    EXPECT_EQ(highlighted(false), 0);
    area.MouseMove(20, 3);
    step();
    EXPECT_EQ(woops(), before + 1);
    area.MouseMove(20, window.RowBottom(0) + 3);
    step();
    EXPECT_EQ(woops(), before + 2);
    EXPECT_EQ(highlighted(true), 0);
    EXPECT_GT(highlighted(false), 0);

    // The last choice was at time 0: a press in the first quarter second
    // of the game clock chooses nothing, a press after it does.
    GameClock::Instance().SetTicks(0);
    area.LeftDown(20, window.RowBottom(0) + 3);
    window.Run();
    EXPECT_EQ(window.GetState(), DialogueWindow::Answers);
    EXPECT_EQ(window.EndCode(), -1);
    RunFor(0.3);
    area.LeftDown(20, window.RowBottom(0) + 3);
    window.Run();
    // The second answer ends the conversation with code 0.
    EXPECT_EQ(window.GetState(), DialogueWindow::Ended);
    EXPECT_EQ(window.EndCode(), 0);
    window.Close();
}

} // namespace
