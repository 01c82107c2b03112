/*
 * Runs the title screen as one full-screen window whose panels are swapped on each button press.
 * Run calls Open, then Pass repeatedly until End sets done_, then Close. Pass takes the window's
 * queued widget events and gives each id to Handle, which removes the current panel's id range
 * with RemoveRange and builds the next panel. The game holds pointers into this screen (running
 * title, title window, horizon line), which Open sets and Close clears. The training list, the
 * mission panel and the option panels share scroll_, current_ and optionPanel_, which Handle reads
 * when it rebuilds a panel.
 */
#include "desktop/title/TitleScreen.h"

#include "base/containers/RingBuffer.h"
#include "base/devices/GameClock.h"
#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "desktop/game/Game.h"
#include "desktop/game/GameStates.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/Delay.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WidgetEvents.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/Voices.h"
#include "desktop/title/OptionPanels.h"
#include "desktop/title/TitleDrawing.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/images/Image.h"
#include "display/images/PcxPicture.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/Mission.h"
#include "world/story/Chapter.h"
#include "platform/machine/Machine.h"

#include <algorithm>
#include <vector>

using namespace titledrawing;

namespace {

constexpr const char* kTitlePicture = "gfx\\pic\\title\\title.pcx";
constexpr const char* kOpeningPicture = "gfx\\pic\\title\\present.pcx";
constexpr const char* kSeparator = "title\\horline.img";
constexpr const char* kBackgroundLeft = "sfx\\snd\\bground\\b02.pcl";
constexpr const char* kBackgroundRight = "sfx\\snd\\bground\\b02.pcr";
constexpr const char* kJoystickCalibration = "joystick.cfg";
constexpr float kOpeningSeconds = 8.0f;
constexpr float kTitleDelaySeconds = 2.0f;

// Range of each panel's ids.
constexpr std::int32_t kMainFirst = 105, kMainLast = 204;
// The training range 305..404 also holds the mission panel's ids 324..328 and the option panels'
// ids 310..329, so removing it clears whichever of those panels is shown.
constexpr std::int32_t kTrainingFirst = 305, kTrainingLast = 404;
constexpr std::int32_t kJoystickFirst = 905, kJoystickLast = 1004;
// Overlaps the training range at 355..404, so entries are removed by either range.
constexpr std::int32_t kEntriesFirst = 355, kEntriesLast = 554;

const char* Large()
{
    return DesktopFonts::Name(DesktopFonts::Large);
}

const char* Medium()
{
    return DesktopFonts::Name(DesktopFonts::Medium);
}

Mouse& TheMouse()
{
    return WindowSystem::Instance().GetMouse();
}

// The number is written in base 10 after "mtrai", e.g. 7 gives "mtrai7"; callers add the folder
// and ".des" for file checks.
TextString TrainingName(std::int32_t number)
{
    TextString digits;
    digits.FromInt(number, 10);
    return "mtrai" + digits;
}

} // namespace

// The game points at the local screen only while Run lasts; Close clears that pointer if it still
// points here.
std::int32_t Game::RunTitle()
{
    // No game runs while the title screen is shown.
    chapter_->Uninstall();
    TitleScreen screen(*this);
    runningTitle_ = &screen;
    return screen.Run();
}

// Only binds the game; nothing is shown or loaded until Open.
TitleScreen::TitleScreen(Game& game) : game_(game)
{
}

// A screen left open here was unwound past (the game still exists then: a
// game that goes first closes its running screen); one closed by the game
// touches nothing more.
TitleScreen::~TitleScreen()
{
    if (open_)
        Close();
}

// The loop ends only after End has set done_, so the value returned is the state last passed to
// End.
std::int32_t TitleScreen::Run()
{
    Open();
    while (Pass())
        platform::Wait("title screen");
    Close();
    return result_;
}

// Each sample loops over its whole length at volume 64, one panned fully to 0 and the other to
// 128. Close ends voices 0 and 1 before destroying both samples.
void TitleScreen::StartBackgroundSound()
{
    left_ = std::make_unique<SoundSample>();
    left_->Load(kBackgroundLeft);
    right_ = std::make_unique<SoundSample>();
    right_->Load(kBackgroundRight);
    for (SoundSample* sample : {left_.get(), right_.get()}) {
        sample->SetVolume(64);
        sample->SetLoop(0, sample->Size());
    }
    left_->SetPan(0);
    left_->Play(0);
    right_->SetPan(128);
    right_->Play(1);
}

