/*
 * Runs the station screen's notebook as a state machine: an icon that opens the book, the book's
 * main page of buttons, a quit confirmation, and sub-pages (tasks, save/load, area map, options, a
 * conversation). Each sub-page owns its window and is stepped by RunPage, or by the conversation
 * case, until it reports 0. Run is called every pass, handles at most one widget event per pass,
 * and lets the window system process events while the book is open. The book window and every page
 * window come from one builder. Text reaches the pages through a shared wrap routine whose skip
 * and line counters are reset by each page before its first line.
 */
#include "world/notebook/Notebook.h"

#include "base/containers/RingBuffer.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WidgetEvents.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "desktop/sound/Voices.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/Rect.h"
#include "display/images/Font.h"
#include "display/images/PcxPicture.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/PushButton.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "platform/machine/Machine.h"
#include "world/dialogue/CodedWords.h"
#include "world/notebook/AreaMapPage.h"
#include "world/notebook/ConversationPage.h"
#include "world/notebook/OptionsPage.h"
#include "world/notebook/SaveLoadPage.h"
#include "world/notebook/TaskPage.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"
#include "world/story/StoryGame.h"

#include <vector>

namespace {

// The voice that plays the book's looping background sample; StopBackgroundSound ends exactly this
// voice.
constexpr int kBackgroundVoice = 2;
constexpr std::int32_t kBackgroundVolume = 3;
// The colour dithered over the icon to grey it out while it is disabled.
constexpr std::int32_t kGreyColour = 244;
// Line budgets given to the wrap counters: the main page prints at most 32 lines and the quit
// confirmation at most 64.
constexpr std::int32_t kMainPageLines = 32;
constexpr std::int32_t kQuitLines = 64;

WindowSystem& Windows()
{
    return WindowSystem::Instance();
}

// The screen as a rectangle, for keeping the pointer off it while the
// screen is drawn on directly.
Rect ScreenRect()
{
    VideoDriver& video = VideoDriver::Instance();
    return Rect(0, 0, video.GetWidth() - 1, video.GetHeight() - 1);
}

// The book's settings: the window 21 and 2, the pages 23 and 2; both
// without frame, exit button and drag strips (flags 7).
std::unique_ptr<FramedWindow> MakeBookWindow(std::int32_t value)
{
    auto window = std::make_unique<FramedWindow>(Notebook::BookX, Notebook::BookY, Notebook::BookWidth,
                                                 Notebook::BookHeight, value, 2, "",
                                                 FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                     FramedWindow::NoDragStrips);
    window->SetBackground(Notebook::PageBackground, 0);
    Palette palette;
    palette.Load(Notebook::PaletteFile);
    window->SetPalette(palette, 1);
    window->Erase();
    // Both the whole window's canvas and its content area get the font and background, with the
    // cursor at (0, 0), so text printed on either starts at the top left.
    for (Canvas* canvas : {&window->GetCanvas(), static_cast<Canvas*>(&window->Content())}) {
        canvas->SetFont(Notebook::TextFont);
        canvas->SetBackground(Notebook::TextBackground);
        canvas->SetCursor(0, 0);
    }
    return window;
}

} // namespace

Notebook::Notebook(Station& station) : station_(station)
{
}

std::unique_ptr<FramedWindow> Notebook::MakePageWindow()
{
    // A page is a book window built with value 23 whose canvases also get the page text colour,
    // which MakeBookWindow does not set.
    std::unique_ptr<FramedWindow> window = MakeBookWindow(23);
    SetPageFonts(window->GetCanvas());
    SetPageFonts(window->Content());
    return window;
}

void Notebook::SetPageFonts(Canvas& canvas)
{
    canvas.SetFont(TextFont);
    canvas.SetBackground(TextBackground);
    canvas.SetColour(PageTextColour);
    canvas.SetCursor(0, 0);
}

