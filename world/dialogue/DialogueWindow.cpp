/*
 * Shows a conversation from a .dia tree and a .sen sentence file in a framed window, with a text
 * pane above an answer pane, driven by repeated calls to Run. Open loads the files, builds and
 * places the window and hands it to Begin. Begin makes the panes, an off-screen pixel buffer that
 * sentences are laid out and tinted in, and a MouseArea over the answer pane. Run then steps a
 * state machine: sentence, then answers or a continue mark, then clicks on the area choose or end.
 * Close frees it all, and the destructor calls Close while the window is open.
 */
#include "world/dialogue/DialogueWindow.h"

#include "base/containers/RingBuffer.h"
#include "base/devices/GameClock.h"
#include "base/files/File.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/Rect.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseArea.h"
#include "display/windows/Window.h"
#include "display/windows/WindowSystem.h"
#include "engine3d/math/Random.h"
#include "mission/shared/DesktopText.h"
#include "world/dialogue/CodedWords.h"
#include "world/story/DialogueDescription.h"

namespace {

constexpr std::int32_t kPaneX = 16;
constexpr std::int32_t kTextY = 8;
constexpr std::int32_t kAnswerY = 63;
// The separator between the panes, 8 pixels in from the content's left.
constexpr std::int32_t kSeparatorX = 8, kSeparatorY = 52;
constexpr std::int32_t kNoBackground = 257;
constexpr std::int32_t kAnswerColour = 111;
constexpr std::int32_t kHoveredColour = 143;
constexpr std::int32_t kRowHighlight = 251;
constexpr std::int32_t kMarkHighlight = 252;
constexpr float kChoiceGuard = 0.25f;
constexpr float kFinalDelay = 0.1f;

float Now()
{
    return GameClock::Instance().Now();
}

} // namespace

DialogueWindow::DialogueWindow() = default;

DialogueWindow::~DialogueWindow()
{
    if (open_)
        Close();
}

// Colour for a word's code character; any other character maps to 16.
std::int32_t DialogueWindow::CodeColour(char code)
{
    switch (code) {
    case '1': return 48;
    case '2': return 143;
    case '3': return 111;
    default: return 16;
    }
}

void DialogueWindow::Place(const Rect& anchor, std::int32_t screenWidth, std::int32_t screenHeight,
                           std::int32_t width, std::int32_t height, std::int32_t& x, std::int32_t& y)
{
    // Below the anchor, indented by a tenth of its width; right-aligned to
    // its right edge less a tenth, or above it, where it does not fit.
    x = anchor.X1() + anchor.Width() / 10;
    // For example, with anchor X1 100, width 200 and a 300-wide window on a 400-wide screen, x =
    // 120, but 420 exceeds 400, so x becomes X2 - 20 - 300; a negative result becomes 2. y follows
    // the same pattern with an 8-pixel gap.
    if (screenWidth < x + width)
        x = anchor.X2() - anchor.Width() / 10 - width;
    if (x < 0)
        x = 2;
    y = anchor.Y2() + 8;
    if (screenHeight < height + y)
        y = anchor.Y1() - height - 8;
    if (y < 0)
        y = 2;
}

void DialogueWindow::Open(const TextString& directory, const DialogueDescription& dialogue, const char* picture,
                          const Window* anchor)
{
    LoadFiles(directory, dialogue.name);

    DesktopText texts;
    // The window is created at (1024, 1024) and moved to its place only at the end of Begin;
    // without an anchor that place is (114, 50).
    auto window = std::make_unique<FramedWindow>(1024, 1024, Width, Height, 8, 2, texts[TitleText].CStr(),
                                                 FramedWindow::NoExitButton);
    const TextString path = TextString("gfx\\img\\desktop\\") + picture;
    window->SetBackground(File::Exists(path.CStr()) ? picture : FallbackPicture, 0);
    window->Erase();
    Palette palette;
    palette.Load(PaletteFile);
    window->SetPalette(palette, 1);
    DrawSeparator(window->Content(), kSeparatorX, kSeparatorY);

    std::int32_t x = 114, y = 50;
    if (anchor != nullptr) {
        VideoDriver& video = VideoDriver::Instance();
        Place(*anchor, video.GetWidth(), video.GetHeight(), window->Width(), window->Height(), x, y);
    }
    Begin(std::move(window), kPaneX, kTextY, kAnswerY, PaneWidth, x, y, true);
}