// When the file does not load, or has no canvas, nothing is shown and the delay is skipped. The
// palette is converted to the display's bit depth before presenting. After the 8-second delay the
// same canvas is cleared to index 0 and presented again, so the screen goes dark before the title.
void TitleScreen::ShowOpeningPicture()
{
    VideoDriver& video = VideoDriver::Instance();
    PcxPicture picture;
    if (!picture.LoadFile(kOpeningPicture) || picture.GetCanvas() == nullptr)
        return;
    Canvas& canvas = *picture.GetCanvas();
    Palette& palette = *picture.GetPalette();
    palette.ConvertTo(video.GetBitsPerPixel());
    video.Present8To16(canvas, 0, 0, canvas.GetWidth(), canvas.GetHeight(), 0, 0, palette.Colour16Table());
    Delay(kOpeningSeconds);
    canvas.Clear(0);
    video.Present8To16(canvas, 0, 0, canvas.GetWidth(), canvas.GetHeight(), 0, 0, palette.Colour16Table());
}

void TitleScreen::Open()
{
    // open_ is set first, so the destructor closes a screen whose Open was left partway.
    open_ = true;
    done_ = false;
    WindowSystem& windows = WindowSystem::Instance();
    windows.SetVideoMode(game_.DisplayMode());
    StartBackgroundSound();
    if (Cursor* cursor = DesktopCursor()) {
        cursor->SetNormal();
        cursor->ApplyPalette();
    }
    // The mouse is placed near the lower right of the 640 x 480 screen.
    TheMouse().SetPosition(608, 448);

    // The title window comes 2 s after the opening picture went dark, at
    // once when there is none.
    GameClock& clock = GameClock::Instance();
    float showAt = clock.Now();
    if (game_.PresentShown() == 0) {
        ShowOpeningPicture();
        showAt = clock.Now() + kTitleDelaySeconds;
        // Marks the opening picture as shown in the game, so a later RunTitle skips it and shows
        // the window at once.
        game_.SetPresentShown(2);
    }

    // The library object is held until Close releases it; the game's horizon line is null when the
    // object is not an Image, and the separator drawing functions then draw nothing.
    separatorObject_ = ImageLibrary().Get(kSeparator);
    game_.HorizonLine() = dynamic_cast<Image*>(separatorObject_);
    window_ = std::make_unique<FramedWindow>(0, 0, 640, 480, 1, Window::StaysBehind, "",
                                             FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                 FramedWindow::NoDragStrips | 8);
    // Both the frame canvas and the content canvas start on the large font, which the drawing
    // helpers restore after each print.
    window_->GetCanvas().SetFont(Large());
    window_->Content().SetFont(Large());
    window_->SetBackgroundPcx(kTitlePicture, 0);
    window_->PaintBackground();
    DrawVersionLine(*window_);
    DrawSeparators(*window_, game_.HorizonLine());
    game_.SetTitleWindow(window_.get());
    // The window is painted before the wait but added to the window system only after it, so it
    // appears when the pause ends.
    while (clock.Now() < showAt)
        platform::Wait("title screen: the opening picture's pause");
    windows.AddWindow(window_.get());
    TheMouse().ShowCursor();

    // Calibration runs here only when there is no calibration file, a joystick is detected and it
    // is enabled.
    if (!File::Exists(kJoystickCalibration)) {
        Joystick& joystick = Joystick::Instance();
        joystick.Detect();
        if (joystick.Enabled())
            game_.CalibrateJoystick();
    }
    ShowMainMenu();
}

// Handling stops at the first event that ends the screen; events still queued then are not
// handled, and they go away with the window in Close.
bool TitleScreen::Pass()
{
    WindowSystem::Instance().ProcessEvents();
    RingBuffer& events = window_->Events();
    while (!done_ && events.IsNotEmpty()) {
        // Every queued event is taken as a widget pointer; RemoveRange drops the events of widgets
        // it deletes, so none of them points to a freed widget.
        auto* widget = static_cast<Widget*>(events.Get());
        Handle(widget->Id());
    }
    return !done_;
}