// Removes every widget whose id lies in first..last, including several that share one id, because
// FindWidget is repeated until none is left. Their queued events are dropped before the widgets
// are deleted, so the event ring never hands out a pointer to a deleted widget.
void Notebook::RemoveButtonRange(FramedWindow& window, std::int32_t first, std::int32_t last)
{
    std::vector<Widget*> removed;
    for (std::int32_t id = first; id <= last; ++id) {
        while (Widget* widget = window.FindWidget(id)) {
            window.RemoveWidget(widget);
            removed.push_back(widget);
        }
    }
    DropEventsOf(window.Events(), removed);
    for (Widget* widget : removed)
        delete widget;
}

Notebook::~Notebook() = default;

// --- the icon -----------------------------------------------------------------------

void Notebook::ShowIcon()
{
    // Without a loadable picture the icon window is 1 x 1 and has no pixel copy, so EnableIcon
    // then only redraws it.
    PcxPicture picture;
    picture.LoadFile(IconPicture);
    Canvas* canvas = picture.GetCanvas();
    const std::int32_t width = canvas != nullptr ? canvas->GetWidth() : 1;
    const std::int32_t height = canvas != nullptr ? canvas->GetHeight() : 1;
    iconWindow_ = std::make_unique<FramedWindow>(IconX, IconY, width, height, 20, 2, "",
                                                 FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                     FramedWindow::NoDragStrips);
    if (canvas != nullptr) {
        canvas->Blit(iconWindow_->GetCanvas(), 0, 0, width, height, 0, 0);
        // The icon's own colours, the GUI colours not kept.
        iconWindow_->SetPalette(*picture.GetPalette(), 0);
        // A copy of the icon's pixels. DisableIcon dithers grey straight over the window's
        // content, and only this copy can bring the picture back.
        iconCopy_ = std::make_unique<PixelBuffer>(width, height);
        iconCopyCanvas_ = std::make_unique<Canvas>(iconCopy_.get());
        canvas->Blit(*iconCopyCanvas_, 0, 0, width, height, 0, 0);
    }
    for (Canvas* c : {&iconWindow_->GetCanvas(), static_cast<Canvas*>(&iconWindow_->Content())}) {
        c->SetFont(TextFont);
        c->SetBackground(TextBackground);
        c->SetCursor(0, 0);
    }
    // One push button covering the whole icon; its id is what the Icon case of Run waits for.
    auto* button = new PushButton(IconButton, 0, 0, "", "");
    button->SetSize(width, height);
    iconWindow_->AddWidget(button);
    Windows().AddWindow(iconWindow_.get());
    state_ = Icon;
    iconEnabled_ = 1;
    // The sample is released without StopBackgroundSound, so neither RestoreSounds nor EndVoice
    // runs here.
    backgroundSound_.reset();
}

void Notebook::DisableIcon()
{
    // Calls made while the book is open are ignored, and iconEnabled_ keeps its value.
    if (state_ != Icon || !iconWindow_)
        return;
    Canvas& content = iconWindow_->Content();
    content.FillRectDithered(0, 0, content.GetWidth(), content.GetHeight(), kGreyColour);
    iconWindow_->Redraw();
    // While this is 0, Run takes clicks on the icon and drops them.
    iconEnabled_ = 0;
}

void Notebook::EnableIcon()
{
    if (state_ != Icon || !iconWindow_)
        return;
    if (iconCopyCanvas_) {
        Canvas& content = iconWindow_->Content();
        iconCopyCanvas_->Blit(content, 0, 0, iconCopyCanvas_->GetWidth(), iconCopyCanvas_->GetHeight(), 0, 0);
    }
    iconWindow_->Redraw();
    iconEnabled_ = 1;
}

// --- the book -----------------------------------------------------------------------

void Notebook::OpenWindow(int withMainPage)
{
    // The screen is dimmed and the book's picture drawn before the window is built. OpenWindow
    // does not add the window to the window system; callers do that afterwards.
    DrawBookBackground();
    window_ = MakeBookWindow(21);
    if (withMainPage == 1)
        ShowMainPage();
}

