/*
 * Builds and runs the notebook's task page. Open creates the page window, the arrow and back
 * buttons, a canvas for the text area and a PagePrinter, then counts and prints the chapter's task
 * list. Step handles one widget event per call and switches between the list and one mission's
 * information, which an INFO button opens; the back button or a right click goes from the
 * information back to the list, and from the list closes the page. Both views print through the
 * printer's shared skip and lines counters, starting at their own top line with at most
 * linesPerPage_ lines, and the totals counted beforehand bound scrolling.
 */
#include "world/notebook/TaskPage.h"

#include "base/containers/RingBuffer.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WidgetEvents.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/Font.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"
#include "world/story/StoryGame.h"

#include <string>
#include <vector>

namespace {

// Body drops this many leading characters, so a text of this length or shorter has an empty body.
constexpr std::int32_t kHeadingLength = 3;
constexpr std::int32_t kAssignmentHeading = 24, kTaskHeading = 25, kMissionHeading = 26;
constexpr int kSeparatorLength = 42;
// Size of each INFO button and its x offset from the cursor where its heading starts.
constexpr std::int32_t kInfoWidth = 40, kInfoHeight = 10, kInfoOffset = 32;

// Null when the station has no game; every caller treats that as a chapter with no tasks.
Chapter* ChapterOf(Notebook& notebook)
{
    StoryGame* game = notebook.GetStation().Game();
    return game != nullptr ? &game->GetChapter() : nullptr;
}

// Each caller passes the returned pointer straight to the window's AddWidget.
TextButton* MakeButton(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const TextString& caption)
{
    auto* button = new TextButton(id, x, y, width, height, "", "", caption);
    button->SetFont(Notebook::ButtonFont);
    return button;
}

} // namespace

TaskPage::TaskPage() : separator_(std::string(kSeparatorLength, '_').c_str())
{
}

TaskPage::~TaskPage()
{
    // Close returns at once unless the page is open, and state_ starts as Closed, so destroying an
    // unopened page does nothing.
    Close();
}

std::int32_t TaskPage::HeadingText(const TextString& taskText)
{
    // Example: "Mxx..." gives kMissionHeading; an empty text gives '\0' and so kTaskHeading.
    const char kind = taskText.Length() > 0 ? taskText.CStr()[0] : '\0';
    if (kind == 'A' || kind == 'a')
        return kAssignmentHeading;
    if (kind == 'M' || kind == 'm')
        return kMissionHeading;
    return kTaskHeading;
}

TextString TaskPage::Body(const TextString& taskText)
{
    // Example: "A: " (length 3) gives an empty body; "A: Go" gives "Go".
    if (taskText.Length() <= kHeadingLength)
        return TextString();
    return TextString(taskText.CStr() + kHeadingLength);
}

void TaskPage::Open(Notebook& notebook)
{
    // The order matters: the canvas draws into the window, the printer uses both, and the line
    // count needs the canvas font.
    window_ = Notebook::MakePageWindow();
    DesktopText texts;
    // The arrows' captions are the button font's arrow glyphs.
    const char up[] = "\xe3\xe4\xe5\xe6";
    const char down[] = "\xe7\xe8\xe9\xea";
    window_->AddWidget(MakeButton(UpButton, 20, ButtonY, ButtonWidth, ButtonHeight, up));
    window_->AddWidget(MakeButton(DownButton, 100, ButtonY, ButtonWidth, ButtonHeight, down));
    window_->AddWidget(MakeButton(BackButton, 180, ButtonY, ButtonWidth, ButtonHeight, texts[20]));
    // The text area: the content less its 16 bottom rows, where the
    // buttons are.
    const std::int32_t height = window_->Content().GetHeight() - 16;
    canvas_ = std::make_unique<WindowCanvas>(*window_, 0, 0, window_->Content().GetWidth(), height);
    Notebook::SetPageFonts(*canvas_);
    printer_ = std::make_unique<PagePrinter>(*window_, *canvas_, Margin, -Margin);
    const Font* font = canvas_->GetFont();
    // Example: a text area 240 high with 12-pixel lines gives 20. With no font or a zero line
    // height this is 0, and the printer then shows nothing.
    linesPerPage_ = font != nullptr && font->GetLineHeight() > 0 ? height / font->GetLineHeight() : 0;
    WindowSystem::Instance().AddWindow(window_.get());
    listTop_ = 0;
    missionTop_ = 0;
    missionTotal_ = 0;
    // CountList wraps bodies on canvas_, so it must run after the canvas exists.
    CountList(notebook);
    ShowList(notebook);
    UpdateListButtons();
    state_ = List;
}