// The early return lets Run's Close and the destructor both call this, with only the first call
// doing any work.
void TitleScreen::Close()
{
    if (!open_)
        return;
    open_ = false;
    // The game's pointer is cleared only when it still names this screen.
    if (game_.RunningTitle() == this)
        game_.SetRunningTitle(nullptr);
    TheMouse().HideCursor();
    EndVoice(0);
    EndVoice(1);
    left_.reset();
    right_.reset();
    ImageLibrary().Release(separatorObject_);
    separatorObject_ = nullptr;
    game_.HorizonLine() = nullptr;
    game_.SetTitleWindow(nullptr);
    // The window is unregistered before it is destroyed; the keyboard is flushed last, so keys
    // pressed on the title screen do not reach the next state.
    WindowSystem::Instance().RemoveWindow(window_.get());
    window_.reset();
    Keyboard::Instance().Flush();
}

void TitleScreen::End(std::int32_t state)
{
    done_ = true;
    result_ = state;
}

// The start of a game or a training mission: the panel goes, two texts say
// that the game is being prepared, and the screen ends.
void TitleScreen::Leave(std::int32_t state)
{
    // Callers remove the panel's buttons first, so the two texts are printed on the emptied panel
    // area, 20 pixels apart.
    PrintCentred(*window_, texts_[114], 316, Large());
    PrintCentred(*window_, texts_[115], 336, Large());
    End(state);
}

// --- panels ---------------------------------------------------------------------

void TitleScreen::OpenPanel(const TextString& heading)
{
    // The erase runs from the heading row to the row just above the lower separator, so it also
    // wipes the upper separator at row 256, which is then redrawn; the lower separator at row 448
    // stays untouched.
    const std::int32_t top = PanelTop();
    window_->EraseRectangle(Rect(0, top, window_->Width() - 1, LowerSeparatorY - 1));
    DrawUpperSeparator(*window_, game_.HorizonLine());
    ShowRows(*window_, top, LowerSeparatorY - top);
    DrawHeading(*window_, game_.HorizonLine(), heading);
}

// The button is centred on x = 320 by its caption's measured width, e.g. a width of 90 gives x =
// 275, with the font's line height as its height. The window takes the button, and RemoveRange
// later deletes it.
void TitleScreen::AddButton(std::int32_t id, std::int32_t y, const TextString& caption, const char* font)
{
    const std::int32_t width = TextWidth(font, caption);
    auto* button = new TextButton(id, CentreX - width / 2, y, width, LineHeight(font), "", "", caption);
    button->SetFont(font);
    window_->AddWidget(button);
}

// The inner loop removes every widget sharing one id. The widget's rectangle is in screen
// coordinates: it is made window-relative for the erase and redrawn as given. The widgets are
// deleted only after their queued events are dropped.
void TitleScreen::RemoveRange(std::int32_t first, std::int32_t last)
{
    std::vector<Widget*> removed;
    for (std::int32_t id = first; id <= last; ++id) {
        while (Widget* widget = window_->FindWidget(id)) {
            window_->RemoveWidget(widget);
            const Rect area(*widget);
            window_->EraseRectangle(Rect(area.X1() - window_->Left(), area.Y1() - window_->Top(),
                                         area.X2() - window_->Left(), area.Y2() - window_->Top()));
            window_->RedrawRect(area);
            removed.push_back(widget);
        }
    }
    if (removed.empty())
        return;
    // Events of the removed widgets that still wait are dropped with them.
    DropEventsOf(window_->Events(), removed);
    for (Widget* widget : removed)
        delete widget;
}

// The buttons sit 20 pixels apart from y = 288; Quit is 40 below the joystick button.
void TitleScreen::ShowMainMenu()
{
    OpenPanel(texts_[118]);
    AddButton(NewGame, 288, texts_[3], Large());
    AddButton(Load, 308, texts_[110], Large());
    AddButton(Training, 328, texts_[112], Large());
    AddButton(Credits, 348, texts_[111], Large());
    AddButton(JoystickMenu, 368, texts_[126], Large());
    AddButton(Quit, 408, texts_[4], Large());
}

// The list holds, in ascending order, every number below MaxTrainingMissions whose description
// file exists; scrolling restarts at the top.
void TitleScreen::ScanTrainingMissions()
{
    game_.TrainingCount() = 0;
    for (std::int32_t n = 0; n < Game::MaxTrainingMissions; ++n) {
        const TextString name = "dat\\mission\\" + TrainingName(n) + ".des";
        if (File::Exists(name.CStr()))
            game_.TrainingList()[game_.TrainingCount()++] = n;
    }
    scroll_ = 0;
}

