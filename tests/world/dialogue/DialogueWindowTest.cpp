// The conversation window: its place beside its anchor, the colour codes,
// the tint of the sentence buffer, and the files that do not read whole.
#include "world/dialogue/DialogueWindow.h"

#include "display/canvas/Canvas.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Rect.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "display/windows/WindowSystem.h"
#include "tests/support/ExitCapture.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/StoryData.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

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
    // The demo dialogue of the name, opened without an anchor.
    int Open(DialogueWindow& window, const char* name)
    {
        DialogueDescription* dialogue = TheChapter().FindPending(name);
        if (dialogue == nullptr)
            return -1;
        return window.Open(TheChapter().DialogueDirectory(), *dialogue, "bground\\d_r0101.img", nullptr);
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
    ASSERT_EQ(Open(window, "barkeep"), 1);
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
        ASSERT_EQ(window.Open(TheChapter().DialogueDirectory(), *dialogue, picture, nullptr), 1);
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
    ASSERT_EQ(Open(window, "barkeep"), 1);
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
    ASSERT_EQ(Open(window, "barkeep"), 1);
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

TEST_F(DialogueWindowTest, FilesThatDoNotReadWholeOpenNoConversation)
{
    const std::string stem = std::string(fixturegen::kDemoDialogueDirectory) + "barkeep";
    struct Case {
        const char* what;
        bool truncate; // else the sentence file goes
        std::string line;
    } const cases[] = {
        {"a truncated tree", true, "DialogueWindow::Open: " + stem + ".dia does not read whole\n"},
        {"a missing sentence file", false,
         "ERROR: could not load file " + stem + ".sen\nDialogueWindow::Open: " + stem + ".sen does not read whole\n"},
    };
    for (const Case& c : cases) {
        fixturegen::DataSet set;
        if (c.truncate) {
            std::vector<std::uint8_t> tree = fixturegen::DemoDialogueTree(fixturegen::DemoDialogues()[0]);
            tree.resize(tree.size() - 9);
            set.Add(stem + ".dia", tree);
        }
        WriteData(set);
        if (!c.truncate)
            std::filesystem::remove(Scratch().Path() / "txt/dia/001/barkeep.sen");
        DialogueWindow window;
        int opened = -1;
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { opened = Open(window, "barkeep"); });
        EXPECT_FALSE(outcome.exited) << c.what;
        EXPECT_EQ(opened, 0) << c.what;
        EXPECT_EQ(outcome.console, c.line) << c.what;
        EXPECT_EQ(window.GetWindow(), nullptr) << c.what;
        WriteData(fixturegen::DesktopDataOptions{});
    }
}

} // namespace