void Notebook::DrawBookBackground()
{
    VideoDriver& video = VideoDriver::Instance();
    Mouse& mouse = Windows().GetMouse();
    mouse.BeginExclude(ScreenRect());
    // Each call darkens whatever is on the screen at that moment, so calling it twice without a
    // redraw between darkens the screen twice.
    video.DimScreen(1);
    mouse.EndExclude();

    PcxPicture picture;
    picture.LoadFile(BookPicture);
    // When the picture does not load, the screen is still dimmed; only the picture is left out.
    if (Canvas* canvas = picture.GetCanvas()) {
        // Converted to the display's depth, so that Colour16Table maps each 8-bit pixel of the
        // picture when it is copied to the screen.
        picture.GetPalette()->ConvertTo(video.GetBitsPerPixel());
        mouse.BeginExclude(ScreenRect());
        video.Present8To16Transparent(*canvas, 0, 0, canvas->GetWidth(), canvas->GetHeight(), PictureX, PictureY,
                                      picture.GetPalette()->Colour16Table());
        mouse.EndExclude();
    }
}

void Notebook::CloseBook()
{
    // Stopping the sample also restores the station sounds that were lowered when the book opened.
    StopBackgroundSound();
    if (window_) {
        Windows().RemoveWindow(window_.get());
        window_.reset();
    }
    // The icon window goes back only if it still exists; after CloseAll has released it, the book
    // closes to nothing.
    if (iconWindow_)
        Windows().AddWindow(iconWindow_.get());
    Windows().RedrawAll();
    state_ = Icon;
}

void Notebook::Line(const TextString& text, std::int32_t alignment)
{
    Canvas& canvas = window_->Content();
    // The text spans the content from 0 to its width. skip_ and lines_ carry over between calls,
    // so each page sets them before its first line.
    PrintWrapped(canvas, text, 0, canvas.GetWidth(), alignment, skip_, lines_);
}

void Notebook::Blanks(int count)
{
    // An empty text still produces one line (the final call of the wrap), so each blank uses up
    // one line of the budget.
    for (int i = 0; i < count; ++i)
        Line(TextString(), 0);
}

// A button takes the place of the line that follows it.
void Notebook::Button(std::int32_t id, const TextString& caption)
{
    // The button is one font line high and is placed at the cursor's y; the cursor itself does not
    // move.
    AddCentredButton(*window_, id, window_->Content().GetCursorY(), caption);
}

void Notebook::ShowMainPage()
{
    DesktopText texts;
    // The cursor and both counters are reset together. With every heading on one line the page
    // uses 3 + 2 + 4 + 4 × 2 + 4 = 21 of its 32 lines; the buttons use none.
    window_->Content().SetCursor(0, 0);
    skip_ = 0;
    lines_ = kMainPageLines;
    Blanks(3);
    Line(texts[14], 1);
    Line(texts[15], 1);
    Blanks(4);
    Button(TaskButton, texts[16]);
    Blanks(2);
    Button(SaveLoadButton, texts[17]);
    Blanks(2);
    Button(OptionsButton, texts[19]);
    Blanks(2);
    Button(AreaMapButton, texts[18]);
    Blanks(2);
    Button(CloseButton, texts[20]);
    Blanks(4);
    Button(QuitButton, texts[101]);
    window_->Redraw();
}

// Unlike RemoveButtonRange, this takes at most one widget per id.
void Notebook::RemoveButtons(std::initializer_list<std::int32_t> ids)
{
    std::vector<Widget*> removed;
    for (std::int32_t id : ids) {
        if (Widget* widget = window_->FindWidget(id)) {
            window_->RemoveWidget(widget);
            removed.push_back(widget);
        }
    }
    // Their waiting events go with them.
    DropEventsOf(window_->Events(), removed);
    for (Widget* widget : removed)
        delete widget;
}

