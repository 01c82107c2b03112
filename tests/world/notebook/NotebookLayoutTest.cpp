// The notebook's text layout: the wrap, the counters that scroll a page,
// the codes it drops and the centred buttons. The demo set's nfont1b.fnt
// has glyphs 6 pixels wide and lines 10 high.
#include "world/notebook/Notebook.h"

#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/windows/WindowSystem.h"
#include "tests/world/StoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kGlyph = 6;
constexpr int kLine = 10;

class NotebookLayoutTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        buffer_ = std::make_unique<PixelBuffer>(300, 200);
        canvas_ = std::make_unique<Canvas>(buffer_.get());
        canvas_->Clear(0);
        canvas_->SetFont(Notebook::TextFont);
        canvas_->SetColour(1);
        canvas_->SetBackground(Notebook::TextBackground);
    }
    void TearDown() override
    {
        canvas_.reset();
        buffer_.reset();
        StoryTest::TearDown();
    }
    // The leftmost and rightmost columns with ink in the line's rows; -1
    // when the line is empty.
    std::pair<int, int> Ink(int line)
    {
        int first = -1, last = -1;
        for (int y = line * kLine; y < (line + 1) * kLine; ++y)
            for (int x = 0; x < canvas_->GetWidth(); ++x)
                if (canvas_->Origin()[y * canvas_->Pitch() + x] != 0) {
                    if (first < 0 || x < first)
                        first = x;
                    last = std::max(last, x);
                }
        return {first, last};
    }
    std::unique_ptr<PixelBuffer> buffer_;
    std::unique_ptr<Canvas> canvas_;
};

TEST_F(NotebookLayoutTest, TheWrapCountsItsLines)
{
    struct Case {
        const char* text;
        int right; // left is 0
        int lines;
    } const cases[] = {
        {"", 100, 1},                  // the empty text is one blank line
        {"abc def", 100, 1},
        {"abcd", 4 * kGlyph, 2},       // a word that exactly fills the limit moves down
        {"abcd", 4 * kGlyph + 1, 1},
        {"aa bb cc", 5 * kGlyph, 3},   // "aa " + "bb" reaches the 5 glyphs: breaks
        {"~1abcd", 4 * kGlyph + 1, 1}, // the code is not measured
        {"xx~1abcd", 4 * kGlyph + 1, 1},
        {"ab ~", 100, 1},              // "~" last ends the text
        {"a b c", -10, 1},             // unsigned: a negative limit is never reached
    };
    for (const Case& c : cases)
        EXPECT_EQ(Notebook::CountWrappedLines(*canvas_, c.text, 0, c.right), c.lines) << c.text << " " << c.right;
}

TEST_F(NotebookLayoutTest, SkipAndLinesShowAWindowOfTheText)
{
    // Six lines of one word each.
    const char* text = "one two three four five six";
    ASSERT_EQ(Notebook::CountWrappedLines(*canvas_, text, 0, 5 * kGlyph), 6);
    std::int32_t skip = 2, lines = 3;
    canvas_->SetCursor(0, 0);
    Notebook::PrintWrapped(*canvas_, text, 0, 5 * kGlyph, 0, skip, lines);
    EXPECT_EQ(skip, -1);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(canvas_->GetCursorY(), 3 * kLine);
    for (int line = 0; line < 3; ++line)
        EXPECT_GE(Ink(line).first, 0) << line;
    EXPECT_EQ(Ink(3).first, -1);
}

TEST_F(NotebookLayoutTest, CentredLinesCountTheirTrailingBlankAndCodesAreDropped)
{
    std::int32_t skip = 0, lines = 10;
    canvas_->SetCursor(0, 0);
    // "ab " is 18 pixels: x = (120 - 18) / 2 = 51.
    Notebook::PrintWrapped(*canvas_, "ab", 0, 120, 1, skip, lines);
    // Without the code the same word prints at the same place.
    Notebook::PrintWrapped(*canvas_, "zz~9ab", 0, 120, 1, skip, lines);
    const auto first = Ink(0), second = Ink(1);
    EXPECT_GE(first.first, 51);
    EXPECT_LT(first.second, 51 + 2 * kGlyph);
    EXPECT_EQ(second, first);
}

TEST_F(NotebookLayoutTest, ACentredButtonIsAsWideAsItsCaption)
{
    WindowSystem::Instance().SetVideoMode(7);
    FramedWindow window(0, 0, 304, 284, 21, 2, "",
                        FramedWindow::NoFrame | FramedWindow::NoExitButton | FramedWindow::NoDragStrips);
    window.Content().SetFont(Notebook::TextFont);
    Notebook::AddCentredButton(window, 8, 40, "Tasks");
    auto* button = dynamic_cast<TextButton*>(window.FindWidget(8));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->X1(), (304 - 5 * kGlyph) / 2);
    EXPECT_EQ(button->Y1(), 40);
    EXPECT_EQ(button->Width(), 5 * kGlyph);
    EXPECT_EQ(button->Height(), kLine);
}

} // namespace
