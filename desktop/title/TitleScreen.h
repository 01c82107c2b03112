// The title screen: the states 400..499 of the game loop. One full-screen
// window with the title picture, in which panels change: the main menu, the
// training list, a training mission, the three option panels and the
// joystick panel and the load panel (title/LoadPanel.cpp). It ends with
// the next state of the loop: 201 a new game, 300 + slot a load, 2 when a
// training mission's hand-over file was written, -2 quit (after the closing
// picture).
//
// Button ids are the loop's events; each panel owns a range of ids that it
// removes as a whole when it closes:
//   main menu 105..204     105 new game, 106 load, 107 training, 108 credits,
//                          109 quit, 110 joystick
//   load 205..304          205 back, 206 up, 207 down, entries 215..230;
//                          confirmation 208 load, 209 cancel
//   training list 305..404 305 back, 306 up, 307 down, entries 355..554
//   training mission       324 sound, 325 graphics, 326 input, 327 back,
//                          328 start
//   option panels          310..323, 329
//   joystick 905..1004     905 back, 906 calibrate
#pragma once

#include "mission/shared/DesktopText.h"
#include "desktop/sound/SoundEffects.h"

#include <cstdint>
#include <memory>

class FramedWindow;
class Game;
class Image;
class PersistentObject;
class SoundSample;
enum class OptionPanel;

class TitleScreen {
public:
    enum Id : std::int32_t {
        NewGame = 105, Load = 106, Training = 107, Credits = 108, Quit = 109, JoystickMenu = 110,
        TrainingBack = 305, TrainingUp = 306, TrainingDown = 307, FirstTrainingEntry = 355,
        LastTrainingEntry = 554,
        SoundPanel = 324, GraphicsPanel = 325, InputPanel = 326, MissionBack = 327, StartMission = 328,
        JoystickBack = 905, Calibrate = 906,
        LoadBack = 205, LoadUp = 206, LoadDown = 207, LoadConfirm = 208, LoadCancel = 209, FirstSlotEntry = 215,
        LastSlotEntry = 230,
    };
    static constexpr int VisibleEntries = 6;

    explicit TitleScreen(Game& game);
    ~TitleScreen();
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    // The whole screen; the next state.
    std::int32_t Run();

    // Steps of Run, for tests and benchmarks: Open sets the mode, starts the
    // sound and shows the window with the main menu (after the opening
    // picture when the game asks for it); Pass runs one pass of the loop
    // (true while the screen goes on); Close ends it; Result is the state.
    void Open();
    bool Pass();
    void Close();
    std::int32_t Result() const { return result_; }
    FramedWindow* Window() const { return window_.get(); }

    // Acts on one event of the window (the widget's id).
    void Handle(std::int32_t id);
    // Builds a panel (the main menu, the training list, the mission panel
    // for the current training entry, an option panel, the joystick panel).
    void ShowMainMenu();
    void ShowTrainingList();
    void ShowMissionPanel();
    void ShowOptionPanel(OptionPanel panel);
    void ShowJoystickPanel();
    // The load panel: the present save slots 0..15 (a file whose [Global]
    // has a Name) scanned into the game's slot list, six of them from the
    // scroll position; an entry's confirmation panel.
    void ShowLoadPanel();
    void ShowLoadConfirmation(std::int32_t entry);
    // Takes the widgets of the ids out of the window, destroys them and
    // repaints what they covered.
    void RemoveRange(std::int32_t first, std::int32_t last);

private:
    void StartBackgroundSound();
    void ShowOpeningPicture();
    void OpenPanel(const TextString& heading);
    void AddButton(std::int32_t id, std::int32_t y, const TextString& caption, const char* font);
    void AddTrainingEntries();
    // Enables and disables the list's arrows for the scroll position.
    void UpdateArrows(std::int32_t up, std::int32_t down, std::int32_t count);
    void AddListArrows(std::int32_t up, std::int32_t down);
    void ScanTrainingMissions();
    void ScanSlots();
    void AddSlotEntries();
    // The load panel's events (ids 205..230): true when the id was one.
    bool HandleLoad(std::int32_t id);
    void End(std::int32_t state);
    void Leave(std::int32_t state);

    Game& game_;
    DesktopText texts_;
    SoundEffects effects_;
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<SoundSample> left_;
    std::unique_ptr<SoundSample> right_;
    PersistentObject* separatorObject_ = nullptr;
    bool open_ = false;
    bool done_ = false;
    std::int32_t result_ = 0;
    std::int32_t scroll_ = 0;
    std::int32_t current_ = 0;
    std::int32_t chosenSlot_ = -1; // the slot of the confirmation panel
    int optionPanel_ = 0; // the OptionPanel shown last
};