void Notebook::ClearMainPage()
{
    // Erase clears only the drawn text. The buttons are widgets and have to be removed as well, or
    // they would keep taking clicks under the next page.
    window_->Erase();
    RemoveButtons({TaskButton, SaveLoadButton, AreaMapButton, OptionsButton, CloseButton, QuitButton});
    window_->Redraw();
}

void Notebook::ShowQuitConfirmation()
{
    DesktopText texts;
    window_->Content().SetCursor(0, 0);
    skip_ = 0;
    // With every text on one line, the confirmation uses 1 + 2 + 3 + 1 + 3 + 2 = 12 of its 64
    // lines.
    lines_ = kQuitLines;
    Blanks(1);
    Line(texts[105], 1);
    Line(texts[106], 1);
    Blanks(3);
    Line(texts[101], 1);
    Blanks(3);
    Button(ConfirmQuit, texts[42]);
    Blanks(2);
    Button(CancelQuit, texts[43]);
    window_->Redraw();
}

void Notebook::StartBackgroundSound()
{
    // Each call makes a new sample. A previous one is released by the assignment without
    // StopBackgroundSound's restore of the station sounds.
    backgroundSound_ = std::make_unique<SoundSample>();
    backgroundSound_->Load(BackgroundSound);
    backgroundSound_->SetVolume(kBackgroundVolume);
    // The loop covers the whole sample, from 0 to its size.
    backgroundSound_->SetLoop(0, backgroundSound_->Size());
    backgroundSound_->Play(kBackgroundVoice);
}

void Notebook::StopBackgroundSound()
{
    if (!backgroundSound_)
        return;
    // Undoes the LowerSounds made when the book opened, then ends the voice.
    station_.RestoreSounds();
    EndVoice(kBackgroundVoice);
    backgroundSound_.reset();
}

bool Notebook::RightClickOnBook()
{
    return RightClickOn(window_.get());
}

bool Notebook::RightClickOn(FramedWindow* window)
{
    WindowSystem& windows = Windows();
    Mouse& mouse = windows.GetMouse();
    // Right() reads 0 while the button is held. The check passes only when it is held and the
    // window under the pointer is this one, not a window lying on top of it.
    if (mouse.Right() != 0 || window == nullptr || windows.WindowAt(mouse.X(), mouse.Y()) != window)
        return false;
    // The back action comes with the release.
    while (mouse.Right() == 0) {
        // Blocks the caller until the button is released; each pass processes window events so
        // that Right() can change.
        platform::Wait("notebook: the right button's release");
        windows.ProcessEvents();
    }
    return true;
}