void TaskPage::Close()
{
    if (state_ != List && state_ != MissionInfo)
        return;
    // The printer and canvas are reset before the window they were made over.
    WindowSystem::Instance().RemoveWindow(window_.get());
    infoCount_ = 0;
    printer_.reset();
    canvas_.reset();
    window_.reset();
    state_ = Closed;
}

void TaskPage::CountList(Notebook& notebook)
{
    // Four lines for the list's header. An empty chapter adds two. Each task adds two lines plus
    // its wrapped body. Example: two tasks wrapping to 3 and 1 lines total 4 + 5 + 3 = 12.
    listTotal_ = 4;
    Chapter* chapter = ChapterOf(notebook);
    const std::int32_t count = chapter != nullptr ? chapter->TaskCount() : 0;
    if (count == 0) {
        listTotal_ += 2;
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const TextString body = Body(chapter->GetTaskText(chapter->TaskAt(i)));
        listTotal_ += 2 + Notebook::CountWrappedLines(*canvas_, body, Margin, canvas_->GetWidth() - Margin);
    }
}

std::int32_t TaskPage::CountMission() const
{
    return mission_.BLineCount() + mission_.PLineCount() + mission_.SLineCount() + MissionExtraLines;
}

void TaskPage::RemoveInfoButtons()
{
    // The whole id range is removed, however many buttons exist, and each entry is cleared so no
    // old button pointer is left behind.
    Notebook::RemoveButtonRange(*window_, FirstInfo, FirstInfo + MaxInfoButtons - 1);
    for (InfoEntry& entry : infoButtons_)
        entry = InfoEntry();
    infoCount_ = 0;
}

void TaskPage::ShowList(Notebook& notebook)
{
    // Buttons are rebuilt on every draw, so only headings visible at the current scroll position
    // get one.
    RemoveInfoButtons();
    window_->Erase();
    window_->DrawWidgets();
    // Sets the printer's counters: skip from listTop_, lines from linesPerPage_.
    printer_->Begin(listTop_, linesPerPage_);
    DesktopText texts;
    printer_->Centred(TextString());
    printer_->Centred(texts[21]);
    printer_->Centred(texts[22]);
    printer_->Centred(TextString());
    Chapter* chapter = ChapterOf(notebook);
    const std::int32_t count = chapter != nullptr ? chapter->TaskCount() : 0;
    if (count == 0) {
        printer_->Centred(TextString());
        printer_->Centred(texts[23]);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0)
            printer_->Centred(separator_);
        const std::int32_t code = chapter->TaskAt(i);
        const TextString text = chapter->GetTaskText(code);
        const std::int32_t heading = HeadingText(text);
        DescriptionReader::KeySource source;
        // Only mission tasks ask the chapter for a mission name. The source records where that
        // name came from, for Step's RequireFile.
        const TextString mission = heading == kMissionHeading ? chapter->GetTaskMission(code, &source) : TextString();
        // Only a heading line that is printed gets its button.
        if (mission.Length() > 0 && printer_->Skip() <= 0 && printer_->Lines() > 0 && infoCount_ < MaxInfoButtons) {
            // The button sits on the cursor line before the heading is printed there. Its id,
            // FirstInfo + infoCount_, is mapped back to its entry in Step.
            TextButton* button = MakeButton(FirstInfo + infoCount_, canvas_->GetCursorX() + kInfoOffset,
                                            canvas_->GetCursorY(), kInfoWidth, kInfoHeight, "INFO");
            window_->AddWidget(button);
            infoButtons_[static_cast<std::size_t>(infoCount_)] = InfoEntry{button, mission, source};
            ++infoCount_;
        }
        printer_->Centred(texts[heading]);
        printer_->Centred(Body(text));
    }
    window_->Redraw();
}

// The counters' rule of every line: skipped while skip is above 0, printed
// while lines is above 0 (true), and after both skip goes below 0.
bool TaskPage::NextLine()
{
    // These are references, so the decrements below move the printer's own counters.
    std::int32_t& skip = printer_->Skip();
    std::int32_t& lines = printer_->Lines();
    if (skip > 0) {
        --skip;
        return false;
    }
    if (lines > 0) {
        --lines;
        return true;
    }
    // Once the page is full, skip keeps falling below 0, so the skip test above stays false and
    // nothing more is printed.
    --skip;
    return false;
}

void TaskPage::MissionLine(const char* text)
{
    if (!NextLine())
        return;
    // Mission lines start at column 0 instead of being centred; the CR and LF that follow move the
    // cursor to the next line's start.
    canvas_->SetCursor(0, canvas_->GetCursorY());
    canvas_->Print(TextString(text));
    canvas_->PutChar(13);
    canvas_->PutChar(10);
}

