// The window demo: a backdrop and two windows with push buttons (one that
// repeats), a toggle, a radio group, a raise button, drag bars and a text
// field, shown in the 640 x 480 16-bit mode. Every report of a widget adds a
// line to the event log and updates the status texts drawn in the windows.
//
// The demo needs its data (DemoData.h) in the current directory and the
// engine's singletons of the window layer (StartEngine). ScriptDemo writes a
// headless run into the backend's script: clicks, a held repeat button,
// typing, a drag and the final QUIT.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DragBar;
class PushButton;
class RadioButton;
class TextField;
class ToggleButton;
class Window;

namespace platform {
class EngineStartup;
class HeadlessBackend;
}

namespace windowdemo {

constexpr std::int32_t DemoMode = 7; // 640 x 480, 16 bits per pixel

// Layout (screen pixels).
constexpr int ControlsX = 60, ControlsY = 60, ControlsWidth = 240, ControlsHeight = 170;
constexpr int NotesX = 330, NotesY = 130, NotesWidth = 260, NotesHeight = 100;

// Registers the engine's slots (the base library's singletons, the mouse
// driver, the video driver, the image and font libraries, the window
// system), starts them, installs the keyboard handler and sets the demo's
// mode: false when the mode cannot be set. startup.Stop() ends it all.
bool StartEngine(platform::EngineStartup& startup);

class WindowDemo {
public:
    WindowDemo();
    ~WindowDemo();
    WindowDemo(const WindowDemo&) = delete;
    WindowDemo& operator=(const WindowDemo&) = delete;

    // Opens the windows and shows the cursor.
    void Open();
    // One pass of the screen's loop: the pump, then the reports. False once
    // QUIT was pressed.
    bool Pass();
    void Close();

    const std::vector<std::string>& Log() const { return log_; }
    Window& Backdrop() const { return *backdrop_; }
    Window& Controls() const { return *controls_; }
    Window& Notes() const { return *notes_; }
    TextField& Field() const { return *field_; }

private:
    void Note(const std::string& line);
    void DrawStatus();

    std::unique_ptr<Window> backdrop_;
    std::unique_ptr<Window> controls_;
    std::unique_ptr<Window> notes_;
    TextField* field_ = nullptr;
    ToggleButton* sound_ = nullptr;
    std::vector<std::string> log_;
    int count_ = 0;
    int repeats_ = 0;
    std::string radio_ = "ONE";
    std::string note_;
    bool quit_ = false;
};

// The scripted headless run, from the machine time start on; its last
// click (QUIT) comes ScriptLength after start.
constexpr std::uint64_t ScriptLength = 5400000;
void ScriptDemo(platform::HeadlessBackend& backend, std::uint64_t start);

} // namespace windowdemo