std::int32_t Notebook::Run()
{
    SoundEffects effects;
    switch (state_) {
    case Icon: {
        // One event per pass. An event that is not the enabled icon button is taken off the queue
        // and dropped.
        if (!iconWindow_ || !iconWindow_->Events().IsNotEmpty())
            break;
        const std::int32_t id = static_cast<Widget*>(iconWindow_->Events().Get())->Id();
        if (id != IconButton || iconEnabled_ != 1)
            break;
        SoundEffects::Play(SoundEffects::Click);
        SoundEffects::Play(SoundEffects::NotebookPage1);
        StartBackgroundSound();
        station_.LowerSounds();
        // The icon leaves the window system first, and the book window is added only after
        // OpenWindow has built it with its main page.
        Windows().RemoveWindow(iconWindow_.get());
        OpenWindow(1);
        Windows().AddWindow(window_.get());
        state_ = MainPage;
        break;
    }
    case MainPage: {
        // Only one event is read per pass, and ids other than the six buttons are dropped.
        if (window_->Events().IsNotEmpty()) {
            const std::int32_t id = static_cast<Widget*>(window_->Events().Get())->Id();
            if (id == CloseButton) {
                SoundEffects::Play(SoundEffects::Click);
                SoundEffects::Play(SoundEffects::NotebookPage3);
                CloseBook();
                break;
            }
            if (id == QuitButton) {
                SoundEffects::Play(SoundEffects::Click);
                // ClearMainPage removes all six main-page buttons and their queued events before
                // the confirmation adds its own two.
                ClearMainPage();
                ShowQuitConfirmation();
                state_ = QuitConfirmation;
                break;
            }
            if (id == TaskButton) {
                SoundEffects::Play(SoundEffects::Click);
                taskPage_ = std::make_unique<TaskPage>();
                taskPage_->Open(*this);
                state_ = TaskState;
                break;
            }
            if (id == SaveLoadButton) {
                SoundEffects::Play(SoundEffects::Click);
                saveLoadPage_ = std::make_unique<SaveLoadPage>();
                saveLoadPage_->Open(*this);
                state_ = SaveLoadState;
                break;
            }
            if (id == AreaMapButton) {
                SoundEffects::Play(SoundEffects::Click);
                areaMapPage_ = std::make_unique<AreaMapPage>();
                areaMapPage_->Open(*this);
                state_ = AreaMapState;
                break;
            }
            if (id == OptionsButton) {
                SoundEffects::Play(SoundEffects::Click);
                optionsPage_ = std::make_unique<OptionsPage>();
                optionsPage_->Open(*this);
                state_ = OptionsState;
                break;
            }
        }
        // Also checked on a pass that took an event, so a right press over the book closes it from
        // the main page.
        if (RightClickOnBook()) {
            SoundEffects::Play(SoundEffects::Click);
            SoundEffects::Play(SoundEffects::NotebookPage3);
            CloseBook();
        }
        break;
    }
    case ConversationState:
        // No right-button rule: only the conversation ends it.
        if (conversationPage_ && conversationPage_->Step() == 0) {
            // The consequences first, then the book closes to its icon.
            station_.Game()->GetChapter().DialogueWasUsed(conversationSlot_, conversationPage_->Result());
            conversationPage_->Close();
            conversationPage_.reset();
            SoundEffects::Play(SoundEffects::NotebookPage3);
            CloseBook();
        }
        break;
    case TaskState:
    case SaveLoadState:
    case AreaMapState:
    case OptionsState:
        RunPage();
        break;
    case QuitConfirmation: {
        // Set by the cancel button; a right click on the book has the same effect.
        bool back = false;
        if (window_->Events().IsNotEmpty()) {
            const std::int32_t id = static_cast<Widget*>(window_->Events().Get())->Id();
            if (id == ConfirmQuit) {
                SoundEffects::Play(SoundEffects::Click);
                SoundEffects::Play(SoundEffects::NotebookPage3);
                // CloseBook leaves state_ at Icon, so Run returns 0 on this pass without
                // processing events.
                CloseBook();
                // The game ends with the station's next state left at -1.
                station_.SetExitFlag(1);
                break;
            }
            back = id == CancelQuit;
        }
        if (back || RightClickOnBook()) {
            SoundEffects::Play(SoundEffects::Click);
            // The confirmation's text and its two buttons go, then the main page is printed afresh
            // with its counters reset.
            window_->Erase();
            RemoveButtons({ConfirmQuit, CancelQuit});
            window_->Redraw();
            ShowMainPage();
            state_ = MainPage;
        }
        break;
    }
    default:
        break;
    }
    // While only the icon shows, Run returns 0 and leaves event processing to its caller. In every
    // other state it processes events once and returns 1.
    if (state_ == Icon)
        return 0;
    Windows().ProcessEvents();
    return 1;
}