void DialogueWindow::LoadFiles(const TextString& directory, const TextString& name)
{
    // The cursor shows busy while the files load; Begin sets it back to normal.
    if (Cursor* cursor = DesktopCursor())
        cursor->SetBusy();
    const TextString tree = directory + name + ".dia";
    const TextString sentences = directory + name + ".sen";
    // The tree's open ends the program naming it when it does not open;
    // one that opens but does not read whole (empty, cut short, no tree)
    // ends it the same way, with the size error. So does a sentence file
    // that is not there (after LoadSentences' own line) or holds no
    // sentence at all (empty, noise). One that holds sentences is read as
    // it is: a text it lacks is shown as no text.
    if (!Load(tree.CStr()))
        File::FatalUnusable(File::Error::Size, tree.CStr());
    if (!LoadSentences(sentences.CStr()) || Sentences().Count() == 0)
        File::FatalUnusable(File::Error::Size, sentences.CStr());
    effects_ = std::make_unique<SoundEffects>();
}

void DialogueWindow::DrawSeparator(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    // The separator is drawn only when the library returns an Image; the object is released either
    // way.
    if (PersistentObject* object = ImageLibrary().Get(Separator)) {
        if (auto* line = dynamic_cast<Image*>(object))
            line->Draw(canvas, x, y);
        ImageLibrary().Release(object);
    }
}

void DialogueWindow::Begin(std::unique_ptr<FramedWindow> window, std::int32_t paneX, std::int32_t textY,
                           std::int32_t answerY, std::int32_t paneWidth, std::int32_t x, std::int32_t y,
                           bool openEffect)
{
    window_ = std::move(window);
    textPane_ = std::make_unique<WindowCanvas>(*window_, paneX, textY, paneWidth, TextHeight);
    answerPane_ = std::make_unique<WindowCanvas>(*window_, paneX, answerY, paneWidth, AnswerHeight);
    for (WindowCanvas* pane : {textPane_.get(), answerPane_.get()}) {
        pane->SetFont(Font);
        pane->SetBackground(kNoBackground);
    }
    // The buffer has the pane's width and TextHeight rows; each sentence is laid out and tinted
    // here, then copied to the text pane by ShowBuffer.
    buffer_ = std::make_unique<PixelBuffer>(paneWidth, TextHeight);
    bufferCanvas_ = std::make_unique<Canvas>(buffer_.get());
    bufferCanvas_->SetFont(Font);
    bufferCanvas_->SetBackground(kNoBackground);
    bufferCanvas_->Clear(0);

    if (Cursor* cursor = DesktopCursor())
        cursor->SetNormal();
    WindowSystem& windows = WindowSystem::Instance();
    windows.AddWindow(window_.get());
    if (openEffect)
        SoundEffects::Play(SoundEffects::WindowOpen);
    // The area's rectangle comes from the window's current Left and Top plus the pane offsets,
    // taken before MoveTo.
    area_ = new MouseArea(AnswerAreaId, paneX + window_->Left(), answerY + window_->Top(), paneWidth, AnswerHeight);
    window_->AddWidget(area_);
    window_->MoveTo(x, y);

    Start();
    lastChoice_ = 0.0f;
    state_ = SentenceDue;
    lastHovered_ = -1;
    moreMark_ = -1;
    // The timer starts now, so the first Run after this call draws the first sentence.
    timer_ = Now();
    open_ = true;
}

void DialogueWindow::Close()
{
    if (!open_)
        return;
    // open_ is cleared first, so a repeated Close, including the destructor's, does nothing.
    open_ = false;
    // The window leaves the window system before its panes, buffer and the window itself are
    // freed; area_ is only set to null here.
    WindowSystem::Instance().RemoveWindow(window_.get());
    SoundEffects::Play(SoundEffects::WindowClose);
    textPane_.reset();
    answerPane_.reset();
    bufferCanvas_.reset();
    buffer_.reset();
    area_ = nullptr;
    window_.reset();
    effects_.reset();
}

// --- drawing ----------------------------------------------------------------------

void DialogueWindow::PrintRow(Canvas& canvas, const TextString& text, std::int32_t highlight, int codes)
{
    const ::Font* font = canvas.GetFont();
    if (font == nullptr)
        return;
    const std::int32_t blank = font->StringWidth(" ");
    const std::int32_t height = font->GetLineHeight();
    std::int32_t line = 0;
    CodedWords words(text);
    TextString word;
    char code = 0;
    while (words.Next(word, code)) {
        // A code changes the colour only when codes is non-zero, and the colour then stays for the
        // following words.
        if (codes && code != 0)
            canvas.SetColour(CodeColour(code));
        // For example, on a 200-wide canvas with line at 150, a 50-pixel word reaches 200, so it
        // starts a new line and line restarts at 50 before the blank is added.
        const std::int32_t width = font->StringWidth(word);
        // The word goes to a new line when it reaches the canvas's width.
        if (line + width >= canvas.GetWidth()) {
            canvas.PutChar(10);
            canvas.PutChar(13);
            line = 0;
        }
        line += width;
        // With a highlight, the word and its following blank are each underlaid with a dithered
        // fill of that colour; -1 draws none.
        if (highlight != -1)
            canvas.FillRectDithered(canvas.GetCursorX(), canvas.GetCursorY(), width, height, highlight);
        canvas.Print(word);
        if (highlight != -1)
            canvas.FillRectDithered(canvas.GetCursorX(), canvas.GetCursorY(), blank, height, highlight);
        canvas.PrintText(" ");
        line += blank;
    }
    // The closing line break leaves the cursor's y at the total height printed, which ShowBuffer
    // reads as the text's length.
    canvas.PutChar(10);
    canvas.PutChar(13);
}