// Shows at most VisibleEntries list positions from scroll_. An entry's id is FirstTrainingEntry
// plus its list position, not its mission number, which is why Handle gets current_ by
// subtracting. Rows step 20 pixels from y = 282, e.g. scroll 2 and k = 4 give 322. A file gone
// since the scan leaves an empty row.
void TitleScreen::AddTrainingEntries()
{
    const std::int32_t count = game_.TrainingCount();
    for (std::int32_t k = scroll_; k < scroll_ + VisibleEntries && k < count; ++k) {
        const TextString name = TrainingName(game_.TrainingList()[k]);
        if (!File::Exists(("dat\\mission\\" + name + ".des").CStr()))
            continue;
        Mission mission;
        mission.ParseDescription(name.CStr());
        AddButton(FirstTrainingEntry + k, 282 + 20 * (k - scroll_), mission.AreaMapName(), Medium());
    }
}

// Up is disabled only at scroll 0; down is disabled once the last visible row reaches the end,
// e.g. count 8 and scroll 2 give 2 + 6 >= 8.
void TitleScreen::UpdateArrows(std::int32_t up, std::int32_t down, std::int32_t count)
{
    if (Widget* widget = window_->FindWidget(up)) {
        if (scroll_ == 0)
            widget->Disable();
        else
            widget->Enable();
    }
    if (Widget* widget = window_->FindWidget(down)) {
        if (scroll_ + VisibleEntries >= count)
            widget->Disable();
        else
            widget->Enable();
    }
}

// Image buttons at x = 460, one at y = 304 and one at y = 346; their ids lie in the training
// range, so they leave with that panel.
void TitleScreen::AddListArrows(std::int32_t up, std::int32_t down)
{
    window_->AddWidget(new TextButton(up, 460, 304, 0, 0, "title\\arr1_up.img", "title\\arr1_do.img", TextString()));
    window_->AddWidget(new TextButton(down, 460, 346, 0, 0, "title\\arr2_up.img", "title\\arr2_do.img", TextString()));
}

// The arrows' state is set from the scroll position before any entry is added.
void TitleScreen::ShowTrainingList()
{
    OpenPanel(texts_[112]);
    AddButton(TrainingBack, optionpanels::BackY, texts_[118], Large());
    AddListArrows(TrainingUp, TrainingDown);
    UpdateArrows(TrainingUp, TrainingDown, game_.TrainingCount());
    AddTrainingEntries();
}

// With current_ outside the list, no description is parsed and the line shows the area name of an
// unparsed Mission.
void TitleScreen::ShowMissionPanel()
{
    OpenPanel(texts_[112]);
    Mission mission;
    if (current_ >= 0 && current_ < game_.TrainingCount())
        mission.ParseDescription(TrainingName(game_.TrainingList()[current_]).CStr());
    PrintCentred(*window_, ">>> " + mission.AreaMapName() + " <<<", 274, Large());
    AddButton(SoundPanel, 309, texts_[5], Medium());
    AddButton(GraphicsPanel, 324, texts_[6], Medium());
    AddButton(InputPanel, 339, texts_[57], Medium());
    AddButton(StartMission, 359, texts_[117], Large());
    AddButton(MissionBack, 428, texts_[118], Large());
}

void TitleScreen::ShowOptionPanel(OptionPanel panel)
{
    // Kept so that a value press rebuilds the same panel with the new caption.
    optionPanel_ = static_cast<int>(panel);
    OpenPanel(optionpanels::Heading(panel, texts_));
    for (const OptionLine& line : optionpanels::Lines(panel))
        AddButton(line.id, line.y, optionpanels::Caption(game_.GetTitleOptions(), line.id, texts_),
                  line.back ? Large() : Medium());
}

void TitleScreen::ShowJoystickPanel()
{
    OpenPanel(texts_[126]);
    AddButton(Calibrate, 308, texts_[127], Large());
    AddButton(JoystickBack, 428, texts_[118], Large());
}

// --- events ---------------------------------------------------------------------