void TaskPage::ShowMission()
{
    window_->Erase();
    window_->DrawWidgets();
    // The same counters, now starting at missionTop_.
    printer_->Begin(missionTop_, linesPerPage_);
    DesktopText texts;
    // The empty lines between the parts: a line feed alone.
    auto empty = [this]() {
        if (NextLine())
            canvas_->PutChar(10);
    };
    empty();
    printer_->Centred(texts[27]);
    printer_->Centred(texts[28]);
    for (int i = 0; i < mission_.BLineCount(); ++i)
        MissionLine(mission_.BLine(i));
    empty();
    // The first part and its two titles are always printed. The other two parts appear only when
    // they have lines.
    if (mission_.PLineCount() > 0) {
        printer_->Centred(texts[29]);
        printer_->Centred(texts[30]);
        for (int i = 0; i < mission_.PLineCount(); ++i)
            MissionLine(mission_.PLine(i));
        empty();
    }
    if (mission_.SLineCount() > 0) {
        printer_->Centred(texts[31]);
        printer_->Centred(texts[32]);
        for (int i = 0; i < mission_.SLineCount(); ++i)
            MissionLine(mission_.SLine(i));
    }
    window_->Redraw();
}

namespace {

void EnableIf(FramedWindow& window, std::int32_t id, bool enabled)
{
    if (Widget* widget = window.FindWidget(id)) {
        if (enabled)
            widget->Enable();
        else
            widget->Disable();
    }
}

} // namespace

void TaskPage::UpdateListButtons()
{
    EnableIf(*window_, UpButton, listTop_ != 0);
    // Example: with a total of 30 and 20 lines per page, Down stays enabled for tops 0 to 9.
    EnableIf(*window_, DownButton, listTop_ < listTotal_ - linesPerPage_);
}

void TaskPage::UpdateMissionButtons()
{
    EnableIf(*window_, UpButton, missionTop_ != 0);
    EnableIf(*window_, DownButton, missionTop_ < missionTotal_ - linesPerPage_);
}

bool TaskPage::Scroll(std::int32_t& top, std::int32_t total, int step)
{
    // The same limits the button updates use. Example: top 10, total 30, page 20 makes a down step
    // impossible, so it plays the error effect and top stays 10.
    const bool possible = step < 0 ? top != 0 : top < total - linesPerPage_;
    if (!possible) {
        SoundEffects::Play(SoundEffects::Error);
        return false;
    }
    SoundEffects::Play(SoundEffects::Click);
    top += step;
    return true;
}

void TaskPage::BackToList(Notebook& notebook)
{
    SoundEffects::Play(SoundEffects::Click);
    // The state is set before ShowList so that later events are read as list events.
    state_ = List;
    ShowList(notebook);
    UpdateListButtons();
}

std::int32_t TaskPage::Step(Notebook& notebook)
{
    if (state_ == Closed)
        return 0;
    // Only one queued event is taken per call; the rest wait for later steps.
    if (window_->Events().IsNotEmpty()) {
        const std::int32_t id = static_cast<Widget*>(window_->Events().Get())->Id();
        if (state_ == List) {
            // A scroll refused at a limit matches none of the later branches and is dropped.
            if ((id == UpButton || id == DownButton) && Scroll(listTop_, listTotal_, id == UpButton ? -1 : 1)) {
                ShowList(notebook);
                UpdateListButtons();
            } else if (id == BackButton) {
                SoundEffects::Play(SoundEffects::Click);
                Close();
                return 0;
            } else if (id >= FirstInfo && id < FirstInfo + infoCount_) {
                const InfoEntry& entry = infoButtons_[static_cast<std::size_t>(id - FirstInfo)];
                // Records where the name came from before the required parse, which ends the
                // program when the description cannot give the mission.
                DescriptionReader::RequireFile(entry.source, Mission::PathOf(entry.mission.CStr()).CStr());
                mission_.ParseRequiredDescription(entry.mission.CStr());
                SoundEffects::Play(SoundEffects::Click);
                // The total is counted and the top reset before drawing, because ShowMission and
                // the button update both read them.
                missionTotal_ = CountMission();
                missionTop_ = 0;
                RemoveInfoButtons();
                ShowMission();
                UpdateMissionButtons();
                state_ = MissionInfo;
            }
        } else if (state_ == MissionInfo) {
            if ((id == UpButton || id == DownButton) &&
                Scroll(missionTop_, missionTotal_, id == UpButton ? -1 : 1)) {
                ShowMission();
                UpdateMissionButtons();
            } else if (id == BackButton) {
                BackToList(notebook);
            }
        }
    }
    // From the list a right click closes the page; from the mission information it returns to the
    // list.
    if (Notebook::RightClickOn(window_.get())) {
        if (state_ == List) {
            SoundEffects::Play(SoundEffects::Click);
            Close();
            return 0;
        }
        BackToList(notebook);
    }
    // 1 while the page stays open.
    return 1;
}