std::int32_t Notebook::StartPendingConversation()
{
    StoryGame* game = station_.Game();
    // With a conversation already running, without a game or outside an area, the call returns 0
    // and changes nothing.
    if (state_ == ConversationState || game == nullptr || station_.GetArea() == nullptr)
        return 0;
    Chapter& chapter = game->GetChapter();
    // The slot is built from the area's code, the station's code, 0 and NotebookPerson, with any
    // sex; the chapter search then fills in its dialogue.
    conversationSlot_.position = StoryCondition(station_.GetArea()->Code(), station_.Code(), 0, NotebookPerson);
    conversationSlot_.sex = PersonSlot::AnySex;
    conversationSlot_.dialogue = chapter.FindPersonDialogue(conversationSlot_);
    DialogueDescription* dialogue = conversationSlot_.dialogue;
    // When no dialogue is found, the notebook stays as it is and 0 is returned, although the slot
    // has already been overwritten.
    if (dialogue == nullptr)
        return 0;
    SoundEffects effects;
    SoundEffects::Play(SoundEffects::NotebookReplay);
    StartBackgroundSound();
    station_.LowerSounds();
    if (iconWindow_)
        Windows().RemoveWindow(iconWindow_.get());
    // The book opens without its main page; the conversation page supplies the page and the
    // dialogue window.
    OpenWindow(0);
    Windows().AddWindow(window_.get());
    conversationPage_ = std::make_unique<ConversationPage>();
    conversationPage_->Open(chapter.DialogueDirectory(), dialogue->name, dialogue->personName);
    // From here the ConversationState case of Run steps the conversation until it ends.
    state_ = ConversationState;
    return 1;
}

void Notebook::RunPage()
{
    // Each page's Step returns 0 once the page has closed itself. The owning pointer is then
    // dropped and the main page runs again on the same book window.
    if (state_ == TaskState && taskPage_ && taskPage_->Step(*this) == 0) {
        taskPage_.reset();
        state_ = MainPage;
    } else if (state_ == SaveLoadState && saveLoadPage_ && saveLoadPage_->Step() == 0) {
        // Read before the page is destroyed; -1 means that no game was chosen to load.
        const std::int32_t result = saveLoadPage_->Result();
        saveLoadPage_.reset();
        state_ = MainPage;
        if (result != -1) {
            // A game to load: the book closes without an effect and the
            // visit ends with the state that loads it.
            CloseBook();
            station_.SetExitFlag(1);
            // The page's result becomes the station's result, so the state that follows the visit
            // knows which game to load.
            station_.SetResult(result);
        }
    } else if (state_ == AreaMapState && areaMapPage_ && areaMapPage_->Step() == 0) {
        areaMapPage_.reset();
        state_ = MainPage;
    } else if (state_ == OptionsState && optionsPage_ && optionsPage_->Step() == 0) {
        optionsPage_.reset();
        state_ = MainPage;
    }
}

void Notebook::ClosePages()
{
    // A conversation cut short applies none of its consequences.
    conversationPage_.reset();
    // The remaining pages are released in a fixed order, whatever the current state.
    taskPage_.reset();
    saveLoadPage_.reset();
    areaMapPage_.reset();
    optionsPage_.reset();
}

void Notebook::CloseAll()
{
    WindowSystem& windows = Windows();
    // From the Icon state only the icon window and its pixel copy are released.
    if (state_ == Icon) {
        if (iconWindow_) {
            windows.RemoveWindow(iconWindow_.get());
            iconWindow_.reset();
        }
        iconCopyCanvas_.reset();
        iconCopy_.reset();
        return;
    }
    // The open page first (its destructor closes it).
    ClosePages();
    if (window_) {
        windows.RemoveWindow(window_.get());
        window_.reset();
    }
    // Outside the Icon state the icon window was taken out of the window system when the book
    // opened, so it is only deleted here.
    iconWindow_.reset();
    iconCopyCanvas_.reset();
    iconCopy_.reset();
    StopBackgroundSound();
    windows.RedrawAll();
    // Afterwards state_ reads Icon, although no icon window remains; ShowIcon has to build a new
    // one.
    state_ = Icon;
}

// --- text layout ----------------------------------------------------------------

namespace {

// The sink used by PrintWrapped: each wrapped line first uses up skip, then lines. A printed line
// ends with a line feed and a carriage return, which move the cursor to the start of the next row.
struct LineEmitter {
    Canvas& canvas;
    std::int32_t left;
    std::int32_t right;
    std::int32_t alignment;
    std::int32_t& skip;
    std::int32_t& lines;