void TitleScreen::Handle(std::int32_t id)
{
    // The click sounds for every event, including ids that match nothing. The load panel's ids are
    // tried first, then the option buttons, then the training entries, and the switch last.
    SoundEffects::Play(SoundEffects::Click);
    if (HandleLoad(id))
        return;
    if (optionpanels::IsValue(id)) {
        optionpanels::Press(game_.GetTitleOptions(), id);
        // The whole training range is rebuilt, so every caption of the panel, not only the pressed
        // one, is drawn again from the options.
        RemoveRange(kTrainingFirst, kTrainingLast);
        ShowOptionPanel(static_cast<OptionPanel>(optionPanel_));
        return;
    }
    if (optionpanels::IsBack(id)) {
        RemoveRange(kTrainingFirst, kTrainingLast);
        ShowMissionPanel();
        return;
    }
    if (id >= FirstTrainingEntry && id <= LastTrainingEntry) {
        // The entries are removed by both ranges, because the entry range reaches past the
        // training range.
        RemoveRange(kTrainingFirst, kTrainingLast);
        RemoveRange(kEntriesFirst, kEntriesLast);
        current_ = id - FirstTrainingEntry;
        ShowMissionPanel();
        return;
    }
    switch (id) {
    case NewGame:
        RemoveRange(kMainFirst, kMainLast);
        Leave(201);
        return;
    case Load:
        RemoveRange(kMainFirst, kMainLast);
        ScanSlots();
        ShowLoadPanel();
        // Events queued while the old panel was up are dropped, so none of them acts on the new
        // panel.
        window_->Events().Flush();
        return;
    case Training:
        RemoveRange(kMainFirst, kMainLast);
        ScanTrainingMissions();
        ShowTrainingList();
        window_->Events().Flush();
        return;
    case Credits:
        RemoveRange(kMainFirst, kMainLast);
        game_.ShowCredits();
        // The credits draw over the window, so it is redrawn and clicks made during the credits
        // are discarded before the menu returns.
        window_->Redraw();
        window_->Events().Flush();
        ShowMainMenu();
        return;
    case Quit:
        game_.ShowQuitScreen();
        // No range is removed here: Close destroys the window with all its buttons.
        End(-2);
        return;
    case JoystickMenu:
        RemoveRange(kMainFirst, kMainLast);
        ShowJoystickPanel();
        return;
    case JoystickBack:
        RemoveRange(kJoystickFirst, kJoystickLast);
        ShowMainMenu();
        return;
    case Calibrate:
        RemoveRange(kJoystickFirst, kJoystickLast);
        // After calibration the main menu is built again, not the joystick panel.
        game_.CalibrateJoystick();
        ShowMainMenu();
        return;
    case TrainingBack:
        RemoveRange(kTrainingFirst, kTrainingLast);
        RemoveRange(kEntriesFirst, kEntriesLast);
        ShowMainMenu();
        return;
    case TrainingUp:
        if (scroll_ >= 1) {
            RemoveRange(kEntriesFirst, kEntriesLast);
            --scroll_;
            AddTrainingEntries();
        }
        // The arrows are updated even when the list did not move.
        UpdateArrows(TrainingUp, TrainingDown, game_.TrainingCount());
        return;
    case TrainingDown:
        if (scroll_ + VisibleEntries < game_.TrainingCount()) {
            RemoveRange(kEntriesFirst, kEntriesLast);
            ++scroll_;
            AddTrainingEntries();
        }
        UpdateArrows(TrainingUp, TrainingDown, game_.TrainingCount());
        return;
    case SoundPanel:
    case GraphicsPanel:
    case InputPanel:
        RemoveRange(kTrainingFirst, kTrainingLast);
        ShowOptionPanel(id == SoundPanel ? OptionPanel::Sound
                                         : id == GraphicsPanel ? OptionPanel::Graphics : OptionPanel::Input);
        return;
    case MissionBack:
        RemoveRange(kTrainingFirst, kTrainingLast);
        ShowMainMenu();
        return;
    case StartMission: {
        // Uses the mission number stored at current_, not current_ itself. The hand-over is
        // written only for a valid position, and a failed write returns to the main menu instead
        // of leaving.
        const std::int32_t number =
            (current_ >= 0 && current_ < game_.TrainingCount()) ? game_.TrainingList()[current_] : -1;
        const bool written = number >= 0 && game_.States().WriteTrainingFightInput(game_, number) != 0;
        RemoveRange(kTrainingFirst, kTrainingLast);
        if (written)
            Leave(2);
        else
            ShowMainMenu();
        return;
    }
    default:
        return;
    }
}
