/*
 * Builds and drives the window demo. StartEngine registers and starts the engine's singletons,
 * installs the keyboard and sets the video mode. The constructor builds three windows from the
 * images that DemoDataSet provides: a gridded backdrop, a controls window and a notes window with
 * a text field. Open adds the windows to the window system and shows the arrow cursor. Each Pass
 * dispatches events, turns every widget event into a log line, a state change and a status redraw,
 * and returns false once Quit is pressed. Close, which the destructor also runs, removes the
 * windows again, and ScriptDemo queues timed mouse and key input on the headless backend.
 */
#include "tools/windowdemo/WindowDemo.h"

#include "base/containers/RingBuffer.h"
#include "base/devices/BaseSingletons.h"
#include "base/devices/Keyboard.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/DragBar.h"
#include "display/windows/Mouse.h"
#include "display/windows/PushButton.h"
#include "display/windows/RadioButton.h"
#include "display/windows/RaiseButton.h"
#include "display/windows/TextField.h"
#include "display/windows/ToggleButton.h"
#include "display/windows/Window.h"
#include "display/windows/WindowSingletons.h"
#include "display/windows/WindowSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/EngineStartup.h"
#include "platform/input/MouseScript.h"
#include "tools/windowdemo/DemoData.h"

namespace windowdemo {

namespace {

// Both drag bars share BarId. Pass handles neither BarId nor TopId, so events with those ids only
// redraw the status.
enum WidgetId : std::int32_t {
    CountId = 1,
    RepeatId = 2,
    SoundId = 3,
    TopId = 4,
    QuitId = 5,
    OneId = 6,
    TwoId = 7,
    ThreeId = 8,
    BarId = 9,
    FieldId = 10,
    ApplyId = 11,
};

// Must match the 18-line button images made by DemoDataSet, because ScriptDemo aims at the button
// centres with it.
constexpr int ButtonHeight = 18;

Palette* DemoPalette()
{
    // Each call allocates a new Palette and keeps no pointer to it. Three windows and the cursor
    // each get one from a separate call.
    auto* palette = new Palette;
    const std::vector<std::uint8_t> rgb = PaletteRgb();
    for (int i = 0; i < 256; ++i)
        palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return palette;
}

std::string Up(const char* name)
{
    return std::string(name) + "_up.img";
}

std::string Down(const char* name)
{
    return std::string(name) + "_dn.img";
}

void PrintAt(Window& window, int x, int y, int width, const std::string& text)
{
    Canvas& canvas = window.GetCanvas();
    // The area is cleared to Body first, so a shorter string leaves no characters from the
    // previous one. The redraw rectangle is inclusive; for example x = 90 and width 140 cover
    // columns 90 to 229.
    canvas.FillRect(x, y, width, GlyphHeight, Body);
    canvas.SetFont(FontName);
    canvas.SetColour(White);
    canvas.SetBackground(Canvas::NoBackground);
    canvas.SetCursor(x, y);
    canvas.PrintText(text.c_str());
    window.RedrawRect(Rect(x, y, x + width - 1, y + GlyphHeight - 1));
}

} // namespace

bool StartEngine(platform::EngineStartup& startup)
{
    RegisterBaseSingletons(startup);
    RegisterWindowSingletons(startup);
    RegisterVideoDriverSingleton(startup);
    RegisterImageAndFontLibraries(startup);
    startup.Start();
    Keyboard::Instance().Install();
    // Returns true only when SetVideoMode gives a nonzero result.
    return WindowSystem::Instance().SetVideoMode(DemoMode) != 0;
}

WindowDemo::WindowDemo()
{
    backdrop_ = std::make_unique<Window>(0, 0, 640, 480, 0, Window::StaysBehind);
    Canvas& sea = backdrop_->GetCanvas();
    // The backdrop covers the whole 640 x 480 screen, with one-pixel grid lines every 32 pixels.
    sea.Clear(Sea);
    for (int x = 0; x < 640; x += 32)
        sea.FillRect(x, 0, 1, 480, Grid);
    for (int y = 0; y < 480; y += 32)
        sea.FillRect(0, y, 640, 1, Grid);
    backdrop_->SetPalette(DemoPalette());

    controls_ = std::make_unique<Window>(ControlsX, ControlsY, ControlsWidth, ControlsHeight, 1, 0);
    controls_->GetCanvas().Clear(Body);
    controls_->SetPalette(DemoPalette());
    controls_->AddWidget(new DragBar(BarId, 0, 0, "controls_bar.img", "controls_grab.img"));
    controls_->AddWidget(new PushButton(CountId, 10, 20, Up("count").c_str(), Down("count").c_str()));
    auto* repeat = new PushButton(RepeatId, 10, 44, Up("repeat").c_str(), Down("repeat").c_str());
    repeat->SetRepeat(1);
    controls_->AddWidget(repeat);
    // sound_ and field_ are kept as raw pointers after being handed to their windows, so that
    // DrawStatus and Pass can read their state later.
    sound_ = new ToggleButton(SoundId, 10, 68, Up("sound").c_str(), Down("sound").c_str());
    controls_->AddWidget(sound_);
    controls_->AddWidget(new RaiseButton(TopId, 10, 92, Up("top").c_str(), Down("top").c_str()));
    controls_->AddWidget(new PushButton(QuitId, 10, 140, Up("quit").c_str(), Down("quit").c_str()));
    controls_->AddWidget(new RadioButton(OneId, 160, 20, Up("one").c_str(), Down("one").c_str(), 1, 1));
    controls_->AddWidget(new RadioButton(TwoId, 160, 44, Up("two").c_str(), Down("two").c_str(), 1, 0));
    controls_->AddWidget(new RadioButton(ThreeId, 160, 68, Up("three").c_str(), Down("three").c_str(), 1, 0));

    notes_ = std::make_unique<Window>(NotesX, NotesY, NotesWidth, NotesHeight, 2, 0);
    notes_->GetCanvas().Clear(Body);
    notes_->SetPalette(DemoPalette());
    notes_->AddWidget(new DragBar(BarId, 0, 0, "notes_bar.img", "notes_grab.img"));
    field_ = new TextField(FieldId, 10, 24, 240, 12, TextString(""), FontName, 30);
    notes_->AddWidget(field_);
    notes_->AddWidget(new PushButton(ApplyId, 10, 46, Up("apply").c_str(), Down("apply").c_str()));
    // DrawStatus reads sound_, so this call must stay after the toggle button has been created.
    DrawStatus();
}

WindowDemo::~WindowDemo()
{
    Close();
}

void WindowDemo::Open()
{
    WindowSystem& system = WindowSystem::Instance();
    system.AddWindow(backdrop_.get());
    system.AddWindow(controls_.get());
    system.AddWindow(notes_.get());
    Mouse& mouse = system.GetMouse();
    mouse.SetCursorPalette(DemoPalette());
    mouse.SetCursorImage("arrow.img", 0, 0);
    mouse.ShowCursor();
}

void WindowDemo::Close()
{
    // Once the window system has been destroyed there is nothing to remove, which lets the
    // destructor run after the engine stops.
    if (!WindowSystem::Exists())
        return;
    WindowSystem& system = WindowSystem::Instance();
    // Windows are removed in the reverse of Open's order. A window without an owner is skipped, so
    // calling Close twice or before Open does no harm.
    for (Window* window : {notes_.get(), controls_.get(), backdrop_.get()})
        if (window != nullptr && window->Owner() != nullptr)
            system.RemoveWindow(window);
}

void WindowDemo::Note(const std::string& line)
{
    // The log gains one line per handled event and is never trimmed here.
    log_.push_back(line);
}

void WindowDemo::DrawStatus()
{
    PrintAt(*controls_, 90, 100, 140, "COUNT " + std::to_string(count_));
    PrintAt(*controls_, 90, 112, 140, std::string("SOUND ") + (sound_->IsDown() ? "ON" : "OFF"));
    PrintAt(*controls_, 90, 124, 140, "RADIO " + radio_);
    PrintAt(*notes_, 84, 50, 170, "NOTE " + note_);
}

bool WindowDemo::Pass()
{
    WindowSystem::Instance().ProcessEvents();
    for (Window* window : {controls_.get(), notes_.get()}) {
        // Each window's queue is drained until Get returns null. Every item is a widget pointer,
        // and the switch is driven by the widget's id.
        while (void* item = window->Events().Get()) {
            auto* widget = static_cast<Widget*>(item);
            switch (widget->Id()) {
            case CountId:
                Note("COUNT " + std::to_string(++count_));
                break;
            case RepeatId:
                Note("REPEAT " + std::to_string(++repeats_));
                break;
            case SoundId:
                // The toggle's state is read when its event is handled, so the log shows the state
                // after the click.
                Note(std::string("SOUND ") + (widget->IsDown() ? "ON" : "OFF"));
                break;
            case OneId:
            case TwoId:
            case ThreeId:
                // The three radio buttons share one case, and the text is chosen from the id.
                radio_ = widget->Id() == OneId ? "ONE" : widget->Id() == TwoId ? "TWO" : "THREE";
                Note("RADIO " + radio_);
                break;
            case FieldId:
                Note("TEXT " + std::string(field_->Text().View()));
                break;
            case ApplyId:
                // The field's current text is copied into note_, which DrawStatus shows after the
                // switch.
                note_ = std::string(field_->Text().View());
                Note("APPLY " + note_);
                break;
            case QuitId:
                Note("QUIT");
                quit_ = true;
                break;
            default:
                break;
            }
            // The status is redrawn after every event, including those with ids the switch
            // ignores.
            DrawStatus();
        }
    }
    return !quit_;
}

void ScriptDemo(platform::HeadlessBackend& backend, std::uint64_t start)
{
    // Converts seconds after start into a microsecond timestamp; for example 0.3 gives start +
    // 300000.
    auto at = [start](double seconds) { return start + static_cast<std::uint64_t>(seconds * 1e6); };
    // Centres of the 64 x 18 buttons.
    auto button = [](int windowX, int windowY, int x, int y) {
        // The x offset adds 32 for half of the 64-pixel width, and the y offset adds half the
        // height, 9. For example, COUNT is clicked at ControlsX + 42, ControlsY + 29.
        return std::pair<int, int>{windowX + x + 32, windowY + y + ButtonHeight / 2};
    };
    platform::MouseScript mouse(backend);
    const auto count = button(ControlsX, ControlsY, 10, 20);
    const auto repeat = button(ControlsX, ControlsY, 10, 44);
    const auto sound = button(ControlsX, ControlsY, 10, 68);
    const auto top = button(ControlsX, ControlsY, 10, 92);
    const auto quit = button(ControlsX, ControlsY, 10, 140);
    const auto two = button(ControlsX, ControlsY, 160, 44);
    mouse.Click(at(0.3), count.first, count.second);
    mouse.Click(at(0.6), count.first, count.second);
    mouse.Click(at(0.9), repeat.first, repeat.second, 800000); // held: two repeats and the release
    mouse.Click(at(2.0), two.first, two.second);
    mouse.Click(at(2.3), sound.first, sound.second);
    // This point is (50, 6) inside the text field, which sits at (10, 24) and is 240 x 12.
    mouse.Click(at(2.6), NotesX + 60, NotesY + 30); // into the text field
    // "Hi there" and Enter, as scan codes (set 1, make and break).
    backend.ScriptKeyBytes(at(2.8), {0x2A, 0x23, 0xA3, 0xAA, 0x17, 0x97, 0x39, 0xB9, 0x14, 0x94, 0x23, 0xA3,
                                     0x12, 0x92, 0x13, 0x93, 0x12, 0x92, 0x1C, 0x9C});
    // Drag the notes window by its bar to (180, 200).
    mouse.Drag(at(3.4), NotesX + 100, NotesY + 6, NotesX + 100 - 150, NotesY + 6 + 70, 400000, 10);
    // The drag moved the notes window by (-150, +70), so APPLY is aimed at from the moved origin.
    const auto apply = button(NotesX - 150, NotesY + 70, 10, 46);
    mouse.Click(at(4.2), apply.first, apply.second);
    mouse.Click(at(4.6), top.first, top.second);
    mouse.MoveTo(at(5.0), 400, 400);
    // Clicking QUIT sets quit_, so the next Pass returns false.
    mouse.Click(at(5.4), quit.first, quit.second);
}

} // namespace windowdemo