void DialogueWindow::LayOutText(Canvas& canvas, const TextString& text, int codes)
{
    canvas.Clear(0);
    canvas.SetCursor(0, 0);
    PrintRow(canvas, text, -1, codes);
}

void DialogueWindow::ShowText(const TextString& text, int codes)
{
    LayOutText(*bufferCanvas_, text, codes);
}

void DialogueWindow::TintRows()
{
    Canvas& canvas = *bufferCanvas_;
    const std::int32_t height = canvas.GetHeight();
    // Rows per shade: the buffer's height spread over the ramp's 32 shades.
    const std::int32_t rowsPerStep = (height + 31) / 32;
    for (std::int32_t r = 0; r < height; ++r) {
        // Colours 16 to 143 form four ramps of 32; a pixel keeps its ramp and takes its row's
        // shade. Height 70 gives 3 rows per step, so row 9 is step 3 and colour 50 becomes 16 + 32
        // + 3 = 51. Colour 0 and colours outside the ramps stay as they are.
        const std::int32_t step = r / rowsPerStep;
        std::uint8_t* row = canvas.Origin() + static_cast<std::ptrdiff_t>(r) * canvas.Pitch();
        for (std::int32_t c = 0; c < canvas.GetWidth(); ++c) {
            const std::int32_t v = row[c];
            if (v >= 16 && v <= 143)
                row[c] = static_cast<std::uint8_t>(16 + (v - 16) / 32 * 32 + step);
        }
    }
}

void DialogueWindow::ShowBuffer()
{
    WindowCanvas& pane = *textPane_;
    pane.Erase();
    // The printed lines end at the pane's bottom; of a text longer than the
    // pane its last lines show.
    const std::int32_t lines = bufferCanvas_->GetCursorY();
    // For example, 90 printed rows in a 60-row pane copy buffer rows 30 to 89 to the pane's top,
    // while 40 rows land on pane rows 20 to 59.
    const std::int32_t shown = lines < pane.GetHeight() ? lines : pane.GetHeight();
    if (shown > 0)
        bufferCanvas_->BlitTransparent(pane, 0, lines - shown, bufferCanvas_->GetWidth(), shown, 0,
                                       pane.GetHeight() - shown);
    pane.Show();
}

void DialogueWindow::ShowAnswers(std::int32_t hovered, std::int32_t colour, std::int32_t hoveredColour)
{
    WindowCanvas& pane = *answerPane_;
    // The options are collected again on every redraw, so answerCount_ always matches the rows
    // drawn.
    answerCount_ = CollectOptions();
    pane.SetCursor(0, 0);
    pane.Erase();
    for (std::int32_t i = 0; i < answerCount_; ++i) {
        pane.SetColour(i == hovered ? hoveredColour : colour);
        const TextString* text = OfferedText(i);
        PrintRow(pane, text != nullptr ? *text : TextString(), i == hovered ? kRowHighlight : -1, 0);
        pane.MoveCursor(0, 4);
        // A row's bottom is the cursor y after the 4-pixel gap, less 3; HoveredRow compares the
        // pointer's y with these values.
        rowBottoms_[static_cast<std::size_t>(i)] = pane.GetCursorY() - 3;
    }
    pane.Show();
}

void DialogueWindow::ShowMoreMark(std::int32_t hovered)
{
    // Redraws only on a change; callers set moreMark_ to -1 to force a redraw.
    if (hovered == moreMark_)
        return;
    moreMark_ = hovered;
    WindowCanvas& pane = *answerPane_;
    pane.SetCursor(0, 0);
    pane.Erase();
    pane.SetColour(hovered ? kHoveredColour : kAnswerColour);
    DesktopText texts;
    PrintRow(pane, texts[ContinueText], hovered ? kMarkHighlight : -1, 1);
    pane.Show();
}

std::int32_t DialogueWindow::HoveredRow(std::int32_t y)
{
    std::int32_t row = 0;
    // The first row whose bottom is at or below y wins, and any y past the last bottom gives the
    // last row. With bottoms 14 and 30, y = 20 gives row 1; with no answers the result is 0.
    while (row < answerCount_ - 1 && rowBottoms_[static_cast<std::size_t>(row)] < y)
        ++row;
    if (row != lastHovered_) {
        lastHovered_ = row;
        SoundEffects::Play(SoundEffects::Woop);
    }
    return row;
}