    void Emit(const TextString& line, std::int32_t width)
    {
        // While skip is above 0, the line is counted off and not printed.
        if (skip > 0) {
            --skip;
            return;
        }
        if (lines > 0) {
            // Alignment 1 centres the line between left and right by its measured width; any other
            // value starts it at left. Example: left 0, right 300 and a width of 120 give x = 90.
            const std::int32_t x = alignment == 1 ? left + (right - left - width) / 2 : left;
            canvas.SetCursor(x, canvas.GetCursorY());
            canvas.Print(line);
            canvas.PutChar(10);
            canvas.PutChar(13);
            --lines;
            return;
        }
        // Both exhausted: skip counts the lines that did not fit, below 0.
        --skip;
    }
};

// The wrap of both routines: every line (with its width) to the sink.
template <typename Sink>
void Wrap(Canvas& canvas, const TextString& text, std::int32_t left, std::int32_t right, Sink&& sink)
{
    // Without a font every word measures 0 wide, so the text never wraps unless right equals left.
    const Font* font = canvas.GetFont();
    const std::int32_t limit = right - left;
    const std::int32_t blank = font != nullptr ? font->StringWidth(" ") : 0;
    TextString line;
    std::int32_t width = 0;
    // CodedWords yields each word together with its colour code; the code is read here but plays
    // no part in the layout.
    CodedWords words(text);
    TextString word;
    char code = 0;
    while (words.Next(word, code)) {
        const std::int32_t wordWidth = font != nullptr ? font->StringWidth(word) : 0;
        width += wordWidth;
        // Compared unsigned, as the original did: a negative limit (right
        // left of left) is never reached.
        if (static_cast<std::uint32_t>(width) >= static_cast<std::uint32_t>(limit)) {
            // The line sent still ends in its blank, and its width includes that blank. A word
            // wider than the limit on an empty line first sends an empty line.
            sink(line, width - wordWidth);
            line = TextString();
            width = wordWidth;
        }
        line = line + word + " ";
        width += blank;
    }
    // The last line always goes out, even when it is empty, so every text gives at least one line.
    sink(line, width);
}

} // namespace

void Notebook::PrintWrapped(Canvas& canvas, const TextString& text, std::int32_t left, std::int32_t right,
                            std::int32_t alignment, std::int32_t& skip, std::int32_t& lines)
{
    LineEmitter emitter{canvas, left, right, alignment, skip, lines};
    Wrap(canvas, text, left, right,
         [&](const TextString& line, std::int32_t width) { emitter.Emit(line, width); });
}

std::int32_t Notebook::CountWrappedLines(Canvas& canvas, const TextString& text, std::int32_t left,
                                         std::int32_t right)
{
    std::int32_t count = 0;
    // Counts the lines PrintWrapped would emit for the same text and span, without drawing and
    // without touching skip or lines.
    Wrap(canvas, text, left, right, [&](const TextString&, std::int32_t) { ++count; });
    return count;
}

void Notebook::AddCentredButton(FramedWindow& window, std::int32_t id, std::int32_t y, const TextString& caption)
{
    const Font* font = window.Content().GetFont();
    // The button is sized to the caption's width and one line's height, so it covers exactly one
    // printed row.
    const std::int32_t width = font != nullptr ? font->StringWidth(caption) : 0;
    const std::int32_t height = font != nullptr ? font->GetLineHeight() : 0;
    // Centred with an arithmetic shift, as the original halved.
    auto* button = new TextButton(id, (window.Width() - width) >> 1, y, width, height, "", "", caption);
    // Example of the placement: a window 320 wide and a caption 100 wide give x = 110. The font
    // then changes to ButtonFont, while the size was measured with the content's font.
    button->SetFont(ButtonFont);
    window.AddWidget(button);
}