// --- the conversation ---------------------------------------------------------

bool DialogueWindow::PointerInArea(std::int32_t& y) const
{
    const Mouse& mouse = WindowSystem::Instance().GetMouse();
    if (!area_->Contains(mouse.X(), mouse.Y()))
        return false;
    // y is relative to the area's top, the same scale as rowBottoms_.
    y = mouse.Y() - area_->Y1();
    return true;
}

void DialogueWindow::ShowSentence(std::int32_t colour, int codes)
{
    bufferCanvas_->SetColour(colour);
    const TextString* text = CurrentText();
    ShowText(text != nullptr ? *text : TextString(), codes);
    TintRows();
    ShowBuffer();
}

void DialogueWindow::DropAreaEvents()
{
    // Events the area queued while the sentence was showing are drained and the window's queue
    // flushed, so an early click cannot pick an answer.
    while (area_->GetEvent() != 0) {
    }
    window_->Events().Flush();
}

void DialogueWindow::AfterSentence()
{
    std::int32_t y = 0;
    answerCount_ = CollectOptions();
    if (answerCount_ > 0) {
        hovered_ = PointerInArea(y) ? HoveredRow(y) : -1;
        ShowAnswers(hovered_, kAnswerColour, kHoveredColour);
        state_ = Answers;
    } else {
        // With no options the continue mark is shown, lit if the pointer is already over the area,
        // and the conversation waits for a click to end.
        ShowMoreMark(PointerInArea(y) ? 1 : 0);
        state_ = Ended;
    }
}

// Polled state machine: returns 1 once, when a click ends the conversation; the state is then
// Finished, for which every later call returns 0.
std::int32_t DialogueWindow::Run()
{
    const float now = Now();
    switch (state_) {
    case SentenceDue:
        if (now > timer_) {
            // Each sentence is drawn twice: first in colour 48 without code colours, then 0.1 s
            // later in 16 with them, after which the answers or the mark appear.
            ShowSentence(48, 0);
            state_ = SentenceFinal;
            timer_ = now + kFinalDelay;
        }
        return 0;
    case SentenceFinal:
        if (now > timer_) {
            ShowSentence(16, 1);
            AfterSentence();
            DropAreaEvents();
        }
        return 0;
    case Answers:
    case Ended: {
        RingBuffer& events = window_->Events();
        // At most one event is taken per call, and an event from any widget other than the area is
        // dropped.
        if (!events.IsNotEmpty())
            return 0;
        if (static_cast<Widget*>(events.Get()) != area_)
            return 0;
        const std::int32_t kind = area_->GetEvent();
        if (state_ == Answers) {
            hovered_ = HoveredRow(area_->GetY());
            if (kind == MouseArea::Enter || kind == MouseArea::Move) {
                ShowAnswers(hovered_, kAnswerColour, kHoveredColour);
            } else if (kind == MouseArea::Leave) {
                hovered_ = -1;
                ShowAnswers(-1, kAnswerColour, kHoveredColour);
                lastHovered_ = -1;
            } else if (kind == MouseArea::LeftDownCode && now > lastChoice_ + kChoiceGuard) {
                SoundEffects::Play(SoundEffects::Click);
                answerPane_->Erase();
                answerPane_->Show();
                ChooseOption(hovered_);
                lastHovered_ = -1;
                lastChoice_ = now;
                // An EndCode of -1 lets the conversation go on with another sentence; any other
                // value ends it with the continue mark.
                if (EndCode() == -1) {
                    // A pause of 0.4 to 1.0 s before the next sentence.
                    state_ = SentenceDue;
                    timer_ = now + static_cast<float>(Rand()) / 32768.0f * 0.6f + 0.4f;
                } else {
                    std::int32_t pointerY = 0;
                    moreMark_ = -1;
                    ShowMoreMark(PointerInArea(pointerY) ? 1 : 0);
                    state_ = Ended;
                }
            }
            return 0;
        }
        switch (kind) {
        case MouseArea::Enter:
            SoundEffects::Play(SoundEffects::Woop);
            ShowMoreMark(1);
            break;
        case MouseArea::Move:
            ShowMoreMark(1);
            break;
        case MouseArea::Leave:
            SoundEffects::Play(SoundEffects::Woop);
            ShowMoreMark(0);
            break;
        case MouseArea::LeftDownCode:
            SoundEffects::Play(SoundEffects::Click);
            state_ = Finished;
            return 1;
        default:
            break;
        }
        return 0;
    }
    default:
        return 0;
    }
}
